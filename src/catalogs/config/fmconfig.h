// The system configuration screen: the single Config row with the office's
// own data, the report header and its fonts, the defaults new records take
// and the general settings read at login. A sample report page shows the
// header and footer being edited before they are saved.
#pragma once

#include "reports/frame/relatorio.h"
#include "ui/telaregistro.h"

#include <QByteArray>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace tvx {

namespace store {
class Database;
class Table;
} // namespace store

class Vinculo;

// Opens the configuration screen modally (guarded by the TelaConfig right).
void AbreConfiguracao(QWidget *dono);

class TFmConfig : public TelaRegistro {
    Q_OBJECT
public:
    explicit TFmConfig(store::Database &db, QWidget *parent = nullptr);
    ~TFmConfig() override;

    // Openings of the screen.
    store::Table *Table1; // Config, its only row (the record screen's opening)
    std::unique_ptr<store::Table> tblUF;
    std::unique_ptr<store::Table> tblIndice;

    // Toolbar: the record screen's SBAlterar, SBGravar, SBIgnorar, SBDica,
    // SBVoltar, and the sample page.
    QToolButton *btnAmostra;
    QTabWidget *PageControl1;

    // Office data.
    QLineEdit *DBEdit6;  // NomeCorresp
    QLineEdit *DBEdit10; // EnderCorresp
    QLineEdit *DBEdit11; // CidadeCorresp
    QLineEdit *DBEdit13; // CEPCorresp
    QComboBox *lucUF;    // UFCorresp
    QLabel *pnlEstado;
    QLineEdit *DBEdit3;  // DDD
    QLineEdit *DBEdit4;  // Fone
    QLineEdit *DBEdit5;  // Fax
    QLineEdit *DBEdit2;  // Email

    // Defaults for new records.
    QLineEdit *DBEdit15;  // CidadeDefault
    QComboBox *DBLookupComboBox1; // UFDefault
    QLabel *pnlEstadoDefault;
    QLineEdit *DBEdit14;  // DDDDefault
    QLineEdit *DBEdit1;   // PaisDefault
    QComboBox *DBLookupComboBox3; // IndiceDefault
    QLabel *pnlIndice;

    // Logo and header.
    QLabel *DBImage1;
    QToolButton *btnInslogo, *btnNenhumLogo;
    QTextEdit *mmoNome;  // the first header line (the office name)
    QTextEdit *mmoCabec; // the further header lines
    QRadioButton *rdbPrimlinha, *rdbOutraslinhas;
    QStackedWidget *Notebook1;
    QComboBox *cmbFontes, *cmbFontes2;
    QSpinBox *spnAltura, *spnAltura2;
    QToolButton *btnEsquerda, *btnCentro, *btnDireita, *btnNegrito, *btnItalico, *btnSublinhado, *btnCor;
    QToolButton *btnEsquerda2, *btnCentro2, *btnDireita2, *btnNegrito2, *btnItalico2, *btnSublinhado2, *btnCor2;

    // General settings.
    QButtonGroup *rdgCliente, *rdgOrdem, *rdgMorto, *rdgDica;
    QRadioButton *rdbNaoVerAgenda, *rdbVerAgenda, *rdbNaoVerCorreio, *rdbVerCorreio;
    QSlider *trbAgenda, *trbCorreio;
    QLabel *Panel11, *Panel12; // mail and agenda positions
    QLabel *lblAgenda1, *lblAgenda30, *lblAgenda59, *lblCorreio1, *lblCorreio30, *lblCorreio59;
    QRadioButton *rdb0, *rdb5, *rdb10, *rdb15, *rdb20, *rdb25;
    QRadioButton *rdbBackNao, *rdbBackSim;
    QLineEdit *edtBack;
    QLabel *lblBack1, *lblBack2;
    QLabel *Panel20; // last backup
    QLabel *imgCorreio, *imgAgenda, *imgOrdem, *imgMorto, *imgBackup, *imgDica, *imgAtalho;

    // Handlers (editing, saving, closing and the hint are the record screen's).
    void btnInslogoClick();
    void btnNenhumLogoClick();
    void btnAmostraClick();
    void DBEdit6Exit();
    void PageControl1Change(int pagina);
    void rdbPrimlinhaClick();
    void ChecaEstado() { VerificaTabela(); }

    bool Modificado() const { return m_modificado; }
    // The header, footer and logo as they stand on the screen, untrimmed,
    // as the sample page prints them.
    ConfigRelatorio ConfigDaTela() const;

protected:
    void abreTabelas() override;
    void fechaTabelas() override;
    QWidget *campoEdicao() const override;
    void mostraRegistro() override;
    bool valida() override;
    void ajustaEstado(TStatus &s) override;
    bool modificado() const override { return m_modificado; }
    void depoisDeEditar() override;
    void depoisDeGravar() override;
    void depoisDeCancelar() override;
    bool eventFilter(QObject *alvo, QEvent *e) override;

private:
    struct Barra {
        QTextEdit *memo;
        EstiloLinha *estilo;
        QComboBox *fontes;
        QSpinBox *altura;
        QToolButton *esquerda, *centro, *direita, *negrito, *italico, *sublinhado, *cor;
    };

    QWidget *montaEscritorio();
    QWidget *montaPadroes();
    QWidget *montaCabecalho();
    QWidget *montaGeral();
    QWidget *montaBarra(Barra &b, const QString &sufixo);
    void ligaBarra(Barra &b);
    void PreparaBotoes();
    void HabilitaBotoes();
    void DesabilitaBotoes();
    void InicializaCabec();
    void mostraEstilo(const Barra &b);
    void aplicaEstilo(QTextEdit *memo, const EstiloLinha &e);
    void CarregaGerais();
    void carregaTempo(double valor, QRadioButton *ver, QRadioButton *naoVer, QSlider *barra, QLabel *painel);
    void carregaAtalho();
    void carregaBackup();
    void mostraTempos();
    void habilitaTempo(QSlider *barra, QLabel *a, QLabel *b, QLabel *c, bool sim);
    void tempoClick(bool agenda);
    void atalhoClick();
    void backupClick();
    void Aparencia();
    void Table1BeforePost();
    void mostraGravado();
    void marcaModificado();

    store::Database &m_db;
    EstiloLinha m_estiloNome, m_estiloCabec;
    Barra m_barra1{}, m_barra2{};
    QByteArray m_logo;

    bool m_modificado = false;
};

} // namespace tvx
