// Logging of the store and the layers above it.
//
// Each layer has its own QLoggingCategory ("tarvex.store", "tarvex.store.locks",
// "tarvex.data", ...); installLogFile() sends every message of the program
// to a rotating file as well. Messages carry operations, SQL texts with their
// placeholders, conditions and identifiers; never a password, never the
// values of a row.
#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcStore)
Q_DECLARE_LOGGING_CATEGORY(lcLocks)

namespace tvx::store {

// Writes every message to directory/tarvex.log as well as to stderr. The
// file is kept below maxBytes by rotation (tarvex.log.1 ... .3); only the
// owner may read it. Returns the file's path, empty when it cannot be written.
QString installLogFile(const QString &directory, qint64 maxBytes = 1024 * 1024);
// Back to Qt's own handler (tests).
void removeLogFile();

} // namespace tvx::store
