// The financial indices: a page of monthly indices and a page of daily ones;
// on each, the list of indices beside the grid of the selected index's
// figures. Indices are added and changed through the index dialog; figures
// are typed in the grid. The screen also opens the value updater and the
// index reports.
//
// Each page is a record screen over the figures of its kind, shown inside
// the screen's tabs; the screen owns the tabs, the way back and the close
// question.
#pragma once

#include "store/table.h"
#include "ui/telaregistro.h"

class QTabWidget;
class QTableView;

namespace tvx {

class ModeloTabela;

class TFmIndicePagina : public TelaRegistro {
    Q_OBJECT
public:
    TFmIndicePagina(store::Database &db, bool diario, QWidget *parent = nullptr);
    ~TFmIndicePagina() override;

    bool diario() const { return m_diario; }

    store::Table &tblFigura; // the selected index's figures (IndiceM or IndiceD)
    store::Table tblIndice;  // the page's indices, by description
    QTableView *grdIndice;
    QTableView *grdFigura;
    QToolButton *SBAnteriorInd, *SBProximoInd, *SBNovoInd, *SBExcluirInd, *SBAlterarInd, *SBAtuVal;
    QLabel *pnlValores;   // " Valores para : " and the index
    QLabel *pnlEstadoInd; // status panels of the index list
    QLabel *pnlTotalInd;
    // The figure row's editors, laid over the grid while a row is edited:
    // month, year and figure on the monthly page, day and figure on the daily one.
    QLineEdit *edtMes = nullptr, *edtAno = nullptr, *edtData = nullptr, *edtCorrecao = nullptr;

    // SBGravar: the typed figure to its row and the row saved; a new row
    // left blank is dropped silently. False when the save was refused.
    bool Grava();
    // A figure row is being typed and something was typed in it.
    bool Alterada() const { return tblFigura.isEditing() && m_digitou; }
    // The title of the figure column for the selected index.
    QString TituloCorrecao() const;

public slots:
    void SBAnteriorIndClick();
    void SBProximoIndClick();
    void SBNovoIndClick();
    void SBAlterarIndClick();
    void SBExcluirIndClick();
    void SBAtuValClick();
    void VerificaIndices();

protected:
    void abreTabelas() override;
    void fechaTabelas() override;
    QWidget *campoEdicao() const override;
    void mostraRegistro() override;
    void listaMudou() override;
    void ajustaEstado(TStatus &s) override;
    bool valida() override;
    QString textoLog() const override;
    void imprime() override;
    void depoisDeEditar() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void done(int r) override;

private:
    friend class TFmIndice;
    void indiceMudou();
    void recarregaIndices(double seqIndice);
    void leEditores();
    void posicionaEditores();
    QList<QLineEdit *> editores() const;
    void CorrigirLarguraGrid();

    bool m_diario;
    int m_anoAtual;
    store::Table m_gradeIndice; // the index list's own opening
    store::Table m_gradeFigura; // the figure grid's own opening
    ModeloTabela *m_modeloIndice;
    ModeloTabela *m_modeloFigura;
    QString m_situacaoInd; // while the index dialog is open
    bool m_digitou = false;
};

class TFmIndice : public Tela {
    Q_OBJECT
public:
    explicit TFmIndice(store::Database &db, QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    TFmIndicePagina *pagMensal;
    TFmIndicePagina *pagDiario;
    QToolButton *SBVoltar;

    TFmIndicePagina *paginaAtual() const;

public slots:
    void PageControl1Change(int pagina);
    void SBVoltarClick();
    // False keeps the screen open (the figure row being typed is not settled).
    bool FormCloseQuery();

protected:
    void done(int r) override;

private:
    int m_pagina = 0;
    bool m_fechado = false;
};

} // namespace tvx
