// Small pieces the finance screens and dialogs share: the flat toolbar
// button, the date edit with its calendar, the bold caption, the sunken
// panel of an amount, and the browse-only grid of a list screen.
#pragma once

#include <QString>

class QDateEdit;
class QLabel;
class QTableView;
class QToolButton;
class QWidget;

namespace tvx {

// Flat, out of the focus chain, with its hint and its picture by resource name.
QToolButton *BotaoBarra(QWidget *pai, const QString &nome, const QString &dica, const QString &glifo);
// "Exibir detalhe do Processo".
QToolButton *BotaoDetalhe(QWidget *pai);
// Day/month/year with the calendar popup.
QDateEdit *CampoData(QWidget *pai, const QString &nome);
QLabel *RotuloNegrito(QWidget *pai, const QString &nome);
// A right-aligned sunken panel wide enough for `maior`.
QLabel *PainelValor(QWidget *pai, const QString &nome, const QString &maior);
// Whole rows, one at a time, no editing in place, no horizontal bar.
QTableView *GradeConsulta(QWidget *pai);

} // namespace tvx
