/*
 * Builds and runs the main window: menus that stay hidden until adicionaTela puts a screen in
 * them, the shortcut list beside the start page, the status-bar clock, and the periodic reminder
 * and mail checks. After a login, and after any screen or shortcut returns, AtualizaDireitos
 * enables each screen's action again from its stored right, AtualizaAtalhos reloads the shortcut
 * list and the start page reads again. The two checks share m_verificando, m_trocandoUsuario and
 * their pending flags: a check that cannot run now sets its flag, and the single-shot m_adiado
 * timer retries every flag set after kEsperaMs. Heartbeat failures come in through a callback set
 * on the store's locks. They show at once in the status bar and open a single error box later,
 * once no transaction is running; the destructor clears that callback.
 */
#include "app/principal.h"

#include "app/copia.h"
#include "app/paginainicial.h"

#include "data/configuracao.h"
#include "data/dados.h"
#include "data/inicio.h"
#include "data/mensagens.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/database.h"
#include "store/errors.h"
#include "store/locks.h"
#include "store/query.h"
#include "store/table.h"
#include "ui/abretela.h"
#include "ui/aosair.h"
#include "ui/dialogos.h"
#include "ui/formato.h"
#include "ui/login/fmsenha.h"
#include "ui/tela.h"
#include "users/correio/fmcorreio.h"
#include "users/lembretes/fmlembrete.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcPrincipal, "tarvex.app.principal")

namespace tvx {

using namespace Qt::StringLiterals;

namespace {

// How often a heartbeat warning waiting for a transaction to end looks again.
constexpr int kEsperaTransacaoMs = 1000;

// The screens a lawyer opens all day, by their menu text.
QKeySequence TeclaDaTela(QString texto)
{
    // Access-key ampersands and trailing dots are stripped so the table can hold plain names:
    // "Pessoa &Física..." is looked up as "Pessoa Física".
    texto.remove(u"..."_s).remove(QLatin1Char('&'));
    static const QHash<QString, QKeySequence> teclas{
        {u"Processos"_s, QKeySequence(Qt::Key_F2)},
        {u"Agenda Pessoal"_s, QKeySequence(Qt::Key_F3)},
        {u"Pauta do Escritório"_s, QKeySequence(Qt::Key_F4)},
        {u"Pessoa Física"_s, QKeySequence(Qt::Key_F5)},
        {u"Pessoa Jurídica"_s, QKeySequence(Qt::Key_F6)},
        {u"Correio Interno"_s, QKeySequence(Qt::Key_F7)},
        {u"Calculadora de Datas"_s, QKeySequence(Qt::Key_F8)},
    };
    // A text missing from the table yields an empty QKeySequence, so that action gets no function
    // key.
    return teclas.value(texto.trimmed());
}

// Item data roles of each shortcut row, holding its SeqAtalho, its kind and its record id. They
// start at Qt::UserRole and count up by one, so they never collide with Qt's own roles.
enum PapelAtalho { PapelSeq = Qt::UserRole, PapelTipo, PapelId };

// Enter opens the selected shortcut, Delete removes it.
class ListaAtalhos : public QListWidget {
public:
    using QListWidget::QListWidget;
    std::function<void()> abre, remove;

protected:
    // Return, Enter and Delete are consumed only when the matching callback is set; any other key,
    // or a key without a callback, gets QListWidget's default handling.
    void keyPressEvent(QKeyEvent *e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && abre) {
            abre();
            return;
        }
        if (e->key() == Qt::Key_Delete && remove) {
            remove();
            return;
        }
        QListWidget::keyPressEvent(e);
    }
};

} // namespace

