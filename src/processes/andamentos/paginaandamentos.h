// The progress-entry page (tbsAndamentos) of the process screen: the entries
// of the process that is current in the process list, the entry shown, and
// adding, changing and removing an entry with its diary annotation (the
// owner, kind, date and time, the day check, the advance reminder and the
// execution question). The process screen hosts one instance and calls the
// operations of the first block at the moments src/processes/README.md names;
// everything else on the page is the page's own.
//
// The data module's opening Tbl2Agenda holds the entry being added or
// changed: its events write the audit row, the ProcAnd list row, the UsuAge
// reminder and the DataAgenda day marks inside the post's transaction. A
// removal runs in one transaction of its own with the same bookkeeping.
#pragma once

#include <QDate>
#include <QTime>
#include <QWidget>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTableView;
class QTimeEdit;
class QToolButton;

namespace tvx {

namespace store {
class Query;
class Table;
} // namespace store

class ModeloTabela;
class PainelDica;
class TFrmProcAnd;

class TPaginaAndamentos : public QWidget {
    Q_OBJECT
public:
    TPaginaAndamentos(TFrmProcAnd &tela, QWidget *parent = nullptr);
    ~TPaginaAndamentos() override;

    // ---- what the process screen calls
    // Whether the page is there to be shown (the screen hides its tab otherwise).
    bool Disponivel() const;
    // The page becomes the one shown (tab change, or the screen opened on it).
    void Entra();
    // The screen asks to show the process page: false keeps this one.
    bool PodeSair();
    // The page stops being shown.
    void Sai();
    // An entry is being added or changed.
    bool Editando() const;
    // The process list moved to another process or was rebuilt.
    void ProcessoMudou();
    // Opening on one entry (AbrirEmAndamentos with AnotacaoAtual).
    void PosicionaAnotacao(int seqAgenda);
    // Opening with IncluirAoAbrir: a new entry at once.
    void NovoAndamento();
    // The SeqAgenda of the entry shown when it belongs to the process shown,
    // -1 otherwise; and whether it put an annotation in a diary (ProcAnd.Gerou).
    int AnotacaoAtual() const;
    bool GerouAnotacao() const;
    // The close question for a pending entry: false keeps the screen open.
    bool PerguntaAoSair();
    // The page's state routine: buttons, status bar, the unbound controls.
    void Checa2Estado();

    // ---- the page's controls (names as the screen's other pages use them)
    QLineEdit *edt2Processo;
    QTableView *grdPautas;
    QToolButton *btn2First, *btn2Prior, *btn2Next, *btn2Last;
    QToolButton *btn2Novo, *btn2Edita, *btn2Salva, *btn2Cancela, *btn2Remove;
    QToolButton *btn2Imprimir, *SBAtalho2, *SBDica2, *btn2Sai;
    QToolButton *btn2Cliente, *btn2ContaCor, *btn2Honorario, *btn2Pauta, *btn2Usuario, *btn2Indice;
    QGroupBox *GroupBox4; // the entry
    QComboBox *cbxProced;
    QToolButton *btnProcedimento;
    QDateEdit *dtmDataA;
    QTimeEdit *dtmHoraA;
    QLabel *pnlDataAnd, *pnlHora;
    QPlainTextEdit *DBMemo1;
    QToolButton *btnZoomOn, *btnZoomOff;
    QGroupBox *GroupBox2; // the annotation
    QCheckBox *chkPauta;
    QComboBox *lucUsuario;
    QButtonGroup *rgpTipo;
    QDateEdit *dtmDataP;
    QTimeEdit *dtmHoraP;
    QLineEdit *edtDataP, *edtHoraP;
    QToolButton *btnCalc;
    QPlainTextEdit *dbmNota;
    QCheckBox *chkAviso;
    QSpinBox *spnAviso;
    QComboBox *cmbTempoAviso;
    QCheckBox *chkExecucao;
    QStatusBar *StatusBar2;
    QLabel *pnlEstado, *pnlTotal;
    PainelDica *mmoDicaAnd;

    // The SeqAgenda to come back to after an add, change or cancel.
    int AndamentoSalvo = 0;

public slots:
    void btn2NovoClick();
    void btn2EditaClick();
    bool btn2SalvaClick();
    void btn2CancelaClick();
    void btn2RemoveClick();
    void btn2PautaClick();
    void SBAtalho2Click();
    void SBDica2Click();
    void btnCalcClick();
    void btnProcedimentoClick();
    void btnZoomClick();
    void chkPautaClick(bool marcado);
    void chkAvisoClick(bool marcado);
    void rgpTipoClick();
    void grdPautasMoveu();

private:
    enum class Modo { Navegando, Incluindo, Alterando };

    void montaTela();
    QToolButton *gemeo(const QString &nome, QToolButton *twin);
    void copiaGemeos();
    void abreTabelas();
    void recarregaLookups();
    void recarregaLista(int posicionarEm = -1);
    void mostraEntrada();
    void SetaNotDB();
    void SetaNotDB(const store::Table *entrada);
    void estadoNavegando();
    void limpaAviso();
    void ligaAnotacao(bool editavel);
    void Checa2EstadoTb();
    void ModoBrowseAnda();
    void voltaANavegar(int seqAgenda);
    bool gravaNaLinha();
    QString nroProcessoDe(double seqProcesso) const;
    double processoAtual() const;
    int seqDaLinha() const;

    TFrmProcAnd &m_tela;
    std::unique_ptr<store::Table> tblAgenda;  // the entry shown
    std::unique_ptr<store::Query> tblProcAnd; // the entries of the process, in date order
    std::unique_ptr<store::Table> tblAtalho;
    ModeloTabela *m_modelo = nullptr;
    QList<QPair<QToolButton *, QToolButton *>> m_gemeos; // page button, process-page twin
    Modo m_modo = Modo::Navegando;
    bool m_aberta = false;
    int m_seqAtual = 0;       // SeqAgenda of the entry shown, 0 when none
    double m_processo = 0;    // the process whose entries are listed
    int m_quantidade = 0;
};

} // namespace tvx
