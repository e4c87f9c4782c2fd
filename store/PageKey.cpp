#include "store/PageKey.h"

#include "store/TextUtils.h"

#include <QHash>
#include <QUrl>

namespace {

// One prefix for both http and https, so the two schemes give the same key.
const QString WebPrefix = QStringLiteral("web:");
const QString FilePrefix = QStringLiteral("file:");

// The unreserved characters of RFC 3986, whose escaped and plain forms name the same thing.
bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
        || c == '_' || c == '~';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// One spelling of a path or query: an escaped unreserved character as itself, every other
// escape, a character beyond ASCII, a blank or a control character as an escape in capitals.
QString normalEscapes(QStringView text)
{
    static const char Digits[] = "0123456789ABCDEF";
    // Works on UTF-8 bytes, so a character beyond ASCII becomes one escape per byte: "é" gives
    // "%C3%A9".
    const QByteArray bytes = text.toUtf8();
    QString result;
    result.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        auto byte = static_cast<unsigned char>(bytes[i]);
        // "%7e" becomes "~" and "%2f" becomes "%2F". A '%' without two hex digits after it falls
        // to the next branch and is kept as written, so "%zz" stays "%zz".
        if (byte == '%' && i + 2 < bytes.size() && hexValue(bytes[i + 1]) >= 0
            && hexValue(bytes[i + 2]) >= 0) {
            byte = static_cast<unsigned char>(hexValue(bytes[i + 1]) * 16 + hexValue(bytes[i + 2]));
            i += 2;
            if (isUnreserved(char(byte))) {
                result += QLatin1Char(char(byte));
                continue;
            }
        } else if (byte > ' ' && byte < 0x7F) {
            result += QLatin1Char(char(byte));
            continue;
        }
        // Reached for an escaped reserved byte, a space, a control byte or a byte of 0x7F and
        // above: a space becomes "%20".
        result += u'%';
        result += QLatin1Char(Digits[byte >> 4]);
        result += QLatin1Char(Digits[byte & 15]);
    }
    return result;
}

bool isTracking(QStringView parameter)
{
    static const QStringList Names {QStringLiteral("fbclid"), QStringLiteral("gclid"),
        QStringLiteral("gclsrc"), QStringLiteral("dclid"), QStringLiteral("msclkid"),
        QStringLiteral("mc_eid"), QStringLiteral("mc_cid"), QStringLiteral("igshid"), QStringLiteral("yclid"),
        QStringLiteral("_ga"), QStringLiteral("_gl"), QStringLiteral("_hsenc"), QStringLiteral("_hsmi"),
        QStringLiteral("mkt_tok"), QStringLiteral("twclid"), QStringLiteral("ttclid"),
        QStringLiteral("wt.mc_id")};
    // A parameter without '=' has indexOf -1, and left(-1) gives the whole text as its name.
    // "UTM_Source=x" is dropped, as is any name matching the list case-insensitively.
    const QStringView name = parameter.left(parameter.indexOf(u'='));
    return name.startsWith(u"utm_", Qt::CaseInsensitive)
        || std::any_of(Names.begin(), Names.end(),
            [name](const QString& known) { return name.compare(known, Qt::CaseInsensitive) == 0; });
}

QString normalQuery(QStringView query)
{
    QStringList kept;
    // Empty parts are skipped and order is kept, so "a=1&&b=2" becomes "a=1&b=2". A query left
    // with no parameters loses its '?' as well.
    for (const QStringView parameter : query.split(u'&', Qt::SkipEmptyParts)) {
        if (!isTracking(parameter))
            kept << normalEscapes(parameter);
    }
    return kept.isEmpty() ? QString() : u'?' + kept.join(u'&');
}

