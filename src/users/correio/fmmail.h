// The send dialog: the other users to tick, the sending date (a message
// dated in the future reaches its recipients on that day), subject and text.
#pragma once

#include "ui/tela.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

namespace tvx {

namespace store {
class Database;
}

class TFmMail : public Tela {
    Q_OBJECT
public:
    explicit TFmMail(store::Database &db, QWidget *parent = nullptr);

    QListWidget *CheckListBox1; // every other user, in name order, none ticked
    QDateEdit *tmrData;
    QLineEdit *edtAssunto;
    QPlainTextEdit *mmoMensagem;
    QPushButton *BitBtn1, *BitBtn2; // send, close
    QStatusBar *StatusBar1;

    // Ticks the recipient of that name; false when he is not on the list.
    bool Marca(const QString &nome);
    // Sends to every ticked user; false (told why) when none is ticked.
    bool Grava();

public slots:
    void FormActivate();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *e) override;

private:
    store::Database &m_db;
};

} // namespace tvx