TFmPrincipal::TFmPrincipal(store::Database &db, QWidget *parent) : QMainWindow(parent), m_db(db)
{
    setWindowTitle(msg::TituloPrograma);
    TamanhoInicial(this, 0.8, 0.85);
    // Without Dados the caption is not connected to setting changes and only shows the program
    // title.
    if (Dados)
        connect(&Dados->Configuracao(), &TConfiguracao::Mudou, this, &TFmPrincipal::mostraTitulo);
    mnuProcessos = menuBar()->addMenu(u"&Processos"_s);
    mnuAgenda = menuBar()->addMenu(u"&Agenda"_s);
    mnuClientes = menuBar()->addMenu(u"&Clientes"_s);
    mnuFinanceiro = menuBar()->addMenu(u"&Financeiro"_s);
    mnuCadastros = menuBar()->addMenu(u"Ca&dastros"_s);
    mnuRelatorios = menuBar()->addMenu(u"&Relatórios"_s);
    mnuSistema = menuBar()->addMenu(u"&Sistema"_s);
    // A menu shows once a screen of it exists.
    for (QMenu *m : {mnuProcessos, mnuAgenda, mnuClientes, mnuFinanceiro, mnuCadastros, mnuRelatorios})
        m->menuAction()->setVisible(false);

    // The screens of the Sistema menu go above the change of user.
    m_fixasSistema = mnuSistema->addSeparator();
    // An invisible separator marks where Sistema screens are inserted; adicionaTela shows it once
    // the first such screen exists.
    m_fixasSistema->setVisible(false);
    QAction *trocar = mnuSistema->addAction(u"&Trocar usuário..."_s);
    connect(trocar, &QAction::triggered, this, &TFmPrincipal::TrocarUsuarioClick);
    mnuSistema->addSeparator();
    QAction *sair = mnuSistema->addAction(u"Sai&r"_s);
    sair->setShortcut(QKeySequence(u"Alt+F4"_s));
    connect(sair, &QAction::triggered, this, &QWidget::close);

    // The user's shortcuts on the left; the office's name fills the rest.
    auto *grupo = new QGroupBox(u"Atalhos"_s);
    auto *lista = new ListaAtalhos(grupo);
    lstAtalhos = lista;
    lstAtalhos->setObjectName(u"lstAtalhos"_s);
    lstAtalhos->setToolTip(u"Enter ou duplo clique abre o registro; Delete remove o atalho."_s);
    lista->abre = [this] { AbreAtalhoSelecionado(); };
    lista->remove = [this] { RemoveAtalhoClick(); };
    // Activation of a row, by double click, opens it the same way as Enter and the Abrir button.
    connect(lstAtalhos, &QListWidget::itemActivated, this, [this] { AbreAtalhoSelecionado(); });
    btnAbrirAtalho = new QPushButton(u"A&brir"_s, grupo);
    btnRemoverAtalho = new QPushButton(u"Re&mover"_s, grupo);
    connect(btnAbrirAtalho, &QPushButton::clicked, this, [this] { AbreAtalhoSelecionado(); });
    connect(btnRemoverAtalho, &QPushButton::clicked, this, &TFmPrincipal::RemoveAtalhoClick);
    connect(lstAtalhos, &QListWidget::currentRowChanged, this, [this](int linha) {
        btnAbrirAtalho->setEnabled(linha >= 0);
        btnRemoverAtalho->setEnabled(linha >= 0);
    });
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAbrirAtalho);
    botoes->addWidget(btnRemoverAtalho);
    botoes->addStretch();
    auto *colunaAtalhos = new QVBoxLayout(grupo);
    colunaAtalhos->addWidget(lstAtalhos, 1);
    colunaAtalhos->addLayout(botoes);
    // The shortcut column is capped at about 45 average characters; the 1:3 stretch below leaves
    // the rest to the start page.
    grupo->setMaximumWidth(grupo->fontMetrics().averageCharWidth() * 45);

    auto *centro = new QWidget(this);
    pnlInicio = new TPaginaInicial(m_db, centro);
    auto *linha = new QHBoxLayout(centro);
    linha->addWidget(grupo, 1);
    linha->addWidget(pnlInicio, 3);
    setCentralWidget(centro);

    m_usuario = new QLabel(this);
    m_data = new QLabel(this);
    m_hora = new QLabel(this);
    lblFalhaBatida = new QLabel(this);
    lblFalhaBatida->setObjectName(u"lblFalhaBatida"_s);
    lblFalhaBatida->setStyleSheet(u"QLabel { color: #c00000; font-weight: bold; }"_s);
    lblFalhaBatida->hide();
    statusBar()->addWidget(m_usuario, 1);
    statusBar()->addPermanentWidget(lblFalhaBatida);
    statusBar()->addPermanentWidget(m_data);
    statusBar()->addPermanentWidget(m_hora);

    tmrAgenda = new QTimer(this);
    tmrCorreio = new QTimer(this);
    m_adiado = new QTimer(this);
    m_adiado->setSingleShot(true);
    // A deferred check retries once, kEsperaMs after it was first put off.
    m_adiado->setInterval(kEsperaMs);
    connect(tmrAgenda, &QTimer::timeout, this, &TFmPrincipal::VerificaAgenda);
    // The start page follows the diary at the reminder period too.
    connect(tmrAgenda, &QTimer::timeout, pnlInicio, &TPaginaInicial::Atualiza);
    connect(tmrCorreio, &QTimer::timeout, this, &TFmPrincipal::VerificaCorreio);
    connect(m_adiado, &QTimer::timeout, this, &TFmPrincipal::VerificaPendentes);

    // The store beats for this workstation on a thread of its own; what goes
    // wrong there reaches the user here.
    m_avisoBatida = new QTimer(this);
    m_avisoBatida->setSingleShot(true);
    connect(m_avisoBatida, &QTimer::timeout, this, &TFmPrincipal::mostraFalhaNaBatida);
    // The lambda captures this; the destructor sets the callback back to null so the store cannot
    // call into a destroyed window.
    m_db.locks().onHeartbeatFailure = [this](const QString &mensagem) { FalhaNaBatida(mensagem); };

    // The clock of the status bar.
    m_batida = new QTimer(this);
    // Ticks every 10 seconds, so the shown time lags by at most that. The date check compares the
    // page's last reading with today, so the first tick after midnight reads the page again.
    connect(m_batida, &QTimer::timeout, this, [this] {
        mostraData();
        // Past midnight the page shows the new day.
        if (Sessao->logado() && pnlInicio->lidoEm().date() != Relogio::hoje())
            pnlInicio->Atualiza();
    });
    m_batida->start(10000);
    // Before any login Sessao->logado() is false, so this leaves every screen action disabled and
    // the user label empty.
    AtualizaDireitos();
}

