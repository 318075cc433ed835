/*
 * Builds the internal mail window: two tabs, inbox and outbox, each a grid over its own query with
 * the selected message's text beneath. Opening the window through FormActivate marks arrivals with
 * MarcaChegadas and reloads both lists. When the polling path AvisaNovasMensagens has already done
 * the marking and set NovasMensagens and MensagensJaBuscadas, that step is skipped. MostraMensagem
 * then announces the count. Sending, removing and the receive button each end by fetching again.
 * g_abertas counts the live windows and is read through Abertas.
 */
#include "users/correio/fmcorreio.h"

#include "data/relogio.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "ui/dialogos.h"
#include "ui/gradetabela.h"
#include "ui/ocupado.h"
#include "users/correio/correio.h"
#include "users/correio/fmmail.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using namespace Qt::StringLiterals;
using store::StoreError;

namespace {

const QString kDica =
    u"Envie e receba mensagens com o auxílio do correio interno. A Caixa de Entrada lista as mensagens recebidas "
    "pelo usuário. A Caixa de Saída lista as mensagens enviadas. Na Caixa de Entrada, as mensagens que aparecem com a "
    "! na frente, são as mensagens que chegaram no dia."_s;

// Raised in the constructor and lowered in the destructor.
int g_abertas = 0;

QTableView *grade(QWidget *pai, const QString &nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The message text is read, never typed.
QPlainTextEdit *memo(QWidget *pai, const QString &nome)
{
    auto *m = new QPlainTextEdit(pai);
    m->setObjectName(nome);
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::ClickFocus);
    // High enough for eight lines of text plus a margin.
    m->setMaximumHeight(m->fontMetrics().lineSpacing() * 8 + 12);
    return m;
}

} // namespace

int TFmCorreio::Abertas()
{
    return g_abertas;
}

TFmCorreio::TFmCorreio(store::Database &db, QWidget *parent)
    : TelaLista(parent), qryCorreioRec(db), qryCorreioEnv(db), m_db(db)
{
    ++g_abertas;
    // The '!' column marks messages received today. DataEnvio up to today hides future-dated
    // messages. The LEFT JOIN keeps messages whose sender is no longer in the register, with an
    // empty name.
    qryCorreioRec.setSql(
        u"SELECT Correio.SeqCorreio, Correio.DataEnvio, Correio.DataReceb, Correio.Assunto, Correio.Mensagem, "
        "Correio.DelDestino, Usuario.Nome, "
        "CASE WHEN Correio.DataReceb = :Hoje THEN '!' ELSE '' END AS MsgNova "
        "FROM Correio LEFT JOIN Usuario ON Usuario.SeqUsuario = Correio.SeqOrigem "
        "WHERE Correio.SeqDestino = :SeqDestino AND Correio.DataEnvio <= :DataEnvio "
        "AND (Correio.DelDestino = :Nao OR Correio.DelDestino IS NULL) "
        "ORDER BY Correio.DataEnvio DESC, Correio.SeqCorreio DESC"_s);
    // The outbox is joined on the recipient and has no date limit, so messages not yet received or
    // dated ahead also appear.
    qryCorreioEnv.setSql(
        u"SELECT Correio.SeqCorreio, Correio.SeqOrigem, Correio.SeqDestino, Correio.DataEnvio, Correio.DataReceb, "
        "Correio.Assunto, Correio.Mensagem, Correio.DelOrigem, Correio.DelDestino, Usuario.SeqUsuario, Usuario.Nome "
        "FROM Correio LEFT JOIN Usuario ON Usuario.SeqUsuario = Correio.SeqDestino "
        "WHERE Correio.SeqOrigem = :SeqOrigem AND (Correio.DelOrigem = :Nao OR Correio.DelOrigem IS NULL) "
        "ORDER BY Correio.DataEnvio DESC, Correio.SeqCorreio DESC"_s);

    SBEnviar = adicionaBotao(u"SBEnviar"_s, u"Enviar nova mensagem"_s, u"ENVMAIL"_s);
    SBExcluir = adicionaBotao(u"SBExcluir"_s, u"Remover mensagem"_s, u"DELMAIL"_s);
    SBReceber = adicionaBotao(u"SBReceber"_s, u"Verificar mensagens pendentes"_s, u"RECMAIL"_s);
    connect(SBEnviar, &QToolButton::clicked, this, &TFmCorreio::SBEnviarClick);
    connect(SBExcluir, &QToolButton::clicked, this, &TFmCorreio::SBExcluirClick);
    connect(SBReceber, &QToolButton::clicked, this, &TFmCorreio::SBReceberClick);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(u"PageControl1"_s);

    // Each box: its grid, the message text kept as a hidden last column, the
    // text of the selected message below.
    auto caixa = [this](const QString &n, QWidget *&pagina, QTableView *&g, ModeloTabela *&modelo,
                        QPlainTextEdit *&texto, store::Query &q, const QList<ColunaGrade> &colunas) {
        // The message text becomes one more column after the visible ones, at index
        // colunas.size(), which is index 5 in the inbox. The column is hidden, and linhaMudou
        // reads it by name.
        pagina = new QWidget(PageControl1);
        g = grade(pagina, u"DBGrid"_s + n);
        modelo = new ModeloTabela(q, {u"SeqCorreio"_s}, this);
        modelo->defineColunas(colunas + QList<ColunaGrade>{{u"Mensagem"_s, u"Mensagem"_s}});
        g->setModel(modelo);
        g->setColumnHidden(int(colunas.size()), true);
        texto = memo(pagina, u"DBMemo"_s + n);
        auto *v = new QVBoxLayout(pagina);
        v->addWidget(g, 1);
        v->addWidget(texto);
    };
    caixa(u"1"_s, TabSheet1, DBGrid1, m_modeloRec, DBMemo1, qryCorreioRec,
          {{u"MsgNova"_s, u"!"_s, FormatoColuna::Texto},
           {u"DataEnvio"_s, u"Enviada em"_s, FormatoColuna::Data},
           {u"Nome"_s, u"De"_s},
           {u"DataReceb"_s, u"Recebida em"_s, FormatoColuna::Data},
           {u"Assunto"_s, u"Assunto"_s}});
    caixa(u"2"_s, TabSheet2, DBGrid2, m_modeloEnv, DBMemo2, qryCorreioEnv,
          {{u"DataEnvio"_s, u"Enviada em"_s, FormatoColuna::Data},
           {u"Nome"_s, u"Para"_s},
           {u"DataReceb"_s, u"Recebida em"_s, FormatoColuna::Data},
           {u"Assunto"_s, u"Assunto"_s}});

    PageControl1->addTab(TabSheet1, u"Caixa de &Entrada"_s);
    PageControl1->addTab(TabSheet2, u"Caixa de &Saída"_s);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFmCorreio::PageControl1Change);
    // Either grid's row change refreshes both memos and the remove button.
    for (QTableView *g : {DBGrid1, DBGrid2})
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
            linhaMudou();
            ChecaEstado();
        });

    montaMoldura(PageControl1, u"Correio Interno"_s, kDica);
    tamanhoInicial(0.6, 0.7);
}

