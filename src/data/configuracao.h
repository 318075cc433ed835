// The one accessor of the configuration row (the single row of Config):
// the office's data, the report header, the defaults new records take and
// the general settings. Everyone reads the row through it; the
// configuration screen edits it under the record lock and says so with
// Gravou(), and whoever shows a value (the main window's caption,
// an open screen's defaults) follows the Mudou() signal.
#pragma once

#include <QDate>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <memory>

namespace tvx {

namespace store {
class Database;
class Table;
} // namespace store

struct TSessao;

class TConfiguracao : public QObject {
    Q_OBJECT
public:
    explicit TConfiguracao(store::Database &db, QObject *parent = nullptr);
    ~TConfiguracao() override;

    store::Database &db() const { return m_db; }

    // Reads the row again (another workstation may have changed it), creating
    // it with the office defaults when the table is empty. Emits Mudou() when
    // a value differs from the last reading.
    void Le();

    // Values of the last reading (Le() runs on first use). Names are
    // case-insensitive; a missing row or column reads as null.
    QVariant valor(const QString &campo);
    QString texto(const QString &campo);
    double numero(const QString &campo);
    int inteiro(const QString &campo);
    bool logico(const QString &campo, bool seNulo = false);
    QDate data(const QString &campo);
    bool nulo(const QString &campo);

    // The settings the session keeps from the row (read at start-up and at
    // every login).
    void AplicaNaSessao(TSessao &sessao);

    // The configuration screen saved: read the row again and tell everyone.
    void Gravou();

signals:
    void Mudou();

private:
    void garanteLido();

    store::Database &m_db;
    QHash<QString, QVariant> m_linha; // lower-case column name -> value
    bool m_lido = false;
};

// The data directory: the folder of the database file, or the program's
// data folder when the database lives on a server.
QString ObtemAliasPath(const store::Database &db);

} // namespace tvx
