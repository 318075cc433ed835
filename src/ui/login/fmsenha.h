// The login screen: who is working, with which password. On success the
// user's rights are loaded into the session and the login (and the logout of
// the user who was logged in before) is written to the audit trail. The main
// window shows it modally at start-up and to change user; afterwards
// Sessao->UsuarioAtual tells whether anyone is logged in.
#pragma once

#include "store/database.h"
#include "store/table.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTimer;

namespace tvx {

class TFmSenha : public QDialog {
    Q_OBJECT
public:
    // Works on the data module's connection.
    explicit TFmSenha(QWidget *parent = nullptr);
    explicit TFmSenha(store::Database &db, QWidget *parent = nullptr);
    ~TFmSenha() override;

    QComboBox *ComboBox1 = nullptr;  // user names
    QLineEdit *Password = nullptr;
    QPushButton *Okbtn = nullptr;
    QPushButton *btnCancel = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *Painel0 = nullptr;       // StatusBar1's panels: weekday,
    QLabel *Painel1 = nullptr;       // date,
    QLabel *Painel2 = nullptr;       // time
    QTimer *Timer1 = nullptr;
    QLabel *Image1 = nullptr;

    std::unique_ptr<store::Table> Table1; // Usuario by name
    std::unique_ptr<store::Table> Table2; // Area

    // Checks the chosen user's password; on success loads the session and
    // writes the audit rows. The password field is cleared in every case.
    bool SenhaOK();

    void done(int r) override;

public slots:
    void FormActivate();
    void OKBtnClick();
    void btnCancelClick();
    void Timer1Timer();
    void FormClose();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void montaTela();
    void carregaSessao();
    void renovaHash(const QString &armazenada, const QString &digitada);

    store::Database &m_db;
};

} // namespace tvx
