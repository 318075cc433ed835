/*
 * Reads a delimited text file of clients or processes, maps its columns to the kind's fields,
 * checks every line against the database and writes the accepted lines. carrega or carregaArquivo
 * detect the encoding and separator, split the text into a title row and records, and map columns
 * by title and by the choice remembered in QSettings; defineCodificacao, defineSeparador and
 * defineColuna change that state afterwards. valida fills the accepted and refused lists that
 * recusadas, aceitas, relatorioRecusadas and resumo read, and those lists keep the file and
 * mapping as they were when it ran. grava writes the accepted lines in one transaction, first
 * creating unknown catalog names when m_criarCatalogos is set, and a false answer from the
 * progress callback stops it.
 */
#include "exchange/importacao.h"

#include "clients/cliente/cliente.h"
#include "clients/pfisica/pfisica.h"
#include "clients/pjuridica/pjuridica.h"
#include "data/dados.h"
#include "data/relogio.h"
#include "data/sessao.h"
#include "store/database.h"
#include "store/query.h"
#include "store/table.h"
#include "store/values.h"
#include "ui/ajudantes/documentos.h"
#include "ui/formato.h"

#include <QFile>
#include <QSet>
#include <QSettings>
#include <cmath>

namespace tvx {

using namespace Qt::StringLiterals;
using store::Query;
using store::StoreError;
using store::Table;

namespace {

// The user cancelled the writing: the transaction goes back.
struct Cancelado {};

const QString kCabeca = QStringLiteral("ü");

// A column title or a name as compared: no accents, no case, letters and digits only.
QString normaliza(const QString &texto)
{
    // Decomposition splits an accented letter into its base letter and a combining mark, and the
    // mark is not a letter, so it is dropped. For example, "Endereço" becomes "endereco" and
    // "CPF/CGC" becomes "cpfcgc".
    const QString decomposto = texto.normalized(QString::NormalizationForm_D);
    QString s;
    for (const QChar c : decomposto)
        if (c.isLetterOrNumber())
            s += c.toLower();
    return s;
}

// A name as the duplicate and catalog checks compare it: letter case and
// runs of blanks do not count.
QString dobra(const QString &nome)
{
    // Unlike normaliza, this keeps accents and punctuation. For example, "  Foo   BAR " folds to
    // "foo bar".
    return nome.simplified().toLower();
}

QString soDigitos(const QString &texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

// A CPF or CGC as it is typed in the client screens' masks.
QString mascaraCPF(const QString &d)
{
    // Takes 11 digits. For example, "12345678901" becomes "123.456.789-01".
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

QString mascaraCGC(const QString &d)
{
    // Takes 14 digits, split 2-3-3-4-2 around the CGC mask's dots, slash and dash.
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

// The digits of a CPF (11) or CGC (14) written with or without its mask; a
// spreadsheet that took the number for a number dropped its leading zeros,
// which come back. Empty when the text is no such number.
QString digitosDocumento(const QString &texto)
{
    // Any character other than a digit, dot, dash, slash or space makes the whole text invalid, so
    // a letter anywhere gives an empty result.
    for (const QChar c : texto)
        if (!c.isDigit() && !QStringLiteral(".-/ ").contains(c))
            return {};
    QString d = soDigitos(texto);
    // For example, "1234567890" has 10 digits and is padded to "01234567890". Any count other than
    // 9 to 14, or 11 or 14 after padding, is refused.
    if (d.size() == 9 || d.size() == 10)
        d = d.rightJustified(11, QLatin1Char('0'));
    else if (d.size() == 12 || d.size() == 13)
        d = d.rightJustified(14, QLatin1Char('0'));
    return (d.size() == 11 || d.size() == 14) ? d : QString();
}

QString settingsGrupo(TipoImportacao tipo)
{
    // Each kind has its own group, so a column title remembered for clients does not steer the
    // mapping of a process file.
    return tipo == TipoImportacao::Clientes ? QStringLiteral("importacao/clientes")
                                            : QStringLiteral("importacao/processos");
}

// Where each client field is stored: Pessoa, or the kind's own row.
struct Destino {
    const char *campo;
    bool pessoa;
    const char *coluna; // on the kind's own row: the individual's column (the CGC apart)
};
// Every campo named here is also a key in the client field list, and validaClientes relies on that
// when it looks up the title for its messages. DDD and Fone1 go to Fisica or Juridica depending on
// the line's kind.
constexpr Destino kDestinosCliente[] = {
    {"Nome", true, "Nome"},         {"Endereco", true, "Endereco"}, {"Cidade", true, "Cidade"},
    {"UF", true, "UF"},             {"CEP", true, "CEP"},           {"Pais", true, "Pais"},
    {"EMail", true, "EMail"},       {"Pasta", true, "Pasta"},       {"Obs", true, "Obs"},
    {"DDD", false, "DDD"},          {"Fone1", false, "Fone1"},
};

// Every client of the database: number, name, the digits of its CPF or CGC
// and an individual's birthday.
void PercorreClientes(store::Database &db,
                      const std::function<void(double, const QString &, const QString &, const QDate &)> &f)
{
    // COALESCE takes the individual's CIC and falls back to the company's CGC. The mask is then
    // stripped, so documents compare as bare digits. A null birthday reaches the callback as an
    // invalid QDate.
    Query q(db, u"SELECT Pessoa.SeqPessoa, Pessoa.Nome, COALESCE(Fisica.CIC, Juridica.CGC) AS Doc, Fisica.Aniv "
                "FROM Pessoa LEFT JOIN Fisica ON Fisica.SeqPessoa = Pessoa.SeqPessoa "
                "LEFT JOIN Juridica ON Juridica.SeqPessoa = Pessoa.SeqPessoa"_s);
    for (q.open(); !q.eof(); q.next())
        f(q.asFloat(u"SeqPessoa"_s), q.asString(u"Nome"_s), soDigitos(q.asString(u"Doc"_s)),
          q.isNull(u"Aniv"_s) ? QDate() : q.value(u"Aniv"_s).toDate());
}

} // namespace

// An accepted line, with the values to write.
struct Importacao::Aceita {
    // File line number, used to report refusals and write failures.
    int linha = 0;
    bool juridica = false;
    QString nome; // the client's name, or the process number, for the audit text
    QHash<QString, QVariant> principal; // Pessoa / Processo columns
    QHash<QString, QVariant> detalhe;   // Fisica / Juridica columns
    double cliente = 0;                 // a process's client
    QHash<QString, QString> novos;      // catalog field -> folded name still to create
};

// Each entry gives the field key, the title shown, whether the field is required, and the other
// titles that also map to it. Order matters: mapeiaPeloCabecalho lets earlier fields claim a
// column first.
const QList<CampoImportacao> &Importacao::Campos(TipoImportacao tipo)
{
    // Clients: only Nome is required. A column titled "Cliente" or "Razão social" maps to Nome.
    static const QList<CampoImportacao> clientes = {
        {u"Nome"_s, u"Nome"_s, true, {u"Nome do cliente"_s, u"Cliente"_s, u"Razão social"_s}},
        {u"Tipo"_s, u"Tipo"_s, false, {u"Tipo de pessoa"_s, u"Pessoa"_s}},
        {u"CPFCGC"_s, u"CPF/CGC"_s, false, {u"CPF"_s, u"CGC"_s, u"CNPJ"_s, u"CPF/CNPJ"_s, u"Documento"_s}},
        {u"Aniv"_s, u"Aniversário"_s, false, {u"Nascimento"_s, u"Data de nascimento"_s}},
        {u"Endereco"_s, u"Endereço"_s, false, {u"Logradouro"_s}},
        {u"Cidade"_s, u"Cidade"_s, false, {u"Município"_s}},
        {u"UF"_s, u"UF"_s, false, {u"Estado"_s}},
        {u"CEP"_s, u"CEP"_s, false, {}},
        {u"Pais"_s, u"País"_s, false, {}},
        {u"DDD"_s, u"DDD"_s, false, {}},
        {u"Fone1"_s, u"Telefone"_s, false, {u"Fone"_s, u"Celular"_s}},
        {u"EMail"_s, u"E-mail"_s, false, {u"Correio eletrônico"_s}},
        {u"Pasta"_s, u"Pasta"_s, false, {}},
        {u"Obs"_s, u"Observações"_s, false, {u"Obs"_s, u"Observação"_s}},
    };
    // Processes: only the number is required. valida also requires Cliente or CPFCGC.
    static const QList<CampoImportacao> processos = {
        {u"NroProcesso"_s, u"Número"_s, true, {u"Número do processo"_s, u"Processo"_s, u"Nro"_s, u"Nº"_s}},
        {u"Cliente"_s, u"Cliente"_s, false, {u"Nome do cliente"_s}},
        {u"CPFCGC"_s, u"CPF/CGC do cliente"_s, false, {u"CPF/CGC"_s, u"CPF"_s, u"CGC"_s, u"CNPJ"_s}},
        {u"Area"_s, u"Área"_s, false, {}},
        {u"Natureza"_s, u"Natureza"_s, false, {}},
        {u"Assunto"_s, u"Assunto"_s, false, {}},
        {u"Vara"_s, u"Vara"_s, false, {}},
        {u"Forum"_s, u"Fórum"_s, false, {}},
        {u"Contraria"_s, u"Parte contrária"_s, false, {u"Contrária"_s, u"Parte adversa"_s}},
        {u"Distribuida"_s, u"Distribuída"_s, false, {u"Distribuição"_s, u"Data de distribuição"_s}},
        {u"ValorCausa"_s, u"Valor da causa"_s, false, {u"Valor"_s}},
        {u"Pasta"_s, u"Pasta"_s, false, {}},
    };
    return tipo == TipoImportacao::Clientes ? clientes : processos;
}

const QList<CatalogoImportacao> &Importacao::Catalogos()
{
    // Each entry ties a process field to its catalog table, the key and name columns queried in
    // validaProcessos, the title used in messages, the audit prefix, the Processo column that
    // stores the key, and whether messages use the feminine ending.
    static const QList<CatalogoImportacao> catalogos = {
        {u"Area"_s, u"Area"_s, u"SeqArea"_s, u"Descricao"_s, u"Área"_s, u"Área - "_s, u"SeqArea"_s, true},
        {u"Natureza"_s, u"Natureza"_s, u"SeqNatureza"_s, u"Descricao"_s, u"Natureza"_s, u"Natureza - "_s,
         u"SeqNatureza"_s, true},
        {u"Assunto"_s, u"Assunto"_s, u"SeqAssunto"_s, u"Descricao"_s, u"Assunto"_s, u"Assunto - "_s,
         u"SeqAssunto"_s, false},
        {u"Vara"_s, u"Vara"_s, u"SeqVara"_s, u"Descricao"_s, u"Vara"_s, u"Vara - "_s, u"SeqVara"_s, true},
        {u"Forum"_s, u"Forum"_s, u"SeqForum"_s, u"Nome"_s, u"Fórum"_s, u"Fórum - "_s, u"SeqForum"_s, false},
        {u"Contraria"_s, u"contra"_s, u"Seqcontrario"_s, u"Nome"_s, u"Parte contrária"_s, u"Contrária - "_s,
         u"SeqContraria"_s, true},
    };
    return catalogos;
}

Importacao::Importacao(store::Database &db, TipoImportacao tipo) : m_db(db), m_tipo(tipo) {}

Importacao::~Importacao() = default;

// ---- the file -----------------------------------------------------------------------

void Importacao::carrega(const QByteArray &bytes)
{
    // The raw bytes are kept, so a later change of encoding or separator can decode them again.
    m_bytes = bytes;
    m_codificacao = csv::DetectaCodificacao(bytes);
    // The separator is guessed from at most the first 64 KiB of decoded text, while the encoding
    // is detected on all the bytes.
    m_separador = csv::DetectaSeparador(csv::Decodifica(bytes.left(64 * 1024), m_codificacao));
    leTexto();
    // The automatic mapping runs only on a fresh load. Changing the encoding keeps the user's
    // mapping.
    mapeiaPeloCabecalho();
}

bool Importacao::carregaArquivo(const QString &caminho, QString *erro)
{
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) {
        if (erro)
            *erro = QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(caminho, arquivo.errorString());
        return false;
    }
    carrega(arquivo.readAll());
    return true;
}

void Importacao::defineCodificacao(csv::Codificacao codificacao)
{
    m_codificacao = codificacao;
    leTexto();
}

void Importacao::defineSeparador(QChar separador)
{
    // A different separator splits the title row differently, so the old column numbers no longer
    // match and the mapping is rebuilt from the titles.
    const bool outroCabecalho = separador != m_separador;
    m_separador = separador;
    leTexto();
    if (outroCabecalho)
        mapeiaPeloCabecalho();
}

void Importacao::leTexto()
{
    QList<csv::Registro> todos = csv::Le(csv::Decodifica(m_bytes, m_codificacao), m_separador);
    // The first record is the title row. An empty file leaves both the titles and the records
    // empty, and valida reports that.
    m_cabecalho = todos.isEmpty() ? QStringList() : todos.takeFirst().campos;
    m_registros = std::move(todos);
    // A mapping to a column the file no longer has is dropped.
    for (auto it = m_mapa.begin(); it != m_mapa.end();)
        it = it.value() >= m_cabecalho.size() ? m_mapa.erase(it) : std::next(it);
}

// ---- the mapping -----------------------------------------------------------------------

void Importacao::defineColuna(const QString &campo, int coluna)
{
    // A column out of range, such as -1, clears the field's mapping instead of setting it.
    if (coluna < 0 || coluna >= m_cabecalho.size()) {
        m_mapa.remove(campo);
        return;
    }
    // One column feeds one field.
    for (auto it = m_mapa.begin(); it != m_mapa.end();)
        it = (it.value() == coluna && it.key() != campo) ? m_mapa.erase(it) : std::next(it);
    m_mapa.insert(campo, coluna);
}

void Importacao::mapeiaPeloCabecalho()
{
    // If two titles normalize to the same text, porTitulo keeps the later column.
    m_mapa.clear();
    QHash<QString, int> porTitulo;
    for (int c = 0; c < m_cabecalho.size(); ++c)
        porTitulo.insert(normaliza(m_cabecalho.at(c)), c);
    // For each field in list order, its title is tried first and then its aliases. The first one
    // found whose column is still unclaimed wins.
    for (const CampoImportacao &f : campos()) {
        QStringList nomes = f.apelidos;
        nomes.prepend(f.titulo);
        for (const QString &n : std::as_const(nomes)) {
            const int c = porTitulo.value(normaliza(n), -1);
            if (c >= 0 && !m_mapa.values().contains(c)) {
                m_mapa.insert(f.chave, c);
                break;
            }
        }
    }
    // What the user chose for these titles last time wins.
    QSettings s;
    s.beginGroup(settingsGrupo(m_tipo));
    // A remembered "-" means the user left that column unmapped, so whatever the title match put
    // there is removed. A remembered key that no longer names a field of this kind is ignored.
    for (int c = 0; c < m_cabecalho.size(); ++c) {
        const QString lembrado = s.value(normaliza(m_cabecalho.at(c))).toString();
        if (lembrado == QLatin1String("-"))
            m_mapa.remove(m_mapa.key(c));
        else if (!lembrado.isEmpty() && std::any_of(campos().cbegin(), campos().cend(),
                                                    [&](const CampoImportacao &f) { return f.chave == lembrado; }))
            defineColuna(lembrado, c);
    }
}

// Stores, for each normalized title, the field key mapped to it or "-" when none is.
// mapeiaPeloCabecalho reads these back on the next file.
void Importacao::lembraMapeamento() const
{
    QSettings s;
    s.beginGroup(settingsGrupo(m_tipo));
    for (int c = 0; c < m_cabecalho.size(); ++c) {
        const QString titulo = normaliza(m_cabecalho.at(c));
        // A title made only of punctuation or spaces normalizes to empty and is not remembered.
        if (titulo.isEmpty())
            continue;
        const QString campo = m_mapa.key(c);
        s.setValue(titulo, campo.isEmpty() ? QStringLiteral("-") : campo);
    }
}

QString Importacao::campo(const csv::Registro &r, const QString &chave) const
{
    const int c = coluna(chave);
    // Empty when the field has no column or the line is shorter than the mapped column. Values are
    // trimmed.
    return c >= 0 && c < r.campos.size() ? r.campos.at(c).trimmed() : QString();
}

// ---- checking -------------------------------------------------------------------------

QString Importacao::excedeLargura(const QString &tabela, const QString &coluna, const QString &titulo,
                                  const QString &valor) const
{
    // Returns an empty string when the value fits, or when the column is unknown, not text, or has
    // no width. Otherwise it returns the message naming the field's title and the width.
    const store::ColumnDef *c = m_db.tableDef(tabela).column(coluna);
    if (c && c->type == store::ColType::Text && c->width > 0 && store::characterCount(valor) > c->width)
        return QStringLiteral("%1 com mais de %2 caracteres.").arg(titulo).arg(c->width);
    return {};
}

// Returns an error that stops the whole check, or an empty string after every line has been sorted
// into accepted or refused. Earlier results and the written count are cleared first.
QString Importacao::valida()
{
    m_recusadas.clear();
    m_aceitas.clear();
    m_desconhecidos.clear();
    m_gravados = 0;
    if (m_cabecalho.isEmpty())
        return QStringLiteral("O arquivo está vazio.");
    if (m_registros.isEmpty())
        return QStringLiteral("O arquivo só tem a linha de títulos; não há linhas para importar.");
    for (const CampoImportacao &f : campos())
        if (f.obrigatorio && coluna(f.chave) < 0)
            return QStringLiteral("Escolha a coluna do campo %1.").arg(f.titulo);
    // A process needs some way to find its client, so at least one of the two columns must be
    // mapped.
    if (m_tipo == TipoImportacao::Processos && coluna(u"Cliente"_s) < 0 && coluna(u"CPFCGC"_s) < 0)
        return QStringLiteral("Escolha a coluna do Cliente ou a do CPF/CGC do cliente.");
    if (m_tipo == TipoImportacao::Clientes)
        validaClientes();
    else
        validaProcessos();
    return {};
}

void Importacao::validaClientes()
{
    // What the database holds already: documents, and individuals' names with birthdays.
    QHash<QString, QString> documentos; // digits -> client's name
    QSet<QString> nomesAniversario;     // folded name + "|" + birthday
    // Existing clients are indexed by document digits, for the "already registered" message, and
    // by folded name plus month and day of birthday.
    PercorreClientes(m_db, [&](double, const QString &nome, const QString &doc, const QDate &aniv) {
        if (!doc.isEmpty())
            documentos.insert(doc, nome);
        if (aniv.isValid())
            nomesAniversario.insert(dobra(nome) + QLatin1Char('|') + aniv.toString(u"MMdd"_s));
    });
    // Known state codes. When the UF table is empty, only the two-letter length is checked.
    QSet<QString> ufs;
    {
        Query q(m_db, u"SELECT UF FROM UF"_s);
        for (q.open(); !q.eof(); q.next())
            ufs.insert(q.asString(u"UF"_s).toUpper());
    }

    // These hold only lines already accepted, so a value repeated after a refused line is not
    // reported as a repetition.
    QHash<QString, int> documentosNoArquivo, nomesNoArquivo; // -> line
    for (const csv::Registro &r : std::as_const(m_registros)) {
        QStringList motivos;
        Aceita a;
        a.linha = r.linha;
        a.nome = campo(r, u"Nome"_s);
        if (a.nome.isEmpty())
            motivos << QStringLiteral("Nome do cliente não informado.");

        // The kind: as the file says, else by the document.
        const QString tipo = normaliza(campo(r, u"Tipo"_s));
        const QString textoDoc = campo(r, u"CPFCGC"_s);
        const QString doc = digitosDocumento(textoDoc);
        bool tipoDado = true;
        // With no kind given, a 14-digit document makes the client a company. Everything else,
        // including no document, makes an individual.
        if (tipo.isEmpty()) {
            tipoDado = false;
            a.juridica = doc.size() == 14;
        } else if (tipo == u"f" || tipo == u"pf" || tipo.startsWith(u"fisica")) {
            a.juridica = false;
        } else if (tipo == u"j" || tipo == u"pj" || tipo.startsWith(u"juridica")) {
            a.juridica = true;
        } else {
            motivos << QStringLiteral("Tipo de pessoa \"%1\" inválido (use F ou J).").arg(campo(r, u"Tipo"_s));
        }

        // Only the first problem with the document is reported. An empty document column is
        // accepted with no document.
        bool docValido = false;
        if (!textoDoc.isEmpty()) {
            if (doc.isEmpty()) {
                motivos << QStringLiteral("CPF/CGC \"%1\" inválido.").arg(textoDoc);
            } else if (tipoDado && a.juridica != (doc.size() == 14)) {
                motivos << (a.juridica ? QStringLiteral("CPF \"%1\" informado para pessoa jurídica.")
                                       : QStringLiteral("CGC \"%1\" informado para pessoa física."))
                               .arg(textoDoc);
            } else if (doc.size() == 11 && !CPFValido(mascaraCPF(doc))) {
                motivos << QStringLiteral("CPF \"%1\" inválido (dígito verificador não confere).").arg(textoDoc);
            } else if (doc.size() == 14 && !CGCValido(mascaraCGC(doc))) {
                motivos << QStringLiteral("CGC \"%1\" inválido (dígito verificador não confere).").arg(textoDoc);
            } else {
                docValido = true;
                if (doc.size() == 11)
                    a.detalhe.insert(a.juridica ? u"CICRepres"_s : u"CIC"_s, mascaraCPF(doc));
                else
                    a.detalhe.insert(u"CGC"_s, mascaraCGC(doc));
            }
        }
        // A CPF given for a company without a kind is its representative's:
        // the kind was taken from the length, so that cannot happen here.

        QDate aniversario;
        const QString textoAniv = campo(r, u"Aniv"_s);
        // A birthday on a company line is ignored without any message.
        if (!textoAniv.isEmpty() && !a.juridica) {
            QDate d = LeData(textoAniv);
            if (!d.isValid()) {
                const QStringList dm = textoAniv.split(QLatin1Char('/'));
                if (dm.size() == 2)
                    d = QDate(1992, dm.at(1).trimmed().toInt(), dm.at(0).trimmed().toInt());
            }
            if (!d.isValid())
                motivos << QStringLiteral("Aniversário \"%1\" inválido (use dd/mm/aaaa ou dd/mm).").arg(textoAniv);
            else
                aniversario = QDate(1992, d.month(), d.day()); // day and month count; the year is always 1992
        }
        if (aniversario.isValid())
            a.detalhe.insert(u"Aniv"_s, aniversario);

        // Each filled field is checked and stored in its table. The UF is checked against the
        // known states, and every text field is checked against the width of its column.
        for (const Destino &d : kDestinosCliente) {
            const QString chave = QString::fromLatin1(d.campo);
            QString valor = campo(r, chave);
            if (valor.isEmpty())
                continue;
            if (chave == u"UF") {
                valor = valor.toUpper();
                // The UF is upper-cased first, so "sp" and "SP" are the same.
                if (valor.size() != 2 || (!ufs.isEmpty() && !ufs.contains(valor))) {
                    motivos << QStringLiteral("UF \"%1\" desconhecida.").arg(valor);
                    continue;
                }
            }
            // Fields not stored in Pessoa go to Juridica or Fisica according to the kind decided
            // above.
            const QString tabela = d.pessoa ? u"Pessoa"_s : (a.juridica ? u"Juridica"_s : u"Fisica"_s);
            const QString coluna = QString::fromLatin1(d.coluna);
            const auto def = std::find_if(campos().cbegin(), campos().cend(),
                                          [&](const CampoImportacao &f) { return f.chave == chave; });
            const QString largo = excedeLargura(tabela, coluna, def->titulo, valor);
            if (!largo.isEmpty())
                motivos << largo;
            else
                (d.pessoa ? a.principal : a.detalhe).insert(coluna, valor);
        }

        // Duplicates: the same document, or an individual of the same name and birthday.
        if (docValido) {
            // A repetition inside the file is reported before a match with a registered client.
            if (const int l = documentosNoArquivo.value(doc); l > 0)
                motivos << QStringLiteral("CPF/CGC repetido no arquivo (linha %1).").arg(l);
            else if (documentos.contains(doc))
                motivos << QStringLiteral("CPF/CGC já cadastrado (cliente %1).").arg(documentos.value(doc));
        }
        // The key is the folded name plus the birthday as MMdd. For example, " Foo  Bar" born on
        // 15/03 gives "foo bar|0315". Without a valid birthday there is no key and no name check.
        const QString nomeAniv = aniversario.isValid()
                                     ? dobra(a.nome) + QLatin1Char('|') + aniversario.toString(u"MMdd"_s)
                                     : QString();
        if (!nomeAniv.isEmpty() && !a.nome.isEmpty()) {
            if (const int l = nomesNoArquivo.value(nomeAniv); l > 0)
                motivos << QStringLiteral("Cliente com o mesmo nome e aniversário na linha %1.").arg(l);
            else if (nomesAniversario.contains(nomeAniv))
                motivos << QStringLiteral("Cliente com o mesmo nome e aniversário já cadastrado.");
        }

        // All the reasons for a line are joined with spaces into one refusal. A refused line is
        // not added to the in-file duplicate indexes.
        if (!motivos.isEmpty()) {
            m_recusadas << LinhaRecusada{r.linha, motivos.join(QLatin1Char(' '))};
            continue;
        }
        if (docValido)
            documentosNoArquivo.insert(doc, r.linha);
        if (!nomeAniv.isEmpty())
            nomesNoArquivo.insert(nomeAniv, r.linha);
        m_aceitas << a;
    }
}

void Importacao::validaProcessos()
{
    // Clients by document and by name.
    QHash<QString, double> porDocumento;
    // A folded name can belong to several clients, so every key is kept and an ambiguous name can
    // be refused.
    QHash<QString, QList<double>> porNome;
    PercorreClientes(m_db, [&](double seq, const QString &nome, const QString &doc, const QDate &) {
        if (!doc.isEmpty())
            porDocumento.insert(doc, seq);
        porNome[dobra(nome)] << seq;
    });
    // Process numbers in use, compared without regard to letter case.
    QSet<QString> numeros;
    {
        Query q(m_db, u"SELECT NroProcesso FROM Processo"_s);
        for (q.open(); !q.eof(); q.next())
            numeros.insert(q.asString(u"NroProcesso"_s).trimmed().toLower());
    }
    // Catalog rows by name; the blank row stands for a name not given.
    QHash<QString, QHash<QString, int>> catalogos;
    for (const CatalogoImportacao &c : Catalogos()) {
        // Table and column names come from the fixed catalog list, not from the file.
        Query q(m_db, QStringLiteral("SELECT %1 AS Seq, %2 AS Nome FROM %3").arg(c.chave, c.coluna, c.tabela));
        QHash<QString, int> &nomes = catalogos[c.campo];
        for (q.open(); !q.eof(); q.next()) {
            const QString n = dobra(q.asString(u"Nome"_s));
            // The first row with a given folded name gives the key, and later rows with the same
            // name are ignored.
            if (!n.isEmpty() && !nomes.contains(n))
                nomes.insert(n, q.asInteger(u"Seq"_s));
        }
    }

    QHash<QString, int> numerosNoArquivo;
    const QString pastaTitulo = u"Pasta"_s;
    for (const csv::Registro &r : std::as_const(m_registros)) {
        QStringList motivos;
        Aceita a;
        a.linha = r.linha;
        a.nome = campo(r, u"NroProcesso"_s);
        // Numbers are compared in lower case and against trimmed registered numbers. For example,
        // "abc-1" in the file matches "ABC-1 " in the database.
        const QString numero = a.nome.toLower();
        // Only the first problem with the number is reported. The number is stored only when it
        // passes all checks.
        if (a.nome.isEmpty()) {
            motivos << QStringLiteral("Número do processo não informado.");
        } else if (const int l = numerosNoArquivo.value(numero); l > 0) {
            motivos << QStringLiteral("Número de processo repetido no arquivo (linha %1).").arg(l);
        } else if (numeros.contains(numero)) {
            motivos << QStringLiteral("Número de processo já cadastrado.");
        } else if (const QString largo = excedeLargura(u"Processo"_s, u"NroProcesso"_s, u"Número"_s, a.nome);
                   !largo.isEmpty()) {
            motivos << largo;
        } else {
            a.principal.insert(u"NroProcesso"_s, a.nome);
        }

        // The client: by document when given, else by name.
        const QString textoDoc = campo(r, u"CPFCGC"_s), nome = campo(r, u"Cliente"_s);
        // When a document is given, the name column is not consulted, even if the document fails.
        if (!textoDoc.isEmpty()) {
            const QString doc = digitosDocumento(textoDoc);
            if (doc.isEmpty())
                motivos << QStringLiteral("CPF/CGC do cliente \"%1\" inválido.").arg(textoDoc);
            else if (!porDocumento.contains(doc))
                motivos << QStringLiteral("Nenhum cliente cadastrado com o CPF/CGC %1.").arg(textoDoc);
            else
                a.cliente = porDocumento.value(doc);
        } else if (!nome.isEmpty()) {
            // For example, two registered clients both folding to "foo bar" refuse the line with
            // "Há 2 clientes…", and the user is asked to add the document.
            const QList<double> achados = porNome.value(dobra(nome));
            if (achados.isEmpty())
                motivos << QStringLiteral("Cliente \"%1\" não cadastrado.").arg(nome);
            else if (achados.size() > 1)
                motivos << QStringLiteral("Há %1 clientes com o nome \"%2\"; informe o CPF/CGC.")
                               .arg(achados.size())
                               .arg(nome);
            else
                a.cliente = achados.first();
        } else {
            motivos << QStringLiteral("Cliente não informado.");
        }

        QList<std::pair<QString, QString>> nomesNovos; // catalog name, name as written
        for (const CatalogoImportacao &c : Catalogos()) {
            const QString valor = campo(r, c.campo).simplified();
            if (valor.isEmpty())
                continue;
            const QString dobrado = dobra(valor);
            // A known name stores its catalog key in the process column. An unknown name that fits
            // is kept in a.novos, folded, until writing or refusal decides what to do with it.
            if (const int seq = catalogos.value(c.campo).value(dobrado, -1); seq >= 0) {
                a.principal.insert(c.colunaProcesso, seq);
            } else if (const QString largo = excedeLargura(c.tabela, c.coluna, c.nome, valor); !largo.isEmpty()) {
                motivos << largo;
            } else {
                // a.novos is keyed by field, while nomesNovos and m_desconhecidos use the
                // catalog's display name.
                a.novos.insert(c.campo, dobrado);
                nomesNovos.append({c.nome, valor});
            }
        }

        const QString textoData = campo(r, u"Distribuida"_s);
        if (!textoData.isEmpty()) {
            const QDate d = LeData(textoData);
            if (!d.isValid())
                motivos << QStringLiteral("Data de distribuição \"%1\" inválida (use dd/mm/aaaa).").arg(textoData);
            else
                a.principal.insert(u"Distribuida"_s, d);
        }
        const QString textoValor = campo(r, u"ValorCausa"_s);
        double valor = 0;
        if (!textoValor.isEmpty()) {
            bool ok = false;
            // ok false or a non-finite result is refused as unreadable. A negative value is
            // refused separately.
            valor = LeValor(textoValor, &ok);
            if (!ok || !std::isfinite(valor))
                motivos << QStringLiteral("Valor da causa \"%1\" inválido (use 1.234,56).").arg(textoValor);
            else if (valor < 0)
                motivos << QStringLiteral("Valor da causa \"%1\" negativo.").arg(textoValor);
        }
        // ValorCausa is always written, as 0 when the column is empty.
        a.principal.insert(u"ValorCausa"_s, valor);
        if (const QString pasta = campo(r, pastaTitulo); !pasta.isEmpty()) {
            if (const QString largo = excedeLargura(u"Processo"_s, u"Pasta"_s, pastaTitulo, pasta); !largo.isEmpty())
                motivos << largo;
            else
                a.principal.insert(u"Pasta"_s, pasta);
        }

        if (!motivos.isEmpty()) {
            m_recusadas << LinhaRecusada{r.linha, motivos.join(QLatin1Char(' '))};
            continue;
        }
        // Only accepted numbers count as taken for later lines of the file.
        numerosNoArquivo.insert(numero, r.linha);
        // Only the names of accepted lines are offered for creation, as first written.
        for (const auto &[catalogo, valor] : nomesNovos)
            if (!m_desconhecidos[catalogo].contains(dobra(valor)))
                m_desconhecidos[catalogo].insert(dobra(valor), valor);
        m_aceitas << a;
    }
}

// For each catalog title, the new names to create, in their first written spelling and ordered by
// folded name.
QMap<QString, QStringList> Importacao::catalogosDesconhecidos() const
{
    QMap<QString, QStringList> m;
    for (auto it = m_desconhecidos.cbegin(); it != m_desconhecidos.cend(); ++it)
        m.insert(it.key(), it.value().values());
    return m;
}

QList<LinhaRecusada> Importacao::recusadas() const
{
    // The refusals from valida, plus, when catalog names are not being created, every accepted
    // line that uses a new name. The result is sorted by file line.
    QList<LinhaRecusada> todas = m_recusadas;
    if (!m_criarCatalogos)
        for (const Aceita &a : m_aceitas) {
            QStringList motivos;
            for (const CatalogoImportacao &c : Catalogos())
                if (a.novos.contains(c.campo))
                    motivos << QStringLiteral("%1 \"%2\" não %3.")
                                   .arg(c.nome, m_desconhecidos.value(c.nome).value(a.novos.value(c.campo)),
                                        c.feminino ? u"cadastrada"_s : u"cadastrado"_s);
            if (!motivos.isEmpty())
                todas << LinhaRecusada{a.linha, motivos.join(QLatin1Char(' '))};
        }
    std::sort(todas.begin(), todas.end(), [](const LinhaRecusada &x, const LinhaRecusada &y) { return x.linha < y.linha; });
    return todas;
}

int Importacao::aceitas() const
{
    if (m_criarCatalogos)
        return int(m_aceitas.size());
    // Without catalog creation, lines that need a new name are not counted, matching the lines
    // gravaProcessos skips and recusadas lists.
    return int(std::count_if(m_aceitas.cbegin(), m_aceitas.cend(), [](const Aceita &a) { return a.novos.isEmpty(); }));
}

QList<QStringList> Importacao::relatorioRecusadas() const
{
    QList<QStringList> linhas;
    // The first row is "Linha", "Motivo" and the file's own titles. Each refused line then repeats
    // its original fields under them, so the report can be corrected and imported again.
    linhas << (QStringList{u"Linha"_s, u"Motivo"_s} + m_cabecalho);
    // The pointers point into m_registros and are valid only while the records are not reloaded.
    QHash<int, const csv::Registro *> porLinha;
    for (const csv::Registro &r : m_registros)
        porLinha.insert(r.linha, &r);
    for (const LinhaRecusada &l : recusadas()) {
        QStringList campos{QString::number(l.linha), l.motivo};
        if (const csv::Registro *r = porLinha.value(l.linha))
            campos += r->campos;
        linhas << campos;
    }
    return linhas;
}

QString Importacao::resumo() const
{
    const int recusadasN = int(recusadas().size());
    // For example, with 3 written and one refusal this gives "3 clientes importados, 1 linha
    // recusada".
    const QString oque = m_tipo == TipoImportacao::Clientes ? (m_gravados == 1 ? u"cliente importado"_s : u"clientes importados"_s)
                                                            : (m_gravados == 1 ? u"processo importado"_s : u"processos importados"_s);
    return QStringLiteral("%1 %2, %3 %4").arg(m_gravados).arg(oque).arg(recusadasN).arg(recusadasN == 1 ? u"linha recusada"_s : u"linhas recusadas"_s);
}

// ---- writing ------------------------------------------------------------------------------

bool Importacao::grava(const std::function<bool(int, int)> &progresso)
{
    // The count is reset here and again on any failure or cancel, so resumo reports nothing
    // written unless the commit happened.
    m_gravados = 0;
    if (!Dados)
        throw StoreError(store::Condition::Other, QStringLiteral("O módulo de dados não está aberto."));
    // The configuration is reread before the transaction, so the defaults applied to each new
    // record are the current ones.
    Dados->Configuracao().Le(); // the defaults of new records as they stand now
    try {
        store::Transaction tx(m_db);
        if (m_tipo == TipoImportacao::Clientes)
            gravaClientes(progresso);
        else
            gravaProcessos(progresso);
        // Commit happens only after every line is written. A cancel or an exception leaves the
        // block without it.
        tx.commit();
    } catch (const Cancelado &) {
        m_gravados = 0;
        return false;
    } catch (...) {
        m_gravados = 0;
        throw;
    }
    return true;
}

namespace {

// A failure names the line it stopped on.
[[noreturn]] void falhaNaLinha(int linha, const StoreError &e)
{
    // Keeps the condition and detail of the store error and prefixes the message, for example
    // "Linha 12: …".
    throw StoreError(e.condition(), QStringLiteral("Linha %1: %2").arg(linha).arg(e.message()), e.detail());
}

void avanca(const std::function<bool(int, int)> &progresso, int feitos, int total)
{
    // With no callback there is nothing to cancel. A callback answering false throws, and grava
    // catches that as a cancel.
    if (progresso && !progresso(feitos, total))
        throw Cancelado{};
}

} // namespace

void Importacao::gravaClientes(const std::function<bool(int, int)> &progresso)
{
    // The three tables are opened once and reused for every line.
    Table pessoa(m_db, u"Pessoa"_s), fisica(m_db, u"Fisica"_s), juridica(m_db, u"Juridica"_s);
    for (Table *t : {&pessoa, &fisica, &juridica})
        t->open();
    const int total = int(m_aceitas.size());
    for (int i = 0; i < total; ++i) {
        // Progress is reported with the count done before each line, and once more with total of
        // total at the end.
        avanca(progresso, i, total);
        const Aceita &a = m_aceitas.at(i);
        Table &detalhe = a.juridica ? juridica : fisica;
        try {
            // The new key is taken from the data module and shared by the Pessoa row and its
            // Fisica or Juridica row.
            const double seq = Dados->ProximoSeqPessoa();
            pessoa.insert();
            // Defaults are applied before the line's values, so values from the file override
            // them.
            PadroesPessoa(pessoa, a.juridica);
            pessoa.setValue(u"SeqPessoa"_s, seq);
            for (auto it = a.principal.cbegin(); it != a.principal.cend(); ++it)
                pessoa.setValue(it.key(), it.value());
            // Pessoa is posted before the detail row, which carries the same SeqPessoa.
            pessoa.post();
            detalhe.insert();
            detalhe.setValue(u"SeqPessoa"_s, seq);
            PadroesDetalhe(detalhe, a.juridica);
            for (auto it = a.detalhe.cbegin(); it != a.detalhe.cend(); ++it)
                detalhe.setValue(it.key(), it.value());
            detalhe.post();
            Dados->GravaLog(1, (a.juridica ? kPessoaJuridica : kPessoaFisica).prefixoLog + a.nome);
        } catch (const StoreError &e) {
            // Any pending edit on either table is dropped before the error, now naming the file
            // line, is thrown again.
            pessoa.cancel();
            detalhe.cancel();
            falhaNaLinha(a.linha, e);
        }
        // The count rises only after both rows and the audit entry succeed.
        ++m_gravados;
    }
    avanca(progresso, total, total);
}

void Importacao::gravaProcessos(const std::function<bool(int, int)> &progresso)
{
    // The catalog names asked for, created first, each as a quick addition
    // of the process screen would.
    QHash<QString, QHash<QString, int>> criados; // field -> folded name -> key
    const int total = int(m_aceitas.size());
    // New catalog rows are created before any process, so the process rows can point to their
    // keys.
    if (m_criarCatalogos) {
        TConfiguracao &config = Dados->Configuracao();
        for (const CatalogoImportacao &c : Catalogos()) {
            const QMap<QString, QString> nomes = m_desconhecidos.value(c.nome);
            if (nomes.isEmpty())
                continue;
            Table t(m_db, c.tabela);
            t.open();
            for (auto it = nomes.cbegin(); it != nomes.cend(); ++it) {
                // Progress stays at 0 while catalogs are created, but the user can still cancel
                // here.
                avanca(progresso, 0, total);
                t.insert();
                t.setValue(c.coluna, it.value());
                // New opposing parties get the configured default city, state and area code.
                if (c.tabela == u"contra") {
                    t.setValue(u"Cidade"_s, config.valor(u"CidadeDefault"_s));
                    t.setValue(u"UF"_s, config.valor(u"UFDefault"_s));
                    t.setValue(u"DDD"_s, config.valor(u"DDDDefault"_s));
                }
                t.post();
                // The key is read back from the posted row and indexed by folded name, the same
                // form kept in a.novos.
                criados[c.campo].insert(it.key(), t.asInteger(c.chave));
                Dados->GravaLog(1, c.prefixoLog + it.value());
            }
        }
    }

    // The process and its client through the data module's openings, whose
    // events give the defaults of a new process, its audit row and the
    // copies in ProcAux.
    Table &proc = *Dados->tblprocesso;
    Table &aux = *Dados->tblprocaux;
    // Only tables that were not already open are opened, and fecha closes only those, leaving any
    // other use of the data module's tables as it was.
    const bool abriuProc = !proc.isActive(), abriuAux = !aux.isActive();
    if (abriuProc)
        proc.open();
    if (abriuAux)
        aux.open();
    // Runs on success and on failure: it drops unposted edits and closes only what this method
    // opened.
    auto fecha = [&] {
        if (aux.isEditing())
            aux.cancel();
        if (proc.isEditing())
            proc.cancel();
        if (abriuAux)
            aux.close();
        if (abriuProc)
            proc.close();
    };
    try {
        for (int i = 0; i < total; ++i) {
            avanca(progresso, i, total);
            const Aceita &a = m_aceitas.at(i);
            // Without catalog creation, lines with new names are skipped, and recusadas reports
            // them instead.
            if (!m_criarCatalogos && !a.novos.isEmpty())
                continue;
            try {
                const double seq = Dados->ProximoSeqProcesso();
                proc.insert();
                proc.setValue(u"SeqProcesso"_s, seq);
                for (auto it = a.principal.cbegin(); it != a.principal.cend(); ++it)
                    proc.setValue(it.key(), it.value());
                for (const CatalogoImportacao &c : Catalogos())
                    if (a.novos.contains(c.campo))
                        proc.setValue(c.colunaProcesso, criados.value(c.campo).value(a.novos.value(c.campo)));
                aux.insert();
                aux.setValue(u"SeqProcesso"_s, seq);
                // The process's only client link is the client found by document or name during
                // the check.
                aux.setValue(u"SeqPessoa"_s, a.cliente);
                aux.setValue(u"Cabeca"_s, kCabeca); // the only client is the head client
                // Both rows are filled before either is posted, and Processo is posted before
                // ProcAux.
                proc.post();
                aux.post();
            } catch (const StoreError &e) {
                // The error is thrown again with the file line, and the outer handler closes the
                // tables before passing it on.
                falhaNaLinha(a.linha, e);
            }
            ++m_gravados;
        }
        avanca(progresso, total, total);
    } catch (...) {
        fecha();
        throw;
    }
    fecha();
}

} // namespace tvx