QString normalHost(QStringView host)
{
    QString result = host.toString();
    if (result.endsWith(u'.'))
        result.chop(1);
    const bool ascii = std::all_of(result.begin(), result.end(), [](QChar c) { return c.unicode() < 0x80; });
    result = ascii ? result.toLower() : QString::fromLatin1(QUrl::toAce(result));
    if (result.startsWith(u"www."))
        result.remove(0, 4);
    return result;
}

// The rest of an address after "scheme://".
QString webKey(QStringView scheme, QStringView rest)
{
    // The fragment is cut first, so a '#' inside the query also ends it.
    const qsizetype fragment = rest.indexOf(u'#');
    if (fragment >= 0)
        rest = rest.left(fragment);
    qsizetype authorityEnd = 0;
    while (authorityEnd < rest.size() && rest[authorityEnd] != u'/' && rest[authorityEnd] != u'?')
        ++authorityEnd;
    QStringView authority = rest.left(authorityEnd);
    // The user part is kept verbatim with its '@'. With no '@', at is -1 and mid(0) keeps the
    // whole authority.
    const qsizetype at = authority.lastIndexOf(u'@');
    const QStringView user = at >= 0 ? authority.left(at + 1) : QStringView();
    authority = authority.mid(at + 1);
    QStringView port;
    const qsizetype colon = authority.lastIndexOf(u':');
    // The last ':' marks a port only when no ']' follows it: "[::1]" keeps its colons while
    // "[::1]:8080" gives port 8080.
    if (colon >= 0 && authority.indexOf(u']', colon) < 0) {
        port = authority.mid(colon + 1);
        authority = authority.left(colon);
    }
    const bool web = scheme.isEmpty();
    const bool defaultPort = port.isEmpty() || (web && (port == u"80" || port == u"443"));

    const QStringView tail = rest.mid(authorityEnd);
    const qsizetype question = tail.indexOf(u'?');
    QString path = normalEscapes(question >= 0 ? tail.left(question) : tail);
    while (path.endsWith(u'/'))
        path.chop(1);

    QString key = web ? WebPrefix : scheme.toString().toLower() + QStringLiteral("://");
    key += user;
    key += normalHost(authority);
    if (!defaultPort)
        key += u':' + port.toString();
    key += path;
    if (question >= 0)
        key += normalQuery(tail.mid(question + 1));
    return key;
}

// The path a "file:" address names, written as the program writes paths.
QString pathOfFileAddress(QStringView rest)
{
    rest = rest.left(rest.indexOf(u'#') < 0 ? rest.size() : rest.indexOf(u'#'));
    QString host;
    if (rest.startsWith(u"//")) {
        rest = rest.mid(2);
        const qsizetype slash = rest.indexOf(u'/');
        host = rest.left(slash < 0 ? rest.size() : slash).toString();
        rest = slash < 0 ? QStringView() : rest.mid(slash);
    }
    // Escapes are decoded as UTF-8 after the host has been split off.
    QString path = QUrl::fromPercentEncoding(rest.toUtf8());
    // A path "/C:/x" becomes "C:\x", dropping any host. A host other than localhost gives a
    // network path "\\host\..." with backslashes. Otherwise the path is kept as decoded.
    if (path.size() >= 3 && path[0] == u'/' && path[1].isLetter() && path[2] == u':')
        return path.mid(1).replace(u'/', u'\\');
    if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
        return QStringLiteral("\\\\") + host + path.replace(u'/', u'\\');
    return path;
}

QString localKey(QString path, const Variables& variables)
{
    // The first %VARIABLE% is expanded before the separator and case are chosen, so its value
    // decides them.
    path = expandFirstVariable(path, variables);
    // A path that begins with "/" is one of this system, whose names keep their case; every
    // other is a Windows path, whose names do not.
    const QChar separator = path.startsWith(u'/') ? u'/' : u'\\';
    if (separator == u'\\')
        path = path.replace(u'/', u'\\').toCaseFolded();
    // Trailing separators go, but not a drive root ("C:\" stays "c:\") nor a lone "/": "C:\Dir\"
    // gives "file:c:\dir".
    while (path.size() > 1 && path.endsWith(separator) && !path.endsWith(QStringLiteral(":\\")))
        path.chop(1);
    return FilePrefix + path;
}

