#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

// Text in the character sets other programs write ("windows-1251", "Shift_JIS"), decoded by
// Qt where it carries them and by the system's own code pages where it does not: Qt built
// without ICU, as on Windows, knows only the Unicode encodings and Latin-1.
class CodePageDecoder
{
public:
    // strict: a byte sequence the character set does not hold is an error instead of U+FFFD.
    explicit CodePageDecoder(const char* name, bool strict = false);

    bool isValid() const;
    // The text of the next piece; a character cut at the piece's end waits for the next piece.
    QString decode(QByteArrayView piece);
    // Whether a byte sequence so far was not text of the character set.
    bool hasError() const;

private:
    std::optional<QStringDecoder> m_qt;
    unsigned m_systemCodePage = 0;
    bool m_strict = false;
    bool m_error = false;
    QByteArray m_pending;
};
