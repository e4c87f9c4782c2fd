/*
 * Decodes text in named character sets, using Qt's QStringDecoder when Qt knows the name and, on
 * Windows, the system code page from a fixed name table otherwise. The constructor picks one of
 * the two paths, and decode and hasError follow that choice. On the system path, a double-byte
 * character split across pieces is held in m_pending and put before the next piece, and a failed
 * conversion sets m_error. On other systems the fallback finds no code page, so an unknown name
 * leaves the decoder invalid and decode returns empty text.
 */
#include "platform/CodePages.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {

#ifdef Q_OS_WIN

// One alias and its Windows code page number; several aliases may share a number, as the three
// spellings of Shift_JIS do.
struct NamedCodePage
{
    const char* name;
    unsigned codePage;
};

// The names bookmark files and shortcuts use, with Windows' number for each.
constexpr NamedCodePage Names[] {{"windows-874", 874}, {"windows-1250", 1250}, {"windows-1251", 1251},
    {"windows-1252", 1252}, {"windows-1253", 1253}, {"windows-1254", 1254}, {"windows-1255", 1255},
    {"windows-1256", 1256}, {"windows-1257", 1257}, {"windows-1258", 1258}, {"shift_jis", 932},
    {"shift-jis", 932}, {"sjis", 932}, {"gbk", 936}, {"gb2312", 936}, {"euc-kr", 949}, {"big5", 950},
    {"iso-8859-2", 28592}, {"iso-8859-5", 28595}, {"iso-8859-7", 28597}, {"iso-8859-9", 28599},
    {"iso-8859-15", 28605}, {"koi8-r", 20866}, {"koi8-u", 21866}, {"ibm850", 850}, {"cp850", 850},
    {"ibm437", 437}, {"cp437", 437}, {"euc-jp", 20932}};

unsigned systemCodePage(const char* name)
{
    // Lowercasing makes the match case-insensitive, so "Shift_JIS" finds "shift_jis".
    const QByteArray lower = QByteArray(name).toLower();
    for (const NamedCodePage& known : Names) {
        if (lower == known.name)
            return known.codePage;
    }
    // Zero means no code page, which isValid reads as no decoder.
    return 0;
}

// How many bytes at the end of bytes begin a character that goes on in the next piece.
qsizetype cutCharacter(unsigned codePage, QByteArrayView bytes)
{
    // The scan starts at the first byte because a byte with a lead value may really be a trail
    // byte; only walking pairs from the start tells. For lead, trail, lead the pair is skipped,
    // and the last byte starts a character and is cut, so 1 is returned.
    qsizetype at = 0;
    while (at < bytes.size()) {
        if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes.at(at)))) {
            if (at + 1 == bytes.size())
                return 1;
            at += 2;
        } else {
            ++at;
        }
    }
    return 0;
}

#else

// Without the Windows API there is no fallback, so every name Qt lacks is unknown.
unsigned systemCodePage(const char*)
{
    return 0;
}

#endif

} // namespace

CodePageDecoder::CodePageDecoder(const char* name, bool strict)
    : m_strict(strict)
{
    QStringDecoder qt(name, strict ? QStringDecoder::Flag::Stateless : QStringDecoder::Flag::Default);
    // QStringDecoder is invalid for a name Qt does not carry, and only then is the name table
    // tried.
    if (qt.isValid())
        m_qt.emplace(std::move(qt));
    else
        m_systemCodePage = systemCodePage(name);
}

bool CodePageDecoder::isValid() const
{
    return m_qt.has_value() || m_systemCodePage != 0;
}

bool CodePageDecoder::hasError() const
{
    return m_qt ? m_qt->hasError() : m_error;
}

QString CodePageDecoder::decode(QByteArrayView piece)
{
    if (m_qt)
        return m_qt->decode(piece);
#ifdef Q_OS_WIN
    // An unknown name decodes nothing.
    if (m_systemCodePage == 0)
        return {};
    QByteArray bytes = m_pending + piece.toByteArray();
    const qsizetype cut = cutCharacter(m_systemCodePage, bytes);
    m_pending = bytes.right(cut);
    bytes.chop(cut);
    // A piece that holds only a cut lead byte yields nothing now; the byte waits in m_pending.
    if (bytes.isEmpty())
        return {};
    // With MB_ERR_INVALID_CHARS the conversion fails on a byte sequence the code page lacks
    // instead of substituting a character.
    const DWORD flags = m_strict ? MB_ERR_INVALID_CHARS : 0;
    // The first call, with no buffer, only measures the UTF-16 length.
    const int length
        = MultiByteToWideChar(m_systemCodePage, flags, bytes.constData(), int(bytes.size()), nullptr, 0);
    // A failure leaves m_error set for every later call, and this piece's text is dropped.
    if (length <= 0) {
        m_error = true;
        return {};
    }
    QString text(length, Qt::Uninitialized);
    // wchar_t is 16 bits on Windows, as QChar is, so the conversion writes straight into the
    // string.
    MultiByteToWideChar(m_systemCodePage, flags, bytes.constData(), int(bytes.size()),
        reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
#else
    Q_UNUSED(piece);
    return {};
#endif
}