// The longest run of ASCII letters and digits, which every spelling of the text holds.
QString longestAsciiRun(QStringView text)
{
    QStringView longest;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = start;
        // Runs break at any character that is not an ASCII letter or digit. Ties keep the first
        // run, so "mi-página2" gives "gina2".
        while (end < text.size() && text[end].unicode() < 0x80 && text[end].isLetterOrNumber())
            ++end;
        if (end - start > longest.size())
            longest = text.mid(start, end - start);
        start = end + 1;
    }
    return longest.toString();
}

// The scheme of an address written "scheme:", letters first, at least two characters (so that
// a drive letter is none); empty without one.
QStringView schemeOf(QStringView address)
{
    qsizetype end = 0;
    while (end < address.size()
        && (address[end].isLetterOrNumber() || address[end] == u'+' || address[end] == u'-'
            || address[end] == u'.')
        && address[end].unicode() < 0x80)
        ++end;
    // "C:\x" stops with end 1 and has no scheme; "mailto:a" gives "mailto".
    if (end < 2 || end >= address.size() || address[end] != u':' || !address[0].isLetter())
        return {};
    return address.left(end);
}

} // namespace

namespace PageKey {

QString of(QStringView address, const Variables& variables)
{
    address = address.trimmed();
    const QStringView scheme = schemeOf(address);
    // mid(5) drops "file:" whatever its case.
    if (scheme.compare(u"file", Qt::CaseInsensitive) == 0)
        return localKey(pathOfFileAddress(address.mid(5)), variables);
    if (!scheme.isEmpty() && address.mid(scheme.size()).startsWith(u"://")) {
        const bool web = scheme.compare(u"http", Qt::CaseInsensitive) == 0
            || scheme.compare(u"https", Qt::CaseInsensitive) == 0;
        return webKey(web ? QStringView() : scheme, address.mid(scheme.size() + 3));
    }
    if (address.startsWith(u"www.", Qt::CaseInsensitive))
        return webKey({}, address);
    // "MAILTO:Bob@x" gives "mailto:Bob@x": only the scheme is lowered.
    if (!scheme.isEmpty())
        return scheme.toString().toLower() + u':' + address.mid(scheme.size() + 1).toString();
    return localKey(address.toString(), variables);
}

bool samePage(QStringView first, QStringView second, const Variables& variables)
{
    return of(first, variables) == of(second, variables);
}

quint64 digest(QStringView key)
{
    static_assert(sizeof(size_t) == 8, "a digest of 64 bits");
    // The fixed seed keeps digests independent of Qt's per-process hash seed. The static_assert
    // makes qHash's result fill all 64 bits.
    return quint64(qHash(key, size_t(0x9E3779B97F4A7C15u)));
}

QString commonPiece(QStringView key)
{
    if (key.startsWith(WebPrefix)) {
        const QStringView rest = key.mid(WebPrefix.size());
        qsizetype end = 0;
        // The host stops at '/', '?' or the port's ':'.
        while (end < rest.size() && rest[end] != u'/' && rest[end] != u'?' && rest[end] != u':')
            ++end;
        const QStringView host = rest.left(end);
        // A host in punycode may be stored in Unicode, and the other way round: the path stands in.
        return host.contains(u"xn--") ? longestAsciiRun(rest.mid(end)) : host.toString();
    }
    if (key.startsWith(FilePrefix))
        return longestAsciiRun(key.mid(std::max(key.lastIndexOf(u'\\'), key.lastIndexOf(u'/')) + 1));
    // Other schemes keep what follows them as written.
    return longestAsciiRun(key.mid(key.indexOf(u':') + 1));
}

} // namespace PageKey
