// The internal mail screen: the inbox (what reached the user, "!" on what
// arrived today) and the outbox (what he sent and did not remove), each with
// the selected message's text; send, remove, fetch again.
#pragma once

#include "store/query.h"
#include "users/telalista.h"

class QPlainTextEdit;
class QTabWidget;
class QTableView;

namespace tvx {

class ModeloTabela;

class TFmCorreio : public TelaLista {
    Q_OBJECT
public:
    explicit TFmCorreio(store::Database &db, QWidget *parent = nullptr);
    ~TFmCorreio() override;

    store::Query qryCorreioRec, qryCorreioEnv;

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QTableView *DBGrid1, *DBGrid2;
    QPlainTextEdit *DBMemo1, *DBMemo2;
    QToolButton *SBEnviar, *SBExcluir, *SBReceber;

    // The messages that arrived at the last fetch.
    int NovasMensagens = 0;
    // The polling has fetched already: the activation only announces.
    bool MensagensJaBuscadas = false;

    // Marks what arrived, reads both boxes again; the number that arrived now.
    int BuscaMensagem();
    // The announcement of what the last fetch brought; pressing SBReceber
    // also tells when nothing came.
    void MostraMensagem(QObject *origem);

    // How many mail screens are open (the polling waits while one is).
    static int Abertas();

public slots:
    void FormActivate(QObject *origem = nullptr);
    void SBEnviarClick();
    void SBExcluirClick();
    void SBReceberClick();
    void PageControl1Change(int pagina);
    void ChecaEstado() override;

protected:
    QTableView *gradeAtual() const override;
    void linhaMudou() override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void abreListas();
    void CorrigirLarguraGridEnv();
    void CorrigirLarguraGridRec();

    store::Database &m_db;
    ModeloTabela *m_modeloRec, *m_modeloEnv;
};

// The mail polling: when messages arrived for the logged-in user, beeps and
// shows the mail screen with the announcement. Gives how many arrived.
int AvisaNovasMensagens(store::Database &db, QWidget *dono = nullptr);

} // namespace tvx
