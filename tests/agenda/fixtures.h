// Holidays written straight into Feriado for the agenda suites.
#pragma once

#include "store/table.h"

#include <QDate>

namespace tvx::test {

inline QDate d(int dia, int mes, int ano)
{
    return QDate(ano, mes, dia);
}

// Returns the new record's SeqFeriado.
inline int GravaFeriado(store::Database &db, int dia, int mes, int ano, bool fixo, const QString &descricao)
{
    store::Table t(db, QStringLiteral("Feriado"));
    t.open();
    t.append();
    t.setValue(QStringLiteral("Dia"), dia);
    t.setValue(QStringLiteral("Mes"), mes);
    t.setValue(QStringLiteral("Ano"), ano);
    t.setValue(QStringLiteral("Fixo"), fixo);
    t.setValue(QStringLiteral("Descricao"), descricao);
    t.post();
    return t.asInteger(QStringLiteral("SeqFeriado"));
}

} // namespace tvx::test