TFmPrincipal::~TFmPrincipal()
{
    m_db.locks().onHeartbeatFailure = nullptr;
}

QAction *TFmPrincipal::adicionaTela(QMenu *menu, const QString &texto, std::function<bool()> direito,
                                    std::function<void()> abre)
{
    QAction *acao = new QAction(texto, menu);
    if (menu == mnuSistema) {
        // Sistema screens go before the marker, above "Trocar usuário"; in every other menu the
        // action is appended at the end.
        menu->insertAction(m_fixasSistema, acao);
        m_fixasSistema->setVisible(true);
    } else {
        menu->addAction(acao);
    }
    acao->setShortcut(TeclaDaTela(texto));
    // After each screen returns, depoisDeTela refreshes the rights, the shortcuts and the start
    // page.
    connect(acao, &QAction::triggered, this, [this, abre] {
        abre();
        depoisDeTela();
    });
    // The right is kept beside its action so AtualizaDireitos can evaluate it again at each login
    // and after each screen.
    m_telas.append({acao, std::move(direito)});
    menu->menuAction()->setVisible(true);
    // Evaluated at once, so a screen added while someone is logged in starts in the right state.
    acao->setEnabled(Sessao->logado() && m_telas.last().direito());
    return acao;
}

// A screen may have changed the user's own rights, his shortcuts or the
// office's name.
void TFmPrincipal::depoisDeTela()
{
    AtualizaDireitos();
    AtualizaAtalhos();
    pnlInicio->Atualiza();
}

