// The client screens: individuals (TfrmPFisica) and companies (TfrmPJuridica).
//
// A client is two rows: one of Pessoa, shared by both kinds, and one of its
// kind's own table (Fisica or Juridica) with the same SeqPessoa. Both kinds
// browse, search, add, change and remove their clients the same way, so the
// whole of it lives here, in TFmCliente; a kind is a TipoCliente (its table,
// texts and shortcut kind), a Designer layout, and the few hooks where the
// kinds differ (the detail row's defaults, the identity checks, the birthday).
//
// The layout names each field it shows in a "campo" property of its widget;
// the core binds it to Pessoa or to the kind's table, whichever has the
// field. The widgets the core itself drives keep their names: edtNome,
// lucNome, edtPasta, btnMudaOrdem, dtmDataE, PageControl1 with TabSheet1 and
// TabSheet2, lucUF, lucUF2, rgpCorresp, DBMObs.
//
// Every write of a client is one transaction: the Pessoa row, its detail row
// and the audit row are saved or removed together, or none of them is.
#pragma once

#include "store/table.h"
#include "ui/telaregistro.h"

#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPlainTextEdit;
class QTabWidget;

namespace tvx {

class ListaNomes;
class Vinculo;
struct TSessao;

// What tells one kind of client from the other.
struct TipoCliente {
    QString tela;          // registered name: "TfrmPFisica"
    bool juridica;         // Pessoa.Juridica of the kind
    QString detalhe;       // the kind's own table: "Fisica"
    QString cadastro;      // caption after the program's name: "Cadastro de Pessoa Física"
    QString prefixoLog;    // "Pessoa Física - "
    QString dica;          // the hint panel's text
    int tipoAtalho;        // Atalho.TipoAtalho of the kind's shortcuts
};

// The screens the client screens lead to, by their registered names.
inline const QString kTelaProcessos = QStringLiteral("TFrmProcAnd");
inline const QString kTelaContaCorrente = QStringLiteral("TFmContaCor");
inline const QString kTelaRelatorioClientes = QStringLiteral("TFrmRlCli");
// The property of the client-report launcher that tells it the kind shown:
// true for individuals, false for companies.
inline const char *const kPropriedadePessoaFisica = "PessoaFisica";

// The values a new client of a kind starts with, as the client screens give
// them (the import of clients starts from them too): the office's city and
// state when it has a default city, today's entry date, "Brasil", mail to
// this address; on the kind's own row the office's area code and, for an
// individual, the Brazilian nationality. The configuration is read as it
// stands: the caller reads it again first when another workstation may
// have changed it.
void PadroesPessoa(store::Table &pessoa, bool juridica);
void PadroesDetalhe(store::Table &detalhe, bool juridica);

class TFmCliente : public TelaRegistro {
    Q_OBJECT
public:
    ~TFmCliente() override;

    const TipoCliente &tipo() const { return m_tipo; }

    store::Table &tblPessoa;
    store::Table &tblDetalhe() const { return *m_detalhe; }

    // The widgets the core drives (see the header comment).
    QLineEdit *edtNome = nullptr;
    ListaNomes *lucNome = nullptr;
    QLineEdit *edtPasta = nullptr;
    QToolButton *btnMudaOrdem = nullptr;
    QDateEdit *dtmDataE = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr;
    QComboBox *lucUF = nullptr, *lucUF2 = nullptr;
    QGroupBox *rgpCorresp = nullptr;
    QPlainTextEdit *DBMObs = nullptr;

    // The toolbar under the names the client screens give it.
    QToolButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr,
                *btnNovo = nullptr, *btnRemove = nullptr, *btnEdita = nullptr, *btnSalva = nullptr,
                *btnCancela = nullptr, *btnImprimir = nullptr, *btnSai = nullptr;
    QToolButton *SBAtalho = nullptr, *btnProcesso = nullptr, *btnContaCor = nullptr;

    bool ordemPorNome() const { return m_porNome; }
    // The widget of the layout bound to a field ("CidadeFirma").
    QWidget *campo(const QString &nome) const;

