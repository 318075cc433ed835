/*
 * Builds the small widgets the diary dialogs share. The buttons get an object name and a picture
 * through DefineGlifo. The button row is a layout without a parent until it is added to one, and
 * the text panel is a framed label.
 */
#include "agenda/diario/componentes.h"

#include "ui/icones.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace tvx {

QPushButton *BotaoOk(QWidget *pai, const QString &nome)
{
    auto *b = new QPushButton(QStringLiteral("OK"), pai);
    b->setObjectName(nome);
    // As the default button, OK is pressed by Enter anywhere in the dialog.
    b->setDefault(true);
    DefineGlifo(b, QStringLiteral("OK"));
    return b;
}

QPushButton *BotaoCancela(QWidget *pai, const QString &nome)
{
    auto *b = new QPushButton(QStringLiteral("Cancelar"), pai);
    b->setObjectName(nome);
    DefineGlifo(b, QStringLiteral("CANCELAR"));
    return b;
}

QHBoxLayout *LinhaBotoes(std::initializer_list<QWidget *> botoes)
{
    auto *linha = new QHBoxLayout;
    // The stretch before the buttons pushes them to the right end of the row.
    linha->addStretch();
    for (QWidget *b : botoes)
        linha->addWidget(b);
    return linha;
}

QLabel *PainelTexto(QWidget *pai, const QString &nome, bool centralizado)
{
    auto *p = new QLabel(pai);
    p->setObjectName(nome);
    // A styled, sunken frame makes the label look like a read-only field.
    p->setFrameShape(QFrame::StyledPanel);
    p->setFrameShadow(QFrame::Sunken);
    p->setMargin(3);
    if (centralizado)
        p->setAlignment(Qt::AlignCenter);
    return p;
}

} // namespace tvx
