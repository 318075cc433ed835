// The reminder window: the user's annotations with a notice due, with date,
// time, kind, process and text. "Abrir" shows the annotation where it lives,
// "Já executei" records the task as done, "Lembrar depois" leaves it pending
// for the next check; closing gives the notices of the rows left, asking
// for each followed task whether it was done.
#pragma once

#include "ui/tela.h"
#include "users/lembretes/lembretes.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace tvx {

namespace store {
class Database;
}

class TFmLembrete : public Tela {
    Q_OBJECT
public:
    TFmLembrete(store::Database &db, QList<Lembrete> lembretes, QWidget *parent = nullptr);
    ~TFmLembrete() override;

    QLabel *lblTitulo;
    QTableWidget *grdLembretes;
    QPushButton *btnAbrir, *btnExecutei, *btnDepois, *btnImprimir, *btnFechar;

    // The rows still listed.
    const QList<Lembrete> &lembretes() const { return m_lembretes; }

    // Gives the notices of the rows left (once); run when the window closes.
    void Finaliza();

    // The window is open (the check waits meanwhile).
    static bool Aberta();

public slots:
    void btnAbrirClick();
    void btnExecuteiClick();
    void btnDepoisClick();
    void btnImprimirClick();
    void btnFecharClick();
    void ChecaEstado();

protected:
    void reject() override;

private:
    void mostraLista();
    void tiraLinha(int linha);
    int linhaAtual() const;

    store::Database &m_db;
    QList<Lembrete> m_lembretes;
    bool m_finalizado = false;
};

// The execution question about a task.
QString PerguntaExecucao(const Lembrete &lembrete);

// The reminder check of the logged-in user: when notices are due, beeps and
// shows the reminder window. Gives how many were listed; 0 without a user,
// while the window is open or while a check runs already.
int AvisaLembretes(store::Database &db, QWidget *dono = nullptr);

} // namespace tvx
