#include "formats/Bookmarks.h"

#include "platform/CodePages.h"
#include "store/TextUtils.h"

#include <QBuffer>
#include <QIODevice>
#include <QStringDecoder>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

namespace {

struct NamedReference
{
    const char* name;
    const char16_t* text;
};

constexpr NamedReference NamedReferences[] = {
#include "formats/HtmlEntities.inc"
};

std::optional<QString> namedReference(QStringView name)
{
    const QByteArray latin = name.toLatin1();
    const auto* found = std::lower_bound(std::begin(NamedReferences), std::end(NamedReferences), latin,
        [](const NamedReference& reference, const QByteArray& key) {
            return std::strcmp(reference.name, key.constData()) < 0;
        });
    if (found == std::end(NamedReferences) || latin != found->name)
        return std::nullopt;
    return QString::fromUtf16(found->text);
}

// A numeric reference as browsers read it: 128 to 159 in Windows-1252, and nothing that is
// no character (a surrogate, zero, beyond U+10FFFF) but the replacement character.
QString numericReference(QStringView digits)
{
    const bool hex = digits.startsWith(u'x') || digits.startsWith(u'X');
    bool ok = false;
    const uint code = (hex ? digits.sliced(1) : digits).toUInt(&ok, hex ? 16 : 10);
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return QString(QChar::ReplacementCharacter);
    if (code >= 0x80 && code <= 0x9F)
        return DecodeWindows1252(QByteArray(1, char(code)));
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
}

// Every character reference of the text decoded: named ones by HTML's list, numeric ones.
// A reference that names nothing stays as written.
QString decodeReferences(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString decoded;
    decoded.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype amp = text.indexOf(u'&', at);
        if (amp < 0)
            break;
        decoded += QStringView(text).sliced(at, amp - at);
        const qsizetype semicolon = text.indexOf(u';', amp + 1);
        constexpr qsizetype LongestName = 32;
        std::optional<QString> replacement;
        if (semicolon > amp + 1 && semicolon - amp <= LongestName) {
            const QStringView name = QStringView(text).sliced(amp + 1, semicolon - amp - 1);
            const bool letters = std::all_of(
                name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; });
            if (name.startsWith(u'#') && name.size() > 1)
                replacement = numericReference(name.sliced(1));
            else if (letters)
                replacement = namedReference(name);
        }
        if (replacement) {
            decoded += *replacement;
            at = semicolon + 1;
        } else {
            decoded += u'&';
            at = amp + 1;
        }
    }
    decoded += QStringView(text).sliced(at);
    return decoded;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

struct Tag
{
    QString name; // lower case, "/a" for an end tag
    QList<std::pair<QString, QString>> attributes;

    std::optional<QString> attribute(QLatin1String wanted) const
    {
        for (const auto& [attributeName, value] : attributes) {
            if (attributeName == wanted)
                return value;
        }
        return std::nullopt;
    }
};

// The name and attributes of the tag text between "<" and ">".
Tag parseTag(QStringView text)
{
    Tag tag;
    qsizetype at = 0;
    const auto name = [&] {
        const qsizetype start = at;
        while (at < text.size() && !isBlank(text.at(at)) && text.at(at) != u'=' && text.at(at) != u'>'
            && !(text.at(at) == u'/' && at > start))
            ++at;
        return text.sliced(start, at - start).toString().toLower();
    };
    const auto skipBlanks = [&] {
        while (at < text.size() && isBlank(text.at(at)))
            ++at;
    };
    tag.name = name();
    while (at < text.size()) {
        skipBlanks();
        if (at < text.size() && text.at(at) == u'/') {
            ++at;
            continue;
        }
        const QString attribute = name();
        if (attribute.isEmpty()) {
            ++at;
            continue;
        }
        skipBlanks();
        QString value;
        if (at < text.size() && text.at(at) == u'=') {
            ++at;
            skipBlanks();
            const QChar quote = at < text.size() ? text.at(at) : QChar();
            if (quote == u'"' || quote == u'\'') {
                const qsizetype end = text.indexOf(quote, at + 1);
                const qsizetype stop = end < 0 ? text.size() : end;
                value = text.sliced(at + 1, stop - at - 1).toString();
                at = stop + 1;
            } else {
                const qsizetype start = at;
                while (at < text.size() && !isBlank(text.at(at)))
                    ++at;
                value = text.sliced(start, at - start).toString();
            }
        }
        tag.attributes.append({attribute, decodeReferences(value)});
    }
    return tag;
}

