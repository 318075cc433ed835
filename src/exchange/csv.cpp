/*
 * Turns spreadsheet CSV bytes into records, and rows back into a file. Reading runs
 * DetectaCodificacao, Decodifica, DetectaSeparador and then Le on the text. Writing quotes each
 * row through Linha, joins the rows in Arquivo and saves them with Grava; the rows often come from
 * LinhasDoModelo. Linha quotes every field that Le would otherwise split or trim.
 */
#include "exchange/csv.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace tvx::csv {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five codes it
// leaves undefined are kept as the C1 control of the same number.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

Codificacao DetectaCodificacao(const QByteArray &bytes)
{
    if (bytes.startsWith(kBom))
        return Codificacao::Utf8;
    // Valid UTF-8: every byte above 0x7F belongs to a well-formed sequence.
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = b[i];
        // The number of continuation bytes the lead byte c calls for, or -1 when c cannot start a
        // sequence (0x80..0xC1, or above 0xF4).
        const int seguintes = c < 0x80 ? 0 : (c >= 0xC2 && c <= 0xDF) ? 1 : (c >= 0xE0 && c <= 0xEF) ? 2
                                                                    : (c >= 0xF0 && c <= 0xF4) ? 3 : -1;
        // A sequence cut off by the end of the data also means Windows-1252: with n = 3 and 0xE2
        // at i = 1, 1 + 2 >= 3. The added 1 keeps a plain ASCII byte from ever meeting the test.
        if (seguintes < 0 || i + seguintes >= n + (seguintes == 0))
            return Codificacao::Windows1252;
        for (int k = 1; k <= seguintes; ++k)
            if ((b[i + k] & 0xC0) != 0x80)
                return Codificacao::Windows1252;
        i += 1 + seguintes;
    }
    return Codificacao::Utf8;
}

QString Decodifica(const QByteArray &bytes, Codificacao codificacao)
{
    if (codificacao == Codificacao::Utf8)
        return QString::fromUtf8(bytes.startsWith(kBom) ? bytes.mid(kBom.size()) : bytes);
    QString texto;
    // Each byte becomes exactly one character, so the text is sized once and filled in place.
    texto.resize(bytes.size());
    QChar *saida = texto.data();
    // Bytes outside 0x80..0x9F keep their own code, as in Latin-1; those inside take the table's
    // character.
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *saida++ = (b >= 0x80 && b < 0xA0) ? QChar(kFaixa80[b - 0x80]) : QChar(b);
    }
    return texto;
}

QChar DetectaSeparador(const QString &texto)
{
    int pontoEVirgula = 0, virgula = 0, linhas = 0;
    bool aspas = false;
    for (const QChar c : texto) {
        if (c == QLatin1Char('"'))
            aspas = !aspas;
        else if (aspas)
            continue;
        else if (c == QLatin1Char(';'))
            ++pontoEVirgula;
        else if (c == QLatin1Char(','))
            ++virgula;
        else if (c == QLatin1Char('\n') && ++linhas >= 20)
            break;
    }
    // Only line breaks outside quotes count toward the 20-line limit; a tie, including zero of
    // each, picks ';'.
    return virgula > pontoEVirgula ? QLatin1Char(',') : QLatin1Char(';');
}

