/*
 * Tests the link editor in its add and edit modes, through a fixture that opens the editor and
 * reaches its boxes and buttons by name. It covers how typed fields are normalised before storing,
 * and the icon rules for web pages, files, folders, gallery pictures and loaded bitmaps. It also
 * covers the group and browser menus, trying and dropping links, cancelling, and the notice for a
 * page the catalogue already has. Most tests save through the OK button and read the result back
 * from the links table. The fake platform answers the dialogs, file choices and colour picks that
 * the editor asks for.
 */
#include "EditorFixture.h"

#include "groups/AltaGrupos.h"
#include "icons/SelIcono.h"
#include "store/BrowserTable.h"
#include "store/DefaultPictures.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/PictureTable.h"

#include "DropSimulation.h"
#include "FakePlatform.h"
#include "TempFolder.h"
#include "TestText.h"
#include "TypeText.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Editor : public EditorFixture
{
protected:
    // Each test starts with the group WEB, which the menus and stored links refer to.
    void SetUp() override { GroupTable(md.Enlaces()).insert({s(u"WEB"), s(u"PÁGINAS WEB")}); }

    // Inserts a link straight into the table, bypassing the editor, with the icon number given by
    // the caller. It returns the new id.
    qint64 storedLink(const QString& direccion, int nicono)
    {
        Link link;
        link.titulo = s(u"GUARDADO");
        link.direccion = direccion;
        link.codgrupo = s(u"WEB");
        link.prioridad = s(u"500");
        link.nicono = nicono;
        return LinkTable(md.Enlaces()).insert(link);
    }

    // Returns the link with the highest id, which is the one most recently stored.
    std::optional<Link> lastLink()
    {
        Cursor cursor = md.Enlaces().query(s(u"select max(id) from direcciones"));
        return cursor.next() ? LinkTable(md.Enlaces()).find(cursor.integer(0)) : std::nullopt;
    }
};

} // namespace

TEST_F(Editor, ANewLinkIsStoredWithItsNormalisedFields)
{
    open(s(u"ALTA"));
    EXPECT_EQ(editor->windowTitle(), s(u"Direcciones generales     ALTA"));
    EXPECT_EQ(editor->height(), 270);
    EXPECT_FALSE(child<QLabel>("Image1")->isVisible());
    typeText(box("ETitulo"), s(u"  canción del año"));
    // The title is upper-cased as it is typed, and its leading spaces are kept.
    EXPECT_EQ(box("ETitulo")->text(), s(u"  CANCIÓN DEL AÑO"));
    QTest::keyClick(box("ETitulo"), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box("EDireccion")->hasFocus());
    typeText(box("EDireccion"), s(u"https://musica.es/año"));
    EXPECT_EQ(child<QLabel>("LIDENTIFICA")->text(), s(u"Página Web"));
    QTest::keyClicks(box("EPrioridad"), s(u"4a2x"));
    // "4a2x" keeps only its digits, "42", which are stored padded as "042".
    EXPECT_EQ(box("EPrioridad")->text(), s(u"42"));
    child<QCheckBox>("CKFavorito")->setChecked(true);
    editor->setGrupo(s(u"WEB"));
    click("BotOK");

    EXPECT_TRUE(editor->Guardado);
    const std::optional<Link> link = lastLink();
    ASSERT_TRUE(link);
    EXPECT_EQ(link->titulo, s(u"  CANCIÓN DEL AÑO"));
    EXPECT_EQ(link->direccion, s(u"https://musica.es/año"));
    EXPECT_EQ(link->prioridad, s(u"042"));
    EXPECT_EQ(link->tipo, s(u"F"));
    EXPECT_EQ(link->codgrupo, s(u"WEB"));
    // A web address gets icon number 1 and no picture bytes of its own.
    EXPECT_EQ(link->nicono, 1);
    EXPECT_TRUE(link->icono.isEmpty());
    EXPECT_EQ(link->fechahora, platform.clock);
}

TEST_F(Editor, AnExistingFileGetsItsOwnIconAndAFolderTheFolderPicture)
{
    const QString carta = file(s(u"carta.odt"));
    open(s(u"ALTA"));
    box("ETitulo")->setText(s(u"carta"));
    box("EDireccion")->setText(carta);
    EXPECT_EQ(child<QLabel>("LIDENTIFICA")->text(), s(u"Archivo"));
    click("BotOK");
    std::optional<Link> link = lastLink();
    EXPECT_EQ(link->nicono, 0);
    // An existing file gets icon number 0 and its own picture bytes, checked here by one pixel of
    // the decoded image.
    EXPECT_EQ(QImage::fromData(link->icono).pixelColor(5, 5), QColor(Qt::blue));

    open(s(u"ALTA"));
    box("ETitulo")->setText(s(u"carpeta"));
    box("EDireccion")->setText(folder.path());
    click("BotOK");
    link = lastLink();
    // A folder gets icon number 2 and no picture bytes.
    EXPECT_EQ(link->nicono, 2);
    EXPECT_TRUE(link->icono.isEmpty());
}

