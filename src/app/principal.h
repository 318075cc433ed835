// The main window: the subsystems' menus, each screen's item enabled only
// while the session's screen right allows it, with function keys for the
// daily screens; the user's shortcuts, each opening its record through the
// entry point of its kind; the reminder and mail checks at the periods read
// at login; the change of user; the status bar with user, date and time,
// and the warning of a workstation whose registration in the database failed.
#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;

namespace tvx {

namespace store {
class Database;
}

class TPaginaInicial;

class TFmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFmPrincipal(store::Database &db, QWidget *parent = nullptr);
    ~TFmPrincipal() override;

    QMenu *mnuProcessos = nullptr;
    QMenu *mnuAgenda = nullptr;
    QMenu *mnuClientes = nullptr;
    QMenu *mnuFinanceiro = nullptr;
    QMenu *mnuCadastros = nullptr;
    QMenu *mnuRelatorios = nullptr;
    QMenu *mnuSistema = nullptr;

    QListWidget *lstAtalhos = nullptr;
    QPushButton *btnAbrirAtalho = nullptr, *btnRemoverAtalho = nullptr;
    // The body: the user's day at a glance (app/paginainicial.h).
    TPaginaInicial *pnlInicio = nullptr;

    // Red, in the status bar, from the first failure of this workstation's
    // heartbeat on; hidden until then.
    QLabel *lblFalhaBatida = nullptr;

    // The checks' periods (minutes of TempoAgenda and TempoCorreio); stopped
    // for a period of 0.
    QTimer *tmrAgenda = nullptr;
    QTimer *tmrCorreio = nullptr;

    // Adds a screen to a menu; "direito" tells whether the session may open
    // it. A daily screen gets its function key by its text.
    QAction *adicionaTela(QMenu *menu, const QString &texto, std::function<bool()> direito,
                          std::function<void()> abre);

    // The login screen; false when nobody is logged in afterwards.
    bool Login();
    // What a successful login sets up: the settings read again, the rights
    // on the menus, the shortcuts, the checks at their periods.
    void DepoisDoLogin();
    // The backup reminder of a login, once DiasBackup days have passed since
    // the last copy (on SQLite, where the program makes the copies).
    void AvisaCopiaDeSeguranca();

    // The logged-in user's shortcuts again.
    void AtualizaAtalhos();
    // Opens the record behind the selected shortcut; false when nothing was
    // opened (its kind's screen is missing from this build).
    bool AbreAtalhoSelecionado();

    QString textoUsuario() const;
    QString textoHora() const;

    // How long a check put off by an open dialog waits before trying again.
    static constexpr int kEsperaMs = 30 * 1000;

public slots:
    void TrocarUsuarioClick();
    void AtualizaDireitos();
    void RemoveAtalhoClick();
    // The timers' checks. Each waits (and tries again shortly) while a
    // check runs, while its own screen or the other check's is open, while
    // a report is produced, or while a message or file box is up.
    void VerificaAgenda();
    void VerificaCorreio();
    // The checks put off, tried again.
    void VerificaPendentes();
    // What the store tells of a failed heartbeat (or of this workstation
    // taken for dead by another): logged, shown in the status bar and in one
    // message box, opened once no transaction is running; failures that come
    // while that box is queued or up do not open another.
    void FalhaNaBatida(const QString &mensagem);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void mostraData();
    void mostraTitulo();
    void iniciaVerificacoes();
    bool podeVerificar() const;
    void adia(bool &pendente);
    void verifica(int periodo, bool &pendente, const std::function<void()> &aviso);
    void depoisDeTela();
    void mostraFalhaNaBatida();

    struct ItemTela {
        QAction *acao;
        std::function<bool()> direito;
    };
    QList<ItemTela> m_telas;
    store::Database &m_db;
    QLabel *m_usuario = nullptr;
    QLabel *m_data = nullptr;
    QLabel *m_hora = nullptr;
    QTimer *m_batida = nullptr;
    QTimer *m_adiado = nullptr;
    QTimer *m_avisoBatida = nullptr;
    QString m_textoFalhaBatida;
    QAction *m_fixasSistema = nullptr;
    bool m_agendaPendente = false, m_correioPendente = false;
    bool m_verificando = false;
    bool m_trocandoUsuario = false;
};

} // namespace tvx
