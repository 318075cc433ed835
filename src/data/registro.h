// The program's log: the data module's categories and the file every layer
// writes to, in the data directory.
#pragma once

#include <QLoggingCategory>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(lcDados)
Q_DECLARE_LOGGING_CATEGORY(lcInicio)

namespace tvx {

// Sends the program's log to tarvex.log (rotated) in the application-data
// directory; gives the file's path, empty when it cannot be written.
QString IniciaRegistro();

} // namespace tvx
