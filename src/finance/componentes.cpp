/*
 * Builds the shared widgets of the finance screens. Each is created as a child of `pai`, so that
 * parent owns and deletes it, and is named by `nome` wherever a name is passed. BotaoDetalhe is
 * BotaoBarra with a fixed name, hint and glyph. The other builders only set display and behaviour
 * properties and hand the widget back for the caller to place in a layout.
 */
#include "finance/componentes.h"

#include "ui/icones.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace tvx {

using namespace Qt::StringLiterals;

QToolButton *BotaoBarra(QWidget *pai, const QString &nome, const QString &dica, const QString &glifo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(dica);
    DefineGlifo(b, glifo);
    return b;
}

QToolButton *BotaoDetalhe(QWidget *pai)
{
    return BotaoBarra(pai, u"SBDetalhe"_s, u"Exibir detalhe do Processo"_s, u"DETALHE"_s);
}

QDateEdit *CampoData(QWidget *pai, const QString &nome)
{
    auto *e = new QDateEdit(pai);
    e->setObjectName(nome);
    e->setCalendarPopup(true);
    e->setDisplayFormat(u"dd/MM/yyyy"_s);
    return e;
}

QLabel *RotuloNegrito(QWidget *pai, const QString &nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    QFont negrito = l->font();
    negrito.setBold(true);
    l->setFont(negrito);
    return l;
}

QLabel *PainelValor(QWidget *pai, const QString &nome, const QString &maior)
{
    auto *l = new QLabel(pai);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    // The minimum width is the advance of the widest expected text plus 12 pixels of slack, so a
    // 90-pixel sample gives a 102-pixel minimum.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(maior) + 12);
    return l;
}

QTableView *GradeConsulta(QWidget *pai)
{
    auto *g = new QTableView(pai);
    g->setObjectName(u"DBGrid1"_s);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->verticalHeader()->hide();
    // Row height follows the font: the text height plus 8 pixels, so a 16-pixel font gives
    // 24-pixel rows.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 8);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace tvx
