/*
 * AvisaLembretes is the entry point. It does nothing while a check is running, while a reminder
 * window exists or when no user is logged in. Otherwise it loads the due reminders from
 * LembretesDevidos, shows a TFmLembrete modally when there are any, and calls Finaliza afterwards.
 * The window works on its own copy of the list. "Já executei" records its row as executed at once
 * and drops it; "Lembrar depois" drops it without recording, so the row is due again at the next
 * check. Closing runs Finaliza, which records a notice for every row still listed. The counters
 * g_abertas and g_verificando keep checks from overlapping.
 */
#include "users/lembretes/fmlembrete.h"

#include "agenda/diario/anotacao.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "reports/frame/destino.h"
#include "ui/abretela.h"
#include "ui/aosair.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "users/lembretes/rltimer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// The constructor increments this and the destructor decrements it, so Aberta is true while any
// TFmLembrete object exists, even one not shown.
int g_abertas = 0;
// Set for the whole of an AvisaLembretes call, so a second call made from inside it, for example
// from the modal window's event loop, returns 0 at once.
bool g_verificando = false;

// These are the grid's column indices, and Colunas is their count. It sizes both the table and the
// textos array in mostraLista.
enum Coluna { ColData, ColHora, ColTipo, ColProcesso, ColTexto, ColAviso, Colunas };

// Shortcut kinds: a progress entry on the process screen, a day of the
// user's diary.
constexpr int kAtalhoAndamento = 4;
// These shortcut kinds are the only values given to AtalhoRegistrado and AbreAtalho here.
constexpr int kAtalhoAgenda = 6;

QString UmaLinha(const QString &texto)
{
    // simplified turns line breaks and runs of spaces into single spaces, so a multi-line note
    // fits one grid row. A text of 250 characters becomes its first 200 plus the ellipsis, 201 in
    // all.
    QString t = texto.simplified();
    return t.size() > 200 ? t.left(200) + u"…"_s : t;
}

} // namespace

QString PerguntaExecucao(const Lembrete &l)
{
    QString quando = DataCurta(l.data);
    if (l.hora.isValid())
        quando += u" às "_s + Hora(l.hora);
    QString titulo = TipoCalc(l.tipo);
    if (!l.processo.isEmpty())
        titulo += u" - Processo "_s + l.processo;
    // The question reads: the question line, a blank line, then for example "date às time - kind -
    // Processo number", then the note on one line. The time and the process appear only when the
    // reminder has them.
    return u"A tarefa abaixo já foi executada?\r\r"_s + quando + u" - "_s + titulo + u"\r"_s + UmaLinha(l.texto);
}

bool TFmLembrete::Aberta()
{
    return g_abertas > 0;
}

