// A toolbar button of the finance screens: flat, out of the focus chain, with
// its hint and its picture by resource name.
#pragma once

#include "ui/icones.h"

#include <QToolButton>

namespace tvx {

inline QToolButton *BotaoBarra(QWidget *pai, const QString &nome, const QString &dica, const QString &glifo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(dica);
    DefineGlifo(b, glifo);
    return b;
}

} // namespace tvx
