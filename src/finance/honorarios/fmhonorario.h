// The lawyers' fees: one lawyer's fees by period and process with their
// total, and a bar chart of the fees by day. Fees are added and changed
// through the fee dialog (TFmHonor). A user without the right to see other
// lawyers' fees sees only their own, however the screen was opened.
#pragma once

#include "finance/contacor/conta.h"
#include "finance/honorarios/honorario.h"
#include "store/table.h"
#include "ui/telaregistro.h"

#include <memory>

class QChartView;
class QComboBox;
class QDateEdit;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace tvx {

class ListaNomes;
class ModeloTabela;

class TFmHonorario : public TelaRegistro {
    Q_OBJECT
public:
    explicit TFmHonorario(store::Database &db, QWidget *parent = nullptr);
    ~TFmHonorario() override;

    // Shows the screen on the lawyer's fees; "Registro não encontrado."
    // when there is no such user.
    static void Atalho(QWidget *dono, int seqUsuario);

    store::Table &tblHonora;
    QComboBox *cmbUsuario; // only for a user who may see other lawyers' fees
    QLabel *pnlUsuario;    // everybody else sees their own name here
    QRadioButton *chkTodos, *chkDeAte, *chkMes, *chkTodosProcessos, *chkProcesso;
    QDateEdit *tmrInicio, *tmrFim;
    QComboBox *cmbMeses;
    ListaNomes *cmbProcessos;
    QLabel *pnlProcessos;
    QStackedWidget *PageControl1; // 0 the list, 1 the chart
    QTableView *DBGrid1;
    QLabel *lblTotalHonor;
    QChartView *DBChart1;
    QToolButton *SBUsuario, *SBGrafico, *SBAtalho, *SBDetalhe, *SBExibirReg, *SBVoltarGrafico;

    int UsuarioMostrado() const { return m_usuario; }
    QString NomeMostrado() const { return m_nome; }
    const QList<Honorario> &Honorarios() const { return m_honorarios; }
    // The sums by day the chart plots.
    const QList<DiaHonorario> &Dias() const { return m_dias; }
    Centavos Total() const { return m_total; }
    double ProcessoEscolhido() const;

public slots:
    void SBNovoClick();
    void SBAlterarClick();
    void SBGraficoClick();
    void SBExibirRegClick();
    void SBUsuarioClick();
    void SBAtalhoClick();
    void SBDetalheClick();
    void cmbUsuarioChange();
    void MostraUsuario(int seqUsuario);
    void EscolheProcesso(double seqProcesso);
    void ProcessoClick();
    void MontaPeriodo();
    void CalculaSaldo();

protected:
    void abreTabelas() override;
    void fechaTabelas() override;
    void mostraRegistro() override;
    void listaMudou() override;
    void ajustaEstado(TStatus &s) override;
    QString textoLog() const override;
    void imprime() override;
    QString mensagemFalha(Operacao operacao, const store::StoreError &erro) const override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void GeraTotal();
    void recarrega(double seqHonorario);
    void carregaUsuarios();

    store::Database &m_db;
    store::Table m_grade;
    std::unique_ptr<store::Table> m_atalhos;
    ModeloTabela *m_modelo;
    int m_usuario = -1;
    QString m_nome;
    double m_taxa = 0;
    double m_processo = -1;
    int m_anoAtual;
    Periodo m_periodo;
    QList<Honorario> m_honorarios;
    QList<DiaHonorario> m_dias;
    Centavos m_total = 0;
    bool m_montando = false;
};

} // namespace tvx
