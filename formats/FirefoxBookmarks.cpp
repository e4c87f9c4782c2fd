#include "formats/Bookmarks.h"

#include "platform/AppError.h"
#include "platform/LocalFiles.h"

#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <memory>

namespace {

QString textOf(sqlite3_stmt* statement, int column)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(statement, column));
    return text ? QString::fromUtf16(text, sqlite3_column_bytes16(statement, column) / 2) : QString();
}

} // namespace

QStringList readFirefoxProfiles(const QString& profilesIni)
{
    const LocalFiles::Contents file = LocalFiles::read(profilesIni, 1024 * 1024);
    if (file.refusal != LocalFiles::Refusal::None)
        return {};
    const QString folder = QFileInfo(profilesIni).absolutePath();
    QStringList profiles;
    // Read by hand: each [ProfileN] section names its folder with Path= and IsRelative=.
    bool inProfile = false;
    QString path;
    bool relative = true;
    const auto flush = [&] {
        if (inProfile && !path.isEmpty())
            profiles << (relative ? QDir(folder).filePath(path) : path);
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
            relative = line.mid(11) != QStringLiteral("0");
        }
    }
    flush();
    return profiles;
}

namespace {

constexpr qint64 LargestPlaces = qint64(2) * 1024 * 1024 * 1024;

bool hasTable(sqlite3* database, const char* name)
{
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(database, "SELECT 1 FROM sqlite_master WHERE name = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

bool hasColumn(sqlite3* database, const char* table, const char* column)
{
    return sqlite3_table_column_metadata(
               database, nullptr, table, column, nullptr, nullptr, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

// The condition that leaves out the folders whose entries are not the user's bookmarks: the
// tag folders (their entries repeat bookmarks kept elsewhere) and, in older profiles, live
// bookmarks (feed items).
QByteArray withoutNonBookmarkFolders(sqlite3* database)
{
    QByteArrayList tagRoots;
    if (hasColumn(database, "moz_bookmarks", "guid"))
        tagRoots << "SELECT id FROM moz_bookmarks WHERE guid = 'tags________'";
    if (hasTable(database, "moz_bookmarks_roots"))
        tagRoots << "SELECT folder_id FROM moz_bookmarks_roots WHERE root_name = 'tags'";
    QByteArrayList folders;
    if (!tagRoots.isEmpty())
        folders << "SELECT id FROM moz_bookmarks WHERE parent IN (" + tagRoots.join(" UNION ") + ")";
    if (hasTable(database, "moz_items_annos") && hasTable(database, "moz_anno_attributes")) {
        folders << "SELECT a.item_id FROM moz_items_annos a JOIN moz_anno_attributes n "
                   "ON n.id = a.anno_attribute_id WHERE n.name = 'livemark/feedURI'";
    }
    return folders.isEmpty() ? QByteArray() : " AND b.parent NOT IN (" + folders.join(" UNION ") + ")";
}

struct Watch
{
    const KeepGoing* keepGoing;
    QDeadlineTimer deadline;
    bool timedOut = false;
    bool stopped = false;
};

// Lets the window answer and Esc stop a long query, and bounds it in time.
int progress(void* context)
{
    auto* watch = static_cast<Watch*>(context);
    if (*watch->keepGoing && !(*watch->keepGoing)())
        watch->stopped = true;
    else if (watch->deadline.hasExpired())
        watch->timedOut = true;
    return watch->stopped || watch->timedOut ? 1 : 0;
}

} // namespace

QList<Bookmark> readFirefoxBookmarks(const QString& placesFile, const KeepGoing& keepGoing)
{
    const std::optional<qint64> size = LocalFiles::regularFileSize(placesFile);
    if (!size)
        throw AppError(QStringLiteral("No se puede leer %1.").arg(placesFile));
    if (*size > LargestPlaces)
        throw AppError(
            QStringLiteral("Se omite %1: ocupa %2 MB, más que ningún fichero de favoritos de Firefox.")
                .arg(placesFile)
                .arg(*size / (1024 * 1024)));
    const QTemporaryDir copy;
    const QString copied = copy.filePath(QStringLiteral("places.sqlite"));
    if (!copy.isValid() || !QFile::copy(placesFile, copied))
        throw AppError(QStringLiteral("No se puede leer %1.").arg(placesFile));
    for (const QString& companion : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (LocalFiles::regularFileSize(placesFile + companion))
            QFile::copy(placesFile + companion, copied + companion);
    }

    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(qUtf8Printable(copied), &opened, SQLITE_OPEN_READWRITE, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> database(opened, sqlite3_close);
    const auto failure = [&] {
        return AppError(QStringLiteral("No se pueden leer los favoritos de Firefox de %1: %2")
                            .arg(placesFile, QString::fromUtf8(sqlite3_errmsg(opened))));
    };
    if (result != SQLITE_OK)
        throw failure();
    constexpr int MinutesAllowed = 2;
    Watch watch {&keepGoing, QDeadlineTimer(std::chrono::minutes(MinutesAllowed))};
    sqlite3_progress_handler(opened, 10000, progress, &watch);
    const QByteArray query = "SELECT b.title, p.url FROM moz_bookmarks b JOIN moz_places p ON p.id = b.fk "
                             "WHERE b.type = 1"
        + withoutNonBookmarkFolders(opened) + " ORDER BY b.parent, b.position, b.id";
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(opened, query.constData(), -1, &prepared, nullptr) != SQLITE_OK)
        throw failure();
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    QList<Bookmark> bookmarks;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW)
        bookmarks.append({textOf(prepared, 0), textOf(prepared, 1)});
    if (watch.stopped)
        throw ReadingStopped();
    if (watch.timedOut)
        throw AppError(QStringLiteral("Se omite %1: su lectura pasaba de %2 minutos.")
                           .arg(placesFile)
                           .arg(MinutesAllowed));
    if (step != SQLITE_DONE)
        throw failure();
    return bookmarks;
}
