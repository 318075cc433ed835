/*
 * Implements the base of record-browsing screens over one store::Table. montaMoldura builds the
 * button bar from a fixed list filtered by a bit mask, adds the focus stop, hint panel and status
 * bar, and installs the table callbacks that validate before a post and write the audit row after
 * a post or delete. The first showing opens the table and counts its rows. Every action then
 * refreshes through atualiza(), which ends in VerificaTabela turning a TStatus into enabled
 * buttons and status texts. Edit actions set m_acao and m_gravacaoFalhou, which the audit
 * callbacks and FormCloseQuery read; done() sends every close through the save, discard or cancel
 * question.
 */
#include "ui/telaregistro.h"

#include "data/dados.h"
#include "data/mensagens.h"
#include "data/sessao.h"
#include "store/errors.h"
#include "store/table.h"
#include "ui/ajudantes/dica.h"
#include "ui/dialogos.h"
#include "ui/icones.h"
#include "ui/ocupado.h"
#include "ui/vinculo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tvx {

using store::StoreError;
using store::Table;

namespace {

// The standard buttons, in their order on the bar.
struct BotaoPadrao {
    Botao botao;
    const char *nome;
    const char *dica;
    const char *glifo;
    // The member that receives the created button; a null acao means the click is connected
    // separately.
    QToolButton *TelaRegistro::*membro;
    void (TelaRegistro::*acao)();
};

// NoFocus keeps the keyboard focus on the field being typed in when a bar button is clicked.
QToolButton *criaBotao(QWidget *pai, const QString &nome, const QString &dica, const QString &glifo)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(dica);
    DefineGlifo(b, glifo);
    return b;
}

// Buttons left out of the mask stay null, so every state update goes through this null check.
void habilita(QToolButton *b, bool sim)
{
    if (b)
        b->setEnabled(sim);
}

} // namespace

TelaRegistro::TelaRegistro(Table &tabela, const MensagensRegistro &mensagens, QWidget *parent)
    : Tela(parent), m_tabela(tabela), m_vinculo(new Vinculo(tabela, this)), m_mensagens(mensagens)
{
    // The opening may be a member of the screen, built after this base: it
    // is touched from montaMoldura() on.
}

// This screen owns its table, and m_tabela refers to that owned copy.
TelaRegistro::TelaRegistro(store::Database &db, const QString &tabela, const MensagensRegistro &mensagens,
                           QWidget *parent)
    : Tela(parent), m_propria(std::make_unique<Table>(db, tabela)), m_tabela(*m_propria),
      m_vinculo(new Vinculo(m_tabela, this)), m_mensagens(mensagens)
{
}

// The opening may already be gone (a member of the screen): its own
// destructor lets go of its lock.
TelaRegistro::~TelaRegistro() = default;

// ---- building ----------------------------------------------------------------

