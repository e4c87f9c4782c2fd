/*
 * Turns each import source (a browser profile's bookmark file, the folder of Internet shortcuts,
 * or a file the user picks) into candidates, and collects notes on what was left out. Work runs
 * off the interface thread: stop() requests a stop on m_stop, which checkStopped() turns into
 * ReadingStopped and keepGoing() hands to the readers. A file refused for its size or type becomes
 * a line in m_notes and the reading goes on. An icon file that cannot be read only adds to
 * m_iconNotes, so its bookmarks still come without pictures.
 */
#include "catalogue/FavouritesReading.h"

#include "catalogue/ImportSources.h"
#include "catalogue/SiteIcons.h"
#include "formats/InternetShortcut.h"
#include "platform/AppError.h"
#include "platform/LocalFiles.h"
#include "platform/Platform.h"
#include "store/TextUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>

namespace {

// Rounds up, so a file just over a limit never shows as 0 MB: 1 byte gives "1", 1048577 bytes
// gives "2", 0 gives "0".
QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
}

} // namespace

FavouritesReading::FavouritesReading(Environment& environment, bool icons, FindFiles findFiles)
    : m_environment(environment)
    , m_icons(icons)
    , m_findFiles(std::move(findFiles))
{ }

void FavouritesReading::checkStopped() const
{
    if (stopped())
        throw ReadingStopped();
}

void FavouritesReading::tell(const QString& status)
{
    // The lock pairs with status(), so the reading's thread can write the text while the window
    // reads it.
    const QMutexLocker lock(&m_statusLock);
    m_status = status;
}

QString FavouritesReading::status() const
{
    const QMutexLocker lock(&m_statusLock);
    return m_status;
}

ImportSources::Environment FavouritesReading::variables() const
{
    return m_environment.variables();
}

KeepGoing FavouritesReading::keepGoing() const
{
    // The lambda holds this, so the reader it is passed to must be done before the reading is
    // destroyed; it answers false once stop() has been called.
    return [this] { return !stopped(); };
}

// Has three outcomes: the bytes; nullopt with a note, for a file that is too large, missing or not
// a regular file, so one bad profile does not end the reading; or AppError for a file that is
// there but cannot be read.
std::optional<QByteArray> FavouritesReading::readBookmarksFile(const QString& path)
{
    LocalFiles::Contents file = LocalFiles::read(path, LargestBookmarksFile);
    switch (file.refusal) {
    case LocalFiles::Refusal::None:
        return std::move(file.bytes);
    case LocalFiles::Refusal::TooLarge:
        m_notes << QStringLiteral("Se omite %1: ocupa %2 MB, más que ningún fichero de favoritos.")
                       .arg(readableName(path), megabytes(file.size));
        break;
    case LocalFiles::Refusal::Missing:
    case LocalFiles::Refusal::NotRegular:
        m_notes << QStringLiteral("Se omite %1: no es un fichero.").arg(readableName(path));
        break;
    case LocalFiles::Refusal::Unreadable:
        throw AppError(QStringLiteral("No se puede leer %1: %2").arg(readableName(path), file.error));
    }
    return std::nullopt;
}

std::optional<QList<Bookmark>> FavouritesReading::readChromiumFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readBookmarksFile(path);
    if (!bytes)
        return std::nullopt;
    try {
        // A file that does not parse is treated like a refused one: a note naming it and nullopt,
        // not a thrown error.
        return readChromiumBookmarks(*bytes, keepGoing());
    } catch (const AppError& error) {
        m_notes << QStringLiteral("Se omite %1. %2").arg(readableName(path), error.message());
        return std::nullopt;
    }
}

void FavouritesReading::addIcons(QList<Bookmark>& bookmarks, const QString& iconFile, IconReader read)
{
    // Icons are not read when turned off or when the icon database is not there at all; any other
    // failure only reaches m_iconNotes.
    if (!m_icons || LocalFiles::entryOf(iconFile) == LocalFiles::Entry::Missing)
        return;
    try {
        read(bookmarks, iconFile, keepGoing());
    } catch (const AppError& error) {
        m_iconNotes << QStringLiteral("Sin iconos de las páginas. %1").arg(error.message());
    }
}

// The result can be shorter than the input, since bookmarks that Candidates::fromBookmark rejects
// are dropped. With icons off, a bookmark's icon is cleared even if its reader set one.
QList<Candidate> FavouritesReading::candidatesOf(const QList<Bookmark>& bookmarks) const
{
    QList<Candidate> candidates;
    candidates.reserve(bookmarks.size());
    for (const Bookmark& bookmark : bookmarks) {
        if (const std::optional<QString> line = Candidates::fromBookmark(bookmark))
            candidates.append({*line, m_icons ? bookmark.icon : QByteArray(), {}});
    }
    return candidates;
}

