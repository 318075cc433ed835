// Indices and their figures written straight into the tables for the finance suites.
#pragma once

#include "store/database.h"

#include <QDate>

namespace tvx::test {

inline QDate d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

inline void GravaIndice(store::Database &db, double seq, const QString &descricao, bool diario, bool percentual = true)
{
    db.exec(QStringLiteral("INSERT INTO Indice (SeqIndice, Descricao, Diario, Percentual) VALUES (?, ?, ?, ?)"),
            {seq, descricao, diario ? QStringLiteral("S") : QStringLiteral("N"),
             percentual ? QStringLiteral("S") : QStringLiteral("N")});
}

inline void GravaMensal(store::Database &db, double seq, int ano, int mes, double correcao)
{
    db.exec(QStringLiteral("INSERT INTO IndiceM (SeqIndice, Ano, Mes, Correcao) VALUES (?, ?, ?, ?)"),
            {seq, ano, mes, correcao});
}

inline void GravaDiaria(store::Database &db, double seq, const QDate &data, double correcao)
{
    db.exec(QStringLiteral("INSERT INTO IndiceD (SeqIndice, Data, Correcao) VALUES (?, ?, ?)"), {seq, data, correcao});
}

} // namespace tvx::test
