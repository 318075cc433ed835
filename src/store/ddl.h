// SQL data definition generated from the schema declarations.
#pragma once

#include "store/schema.h"
#include "store/values.h"

#include <QStringList>

namespace tvx::store {

// Name of an index in the database: index names are global there, so the
// table name goes in front ("agenda_indprocdata").
QString sqlIndexName(const TableDef &table, const IndexDef &index);

QString sqlColumnType(Engine engine, const ColumnDef &column, bool primaryKeyAlone);
// The type of a sort-key column: plain text compared byte by byte.
QString sortKeyColumnType(Engine engine);
// The column an index or an ORDER BY uses for a column: its sort key for a
// text column that has one, else the column itself.
QString orderColumnName(const TableDef &table, const QString &column);

// The columns of an index in storage order: its own, then the primary key
// columns it lacks, so that every index gives a total order.
QList<IndexColumn> fullIndexColumns(const TableDef &table, const IndexDef *index);

// CREATE TABLE and its CREATE INDEX statements (IF NOT EXISTS).
QStringList createTableSql(Engine engine, const TableDef &table, bool temporary = false);
QStringList createIndexSql(Engine engine, const TableDef &table);
// ALTER TABLE ... ADD COLUMN for a column added in a later schema version.
QString addColumnSql(Engine engine, const TableDef &table, const ColumnDef &column);

// The store's own objects: schema version, workstations, record locks,
// case folding on PostgreSQL.
QStringList internalSql(Engine engine);
// Triggers refusing to delete a master row that has detail rows.
QStringList restrictionSql(Engine engine, const Schema &schema);

// The marker the restriction triggers put in their error text.
inline constexpr const char *kDetailMarker = "tvx_detalhe";

} // namespace tvx::store