void TelaRegistro::montaMoldura(QWidget *corpo, unsigned botoes, const QString &titulo, const QString &dica)
{
    // The order of this list is the order of the buttons on the bar.
    static const BotaoPadrao padroes[] = {
        {.botao = BotaoPrimeiro, .nome = "SBPrimeiro", .dica = "Primeiro", .glifo = "PRIMEIRO",
         .membro = &TelaRegistro::SBPrimeiro, .acao = &TelaRegistro::SBPrimeiroClick},
        {.botao = BotaoAnterior, .nome = "SBAnterior", .dica = "Anterior", .glifo = "ANTERIOR",
         .membro = &TelaRegistro::SBAnterior, .acao = &TelaRegistro::SBAnteriorClick},
        {.botao = BotaoProximo, .nome = "SBProximo", .dica = "Próximo", .glifo = "PROXIMO",
         .membro = &TelaRegistro::SBProximo, .acao = &TelaRegistro::SBProximoClick},
        {.botao = BotaoUltimo, .nome = "SBUltimo", .dica = "Último", .glifo = "ULTIMO",
         .membro = &TelaRegistro::SBUltimo, .acao = &TelaRegistro::SBUltimoClick},
        {.botao = BotaoNovo, .nome = "SBNovo", .dica = "Adicionar", .glifo = "ADDTBL",
         .membro = &TelaRegistro::SBNovo, .acao = &TelaRegistro::SBNovoClick},
        {.botao = BotaoExcluir, .nome = "SBExcluir", .dica = "Remover", .glifo = "DELTBL",
         .membro = &TelaRegistro::SBExcluir, .acao = &TelaRegistro::SBExcluirClick},
        {.botao = BotaoAlterar, .nome = "SBAlterar", .dica = "Alterar", .glifo = "EDTTBL",
         .membro = &TelaRegistro::SBAlterar, .acao = &TelaRegistro::SBAlterarClick},
        {.botao = BotaoGravar, .nome = "SBGravar", .dica = "Salvar", .glifo = "SLVTBL",
         .membro = &TelaRegistro::SBGravar, .acao = nullptr},
        {.botao = BotaoIgnorar, .nome = "SBIgnorar", .dica = "Cancelar", .glifo = "IGNTBL",
         .membro = &TelaRegistro::SBIgnorar, .acao = &TelaRegistro::SBIgnorarClick},
        {.botao = BotaoImprimir, .nome = "SBImprimir", .dica = "Imprimir", .glifo = "PRNTBL",
         .membro = &TelaRegistro::SBImprimir, .acao = &TelaRegistro::SBImprimirClick},
        {.botao = BotaoDica, .nome = "SBDica", .dica = "Ativar / Desativar Dica", .glifo = "SBDicaOff",
         .membro = &TelaRegistro::SBDica, .acao = &TelaRegistro::SBDicaClick},
        {.botao = BotaoVoltar, .nome = "SBVoltar", .dica = "Voltar para tela anterior", .glifo = "SBVOLTAR",
         .membro = &TelaRegistro::SBVoltar, .acao = &TelaRegistro::SBVoltarClick},
    };

    ligaEventos();
    m_barra = new QHBoxLayout;
    m_barra->setSpacing(0);
    for (const BotaoPadrao &p : padroes) {
        if (!(botoes & p.botao))
            continue;
        QToolButton *b = criaBotao(this, QString::fromLatin1(p.nome), QString::fromUtf8(p.dica),
                                   QString::fromLatin1(p.glifo));
        this->*p.membro = b;
        // The stretch pushes Voltar to the right end of the bar.
        if (p.botao == BotaoVoltar)
            m_barra->addStretch(); // at the right end of the bar
        m_barra->addWidget(b);
        if (p.acao)
            connect(b, &QToolButton::clicked, this, p.acao);
    }
    // SBGravarClick returns bool, so it cannot fill the void() acao slot and is wrapped in a
    // lambda.
    if (SBGravar)
        connect(SBGravar, &QToolButton::clicked, this, [this] { SBGravarClick(); });
    // Without Voltar, a trailing stretch keeps the buttons packed to the left.
    if (!SBVoltar)
        m_barra->addStretch();

    // Focus stop: a value being typed reaches the row when the focus leaves it.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedSize(1, 1);
    // The filter sends focus that lands on this stop back to the screen's edit field (see
    // eventFilter).
    Edit1->installEventFilter(this);
    // Anything typed into the stop is erased at once, so it always stays empty.
    connect(Edit1, &QLineEdit::textChanged, Edit1, &QLineEdit::clear);

    mmoDica = new PainelDica(dica, this);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (QLabel *&p : m_painel) {
        p = new QLabel(StatusBar1);
        StatusBar1->addWidget(p, 1);
    }

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(m_barra);
    if (!titulo.isEmpty()) {
        setWindowTitle(titulo);
        StaticText1 = new QLabel(titulo, this);
        StaticText1->setObjectName(QStringLiteral("StaticText1"));
        StaticText1->setAlignment(Qt::AlignCenter);
        QFont f = StaticText1->font();
        f.setBold(true);
        StaticText1->setFont(f);
        raiz->addWidget(StaticText1);
    }
    raiz->addWidget(corpo, 1);
    raiz->addWidget(mmoDica);
    raiz->addWidget(Edit1);
    raiz->addWidget(StatusBar1);
    // A zero bottom margin puts the status bar on the window's lower edge.
    raiz->setContentsMargins(raiz->contentsMargins().left(), raiz->contentsMargins().top(),
                             raiz->contentsMargins().right(), 0);

    if (SBDica)
        AlternaDica(SBDica, Sessao->DicaVisivel, false);
}

