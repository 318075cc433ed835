/*
 * Implements the list frame. The constructor creates and wires the navigation, hint and back
 * buttons. A subclass adds its own buttons with adicionaBotao and then calls montaMoldura once,
 * which lays out the toolbar, title, body, hint panel and the two status panels. Every move goes
 * through vaiPara on the grid gradeAtual names; it then calls the linhaMudou hook and ChecaEstado.
 * ChecaEstado recounts through totalDaLista and enables each button from the current row and the
 * count.
 */
#include "users/telalista.h"

#include "data/mensagens.h"
#include "data/sessao.h"
#include "ui/ajudantes/dica.h"
#include "ui/icones.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// The buttons take no focus, so clicking one leaves keyboard focus on the grid whose row it moves.
QToolButton *botao(QWidget *pai, const QString &nome, const QString &dica, const QString &glifo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(dica);
    DefineGlifo(b, glifo);
    return b;
}

} // namespace

void LeAteOFim(QTableView *grade)
{
    if (!grade || !grade->model())
        return;
    QAbstractItemModel *m = grade->model();
    // fetchMore on the root index is repeated until the model reports nothing left, so a lazy
    // model ends with every row loaded.
    while (m->canFetchMore({}))
        m->fetchMore({});
}

TelaLista::TelaLista(QWidget *parent) : Tela(parent)
{
    SBPrimeiro = botao(this, u"SBPrimeiro"_s, u"Primeiro"_s, u"PRIMEIRO"_s);
    SBAnterior = botao(this, u"SBAnterior"_s, u"Anterior"_s, u"ANTERIOR"_s);
    SBProximo = botao(this, u"SBProximo"_s, u"Próximo"_s, u"PROXIMO"_s);
    SBUltimo = botao(this, u"SBUltimo"_s, u"Último"_s, u"ULTIMO"_s);
    SBDica = botao(this, u"SBDica"_s, msg::DicaAlternaDica, u"SBDicaOff"_s);
    SBVoltar = botao(this, u"SBVoltar"_s, msg::DicaVoltar, u"SBVOLTAR"_s);
    connect(SBPrimeiro, &QToolButton::clicked, this, &TelaLista::SBPrimeiroClick);
    connect(SBAnterior, &QToolButton::clicked, this, &TelaLista::SBAnteriorClick);
    connect(SBProximo, &QToolButton::clicked, this, &TelaLista::SBProximoClick);
    connect(SBUltimo, &QToolButton::clicked, this, &TelaLista::SBUltimoClick);
    connect(SBDica, &QToolButton::clicked, this, &TelaLista::SBDicaClick);
    connect(SBVoltar, &QToolButton::clicked, this, &TelaLista::SBVoltarClick);
}

QToolButton *TelaLista::adicionaBotao(const QString &nome, const QString &dica, const QString &glifo)
{
    QToolButton *b = botao(this, nome, dica, glifo);
    // Remembered so that montaMoldura can place it after the navigation buttons; a button added
    // after montaMoldura is never put in the toolbar.
    m_proprios << b;
    return b;
}

