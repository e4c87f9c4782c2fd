/*
 * Finds a page icon for each bookmark, either in a Firefox or Chromium icon database or in a data:
 * address. IconChoice starts with one slot per bookmark address. The database query streams rows
 * of address, width and bytes, and for each page the icon with the width nearest 32, at least 16,
 * is kept. giveTo then copies the chosen bytes onto the bookmarks.
 */
#include "formats/Bookmarks.h"

#include "formats/BrowserDatabase.h"

#include <QHash>

#include <sqlite3.h>

#include <cstdlib>

namespace {

// The icon databases hold every page the browser has seen: far larger than the bookmarks.
constexpr qint64 LargestIconDatabase = qint64(2) * 1024 * 1024 * 1024;

constexpr int WantedWidth = 32;
constexpr int SmallestWidth = 16;

// The icon chosen so far for each bookmarked page.
class IconChoice
{
public:
    explicit IconChoice(const QList<Bookmark>& bookmarks)
    {
        // Duplicate addresses share one slot, and rows for pages not listed here are ignored.
        for (const Bookmark& bookmark : bookmarks)
            m_pages.insert(bookmark.address, {});
    }

    // Takes a row of page address, width and icon bytes.
    void consider(sqlite3_stmt* row)
    {
        const int width = sqlite3_column_int(row, 1);
        if (width < SmallestWidth)
            return;
        const auto page = m_pages.find(BrowserDatabase::text(row, 0));
        if (page == m_pages.end())
            return;
        // Only a strictly closer width replaces the kept icon. With 16 kept (16 off), a row of 48
        // (also 16 off) is skipped, while 32 (0 off) replaces it.
        if (page->width != 0 && std::abs(width - WantedWidth) >= std::abs(page->width - WantedWidth))
            return;
        const int size = sqlite3_column_bytes(row, 2);
        // An empty or oversized blob is skipped before anything is replaced, so it never displaces
        // a usable icon.
        if (size == 0 || size > LargestPageIcon)
            return;
        page->width = width;
        page->bytes = QByteArray(static_cast<const char*>(sqlite3_column_blob(row, 2)), size);
    }

    void giveTo(QList<Bookmark>& bookmarks) const
    {
        for (Bookmark& bookmark : bookmarks) {
            // A page without a chosen icon gives empty bytes, which leaves the bookmark's existing
            // icon in place.
            const QByteArray icon = m_pages.value(bookmark.address).bytes;
            if (!icon.isEmpty())
                bookmark.icon = icon;
        }
    }

private:
    struct Chosen
    {
        int width = 0;
        QByteArray bytes;
    };
    QHash<QString, Chosen> m_pages;
};

void addIcons(
    QList<Bookmark>& bookmarks, const QString& file, const QByteArray& query, const KeepGoing& keepGoing)
{
    // With no bookmarks, no database is opened.
    if (bookmarks.isEmpty())
        return;
    BrowserDatabase database(file, LargestIconDatabase, keepGoing);
    IconChoice choice(bookmarks);
    database.query(query, [&choice](sqlite3_stmt* row) { choice.consider(row); });
    choice.giveTo(bookmarks);
}

} // namespace

void addFirefoxIcons(QList<Bookmark>& bookmarks, const QString& faviconsFile, const KeepGoing& keepGoing)
{
    addIcons(bookmarks, faviconsFile,
        "SELECT p.page_url, i.width, i.data FROM moz_pages_w_icons p "
        "JOIN moz_icons_to_pages t ON t.page_id = p.id JOIN moz_icons i ON i.id = t.icon_id",
        keepGoing);
}

void addChromiumIcons(QList<Bookmark>& bookmarks, const QString& faviconsFile, const KeepGoing& keepGoing)
{
    addIcons(bookmarks, faviconsFile,
        "SELECT m.page_url, b.width, b.image_data FROM icon_mapping m "
        "JOIN favicon_bitmaps b ON b.icon_id = m.icon_id",
        keepGoing);
}

QByteArray iconOfDataAddress(const QString& address)
{
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return {};
    const qsizetype comma = address.indexOf(u',');
    if (comma < 0)
        return {};
    const QByteArray data = address.mid(comma + 1).toUtf8();
    // "data:image/png;base64,AAAA" is base64-decoded; a media part without ";base64" is
    // percent-decoded instead.
    const bool base64 = address.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
    const QByteArray bytes = base64 ? QByteArray::fromBase64(data) : QByteArray::fromPercentEncoding(data);
    return bytes.size() > LargestPageIcon ? QByteArray() : bytes;
}
