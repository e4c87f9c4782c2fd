/*
 * Checks TMD's settings and catalogue against a real database file in a temporary folder. It
 * covers first start, loading and restoring the constants and colours, reporting of invalid or
 * missing columns, an unreadable file, posting links and the network-folder warning. Tests change
 * stored values directly with SQL through setColumn. They then call CargarConstantes or
 * LeerColores, or build a second TMD on the same folder, to see what is read back. Results show in
 * the cache fields constantes and colores and in the boxes the fake platform recorded.
 */
#include "store/MDatos.h"

#include "platform/AppError.h"
#include "store/DefaultPictures.h"
#include "store/LinkTable.h"
#include "store/PictureTable.h"
#include "store/SettingsTable.h"

#include "FakePlatform.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// Path of the database file TMD uses in the folder, for checking that it exists or overwriting it
// before TMD starts.
QString databaseIn(const TempFolder& folder)
{
    return folder.file(QStringLiteral("Trevalia.abs"));
}

// Updates the column on every row of constantes. The column name goes into the SQL text and the
// value is bound, so tests can store texts, numbers or null.
void setColumn(Database& database, const QString& column, const QVariant& value)
{
    database.execute(QStringLiteral("update constantes set %1 = ?").arg(column), {value});
}

} // namespace

// Default-constructed caches differ from the database defaults: nummaxabrir is 2 here but 5 after
// first start, and ColorFondo is clInfoBk rather than the scheme's default. These are the values
// the fields hold when reading fails.
TEST(MDatos, AFreshCacheHoldsTheValuesInEffectBeforeTheRowIsRead)
{
    const Settings cache;
    EXPECT_EQ(cache.nummaxabrir, 2);
    EXPECT_EQ(cache.tiempo, 300);
    EXPECT_TRUE(cache.favoritossihay);
    EXPECT_FALSE(cache.BorrarCarpetas);
    const ColourScheme colours;
    EXPECT_EQ(colours.ColorFondo, QStringLiteral("clInfoBk"));
    EXPECT_EQ(colours.ColorEdicion, QStringLiteral("clCream"));
}

// A missing database file is created with its default rows and read back without any box being
// shown.
TEST(MDatos, FirstStartCreatesTheDatabaseWithItsDefaults)
{
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path());

    EXPECT_TRUE(platform.messages.isEmpty());
    EXPECT_TRUE(QFile::exists(databaseIn(folder)));
    EXPECT_EQ(md.constantes.nummaxabrir, 5);
    EXPECT_EQ(md.constantes.tiempo, 300);
    EXPECT_EQ(md.constantes.navegadordefecto, QString());
    EXPECT_EQ(md.colores, ColourScheme::defaults());
    EXPECT_EQ(md.colores.ColorFondo, QStringLiteral("$00F2FDFF"));
    EXPECT_EQ(md.colores.ColorEdicion, QStringLiteral("clWhite"));

    const QList<Picture> pictures = PictureTable(md.Enlaces()).all();
    ASSERT_EQ(pictures.size(), 2);
    EXPECT_EQ(pictures[0].numicono, DefaultPictures::Web);
    EXPECT_EQ(pictures[1].numicono, DefaultPictures::Folder);
    for (const Picture& picture : pictures) {
        EXPECT_FALSE(picture.nomicono.isEmpty());
        QBuffer buffer(const_cast<QByteArray*>(&picture.imagen));
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), QByteArray("bmp"));
        EXPECT_EQ(reader.read().size(), QSize(32, 32));
    }
    // Row N holds image N of the picture list: 1 the globe, 2 the folder.
    EXPECT_EQ(QImage::fromData(pictures[0].imagen),
        QImage::fromData(DefaultPictures::toBmp(md.ListaIconos().at(1))));
    EXPECT_EQ(QImage::fromData(pictures[1].imagen),
        QImage::fromData(DefaultPictures::toBmp(md.ListaIconos().at(2))));
    EXPECT_EQ(md.ListaIconos().size(), DefaultPictures::Count);
    for (const QImage& picture : md.ListaIconos())
        EXPECT_EQ(picture.size(), QSize(32, 32));
}

