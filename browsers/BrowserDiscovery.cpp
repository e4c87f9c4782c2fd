/*
 * Gives the browser search its default folder entries and executable names, chosen at compile time
 * for Windows or other systems. It also turns an executable path into a short upper-case browser
 * name, and adds a browser to the browser table under a name that is not yet taken there.
 */
#include "browsers/BrowserDiscovery.h"

#include "platform/Paths.h"
#include "store/BrowserTable.h"
#include "store/TextUtils.h"

namespace BrowserDiscovery {

namespace {

// Longest browser name kept. The numbered fallback in DardeAltaNavegador uses 8 characters plus at
// most two digits, so it stays within this width.
constexpr qsizetype NameWidth = 10;

} // namespace

QList<Folder> folders()
{
#ifdef Q_OS_WIN
    return {{QStringLiteral("c:\\Archivos de programa (86)"), QStringLiteral("C:\\Program Files (x86)"),
                QStringLiteral("c:\\Archivos de Programa (x86)  ")},
        {QStringLiteral("c:\\Archivos de programa"), QStringLiteral("C:\\Program Files"),
            QStringLiteral("c:\\Archivos de Programa")}};
#else
    return {{QStringLiteral("/usr/bin"), QStringLiteral("/usr/bin"), QStringLiteral("/usr/bin")},
        {QStringLiteral("/opt"), QStringLiteral("/opt"), QStringLiteral("/opt")}};
#endif
}

QStringList NavegadoresIniciales()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("chrome.exe"), QStringLiteral("msedge.exe"), QStringLiteral("iexplore.exe"),
        QStringLiteral("firefox.exe")};
#else
    return {QStringLiteral("firefox"), QStringLiteral("chromium"), QStringLiteral("google-chrome"),
        QStringLiteral("microsoft-edge"), QStringLiteral("brave-browser")};
#endif
}

// Drops the folder part and the extension, then upper-cases the rest and cuts it to NameWidth.
// "C:\Program Files\Mozilla Firefox\firefox.exe" gives "FIREFOX". A file whose only dot is its
// first character keeps it, because dot must be above 0.
QString browserName(const QString& path)
{
    const QString file = path.mid(Paths::lastSeparator(path) + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    const QString name = dot > 0 ? Reemplazar(file, file.mid(dot), QString()) : file;
    return cutToCharacters(name.toUpper(), NameWidth);
}

// Keeps the given name when the table has no browser by it. Otherwise it tries the first 8
// characters followed by 1, 2 and so on up to 99: with FIREFOX taken it tries FIREFOX1, then
// FIREFOX2. The name actually inserted is returned, so the caller learns which one was stored.
QString DardeAltaNavegador(Database& database, const QString& name, const QString& path)
{
    BrowserTable browsers(database);
    QString candidate = name;
    for (int number = 1; browsers.find(candidate) && number <= 99; ++number)
        candidate = cutToCharacters(name, 8) + QString::number(number);
    browsers.insert({candidate, path});
    return candidate;
}

} // namespace BrowserDiscovery
