/*
 * Checks the SQL text listStatement builds, line by line, and the values it binds. Order 0 sorts
 * by priority, group and title, order 1 by priority and title, and order 2 by time stamp, newest
 * first. Searching addresses adds an upper-cased address condition joined by or.
 */
#include "catalogue/ListQuery.h"
#include "TestText.h"

#include <gtest/gtest.h>

namespace {
// Only the lines are compared, so these tests pin the exact spacing and quoting of each line.
QStringList lines(const QString& text, bool addresses, const ListSlice& slice, int order)
{
    return listStatement({text, addresses, slice, order}).lines();
}
} // namespace

TEST(ListQuery, TextSearchOverEveryLink)
{
    EXPECT_EQ(lines(s(u"BAN"), true, ListSlice::all(), 0),
        QStringList({s(u"Select * from direcciones"), s(u"Where "), s(u" (titulo like \"%BAN%\" ) "),
            s(u"  or (Upper(direccion) like \"%BAN%\") "), s(u"order by prioridad desc, codgrupo, titulo")}));
    EXPECT_EQ(lines(s(u"BAN"), false, ListSlice::all(), 1),
        QStringList({s(u"Select * from direcciones"), s(u"Where "), s(u" (titulo like \"%BAN%\" ) "),
            s(u"order by prioridad desc, titulo")}));
}

TEST(ListQuery, NoTextGivesOnlyTheSliceAndTheOrder)
{
    // With no text and the whole list, the statement has no Where at all.
    EXPECT_EQ(lines(QString(), true, ListSlice::all(), 2),
        QStringList({s(u"Select * from direcciones"), s(u"order by fechahora desc")}));
    EXPECT_EQ(lines(QString(), true, ListSlice::favourites(), 0),
        QStringList({s(u"Select * from direcciones"), s(u"Where "), s(u" (tipo = \"F\") "),
            s(u"order by prioridad desc, codgrupo, titulo")}));
    EXPECT_EQ(lines(QString(), true, ListSlice::ofGroup(s(u"WEB")), 0),
        QStringList({s(u"Select * from direcciones"), s(u"Where "), s(u" (codgrupo = \"WEB\") "),
            s(u"order by prioridad desc, codgrupo, titulo")}));
    // An empty group code is still a condition, matching the links that have no group.
    EXPECT_EQ(lines(QString(), false, ListSlice::ofGroup(QString()), 1),
        QStringList({s(u"Select * from direcciones"), s(u"Where "), s(u" (codgrupo = \"\") "),
            s(u"order by prioridad desc, titulo")}));
}

TEST(ListQuery, TheTextConditionIsEnclosedWhenASecondConditionFollows)
{
    // The text condition gets outer parentheses before the and, so its or cannot join with the
    // slice's condition.
    EXPECT_EQ(lines(s(u"AÑO"), true, ListSlice::ofGroup(QString()), 2),
        QStringList({s(u"Select * from direcciones"), s(u"Where "), s(u"( (titulo like \"%AÑO%\" ) "),
            s(u"  or (Upper(direccion) like \"%AÑO%\") )"), s(u" and "), s(u" (codgrupo = \"\") "),
            s(u"order by fechahora desc")}));
    EXPECT_EQ(lines(s(u"X"), false, ListSlice::favourites(), 0),
        QStringList({s(u"Select * from direcciones"), s(u"Where "), s(u"( (titulo like \"%X%\" ) )"),
            s(u" and "), s(u" (tipo = \"F\") "), s(u"order by prioridad desc, codgrupo, titulo")}));
}

TEST(ListQuery, ColumnsReplaceTheStar)
{
    // The quote in the search text stays inside a bound value. Values come in the order their
    // conditions appear, with the text wrapped in %.
    const Statement ids = listStatement({s(u"A\"B"), false, ListSlice::ofGroup(s(u"WEB")), 0}, u"id");
    EXPECT_EQ(ids.lines().first(), s(u"Select id from direcciones"));
    EXPECT_EQ(ids.values(), QVariantList({s(u"%A\"B%"), s(u"WEB")}));
}