QToolButton *TelaRegistro::adicionaBotao(const QString &nome, const QString &dica, const QString &glifo)
{
    QToolButton *b = criaBotao(this, nome, dica, glifo);
    // A new button goes just before SBDica; otherwise before the stretch that precedes Voltar;
    // otherwise before the last item, the trailing stretch. Example: for [Primeiro, Novo, stretch,
    // Voltar], indexOf(Voltar) - 1 = 2, so it goes before the stretch.
    int onde = SBDica ? m_barra->indexOf(SBDica) : -1;
    if (onde < 0)
        onde = SBVoltar ? m_barra->indexOf(SBVoltar) - 1 : m_barra->count() - 1;
    m_barra->insertWidget(qMax(0, onde), b);
    return b;
}

QString TelaRegistro::textoPainel(int painel) const
{
    // An index outside 0..1 or a panel not yet built gives an empty string.
    return painel >= 0 && painel < 2 && m_painel[painel] ? m_painel[painel]->text() : QString();
}

void TelaRegistro::ligaEventos()
{
    // Throwing store::Abort cancels the post; SBGravarClick catches it without logging a failure.
    m_tabela.beforePost = [this](Table &) {
        if (!valida())
            throw store::Abort();
    };
    // The audit row commits with the save, or neither does.
    m_tabela.afterPost = [this](Table &) {
        // The log text is taken after the post, so it reflects the saved row.
        m_textoLog = textoLog();
        if (Dados)
            Dados->GravaLog(int(m_acao), m_textoLog);
    };
    m_tabela.afterDelete = [this](Table &) {
        // Uses m_textoLog as SBExcluirClick captured it before the row was removed.
        if (Dados)
            Dados->GravaLog(int(m_acao), m_textoLog);
    };
    // The table is flushed after a cancel and before it closes.
    m_tabela.afterCancel = [](Table &t) { t.flush(); };
    m_tabela.beforeClose = [](Table &t) { t.flush(); };
}

// ---- opening and showing ---------------------------------------------------------

void TelaRegistro::showEvent(QShowEvent *e)
{
    Tela::showEvent(e);
    FormActivate();
}

void TelaRegistro::FormActivate()
{
    // Only the first activation opens the table (unless the caller already opened it) and counts
    // its rows; every later showing just refreshes and moves the focus.
    if (!m_ativado) {
        m_ativado = true;
        if (!m_tabela.isActive()) {
            CursorOcupado ocupado;
            abreTabelas();
        }
        recontar();
    }
    atualiza();
    focaEdicao();
}

void TelaRegistro::abreTabelas()
{
    try {
        // If opening fails, the table stays inactive: quantidade() then returns 0 and the state
        // routine disables the actions.
        m_tabela.open();
    } catch (const StoreError &) {
        // The screen stays, with nothing to browse; the state routine says so.
    }
}

void TelaRegistro::fechaTabelas()
{
    m_tabela.close();
}

int TelaRegistro::contaRegistros()
{
    return m_tabela.recordCount();
}

int TelaRegistro::quantidade()
{
    if (!m_tabela.isActive())
        return 0;
    // A negative m_quantidade means "not counted yet"; once counted, the value is kept until it is
    // made negative again.
    if (m_quantidade < 0)
        m_quantidade = contaRegistros();
    return m_quantidade;
}

void TelaRegistro::atualiza()
{
    // The order matters: bound widgets load from the current row, then the screen's own display
    // runs, then button states follow.
    m_vinculo->carrega();
    mostraRegistro();
    VerificaTabela();
}

void TelaRegistro::focaEdicao()
{
    if (QWidget *w = campoEdicao(); w && w->isEnabled())
        w->setFocus();
}

bool TelaRegistro::eventFilter(QObject *objeto, QEvent *evento)
{
    // While FormCloseQuery parks the focus on Edit1, m_fechando stops this from sending the focus
    // straight back.
    if (objeto == Edit1 && evento->type() == QEvent::FocusIn && !m_fechando)
        focaEdicao();
    return Tela::eventFilter(objeto, evento);
}

QString TelaRegistro::textoLog() const
{
    return m_mensagens.prefixoLog;
}

// ---- the state routine ------------------------------------------------------------