    // Shows the screen of the kind modally on the client, when the client is
    // of that kind; otherwise says "Registro não encontrado." (the shortcut
    // entry point of the main window).
    static void MostraRegistro(const TipoCliente &tipo, QWidget *dono, double seqPessoa);

public slots:
    void FormActivate() override;
    void btnNovoClick();
    void btnRemoveClick();
    void btnMudaOrdemClick();
    void SBAtalhoClick();
    void btnProcessoClick();
    void btnContaCorClick();
    // Goes to the client of the key (a name chosen in lucNome).
    void vaiPara(const QVariantList &chave);
    // Goes to the first client whose name begins with the text and gives its
    // name; empty, staying where it was, when no name begins so.
    QString ProcuraNome(const QString &inicio);

protected:
    TFmCliente(store::Database &db, const TipoCliente &tipo, QWidget *parent);

    // The constructor of a kind calls it once its layout is set up on corpo.
    void monta(QWidget *corpo);

    // ---- where the kinds differ
    // The identity checks of a save, after the name; false stops the save
    // (the check has told the user and set the focus on the field).
    virtual bool validaDetalhe() { return true; }
    // After the detail row was shown (the birthday text of individuals).
    virtual void mostraDetalhe() {}

    // Shows the page and selects the field, for a check that refused it.
    void recusaCampo(QWidget *pagina, QLineEdit *campo);
    // The configuration's defaults written into empty fields of the layout,
    // while a new client is being added: {"CidadeFirma", "CidadeDefault"}, ...
    void preencheVazios(const QList<std::pair<QString, QString>> &campoPadrao);
    // Runs f when the user leaves the field (Tab, Shift+Tab, a click elsewhere;
    // not when a message box takes the focus for a moment).
    void aoSair(QWidget *campo, std::function<void(Qt::FocusReason)> f);
    // The focus goes to the tabs of the pages (after the first page's last
    // field while a client is being added).
    void focaPaginas();

    // ---- the record screen's hooks
    void abreTabelas() override;
    void fechaTabelas() override;
    QWidget *campoEdicao() const override;
    void mostraRegistro() override;
    bool valida() override;
    bool podeRemover() override;
    QString textoLog() const override;
    void ajustaEstado(TStatus &s) override;
    int contaRegistros() override;
    void imprime() override;
    void depoisDeEditar() override;
    void depoisDeGravar() override;
    void depoisDeCancelar() override;
    QString mensagemFalha(Operacao operacao, const store::StoreError &erro) const override;

private:
    void ligaCampos(QWidget *corpo);
    void ligaBotoes();
    void defineOrdem(bool porNome);
    void padroesPessoa(store::Table &pessoa);
    void postaDetalhe();
    void restauraDetalhe();
    void sincronizaDetalhe();
    void antesDeRemover();
    bool temLinhas(const QString &tabela, const QString &indice, double seqPessoa) const;
    double seqAtual() const;
    void voltaDeOutraTela(double seqPessoa);
    void abreOutraTela(const QString &tela, bool TSessao::*liberada);

    store::Database &m_db;
    const TipoCliente &m_tipo;
    std::unique_ptr<store::Table> m_detalhe;
    std::unique_ptr<store::Table> m_porNomeBusca; // name order, for searches in folder order
    std::unique_ptr<store::Table> m_atalhos;
    Vinculo *m_vinculoDetalhe = nullptr;
    QWidget *m_corpo = nullptr;
    bool m_porNome = true;
    int m_contagem = -1;             // clients of the kind, counted again only when it may change
    double m_seqNovo = 0;            // the number issued for the client being added
    QVariantList m_chaveAntes;       // the client shown before adding one
    bool m_inserindo = false;
    mutable QPointer<QWidget> m_campoRecusado; // where the focus goes after a refused save

    // The detail row posted inside a save that did not commit: put back
    // into its edit with the values typed.
    bool m_detalhePendente = false;
    bool m_detalheEraNovo = false;
    QVariantList m_valoresDetalhe;

    // A removal under way: its audit text, set once the delete began, and
    // whether the rows went.
    QString m_textoRemocao;
    bool m_removeu = false;
};

} // namespace tvx
