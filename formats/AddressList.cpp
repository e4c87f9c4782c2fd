/*
 * Reads either a plain list of addresses or a CSV export whose first line names its columns, and
 * gives one bookmark per address. The first line decides which: if its CSV fields include both
 * "title" and "url", their positions are kept and every later line is split into fields; otherwise
 * every line counts as one address with no title. The byte-array overload wraps the text in a
 * read-only buffer and reads it with no way to stop.
 */
#include "formats/Bookmarks.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

namespace {

constexpr int CheckEvery = 4096;

// The fields of one CSV line, as spreadsheets write them: commas apart, a field in double
// quotes may hold commas, and a doubled quote stands for one.
QStringList csvFields(QStringView line)
{
    QStringList fields;
    QString field;
    // Any unpaired quote switches quoting on or off, even in the middle of a field, and the quotes
    // themselves are dropped. For example, the line a,"b,""c""",d gives the three fields a, b,"c"
    // and d.
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so an empty line still yields one empty field.
    fields << field;
    return fields;
}

} // namespace

QList<Bookmark> readAddressList(QIODevice& text, const KeepGoing& keepGoing)
{
    // Each line is decoded whole, so the decoder needs no state carried from one line to the next.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QList<Bookmark> bookmarks;
    // Pocket's export names its columns in its first line: title,url,time_added,tags.
    qsizetype titleColumn = -1;
    qsizetype addressColumn = -1;
    for (int read = 0; !text.atEnd(); ++read) {
        if (read % CheckEvery == 0 && keepGoing && !keepGoing())
            throw ReadingStopped();
        QString line = utf8(text.readLine());
        // A UTF-8 byte order mark before the first line is dropped, so that the header's first
        // column name still matches.
        if (read == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        line = line.trimmed();
        if (read == 0) {
            const QStringList header = csvFields(line);
            // Both names are needed. For the header title,url,time_added,tags this gives
            // titleColumn 0 and addressColumn 1, and that line is then skipped.
            if (header.contains(QStringLiteral("url")) && header.contains(QStringLiteral("title"))) {
                titleColumn = header.indexOf(QStringLiteral("title"));
                addressColumn = header.indexOf(QStringLiteral("url"));
                continue;
            }
        }
        // This applies to CSV rows too, so a row starting with "#" is never read as a bookmark.
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (addressColumn >= 0) {
            const QStringList fields = csvFields(line);
            // A row shorter than the url column gives an empty address through QStringList::value,
            // and the row is skipped. A missing title field gives an empty title the same way.
            const QString address = fields.value(addressColumn).trimmed();
            if (!address.isEmpty())
                bookmarks.append({fields.value(titleColumn).trimmed(), address, {}});
        } else {
            bookmarks.append({QString(), line, {}});
        }
    }
    return bookmarks;
}

QList<Bookmark> readAddressList(const QByteArray& text)
{
    QBuffer buffer;
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return readAddressList(buffer, {});
}
