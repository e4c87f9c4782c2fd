/*
 * Tests VersionFile's three static helpers. firstWord takes the first space-separated word of the
 * first line, isVersion accepts only dotted runs of digits of at most 32 characters, and compare
 * orders dotted numbers part by part by value.
 */
#include "formats/VersionFile.h"

#include "TestText.h"

#include <gtest/gtest.h>

TEST(VersionFile, TheFirstWordOfTheFirstLineIsTheVersion)
{
    const std::pair<QByteArray, const char16_t*> cases[] {{"1.2.0 estable\r\n0.9 antigua\n", u"1.2.0"},
        {"   1.0.00    y   más", u"1.0.00"}, {"\n1.2.0", u""}, {"", u""},
        {"<HTML><HEAD>portal</HEAD>", u"<HTML><HEAD>portal</HEAD>"}, {"<HTML> <BODY>", u"<HTML>"}};
    for (const auto& [bytes, word] : cases)
        EXPECT_EQ(VersionFile::firstWord(bytes), QString::fromUtf16(word)) << bytes.toStdString();
    EXPECT_TRUE(VersionFile::isVersion(s(u"1.0.10")));
    EXPECT_TRUE(VersionFile::isVersion(QString(32, u'9')));
    for (const QString& word :
        {s(u"<!DOCTYPE"), s(u"1..0"), s(u"1.0-beta"), s(u"v1"), QString(), QString(33, u'9')})
        EXPECT_FALSE(VersionFile::isVersion(word)) << word.size();
}

// Leading zeros and missing trailing parts compare as zero; the last two cases need parts of 23
// and 20 digits to compare by value.
TEST(VersionFile, DottedNumbersCompareAsNumbersOfAnyLength)
{
    const struct
    {
        const char* a;
        const char* b;
        int order;
    } cases[] = {{"1.0.10", "1.0.9", 1}, {"1.0.00", "1.0.0", 0}, {"1.1", "1.0.99", 1}, {"0.9", "1.0.0", -1},
        {"2", "2.0.0", 0}, {"1.99999999999999999999999", "1.99999999999999999999998", 1},
        {"1.18446744073709551616", "1.1", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(VersionFile::compare(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.order)
            << c.a << " " << c.b;
}