TEST_F(Editor, EmptyTitleOrAddressIsRefused)
{
    open(s(u"ALTA"));
    box("ETitulo")->setText(s(u"   "));
    box("EDireccion")->setText(s(u"https://a.es"));
    click("BotOK");
    box("ETitulo")->setText(s(u"A"));
    box("EDireccion")->setText(s(u"  "));
    click("BotOK");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Error),
        QStringList({s(u"El título no puede dejarse vacío"), s(u"La dirección no puede dejarse vacía")}));
    // After the second refusal the focus stays on the address box and the editor stays open.
    EXPECT_TRUE(box("EDireccion")->hasFocus());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(lastLink());
}

TEST_F(Editor, PrioritiesKeepThreeDigits)
{
    // `setText` bypasses the typing filter, so the priority is normalised on save. An empty value
    // becomes "000", "1234" is cut to "123", and "7" is padded to "007".
    for (const auto& [typed, stored] : {std::pair {u"", u"000"}, {u"1234", u"123"}, {u"7", u"007"}}) {
        open(s(u"ALTA"));
        box("ETitulo")->setText(s(u"P"));
        box("EDireccion")->setText(s(u"https://p.es"));
        box("EPrioridad")->setText(s(typed));
        click("BotOK");
        EXPECT_EQ(lastLink()->prioridad, s(stored));
    }
}

TEST_F(Editor, TheGroupMenuSetsTheCodeOrCreatesAGroup)
{
    open(s(u"ALTA"));
    auto* menu = editor->findChildren<QMenu*>().first();
    QStringList captions;
    for (QAction* action : menu->actions())
        captions << (action->isSeparator() ? s(u"-") : action->text());
    // The menu lists a new-group entry, a separator, a no-group entry, and then one "code - name"
    // entry per group.
    EXPECT_EQ(captions, QStringList({s(u"NUEVO GRUPO"), s(u"-"), s(u"SIN GRUPO"), s(u"WEB - PÁGINAS WEB")}));
    menu->actions().at(3)->trigger();
    EXPECT_EQ(box("EGrupo")->text(), s(u"WEB"));
    menu->actions().at(2)->trigger();
    EXPECT_EQ(box("EGrupo")->text(), QString());

    // `platform.modal` stands in for running the new-group dialog. Accepting it puts the new code
    // in the group box.
    platform.modal = [](QDialog& dialog) {
        auto& alta = dynamic_cast<TFormAltaGrupos&>(dialog);
        alta.findChild<QLineEdit*>(s(u"ECodigo"))->setText(s(u"NEW"));
        alta.findChild<QLineEdit*>(s(u"ENomgrupo"))->setText(s(u"NUEVO"));
        alta.findChild<QPushButton*>(s(u"BotOK"))->click();
        return alta.result();
    };
    menu->actions().at(0)->trigger();
    EXPECT_EQ(box("EGrupo")->text(), s(u"NEW"));
    // Rejecting the new-group dialog leaves the group box empty, as the earlier no-group choice
    // did.
    platform.modal = [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    menu->actions().at(0)->trigger();
    EXPECT_EQ(box("EGrupo")->text(), QString());
}

TEST_F(Editor, ABrowserOnlyGoesWithAWebAddress)
{
    const QString program = file(s(u"firefox"));
    BrowserTable(md.Enlaces()).insert({s(u"FIREFOX"), program});
    BrowserTable(md.Enlaces()).insert({s(u"PERDIDO"), folder.file(s(u"no-existe"))});
    open(s(u"ALTA"));
    QMenu* menu = editor->findChildren<QMenu*>().at(1);
    // The browser menu has the no-browser entry and FIREFOX. PERDIDO is not listed because its
    // program does not exist.
    ASSERT_EQ(menu->actions().size(), 2) << "a browser whose program is missing is left out";
    box("EDireccion")->setText(folder.path());
    // A folder address is not taken for a web page, so choosing the browser is refused with a
    // message.
    menu->actions().at(1)->trigger();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {s(u"La dirección no parece una página web")});
    EXPECT_EQ(box("ENavegador")->text(), QString());
    box("EDireccion")->setText(s(u"https://elpais.com"));
    menu->actions().at(1)->trigger();
    EXPECT_EQ(box("ENavegador")->text(), s(u"FIREFOX"));
    // The first entry clears the browser again.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(box("ENavegador")->text(), QString());
}