void TelaRegistro::VerificaTabela()
{
    // Skipped while ChecaAlteracao or ChecaRemocao are running (m_sondando is set around them).
    if (m_sondando)
        return;
    TStatus s;
    ContaRegistros(s, m_tabela, quantidade());
    // The screen may change the computed status before it is applied to the buttons.
    ajustaEstado(s);
    habilita(SBPrimeiro, s.PodePrimeiro);
    habilita(SBAnterior, s.PodeAnterior);
    habilita(SBProximo, s.PodeProximo);
    habilita(SBUltimo, s.PodeUltimo);
    habilita(SBNovo, s.PodeNovo);
    habilita(SBAlterar, s.PodeEditar);
    habilita(SBExcluir, s.PodeRemover);
    habilita(SBGravar, s.PodeSalvar);
    habilita(SBIgnorar, s.PodeCancelar);
    // Nobody prints while a report is being produced.
    habilita(SBImprimir, s.PodeImprimir && Sessao->ImpressaoLivre);
    // Both panels are built together in montaMoldura, so checking the first one is enough.
    if (m_painel[0]) {
        m_painel[0]->setText(s.Situacao);
        m_painel[1]->setText(s.Total);
    }
}

// ---- navigation ---------------------------------------------------------------------

void TelaRegistro::SBPrimeiroClick()
{
    m_tabela.first();
    atualiza();
}

void TelaRegistro::SBAnteriorClick()
{
    m_tabela.prior();
    atualiza();
}

void TelaRegistro::SBProximoClick()
{
    m_tabela.next();
    atualiza();
}

void TelaRegistro::SBUltimoClick()
{
    m_tabela.last();
    atualiza();
}

// ---- the edit protocol ----------------------------------------------------------------

QString TelaRegistro::mensagemFalha(Operacao operacao, const StoreError &e) const
{
    using store::Condition;
    // A save message set for the screen wins over any condition. Key violations and existing
    // detail records use the screen's texts when it has them; anything else falls back to the
    // store's own message.
    if (operacao == Operacao::Gravar && !m_mensagens.falhaGravar.isEmpty())
        return m_mensagens.falhaGravar;
    switch (e.condition()) {
    case Condition::RecordLocked: return msg::EmUso;
    case Condition::RecordDeleted:
    case Condition::DeletedBeforeEdit: return msg::Removido;
    case Condition::DiskFull: return msg::DiscoCheio;
    case Condition::KeyViolation:
        if (!m_mensagens.duplicado.isEmpty())
            return m_mensagens.duplicado;
        break;
    case Condition::DetailRecordsExist:
        if (!m_mensagens.emUso.isEmpty())
            return m_mensagens.emUso;
        break;
    default: break;
    }
    return e.message();
}

void TelaRegistro::SBNovoClick()
{
    if (!m_tabela.isActive() || m_tabela.isEditing())
        return;
    // m_acao is set before append so that afterPost logs this as an addition.
    m_acao = AcaoLog::Adicionou;
    m_gravacaoFalhou = false;
    m_tabela.append();
    depoisDeEditar();
    atualiza();
    focaEdicao();
}

void TelaRegistro::SBAlterarClick()
{
    if (!m_tabela.isActive() || m_tabela.isEmpty() || m_tabela.isEditing() || !podeMexer())
        return;
    // m_sondando is raised only for the probe, so the state routine stays quiet while it runs.
    m_sondando = true;
    const bool pode = ChecaAlteracao(m_tabela, m_mensagens.artigo, m_mensagens.substantivo);
    m_sondando = false;
    if (pode) {
        try {
            // edit() can still fail if another workstation takes the row after the probe; the
            // screen is refreshed in either case.
            m_tabela.edit();
            m_acao = AcaoLog::Alterou;
            m_gravacaoFalhou = false;
            depoisDeEditar();
        } catch (const StoreError &e) {
            // Taken by another workstation between the probe and now.
            dialogos().erro(mensagemFalha(Operacao::Alterar, e));
        }
    }
    atualiza();
    MostraAvisos();
    if (m_tabela.isEditing())
        focaEdicao();
}

bool TelaRegistro::SBGravarClick()
{
    if (!m_tabela.isEditing())
        return true;
    // m_gravacaoFalhou stays true on every early return, and FormCloseQuery reads it to decide
    // whether closing may go on.
    m_gravacaoFalhou = true;
    // The bound widgets are written into the row first; if that fails, nothing is posted.
    if (!m_vinculo->grava()) {
        dialogos().erro(m_vinculo->ultimoErro());
        focaEdicao();
        return false;
    }
    try {
        m_tabela.post();
    } catch (const store::Abort &) {
        // The validation has told the user why.
        MostraAvisos();
        focaEdicao();
        return false;
    } catch (const StoreError &e) {
        dialogos().erro(mensagemFalha(Operacao::Gravar, e));
        gravaFalha();
        MostraAvisos();
        VerificaTabela();
        focaEdicao();
        return false;
    }
    m_gravacaoFalhou = false;
    // After a successful post the table is flushed, the count is reset and the screen's hooks run
    // before the refresh.
    m_tabela.flush();
    recontar();
    depoisDeGravar();
    listaMudou();
    atualiza();
    MostraAvisos();
    return true;
}

