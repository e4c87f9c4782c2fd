/*
 * Tests the duplicate-merge window on five links, where two pairs point to the same page and one
 * link stands alone. The window groups each pair under a tree node and pre-ticks one link per
 * group. The test ticks another link in the first group, unticks the second group and merges. It
 * then reads every row back to check what the kept link inherited and which groups remain.
 */
#include "dialogs/Duplicados.h"

#include "CatalogueFixture.h"
#include "TestText.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class DuplicadosTest : public CatalogueFixture
{
protected:
    // Returns one line per stored link in id order, joining title, priority, group code, type and
    // timestamp with spaces.
    QStringList titles()
    {
        QStringList rows;
        Cursor cursor = md.Enlaces().query(
            s(u"SELECT titulo || ' ' || prioridad || ' ' || codgrupo || ' ' || tipo || ' ' || fechahora "
              u"FROM direcciones ORDER BY id"));
        while (cursor.next())
            rows << cursor.text(0);
        return rows;
    }
};

} // namespace

// The user keeps another link of the first set, leaves the second set alone and merges: the
// link kept takes the highest priority and the favourite mark, keeps its group, and is stamped.
TEST_F(DuplicadosTest, MergesTheTickedSetsIntoTheLinkKept)
{
    add(u"A", u"https://a.es/x", u"WEB", u"010");
    add(u"A BIS", u"http://www.a.es/x/", u"OTRO", u"050", true);
    add(u"B", u"C:\\Datos\\b.pdf");
    add(u"B BIS", u"file:///c:/datos/B.PDF");
    add(u"SOLO", u"https://solo.es");

    TFormDuplicados window(md);
    window.show();
    EXPECT_EQ(window.findChild<QLabel*>(s(u"LResumen"))->text(),
        s(u"Hay 2 grupos de enlaces que llevan a la misma página (2 enlaces de más). De cada grupo se "
          u"conserva "
          u"el enlace marcado."));
    auto* tree = window.findChild<QTreeWidget*>(s(u"ArbolDuplicados"));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* first = tree->topLevelItem(0);
    ASSERT_EQ(first->child(0)->text(0), s(u"A BIS"));
    // Ticking the second child unticks the first, so each group keeps exactly one link.
    first->child(1)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(first->child(0)->checkState(0), Qt::Unchecked);
    // Unticking the top-level node leaves the whole second group out of the merge.
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);

    platform.confirmations = {true};
    const QString added = platform.clock.toString(s(u"yyyy-MM-dd HH:mm:ss.zzz"));
    // The clock moves one day ahead, so the merged link's new stamp is different from the `added`
    // stamp the other rows keep.
    platform.clock = platform.clock.addDays(1);
    QTest::mouseClick(window.findChild<QPushButton*>(s(u"BotFusionar")), Qt::LeftButton);
    // A keeps its own group WEB, takes the higher of the two priorities (050 over 010) and gains
    // the F mark from A BIS, which is removed.
    EXPECT_EQ(titles(),
        (QStringList {s(u"A 050 WEB F %1").arg(platform.clock.toString(s(u"yyyy-MM-dd HH:mm:ss.zzz"))),
            s(u"B 000   ") + added, s(u"B BIS 000   ") + added, s(u"SOLO 000   ") + added}));
    EXPECT_EQ(window.Quitados, 1);
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation),
        QStringList {s(u"¿Seguro que quieres fusionar 1 grupos y borrar 1 enlaces repetidos?")});
    // The merged group leaves the tree and the untouched group stays listed.
    EXPECT_EQ(tree->topLevelItemCount(), 1);
}
