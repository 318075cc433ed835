// The holiday list: the holidays that fall in one year (every fixed holiday
// and the movable ones of that year), a year at a time. Adding and changing
// go through the edit dialog; the national holidays of the year can be added
// in one step.
#pragma once

#include "store/table.h"
#include "ui/telaregistro.h"

class QTableView;

namespace tvx {

class ModeloTabela;

class TFmFeriado : public TelaRegistro {
    Q_OBJECT
public:
    explicit TFmFeriado(store::Database &db, QWidget *parent = nullptr);
    ~TFmFeriado() override;

    store::Table &tblFeriado; // the holiday of the grid's row
    store::Table qryFeriado;  // the grid's rows: the displayed year, by month and day
    QLabel *Label1;           // the displayed year
    QTableView *DBGrid1;
    QToolButton *btnNacionais;

    int AnoMostrado() const;

public slots:
    void MostraFeriado();
    void SBAnteriorClick();
    void SBProximoClick();
    void SBNovoClick();
    void SBAlterarClick();
    void SBExcluirClick();
    void btnNacionaisClick();
    void DBGrid1DblClick();

protected:
    void abreTabelas() override;
    void fechaTabelas() override;
    QWidget *campoEdicao() const override;
    void mostraRegistro() override;
    void listaMudou() override { MostraFeriado(); }
    void ajustaEstado(TStatus &s) override;
    QString textoLog() const override;
    QString mensagemFalha(Operacao operacao, const store::StoreError &erro) const override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void CorrigirLarguraGrid();
    void reconecta(QToolButton *botao, void (TFmFeriado::*acao)());

    store::Database &m_db;
    ModeloTabela *m_modelo;
    QString m_situacao; // while the edit dialog is open
};

} // namespace tvx
