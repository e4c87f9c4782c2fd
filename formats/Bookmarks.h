#pragma once

#include <QList>
#include <QString>

#include <functional>

class QIODevice;

// A web bookmark as a browser keeps it: its name and its address, both whole, and the icon
// of its page as the browser keeps it (the bytes of a PNG, ICO or SVG file; empty for none).
struct Bookmark
{
    QString title;
    QString address;
    QByteArray icon;
};

// Lets a long reading keep its window alive: the readers call it every few thousand items,
// and when it answers false they stop by throwing ReadingStopped.
using KeepGoing = std::function<bool()>;
struct ReadingStopped
{
};

// The largest bookmark files read: well beyond the largest real ones (a Chromium file with
// 766,601 links takes 200 MB).
constexpr qint64 LargestBookmarksFile = qint64(1024) * 1024 * 1024;

// The bookmarks of a Chromium "Bookmarks" file (Chrome, Chromium, Edge, Brave): every URL
// node below every root (bookmark bar, other, mobile), each folder walked in its order, at
// any depth. Throws AppError, in Spanish, when the text is not such a file.
QList<Bookmark> readChromiumBookmarks(const QByteArray& json, const KeepGoing& keepGoing = {});

// The links of a bookmark file in the Netscape format every browser exports
// (<DT><A HREF="...">title</A>), read piece by piece in the character set it declares, with
// HTML character references decoded.
QList<Bookmark> readNetscapeBookmarks(QIODevice& html, const KeepGoing& keepGoing);
QList<Bookmark> readNetscapeBookmarks(const QByteArray& html);

// The bookmarks of an XBEL file (the XML exchange format of KDE, Floccus and other sync
// tools): every <bookmark href> with its <title>, at any depth of <folder>s; separators and
// aliases left out. Read as it streams, with the entities the document declares and none from
// outside it. Throws AppError, in Spanish, when the text is not such a file.
QList<Bookmark> readXbelBookmarks(QIODevice& xml, const KeepGoing& keepGoing);
QList<Bookmark> readXbelBookmarks(const QByteArray& xml);

// A plain list of addresses, one a line, without titles (blank lines and lines starting with
// "#" skipped), or Pocket's export, a CSV file whose first line names its columns, among them
// "title" and "url".
QList<Bookmark> readAddressList(QIODevice& text, const KeepGoing& keepGoing);
QList<Bookmark> readAddressList(const QByteArray& text);

// The JSON of a Firefox bookmark backup ("bookmarks-<date>.jsonlz4" in a profile's
// bookmarkbackups folder): the "mozLz40" header, the decompressed size (4 bytes, little
// endian) and one LZ4 block. Throws AppError when the file is not one, is damaged or declares
// more than any backup holds.
QByteArray decompressMozLz4(const QByteArray& file);

// The bookmarks of a Firefox backup's JSON (as bookmarkbackups keeps them, or as Firefox's
// "Backup…" writes them): every place with its address and title through the tree of
// containers, in order, without separators, tags and smart folders. Throws AppError when the
// text is not such a backup.
QList<Bookmark> readFirefoxBackup(const QByteArray& json, const KeepGoing& keepGoing = {});

// The profile folders listed in Firefox's profiles.ini, relative paths taken against the
// folder of the file, in the file's order.
QStringList readFirefoxProfiles(const QString& profilesIni);

// The bookmarks of a Firefox profile's places.sqlite, without the entries of tag folders and
// live bookmarks. A running Firefox keeps recent changes in the write-ahead log and holds the
// file: the database, its log and its shared memory are copied to a temporary folder and
// the copy is read. Throws AppError when the file cannot be read or its reading takes
// minutes.
QList<Bookmark> readFirefoxBookmarks(const QString& placesFile, const KeepGoing& keepGoing = {});

// The largest page icon taken, as large as any picture the program stores.
constexpr qsizetype LargestPageIcon = 4 * 1024 * 1024;

// Gives each bookmark the icon that a Firefox profile's favicons.sqlite keeps for its page,
// and those of a Chromium profile's Favicons: of the sizes kept, the one whose width is
// nearest to 32 pixels and at least 16. Both files are read from a copy, as places.sqlite is.
// Throw AppError when the file cannot be read.
void addFirefoxIcons(
    QList<Bookmark>& bookmarks, const QString& faviconsFile, const KeepGoing& keepGoing = {});
void addChromiumIcons(
    QList<Bookmark>& bookmarks, const QString& faviconsFile, const KeepGoing& keepGoing = {});

// The bytes of a "data:" address, as exported files carry a page's icon in ICON=; empty for
// any other address and for more than LargestPageIcon.
QByteArray iconOfDataAddress(const QString& address);
