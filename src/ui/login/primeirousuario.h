// First run: a database without any named user gets its first supervisor
// from the person installing the program. There is no built-in account and
// no default password; until this supervisor exists nobody can log in.
#pragma once

#include "store/database.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tvx {

// True while Usuario holds no row with a name (the blank row does not count).
bool PrecisaPrimeiroUsuario(store::Database &db);

// Adds the user with every right, every screen and every area, the blank
// area as his own and the password hashed. The name is trimmed and must not
// be empty (StoreError otherwise); store failures propagate.
void CriaPrimeiroSupervisor(store::Database &db, const QString &nome, const QString &senha);

// Asks the first supervisor's name and password (typed twice). Accepted only
// when this dialog created the user; the caller then shows the login.
class TFmPrimeiroUsuario : public QDialog {
    Q_OBJECT
public:
    explicit TFmPrimeiroUsuario(store::Database &db, QWidget *parent = nullptr);

    QLabel *lblExplica = nullptr;
    QLineEdit *edtNome = nullptr;
    QLineEdit *edtSenha = nullptr;
    QLineEdit *edtConfirma = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void btnOkClick();

private:
    bool nomeJaCadastrado(const QString &nome);

    store::Database &m_db;
};

} // namespace tvx
