/*
 * Checks that each change of many links, each change of a group with its links, a merge of
 * duplicates and an erase runs as one unit. A statement hook makes the store throw on a chosen
 * write, and the catalogue must read the same afterwards. The fixture builds 500 links in group
 * WEB and keeps their ids in order.
 */
#include "catalogue/LinkOperations.h"

#include "catalogue/Duplicates.h"

#include "platform/AppError.h"
#include "store/GroupTable.h"
#include "store/MDatos.h"

#include "FakePlatform.h"
#include "TempFolder.h"
#include "TestText.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

constexpr int Links = 500;

class LinkOperationsTest : public ::testing::Test
{
protected:
    LinkOperationsTest()
    {
        GroupTable(md.Enlaces()).insert({s(u"WEB"), s(u"Web")});
        // A recursive WITH makes all 500 links in one statement: priority 100, group WEB, and type
        // F on odd numbers, so there are favourites to clear.
        md.Enlaces().execute(
            s(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
              u"INSERT INTO direcciones (titulo, direccion, codgrupo, prioridad, tipo, nicono) "
              u"SELECT 'ENLACE ' || i, 'https://e.es/' || i, 'WEB', '100', "
              u"CASE WHEN i % 2 THEN 'F' ELSE '' END, 1 FROM n")
                .arg(Links));
        Cursor cursor = md.Enlaces().query(s(u"SELECT id FROM direcciones ORDER BY id"));
        while (cursor.next())
            ids.append(cursor.integer(0));
    }

    // Every field the changes touch, per link in id order, with an empty time stamp for NULL, then
    // the group codes.
    QStringList catalogue()
    {
        QStringList rows;
        Cursor cursor
            = md.Enlaces().query(s(u"SELECT id || '|' || codgrupo || '|' || prioridad || '|' || tipo || "
                                   u"'|' || coalesce(fechahora, '') FROM direcciones ORDER BY id"));
        while (cursor.next())
            rows << cursor.text(0);
        for (const Group& group : GroupTable(md.Enlaces()).all())
            rows << group.codgrupo;
        return rows;
    }

    // The store fails on the nth statement that writes, as a full disk or a lost lock would.
    void failOnWrite(int nth)
    {
        md.Enlaces().setStatementHook([nth, writes = 0](const QString& sql) mutable {
            // The first word, upper-cased, decides whether a statement writes, so reads never
            // count and a lower-case verb still does.
            const QString verb = sql.trimmed().section(u' ', 0, 0).toUpper();
            if ((verb == u"UPDATE" || verb == u"DELETE" || verb == u"INSERT") && ++writes == nth)
                throw AppError(s(u"disco lleno"));
        });
    }

    TempFolder folder;
    FakePlatform platform;
    TMD md {platform, folder.path()};
    QList<qint64> ids;
};

} // namespace

// A change of many links, or of a group with its links, fails as a whole: the store failing
// half way leaves the catalogue as it was.
TEST_F(LinkOperationsTest, AChangeThatFailsHalfWayChangesNothing)
{
    const std::function<void()> changes[] {
        [this] { LinkOperations(md).setFavourite(ids, false); },
        [this] { LinkOperations(md).setPriority(ids, s(u"999")); },
        [this] { LinkOperations(md).setGroup(ids, QString()); },
        [this] { LinkOperations(md).remove(ids); },
        [this] { LinkOperations(md).clearFavourites(); },
        [this] {
            // Two sets: the first link with the 250 ids after it, and the last link with the
            // second half.
            Duplicates::merge(md, {{ids.first(), ids.mid(1, Links / 2)}, {ids.last(), ids.mid(Links / 2)}});
        },
        [this] { GroupOperations(md).remove(s(u"WEB"), true); },
        [this] { GroupOperations(md).remove(s(u"WEB"), false); },
        [this] { CatalogueErase::erase(md, false, true); },
    };
    const QStringList before = catalogue();
    // Changes 0 to 5 fail on the 250th write, halfway through if each of the 500 links took one
    // statement.
    for (size_t change = 0; change < std::size(changes); ++change) {
        // The group's links go in one statement and the group in the next.
        failOnWrite(change >= 6 ? 2 : Links / 2);
        EXPECT_THROW(changes[change](), AppError) << change;
        // The hook is cleared before the catalogue is read and before the next change is set up.
        md.Enlaces().setStatementHook({});
        EXPECT_EQ(catalogue(), before) << change;
    }
}