void TelaLista::montaMoldura(QWidget *corpo, const QString &titulo, const QString &dica)
{
    auto *barra = new QHBoxLayout;
    barra->setSpacing(0);
    for (QToolButton *b : {SBPrimeiro, SBAnterior, SBProximo, SBUltimo})
        barra->addWidget(b);
    for (QToolButton *b : std::as_const(m_proprios))
        barra->addWidget(b);
    barra->addWidget(SBDica);
    barra->addStretch();
    barra->addWidget(SBVoltar);

    mmoDica = new PainelDica(dica, this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    // The two labels share the bar equally: panel 0 shows the state, panel 1 the count. Until this
    // runs both are null, and mostraPaineis and textoPainel do nothing.
    for (QLabel *&p : m_painel) {
        p = new QLabel(StatusBar1);
        StatusBar1->addWidget(p, 1);
    }

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(barra);
    // With an empty title, the window title is left unchanged and StaticText1 stays null.
    if (!titulo.isEmpty()) {
        setWindowTitle(titulo);
        StaticText1 = new QLabel(titulo, this);
        StaticText1->setObjectName(u"StaticText1"_s);
        StaticText1->setAlignment(Qt::AlignCenter);
        QFont f = StaticText1->font();
        f.setBold(true);
        StaticText1->setFont(f);
        raiz->addWidget(StaticText1);
    }
    raiz->addWidget(corpo, 1);
    raiz->addWidget(mmoDica);
    raiz->addWidget(StatusBar1);
    // Only the bottom margin is zeroed, so the status bar sits on the window's lower edge.
    raiz->setContentsMargins(raiz->contentsMargins().left(), raiz->contentsMargins().top(),
                             raiz->contentsMargins().right(), 0);
    // Applies the session's hint setting without toggling it; SBDicaClick passes true to switch
    // it.
    AlternaDica(SBDica, Sessao->DicaVisivel, false);
}

QString TelaLista::textoPainel(int painel) const
{
    // A panel outside 0..1, or one asked for before montaMoldura, gives an empty string.
    return painel >= 0 && painel < 2 && m_painel[painel] ? m_painel[painel]->text() : QString();
}

void TelaLista::mostraPaineis(const QString &situacao, const QString &total)
{
    // Both panels are created together, so checking the first is enough.
    if (m_painel[0]) {
        m_painel[0]->setText(situacao);
        m_painel[1]->setText(total);
    }
}

int TelaLista::totalDaLista()
{
    QTableView *g = gradeAtual();
    // The default count reads the whole model, so every ChecaEstado may load every row of a lazy
    // query.
    LeAteOFim(g);
    return g && g->model() ? g->model()->rowCount() : 0;
}

void TelaLista::ChecaEstado()
{
    QTableView *g = gradeAtual();
    const int total = totalDaLista();
    // With no current row the row is -1. For example, with 5 rows and row -1, First and Previous
    // are off while Next and Last are on; with row 4, Next and Last are off.
    const int linha = g ? g->currentIndex().row() : -1;
    SBPrimeiro->setEnabled(total > 0 && linha > 0);
    SBAnterior->setEnabled(total > 0 && linha > 0);
    SBProximo->setEnabled(total > 0 && linha < total - 1);
    SBUltimo->setEnabled(total > 0 && linha < total - 1);
    mostraPaineis(u"Consultando ..."_s, u"Total de itens : %1"_s.arg(total));
}

void TelaLista::vaiPara(int linha)
{
    QTableView *g = gradeAtual();
    if (!g || !g->model())
        return;
    QAbstractItemModel *m = g->model();
    // Handles a target outside the loaded rows. -1 means the last row: read everything first. A
    // row past the loaded ones triggers a full read only if more can be fetched, then is clamped.
    // For example, with 100 loaded of 250, row 100 stays 100 after the read; with 100 rows in all,
    // it becomes 99. An empty model yields -1 and nothing moves.
    if (linha < 0 || linha >= m->rowCount()) {
        if (linha < 0 || m->canFetchMore({}))
            LeAteOFim(g);
        linha = linha < 0 ? m->rowCount() - 1 : qMin(linha, m->rowCount() - 1);
    }
    if (linha >= 0)
        g->setCurrentIndex(m->index(linha, 0));
    // The hook and the state refresh run even when the row did not change.
    linhaMudou();
    ChecaEstado();
}

void TelaLista::SBPrimeiroClick()
{
    vaiPara(0);
}

void TelaLista::SBAnteriorClick()
{
    if (QTableView *g = gradeAtual())
        vaiPara(qMax(0, g->currentIndex().row() - 1));
}

void TelaLista::SBProximoClick()
{
    if (QTableView *g = gradeAtual())
        vaiPara(g->currentIndex().row() + 1);
}

void TelaLista::SBUltimoClick()
{
    vaiPara(-1);
}

void TelaLista::SBDicaClick()
{
    AlternaDica(SBDica, Sessao->DicaVisivel, true);
    // Other open screens' hint panels follow the new session setting as well.
    PainelDica::aplicaSessaoEmTodos();
}

void TelaLista::SBVoltarClick()
{
    close();
}

} // namespace tvx
