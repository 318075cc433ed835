/*
 * Makes the program and Qt's own widgets speak Brazilian Portuguese in two steps.
 * PreparaLocalidade edits the environment before the application object exists. A TraducaoQt,
 * built afterwards, sets the default locale and installs Qt's catalogue plus a small complement
 * written in code, and it removes both when destroyed.
 */
#include "app/traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <cstring>

namespace tvx {

namespace {

bool brasileiro(const QByteArray &local)
{
    return local.startsWith("pt_BR");
}

} // namespace

void PreparaLocalidade()
{
    // LC_ALL would hide LC_TIME: keep what it said for everything else.
    const QByteArray todos = qgetenv("LC_ALL");
    // An LC_ALL other than pt_BR moves to LANG, so the other categories keep it, and is then
    // dropped so LC_TIME can apply. For example, LC_ALL=en_US.UTF-8 ends as LANG=en_US.UTF-8 with
    // LC_TIME=pt_BR.UTF-8.
    if (!todos.isEmpty() && !brasileiro(todos)) {
        qputenv("LANG", todos);
        qunsetenv("LC_ALL");
    }
    // LC_ALL is now either empty or pt_BR; when it is pt_BR, dates are already Brazilian and
    // LC_TIME is left alone.
    if (!brasileiro(qgetenv("LC_ALL")))
        qputenv("LC_TIME", "pt_BR.UTF-8");
}

TraducaoQt::TraducaoQt()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Without a qtbase file for pt_BR in Qt's translations directory, only the complement is
    // installed.
    if (m_qtbase.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&m_qtbase);
    // Installed last, so Qt asks it before qtbase.
    QCoreApplication::installTranslator(&m_complemento);
}

TraducaoQt::~TraducaoQt()
{
    QCoreApplication::removeTranslator(&m_complemento);
    QCoreApplication::removeTranslator(&m_qtbase);
}

// Texts of Qt's file dialogs missing from its Portuguese catalogue.
QString TraducaoQt::Complemento::translate(const char *contexto, const char *texto, const char *, int) const
{
    static const struct {
        const char *contexto, *texto, *traducao;
    } faltam[] = {
        {"QAbstractFileIconProvider", "Folder", "Pasta"},
        {"QAbstractFileIconProvider", "Drive", "Unidade"},
        {"QAbstractFileIconProvider", "File", "Arquivo"},
        {"QFileSystemModel", "Folder", "Pasta"},
        {"QFileSystemModel", "File Folder", "Pasta"},
    };
    if (!contexto || !texto)
        return {};
    // Matched on context and source text together; the disambiguation and the count play no part.
    for (const auto &f : faltam)
        if (std::strcmp(contexto, f.contexto) == 0 && std::strcmp(texto, f.texto) == 0)
            return QString::fromUtf8(f.traducao);
    return {};
}

} // namespace tvx