QList<Registro> Le(const QString &texto, QChar separador)
{
    QList<Registro> registros;
    Registro atual;
    QString campo;
    bool aspas = false;     // inside a quoted field
    bool foiCitado = false; // the field began with a quote
    // linha counts the physical lines read so far, including breaks inside quoted fields, so each
    // record knows the line it started on.
    int linha = 1;
    atual.linha = 1;

    auto fechaCampo = [&] {
        // Unquoted fields are trimmed; a quoted one keeps its spaces, along with any text typed
        // after its closing quote.
        atual.campos << (foiCitado ? campo : campo.trimmed());
        campo.clear();
        foiCitado = false;
    };
    auto fechaRegistro = [&](int proximaLinha) {
        fechaCampo();
        // A row of empty cells is a blank line of the spreadsheet.
        if (std::any_of(atual.campos.cbegin(), atual.campos.cend(), [](const QString &c) { return !c.isEmpty(); }))
            registros << atual;
        atual = Registro{proximaLinha, {}};
    };

    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (aspas) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && texto.at(i + 1) == QLatin1Char('"')) {
                    campo += c;
                    ++i;
                } else {
                    aspas = false;
                }
            } else {
                if (c == QLatin1Char('\n'))
                    ++linha;
                if (!(c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n')))
                    campo += c; // CR LF inside a field is one line break
            }
            continue;
        }
        // A quote opens a quoted field only when nothing but blanks precedes it in the field, and
        // only once; those blanks are dropped. Anywhere else it is an ordinary character, so ab"c
        // stays as typed.
        if (c == QLatin1Char('"') && campo.trimmed().isEmpty() && !foiCitado) {
            campo.clear();
            aspas = foiCitado = true;
        } else if (c == separador) {
            fechaCampo();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++linha;
            fechaRegistro(linha);
        } else {
            campo += c;
        }
    }
    // Closes the last record even without a final line break; an empty trailing record is dropped
    // as blank, so empty text gives no records.
    fechaRegistro(linha);
    return registros;
}

QString Linha(const QStringList &campos, QChar separador)
{
    QStringList saida;
    saida.reserve(campos.size());
    for (const QString &campo : campos) {
        // Besides separators, quotes and line breaks, a leading or trailing blank forces quotes,
        // since Le would trim it from an unquoted field.
        const bool cita = campo.contains(separador) || campo.contains(QLatin1Char('"'))
                          || campo.contains(QLatin1Char('\n')) || campo.contains(QLatin1Char('\r'))
                          || (!campo.isEmpty() && (campo.front().isSpace() || campo.back().isSpace()));
        if (!cita) {
            saida << campo;
            continue;
        }
        QString c = campo;
        c.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        saida << QLatin1Char('"') + c + QLatin1Char('"');
    }
    return saida.join(separador);
}

QByteArray Arquivo(const QList<QStringList> &linhas)
{
    QString texto;
    for (const QStringList &l : linhas)
        texto += Linha(l) + QStringLiteral("\r\n");
    return kBom + texto.toUtf8();
}

bool Grava(const QString &caminho, const QList<QStringList> &linhas, QString *erro)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(Arquivo(linhas)) < 0 || !arquivo.commit()) {
        if (erro)
            *erro = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(caminho, arquivo.errorString());
        return false;
    }
    return true;
}

QList<QStringList> LinhasDoModelo(QAbstractItemModel &modelo, QList<int> colunas)
{
    // fetchMore must finish before rowCount is read, or only the rows already loaded would be
    // written.
    while (modelo.canFetchMore({}))
        modelo.fetchMore({});
    // colunas is a copy, so filling it with every column leaves the caller's list unchanged.
    if (colunas.isEmpty())
        for (int c = 0; c < modelo.columnCount(); ++c)
            colunas << c;
    QStringList titulos;
    for (const int c : std::as_const(colunas))
        titulos << modelo.headerData(c, Qt::Horizontal).toString();
    QList<QStringList> linhas{titulos};
    linhas.reserve(modelo.rowCount() + 1);
    for (int r = 0; r < modelo.rowCount(); ++r) {
        QStringList celulas;
        for (const int c : std::as_const(colunas)) {
            const QModelIndex i = modelo.index(r, c);
            // A cell with any check state becomes Sim only when its state is Qt::Checked; a partly
            // checked cell counts as Não.
            const QVariant marca = i.data(Qt::CheckStateRole);
            celulas << (marca.isValid() ? (marca.toInt() == Qt::Checked ? QStringLiteral("Sim") : QStringLiteral("Não"))
                                        : i.data(Qt::DisplayRole).toString());
        }
        linhas << celulas;
    }
    return linhas;
}

} // namespace tvx::csv