void TFmPrincipal::AtualizaDireitos()
{
    for (const ItemTela &t : std::as_const(m_telas))
        t.acao->setEnabled(Sessao->logado() && t.direito());
    m_usuario->setText(textoUsuario());
    mostraData();
    mostraTitulo();
}

QString TFmPrincipal::textoUsuario() const
{
    return Sessao->logado() ? u"Usuário: %1"_s.arg(Sessao->NomeUsuario) : QString();
}

QString TFmPrincipal::textoHora() const
{
    // Gives what the clock label shows, as last set by mostraData.
    return m_hora->text();
}

// The office's name follows the program's in the caption, from the login on.
void TFmPrincipal::mostraTitulo()
{
    QString escritorio;
    if (Dados && Sessao->logado())
        escritorio = Dados->Configuracao().texto(u"NomeCorresp"_s);
    // With NomeCorresp "Silva Advogados" the caption reads TituloPrograma + " - Silva Advogados";
    // while logged out, or with an empty name, only the program title shows, and the start page's
    // label falls back to it too.
    setWindowTitle(escritorio.isEmpty() ? msg::TituloPrograma : msg::TituloPrograma + u" - "_s + escritorio);
    pnlInicio->lblEscritorio->setText(escritorio.isEmpty() ? msg::TituloPrograma : escritorio);
}

void TFmPrincipal::mostraData()
{
    const QDate hoje = Relogio::hoje();
    m_data->setText(DiaDaSemana(hoje) + u", "_s + DataPorExtenso(hoje));
    m_hora->setText(Hora(Relogio::agora()).left(5));
}

bool TFmPrincipal::Login()
{
    // No check runs for the user leaving while the login screen is up.
    m_trocandoUsuario = true;
    int resultado;
    {
        // The inner scope closes the dialog and clears m_trocandoUsuario, even on an exception,
        // before DepoisDoLogin starts the checks.
        AoSair fim([this] { m_trocandoUsuario = false; });
        TFmSenha senha(m_db, this);
        resultado = senha.exec();
    }
    // An accepted dialog is not enough: the session must also report a user, or only the rights
    // are refreshed.
    if (resultado == QDialog::Accepted && Sessao->logado()) {
        DepoisDoLogin();
        AvisaCopiaDeSeguranca();
    } else
        AtualizaDireitos();
    return Sessao->logado();
}

void TFmPrincipal::DepoisDoLogin()
{
    // The general settings, the checks' periods among them, are read at
    // each login and hold until the next one.
    LeConfiguracao(m_db, *Sessao);
    AtualizaDireitos();
    AtualizaAtalhos();
    iniciaVerificacoes();
    pnlInicio->Atualiza();
    // The day's list takes the keyboard: Enter opens the item.
    pnlInicio->lstInicio->setFocus();
}

void TFmPrincipal::AvisaCopiaDeSeguranca()
{
    // Nothing is shown without Dados or on any engine other than SQLite.
    if (!Dados || m_db.engine() != store::Engine::SQLite)
        return;
    TConfiguracao &cfg = Dados->Configuracao();
    const QString aviso = AvisoDeCopia(cfg.inteiro(u"DiasBackup"_s), cfg.data(u"UltimoBackup"_s), Relogio::hoje());
    if (!aviso.isEmpty())
        dialogos().informacao(aviso);
}

void TFmPrincipal::iniciaVerificacoes()
{
    // Clears the pending flags and stops the retry so a check put off for the previous user does
    // not fire for the new one.
    m_agendaPendente = m_correioPendente = false;
    m_adiado->stop();
    const auto inicia = [](QTimer *t, int minutos) {
        t->stop();
        // Periods are in minutes: TempoAgenda 5 starts the timer at 300000 ms, while 0 or less
        // leaves it stopped.
        if (minutos > 0)
            t->start(minutos * 60 * 1000);
    };
    inicia(tmrAgenda, Sessao->TempoAgenda);
    inicia(tmrCorreio, Sessao->TempoCorreio);
}

void TFmPrincipal::TrocarUsuarioClick()
{
    // Cancelling keeps the user who was logged in.
    Login();
}

