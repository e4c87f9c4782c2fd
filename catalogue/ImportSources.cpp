/*
 * Builds, from a function that looks variables up by name, the paths where browsers keep their
 * bookmarks and profiles. The Windows layout is chosen when LOCALAPPDATA is set at all; otherwise
 * the paths are built under HOME and the XDG configuration folder. The lists only name places to
 * look: callers check which exist. Several entries can share one browser name, one per way the
 * browser is installed, and the name is what profileLabel shows.
 */
#include "catalogue/ImportSources.h"

#include <QDir>
#include <QFileInfo>

namespace ImportSources {

namespace {

QString variable(const Environment& environment, const char* name)
{
    // Unset and empty give the same empty string, so with HOME unset the Linux paths start at the
    // root, as "/Favorites".
    return environment(QString::fromLatin1(name)).value_or(QString());
}

// Windows names the user's data folders in LOCALAPPDATA and APPDATA, which Linux does not set.
bool isWindowsLayout(const Environment& environment)
{
    // A LOCALAPPDATA that is set but empty still counts as the Windows layout.
    return environment(QStringLiteral("LOCALAPPDATA")).has_value();
}

QString home(const Environment& environment)
{
    return variable(environment, "HOME");
}

// The user's configuration folder: $XDG_CONFIG_HOME, or ~/.config.
QString configFolder(const Environment& environment)
{
    const QString configured = variable(environment, "XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset: with HOME=/home/u the folder is "/home/u/.config".
    return configured.isEmpty() ? home(environment) + QStringLiteral("/.config") : configured;
}

} // namespace

QString favouritesFolder(const Environment& environment)
{
    // Chosen by USERPROFILE rather than by isWindowsLayout, so USERPROFILE alone is enough for the
    // backslash path; set but empty, it gives "\favorites".
    if (const std::optional<QString> profile = environment(QStringLiteral("USERPROFILE")))
        return *profile + QStringLiteral("\\favorites");
    return variable(environment, "HOME") + QStringLiteral("/Favorites");
}

QList<BrowserFolder> chromiumUserDataFolders(const Environment& environment)
{
    // On Windows Opera's folder is under APPDATA and the others under LOCALAPPDATA; only Edge's
    // beta and dev builds are listed, as its stable build has its own file in edgeBookmarksFile.
    if (isWindowsLayout(environment)) {
        const QString local = variable(environment, "LOCALAPPDATA");
        const QString roaming = variable(environment, "APPDATA");
        return {{QStringLiteral("Chrome"), local + QStringLiteral("\\Google\\Chrome\\User Data")},
            {QStringLiteral("Chromium"), local + QStringLiteral("\\Chromium\\User Data")},
            {QStringLiteral("Brave"), local + QStringLiteral("\\BraveSoftware\\Brave-Browser\\User Data")},
            {QStringLiteral("Vivaldi"), local + QStringLiteral("\\Vivaldi\\User Data")},
            {QStringLiteral("Opera"), roaming + QStringLiteral("\\Opera Software\\Opera Stable")},
            {QStringLiteral("Edge Beta"), local + QStringLiteral("\\Microsoft\\Edge Beta\\User Data")},
            {QStringLiteral("Edge Dev"), local + QStringLiteral("\\Microsoft\\Edge Dev\\User Data")}};
    }
    const QString config = configFolder(environment);
    const QString user = home(environment);
    // Package, snap and flatpak installs of one browser get the same name, so their profiles are
    // labelled alike in the picker.
    return {{QStringLiteral("Chrome"), config + QStringLiteral("/google-chrome")},
        {QStringLiteral("Chrome Beta"), config + QStringLiteral("/google-chrome-beta")},
        {QStringLiteral("Chrome Unstable"), config + QStringLiteral("/google-chrome-unstable")},
        {QStringLiteral("Chrome"), user + QStringLiteral("/.var/app/com.google.Chrome/config/google-chrome")},
        {QStringLiteral("Chromium"), config + QStringLiteral("/chromium")},
        {QStringLiteral("Chromium"), user + QStringLiteral("/snap/chromium/common/chromium")},
        {QStringLiteral("Chromium"),
            user + QStringLiteral("/.var/app/org.chromium.Chromium/config/chromium")},
        {QStringLiteral("Brave"), config + QStringLiteral("/BraveSoftware/Brave-Browser")},
        {QStringLiteral("Brave"),
            user + QStringLiteral("/.var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser")},
        {QStringLiteral("Vivaldi"), config + QStringLiteral("/vivaldi")},
        {QStringLiteral("Opera"), config + QStringLiteral("/opera")},
        {QStringLiteral("Edge Beta"), config + QStringLiteral("/microsoft-edge-beta")},
        {QStringLiteral("Edge Dev"), config + QStringLiteral("/microsoft-edge-dev")}};
}

QString edgeBookmarksFile(const Environment& environment)
{
    // Only the default profile of the stable build is read. The Windows name is BookMarks and the
    // Linux name Bookmarks, as written.
    if (isWindowsLayout(environment))
        return variable(environment, "LOCALAPPDATA")
            + QStringLiteral("\\Microsoft\\Edge\\User Data\\Default\\BookMarks");
    return configFolder(environment) + QStringLiteral("/microsoft-edge/Default/Bookmarks");
}

QList<BrowserFolder> firefoxFolders(const Environment& environment)
{
    if (isWindowsLayout(environment)) {
        const QString roaming = variable(environment, "APPDATA");
        return {{QStringLiteral("Firefox"), roaming + QStringLiteral("\\Mozilla\\Firefox")},
            {QStringLiteral("LibreWolf"), roaming + QStringLiteral("\\librewolf")},
            {QStringLiteral("Waterfox"), roaming + QStringLiteral("\\Waterfox")}};
    }
    // Today's Firefox makes new profiles in the XDG configuration folder; older ones, and the
    // profiles they made, stay in ~/.mozilla.
    const QString user = home(environment);
    const QString snap = user + QStringLiteral("/snap/firefox/common");
    const QString flatpak = user + QStringLiteral("/.var/app/org.mozilla.firefox");
    // The XDG folder is listed before ~/.mozilla, and each install kind has both, so a profile can
    // be reached twice; firefoxProfiles offers it once by canonical path.
    return {{QStringLiteral("Firefox"), configFolder(environment) + QStringLiteral("/mozilla/firefox")},
        {QStringLiteral("Firefox"), user + QStringLiteral("/.mozilla/firefox")},
        {QStringLiteral("Firefox"), snap + QStringLiteral("/.config/mozilla/firefox")},
        {QStringLiteral("Firefox"), snap + QStringLiteral("/.mozilla/firefox")},
        {QStringLiteral("Firefox"), flatpak + QStringLiteral("/config/mozilla/firefox")},
        {QStringLiteral("Firefox"), flatpak + QStringLiteral("/.mozilla/firefox")},
        {QStringLiteral("LibreWolf"), user + QStringLiteral("/.librewolf")},
        {QStringLiteral("LibreWolf"),
            user + QStringLiteral("/.var/app/io.gitlab.librewolf-community/.librewolf")},
        {QStringLiteral("Waterfox"), user + QStringLiteral("/.waterfox")}};
}

QString profileLabel(const BrowserFolder& browser, const QString& profileFolder)
{
    // Both paths are cleaned first, so a trailing slash or "." does not matter: folder
    // "/c/vivaldi" and profile "/c/vivaldi/" give "Vivaldi"; profile "/c/vivaldi/Default" gives
    // "Vivaldi — Default".
    const QString profile = QDir::cleanPath(profileFolder);
    if (profile == QDir::cleanPath(browser.folder))
        return browser.browser;
    return browser.browser + QStringLiteral(" — ") + QFileInfo(profile).fileName();
}

} // namespace ImportSources
