// The catalog screens: nine small tables that classify processes and progress
// entries (subjects, natures, rites, court divisions, procedures, areas,
// courthouses, opposing lawyers and opposing parties). They share one design,
// the record screen of the toolkit, described per catalog by a Catalogo.
//
// Two layouts:
//   - TFmCatalogoGrade: key + description, edited in a one-column grid;
//   - TFmCatalogoFicha: a name chosen from a list plus further fields.
// Each screen class (TFmAssuntos, TFmForum, ...) is a thin subclass that only
// names its description and its table.
//
// The blank row of a catalog (its name empty: "not informed" in every process)
// is neither listed, counted, changed nor removed.
#pragma once

#include "store/table.h"
#include "ui/telaregistro.h"

#include <QList>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace tvx {

class ModeloTabela;
class TFRlBase;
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
    QString padraoConfig = {};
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
    QString colunaProcesso = {};         // Processo's column that refers to the entry; empty: none
    QList<Referencia> referencias = {};  // further tables that refer to it
    int TSessao::*branco = nullptr;      // the session's blank identifier of the table
    QList<CampoCatalogo> campos = {};    // further fields (form screens)
    std::unique_ptr<TFRlBase> (*relatorio)(store::Database &) = nullptr;
};

// What the nine screens share beyond the record screen: the name's
// validation, the removal rules and the printed list.
class TFmCatalogo : public TelaRegistro {
    Q_OBJECT
public:
    ~TFmCatalogo() override;

    const Catalogo &descricao() const { return m_desc; }

protected:
    TFmCatalogo(store::Database &db, const Catalogo &desc, QWidget *parent);

    bool valida() override;
    bool podeRemover() override;
    QString textoLog() const override;
    void ajustaEstado(TStatus &s) override;
    void imprime() override;
    QString mensagemFalha(Operacao operacao, const store::StoreError &erro) const override;

    store::Database &m_db;
    const Catalogo &m_desc;
};

// Grid layout: DBGrid1 browses the catalog in name order; adding and
// altering edit the description in place, in an editor laid over the row.
class TFmCatalogoGrade : public TFmCatalogo {
    Q_OBJECT
public:
    ~TFmCatalogoGrade() override;

    QTableView *DBGrid1;
    QLineEdit *edtDescricao; // the in-place editor of the description

protected:
    TFmCatalogoGrade(store::Database &db, const Catalogo &desc, QWidget *parent);

    QWidget *campoEdicao() const override;
    void mostraRegistro() override;
    void listaMudou() override;
    void abreTabelas() override;
    void fechaTabelas() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void ajustaColuna();
    void posicionaEditor();
    void linhaEscolhida(const QModelIndex &atual, const QModelIndex &anterior);

    std::unique_ptr<store::Table> m_grade; // the grid's own opening
    ModeloTabela *m_modelo = nullptr;
    bool m_recarregando = false;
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

public slots:
    void DBLookupComboBox1Click(int indice);

protected:
    TFmCatalogoFicha(store::Database &db, const Catalogo &desc, QWidget *parent);

    QWidget *campoEdicao() const override;
    void mostraRegistro() override;
    void listaMudou() override;

private:
    void tblNewRecord(store::Table &t);
};

} // namespace tvx