// Failed operations are written to the audit trail with code 6, whoever the user.
void TelaRegistro::gravaFalha()
{
    if (!Dados)
        return;
    try {
        // Only a StoreError from the audit write is absorbed; any other exception propagates.
        Dados->GravaLog(int(AcaoLog::Falha), textoLog());
    } catch (const StoreError &) {
        // The failure has been shown; a failed audit row adds nothing.
    }
}

void TelaRegistro::SBIgnorarClick()
{
    // Cancelling also triggers the afterCancel flush.
    if (m_tabela.isEditing())
        m_tabela.cancel();
    m_gravacaoFalhou = false;
    depoisDeCancelar();
    listaMudou();
    atualiza();
}

void TelaRegistro::SBExcluirClick()
{
    if (!m_tabela.isActive() || m_tabela.isEmpty() || m_tabela.isEditing() || !podeMexer())
        return;
    // The user confirms before the probe runs, and podeRemover then gives the screen a last chance
    // to refuse.
    if (!dialogos().confirma(msg::ConfirmaRemocao))
        return;
    m_sondando = true;
    const bool pode = ChecaRemocao(m_tabela, m_mensagens.artigo, m_mensagens.substantivo);
    m_sondando = false;
    if (!pode || !podeRemover()) {
        MostraAvisos();
        atualiza();
        focaEdicao();
        return;
    }
    m_acao = AcaoLog::Removeu;
    // The log text is taken while the row to be removed is still the current one; afterDelete
    // writes it.
    m_textoLog = textoLog();
    try {
        m_tabela.remove();
    } catch (const StoreError &e) {
        dialogos().erro(mensagemFalha(Operacao::Remover, e));
        MostraAvisos();
        atualiza();
        focaEdicao();
        return;
    }
    m_tabela.flush();
    recontar();
    listaMudou();
    atualiza();
    MostraAvisos();
}

// ---- hint, print, close ------------------------------------------------------------

void TelaRegistro::SBDicaClick()
{
    if (SBDica)
        AlternaDica(SBDica, Sessao->DicaVisivel, true);
    else
        Sessao->DicaVisivel = !Sessao->DicaVisivel;
    PainelDica::aplicaSessaoEmTodos();
}

void TelaRegistro::SBImprimirClick()
{
    {
        // Inside this block ImpressaoLivre is false, so the first refresh disables SBImprimir
        // while printing; after the block the flag is restored and the second refresh enables it
        // again.
        ImpressaoOcupada ocupada;
        VerificaTabela();
        imprime();
    }
    VerificaTabela();
    MostraAvisos();
}

void TelaRegistro::SBVoltarClick()
{
    close();
}

bool TelaRegistro::FormCloseQuery()
{
    m_fechando = true;
    // Moving the focus onto the stop takes it away from the active field, so a value being typed
    // reaches the row before the checks below.
    if (Edit1)
        Edit1->setFocus();
    m_fechando = false;
    // No question is asked when the table is closed, or when nothing is being edited and the
    // screen reports no changes.
    if (!m_tabela.isActive() || (!m_tabela.isEditing() && !modificado()))
        return true;
    switch (dialogos().pergunta3(msg::SalvarAntesDeVoltar)) {
    case Resposta::Sim:
        SBGravarClick();
        // The window closes only if the save just tried succeeded.
        return !m_gravacaoFalhou;
    case Resposta::Nao:
        SBIgnorarClick();
        return true;
    case Resposta::Cancelar:
        break;
    }
    focaEdicao();
    return false;
}

void TelaRegistro::FormClose()
{
    if (m_fechado)
        return;
    // m_fechado makes any repeated call do nothing.
    m_fechado = true;
    try {
        if (m_tabela.isEditing())
            m_tabela.cancel();
        fechaTabelas();
    } catch (const StoreError &) {
        // Closing goes on; the locks go with the openings.
    }
}

void TelaRegistro::done(int r)
{
    // Since QDialog's close event calls reject(), Voltar, the window's close button, accept and
    // reject all pass through this question.
    if (!FormCloseQuery())
        return;
    FormClose();
    Tela::done(r);
}

} // namespace tvx
