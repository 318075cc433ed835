#include "app/principal.h"

#include "data/dados.h"
#include "data/inicio.h"
#include "ui/login/fmsenha.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/database.h"
#include "store/locks.h"
#include "data/configuracao.h"
#include "data/mensagens.h"
#include "ui/formato.h"
#include "ui/tela.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

namespace tvx {

TFmPrincipal::TFmPrincipal(store::Database &db, QWidget *parent) : QMainWindow(parent), m_db(db)
{
    setWindowTitle(msg::TituloPrograma);
    TamanhoInicial(this, 0.8, 0.85);
    if (Dados)
        connect(&Dados->Configuracao(), &TConfiguracao::Mudou, this, &TFmPrincipal::mostraTitulo);
    mnuProcessos = menuBar()->addMenu(QStringLiteral("&Processos"));
    mnuAgenda = menuBar()->addMenu(QStringLiteral("&Agenda"));
    mnuClientes = menuBar()->addMenu(QStringLiteral("&Clientes"));
    mnuFinanceiro = menuBar()->addMenu(QStringLiteral("&Financeiro"));
    mnuCadastros = menuBar()->addMenu(QStringLiteral("Ca&dastros"));
    mnuRelatorios = menuBar()->addMenu(QStringLiteral("&Relatórios"));
    mnuSistema = menuBar()->addMenu(QStringLiteral("&Sistema"));
    // A menu shows once a screen of it exists.
    for (QMenu *m : {mnuProcessos, mnuAgenda, mnuClientes, mnuFinanceiro, mnuCadastros, mnuRelatorios})
        m->menuAction()->setVisible(false);

    QAction *trocar = mnuSistema->addAction(QStringLiteral("&Trocar usuário..."));
    connect(trocar, &QAction::triggered, this, &TFmPrincipal::TrocarUsuarioClick);
    mnuSistema->addSeparator();
    QAction *sair = mnuSistema->addAction(QStringLiteral("Sai&r"));
    sair->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    connect(sair, &QAction::triggered, this, &QWidget::close);

    m_usuario = new QLabel(this);
    m_data = new QLabel(this);
    statusBar()->addWidget(m_usuario, 1);
    statusBar()->addPermanentWidget(m_data);

    // This workstation's locks stay valid while it lives; a dead one's are
    // reclaimed by the others.
    m_batida = new QTimer(this);
    connect(m_batida, &QTimer::timeout, this, [this] {
        try {
            m_db.locks().heartbeat();
        } catch (...) {
        }
        mostraData();
    });
    m_batida->start(10000);
}

QAction *TFmPrincipal::adicionaTela(QMenu *menu, const QString &texto, std::function<bool()> direito,
                                    std::function<void()> abre)
{
    QAction *acao = menu->addAction(texto);
    connect(acao, &QAction::triggered, this, [abre] { abre(); });
    m_telas.append({acao, std::move(direito)});
    menu->menuAction()->setVisible(true);
    acao->setEnabled(m_telas.last().direito());
    return acao;
}

void TFmPrincipal::AtualizaDireitos()
{
    for (const Tela &t : std::as_const(m_telas))
        t.acao->setEnabled(Sessao->logado() && t.direito());
    m_usuario->setText(Sessao->logado() ? QStringLiteral("Usuário: %1").arg(Sessao->NomeUsuario) : QString());
    mostraData();
}

// The office's name follows the program's in the caption, from the login on.
void TFmPrincipal::mostraTitulo()
{
    QString escritorio;
    if (Dados && Sessao->logado())
        escritorio = Dados->Configuracao().texto(QStringLiteral("NomeCorresp"));
    setWindowTitle(escritorio.isEmpty() ? msg::TituloPrograma : msg::TituloPrograma + QStringLiteral(" - ") + escritorio);
}

void TFmPrincipal::mostraData()
{
    m_data->setText(DiaDaSemana(Relogio::hoje()) + QStringLiteral(", ") + DataPorExtenso(Relogio::hoje()));
}

bool TFmPrincipal::Login()
{
    const int antes = Sessao->UsuarioAtual;
    TFmSenha senha(m_db, this);
    senha.exec();
    // The general settings are read at each login.
    if (Sessao->logado() && Sessao->UsuarioAtual != antes) {
        LeConfiguracao(m_db, *Sessao);
        mostraTitulo();
    }
    AtualizaDireitos();
    return Sessao->logado();
}

void TFmPrincipal::TrocarUsuarioClick()
{
    // Cancelling keeps the user who was logged in.
    Login();
}

void TFmPrincipal::closeEvent(QCloseEvent *event)
{
    if (Sessao->logado() && Dados) {
        try {
            Dados->GravaLog(5, QStringLiteral("Saída do Sistema"));
        } catch (...) {
            // Leaving the program must not depend on the audit trail.
        }
    }
    event->accept();
}

} // namespace tvx
