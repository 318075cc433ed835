// The process screen: the list of processes with its orders and filters, the
// process record with its clients, the attached processes, and the page of
// progress entries (andamentos/paginaandamentos.h).
//
// One instance lives for the whole run (FrmProcAnd, made at start-up by
// CriaFrmProcAnd) and every opener shows it modally, so the list, its order,
// its filters, the archived switch and the last query survive between
// openings. The layout is fmprocand.ui; the widgets keep their names there.
//
// The code is split by subject: fmprocand.cpp (frame, opening, list, orders,
// filters, go-to, other screens), registro.cpp (adding, changing, saving and
// removing a process, its clients, the quick additions), apensos.cpp
// (attached processes).
#pragma once

#include "data/sessao.h"
#include "processes/procand/consulta.h"
#include "processes/procand/filtros.h"
#include "ui/tela.h"
#include "ui_fmprocand.h"

#include <QDate>
#include <functional>
#include <memory>

namespace tvx {

namespace store {
class Database;
class Query;
class Table;
class StoreError;
} // namespace store

class ListaProcessos;
class ModeloLista;
class ModeloTabela;
class ModeloClientes;
class TPaginaAndamentos;
class Vinculo;
struct DescricaoRapida;
struct TStatus;

class TFrmProcAnd : public Tela, public Ui::TFrmProcAnd {
    Q_OBJECT
public:
    explicit TFrmProcAnd(store::Database &db, QWidget *parent = nullptr);
    ~TFrmProcAnd() override;

    // Opens the screen on one process (shortcut kind 3) or, with
    // AbrirEmAndamentos, on one progress entry (kind 4, identifier SeqAgenda).
    // Shows "Registro não encontrado." instead when the record is gone.
    void MostraRegistro(double identificador);

    // ---- the state kept between openings
    int OrdemAtual = kOrdemProcesso;
    bool VerMortos = false;
    bool FiltroCliente = false;
    double ClienteFiltro = 0;
    double ProcessoSelecionado = 0;
    QString TituloOrdem, TituloAtual;
    struct Consulta {
        bool valida = false;
        bool FiltroCliente = false;
        bool VerMortos = false;
        double ClienteFiltro = 0;
        int UsuarioAtual = -1;
        int OrdemAtual = kOrdemProcesso;
        FiltrosLista filtros;
    } UltimaConsulta;
    bool AbertoPorAtalho = false;

    // ---- the record
    QString NumeroAntigo;
    bool GravacaoFalhou = false;

    // ---- attached processes
    double ApensoAlvo = 0;
    double OrigemAlvo = 0;
    QString NumeroAlvo;
    QString DescricaoApenso;

    // ---- what others reach
    TfrmFiltros *frmFiltros;           // the filter dialog, one for the run
    TPaginaAndamentos *paginaAndamentos; // the page of tbsAndamentos
    ListaProcessos &qryAtivo() const { return *m_lista; }
    store::Database &db() const { return m_db; }
    // The process shown (0 when none).
    double ProcessoMostrado() const;
    // A process is being added or changed.
    bool Editando() const;
    // The texts of the status bar.
    QString textoPainel(int painel) const;
    // The folder list of the go-to, as built (order 6).
    const TextoLista &textoPastas() const { return m_textoPastas; }

    // ---- building the list
    void MontaQry();
    void MontaQryAtivo();
    void MontaPorPasta();
    // Reopens the list (same text) with the current Morto and SeqPessoa,
    // and puts it on ProcessoSelecionado (or its first row).
    void ReabreLista();