TFmLembrete::TFmLembrete(store::Database &db, QList<Lembrete> lembretes, QWidget *parent)
    : Tela(parent), m_db(db), m_lembretes(std::move(lembretes))
{
    // The counter is raised first, so Aberta is already true while the window is being built.
    ++g_abertas;
    setObjectName(u"TFmLembrete"_s);
    setWindowTitle(u"Lembretes da Agenda"_s);

    lblTitulo = new QLabel(u"Compromissos que pedem a sua atenção - %1"_s.arg(Sessao->NomeUsuario), this);
    QFont f = lblTitulo->font();
    f.setBold(true);
    lblTitulo->setFont(f);

    grdLembretes = new QTableWidget(0, Colunas, this);
    grdLembretes->setObjectName(u"grdLembretes"_s);
    grdLembretes->setHorizontalHeaderLabels({u"Data"_s, u"Hora"_s, u"Tipo"_s, u"Processo"_s, u"Anotação"_s, u"Aviso"_s});
    grdLembretes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLembretes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLembretes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLembretes->verticalHeader()->hide();
    // Each row is the font's height plus 6 pixels of padding.
    grdLembretes->verticalHeader()->setDefaultSectionSize(grdLembretes->fontMetrics().height() + 6);
    grdLembretes->setWordWrap(false);
    auto *cab = grdLembretes->horizontalHeader();
    for (int c : {ColData, ColHora, ColTipo, ColProcesso, ColAviso})
        cab->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Only the note column takes the spare width; the others fit their content.
    cab->setSectionResizeMode(ColTexto, QHeaderView::Stretch);

    btnAbrir = new QPushButton(u"&Abrir"_s, this);
    btnAbrir->setToolTip(u"Mostrar a anotação na agenda ou no processo"_s);
    btnExecutei = new QPushButton(u"&Já executei"_s, this);
    btnExecutei->setToolTip(u"A tarefa foi executada: não lembrar mais"_s);
    btnDepois = new QPushButton(u"&Lembrar depois"_s, this);
    btnDepois->setToolTip(u"Lembrar outra vez na próxima verificação da agenda"_s);
    btnImprimir = new QPushButton(u"&Imprimir"_s, this);
    btnFechar = new QPushButton(u"&Fechar"_s, this);
    btnFechar->setDefault(true);
    connect(btnAbrir, &QPushButton::clicked, this, &TFmLembrete::btnAbrirClick);
    connect(btnExecutei, &QPushButton::clicked, this, &TFmLembrete::btnExecuteiClick);
    connect(btnDepois, &QPushButton::clicked, this, &TFmLembrete::btnDepoisClick);
    connect(btnImprimir, &QPushButton::clicked, this, &TFmLembrete::btnImprimirClick);
    connect(btnFechar, &QPushButton::clicked, this, &TFmLembrete::btnFecharClick);
    // The buttons follow the selection, so none acts on a missing row.
    connect(grdLembretes, &QTableWidget::itemSelectionChanged, this, &TFmLembrete::ChecaEstado);
    // A double-click opens the same place as Abrir; the cell's row and column are ignored, and the
    // selected row is used.
    connect(grdLembretes, &QTableWidget::cellDoubleClicked, this, &TFmLembrete::btnAbrirClick);

    auto *botoes = new QHBoxLayout;
    for (QPushButton *b : {btnAbrir, btnExecutei, btnDepois, btnImprimir})
        botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(btnFechar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(lblTitulo);
    raiz->addWidget(grdLembretes, 1);
    raiz->addLayout(botoes);

    mostraLista();
    tamanhoInicial(0.6, 0.45);
}

TFmLembrete::~TFmLembrete()
{
    --g_abertas;
}

void TFmLembrete::mostraLista()
{
    // Row r of the grid is element r of m_lembretes. tiraLinha keeps this true by removing the
    // same index from both.
    grdLembretes->setRowCount(int(m_lembretes.size()));
    for (int r = 0; r < m_lembretes.size(); ++r) {
        const Lembrete &l = m_lembretes.at(r);
        const QString textos[Colunas] = {DataCurta(l.data), l.hora.isValid() ? Hora(l.hora) : QString(),
                                         TipoCalc(l.tipo),  l.processo,
                                         UmaLinha(l.texto), TipoDeAviso(l)};
        for (int c = 0; c < Colunas; ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            if (c == ColTexto)
                item->setToolTip(l.texto);
            grdLembretes->setItem(r, c, item);
        }
    }
    // The first row is selected only when nothing is selected yet, so the buttons start enabled.
    if (!m_lembretes.isEmpty() && linhaAtual() < 0)
        grdLembretes->selectRow(0);
    ChecaEstado();
}

int TFmLembrete::linhaAtual() const
{
    const auto linhas = grdLembretes->selectionModel()->selectedRows();
    // With single selection there is at most one selected row; -1 means none.
    return linhas.isEmpty() ? -1 : linhas.first().row();
}

void TFmLembrete::ChecaEstado()
{
    const bool linha = linhaAtual() >= 0;
    btnAbrir->setEnabled(linha);
    btnExecutei->setEnabled(linha);
    btnDepois->setEnabled(linha);
    // Printing needs rows to print, the print permission and ImpressaoLivre all at once.
    btnImprimir->setEnabled(!m_lembretes.isEmpty() && Sessao->pode(Sessao->Imprimir) && Sessao->ImpressaoLivre);
}

void TFmLembrete::tiraLinha(int linha)
{
    m_lembretes.removeAt(linha);
    grdLembretes->removeRow(linha);
    if (m_lembretes.isEmpty()) {
        // When the last row goes, the window closes. Finaliza then has nothing left to record.
        accept();
        return;
    }
    // This selects the row that moved into the removed place, or the new last row. For example,
    // removing index 2 of three rows selects index 1.
    grdLembretes->selectRow(qMin(linha, int(m_lembretes.size()) - 1));
    ChecaEstado();
}

void TFmLembrete::btnAbrirClick()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    const Lembrete &l = m_lembretes.at(linha);
    // A reminder tied to a process opens on its progress entry when that shortcut is registered;
    // otherwise it opens the diary day. Both receive seqAgenda.
    const int tipo = !l.processo.isEmpty() && AtalhoRegistrado(kAtalhoAndamento) ? kAtalhoAndamento : kAtalhoAgenda;
    if (!AbreAtalho(tipo, l.seqAgenda, this))
        dialogos().informacao(u"A agenda não está disponível nesta instalação."_s);
}

