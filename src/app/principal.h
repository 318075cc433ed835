// The main window: the subsystems' menus, the change of user, the logged-in
// user and the date in the status bar. Each screen's menu item is enabled
// only while the session's screen right allows it.
#pragma once

#include <QMainWindow>
#include <functional>

class QLabel;
class QMenu;
class QTimer;

namespace tvx {

namespace store {
class Database;
}

class TFmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFmPrincipal(store::Database &db, QWidget *parent = nullptr);

    QMenu *mnuProcessos = nullptr;
    QMenu *mnuAgenda = nullptr;
    QMenu *mnuClientes = nullptr;
    QMenu *mnuFinanceiro = nullptr;
    QMenu *mnuCadastros = nullptr;
    QMenu *mnuRelatorios = nullptr;
    QMenu *mnuSistema = nullptr;

    // Adds a screen to a menu; "direito" tells whether the session may open it.
    QAction *adicionaTela(QMenu *menu, const QString &texto, std::function<bool()> direito,
                          std::function<void()> abre);

    // The login screen; false when nobody is logged in afterwards.
    bool Login();

public slots:
    void TrocarUsuarioClick();
    void AtualizaDireitos();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void mostraData();
    void mostraTitulo();

    struct Tela {
        QAction *acao;
        std::function<bool()> direito;
    };
    QList<Tela> m_telas;
    store::Database &m_db;
    QLabel *m_usuario = nullptr;
    QLabel *m_data = nullptr;
    QTimer *m_batida = nullptr;
};

} // namespace tvx
