// The audit trail viewer: who did what, newest first, by period, user and
// kind of action; printed as listed, and purged up to a day by a supervisor.
#pragma once

#include "store/query.h"
#include "users/auditoria/auditoria.h"
#include "users/telalista.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QRadioButton;
class QTableView;

namespace tvx {

class ModeloTabela;

class TFmAudi : public TelaLista {
    Q_OBJECT
public:
    explicit TFmAudi(store::Database &db, QWidget *parent = nullptr);
    ~TFmAudi() override;

    store::Query qryLog;

    QGroupBox *GroupBox3, *GroupBox1, *GroupBox2;
    QRadioButton *rdbTodos, *rdbSel;
    QComboBox *cmbUsuario;
    QRadioButton *chkTodosDias, *chkDeAte, *chkMes;
    QDateEdit *tmrInicio, *tmrFim;
    QComboBox *cmbMeses;
    QRadioButton *chkTodosProced, *rdbProced;
    QComboBox *cmbProced;
    QTableView *DBGrid1;
    QToolButton *SBExcluir, *SBImprimir;

    const FiltroAuditoria &Filtro() const { return m_filtro; }
    int Quantidade() const { return m_quantidade; }

public slots:
    void FormActivate();
    void OpenQuery();
    void MontaPeriodo();
    void SBExcluirClick();
    void SBImprimirClick();
    void ChecaEstado() override;

protected:
    QTableView *gradeAtual() const override { return DBGrid1; }
    int totalDaLista() override { return m_quantidade; }
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void CorrigirLarguraGrid();
    void escolheTipo();
    void carregaUsuarios();

    store::Database &m_db;
    ModeloTabela *m_modelo;
    FiltroAuditoria m_filtro;
    int m_quantidade = 0;
    bool m_ativado = false;
};

} // namespace tvx
