// The office's backup and its restore: the reminder at login once DiasBackup days have
// passed since UltimoBackup, and "Cópia de segurança..." of the Sistema menu.
// On SQLite the copy is taken with SQLite's online backup on a connection of
// its own, so it is one consistent snapshot while other workstations keep
// writing; on PostgreSQL the server's own backups apply. "Restaurar cópia
// de segurança..." puts such a copy back through the same backup, into the
// open connection, while no other workstation is connected.
#pragma once

#include <QDate>
#include <QString>
#include <functional>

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

// Why arquivo cannot be restored: not a readable SQLite file, not a Tarvex
// database, damaged, or of a newer program than this one (its schema
// version above versaoAtual). Empty when it can. Opens it read-only.
QString VerificaCopiaSQLite(const QString &arquivo, int versaoAtual);

// Replaces the contents of the open SQLite database db with those of
// origem, all or nothing; progresso gets (pages done, pages in all) along
// the way. Drops the locks and workstation rows the copy brought along.
// Returns the failure's text, empty on success.
QString RestauraBancoSQLite(store::Database &db, const QString &origem,
                            const std::function<void(int, int)> &progresso = {});

// The menu item (supervisors): asks for the file, checks it, refuses while
// another workstation is connected, asks for confirmation, restores with a
// progress window and closes the program. False when nothing was restored.
bool RestauraCopiaDeSeguranca(store::Database &db, QWidget *dono);

// The menu item: asks for the file, copies with a progress window, records
// UltimoBackup. False when nothing was copied.
bool FazCopiaDeSeguranca(store::Database &db, QWidget *dono);

} // namespace tvx
