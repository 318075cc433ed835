// A query with named parameters (":SeqPessoa"), browsed like an opening.
// Rows are read from the engine as the browse reaches them. Table names
// may be written as their old file names ("Processo.DB"); they are read as
// the bare table name.
#pragma once

#include "store/database.h"

#include <QDate>
#include <QTime>

namespace tvx::store {

class Query {
public:
    explicit Query(Database &db, const QString &sql = {});

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }
    void setParam(const QString &name, const QVariant &value);
    void clearParams() { m_params.clear(); }

    // Runs a SELECT and goes to its first row.
    void open();
    void close();
    bool isActive() const { return m_active; }
    // Runs a statement that returns no rows; gives the rows it affected.
    int exec();

    void first();
    void next();
    void prior();
    void last();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recordCount(); // reads every row
    int recNo() const { return m_pos; }

    QStringList fieldNames() const { return m_names; }
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    QVariant value(const QString &name) const;
    QVariant value(int column) const;
    bool isNull(const QString &name) const;
    QString asString(const QString &name) const;
    double asFloat(const QString &name) const;
    int asInteger(const QString &name) const;
    bool asBoolean(const QString &name) const;
    QDate asDate(const QString &name) const;
    QTime asTime(const QString &name) const;

    // Old file names ("Processo.DB") become bare table names.
    static QString portableSql(const QString &sql);

private:
    int fieldIndex(const QString &name) const;
    bool fetchMore();
    void bindAll(QSqlQuery &q);

    Database &m_db;
    QString m_sql;
    QList<QPair<QString, QVariant>> m_params;
    QSqlQuery m_query;
    bool m_active = false;
    bool m_exhausted = true;
    QStringList m_names;
    QList<ColType> m_types;
    QList<bool> m_typed;
    QList<QVariantList> m_rows;
    int m_pos = -1;
    bool m_bof = true, m_eof = true;
};

} // namespace tvx::store
