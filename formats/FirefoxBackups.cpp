/*
 * Reads Firefox bookmark backups. decompressMozLz4 checks the "mozLz40" header, takes the
 * little-endian size that follows and unpacks the single LZ4 block after it. readFirefoxBackup
 * parses the JSON with QJsonDocument and walks the tree of nodes with an explicit stack, keeping
 * the places in document order. Both functions report failures as AppError with a Spanish message.
 */
#include "formats/Bookmarks.h"

#include "platform/AppError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <lz4.h>

#include <limits>
#include <vector>

namespace {

const QByteArray MozLz4Magic("mozLz40\0", 8);
constexpr int CheckEvery = 4096;

} // namespace

QByteArray decompressMozLz4(const QByteArray& file)
{
    if (!file.startsWith(MozLz4Magic) || file.size() < MozLz4Magic.size() + 4)
        throw AppError(QStringLiteral("No es una copia de seguridad comprimida de Firefox (jsonlz4)."));
    const auto byte = [&file](int at) { return quint32(quint8(file[MozLz4Magic.size() + at])); };
    // Little-endian: the size bytes 10 27 00 00 give 0x2710, that is, 10000 bytes.
    const quint32 size = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
    // The size must also fit in an int, since LZ4 takes int sizes for both input and output.
    if (size > quint32(LargestBookmarksFile) || size > quint32(std::numeric_limits<int>::max()))
        throw AppError(
            QStringLiteral("La copia de seguridad de Firefox dice ocupar %1 bytes: más que ninguna.")
                .arg(size));
    QByteArray json(qsizetype(size), Qt::Uninitialized);
    const qsizetype header = MozLz4Magic.size() + 4;
    const int made
        = LZ4_decompress_safe(file.constData() + header, json.data(), int(file.size() - header), int(size));
    // LZ4_decompress_safe answers negative when the block is damaged or would overflow the buffer;
    // output shorter than the declared size is rejected too.
    if (made < 0 || quint32(made) != size)
        throw AppError(
            QStringLiteral("La copia de seguridad de Firefox está dañada: no se puede descomprimir."));
    return json;
}

QList<Bookmark> readFirefoxBackup(const QByteArray& json, const KeepGoing& keepGoing)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (!document.isObject())
        throw AppError(QStringLiteral("No es una copia de seguridad de Firefox: %1 (byte %2).")
                           .arg(error.errorString())
                           .arg(error.offset));
    QList<Bookmark> bookmarks;
    // The tree walked in order without recursion, however deep it nests.
    std::vector<QJsonObject> pending {document.object()};
    // seen counts the nodes taken, so keepGoing is asked on the first node and then on every
    // 4096th.
    for (int seen = 0; !pending.empty(); ++seen) {
        if (seen % CheckEvery == 0 && keepGoing && !keepGoing())
            throw ReadingStopped();
        const QJsonObject node = std::move(pending.back());
        pending.pop_back();
        const QString type = node.value(QLatin1StringView("type")).toString();
        if (type == u"text/x-moz-place") {
            const QString uri = node.value(QLatin1StringView("uri")).toString();
            // Smart folders are queries of the places database, not pages.
            if (!uri.isEmpty() && !uri.startsWith(QStringLiteral("place:")))
                bookmarks.append({node.value(QLatin1StringView("title")).toString(), uri, {}});
            // A place is a leaf: its children, if any, are not walked.
            continue;
        }
        // Tags are a second way to every tagged page, which the tree lists already.
        if (node.value(QLatin1StringView("root")).toString() == u"tagsFolder")
            continue;
        const QJsonArray children = node.value(QLatin1StringView("children")).toArray();
        // Children are pushed last to first, so the first one is popped next. For children A, B
        // and C, A is taken first and its whole subtree is read before B. Children that are not
        // objects are skipped.
        for (qsizetype child = children.size() - 1; child >= 0; --child) {
            if (children.at(child).isObject())
                pending.push_back(children.at(child).toObject());
        }
    }
    return bookmarks;
}
