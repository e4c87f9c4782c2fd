/*
 * Checks that Duplicates and KnownPages take different spellings of one address as one page, with
 * %NAME% variables drawn from the fake platform's environment.
 */
#include "catalogue/Duplicates.h"

#include "CatalogueFixture.h"
#include "TestText.h"

#include <gtest/gtest.h>

namespace {

class DuplicatesTest : public CatalogueFixture
{
protected:
    Variables variables() { return platform.variables(); }
};

QList<qint64> idsOf(const DuplicateSet& set)
{
    QList<qint64> ids;
    for (const DuplicateLink& link : set)
        ids << link.id;
    return ids;
}

} // namespace

TEST_F(DuplicatesTest, SetsAreTheLinksOfOnePage)
{
    // With this entry %APPDATA%\Datos expands to the same folder as the lower-case path with a
    // final backslash, which makes the second set.
    platform.environment.insert(s(u"APPDATA"), s(u"C:\\Users\\Ana\\AppData\\Roaming"));
    const qint64 a1 = add(u"PRECIOS", u"http://www.ejemplo.com/precios/");
    add(u"OTRA", u"https://ejemplo.com/otra");
    const qint64 a2 = add(u"PRECIOS 2", u"https://ejemplo.com/precios?utm_source=correo");
    const qint64 b1 = add(u"DATOS", u"%APPDATA%\\Datos");
    const qint64 b2 = add(u"DATOS 2", u"c:\\users\\ana\\appdata\\roaming\\datos\\");
    const qint64 a3 = add(u"PRECIOS 3", u"https://EJEMPLO.com/precios#tabla");

    const QList<DuplicateSet> sets = Duplicates::find(md.Enlaces(), variables());
    // OTRA is in no set; each set lists its ids highest first, and the DATOS set comes before the
    // PRECIOS one.
    ASSERT_EQ(sets.size(), 2);
    EXPECT_EQ(idsOf(sets[0]), (QList<qint64> {b2, b1}));
    EXPECT_EQ(idsOf(sets[1]), (QList<qint64> {a3, a2, a1}));

    EXPECT_EQ(Duplicates::titleOfSamePage(md.Enlaces(), s(u"HTTPS://Ejemplo.com/precios"), variables()),
        s(u"PRECIOS"));
    // Passing a1 leaves that link out, so the next link of the same page answers.
    EXPECT_EQ(Duplicates::titleOfSamePage(md.Enlaces(), s(u"https://ejemplo.com/precios"), variables(), a1),
        s(u"PRECIOS 2"));
    EXPECT_EQ(
        Duplicates::titleOfSamePage(md.Enlaces(), s(u"https://ejemplo.com/nada"), variables()), std::nullopt);

    const KnownPages known(md.Enlaces(), variables());
    EXPECT_TRUE(known.contains(s(u"file:///C:/Users/Ana/AppData/Roaming/Datos")));
    EXPECT_FALSE(known.contains(s(u"https://ejemplo.com/nada")));
}