void TFmLembrete::btnExecuteiClick()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    // The row is recorded as executed right away, so Finaliza will not ask about it. It leaves the
    // list whatever RegistraAviso returns.
    RegistraAviso(m_db, m_lembretes.at(linha).seqAgenda, true);
    tiraLinha(linha);
}

void TFmLembrete::btnDepoisClick()
{
    const int linha = linhaAtual();
    if (linha >= 0)
        tiraLinha(linha);
}

void TFmLembrete::btnImprimirClick()
{
    // This repeats the enabled check, because the slot can also be called directly.
    if (!btnImprimir->isEnabled())
        return;
    TFrmRlDestino destino(this);
    // A negative choice means the user cancelled; nothing is printed.
    const int escolha = EscolheDestino(destino);
    if (escolha < 0)
        return;
    // The report prints only the rows still listed, not the ones already dismissed.
    TFRlTimer rel(m_db, Sessao->NomeUsuario, m_lembretes);
    rel.Executa(escolha);
    ChecaEstado();
}

void TFmLembrete::Finaliza()
{
    // m_finalizado makes this run once. Both btnFecharClick and AvisaLembretes call it after the
    // window closes.
    if (m_finalizado)
        return;
    m_finalizado = true;
    // What was opened meanwhile may have been changed there: only what is
    // still due is asked and recorded.
    QList<int> aindaDevidos;
    // Reminders are loaded again at this moment, so a row that was changed through Abrir and is no
    // longer due is not recorded.
    for (const Lembrete &l : LembretesDevidos(m_db, Sessao->UsuarioAtual, Relogio::agoraCompleto()))
        aindaDevidos << l.seqAgenda;
    for (const Lembrete &l : std::as_const(m_lembretes)) {
        if (!aindaDevidos.contains(l.seqAgenda))
            continue;
        // Rows without an execution question pass nullopt, which only marks the advance notice as
        // given. A "no" answer records the task as not executed, and it is not asked about again.
        std::optional<bool> executou;
        if (l.perguntaExecucao)
            executou = dialogos().confirma(PerguntaExecucao(l));
        RegistraAviso(m_db, l.seqAgenda, executou);
    }
    // The list is emptied so that no later action can record these rows again.
    m_lembretes.clear();
}

void TFmLembrete::btnFecharClick()
{
    Finaliza();
    accept();
}

void TFmLembrete::reject()
{
    // Escape and the window's close button come here, so they also record the remaining rows.
    Finaliza();
    Tela::reject();
}

int AvisaLembretes(store::Database &db, QWidget *dono)
{
    // Each of these cases returns 0 without querying anything.
    if (g_verificando || TFmLembrete::Aberta() || !Sessao->logado())
        return 0;
    g_verificando = true;
    AoSair fim([] { g_verificando = false; });
    QList<Lembrete> devidos = LembretesDevidos(db, Sessao->UsuarioAtual, Relogio::agoraCompleto());
    if (devidos.isEmpty())
        return 0;
    // The count is taken before devidos is moved into the window.
    const int total = int(devidos.size());
    QApplication::beep();
    TFmLembrete tela(db, std::move(devidos), dono);
    dialogos().abreTela(tela);
    // This covers every way the dialog can end, including accept after the last row was removed.
    // When the window already finished, the call does nothing.
    tela.Finaliza();
    return total;
}

} // namespace tvx