// ---- the checks -------------------------------------------------------------------

bool TFmPrincipal::podeVerificar() const
{
    // m_verificando blocks a second check while one runs, since a check's dialog runs an event
    // loop in which the timers keep firing. ImpressaoLivre false also puts checks off.
    if (m_verificando || m_trocandoUsuario || !Sessao->logado() || !Sessao->ImpressaoLivre)
        return false;
    if (TFmLembrete::Aberta() || TFmCorreio::Abertas() > 0)
        return false;
    // Over a screen a notice may show; over a message, file or print box,
    // or a progress window, it waits.
    QWidget *modal = QApplication::activeModalWidget();
    // Only a modal that is a tvx::Tela lets a check through; any other modal widget makes it wait.
    return !modal || qobject_cast<tvx::Tela *>(modal);
}

void TFmPrincipal::adia(bool &pendente)
{
    pendente = true;
    // Repeated deferrals share one timer and never restart it, so retries are not pushed further
    // out by each new tick.
    if (!m_adiado->isActive())
        m_adiado->start();
}

void TFmPrincipal::VerificaPendentes()
{
    // Each flag is cleared before its check runs, so a check put off again sets it afresh.
    if (std::exchange(m_agendaPendente, false))
        VerificaAgenda();
    if (std::exchange(m_correioPendente, false))
        VerificaCorreio();
}

void TFmPrincipal::verifica(int periodo, bool &pendente, const std::function<void()> &aviso)
{
    // A disabled period drops the check without marking it pending.
    if (periodo <= 0)
        return;
    if (!podeVerificar()) {
        adia(pendente);
        return;
    }
    m_verificando = true;
    // The flag is reset even when aviso throws. Only StoreError is caught here; any other
    // exception leaves this method.
    AoSair fim([this] { m_verificando = false; });
    try {
        aviso();
    } catch (const store::StoreError &e) {
        // The next period tries again; the user is told what failed.
        dialogos().erro(e.message());
    }
}

void TFmPrincipal::VerificaAgenda()
{
    verifica(Sessao->TempoAgenda, m_agendaPendente, [this] { AvisaLembretes(m_db, this); });
}

void TFmPrincipal::VerificaCorreio()
{
    verifica(Sessao->TempoCorreio, m_correioPendente, [this] { AvisaNovasMensagens(m_db, this); });
}

// ---- the heartbeat's failures ------------------------------------------------------

void TFmPrincipal::FalhaNaBatida(const QString &mensagem)
{
    qCWarning(lcPrincipal).noquote() << "falha na batida da estação mostrada ao usuário:" << mensagem;
    // The first sentence stays in the status bar; the whole text in its tip.
    lblFalhaBatida->setText(u"%1 (%2)"_s.arg(mensagem.section(u". "_s, 0, 0).remove(QLatin1Char('.')),
                                             Hora(Relogio::agora()).left(5)));
    lblFalhaBatida->setToolTip(mensagem);
    lblFalhaBatida->show();
    // A non-empty m_textoFalhaBatida means a box is pending or showing; later failures only update
    // the label.
    if (!m_textoFalhaBatida.isEmpty())
        return; // its box is queued or up already
    m_textoFalhaBatida = mensagem;
    // A zero interval moves the box out of the callback and onto the event loop.
    m_avisoBatida->start(0);
}

void TFmPrincipal::mostraFalhaNaBatida()
{
    // A box up inside a transaction would keep the other workstations' writes
    // waiting: it opens once the transaction ends.
    if (m_db.inTransaction()) {
        // Polls once a second until the transaction ends.
        m_avisoBatida->start(kEsperaTransacaoMs);
        return;
    }
    // The text is cleared only after the box closes, so the next failure can open a new one.
    AoSair fim([this] { m_textoFalhaBatida.clear(); });
    dialogos().erro(m_textoFalhaBatida);
}

// ---- shortcuts --------------------------------------------------------------------

