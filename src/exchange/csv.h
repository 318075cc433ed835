// Reading and writing CSV files as spreadsheets write them.
//
// A file comes as UTF-8 (with or without a byte-order mark) or as
// Windows-1252, the code page a Brazilian spreadsheet saves in; fields are
// separated by ';' (the Brazilian default, as the comma is the decimal
// separator) or ','; a field in double quotes may hold separators, line
// breaks and doubled quotes. What the program writes is UTF-8 with a BOM and
// ';', so a spreadsheet opens it with its accents right.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemModel;

namespace tvx::csv {

enum class Codificacao { Utf8, Windows1252 };

// UTF-8 when the bytes carry a BOM or are valid UTF-8; Windows-1252 otherwise.
Codificacao DetectaCodificacao(const QByteArray &bytes);
// The text of the bytes (a UTF-8 BOM left out).
QString Decodifica(const QByteArray &bytes, Codificacao codificacao);

// ';' or ',': the one found more often outside quotes in the first lines;
// ';' when neither is.
QChar DetectaSeparador(const QString &texto);

// One record of the file and the line of the file it starts on (1 = first).
struct Registro {
    int linha = 0;
    QStringList campos;
};

// The records of the text; blank lines are skipped. A quote left open runs
// to the end of the text.
QList<Registro> Le(const QString &texto, QChar separador);

// A record as one line (no line break), fields quoted where they must be.
QString Linha(const QStringList &campos, QChar separador = QLatin1Char(';'));
// The whole file: UTF-8 with a BOM, ';', lines ended by CR LF.
QByteArray Arquivo(const QList<QStringList> &linhas);
// Writes Arquivo() to the path; false with the Portuguese reason in *erro.
bool Grava(const QString &caminho, const QList<QStringList> &linhas, QString *erro = nullptr);

// What a list shows: the titles of its columns, then every row (a lazy model
// is read to its end) with the texts of its cells, in the model's order;
// check boxes as "Sim"/"Não". Only the columns given, in that order (all
// of them when none is given).
QList<QStringList> LinhasDoModelo(QAbstractItemModel &modelo, QList<int> colunas = {});

} // namespace tvx::csv
