// The diary: a month of days coloured by their state and, for the selected
// day, the annotations of one user's personal diary (TabSheet1, with the
// day's memo and not-available mark) or of the office's schedule, the Pauta
// (TabSheet2). From here annotations are added, changed, removed with the
// bookkeeping of DataAgenda, UsuAge and ProcAnd, printed, and exported to an
// iCalendar file.
//
// The day lists are details of their DataAgenda rows (the user's, or the
// office's with SeqUsuario 0): a day without its row shows an empty list.
// Other libraries open the screen by name ("TFmAgenda") and hand it the
// page, the day, the user or the annotation as dynamic properties (see
// agenda/diario/entradas.h).
#pragma once

#include "agenda/diario/mesagenda.h"
#include "store/table.h"
#include "ui/telaregistro.h"

#include <QDate>
#include <memory>

class QCheckBox;
class QComboBox;
class QListView;
class QPushButton;
class QPlainTextEdit;
class QStackedWidget;
class QTableView;
class QTableWidget;
class QTabWidget;

namespace tvx {

class ModeloDia;
class TFmEdtAgenda;
class TFmEdtPauta;

// The dynamic properties an opener may set before the screen is shown.
inline constexpr const char *kPropPagina = "pagina";       // 0 personal diary, 1 Pauta
inline constexpr const char *kPropData = "data";           // QDate: the day to open on
inline constexpr const char *kPropUsuario = "usuario";     // int: whose personal diary
inline constexpr const char *kPropAnotacao = "anotacao";   // int: the SeqAgenda to select

class TFmAgenda : public TelaRegistro {
    Q_OBJECT
public:
    enum Pagina { PaginaPessoal = 0, PaginaPauta = 1 };

    explicit TFmAgenda(store::Database &db, QWidget *parent = nullptr);
    ~TFmAgenda() override;

    // Where the screen opens (before it is shown): the page, the day, whose
    // diary (the logged-in user unless the session may see other diaries)
    // and an annotation of the day to select.
    void defineAbertura(Pagina pagina, const QDate &data = {}, int usuario = -1, int seqAgenda = -1);

    // The screen state.
    int UsuarioAgenda = -1;
    QDate dataSelecionada() const { return m_data; }
    Pagina pagina() const;
    EstadoDia estadoDoDia(int dia) const { return m_estados[dia]; }
    const FeriadosDoMes &feriados() const { return m_feriados; }
    store::Table &listaAtual();
    // The dialogs the screen opens (made on first use).
    TFmEdtAgenda &edtAgenda();
    TFmEdtPauta &edtPauta();

    // Openings.
    store::Table &tblAgenda; // the personal day list (the base's opening)
    store::Table tblDataAgenda, tblPauta, tblDataPauta, tblAnotacaoAgenda, tblAgendaAtalho, tblAtalho;

    // Calendar area.
    QTableWidget *grdCalendario;
    QComboBox *cmbMesesCalendario;
    QComboBox *cmbAnoCalendario;
    QToolButton *btnAnotacaoAnt;
    QToolButton *btnProxAnotacao;
    QPushButton *btnHoje;
    QLabel *Panel17;
    QLabel *pnlAnotacao, *Label7, *pnlNaoDispo, *Label8, *pnlDiaSel, *Label9, *pnlFeriado, *Label10;
    QPushButton *btnExportar;

    // Pages.
    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    QComboBox *cmbUsuario;
    QLineEdit *txtUsuario;
    QLabel *Panel9;
    QCheckBox *chkNaoDispo;
    QPlainTextEdit *mmoLembrete;
    QTableView *DBGrid1;
    QListView *DBCtrlGrid2;
    QLabel *Panel2;
    QTableView *DBGrid2;
    QListView *DBCtrlGrid1;

    // Toolbar buttons beyond the base's.
    QToolButton *SBAtalho, *btnProcesso, *btnAndamento, *SBZoomOn, *SBZoomOff;
    QToolButton *&btnVoltar = SBVoltar;

    // The colours of the four legend swatches.
    static QColor CorAnotacao();
    static QColor CorNaoDisponivel();
    static QColor CorDiaSelecionado();
    static QColor CorFeriado();

public slots:
    void FormActivate() override;
    void Calendar1Change();
    void grdCalendarioClick(int linha, int coluna);
    void cmbMesesCalendarioChange(int indice);
    void cmbAnoCalendarioChange(int indice);
    void btnHojeClick();
    void cmbUsuarioClick(int indice);
    void PageControl1Change(int indice);
    void GravaLembrete();
    void chkNaoDispoClick();
    void SBNovoClick();
    void SBAlterarClick();
    void SBExcluirClick();
    void SBPrimeiroClick();
    void SBAnteriorClick();
    void SBProximoClick();
    void SBUltimoClick();
    void SBZoomOnClick();
    void SBZoomOffClick();
    void SBAtalhoClick();
    void btnProcessoClick();
    void btnAndamentoClick();
    void btnAnotacaoAntClick();
    void btnProxAnotacaoClick();
    void btnExportarClick();
    void ChecaEstado();

    // Selects a day and runs the date change (also when it is the same day).
    void selecionaData(const QDate &data);

protected:
    void abreTabelas() override;
    void fechaTabelas() override;
    int contaRegistros() override;
    void ajustaEstado(TStatus &s) override;
    void imprime() override;
    void done(int r) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaTela();
    void MostraFichaPautaOuPessoal();
    // Draws the month; the day states are read again unless told otherwise.
    void MostraCalendario(bool releEstados = true);
    void MostraData();
    void ExibirAnotacaoAgenda();
    void posicionaListas();
    void recarregaListas();
    void listaMudou() override;
    void refazTudo(int seqAgenda = -1);
    void procuraAnotacao(bool anterior);
    void abreProcesso(bool andamentos);
    void mostraCartoes(bool cartoes);
    void gravaLogPendente();
    bool diaTemAlgo() const;
    QString nomeUsuarioAgenda() const;
    void preencheUsuarios();
    void removeAnotacao(bool pauta);

    store::Database &m_db;
    QDate m_data;
    int m_anoMostrado = 0, m_mesMostrado = 0;
    FeriadosDoMes m_feriados;
    EstadosDoMes m_estados;
    // The audit row of the write in progress on the diary views.
    int m_codigoLog = 3;
    QString m_textoLog;
    // The memo shown, and whose day it belongs to.
    bool m_lembreteAlterado = false;
    int m_lembreteUsuario = -1;
    QDate m_lembreteData;
    bool m_temNaoDispo = false, m_temLembrete = false;
    bool m_mostrandoCalendario = false;
    bool m_atualizando = false; // a date change is redrawing: one state routine at its end
    bool m_ativada = false;
    // Opening requested before the screen was shown.
    Pagina m_paginaInicial = PaginaPessoal;
    int m_anotacaoInicial = -1;

    ModeloDia *m_modeloAgenda = nullptr;
    ModeloDia *m_modeloPauta = nullptr;
    QStackedWidget *m_pilhaAgenda = nullptr;
    QStackedWidget *m_pilhaPauta = nullptr;
    std::unique_ptr<TFmEdtAgenda> m_edtAgenda;
    std::unique_ptr<TFmEdtPauta> m_edtPauta;
};

} // namespace tvx
