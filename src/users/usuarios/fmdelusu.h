// Removing a user and what belongs only to him: his shortcuts, his personal
// diary entries (personal notes, not-available marks, day memos) and his
// fees, then the user row. A hearing, deadline or appointment still in his
// diary stops it. Everything goes in one transaction: a row another
// workstation holds, or any failure, stops the removal with a message and
// leaves every row as it was.
#pragma once

#include "ui/tela.h"

class QLabel;
class QPushButton;
class QStatusBar;

namespace tvx {

namespace store {
class Database;
}

// The steps, in their order.
enum PassoRemocao { PassoAtalho = 0, PassoAgenda = 1, PassoHonorario = 2, PassoUsuario = 3 };

struct ResultadoRemocao {
    int passoFalho = -1; // the step that stopped the removal; -1 when it went through
    QString mensagem;    // why, for the user
    bool ok() const { return passoFalho < 0; }
};

// Removes the user in one transaction. Each removed shortcut, personal note,
// fee and the user row writes its audit row with the removal; a failure
// writes one operational-error row after everything was rolled back.
ResultadoRemocao RemoveUsuario(store::Database &db, int seqUsuario);

// The removal dialog: it runs once, when first shown, and shows each step's
// outcome; it cannot be left before it has run.
class TFmDelUsu : public Tela {
    Q_OBJECT
public:
    TFmDelUsu(store::Database &db, int seqUsuario, QWidget *parent = nullptr);

    QLabel *Panel2; // the user's name
    QWidget *pnlAtalho, *pnlAgenda, *pnlHonor, *pnlUsuario;
    QLabel *imgAtalho, *imgAgenda, *imgHonor, *imgUsuario;
    QStatusBar *StatusBar1;
    QLabel *lblSituacao;
    QPushButton *btnVoltar;

    // Runs the removal (only the first call does anything); true when the
    // user was removed.
    bool Executa();
    const ResultadoRemocao &Resultado() const { return m_resultado; }
    // The picture shown by a step ("CHECKOUT", "CHECKIN", "CHECKERRO").
    QString Imagem(int passo) const;

public slots:
    void btnVoltarClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    void mostraPasso(int passo, const QString &glifo);

    store::Database &m_db;
    int m_seq;
    bool m_executado = false;
    ResultadoRemocao m_resultado;
    QList<QLabel *> m_imagens;
};

} // namespace tvx
