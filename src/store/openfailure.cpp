/*
 * Turns the error text of a failed open into a Portuguese message for the user: the fixed "could
 * not open" sentence plus a reason. The reason comes from matching English phrases in the
 * PostgreSQL or SQLite driver text, in a fixed order, and falls back to quoting the engine's first
 * line. sqliteFileProblem checks the folder and file permissions itself and returns an empty
 * string when it finds nothing wrong. noPermissionMessage gives the wording used when the
 * connected user lacks rights on the database.
 */
#include "store/openfailure.h"

#include "store/database.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace tvx::store {
namespace {

QString userOf(const ConnectionInfo &info)
{
    // An empty user falls back to the phrase for this workstation's own user.
    return info.user.isEmpty() ? QStringLiteral("desta estação") : info.user;
}

QString hostOf(const ConnectionInfo &info)
{
    // An empty host falls back to "local".
    return info.host.isEmpty() ? QStringLiteral("local") : info.host;
}

// libpq's text without its "connection to server at ... failed:" preamble and
// the server's severity, first line only: what the server or the network said.
QString engineReply(const QString &engineText)
{
    QString text = engineText.trimmed();
    // The lazy match stops at the first "failed: ". For example, "connection to server at X
    // failed: FATAL:  database \"d\" does not exist" becomes `database "d" does not exist`.
    static const QRegularExpression preamble(QStringLiteral("^connection to server (at|on) .*? failed: "));
    text.remove(preamble);
    static const QRegularExpression severity(QStringLiteral("^(FATAL|ERROR|PANIC):\\s+"));
    text.remove(severity);
    text = text.section(QLatin1Char('\n'), 0, 0).trimmed();
    // The driver appends its own generic words after the engine's.
    text.remove(QRegularExpression(QStringLiteral("\\s*(QPSQL: )?Unable to connect$")));
    return text;
}

QString postgresReason(const ConnectionInfo &info, const QString &text)
{
    // Matching ignores case, and the first test that matches wins. More specific phrases are
    // therefore tested before broad ones such as the plain "SSL" check near the end.
    const auto has = [&text](const char *words) { return text.contains(QLatin1String(words), Qt::CaseInsensitive); };
    const QString user = userOf(info);
    const QString host = hostOf(info);

    if (has("could not translate host name"))
        return QStringLiteral("O servidor \"%1\" não foi encontrado na rede: confira o nome do servidor no endereço.")
            .arg(host);
    if (has("Is the server running") || has("Connection refused") || has("timeout expired")
        || has("No route to host") || has("Network is unreachable") || has("Connection timed out"))
        return QStringLiteral("O servidor PostgreSQL em %1:%2 não respondeu: confira se ele está ligado, se o "
                              "endereço e a porta estão certos e se a rede desta estação chega até ele.")
            .arg(host)
            .arg(info.port);
    // Something answers at that address, but it is not PostgreSQL.
    if (has("invalid response to SSL negotiation") || has("expected authentication request from server"))
        return QStringLiteral("O que responde em %1:%2 não é um servidor PostgreSQL: confira o endereço e a porta.")
            .arg(host)
            .arg(info.port);
    if (has("no password supplied"))
        return QStringLiteral("O servidor pede uma senha para o usuário %1 e esta estação não tem nenhuma: ponha "
                              "a senha no arquivo ~/.pgpass (uma linha servidor:porta:banco:usuario:senha).")
            .arg(user);
    if (has("password authentication failed")) {
        // When the driver names the password file it read, the message points to that file instead
        // of listing every place a password can come from.
        static const QRegularExpression fromFile(QStringLiteral("password retrieved from file \"([^\"]*)\""));
        const auto file = fromFile.match(text);
        return QStringLiteral("O servidor recusou a senha do usuário %1 (ou esse usuário não existe): %2.")
            .arg(user, file.hasMatch()
                           ? QStringLiteral("confira a senha no arquivo %1").arg(file.captured(1))
                           : QStringLiteral("confira a senha desta estação (arquivo ~/.pgpass, PGPASSWORD ou a "
                                            "configuração banco/senha)"));
    }
    if (has("Peer authentication failed") || has("Ident authentication failed"))
        return QStringLiteral("O servidor não reconheceu o usuário do sistema desta estação como o usuário %1 "
                              "(autenticação peer ou ident no pg_hba.conf do servidor).")
            .arg(user);
    if (has("no pg_hba.conf entry") || has("pg_hba.conf rejects connection"))
        return QStringLiteral("O servidor não aceita conexões desta estação para o usuário %1 no banco %2: o "
                              "pg_hba.conf do servidor precisa de uma linha que permita a rede desta estação.")
            .arg(user, info.dbName);
    if (has("is not permitted to log in"))
        return QStringLiteral("O usuário %1 não tem permissão para entrar no servidor PostgreSQL (o papel não "
                              "tem LOGIN).")
            .arg(user);
    if (has("permission denied for database"))
        return QStringLiteral("O usuário %1 não tem permissão para entrar no banco %2.").arg(user, info.dbName);
    static const QRegularExpression missing(QStringLiteral("(database|role) \"[^\"]*\" does not exist"));
    // The captured word picks the message. "database" names the database and host from the
    // connection info, and "role" names the user.
    if (const auto m = missing.match(text); m.hasMatch())
        return m.captured(1) == QLatin1String("database")
                   ? QStringLiteral("O banco %1 não existe no servidor %2: confira o nome do banco no endereço ou "
                                    "crie-o no servidor.")
                         .arg(info.dbName, host)
                   : QStringLiteral("O usuário %1 não existe no servidor PostgreSQL.").arg(user);
    if (has("too many clients") || has("remaining connection slots are reserved"))
        return QStringLiteral("O servidor PostgreSQL já está com o número máximo de conexões: tente de novo em "
                              "instantes ou peça ao responsável pelo servidor para aumentar max_connections.");
    if (has("the database system is starting up") || has("the database system is shutting down")
        || has("the database system is in recovery mode") || has("not yet accepting connections"))
        return QStringLiteral("O servidor PostgreSQL está sendo ligado ou desligado: tente de novo em instantes.");
    // Reached only when the earlier SSL phrases did not match, so an answering non-PostgreSQL
    // service gets its own message above.
    if (has("SSL"))
        return QStringLiteral("A conexão segura (SSL) com o servidor falhou: %1.").arg(engineReply(text));
    // The fallback quotes the cleaned engine reply.
    return QStringLiteral("Resposta do servidor: %1.").arg(engineReply(text));
}

QString sqliteReason(const ConnectionInfo &info, const QString &text)
{
    const auto has = [&text](const char *words) { return text.contains(QLatin1String(words), Qt::CaseInsensitive); };
    // The same first-match order applies. Unknown texts fall back to the first line of SQLite's
    // reply.
    if (has("file is not a database"))
        return QStringLiteral("O arquivo %1 não é um banco de dados do Tarvex.").arg(QDir::toNativeSeparators(info.path));
    if (has("malformed"))
        return QStringLiteral("O arquivo %1 está danificado.").arg(QDir::toNativeSeparators(info.path));
    if (has("readonly") || has("read-only"))
        return QStringLiteral("Sem permissão para gravar no arquivo %1.").arg(QDir::toNativeSeparators(info.path));
    return QStringLiteral("Resposta do SQLite: %1.").arg(text.section(QLatin1Char('\n'), 0, 0).trimmed());
}

QString cannotOpen(const QString &url)
{
    return QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(url);
}

} // namespace

