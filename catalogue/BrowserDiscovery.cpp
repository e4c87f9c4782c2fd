/*
 * Decides where the browser search looks and which executables it looks for, choosing Windows'
 * lists when the environment sets ProgramFiles and Linux's otherwise. It also derives a browser's
 * stored name from an executable's path and stores a browser in the browser table under a name no
 * other row holds. folders and NavegadoresIniciales depend on the environment; browserName and
 * DardeAltaNavegador work the same everywhere.
 */
#include "catalogue/BrowserDiscovery.h"

#include "platform/Paths.h"
#include "platform/Platform.h"
#include "store/BrowserTable.h"
#include "store/TextUtils.h"

#include <QDir>

namespace BrowserDiscovery {

namespace {

// Both branches of browserName cut the name to this many characters.
constexpr qsizetype NameWidth = 10;

// Only whether ProgramFiles is set decides; its value is never read.
bool isWindows(Environment& environment)
{
    return environment.environmentVariable(QStringLiteral("ProgramFiles")).has_value();
}

} // namespace

// On Windows each entry's caption, path and status name differ; elsewhere the same folder string
// fills all three.
QList<Folder> folders(Environment& environment)
{
    if (isWindows(environment))
        return {{QStringLiteral("c:\\Archivos de programa (86)"), QStringLiteral("C:\\Program Files (x86)"),
                    QStringLiteral("c:\\Archivos de Programa (x86)  ")},
            {QStringLiteral("c:\\Archivos de programa"), QStringLiteral("C:\\Program Files"),
                QStringLiteral("c:\\Archivos de Programa")}};
    // The package's programs, those unpacked under /opt, and the launchers of Snap and of
    // Flatpak (for the whole machine and for the user).
    QList<Folder> found;
    // The home folder is read at each call, so the user's Flatpak folder follows the current user.
    for (const QString& folder : {QStringLiteral("/usr/bin"), QStringLiteral("/opt"),
             QStringLiteral("/snap/bin"), QStringLiteral("/var/lib/flatpak/exports/bin"),
             QDir::homePath() + QStringLiteral("/.local/share/flatpak/exports/bin")})
        found.append({folder, folder, folder});
    return found;
}

// The Linux list mixes plain command names with Flatpak application ids, which browserName turns
// into short names.
QStringList NavegadoresIniciales(Environment& environment)
{
    if (isWindows(environment))
        return {QStringLiteral("chrome.exe"), QStringLiteral("msedge.exe"), QStringLiteral("iexplore.exe"),
            QStringLiteral("firefox.exe")};
    return {QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("chromium"),
        QStringLiteral("chromium-browser"), QStringLiteral("google-chrome"),
        QStringLiteral("google-chrome-stable"), QStringLiteral("microsoft-edge"),
        QStringLiteral("brave-browser"), QStringLiteral("vivaldi"), QStringLiteral("opera"),
        QStringLiteral("org.mozilla.firefox"), QStringLiteral("org.chromium.Chromium"),
        QStringLiteral("com.google.Chrome"), QStringLiteral("com.brave.Browser"),
        QStringLiteral("com.microsoft.Edge"), QStringLiteral("com.vivaldi.Vivaldi"),
        QStringLiteral("com.opera.Opera")};
}

// Only the part after the last separator counts, so "/usr/bin/firefox" and "firefox" give the same
// name.
QString browserName(const QString& path)
{
    const QString file = path.mid(Paths::lastSeparator(path) + 1);
    // A Flatpak launcher is named by its application id (com.vivaldi.Vivaldi): its last part
    // names the browser, or the part before it when that is only "Browser".
    const QStringList parts = file.split(u'.');
    // Example: "com.brave.Browser" ends in "Browser", so it gives "BRAVE"; "org.mozilla.firefox"
    // gives "FIREFOX". A file name with a space takes the extension branch instead.
    if (parts.size() >= 3 && !file.contains(u' ')) {
        const QString last = parts.last();
        return cutToCharacters(
            (last.compare(QStringLiteral("Browser"), Qt::CaseInsensitive) == 0 ? parts.at(parts.size() - 2)
                                                                               : last)
                .toUpper(),
            NameWidth);
    }
    // dot > 0 keeps a file name that starts with a dot whole; "chrome.exe" has only two parts, so
    // it comes here and gives "CHROME".
    const qsizetype dot = file.lastIndexOf(u'.');
    const QString name = dot > 0 ? Reemplazar(file, file.mid(dot), QString()) : file;
    return cutToCharacters(name.toUpper(), NameWidth);
}

// The number is added to the first 8 characters so that one or two digits keep the name within 10:
// if "GOOGLE-CHR" is taken, the next tries are "GOOGLE-C1", "GOOGLE-C2", and so on up to 99.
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
