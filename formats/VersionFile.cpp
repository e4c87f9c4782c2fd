/*
 * Reads and orders versions from a published version file. firstWord takes the leading word of the
 * first line, isVersion checks that the word is whole numbers joined by dots, and compare orders
 * two such words part by part as numbers of any length.
 */
#include "formats/VersionFile.h"

#include "store/TextUtils.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace VersionFile {

QString firstWord(const QByteArray& bytes)
{
    // A file without a newline is read whole as its first line.
    const qsizetype end = bytes.indexOf('\n');
    const QString firstLine = QString::fromUtf8(end < 0 ? bytes : bytes.first(end)).trimmed();
    return ExtraerToken(CompactarBlancos(firstLine), QStringLiteral(" "), 1, 1);
}

bool isVersion(const QString& word)
{
    constexpr qsizetype LongestVersion = 32;
    static const QRegularExpression version(QStringLiteral("^[0-9]+(\\.[0-9]+)*$"));
    return word.size() <= LongestVersion && version.match(word).hasMatch();
}

int compare(const QString& a, const QString& b)
{
    // Without leading zeros, the longer number is the larger, and numbers of one length
    // compare as text: no part is too long to compare.
    const auto number = [](const QString& part) {
        qsizetype zeros = 0;
        while (zeros < part.size() && part.at(zeros) == u'0')
            ++zeros;
        return part.mid(zeros);
    };
    const QStringList left = a.split(u'.');
    const QStringList right = b.split(u'.');
    // Comparing '1.10' with '1.9', the parts '10' and '9' differ in length, so 1.10 is newer.
    // '1.0' against '1' gives 0, because a missing part and a stripped '0' are both empty.
    for (qsizetype part = 0; part < std::max(left.size(), right.size()); ++part) {
        const QString x = number(left.value(part));
        const QString y = number(right.value(part));
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        if (const int order = x.compare(y); order != 0)
            return order < 0 ? -1 : 1;
    }
    return 0;
}

} // namespace VersionFile