std::optional<QList<Candidate>> FavouritesReading::edge()
{
    const QString file = ImportSources::edgeBookmarksFile(variables());
    // nullopt only when the bookmarks file is absent; a file that is there but refused or
    // unparsable gives an empty list, with the reason already in the notes.
    if (!QFileInfo::exists(file))
        return std::nullopt;
    QList<Bookmark> bookmarks = readChromiumFile(file).value_or(QList<Bookmark>());
    // The icon database is the Favicons file beside the bookmarks file.
    addIcons(bookmarks, QFileInfo(file).dir().filePath(QStringLiteral("Favicons")), addChromiumIcons);
    QList<Candidate> candidates;
    for (const Bookmark& bookmark : bookmarks) {
        if (const std::optional<QString> line = Candidates::fromEdgeBookmark(bookmark))
            candidates.append({*line, bookmark.icon, {}});
    }
    return candidates;
}

QList<Candidate> FavouritesReading::favouritesFolder()
{
    const QString folder = ImportSources::favouritesFolder(variables());
    QList<Candidate> candidates;
    // Every file below the folder is listed, and a path is kept when it contains ".URL" in any
    // case.
    for (const QString& path : m_findFiles(*this, folder, QStringLiteral("*.*"))) {
        checkStopped();
        if (!path.contains(QStringLiteral(".URL"), Qt::CaseInsensitive))
            continue;
        // nullopt, a size that cannot be had, does not skip the file; only a known size above
        // InternetShortcut::LargestFile does.
        const std::optional<qint64> size = LocalFiles::regularFileSize(path);
        if (size && *size > InternetShortcut::LargestFile) {
            m_notes << QStringLiteral("Se omite %1: ocupa %2 MB, más que ningún acceso directo de Internet.")
                           .arg(readableName(path), megabytes(*size));
            continue;
        }
        const QStringList lines = Candidates::fromInternetShortcut(path);
        // One shortcut can give several lines; they all share its icon, which is only read when
        // there is at least one line.
        const QByteArray icon
            = m_icons && !lines.isEmpty() ? SiteIcons::ofInternetShortcut(path) : QByteArray();
        for (const QString& line : lines)
            candidates.append({line, icon, {}});
    }
    return candidates;
}

QList<ProfileChoice> FavouritesReading::chromiumProfiles()
{
    QList<ProfileChoice> profiles;
    for (const ImportSources::BrowserFolder& browser : ImportSources::chromiumUserDataFolders(variables())) {
        if (!QFileInfo(browser.folder).isDir())
            continue;
        // Each profile is labelled from the folder holding its file: a file at
        // <folder>/Default/BookMarks under browser Vivaldi gives "Vivaldi — Default".
        for (const QString& file : m_findFiles(*this, browser.folder, QStringLiteral("BookMarks")))
            profiles.append({ImportSources::profileLabel(browser, QFileInfo(file).path()), file});
    }
    return profiles;
}

std::optional<QList<Candidate>> FavouritesReading::chromiumProfile(const QString& bookmarksFile)
{
    checkStopped();
    // nullopt when the picked file has gone since it was offered; an empty list when it was
    // refused or did not parse, with the reason noted.
    if (!QFileInfo::exists(bookmarksFile))
        return std::nullopt;
    std::optional<QList<Bookmark>> bookmarks = readChromiumFile(bookmarksFile);
    if (!bookmarks)
        return QList<Candidate>();
    addIcons(
        *bookmarks, QFileInfo(bookmarksFile).dir().filePath(QStringLiteral("Favicons")), addChromiumIcons);
    return candidatesOf(*bookmarks);
}

std::optional<QString> FavouritesReading::newestBackup(const QString& profile)
{
    // Matched by hand: name filters are regular expressions, which crash on a thread that ends
    // under MinGW.
    std::optional<QFileInfo> newest;
    for (const QFileInfo& file :
        QDir(profile + QStringLiteral("/bookmarkbackups")).entryInfoList(QDir::Files)) {
        const QString name = file.fileName();
        // A name counts as a backup when it starts with "bookmarks-" and ends in ".jsonlz4" or
        // ".json"; of equal times the first one listed stays.
        const bool backup = name.startsWith(QStringLiteral("bookmarks-"))
            && (name.endsWith(QStringLiteral(".jsonlz4")) || name.endsWith(QStringLiteral(".json")));
        if (backup && (!newest || file.lastModified() > newest->lastModified()))
            newest = file;
    }
    if (!newest)
        return std::nullopt;
    return newest->filePath();
}

