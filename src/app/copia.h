// The office's backup: the reminder at login once DiasBackup days have
// passed since UltimoBackup, and "Cópia de segurança..." of the Sistema menu.
// On SQLite the copy is taken with SQLite's online backup on a connection of
// its own, so it is one consistent snapshot while other workstations keep
// writing; on PostgreSQL the server's own backups apply.
#pragma once

#include <QDate>
#include <QString>

class QWidget;

namespace tvx {

namespace store {
class Database;
}

// The reminder's text, empty while no copy is due: dias 0 asks for none.
QString AvisoDeCopia(int dias, const QDate &ultima, const QDate &hoje);

// Writes a consistent copy of the SQLite file origem to destino (replaced
// only once the copy is whole). Blocks; returns the failure's text, empty
// on success.
QString CopiaBancoSQLite(const QString &origem, const QString &destino);

// The menu item: asks for the file, copies with a progress window, records
// UltimoBackup. False when nothing was copied.
bool FazCopiaDeSeguranca(store::Database &db, QWidget *dono);

} // namespace tvx
