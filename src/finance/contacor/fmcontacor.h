// The client current account: one client's credits and debits, by period
// and by process, with the credits, the debits, the balance and the balance
// corrected to today by each entry's index. The list is browse-only: entries
// are added and changed through the entry dialog (TFmLanca).
#pragma once

#include "data/sessao.h"
#include "finance/contacor/conta.h"
#include "store/table.h"
#include "ui/telaregistro.h"

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QRadioButton;
class QTableView;

namespace tvx {

class ListaNomes;
class ModeloTabela;

class TFmContaCor : public TelaRegistro {
    Q_OBJECT
public:
    explicit TFmContaCor(store::Database &db, QWidget *parent = nullptr);
    ~TFmContaCor() override;

    // Shows the screen modally on the client; "Registro não encontrado."
    // when there is no such client.
    static void MostraRegistro(QWidget *dono, double seqPessoa);

    store::Table &tblLancamen;
    ListaNomes *cmbCliente;
    QRadioButton *chkTodos, *chkDeAte, *chkMes, *chkTodosProcessos, *chkProcesso;
    QDateEdit *tmrInicio, *tmrFim;
    QComboBox *cmbMeses, *cmbProcessos;
    QLabel *pnlProcessos; // in the place of cmbProcessos while all processes count
    QTableView *DBGrid1;
    QLabel *lblCreditos, *lblDebitos, *lblSaldo, *lblSaldoCorrigido;
    QToolButton *btnCliente, *btnProcesso, *btnIndice, *SBDetalhe, *SBAtalho;

    double SeqPessoa() const { return m_seqPessoa; }
    QString NomePessoa() const { return m_nomePessoa; }
    Periodo PeriodoEscolhido() const { return m_periodo; }
    // The process chosen in cmbProcessos when one process counts; else -1.
    double ProcessoEscolhido() const;
    const TotaisConta &Totais() const { return m_totais; }

public slots:
    // New entry and change go through the entry dialog.
    void SBNovoClick();
    void SBAlterarClick();
    void SBAtalhoClick();
    void SBDetalheClick();
    void btnClienteClick();
    void btnProcessoClick();
    void btnIndiceClick();
    void MostraCliente(double seqPessoa);
    void ProcessoClick();
    // Period and process conditions on the entries, then the totals.
    void MontaPeriodo();
    void CalculaSaldo();

protected:
    void abreTabelas() override;
    void fechaTabelas() override;
    void mostraRegistro() override;
    void listaMudou() override;
    void ajustaEstado(TStatus &s) override;
    int contaRegistros() override;
    QString textoLog() const override;
    void imprime() override;
    QString mensagemFalha(Operacao operacao, const store::StoreError &erro) const override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void done(int r) override;

private:
    void carregaProcessos();
    void limitaLancamentos();
    void mostraLancamentos();
    Periodo PeriodoDosControles() const;
    void recarrega(double seqLancamento);
    void CorrigirLarguraGrid();
    void abreDeFora(const QString &tela, bool TSessao::*liberada, const std::function<void()> &antes = {});
    QString ProcuraNome(const QString &inicio);

    store::Database &m_db;
    store::Table m_grade;   // the grid's own opening
    store::Table m_pessoas; // clients by name, for cmbCliente
    std::unique_ptr<store::Table> m_atalhos;
    ModeloTabela *m_modelo;
    double m_seqPessoa;
    QString m_nomePessoa;
    int m_anoAtual;
    Periodo m_periodo;
    TotaisConta m_totais;
    // Corrections to today, shared by the grid and the totals of every
    // filter; read again when a screen this one opened comes back.
    CorrecaoEmCache m_correcao;
    bool m_montando = false;
};

} // namespace tvx