TFmCorreio::~TFmCorreio()
{
    --g_abertas;
}

QTableView *TFmCorreio::gradeAtual() const
{
    // Tab 1 is the outbox, and any other index means the inbox. Removal and ChecaEstado follow
    // this choice.
    return PageControl1->currentIndex() == 1 ? DBGrid2 : DBGrid1;
}

void TFmCorreio::showEvent(QShowEvent *e)
{
    TelaLista::showEvent(e);
    // Passing the window itself as the origin means MostraMensagem stays silent when nothing new
    // arrived.
    if (!e->spontaneous())
        FormActivate(this);
}

void TFmCorreio::resizeEvent(QResizeEvent *e)
{
    TelaLista::resizeEvent(e);
    CorrigirLarguraGridEnv();
    CorrigirLarguraGridRec();
}

// Each opening fetches the inbox, marks what arrived and announces it;
// after the polling fetched, it only announces.
void TFmCorreio::FormActivate(QObject *origem)
{
    mmoDica->aplicaSessao();
    PageControl1->setCurrentIndex(0);
    // The flag set by the polling path skips the marking once; it is cleared at the end, so later
    // activations fetch again. Otherwise, if the inbox query is not open yet, the lists are only
    // opened.
    if (!MensagensJaBuscadas) {
        CursorOcupado ocupado;
        NovasMensagens = BuscaMensagem();
    } else if (!qryCorreioRec.isActive()) {
        abreListas();
    }
    MostraMensagem(origem);
    CorrigirLarguraGridEnv();
    CorrigirLarguraGridRec();
    MensagensJaBuscadas = false;
}