    // ---- the record's state routines
    void ChecaEstado();   // browsing
    void ChecaEstadotb(); // adding or changing
    void GeraLabelApenso();
    void AtualizaQryApenso();

public slots:
    void FormActivate();
    void FormDeactivate();
    void btnFirstClick();
    void btnPriorClick();
    void btnNextClick();
    void btnLastClick();
    void btnNovoClick();
    void btnEditaClick();
    bool btnSalvaClick();
    void btnCancelaClick();
    void btnRemoveClick();
    void btnImprimirClick();
    void SBAtalhoClick();
    void SBDicaClick();
    void btnSaiClick();
    void cbxOrdemChange(int indice);
    void lucIrParaCloseUp();
    void luc2IrParaCloseUp();
    void btnFiltrosClick();
    void btnMortoClick();
    void btnClienteClick();
    void btnContaCorClick();
    void btnHonorarioClick();
    void btnPautaClick();
    void btnPesquisaAndClick();
    void btnUsuarioClick();
    void btnIndiceClick();
    void pgcPrincipalChange(int indice);
    // clients
    void btnClientesClick();
    void btnRemoveCliClick();
    void grdClientesDblClick();
    // quick additions
    void btnAreaClick();
    void btnNaturezaClick();
    void btnAssuntoClick();
    void btnForumClick();
    void btnRitoClick();
    void btnVaraClick();
    void btnContrariaClick();
    void btnAdvContrariaClick();
    void edtValorExit();
    // attached processes
    void btnInsApensoClick();
    void btnApensoClick();
    void btnApensosClick();
    void btnTodosApensosClick();
    void pgeProcessoChange(int indice);
    void grdApensoDblClick(const QModelIndex &indice);

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // fmprocand.cpp
    void montaTela();
    void abreTabelas();
    void recarregaListas();
    PedidoLista pedido() const;
    void aplicaDireitosNosFiltros();
    void limpaIrPara();
    void preparaIrPara();
    void listaMoveu();
    void carregaAcimaDaGrade();
    void mostraProcesso();
    void posicionaLista(double seqProcesso);
    void aplicaMorto();
    void guardaConsulta();
    bool mesmaConsulta() const;
    void pintaRotulos(const QSet<QString> &vermelhos);
    void tituloClientes();
    // `naTela` hands the other screen its values before it is shown.
    void abreOutraTela(const QString &nome, bool TSessao::*liberada, const std::function<void()> &antes = {},
                       const std::function<void(QDialog &)> &naTela = {});
    bool podeAbrir(const QString &nome, bool TSessao::*liberada, bool TSessao::*direito) const;
    void atualizaBotoesDeTelas(bool navegando);
    QList<QPair<QString, QVariant>> numerosAPartirDe(const QString &inicio, int limite) const;
    QList<QPair<QString, QVariant>> pastasAPartirDe(const QString &inicio, int limite) const;
    void vaiPara(const QString &campo, const QVariant &valor);
    void ativaPaginaProcessos(bool foco);
    double pessoaDaGrade() const;

    // registro.cpp
    bool NovoProcesso();
    void ligaControles(bool edicao);
    void carregaControles();
    void mostraCorrigido();
    void mostraContraria();
    void modoNavegacao();
    void recarregaClientes();
    int quantidadeClientes() const;
    bool escolheCliente(bool cabeca, QVariant &pessoa, bool &marcaCabeca);
    bool posicionaProcessoEditavel();
    bool gravaClienteAvulso(const QVariant &pessoa, bool cabeca);
    void gravaLinhaDeCliente();
    void quickAdd(const DescricaoRapida &d, QComboBox *combo, const QString &campo);
    void novaParteInline(bool advogado);
    void fechaInline();
    void removeClientesDoNovo(double seqProcesso);

    // apensos.cpp
    void ligaApensos();
    void mostraAbaApensos();
    void mostraApensoDe(const QVariant &pai, const QVariant &origem);

    store::Database &m_db;
    std::unique_ptr<ListaProcessos> m_lista; // qryAtivo
    ModeloLista *m_modeloLista = nullptr;
    TextoLista m_textoLista;                 // the text as last built
    TextoLista m_textoNumeros;               // qryProc2: the numbers of the list (order 7)
    TextoLista m_textoPastas;                // qryProcesso: the folders (order 6)
    std::unique_ptr<store::Table> tblAtalho;
    std::unique_ptr<store::Table> tbl2contra, tbl2advcontra;
    std::unique_ptr<store::Table> tblApenso, tbl2Apenso, tbl2Proc;
    std::unique_ptr<store::Query> qryApenso, qryTodosAp;
    ModeloTabela *m_modeloApenso = nullptr, *m_modeloTodos = nullptr;
    ModeloClientes *m_modeloClientes = nullptr;
    Vinculo *m_vincP = nullptr;  // the controls on tblProcessoP (browsing)
    Vinculo *m_vincE = nullptr;  // the same controls on tblprocesso (editing)
    Vinculo *m_vincContra = nullptr, *m_vincAdv = nullptr;
    bool m_editando = false;     // the controls show tblprocesso
    bool m_novaContra = false, m_novoAdv = false;
    bool m_ativado = false;      // the list was built at least once
    bool m_movendo = false;
    bool m_fechado = false;
    bool m_liberadaAntes = true;
};

// The one process screen of the run; null until CriaFrmProcAnd().
extern TFrmProcAnd *FrmProcAnd;
TFrmProcAnd *CriaFrmProcAnd(store::Database &db, QWidget *dono);

} // namespace tvx
