// The catalog screens: nine small tables that classify processes and progress
// entries (subjects, natures, rites, court divisions, procedures, areas,
// courthouses, opposing lawyers and opposing parties). They share one design,
// written once here and parametrised by a description of each catalog.
//
// Two layouts:
//   - TFmCatalogoGrade: key + description, edited in a one-column grid;
//   - TFmCatalogoFicha: a name chosen from a list plus further fields.
// Each screen class (TFmAssuntos, TFmForum, ...) is a thin subclass that only
// names its description and its table.
#pragma once

#include "store/table.h"
#include "ui/tela.h"

#include <QList>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QTableView;
class QToolButton;

namespace tvx {

class ModeloTabela;
class PainelDica;
class TFRlBase;
class Vinculo;
struct TSessao;

// Rows of another table that refer to a catalog entry and so keep it from
// being removed.
struct Referencia {
    QString tabela;
    QString coluna;
    QString mensagem;
};

enum class TipoCampo { Linha, Memo, Estado };

// A further field of the form screens. New records take padraoConfig's
// value from the configuration row, when named.
struct CampoCatalogo {
    QString campo;
    QString rotulo;
    TipoCampo tipo = TipoCampo::Linha;
    QString padraoConfig;
};

// Everything that tells one catalog screen from another.
struct Catalogo {
    QString tabela;          // "Assunto"
    QString chave;           // "SeqAssunto"
    QString campoNome;       // "Descricao"
    QString indiceNome;      // the name order: "indDescr"
    QString titulo;          // caption of the screen
    QString rotuloNome;      // heading of the name
    QString artigo;          // "O" / "A", for the lock probes' messages
    QString substantivo;     // "assunto"
    QString prefixoLog;      // "Assunto - "
    QString dica;
    QString msgDuplicado;
    QString msgVazio;
    QString msgEmUso;
    QString colunaProcesso;            // Processo's column that refers to the entry; empty: none
    QList<Referencia> referencias;     // further tables that refer to it
    int TSessao::*branco = nullptr;    // the session's blank identifier of the table
    bool pulaBranco = false;           // never rests on, lists nor counts blank-name rows
    QList<CampoCatalogo> campos;       // further fields (form screens)
    std::unique_ptr<TFRlBase> (*relatorio)(store::Database &) = nullptr;
};

// What the nine screens share: the toolbar, the state routine, validation,
// audit, removal rules, printing and closing.
class TFmCatalogo : public Tela {
    Q_OBJECT
public:
    ~TFmCatalogo() override;

    const Catalogo &descricao() const { return m_desc; }
    store::Table &tabela() const { return *m_tabela; }
    // The two panels of StatusBar1: the state and the record count.
    QString textoPainel(int painel) const;

    QToolButton *SBPrimeiro, *SBAnterior, *SBProximo, *SBUltimo, *SBNovo, *SBExcluir, *SBAlterar, *SBGravar,
        *SBIgnorar, *SBImprimir, *SBDica, *SBVoltar;
    QLabel *StaticText1;
    QLineEdit *Edit1; // focus stop: passes the focus on
    PainelDica *mmoDica;
    QStatusBar *StatusBar1;

    // The refused-change message of the blank row.
    static QString MensagemBranco();

public slots:
    void FormCreate();
    virtual void FormActivate();
    void SBPrimeiroClick();
    void SBAnteriorClick();
    void SBProximoClick();
    void SBUltimoClick();
    void SBNovoClick();
    void SBAlterarClick();
    void SBGravarClick();
    void SBIgnorarClick();
    void SBExcluirClick();
    void SBImprimirClick();
    void SBDicaClick();
    void SBVoltarClick();
    void VerificaTabela();
    // False keeps the screen open.
    bool FormCloseQuery();
    void FormClose();

protected:
    TFmCatalogo(store::Database &db, const Catalogo &desc, QWidget *parent);

    // The layout's part. mostraRegistro runs after every move and every
    // state change, like the data source's events.
    virtual QWidget *campoNome() const = 0;
    virtual void mostraRegistro() = 0;
    virtual void listaMudou() = 0; // rows were added, changed or removed
    virtual void abreTabelas() = 0;
    virtual void fechaTabelas();

    // Builds the toolbar and status bar around the layout's body.
    void montaMoldura(QWidget *corpo, const QString &titulo);
    void atualiza();
    void focaNome();
    void pulaBrancos();
    bool nomeEmBranco() const;
    bool ehLinhaBranca() const;
    bool grava();

    store::Database &m_db;
    const Catalogo &m_desc;
    std::unique_ptr<store::Table> m_tabela;
    Vinculo *m_vinculo = nullptr;

    void done(int r) override;
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void ligaEventos();
    void PreparaBotoes();
    void tblBeforePost(store::Table &t);
    void tblAfterPost(store::Table &t);
    void tblAfterDelete(store::Table &t);
    void OnPostError(const store::StoreError &e);
    bool referenciado(double id);
    bool naPonta(bool inicio) const;
    int quantidade() const;

    QLabel *m_painel[2];
    bool m_sondando = false;
    bool m_ativado = false;
    bool m_fechado = false;
    bool m_fechando = false;
    int m_acaoLog = 0;
    QString m_textoLog;
};

// Grid layout: DBGrid1 browses the catalog in name order; adding and
// altering edit the description in place, in an editor laid over the row.
class TFmCatalogoGrade : public TFmCatalogo {
    Q_OBJECT
public:
    ~TFmCatalogoGrade() override;

    QTableView *DBGrid1;
    QLineEdit *edtDescricao; // the in-place editor of the description

public slots:
    void FormActivate() override;

protected:
    TFmCatalogoGrade(store::Database &db, const Catalogo &desc, QWidget *parent);

    QWidget *campoNome() const override;
    void mostraRegistro() override;
    void listaMudou() override;
    void abreTabelas() override;
    void fechaTabelas() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ajustaColuna();
    void posicionaEditor();

    std::unique_ptr<store::Table> m_grade; // the grid's own opening
    ModeloTabela *m_modelo = nullptr;
};

// Form layout: DBLookupComboBox1 picks the record by name, DBEdit1 edits the
// name while adding or altering, the further fields below.
class TFmCatalogoFicha : public TFmCatalogo {
    Q_OBJECT
public:
    ~TFmCatalogoFicha() override;

    QComboBox *DBLookupComboBox1;
    QLineEdit *DBEdit1;
    QList<QWidget *> campos;              // one per further field, in the description's order
    QPlainTextEdit *DBMemo1 = nullptr;    // the memo field, when there is one
    QComboBox *DBLookupComboBox2 = nullptr; // the state (UF), when there is one
    QLabel *pnlUF = nullptr;              // the state while browsing
    std::unique_ptr<store::Table> tblConfig;

public slots:
    void FormActivate() override;
    void DBLookupComboBox1Click(int indice);

protected:
    TFmCatalogoFicha(store::Database &db, const Catalogo &desc, QWidget *parent);

    QWidget *campoNome() const override;
    void mostraRegistro() override;
    void listaMudou() override;
    void abreTabelas() override;
    void fechaTabelas() override;

private:
    void tblNewRecord(store::Table &t);
};

} // namespace tvx
