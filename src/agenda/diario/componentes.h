// Small pieces the diary's dialogs share: their OK / Cancel buttons, the row
// that puts buttons at the right, and the sunken panel that shows a value.
#pragma once

#include <QString>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace tvx {

// "OK" (the default button, picture "OK") or "Cancelar" (picture "CANCELAR").
QPushButton *BotaoOk(QWidget *pai, const QString &nome = QStringLiteral("btnOk"));
QPushButton *BotaoCancela(QWidget *pai, const QString &nome = QStringLiteral("btnCancela"));
// The buttons in a row, pushed to its right end.
QHBoxLayout *LinhaBotoes(std::initializer_list<QWidget *> botoes);
// A read-only value in a sunken frame.
QLabel *PainelTexto(QWidget *pai, const QString &nome, bool centralizado = false);

} // namespace tvx
