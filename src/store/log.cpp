/*
 * Routes every Qt log message into a size-limited file that rotates through three older copies,
 * then passes the message on to the handler that was installed before. All state lives in one
 * function-local LogFile guarded by its mutex. installLogFile opens the file and installs handler,
 * and removeLogFile puts the previous handler back and closes the file.
 */
#include "store/log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcStore, "tarvex.store")
Q_LOGGING_CATEGORY(lcLocks, "tarvex.store.locks")

namespace tvx::store {
namespace {

constexpr int kKeptFiles = 3;

struct LogFile {
    QMutex mutex;
    QString path;
    qint64 maxBytes = 0;
    QFile file;
    QtMessageHandler previous = nullptr;
};

LogFile &logFile()
{
    // Created on first use, so installLogFile and handler share it without any
    // static-initialization order.
    static LogFile f;
    return f;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "aviso";
    case QtCriticalMsg: return "erro";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

bool openFile(LogFile &f)
{
    f.file.setFileName(f.path);
    if (!f.file.open(QIODevice::Append | QIODevice::Text))
        return false;
    // Only the owner may read or write the file.
    f.file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

// tarvex.log -> .1 -> .2 -> .3, the oldest dropped.
void rotate(LogFile &f)
{
    f.file.close();
    // With three kept files: .3 is removed, .2 becomes .3, .1 becomes .2, the live file becomes
    // .1, and openFile starts an empty tarvex.log.
    QFile::remove(f.path + QStringLiteral(".%1").arg(kKeptFiles));
    for (int i = kKeptFiles - 1; i >= 1; --i)
        QFile::rename(f.path + QStringLiteral(".%1").arg(i), f.path + QStringLiteral(".%1").arg(i + 1));
    QFile::rename(f.path, f.path + QStringLiteral(".1"));
    openFile(f);
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogFile &f = logFile();
    {
        QMutexLocker lock(&f.mutex);
        if (f.file.isOpen()) {
            const QByteArray line = QStringLiteral("%1 %2 %3: %4\n")
                                        .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                             QLatin1String(levelName(type)),
                                             QLatin1String(context.category ? context.category : "default"), message)
                                        .toUtf8();
            // Example: with maxBytes 4096, a file of 4000 bytes and a 120-byte line, the file
            // rotates first and the line opens the new file. A line longer than the limit is still
            // written whole.
            if (f.file.size() + line.size() > f.maxBytes)
                rotate(f);
            f.file.write(line);
            f.file.flush();
        }
    }
    // Called after the lock is released, so the previous handler never runs under this mutex.
    if (f.previous)
        f.previous(type, context, message);
}

} // namespace

QString installLogFile(const QString &directory, qint64 maxBytes)
{
    LogFile &f = logFile();
    {
        QMutexLocker lock(&f.mutex);
        if (f.file.isOpen())
            f.file.close();
        if (!QDir().mkpath(directory))
            return {};
        f.path = QDir(directory).filePath(QStringLiteral("tarvex.log"));
        // Limits below 4096 bytes are raised to 4096.
        f.maxBytes = std::max<qint64>(maxBytes, 4096);
        if (!openFile(f))
            return {};
    }
    const QtMessageHandler previous = qInstallMessageHandler(handler);
    // Keeps handler from chaining to itself when installLogFile is called twice, which would
    // recurse without end.
    if (previous != handler)
        f.previous = previous;
    return f.path;
}

void removeLogFile()
{
    LogFile &f = logFile();
    qInstallMessageHandler(f.previous);
    QMutexLocker lock(&f.mutex);
    f.file.close();
    f.previous = nullptr;
}

} // namespace tvx::store