// Reads the Netscape bookmark format as browsers' own importers do: an anchor ends at its
// "</A>" or, where that is missing, at the next <DT>, <DD>, <DL>, </DL>, <H3> or <A>; quoted
// attribute values may hold ">". Text arrives in pieces of any size.
class NetscapeReader
{
public:
    explicit NetscapeReader(const KeepGoing& keepGoing)
        : m_keepGoing(keepGoing)
    { }

    void feed(const QString& text, bool last)
    {
        m_buffer += text;
        qsizetype at = m_consumed;
        for (;;) {
            const qsizetype open = m_buffer.indexOf(u'<', at);
            if (open < 0) {
                addText(QStringView(m_buffer).sliced(at));
                at = m_buffer.size();
                break;
            }
            addText(QStringView(m_buffer).sliced(at, open - at));
            if (open + 1 >= m_buffer.size() && !last) {
                at = open;
                break;
            }
            if (!startsMarkup(open)) {
                addText(QStringView(m_buffer).sliced(open, 1));
                at = open + 1;
                continue;
            }
            const qsizetype end = tagEnd(open, last);
            if (end < 0) {
                at = open;
                break;
            }
            if (!QStringView(m_buffer).sliced(open).startsWith(u"<!"))
                handle(parseTag(QStringView(m_buffer).sliced(open + 1, end - open - 1)));
            at = end + 1;
            checkIn();
        }
        m_consumed = at;
        if (last) {
            finishAnchor();
        } else if (m_consumed > 1024 * 1024) {
            m_buffer.remove(0, m_consumed);
            m_consumed = 0;
        }
    }

    QList<Bookmark> take() { return std::move(m_bookmarks); }

private:
    // A "<" begins markup only before a letter, "/", "!" or "?"; otherwise it is text.
    bool startsMarkup(qsizetype open) const
    {
        if (open + 1 >= m_buffer.size())
            return false;
        const QChar next = m_buffer.at(open + 1);
        return (next.unicode() < 128 && next.isLetter()) || next == u'/' || next == u'!' || next == u'?';
    }

    // Where the markup that starts at open ends (its ">"), or -1 when more text is needed. A
    // tag spread over many pieces is read once: the next piece goes on where this one stopped.
    qsizetype tagEnd(qsizetype open, bool last)
    {
        TagScan& scan = m_scan;
        if (QStringView(m_buffer).sliced(open).startsWith(u"<!--")) {
            const qsizetype close
                = m_buffer.indexOf(QLatin1String("-->"), open + std::max<qsizetype>(4, scan.next));
            if (close >= 0)
                return finishScan(close + 2);
            scan.next = std::max<qsizetype>(4, m_buffer.size() - open - 2);
            return last ? finishScan(m_buffer.size() - 1) : -1;
        }
        if (scan.dropping)
            dropValue(open);
        for (qsizetype at = open + scan.next; at < m_buffer.size(); ++at) {
            const QChar c = m_buffer.at(at);
            if (!scan.quote.isNull()) {
                if (c == scan.quote) {
                    scan.quote = QChar();
                } else if (c == u'<') {
                    scan.markupInValue = true;
                } else if (at - open - scan.valueStart > LongestValue) {
                    if (!scan.markupInValue) {
                        // No page icon is this long (an ICON of data): the value is let go as it
                        // arrives, and the tag goes on after it.
                        scan.dropping = true;
                        dropValue(open);
                        at = open + scan.valueStart;
                        continue;
                    }
                    // A quote left open in a file of markup does not swallow the rest of the
                    // file: the first ">" ends the tag.
                    const qsizetype close = m_buffer.indexOf(u'>', open);
                    if (close >= 0)
                        return finishScan(close);
                    scan.quote = QChar();
                    at = m_buffer.size() - 1;
                }
                continue;
            }
            if (c == u'>')
                return finishScan(at);
            if ((c == u'"' || c == u'\'') && scan.afterEquals) {
                scan.quote = c;
                scan.valueStart = at - open;
                scan.markupInValue = false;
            }
            if (c == u'=')
                scan.afterEquals = true;
            else if (!isBlank(c))
                scan.afterEquals = false;
        }
        scan.next = m_buffer.size() - open;
        if (!last)
            return -1;
        const qsizetype close = scan.quote.isNull() ? m_buffer.size() - 1 : m_buffer.indexOf(u'>', open);
        return finishScan(close);
    }

    qsizetype finishScan(qsizetype end)
    {
        m_scan = {};
        return end;
    }

    // Takes out of the buffer what has arrived of a value too long to keep, up to its closing
    // quote when that is here.
    void dropValue(qsizetype open)
    {
        const qsizetype from = open + m_scan.valueStart + 1;
        const qsizetype close = m_buffer.indexOf(m_scan.quote, from);
        m_buffer.remove(from, (close < 0 ? m_buffer.size() : close) - from);
        m_scan.dropping = close < 0;
        m_scan.next = from - open;
    }