void TFmCorreio::abreListas()
{
    // Both "today" parameters get the same date: one marks today's arrivals, the other hides
    // messages dated ahead.
    qryCorreioRec.clearParams();
    qryCorreioRec.setParam(u"Hoje"_s, Relogio::hoje());
    qryCorreioRec.setParam(u"SeqDestino"_s, Sessao->UsuarioAtual);
    qryCorreioRec.setParam(u"DataEnvio"_s, Relogio::hoje());
    qryCorreioRec.setParam(u"Nao"_s, false);
    qryCorreioEnv.clearParams();
    qryCorreioEnv.setParam(u"SeqOrigem"_s, Sessao->UsuarioAtual);
    qryCorreioEnv.setParam(u"Nao"_s, false);
    try {
        for (ModeloTabela *m : {m_modeloRec, m_modeloEnv}) {
            m->recarrega();
            LeAteOFim(m == m_modeloRec ? DBGrid1 : DBGrid2);
        }
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    // Selects the first row of each non-empty grid so its text shows in the memo.
    for (QTableView *g : {DBGrid1, DBGrid2})
        if (g->model()->rowCount() > 0)
            g->setCurrentIndex(g->model()->index(0, 0));
    linhaMudou();
    ChecaEstado();
}

int TFmCorreio::BuscaMensagem()
{
    int novas = 0;
    try {
        // A failed marking still reloads the lists, and it reports no new messages.
        novas = MarcaChegadas(m_db, Sessao->UsuarioAtual);
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    abreListas();
    return novas;
}

void TFmCorreio::MostraMensagem(QObject *origem)
{
    // After a manual fetch with nothing new, the user still gets an answer; other origins stay
    // silent.
    if (NovasMensagens > 0)
        dialogos().informacao(TextoChegada(NovasMensagens));
    else if (origem == SBReceber)
        dialogos().informacao(u"Não há nenhuma nova mensagem."_s);
}

void TFmCorreio::linhaMudou()
{
    auto texto = [](QTableView *g, ModeloTabela *m) {
        const int linha = g->currentIndex().row();
        return m->valor(linha, u"Mensagem"_s).toString();
    };
    DBMemo1->setPlainText(texto(DBGrid1, m_modeloRec));
    DBMemo2->setPlainText(texto(DBGrid2, m_modeloEnv));
}

// Removing one's own messages needs no right.
void TFmCorreio::ChecaEstado()
{
    TelaLista::ChecaEstado();
    // Enabled per tab: the current grid must have a row and a current index.
    SBExcluir->setEnabled(gradeAtual()->model()->rowCount() > 0 && gradeAtual()->currentIndex().isValid());
}

void TFmCorreio::PageControl1Change(int)
{
    // A page hidden until now had no width to share among its columns.
    CorrigirLarguraGridEnv();
    CorrigirLarguraGridRec();
    ChecaEstado();
}

void TFmCorreio::SBEnviarClick()
{
    {
        // The send dialog is destroyed before fetching again, so the outbox shows what was just
        // sent.
        TFmMail envio(m_db, this);
        dialogos().abreTela(envio);
    }
    CursorOcupado ocupado;
    NovasMensagens = BuscaMensagem();
    MostraMensagem(SBEnviar);
}

void TFmCorreio::SBExcluirClick()
{
    QTableView *g = gradeAtual();
    const int linha = g->currentIndex().row();
    if (linha < 0)
        return;
    if (!dialogos().confirma(u"Confirma remoção do registro?"_s))
        return;
    const auto *m = static_cast<ModeloTabela *>(g->model());
    const QVariantList chave = m->chave(linha);
    if (chave.isEmpty())
        return;
    try {
        // A false result, when the message is already gone, is not reported; the reload below
        // drops it from the list.
        RemoveMensagem(m_db, g == DBGrid1 ? Caixa::Entrada : Caixa::Saida, chave.first().toInt());
    } catch (const StoreError &e) {
        dialogos().erro(e.message());
    }
    CursorOcupado ocupado;
    NovasMensagens = BuscaMensagem();
    MostraMensagem(SBExcluir);
}

void TFmCorreio::SBReceberClick()
{
    // Passing the button as the origin makes MostraMensagem say so when nothing new arrived.
    FormActivate(SBReceber);
}

void TFmCorreio::CorrigirLarguraGridEnv()
{
    // Date, recipient and date received take 100, 162 and 100 parts of 595; the stretched subject
    // takes the rest.
    AjustaColunas(DBGrid2, {100.0 / 595, 162.0 / 595, 100.0 / 595});
}

void TFmCorreio::CorrigirLarguraGridRec()
{
    // The inbox adds 15 parts for the '!' column ahead of the same widths.
    AjustaColunas(DBGrid1, {15.0 / 595, 100.0 / 595, 162.0 / 595, 100.0 / 595});
}

// Polling entry point. TemMsgParaTimer does the marking, and only when something arrived does the
// beep sound and the window open, preset so FormActivate skips fetching and only announces the
// count.
int AvisaNovasMensagens(store::Database &db, QWidget *dono)
{
    const int novas = TemMsgParaTimer(db, Sessao->UsuarioAtual);
    if (novas <= 0)
        return 0;
    QApplication::beep();
    TFmCorreio tela(db, dono);
    tela.NovasMensagens = novas;
    tela.MensagensJaBuscadas = true;
    dialogos().abreTela(tela);
    return novas;
}

} // namespace tvx
