/*
 * Collects bookmarks from an XBEL document with a streaming XML reader. Each bookmark element
 * opens an entry that holds its trimmed href, and a title inside it fills that entry's title. The
 * caller's keepGoing callback is polled as tokens are read so that a long read can be stopped. A
 * document whose first element is not xbel, or that is malformed, is reported as an AppError. The
 * QByteArray overload wraps the bytes in a buffer and reads them without a callback.
 */
#include "formats/Bookmarks.h"

#include "platform/AppError.h"

#include <QBuffer>
#include <QXmlStreamReader>

namespace {

// keepGoing is asked once every 4096 tokens rather than on every token.
constexpr int CheckEvery = 4096;

} // namespace

QList<Bookmark> readXbelBookmarks(QIODevice& xml, const KeepGoing& keepGoing)
{
    QXmlStreamReader reader(&xml);
    // Entities the document declares are read, within the reader's bound on their expansion;
    // nothing outside the document is ever fetched.
    reader.setNamespaceProcessing(false);
    QList<Bookmark> bookmarks;
    bool inBookmark = false;
    bool sawRoot = false;
    for (int read = 0; !reader.atEnd(); ++read) {
        // read starts at 0, so a callback that already says stop throws ReadingStopped before any
        // token is read.
        if (read % CheckEvery == 0 && keepGoing && !keepGoing())
            throw ReadingStopped();
        reader.readNext();
        if (reader.isStartElement()) {
            const QStringView name = reader.name();
            // Only the first start element is checked against xbel.
            if (!sawRoot) {
                if (name != u"xbel")
                    throw AppError(
                        QStringLiteral("No es un archivo XBEL: empieza por <%1>.").arg(name.toString()));
                sawRoot = true;
            } else if (name == u"bookmark") {
                bookmarks.append({QString(),
                    reader.attributes().value(QLatin1StringView("href")).toString().trimmed(), {}});
                inBookmark = true;
            } else if (name == u"title" && inBookmark) {
                // A title outside a bookmark is skipped. readElementText consumes up to the
                // title's end tag, and a second title in the same bookmark overwrites the first.
                bookmarks.last().title
                    = reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
            }
        } else if (reader.isEndElement() && reader.name() == u"bookmark") {
            inBookmark = false;
        }
    }
    // Reader errors are checked after the loop, because atEnd() turns true once the reader fails.
    if (reader.hasError())
        throw AppError(QStringLiteral("El archivo XBEL no se puede leer: %1 (línea %2, columna %3).")
                           .arg(reader.errorString())
                           .arg(reader.lineNumber())
                           .arg(reader.columnNumber()));
    if (!sawRoot)
        throw AppError(QStringLiteral("No es un archivo XBEL: no tiene elementos."));
    return bookmarks;
}

QList<Bookmark> readXbelBookmarks(const QByteArray& xml)
{
    QBuffer buffer;
    buffer.setData(xml);
    buffer.open(QIODevice::ReadOnly);
    // The callback passed is empty, so the keepGoing test in the loop never calls it.
    return readXbelBookmarks(buffer, {});
}
