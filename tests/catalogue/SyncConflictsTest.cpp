/*
 * Checks that SyncConflicts::notOffered finds, next to a catalogue file, the conflicted copies
 * that several sync services name after it. It must leave out the catalogue itself, a plain copy,
 * another catalogue's copy, a WAL side file and a copy marked as incorporated. Each case is
 * created as an empty file. Both lists are sorted because the order of the results is not tested.
 */
#include "catalogue/SyncConflicts.h"

#include "TempFolder.h"
#include "TestText.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

// The copies each sync service names after the catalogue are found, and only they.
TEST(SyncConflicts, TheCopiesSyncServicesSetAsideAreFound)
{
    TempFolder folder;
    const struct
    {
        const char16_t* name;
        bool copy;
    } cases[] = {
        {u"Trevalia (Ana's conflicted copy 2026-12-13).abs", true},
        {u"Trevalia (conflicted copy 2026-12-13 101010).abs", true},
        {u"Trevalia (copia en conflicto de Ana 2026-12-13).abs", true},
        {u"Trevalia.sync-conflict-20261213-101010-ABCDEFG.abs", true},
        {u"Trevalia-PORTATIL-conflict-20261213-101010.abs", true},
        {u"Trevalia.abs", false},
        {u"Trevalia (copia).abs", false},
        {u"Trevalia.sync-conflict-20261213-101010-ABCDEFG.abs-wal", false},
        {u"Otro (conflicted copy 2026-12-13).abs", false},
        {u"Trevalia.sync-conflict-20261213.abs.incorporado", false},
    };
    QStringList expected;
    for (const auto& c : cases) {
        QFile file(folder.file(s(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (c.copy)
            expected << QFileInfo(file).absoluteFilePath();
    }
    expected.sort();
    const QString catalogue = folder.file(s(u"Trevalia.abs"));
    // The offered list is never written, so no copy counts as already offered.
    const QString offered = folder.file(s(u"cache/ofrecidas.txt"));
    QStringList found = SyncConflicts::notOffered(catalogue, offered);
    found.sort();
    EXPECT_EQ(found, expected);
}
