/*
 * Reads Internet shortcut files, capped at LargestFile and decoded as UTF-8 or, failing that,
 * Windows-1252. Values are found by two rules. The strict rule reads a key only inside the
 * [InternetShortcut] section and serves address, iconFile, readFile and readIconFile. The looser
 * line rules take any line holding "URL=" or "BASEURL=" and serve lastUrlLine and
 * favouriteAddresses. The functions share no state.
 */
#include "formats/InternetShortcut.h"

#include "platform/LocalFiles.h"
#include "store/TextUtils.h"

#include <QStringDecoder>

namespace InternetShortcut {

namespace {

std::optional<QByteArray> readShortcut(const QString& path)
{
    // A refused read gives nothing, so callers can tell an unreadable file from one without an
    // address.
    LocalFiles::Contents file = LocalFiles::read(path, LargestFile);
    if (file.refusal != LocalFiles::Refusal::None)
        return std::nullopt;
    return std::move(file.bytes);
}

// The value of a key of the [InternetShortcut] section: the whole rest of its line.
QString sectionValue(const QString& text, const QString& key)
{
    const QString start = key + u'=';
    bool inSection = false;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!inSection) {
            // The header must match the whole line, in any letter case, with no trimming; lines
            // before it are skipped.
            inSection = line.compare(QStringLiteral("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // A later section ends the search, so the same key in another section is never taken.
        if (line.startsWith(u'['))
            return {};
        if (line.startsWith(start, Qt::CaseInsensitive))
            return line.mid(start.size());
    }
    return {};
}

} // namespace

QString address(const QString& text)
{
    return sectionValue(text, QStringLiteral("URL"));
}

QString iconFile(const QString& text)
{
    return sectionValue(text, QStringLiteral("IconFile"));
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // One invalid UTF-8 sequence anywhere makes the whole file Windows-1252.
    return utf8.hasError() ? DecodeWindows1252(bytes) : text;
}

std::optional<QString> lastUrlLine(const QString& path)
{
    const std::optional<QByteArray> bytes = readShortcut(path);
    if (!bytes)
        return std::nullopt;
    QString address;
    for (const QString& line : decode(*bytes).split(u'\n')) {
        // "contains" also matches "BASEURL=" and the last match wins; "URL=a=b" gives "a=b", since
        // only the first "=" splits.
        if (line.contains(QStringLiteral("URL="), Qt::CaseInsensitive))
            address = line.mid(line.indexOf(u'=') + 1).remove(u'\r');
    }
    return address;
}

std::optional<QStringList> favouriteAddresses(const QString& path)
{
    const std::optional<QByteArray> bytes = readShortcut(path);
    if (!bytes)
        return std::nullopt;
    QStringList addresses;
    // Split by hand: shortcuts are read on threads that end, where a QRegularExpression crashes
    // with MinGW as the thread ends.
    QString text = decode(*bytes);
    // Turns CRLF and lone CR into LF, so files with any line ending split alike.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& line : text.split(u'\n')) {
        if (line.contains(QStringLiteral("BASEURL="), Qt::CaseInsensitive))
            addresses << line.mid(line.indexOf(u'=') + 1);
    }
    if (addresses.isEmpty()) {
        if (const QString opened = address(text); !opened.isEmpty())
            addresses << opened;
    }
    return addresses;
}

QString readFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readShortcut(path);
    return bytes ? address(decode(*bytes)) : QString();
}

QString readIconFile(const QString& path)
{
    const std::optional<QByteArray> bytes = readShortcut(path);
    return bytes ? iconFile(decode(*bytes)) : QString();
}

} // namespace InternetShortcut
