// Indices and their figures written straight into the tables for the finance suites.
#pragma once

#include "store/database.h"

#include <QDate>
#include <QTime>

namespace tvx::test {

// Takes the day first and the year last, then hands them to QDate in year, month, day order, so
// d(15, 5, 2024) is 15 May 2024.
inline QDate d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

// Writes both flags as the strings "S" and "N", not as booleans. An index written with percentual
// false is the kind the suites treat as a reference value, for example 100 in March and 110 in
// May.
inline void GravaIndice(store::Database &db, double seq, const QString &descricao, bool diario, bool percentual = true)
{
    db.exec(QStringLiteral("INSERT INTO Indice (SeqIndice, Descricao, Diario, Percentual) VALUES (?, ?, ?, ?)"),
            {seq, descricao, diario ? QStringLiteral("S") : QStringLiteral("N"),
             percentual ? QStringLiteral("S") : QStringLiteral("N")});
}

// Writes one figure for each index, year and month. A month the caller skips gets no row at all,
// which is how the suites build a month without figures.
inline void GravaMensal(store::Database &db, double seq, int ano, int mes, double correcao)
{
    db.exec(QStringLiteral("INSERT INTO IndiceM (SeqIndice, Ano, Mes, Correcao) VALUES (?, ?, ?, ?)"),
            {seq, ano, mes, correcao});
}

// Writes one figure for each index and day. The suites use this for indices written with diario
// true.
inline void GravaDiaria(store::Database &db, double seq, const QDate &data, double correcao)
{
    db.exec(QStringLiteral("INSERT INTO IndiceD (SeqIndice, Data, Correcao) VALUES (?, ?, ?)"), {seq, data, correcao});
}

// A client with its processes (number, claim value) as the client and process screens leave them.
inline void GravaCliente(store::Database &db, double seq, const QString &nome, bool juridica = false)
{
    // Juridica is bound as a boolean, unlike the "S"/"N" flags of Indice.
    db.exec(QStringLiteral("INSERT INTO Pessoa (SeqPessoa, Nome, Juridica) VALUES (?, ?, ?)"), {seq, nome, juridica});
}

// A cliente of zero or below writes the process alone, with no ProcAux link. Otherwise the client
// is linked as head ('S') with Morto false, and the link row repeats the process number.
inline void GravaProcesso(store::Database &db, double seq, const QString &nro, double cliente, double valorCausa = 0)
{
    db.exec(QStringLiteral("INSERT INTO Processo (SeqProcesso, NroProcesso, ValorCausa) VALUES (?, ?, ?)"),
            {seq, nro, valorCausa});
    if (cliente > 0)
        db.exec(QStringLiteral("INSERT INTO ProcAux (SeqProcesso, SeqPessoa, Cabeca, NroProcesso, Morto) "
                               "VALUES (?, ?, 'S', ?, ?)"),
                {seq, cliente, nro, false});
}

inline void GravaLancamento(store::Database &db, double pessoa, double processo, double indice, const QDate &data,
                            double valor, bool credito, const QString &texto = QString())
{
    // An empty texto is bound as a null QVariant, so Discriminacao stays NULL rather than an empty
    // string. credito goes into the Lancamento column: true for a credit, false for a debit.
    db.exec(QStringLiteral("INSERT INTO Lancamen (SeqPessoa, SeqProcesso, SeqIndice, Data, Discriminacao, Valor, "
                           "Lancamento) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {pessoa, processo, indice, data, texto.isEmpty() ? QVariant() : QVariant(texto), valor, credito});
}

// A lawyer (a user with an hourly rate) and a fee of one kind.
inline void GravaAdvogado(store::Database &db, int seq, const QString &nome, double taxa)
{
    // Honorarios holds the hourly rate used to price per-hour fees.
    db.exec(QStringLiteral("INSERT INTO Usuario (SeqUsuario, Nome, Honorarios) VALUES (?, ?, ?)"), {seq, nome, taxa});
}

inline void GravaHonorario(store::Database &db, int usuario, double processo, const QDate &data, int tipo, double valor,
                           double percentual = 0, const QTime &inicio = QTime(0, 0), const QTime &fim = QTime(0, 0),
                           const QString &historico = QStringLiteral("tarefa"))
{
    // Only the listed columns are written, so Total stays null. Start and end hours default to
    // midnight and the history defaults to "tarefa".
    db.exec(QStringLiteral("INSERT INTO Honora (SeqUsuario, SeqProcesso, Data, Tipo, Valor, Percentual, HoraInic, "
                           "HoraFim, Historico) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {usuario, processo, data, tipo, valor, percentual, inicio, fim, historico});
}

} // namespace tvx::test