// RestaurarConstantesPredetermindas writes the defaults to the row but leaves constantes as loaded
// until CargarConstantes runs. It resets nummaxabrir and BorrarCarpetas, yet it keeps the default
// browser and the colour columns.
TEST(MDatos, RestoringDefaultsLeavesTheCacheUntilItIsLoaded)
{
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path());
    setColumn(md.Enlaces(), QStringLiteral("nummaxabrir"), QStringLiteral("9"));
    setColumn(md.Enlaces(), QStringLiteral("navegadordefecto"), QStringLiteral("FIREFOX"));
    setColumn(md.Enlaces(), QStringLiteral("ColorTitulo"), QStringLiteral("clLime"));
    setColumn(md.Enlaces(), QStringLiteral("BorrarCarpetas"), 1);
    md.CargarConstantes();
    EXPECT_EQ(md.constantes.nummaxabrir, 9);
    EXPECT_TRUE(md.constantes.BorrarCarpetas);

    md.RestaurarConstantesPredetermindas();
    EXPECT_EQ(md.constantes.nummaxabrir, 9);
    md.CargarConstantes();
    EXPECT_EQ(md.constantes.nummaxabrir, 5);
    EXPECT_FALSE(md.constantes.BorrarCarpetas);
    EXPECT_EQ(md.constantes.navegadordefecto, QStringLiteral("FIREFOX"));
    md.LeerColores();
    EXPECT_EQ(md.colores.ColorTitulo, QStringLiteral("clLime"));
}

// Colours round-trip as their texts, the $-prefixed hex form included. ColoresPredeterminados
// stores ColourScheme::defaults(), which is seen once the cache is cleared and read again.
TEST(MDatos, ColoursAreSavedAsTexts)
{
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path());
    md.colores.ColorMensaje = QStringLiteral("$00123456");
    md.GuardarColores();
    md.colores = ColourScheme();
    md.LeerColores();
    EXPECT_EQ(md.colores.ColorMensaje, QStringLiteral("$00123456"));

    md.ColoresPredeterminados();
    md.colores = ColourScheme();
    md.LeerColores();
    EXPECT_EQ(md.colores, ColourScheme::defaults());
}

// Bad values are written in an inner scope so the first TMD is gone before a second opens the same
// file. At load, each invalid setting falls back to its own default without affecting the others.
// All are named together in one information box, in the order shown, and no error box appears. An
// unknown browser name, nummaxabrir 8 and a known colour pass unchanged. A tiempo of -5 gives 300,
// a null orden and the text grupo give 0, and an unknown colour gives clBlue.
TEST(MDatos, BadSettingsTakeTheirDefaultsAloneAndAreToldOnce)
{
    TempFolder folder;
    {
        FakePlatform platform;
        TMD md(platform, folder.path());
        setColumn(md.Enlaces(), QStringLiteral("navegadordefecto"), QStringLiteral("OPERA"));
        setColumn(md.Enlaces(), QStringLiteral("tiempo"), QStringLiteral("-5"));
        setColumn(md.Enlaces(), QStringLiteral("nummaxabrir"), QStringLiteral("8"));
        setColumn(md.Enlaces(), QStringLiteral("orden"), QVariant());
        setColumn(md.Enlaces(), QStringLiteral("grupo"), QStringLiteral("dos"));
        setColumn(md.Enlaces(), QStringLiteral("ColorTitulo"), QStringLiteral("azulito"));
        setColumn(md.Enlaces(), QStringLiteral("ColorBoton"), QStringLiteral("clRed"));
    }
    FakePlatform platform;
    TMD md(platform, folder.path());
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Error).isEmpty());
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {
            QString::fromUtf16(u"Estos valores de la configuración no son válidos y se usa en su lugar el "
                               u"valor predeterminado:\nColorTitulo («azulito»)\ntiempo («-5»)\norden («»)\n"
                               u"grupo («dos»)")});
    EXPECT_EQ(md.constantes.navegadordefecto, QStringLiteral("OPERA"));
    EXPECT_EQ(md.constantes.tiempo, 300);
    EXPECT_EQ(md.constantes.nummaxabrir, 8);
    EXPECT_EQ(md.constantes.orden, 0);
    EXPECT_EQ(md.constantes.grupo, 0);
    EXPECT_EQ(md.colores.ColorTitulo, QStringLiteral("clBlue"));
    EXPECT_EQ(md.colores.ColorBoton, QStringLiteral("clRed"));
}

