#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Where the browsers keep their favourites, from the environment: in the folders Windows names
// when it sets LOCALAPPDATA, in Linux's otherwise.
namespace ImportSources {

using Environment = std::function<std::optional<QString>(const QString& name)>;

// The folder of Internet shortcut files: USERPROFILE\favorites, or the home's Favorites.
QString favouritesFolder(const Environment& environment);
// A folder where a browser keeps its profiles, with the browser's name for the user.
struct BrowserFolder
{
    QString browser;
    QString folder;
};

// The user-data folders of the Chromium family (Chrome, Chromium, Brave, Vivaldi, Opera, Edge's
// beta and dev builds, as packages, snaps and flatpaks install them), each holding one folder
// per profile with its Bookmarks file.
QList<BrowserFolder> chromiumUserDataFolders(const Environment& environment);
// The bookmarks file of Edge's default profile.
QString edgeBookmarksFile(const Environment& environment);
// The folders that may hold the profiles.ini of Firefox (the package's, the snap's, the
// flatpak's), LibreWolf and Waterfox.
QList<BrowserFolder> firefoxFolders(const Environment& environment);

// How the profile picker names a profile: the browser, and the profile's folder when the
// browser keeps several ("Vivaldi — Default").
QString profileLabel(const BrowserFolder& browser, const QString& profileFolder);

} // namespace ImportSources
