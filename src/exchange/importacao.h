// Bringing an office's clients and processes in from a CSV file.
//
// An Importacao reads the file, maps its columns to the fields of the kind
// (remembered per workstation), checks every line before anything is written
// and keeps the refused ones with their line and reason, then writes the
// accepted ones in one transaction, each as the client or process screen
// would save it: identifiers from the data module, the new-record defaults,
// the derived rows and one audit row per record. Nothing here talks to the
// user; the dialog (TFmImportacao) shows what it finds.
#pragma once

#include "exchange/csv.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace tvx {

namespace store {
class Database;
}

enum class TipoImportacao { Clientes, Processos };

// A field a column of the file may be mapped to.
struct CampoImportacao {
    QString chave;       // "Nome", "CPFCGC", ...
    QString titulo;      // shown, and the column title an export of the kind writes
    bool obrigatorio = false;
    QStringList apelidos; // other column titles taken for it
};

// A line of the file left out, and why.
struct LinhaRecusada {
    int linha = 0;
    QString motivo;
};

// A catalog a process refers to by name (Natureza, Vara, ...).
struct CatalogoImportacao {
    QString campo;   // the field's key
    QString tabela;  // "Natureza"
    QString chave;   // "SeqNatureza"
    QString coluna;  // "Descricao"
    QString nome;    // "Natureza", as messages name it
    QString prefixoLog;
    QString colunaProcesso; // Processo's column: "SeqNatureza"
    bool feminino = true;   // "cadastrada" or "cadastrado"
};

class Importacao {
public:
    Importacao(store::Database &db, TipoImportacao tipo);
    ~Importacao();

    TipoImportacao tipo() const { return m_tipo; }
    static const QList<CampoImportacao> &Campos(TipoImportacao tipo);
    const QList<CampoImportacao> &campos() const { return Campos(m_tipo); }
    static const QList<CatalogoImportacao> &Catalogos();

    // ---- the file
    // Takes the bytes of a file, with the encoding and separator it finds.
    void carrega(const QByteArray &bytes);
    bool carregaArquivo(const QString &caminho, QString *erro);
    void defineCodificacao(csv::Codificacao codificacao);
    void defineSeparador(QChar separador);
    csv::Codificacao codificacao() const { return m_codificacao; }
    QChar separador() const { return m_separador; }
    QStringList cabecalho() const { return m_cabecalho; }
    // The lines after the header.
    const QList<csv::Registro> &registros() const { return m_registros; }

    // ---- the mapping: the column (0-based) each field takes, -1 for none
    int coluna(const QString &campo) const { return m_mapa.value(campo, -1); }
    void defineColuna(const QString &campo, int coluna);
    // Each field to the column whose title is its own or one of its
    // aliases; then the workstation's remembered choices for these titles.
    void mapeiaPeloCabecalho();
    // Keeps the mapping of these titles for the next file of the kind.
    void lembraMapeamento() const;

    // ---- checking
    // Checks every line. Gives what keeps the whole file from being imported
    // (an empty file, a required field without a column), else empty.
    QString valida();
    // The names of catalogs the accepted lines refer to but the database
    // lacks, by catalog name ("Natureza" -> {"Alimentos"}).
    QMap<QString, QStringList> catalogosDesconhecidos() const;
    // Whether those names are created with the import, or their lines refused.
    void defineCriarCatalogos(bool criar) { m_criarCatalogos = criar; }
    QList<LinhaRecusada> recusadas() const;
    int aceitas() const;

    // ---- writing
    // Writes the accepted lines in one transaction. progresso(feitos, total)
    // is called along the way; false from it cancels: nothing is written and
    // the answer is false. A failure of the store is thrown, with nothing written.
    bool grava(const std::function<bool(int, int)> &progresso = {});
    int gravados() const { return m_gravados; }
    // "N clientes importados, M linhas recusadas".
    QString resumo() const;

    // The refused lines as a CSV file: line, reason and the line's own fields.
    QList<QStringList> relatorioRecusadas() const;

private:
    struct Aceita;
    void leTexto();
    QString campo(const csv::Registro &r, const QString &chave) const;
    void validaClientes();
    void validaProcessos();
    void gravaClientes(const std::function<bool(int, int)> &progresso);
    void gravaProcessos(const std::function<bool(int, int)> &progresso);
    QString excedeLargura(const QString &tabela, const QString &coluna, const QString &titulo,
                          const QString &valor) const;

    store::Database &m_db;
    TipoImportacao m_tipo;
    QByteArray m_bytes;
    csv::Codificacao m_codificacao = csv::Codificacao::Utf8;
    QChar m_separador = QLatin1Char(';');
    QStringList m_cabecalho;
    QList<csv::Registro> m_registros;
    QHash<QString, int> m_mapa;

    QList<LinhaRecusada> m_recusadas;
    QList<Aceita> m_aceitas;
    // Catalog name -> folded name -> the name as first written.
    QMap<QString, QMap<QString, QString>> m_desconhecidos;
    bool m_criarCatalogos = false;
    int m_gravados = 0;
};

} // namespace tvx
