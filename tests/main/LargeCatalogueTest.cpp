// Changes of many rows at once on a catalogue of over 100 MB: the engine keeps a journal of
// such a statement as large as what it changes.
#include "MainWindowFixture.h"

#include "TestText.h"
#include "dialogs/BorrarBD.h"
#include "store/Schema.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace {

// 34000 links at 3000 random bytes each give 102,000,000 bytes of pictures. That is still short of
// the 104,857,600 bytes SetUp checks for, so titles, addresses and stamps must make up the rest.
constexpr int Links = 34000;
constexpr int PictureBytes = 3000;

class LargeCatalogue : public MainWindowFixture
{
protected:
    // One catalogue made for every case and copied in: making it takes longer than copying.
    static void SetUpTestSuite()
    {
        // Allocated once for the suite and freed in TearDownTestSuite. Each case copies the
        // database file out of this folder rather than building it again.
        made = new TempFolder;
        FakePlatform platform;
        TMD md(platform, made->path());
        GroupTable(md.Enlaces()).insert({s(u"IMP"), s(u"IMPORTA FAVORITOS")});
        // The recursive CTE counts i from 1 to Links and inserts one row per i in a single
        // statement. %1 and %2 are filled in order by the two arg calls, so link 7 gets the title
        // 'página 7' and the address ending in /7.
        md.Enlaces().execute(
            s(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
              u"INSERT INTO direcciones (titulo, codgrupo, direccion, fechahora, icono, nicono) "
              u"SELECT 'página ' || i, 'IMP', 'https://ejemplo.es/' || i, "
              u"'2026-01-01 10:00:00.000', randomblob(%2), 0 FROM n")
                .arg(Links)
                .arg(PictureBytes));
        md.Enlaces().compact();
    }

    static void TearDownTestSuite() { delete made; }

    void SetUp() override
    {
        // md is reset first so the fixture's store lets go of the file before it is replaced. The
        // -wal and -shm companions of the SQLite file are removed too, so none left from the
        // fixture's own database sits beside the copy.
        md.reset();
        const QString file = s(u"Trevalia.abs");
        for (const char16_t* left : {u"", u"-wal", u"-shm"})
            QFile::remove(folder.file(file + QString::fromUtf16(left)));
        ASSERT_TRUE(QFile::copy(made->file(file), folder.file(file)));
        // Guards the premise of the suite: the copied file must exceed 100 * 1024 * 1024 =
        // 104,857,600 bytes.
        ASSERT_GT(QFile(folder.file(file)).size(), 100 * 1024 * 1024);
    }

    qint64 count(const QString& where)
    {
        Cursor cursor = md->Enlaces().query(s(u"SELECT count(*) FROM direcciones WHERE ") + where);
        // -1 when the query yields no row, so a missing result can never be mistaken for a real
        // count.
        return cursor.next() ? cursor.integer(0) : -1;
    }

    static inline TempFolder* made = nullptr;
};

} // namespace

TEST_F(LargeCatalogue, IsErasedWhole)
{
    md = std::make_unique<TMD>(platform, folder.path());
    TFormBorrarBD erase(*md);
    erase.show();
    // The erase dialog takes its typed confirmation from the fake platform's queued inputs. The
    // word must be queued before the button is clicked.
    platform.inputs = {s(u"SEGURO")};
    erase.findChild<QPushButton*>(s(u"BotBorrar"))->click();
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Error).isEmpty())
        << platform.shown(FakePlatform::Box::Error).join(u'\n').toStdString();
    EXPECT_EQ(count(s(u"1")), 0);
    // Under 1 MB on disk shows that the space was given back, not only that the rows were removed.
    EXPECT_LT(md->Enlaces().sizeOnDisk(), 1024 * 1024);
}

TEST_F(LargeCatalogue, LosesAGroupWithItsLinks)
{
    md = std::make_unique<TMD>(platform, folder.path());
    openWindow();
    auto* selector = find<QComboBox>("ComboGrupos");
    selector->setCurrentIndex(selector->findText(s(u"IMP-IMPORTA FAVORITOS")));
    window->ComboGruposSelect();
    platform.confirmations = {true};
    window->findChild<QAction*>(s(u"BorrarGrupoYEnlaces1"))->trigger();
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Error).isEmpty());
    EXPECT_EQ(count(s(u"1")), 0);
    EXPECT_FALSE(GroupTable(md->Enlaces()).find(s(u"IMP")));
}

TEST_F(LargeCatalogue, IsUpgradedFromAnOlderVersion)
{
    {
        Database older(folder.file(s(u"Trevalia.abs")), {});
        // These statements take the copy back to the older schema: the change table, three of its
        // triggers and the busquedaflexible column go. user_version is then set to 2, so opening
        // the file with TMD runs the upgrade.
        for (const char16_t* step : {u"DROP TABLE cambios", u"DROP TRIGGER cambios_alta",
                 u"DROP TRIGGER cambios_modificacion", u"DROP TRIGGER cambios_baja",
                 u"ALTER TABLE constantes DROP COLUMN busquedaflexible", u"PRAGMA user_version = 2"})
            older.execute(QString::fromUtf16(step));
    }
    md = std::make_unique<TMD>(platform, folder.path());
    EXPECT_TRUE(md->Enlaces().readOnlyReason().isEmpty()) << md->Enlaces().readOnlyReason().toStdString();
    EXPECT_TRUE(platform.messages.isEmpty());
    // Titles were inserted as lower-case 'página 1'. SQLite's default '=' compares
    // case-sensitively, so this count of 1 only holds if the upgrade raised them to upper case.
    EXPECT_EQ(count(s(u"titulo = 'PÁGINA 1'")), 1) << "titles raised";
    Cursor log = md->Enlaces().query(s(u"SELECT count(*) FROM sqlite_master WHERE name LIKE 'cambios%'"));
    ASSERT_TRUE(log.next());
    EXPECT_EQ(log.integer(0), 5) << "the change log and its four triggers";
}