// Zero is kept as read, not replaced by 300 as -5 is.
TEST(MDatos, ATiempoOfZeroIsRead)
{
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path());
    setColumn(md.Enlaces(), QStringLiteral("tiempo"), QStringLiteral("0"));
    md.CargarConstantes();
    EXPECT_EQ(md.constantes.tiempo, 0);
}

// A missing column is not treated as a bad value: the load fails with a single error box whose
// text names the column.
TEST(MDatos, AMissingColumnIsAnErrorOfTheLoad)
{
    TempFolder folder;
    {
        FakePlatform platform;
        TMD md(platform, folder.path());
        md.Enlaces().execute(QStringLiteral("alter table constantes drop column buscauto"));
    }
    FakePlatform platform;
    TMD md(platform, folder.path());
    ASSERT_EQ(platform.shown(FakePlatform::Box::Error).size(), 1);
    EXPECT_TRUE(platform.messages.first().text.contains(QStringLiteral("buscauto")));
}

// When the file cannot be opened as a database, one error box is shown. The caches keep their
// constructed values and no links are counted.
TEST(MDatos, AnUnreadableDatabaseLeavesTheBuiltInValues)
{
    TempFolder folder;
    QFile file(databaseIn(folder));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("esto no es una base de datos");
    file.close();

    FakePlatform platform;
    TMD md(platform, folder.path());
    ASSERT_EQ(platform.shown(FakePlatform::Box::Error).size(), 1);
    EXPECT_EQ(md.constantes.nummaxabrir, 2);
    EXPECT_EQ(md.colores, ColourScheme());
    EXPECT_EQ(md.NumRegDirecciones(), 0);
}

// Each case posts a new link and reads back its stored priority. The text becomes a number, with
// non-numbers and empty giving 0 and the dot in 12.5 dropped to give 125, and is written as three
// digits; a longer number keeps its first three.
TEST(MDatos, PostingALinkNormalisesThePriorityAndStampsTheTime)
{
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path());
    EXPECT_EQ(md.NumRegDirecciones(), 0);

    const std::pair<const char*, const char*> cases[]
        = {{"7", "007"}, {"ABC", "000"}, {"1234", "123"}, {"12.5", "125"}, {"", "000"}};
    for (const auto& [given, stored] : cases) {
        Link link;
        link.titulo = QStringLiteral("ENLACE");
        link.prioridad = QString::fromLatin1(given);
        const qint64 id = md.PostDireccion(link);
        EXPECT_EQ(LinkTable(md.Enlaces()).find(id)->prioridad, QString::fromLatin1(stored)) << given;
    }
    EXPECT_EQ(md.NumRegDirecciones(), 5);

    // Reposting the link with id 1 updates that row in place, so the count stays 5, and stamps its
    // time again from the platform clock.
    Link link = *LinkTable(md.Enlaces()).find(1);
    EXPECT_EQ(link.fechahora, platform.clock);
    platform.clock = platform.clock.addSecs(60);
    link.tipo = QStringLiteral("F");
    md.PostDireccion(link);
    EXPECT_EQ(LinkTable(md.Enlaces()).find(1)->fechahora, platform.clock);
    EXPECT_EQ(md.NumRegDirecciones(), 5);
}

// The extra arguments give the database path and a function that classifies its file system. A
// network folder without reliable locks brings one information box and a journal described as a
// rollback journal on a network folder.
TEST(MDatos, ANetworkFolderWithoutTrustworthyLocksIsToldOnce)
{
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path(), databaseIn(folder),
        [](const QString&) { return FileSystems::Kind::NetworkWithoutLocks; });
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {QStringLiteral("El catálogo está en una carpeta de red que no garantiza los bloqueos: "
                                    "si se usa a la vez desde otro "
                                    "equipo, los cambios de uno pueden estropear los del otro. Úselo desde "
                                    "un solo equipo cada vez.")});
    EXPECT_EQ(md.Enlaces().journalDescription(), QStringLiteral("diario de reversión (carpeta de red)"));
}