void TFmPrincipal::AtualizaAtalhos()
{
    // Remembers the selection by SeqAtalho so it survives the reload; -1 when nothing was
    // selected.
    const int seqAntes = lstAtalhos->currentItem() ? lstAtalhos->currentItem()->data(PapelSeq).toInt() : -1;
    lstAtalhos->clear();
    if (Sessao->logado()) {
        store::Query q(m_db, u"SELECT SeqAtalho, Descricao, TipoAtalho, IDRegistro FROM Atalho "
                             "WHERE SeqUsuario = :SeqUsuario ORDER BY Descricao_ord, SeqAtalho"_s);
        q.setParam(u"SeqUsuario"_s, Sessao->UsuarioAtual);
        try {
            for (q.open(); !q.eof(); q.next()) {
                auto *item = new QListWidgetItem(q.asString(u"Descricao"_s), lstAtalhos);
                item->setData(PapelSeq, q.asInteger(u"SeqAtalho"_s));
                item->setData(PapelTipo, q.asInteger(u"TipoAtalho"_s));
                item->setData(PapelId, q.asFloat(u"IDRegistro"_s));
                if (item->data(PapelSeq).toInt() == seqAntes)
                    lstAtalhos->setCurrentItem(item);
            }
        } catch (const store::StoreError &e) {
            dialogos().erro(e.message());
        }
    }
    // When the old row is gone, or nothing was selected, the first row is selected.
    if (!lstAtalhos->currentItem() && lstAtalhos->count() > 0)
        lstAtalhos->setCurrentRow(0);
    // Both buttons are enabled only while a row is selected.
    btnAbrirAtalho->setEnabled(lstAtalhos->currentItem());
    btnRemoverAtalho->setEnabled(lstAtalhos->currentItem());
}

bool TFmPrincipal::AbreAtalhoSelecionado()
{
    QListWidgetItem *item = lstAtalhos->currentItem();
    if (!item)
        return false;
    // AbreAtalho returns false when no screen exists for that kind of shortcut.
    const bool aberto = AbreAtalho(item->data(PapelTipo).toInt(), item->data(PapelId).toDouble(), this);
    if (!aberto)
        dialogos().informacao(u"Não há nesta instalação a tela que abre este atalho."_s);
    // Refreshes even when nothing opened, as for a screen opened from the menus.
    depoisDeTela();
    return aberto;
}

void TFmPrincipal::RemoveAtalhoClick()
{
    QListWidgetItem *item = lstAtalhos->currentItem();
    if (!item || !dialogos().confirma(u"Confirma remoção do atalho \"%1\" ?"_s.arg(item->text())))
        return;
    const int seq = item->data(PapelSeq).toInt();
    try {
        store::Table atalho(m_db, u"Atalho"_s);
        atalho.open();
        // The key is compared after gotoKey so that only the row with exactly that SeqAtalho is
        // removed.
        if (atalho.gotoKey({seq}) && atalho.asInteger(u"SeqAtalho"_s) == seq) {
            const QString texto = u"Atalho - "_s + atalho.asString(u"Descricao"_s);
            atalho.remove();
            atalho.flush();
            if (Dados)
                Dados->GravaLog(3, texto);
        }
    } catch (const store::StoreError &e) {
        // A row held by another workstation shows msg::EmUso; any other store error shows its own
        // message.
        dialogos().erro(e.condition() == store::Condition::RecordLocked ? msg::EmUso : e.message());
    }
    // Reloaded whether or not the removal succeeded.
    AtualizaAtalhos();
}

void TFmPrincipal::closeEvent(QCloseEvent *event)
{
    if (Sessao->logado() && Dados) {
        try {
            Dados->GravaLog(5, u"Saída do Sistema"_s);
        } catch (const store::StoreError &e) {
            // Leaving the program must not depend on the audit trail.
            qCWarning(lcPrincipal).noquote() << "saída do sistema não registrada na auditoria:" << e.detail();
        }
    }
    // The close is always accepted, even when the exit could not be recorded.
    event->accept();
}

} // namespace tvx
