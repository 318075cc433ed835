/*
 * Defines the data module's two log categories and sends the program's log to a file in the
 * application-data directory.
 */
#include "data/registro.h"

#include "store/log.h"

#include <QDir>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcDados, "tarvex.data")
Q_LOGGING_CATEGORY(lcInicio, "tarvex.data.inicio")

namespace tvx {

QString IniciaRegistro()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Falls back to a fixed folder under home when Qt reports no writable location.
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.local/share/Tarvex");
    const QString path = store::installLogFile(dir);
    if (path.isEmpty())
        qCWarning(lcInicio) << "não foi possível gravar o registro em" << dir;
    return path;
}

} // namespace tvx
