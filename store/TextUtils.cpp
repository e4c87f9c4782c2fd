/*
 * Text helpers used across the windows: trimming and collapsing that treat only the space as a
 * blank, token extraction by separator, literal replacement, number parsing and zero padding,
 * Spanish upper-casing, splitting a path into folder and display name, Windows-1252 decoding, and
 * grapheme-safe cutting and raising. Each returns a new string built from its arguments.
 * ExtraerToken and Reemplazar are reused by expandFirstVariable. CarpetaDe, NombreFichero and
 * QuitarBarrasPath rely on Paths to find separators.
 */
#include "store/TextUtils.h"

#include "platform/Paths.h"

#include <QDir>
#include <QTextBoundaryFinder>

#include <array>
#include <limits>

QString QuitarBlancos(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString QuitarBlancosDerecha(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

QString CompactarBlancos(const QString& text)
{
    const QString trimmed = QuitarBlancos(text);
    QString result;
    result.reserve(trimmed.size());
    bool afterSpace = false;
    for (const QChar c : trimmed) {
        // A space is dropped only when the character kept just before it was also a space, so "  a
        // b " becomes "a b" once trimmed.
        if (c == u' ' && afterSpace)
            continue;
        afterSpace = c == u' ';
        result += c;
    }
    return result;
}

QString ExtraerToken(const QString& text, const QString& separator, int first, int count)
{
    QString result;
    if (separator.isEmpty())
        return result;
    // With a space separator, runs of spaces are collapsed first so they never yield empty tokens.
    // The appended separator ends the last token. Example: "a,b,c" with ",", first 2 and count 2
    // gives rest "a,b,c,"; skipping one token leaves "b,c,", and taking two gives "b,c".
    QString rest = (separator == QStringLiteral(" ") ? CompactarBlancos(text) : QuitarBlancosDerecha(text))
        + separator;
    int skipped = 0;
    while (skipped < first - 1 && rest.contains(separator)) {
        rest = rest.mid(rest.indexOf(separator) + separator.size());
        ++skipped;
    }
    // Having too few tokens to reach first, or a first below 1, gives the empty text.
    if (skipped != first - 1)
        return result;
    int taken = 0;
    while (taken < count && rest.contains(separator)) {
        const qsizetype at = rest.indexOf(separator);
        if (!result.isEmpty())
            result += separator;
        result += rest.left(at);
        rest = rest.mid(at + separator.size());
        ++taken;
    }
    return result;
}

QString Reemplazar(const QString& text, const QString& searched, const QString& replacement)
{
    if (searched.isEmpty())
        return text;
    QString result;
    qsizetype from = 0;
    // The search resumes in the original text after each match, so replacing "aa" with "x" in
    // "aaa" gives "xa".
    for (qsizetype at = text.indexOf(searched); at >= 0; at = text.indexOf(searched, from)) {
        result += QStringView(text).mid(from, at - from);
        result += replacement;
        from = at + searched.size();
    }
    result += QStringView(text).mid(from);
    return result;
}

int TextoANumero(const QString& text)
{
    // Dots are removed first, so "1.234" gives 1234. A sign on its own, an empty text or any other
    // character gives 0.
    const QString digits = QuitarBlancos(QString(text).remove(u'.'));
    qsizetype at = 0;
    bool negative = false;
    if (at < digits.size() && (digits.at(at) == u'+' || digits.at(at) == u'-')) {
        negative = digits.at(at) == u'-';
        ++at;
    }
    if (at == digits.size())
        return 0;
    qint64 value = 0;
    for (; at < digits.size(); ++at) {
        const QChar c = digits.at(at);
        if (c < u'0' || c > u'9')
            return 0;
        value = value * 10 + (c.unicode() - u'0');
        // Allowing one more than the int maximum lets "-2147483648" through; the positive form of
        // that value is rejected once the sign has been applied.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return 0;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

QString RellenarCeros(int value, int width)
{
    if (width <= 0)
        return {};
    // 42 in width 5 becomes "   42" and then "00042". A number longer than the width keeps its
    // leading digits, so 123456 in width 3 gives "123".
    return QString::number(value).rightJustified(width, u' ').left(width).replace(u' ', u'0');
}

QString RepetirTexto(const QString& text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}

QString MayusculasEsp(const QString& text)
{
    static constexpr std::array<std::pair<char16_t, char16_t>, 12> spanish {{
        {u'á', u'Á'},
        {u'é', u'É'},
        {u'í', u'Í'},
        {u'ó', u'Ó'},
        {u'ú', u'Ú'},
        {u'à', u'À'},
        {u'è', u'È'},
        {u'ì', u'Ì'},
        {u'ò', u'Ò'},
        {u'ù', u'Ù'},
        {u'ñ', u'Ñ'},
        {u'ç', u'Ç'},
    }};
    QString result = text;
    // ASCII letters shift by a fixed offset; any other character is looked up in the table and
    // left unchanged when it is absent.
    for (QChar& c : result) {
        const char16_t code = c.unicode();
        if (code >= u'a' && code <= u'z') {
            c = QChar(char16_t(code - u'a' + u'A'));
            continue;
        }
        for (const auto& [lower, upper] : spanish) {
            if (code == lower) {
                c = QChar(upper);
                break;
            }
        }
    }
    return result;
}

QString CarpetaDe(const QString& path, bool upper)
{
    const qsizetype at = Paths::lastSeparator(path);
    if (at < 0)
        return {};
    const QString folder = path.left(at);
    return upper ? MayusculasEsp(folder) : folder;
}

QString NombreFichero(const QString& path)
{
    // A colon ends a drive or a scheme; in a Linux path it is part of a name ("Re: hola.url").
    const qsizetype colon = Paths::separatorOf(path) == u'/' ? -1 : path.lastIndexOf(u':');
    const qsizetype cut = std::max(Paths::lastSeparator(path), colon);
    const QString name = path.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return QuitarBarrasPath(path);
    // The cut falls at the first place where the extension text appears in the name, so
    // "informe.pdf" gives "informe".
    return name.left(name.indexOf(name.mid(dot)));
}

QString QuitarBarrasPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const qsizetype at = Paths::lastSeparator(path, path.size() - 1);
    if (at < 0)
        return path;
    // At most 1000 characters after the separator are kept, and leading spaces are stripped before
    // the parentheses are added.
    QString last = path.mid(at + 1, 1000);
    qsizetype spaces = 0;
    while (spaces < last.size() && last.at(spaces) == u' ')
        ++spaces;
    return u'(' + last.mid(spaces) + u')';
}

QString DecodeWindows1252(QByteArrayView bytes)
{
    // 0x80 to 0x9F differ from Latin-1; the five unassigned codes keep their value.
    static constexpr std::array<char16_t, 32> high {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020,
        0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019,
        0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E,
        0x0178};
    QString result(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Bytes 0x80 to 0x9F are looked up at index byte - 0x80; every other byte maps to the code
        // point with the same number.
        result[i] = QChar(byte >= 0x80 && byte < 0xA0 ? high[byte - 0x80] : char16_t(byte));
    }
    return result;
}

QString cutToCharacters(const QString& text, qsizetype width)
{
    // A text with no more UTF-16 units than width has at most that many code points, so it needs
    // no boundary search.
    if (text.size() <= width)
        return text;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    qsizetype characters = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
        for (qsizetype at = end; at < next; ++at)
            characters += text.at(at).isLowSurrogate() ? 0 : 1;
        if (characters > width)
            break;
        end = next;
    }
    return text.left(end);
}

QString readableName(const QString& path)
{
    QString readable = QDir::toNativeSeparators(path);
    for (QChar& c : readable) {
        // These lone low surrogates carry a byte in their low eight bits: 0xDCF1 becomes byte
        // 0xF1, which decodes to U+00F1.
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            c = DecodeWindows1252(QByteArray(1, char(c.unicode() - 0xDC00))).at(0);
    }
    return readable;
}

QString raisedText(const QString& text)
{
    // Normalising after raising makes a precomposed capital and a base letter followed by its
    // combining mark compare equal.
    return text.toUpper().normalized(QString::NormalizationForm_C);
}

QString raisedInPlace(const QString& text)
{
    QString raised(text);
    for (qsizetype at = 0; at < raised.size(); ++at) {
        // A surrogate pair is raised as one code point and written back as a pair, so the text
        // keeps its length.
        if (raised.at(at).isHighSurrogate() && at + 1 < raised.size() && raised.at(at + 1).isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(raised.at(at), raised.at(at + 1)));
            raised[at] = QChar::highSurrogate(upper);
            raised[at + 1] = QChar::lowSurrogate(upper);
            ++at;
        } else {
            raised[at] = raised.at(at).toUpper();
        }
    }
    return raised;
}

QString expandFirstVariable(const QString& address, const Variables& variables)
{
    if (!address.contains(u'%') || !variables)
        return address;
    // The second %-separated token is the text between the first two percent signs, so
    // "%APPDATA%\x" yields APPDATA.
    const QString variable = ExtraerToken(address, QStringLiteral("%"), 2, 1);
    const std::optional<QString> value = variables(variable);
    // Every occurrence of that one variable's %NAME% is replaced; an unknown name leaves the
    // address untouched.
    return value ? Reemplazar(address, u'%' + variable + u'%', *value) : address;
}
