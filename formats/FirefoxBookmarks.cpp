/*
 * Lists Firefox profile folders from a profiles.ini file and reads a profile's bookmarks from its
 * places database. The profile list is parsed line by line, and each [Profile…] section yields one
 * folder. The bookmark reader opens the database through BrowserDatabase and asks it which tables
 * and columns exist, because profiles of different ages have different schemas. From the answer it
 * builds a condition that keeps tag entries and live-bookmark feed items out of the query.
 */
#include "formats/Bookmarks.h"

#include "formats/BrowserDatabase.h"
#include "platform/LocalFiles.h"

#include <QByteArrayList>
#include <QDir>
#include <QFileInfo>

QStringList readFirefoxProfiles(const QString& profilesIni)
{
    // Reads at most a megabyte; when the read is refused, the result is an empty list rather than
    // an error.
    const LocalFiles::Contents file = LocalFiles::read(profilesIni, 1024 * 1024);
    if (file.refusal != LocalFiles::Refusal::None)
        return {};
    const QString folder = QFileInfo(profilesIni).absolutePath();
    QStringList profiles;
    // Read by hand: each [ProfileN] section names its folder with Path= and IsRelative=.
    bool inProfile = false;
    QString path;
    bool relative = true;
    // Emits the section just ended, then resets to the defaults. It must run before each new
    // header and once after the loop, or the last section is lost. For example, "[Profile0]",
    // "Path=Profiles/abc" and no IsRelative line give the ini's folder joined with "Profiles/abc",
    // in native separators.
    const auto flush = [&] {
        if (inProfile && !path.isEmpty())
            profiles << (relative ? QDir::toNativeSeparators(QDir(folder).filePath(path)) : path);
        path.clear();
        relative = true;
    };
    for (QString line : QString::fromUtf8(file.bytes).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            flush();
            inProfile = line.startsWith(QStringLiteral("[Profile"), Qt::CaseInsensitive);
        } else if (line.startsWith(QStringLiteral("Path="), Qt::CaseInsensitive)) {
            path = line.mid(5);
        } else if (line.startsWith(QStringLiteral("IsRelative="), Qt::CaseInsensitive)) {
            // Only a value of exactly "0" marks an absolute path; any other value counts as
            // relative.
            relative = line.mid(11) != QStringLiteral("0");
        }
    }
    flush();
    return profiles;
}

namespace {

constexpr qint64 LargestPlaces = qint64(2) * 1024 * 1024 * 1024;

// The condition that leaves out the folders whose entries are not the user's bookmarks: the
// tag folders (their entries repeat bookmarks kept elsewhere) and, in older profiles, live
// bookmarks (feed items).
QByteArray withoutNonBookmarkFolders(const BrowserDatabase& database)
{
    QByteArrayList tagRoots;
    // Both probes can succeed. Joining them with UNION covers whichever schema the profile has.
    if (database.hasColumn("moz_bookmarks", "guid"))
        tagRoots << "SELECT id FROM moz_bookmarks WHERE guid = 'tags________'";
    if (database.hasTable("moz_bookmarks_roots"))
        tagRoots << "SELECT folder_id FROM moz_bookmarks_roots WHERE root_name = 'tags'";
    QByteArrayList folders;
    if (!tagRoots.isEmpty())
        folders << "SELECT id FROM moz_bookmarks WHERE parent IN (" + tagRoots.join(" UNION ") + ")";
    if (database.hasTable("moz_items_annos") && database.hasTable("moz_anno_attributes")) {
        folders << "SELECT a.item_id FROM moz_items_annos a JOIN moz_anno_attributes n "
                   "ON n.id = a.anno_attribute_id WHERE n.name = 'livemark/feedURI'";
    }
    // Without any known folder this is empty and the query keeps every bookmark, e.g. " AND
    // b.parent NOT IN (SELECT … UNION SELECT …)" otherwise.
    return folders.isEmpty() ? QByteArray() : " AND b.parent NOT IN (" + folders.join(" UNION ") + ")";
}

} // namespace

QList<Bookmark> readFirefoxBookmarks(const QString& placesFile, const KeepGoing& keepGoing)
{
    BrowserDatabase database(placesFile, LargestPlaces, keepGoing);
    QList<Bookmark> bookmarks;
    // type 1 rows are bookmarks; the join supplies their address. Ordering by parent then position
    // keeps each folder's entries together in their saved order, and id breaks ties.
    database.query("SELECT b.title, p.url FROM moz_bookmarks b JOIN moz_places p ON p.id = b.fk "
                   "WHERE b.type = 1"
            + withoutNonBookmarkFolders(database) + " ORDER BY b.parent, b.position, b.id",
        [&bookmarks](sqlite3_stmt* row) {
            bookmarks.append({BrowserDatabase::text(row, 0), BrowserDatabase::text(row, 1), {}});
        });
    return bookmarks;
}