QList<ProfileChoice> FavouritesReading::firefoxProfiles()
{
    QList<ProfileChoice> places;
    // A profile both places name (or reach through a link) is offered once.
    QSet<QString> offered;
    for (const ImportSources::BrowserFolder& browser : ImportSources::firefoxFolders(variables())) {
        for (const QString& profile : readFirefoxProfiles(browser.folder + QStringLiteral("/profiles.ini"))) {
            const QFileInfo file(profile + QStringLiteral("/places.sqlite"));
            // A profile that lost its database still has the backups of its bookmarks.
            if ((!file.exists() && !newestBackup(profile))
                || offered.contains(QFileInfo(profile).canonicalFilePath()))
                continue;
            // Keyed by canonical path, so two browser folders that reach the same profile through
            // a link give one entry.
            offered.insert(QFileInfo(profile).canonicalFilePath());
            places.append({ImportSources::profileLabel(browser, profile), file.filePath()});
        }
    }
    return places;
}

QList<Candidate> FavouritesReading::firefoxProfile(const QString& placesFile)
{
    checkStopped();
    QList<Bookmark> bookmarks;
    try {
        // Any AppError from the places database becomes a note; the backup is looked for in the
        // same folder as the places file.
        bookmarks = readFirefoxBookmarks(placesFile, keepGoing());
    } catch (const AppError& error) {
        m_notes << error.message();
        // The newest of the backups Firefox keeps of the profile's bookmarks stands in.
        const std::optional<QString> backup = newestBackup(QFileInfo(placesFile).path());
        if (!backup)
            return {};
        m_notes << QStringLiteral("Se leen en su lugar los favoritos de la copia de seguridad %1.")
                       .arg(readableName(*backup));
        try {
            // Pictures are added only on the places path; candidates from a backup go through
            // candidatesOf without icons.
            return candidatesOf(readFirefoxBackupFile(*backup));
        } catch (const AppError& backupError) {
            m_notes << backupError.message();
            return {};
        }
    }
    addIcons(
        bookmarks, QFileInfo(placesFile).dir().filePath(QStringLiteral("favicons.sqlite")), addFirefoxIcons);
    return candidatesOf(bookmarks);
}

QList<Candidate> FavouritesReading::netscapeFile(const QString& path)
{
    return bookmarkFile(path, readNetscapeBookmarks);
}

QList<Candidate> FavouritesReading::xbelFile(const QString& path)
{
    return bookmarkFile(path, readXbelBookmarks);
}

QList<Candidate> FavouritesReading::addressList(const QString& path)
{
    return bookmarkFile(path, readAddressList);
}

QList<Candidate> FavouritesReading::firefoxBackup(const QString& path)
{
    // Unlike the profile readers, an unreadable backup is not noted here: the AppError reaches the
    // caller.
    return candidatesOf(readFirefoxBackupFile(path));
}

QList<Bookmark> FavouritesReading::readFirefoxBackupFile(const QString& path)
{
    // Every refusal throws: a file too large gets a fixed reason, a refusal with no error text is
    // called "not a file", and otherwise the system's error is shown.
    const LocalFiles::Contents file = LocalFiles::read(path, LargestBookmarksFile);
    if (file.refusal != LocalFiles::Refusal::None)
        throw AppError(QStringLiteral("No se puede leer %1: %2")
                           .arg(readableName(path),
                               file.refusal == LocalFiles::Refusal::TooLarge
                                   ? QStringLiteral("ocupa más que ninguna copia de seguridad.")
                                   : file.error.isEmpty() ? QStringLiteral("no es un fichero.")
                                                          : file.error));
    try {
        // Compressed backups start with this 7-byte header; anything else is parsed as plain JSON.
        const bool compressed = file.bytes.startsWith(QByteArrayView("mozLz40", 7));
        return readFirefoxBackup(compressed ? decompressMozLz4(file.bytes) : file.bytes, keepGoing());
    } catch (const AppError& error) {
        // Rethrown with the file's name in front, so the caller's message says which file failed.
        throw AppError(QStringLiteral("No se puede leer %1: %2").arg(readableName(path), error.message()));
    }
}

QList<Candidate> FavouritesReading::bookmarkFile(const QString& path, FileReader read)
{
    // The file is opened and the parser reads from the device, so no size limit applies here,
    // unlike the readBookmarksFile path.
    const LocalFiles::Opened opened = LocalFiles::open(path);
    if (!opened.file)
        throw AppError(
            QStringLiteral("No se puede leer %1: %2")
                .arg(readableName(path),
                    opened.refusal == LocalFiles::Refusal::NotRegular ? QStringLiteral("no es un fichero.")
                                                                      : opened.error));
    try {
        return candidatesOf(read(*opened.file, keepGoing()));
    } catch (const AppError& error) {
        // Parser errors are rethrown with the file's name in front, as readFirefoxBackupFile does.
        throw AppError(QStringLiteral("No se puede leer %1: %2").arg(readableName(path), error.message()));
    }
}