TEST_F(Editor, ProbarEnlaceOpensWithoutSaving)
{
    open(s(u"ALTA"));
    click("BotProbarEnlace");
    // With an empty address the button opens nothing.
    EXPECT_TRUE(platform.opened.isEmpty());
    box("EDireccion")->setText(s(u"https://elpais.com"));
    click("BotProbarEnlace");
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{s(u"https://elpais.com"), {}, {}}}));
    // Trying a link opens it without storing anything.
    EXPECT_FALSE(lastLink());
}

TEST_F(Editor, EditingAWebLinkCopiesItsSharedPicture)
{
    const qint64 id = storedLink(s(u"https://elpais.com"), 1);
    open(s(u"EDITAR"), id);
    EXPECT_EQ(editor->windowTitle(), s(u"Direcciones generales     EDITAR"));
    EXPECT_EQ(box("ETitulo")->text(), s(u"GUARDADO"));
    EXPECT_EQ(box("EGrupo")->text(), s(u"WEB"));
    EXPECT_EQ(box("EPrioridad")->text(), s(u"500"));
    EXPECT_EQ(child<QLabel>("LIDENTIFICA")->text(), s(u"Página Web"));
    box("ETitulo")->setText(s(u"el país"));
    click("BotOK");
    EXPECT_TRUE(editor->Guardado);
    const Link link = *LinkTable(md.Enlaces()).find(id);
    // The title was set with `setText` and not typed, so it is upper-cased when saved.
    EXPECT_EQ(link.titulo, s(u"EL PAÍS"));
    EXPECT_EQ(link.nicono, 0);
    // Icon number 1 is replaced by number 0 plus a copy of picture 1's bytes, so the link now owns
    // its picture.
    EXPECT_EQ(QImage::fromData(link.icono), QImage::fromData(PictureTable(md.Enlaces()).find(1)->imagen));
}

TEST_F(Editor, OriginalStoresTheIconRuleAtOnceAndReloadsTheLink)
{
    const qint64 id = storedLink(s(u"https://antes.es"), 0);
    open(s(u"EDITAR"), id);
    box("ETitulo")->setText(s(u"SIN GUARDAR"));
    box("EDireccion")->setText(folder.path());
    click("BotOriginal");
    Link link = *LinkTable(md.Enlaces()).find(id);
    // BotOriginal stores the folder icon rule at once, using the unsaved address, and then reloads
    // the stored title and address into the boxes.
    EXPECT_EQ(link.nicono, 2);
    EXPECT_TRUE(link.icono.isEmpty());
    EXPECT_EQ(box("ETitulo")->text(), s(u"GUARDADO"));
    EXPECT_EQ(box("EDireccion")->text(), s(u"https://antes.es"));

    click("BotCancelar");
    EXPECT_FALSE(editor->Guardado);
    EXPECT_EQ(LinkTable(md.Enlaces()).find(id)->nicono, 2) << "cancelling does not undo it";
}

TEST_F(Editor, TheGalleryPictureBecomesTheLinksOwn)
{
    const qint64 id = storedLink(s(u"https://a.es"), 1);
    open(s(u"EDITAR"), id);
    platform.modal = [](QDialog& dialog) {
        auto& gallery = dynamic_cast<TFormSelIcono&>(dialog);
        gallery.show();
        // Row 9 of the gallery is chosen, and its icon is stored as BMP bytes of the icon list's
        // ninth entry.
        gallery.findChild<QListWidget*>(s(u"ListView1"))->setCurrentRow(9);
        gallery.findChild<QPushButton*>(s(u"BotSeleccionar"))->click();
        return gallery.result();
    };
    click("BotGaleria");
    click("BotOK");
    const Link link = *LinkTable(md.Enlaces()).find(id);
    EXPECT_EQ(link.nicono, 0);
    EXPECT_EQ(QImage::fromData(link.icono), QImage::fromData(DefaultPictures::toBmp(md.ListaIconos().at(9))));
}