QString openFailureMessage(const ConnectionInfo &info, const QString &engineText)
{
    // The engine field of the connection info chooses which reason builder reads the text.
    return cannotOpen(info.displayUrl()) + QLatin1Char(' ')
           + (info.engine == Engine::PostgreSQL ? postgresReason(info, engineText) : sqliteReason(info, engineText));
}

QString sqliteFileProblem(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    const QString name = QDir::toNativeSeparators(file.absoluteFilePath());
    QString why;
    // The checks run from the folder down to the file, and only the first problem found is kept.
    // For example, a path whose folder is missing reports the folder even though the file is also
    // absent.
    if (!QFileInfo(file.absolutePath()).isDir())
        why = QStringLiteral("A pasta do banco de dados não existe: %1.").arg(folder);
    else if (file.isDir())
        why = QStringLiteral("%1 é uma pasta; o endereço deve indicar um arquivo, como %1/tarvex.db.").arg(name);
    else if (!file.exists() && !QFileInfo(file.absolutePath()).isWritable())
        why = QStringLiteral("Sem permissão para criar o banco de dados na pasta %1.").arg(folder);
    else if (file.exists() && !file.isWritable())
        why = QStringLiteral("Sem permissão para gravar no arquivo %1.").arg(name);
    // Beside the file SQLite keeps its write-ahead log (-wal, -shm), made and
    // removed as the program runs: the folder must take new files too.
    else if (!QFileInfo(file.absolutePath()).isWritable())
        why = QStringLiteral("Sem permissão para gravar na pasta %1, onde o banco de dados guarda seus arquivos "
                             "de trabalho.")
                  .arg(folder);
    // An empty result means no problem was found, leaving the open failure to be explained by
    // openFailureMessage.
    return why.isEmpty() ? QString() : cannotOpen(QStringLiteral("sqlite:") + file.absoluteFilePath()) + QLatin1Char(' ') + why;
}

QString noPermissionMessage(const ConnectionInfo &info)
{
    // Uses the same user fallback as the open failure messages.
    return QStringLiteral("O usuário %1 não tem permissão para esta operação no banco %2: o banco e as tabelas do "
                          "Tarvex devem pertencer a esse usuário.")
        .arg(userOf(info), info.dbName);
}

} // namespace tvx::store