    void addText(QStringView text)
    {
        if (m_anchor && !text.isEmpty())
            m_anchor->title += text;
    }

    void handle(const Tag& tag)
    {
        static const QStringList anchorEnds {QStringLiteral("/a"), QStringLiteral("dt"), QStringLiteral("dd"),
            QStringLiteral("dl"), QStringLiteral("/dl"), QStringLiteral("h3")};
        if (tag.name == QLatin1String("a")) {
            finishAnchor();
            m_anchor = Anchor {tag.attribute(QLatin1String("href")), {},
                tag.attribute(QLatin1String("icon")).value_or(QString())};
        } else if (anchorEnds.contains(tag.name)) {
            finishAnchor();
        }
    }

    void finishAnchor()
    {
        if (m_anchor && m_anchor->address)
            m_bookmarks.append({decodeReferences(m_anchor->title).simplified(), m_anchor->address->trimmed(),
                iconOfDataAddress(m_anchor->icon)});
        m_anchor.reset();
    }

    void checkIn()
    {
        if (++m_sinceCheck < 4096)
            return;
        m_sinceCheck = 0;
        if (m_keepGoing && !m_keepGoing())
            throw ReadingStopped();
    }

    struct Anchor
    {
        std::optional<QString> address;
        QString title;
        QString icon;
    };

    // How far the markup that begins where the last piece stopped has been read; offsets count
    // from its "<".
    struct TagScan
    {
        qsizetype next = 1;
        QChar quote;
        bool afterEquals = false;
        qsizetype valueStart = 0;
        bool markupInValue = false;
        bool dropping = false;
    };
    // Longer than any page icon's data address.
    static constexpr qsizetype LongestValue = 8 * 1024 * 1024;

    const KeepGoing& m_keepGoing;
    QString m_buffer;
    TagScan m_scan;
    qsizetype m_consumed = 0;
    std::optional<Anchor> m_anchor;
    int m_sinceCheck = 4095;
    QList<Bookmark> m_bookmarks;
};

// The character set the file declares in a <META> (or by a byte order mark); without one,
// UTF-8 when its first bytes are UTF-8 and Windows-1252 otherwise, as old exports were.
CodePageDecoder decoderFor(const QByteArray& start)
{
    if (start.startsWith("\xEF\xBB\xBF"))
        return CodePageDecoder("UTF-8");
    if (start.startsWith("\xFF\xFE"))
        return CodePageDecoder("UTF-16LE");
    if (start.startsWith("\xFE\xFF"))
        return CodePageDecoder("UTF-16BE");
    const QByteArray lower = start.toLower();
    const qsizetype charset = lower.indexOf("charset=");
    if (charset >= 0) {
        qsizetype at = charset + 8;
        while (at < lower.size() && (lower.at(at) == '"' || lower.at(at) == '\'' || lower.at(at) == ' '))
            ++at;
        qsizetype end = at;
        while (end < lower.size()
            && (std::isalnum(static_cast<unsigned char>(lower.at(end))) || lower.at(end) == '-'
                || lower.at(end) == '_' || lower.at(end) == ':' || lower.at(end) == '.'))
            ++end;
        QByteArray name = lower.mid(at, end - at);
        // Browsers read these as Windows-1252, which holds them.
        if (name == "iso-8859-1" || name == "latin1" || name == "us-ascii" || name == "ascii")
            name = "windows-1252";
        CodePageDecoder declared(name.constData());
        if (declared.isValid())
            return declared;
    }
    QStringDecoder probe(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding is lazy: the text must be taken for the decoder to look at the bytes.
    const QString probed = probe.decode(start.left(start.size() - 3));
    return CodePageDecoder(probe.hasError() ? "windows-1252" : "UTF-8");
}

} // namespace

QList<Bookmark> readNetscapeBookmarks(QIODevice& html, const KeepGoing& keepGoing)
{
    constexpr qint64 Chunk = 1024 * 1024;
    QByteArray bytes = html.read(Chunk);
    CodePageDecoder decoder = decoderFor(bytes);
    NetscapeReader reader(keepGoing);
    while (!bytes.isEmpty()) {
        reader.feed(decoder.decode(bytes), false);
        bytes = html.read(Chunk);
    }
    reader.feed(QString(), true);
    return reader.take();
}

QList<Bookmark> readNetscapeBookmarks(const QByteArray& html)
{
    QBuffer buffer;
    buffer.setData(html);
    buffer.open(QIODevice::ReadOnly);
    return readNetscapeBookmarks(buffer, {});
}