TEST_F(Editor, ANonBitmapOrHugePictureChangesNothing)
{
    const qint64 id = storedLink(s(u"https://a.es"), 1);
    open(s(u"EDITAR"), id);
    const QString png = folder.file(s(u"x.png"));
    QImage(8, 8, QImage::Format_RGB32).save(png, "PNG");
    // This file has a BMP header but is over 4 MB. The PNG is refused on its format.
    const QString huge = file(s(u"enorme.bmp"), QByteArray("BM") + QByteArray(5 * 1024 * 1024, '\0'));
    // Each click on BotCambiarIcono takes the next file name from this queue.
    platform.fileNames = {png, huge};
    click("BotCambiarIcono");
    click("BotCambiarIcono");
    const QStringList errors = platform.shown(FakePlatform::Box::Error);
    ASSERT_EQ(errors.size(), 2);
    EXPECT_EQ(
        errors.last(), s(u"La imagen %1 es demasiado grande para un icono: ocupa más de 4 MB.").arg(huge));
    // After both refusals the editor still shows a picture.
    EXPECT_FALSE(child<QLabel>("Image1")->pixmap().isNull());
}

TEST_F(Editor, AMissingLinkIsReportedWhenSaving)
{
    // Id 99 does not exist, so the boxes stay empty and BotOriginal stores nothing.
    open(s(u"EDITAR"), 99);
    EXPECT_TRUE(box("ETitulo")->text().isEmpty());
    click("BotOriginal");
    EXPECT_EQ(LinkTable(md.Enlaces()).count(), 0);
    box("ETitulo")->setText(s(u"X"));
    box("EDireccion")->setText(s(u"https://x.es"));
    click("BotOK");
    // Saving a link that cannot be found reports its id and closes the editor without saving.
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information), QStringList {s(u"Enlace no encontrado 99")});
    EXPECT_FALSE(editor->Guardado);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(Editor, EscapeCancels)
{
    open(s(u"ALTA"));
    box("ETitulo")->setText(s(u"X"));
    QTest::keyClick(box("ETitulo"), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(editor->Guardado);

    open(s(u"ALTA"));
    // Escape cancels from the priority box as well, and nothing is stored.
    QTest::keyClick(box("EPrioridad"), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_FALSE(lastLink());
}

TEST_F(Editor, ADroppedWebLinkFillsTitleAndAddress)
{
    open(s(u"ALTA"));
    QMimeData data;
    const QString link = s(u"https://www.rtve.es/radio\nRadio Nacional — directo");
    // The text/x-moz-url format holds the address and title separated by a newline, as UTF-16,
    // which takes two bytes per code unit.
    data.setData(
        s(u"text/x-moz-url"), QByteArray(reinterpret_cast<const char*>(link.utf16()), link.size() * 2));
    // Dropped on the title box, the drop reaches the window's target.
    EXPECT_EQ(simulateDrop(box("ETitulo"), data, Qt::CopyAction | Qt::LinkAction), Qt::LinkAction);
    // The dropped title is upper-cased like a typed one.
    EXPECT_EQ(box("ETitulo")->text(), s(u"RADIO NACIONAL — DIRECTO"));
    EXPECT_EQ(box("EDireccion")->text(), s(u"https://www.rtve.es/radio"));
}

// The editor tells of a link of the same page as the typing pauses, and stores the new one
// all the same; a link being edited is not its own duplicate.
TEST_F(Editor, SaysWhenTheCatalogueHasThePageAlready)
{
    const qint64 id = storedLink(s(u"https://www.elpais.com/"), 1);
    open(s(u"ALTA"));
    auto* said = child<QLabel>("LYaTienes");
    box("ETitulo")->setText(s(u"otro"));
    typeText(box("EDireccion"), s(u"http://elpais.com/#portada"));
    EXPECT_TRUE(QTest::qWaitFor([said] { return !said->text().isEmpty(); }));
    EXPECT_EQ(said->text(), s(u"Ya tienes este enlace: GUARDADO"));
    box("EDireccion")->setText(s(u"https://elpais.com/deportes"));
    // A different path, "/deportes", clears the notice.
    EXPECT_TRUE(QTest::qWaitFor([said] { return said->text().isEmpty(); }));
    box("EDireccion")->setText(s(u"https://elpais.com"));
    EXPECT_TRUE(QTest::qWaitFor([said] { return !said->text().isEmpty(); }));
    click("BotOK");
    EXPECT_TRUE(editor->Guardado);
    // The notice does not block saving, so a second link with a new id is stored.
    EXPECT_NE(lastLink()->id, id);

    open(s(u"EDITAR"), id);
    // While editing the stored link, the notice names the new link OTRO and not the link itself.
    QTest::qWait(400);
    EXPECT_EQ(child<QLabel>("LYaTienes")->text(), s(u"Ya tienes este enlace: OTRO"));
}
