/*
 * Drives the main window over a seeded catalogue and checks what the user sees and what reaches
 * the fake platform: listed rows, labels, focus, opened addresses, dialogs, messages and stored
 * settings. Settings are written before openWindow; tests that change them with the window open
 * call CargarInicio or CargarQuery to reload. Dialogs run through the platform.modal callback,
 * which each test sets to fill in and answer them, and yes/no questions take queued answers from
 * platform.confirmations. Tests that set favoritossihay to 0 start on every link instead of the
 * favourites slice.
 */
#include "MainWindowFixture.h"

#include "SmallDisk.h"

#include "TestText.h"
#include "TypeText.h"
#include "components/RadioGroup.h"
#include "editor/AltaDirecciones.h"
#include "main/Countdown.h"
#include "main/LinkGridDelegate.h"
#include "store/DefaultPictures.h"
#include "store/GroupTable.h"
#include "store/PictureTable.h"
#include "store/SettingsTable.h"

#include <QSignalSpy>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

class MainWindow : public MainWindowFixture
{
protected:
    // Priorities fall 900, 800, 500, 100, 050 in insertion order, so priority order is insertion
    // order and recency order its reverse. Only the first link has type F and so is the only
    // favourite; NOTAS and RECETAS have no group, and RECETAS holds BAN only in its address, in
    // mixed case.
    void SetUp() override
    {
        addGroup(s(u"BANCO"), s(u"Bancos"));
        addGroup(s(u"WEB"), s(u"Páginas web"));
        addLink(s(u"BANCO SANTANDER"), s(u"https://www.bancosantander.es"), s(u"BANCO"), s(u"900"), s(u"F"));
        addLink(s(u"BBVA"), s(u"https://www.bbva.es/Banca"), s(u"BANCO"), s(u"800"));
        addLink(s(u"DIARIO"), s(u"https://elpais.com"), s(u"WEB"), s(u"500"), {}, s(u"FIREFOX"));
        addLink(s(u"NOTAS"), s(u"/home/ana/notas.txt"), {}, s(u"100"));
        addLink(s(u"RECETAS"), s(u"https://recetas.es/bANco"), {}, s(u"050"));
    }

    QLineEdit* search() const { return find<QLineEdit>("EBusqueda"); }
    QComboBox* selector() const { return find<QComboBox>("ComboGrupos"); }
    QString label(const char* name) const { return find<QLabel>(name)->text(); }
    // isVisible is true only when the widget and all its ancestors are shown, so these checks need
    // the window open.
    bool visible(const char* name) const { return find<QWidget>(name)->isVisible(); }
};

} // namespace

TEST_F(MainWindow, ShowsItsControlsAndMenus)
{
    openWindow();
    EXPECT_EQ(window->windowTitle(), s(u"Trevalia"));
    EXPECT_EQ(window->width(), 760);
    EXPECT_GE(window->height(), 500);
    EXPECT_LE(window->height(), 825);
    EXPECT_EQ(label("LTitulo"), s(u"BÚSQUEDA DE ENLACES"));
    EXPECT_EQ(find<QCheckBox>("CKBuscaAuto")->text(), s(u"Búsq. &auto"));
    EXPECT_EQ(find<QPushButton>("BotGrupo")->text(), s(u"&Grupo:"));
    EXPECT_EQ(
        find<QPushButton>("BotAnadirEnlace")->toolTip(), s(u"Abre pantalla para introducir un nuevo enlace"));
    EXPECT_EQ(
        label("Label4"), s(u"Selección múltiple:  Ctrl+click  Bot.dcho.  y   Cllick+fecha abajo / arriba "));
    EXPECT_FALSE(visible("CKDireccion"));
    QStringList menus;
    for (QAction* menu : window->menuBar()->actions()) {
        QStringList entries;
        for (QAction* entry : menu->menu()->actions())
            entries << (entry->isSeparator() ? s(u"-") : entry->text());
        menus << menu->text() + s(u": ") + entries.join(s(u", "));
    }
    EXPECT_EQ(menus,
        QStringList({s(u"&Archivo: Incorporar otro catálogo…, -, Cerrar"),
            s(u"&Mantenimiento: Nuevo Enlace, -, Gestionar Grupos, Navegadores, -, "
              u"Quita prioridades de los enlaces"),
            s(u"&Utilidades: Configuración general, -, Iconos enlaces, Colores, -, "
              u"Importar favoritos navegadores, Exportar enlaces…, -, Buscar duplicados…, Comprobar "
              u"enlaces…, "
              u"Enlaces que fallan…, -, Borrar TODO"),
            s(u"A&yuda: Guía, -, Acerca de...")}));
    // Items 0 to 2 are the slices tests reach as every link, the favourites and the ungrouped
    // links; then one item per group as code-name, BANCO then WEB, five in all.
    EXPECT_EQ(selector()->itemText(3), s(u"BANCO-Bancos"));
    EXPECT_EQ(selector()->count(), 5);

    const auto* delegate = qobject_cast<LinkGridDelegate*>(grid()->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // QFontInfo reports the font actually matched, so this also needs that family installed where
    // the test runs.
    EXPECT_EQ(QFontInfo(delegate->gridFont()).family(), s(u"ABeeZee"));
    EXPECT_EQ(QFontInfo(delegate->gridFont()).pixelSize(), 27);
}

TEST_F(MainWindow, ALongTitleEndsInAnEllipsisWhereItIsCut)
{
    // Ninety W characters are wider than the title column, so the delegate must cut this title.
    addLink(QString(90, u'W'), s(u"https://largo.es"));
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    const auto* delegate = qobject_cast<LinkGridDelegate*>(grid()->itemDelegate());
    const int column = LinkListModel::Titulo;
    // The row is looked up by title rather than assumed, so the check does not depend on where
    // priority 000 sorts it.
    const QModelIndex longest = grid()->model()->index(listed().indexOf(QString(90, u'W')), column);
    const QString shown = delegate->shownText(longest, grid()->columnWidth(column));
    // U+2026 is the horizontal ellipsis.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LT(shown.size(), 90);
    const QModelIndex shortTitle = grid()->model()->index(listed().indexOf(s(u"BBVA")), column);
    EXPECT_EQ(delegate->shownText(shortTitle, grid()->columnWidth(column)), s(u"BBVA"));
}

TEST_F(MainWindow, StartsOnTheFavouritesWhenThereAreAny)
{
    openWindow();
    // Item 1, the favourites, is chosen at start because the catalogue has one favourite.
    EXPECT_EQ(selector()->currentIndex(), 1);
    EXPECT_EQ(listed(), QStringList {s(u"BANCO SANTANDER")});
    EXPECT_EQ(listed(LinkListModel::EsFavorito), QStringList {s(u"*")});
    EXPECT_EQ(listed(LinkListModel::NomGrupo), QStringList {s(u"Bancos")});
    EXPECT_EQ(label("LNum"), s(u"1"));
    EXPECT_TRUE(search()->hasFocus());
    EXPECT_EQ(label("LSeleccionaEnlace"), s(u"Selecciona enlace y (doble-click o intro)"));
    EXPECT_TRUE(visible("Label4"));
    EXPECT_FALSE(visible("PanelInfo"));
    // The grid's context menu depends on the result: this one with links listed, PopupMenuNuevo
    // when nothing is, as the empty-result test checks.
    EXPECT_EQ(window->gridMenu()->objectName(), s(u"PopMenuPoner"));
}

TEST_F(MainWindow, TypingSearchesTitlesAndAddressesOfTheWholeCatalogue)
{
    openWindow();
    QTest::keyClicks(search(), QStringLiteral("ban"));
    // Typed letters are shown in upper case.
    EXPECT_EQ(search()->text(), s(u"BAN"));
    // Typing moves the selector to item 0, so the search covers the whole catalogue whatever slice
    // was shown.
    EXPECT_EQ(selector()->currentIndex(), 0);
    // RECETAS matches on its address alone: the address is upper-cased before comparing, so bANco
    // matches BAN.
    EXPECT_EQ(listed(), QStringList({s(u"BANCO SANTANDER"), s(u"BBVA"), s(u"RECETAS")}));
    EXPECT_EQ(label("LNum"), s(u"3"));
    EXPECT_EQ(window->lastStatement().lines(),
        QStringList({s(u"Select * from direcciones"), s(u"Where "), s(u" (titulo like \"%BAN%\" ) "),
            s(u"  or (Upper(direccion) like \"%BAN%\") "), s(u"order by prioridad desc, codgrupo, titulo")}));

    // With buscardireccion off only titles are searched; the filter is cleared and CargarInicio
    // reloads the setting into the open window before typing again.
    setSetting(s(u"buscardireccion"), 0);
    find<QPushButton>("BotBorrarFiltro")->click();
    window->CargarInicio();
    QTest::keyClicks(search(), QStringLiteral("ban"));
    // The other two matched on their addresses alone, so just one title is left.
    EXPECT_EQ(listed(), QStringList {s(u"BANCO SANTANDER")});
    EXPECT_EQ(label("LTextoBusqueda"), s(u"Escribe parte del nombre del enlace"));
}

TEST_F(MainWindow, EmptyResultsTellWhetherTheCatalogueIsEmpty)
{
    openWindow();
    QTest::keyClicks(search(), QStringLiteral("zzz"));
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_EQ(label("PanelInfo"), s(u"No hay enlaces que cumplan con la búsqueda"));
    EXPECT_TRUE(visible("PanelInfo"));
    EXPECT_FALSE(visible("LSeleccionaEnlace"));
    EXPECT_TRUE(visible("BotEscape"));
    EXPECT_FALSE(visible("Label4"));
    // LNum is blank rather than 0 when nothing is listed.
    EXPECT_EQ(label("LNum"), QString());
    EXPECT_EQ(window->gridMenu()->objectName(), s(u"PopupMenuNuevo"));
    // Delete in the search box clears the filter, and all five links come back.
    QTest::keyClick(search(), Qt::Key_Delete);
    EXPECT_FALSE(visible("PanelInfo"));
    EXPECT_EQ(listed().size(), 5);

    // Emptying the table behind the window and reloading every link switches the wording from an
    // empty search to an empty catalogue, and hides the Escape and favourites buttons.
    md->Enlaces().execute(s(u"delete from direcciones"));
    window->CargarQuery(ListSlice::all());
    EXPECT_EQ(label("PanelInfo"), s(u"No hay ningún enlace"));
    EXPECT_EQ(label("LSeleccionaEnlace"), s(u"Agrega nuevos enlaces"));
    EXPECT_TRUE(visible("LSeleccionaEnlace"));
    EXPECT_FALSE(visible("BotEscape"));
    EXPECT_FALSE(visible("BotFavoritos"));
}

TEST_F(MainWindow, TheSelectorSlicesTheCatalogue)
{
    openWindow();
    QTest::keyClicks(search(), QStringLiteral("e"));
    // Setting the index from code does not apply the slice by itself, so each change is followed
    // by a ComboGruposSelect call.
    selector()->setCurrentIndex(2);
    window->ComboGruposSelect();
    // Choosing the ungrouped slice keeps the typed filter, and both ungrouped titles contain E.
    EXPECT_EQ(search()->text(), s(u"E"));
    EXPECT_EQ(listed(), QStringList({s(u"NOTAS"), s(u"RECETAS")}));

    selector()->setCurrentIndex(1);
    window->ComboGruposSelect();
    // Choosing the favourites instead clears the search text.
    EXPECT_EQ(search()->text(), QString());
    EXPECT_EQ(selector()->currentIndex(), 1);
    EXPECT_EQ(listed(), QStringList {s(u"BANCO SANTANDER")});

    selector()->setCurrentIndex(3);
    window->ComboGruposSelect();
    EXPECT_EQ(listed(), QStringList({s(u"BANCO SANTANDER"), s(u"BBVA")}));
    // Typing again returns to item 0, the whole catalogue, leaving the group slice.
    QTest::keyClicks(search(), QStringLiteral("diar"));
    EXPECT_EQ(selector()->currentIndex(), 0);
    EXPECT_EQ(listed(), QStringList {s(u"DIARIO")});

    // F2 and F1 in the search box jump to selector items 2 and 1.
    QTest::keyClick(search(), Qt::Key_F2);
    EXPECT_EQ(selector()->currentIndex(), 2);
    QTest::keyClick(search(), Qt::Key_F1);
    EXPECT_EQ(selector()->currentIndex(), 1);
    EXPECT_EQ(listed(), QStringList {s(u"BANCO SANTANDER")});
}

TEST_F(MainWindow, AGroupCodeWithADashCannotBeChosen)
{
    addGroup(s(u"A-B"), s(u"Con guion"));
    addLink(s(u"GUION"), s(u"https://guion.es"), s(u"A-B"));
    openWindow();
    selector()->setCurrentIndex(selector()->findText(s(u"A-B-Con guion")));
    window->ComboGruposSelect();
    // The item text A-B-Con guion is cut at its first dash, so the query asks for group code A,
    // which no link has, and nothing is listed.
    EXPECT_EQ(window->lastStatement().lines().at(2), s(u" (codgrupo = \"A\") "));
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(MainWindow, OrdersByPriorityTitleOrRecency)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    // Item 0 of the order control sorts by priority, highest first: 900 down to 050.
    EXPECT_EQ(
        listed(), QStringList({s(u"BANCO SANTANDER"), s(u"BBVA"), s(u"DIARIO"), s(u"NOTAS"), s(u"RECETAS")}));
    // Item 2 sorts by recency; each link was added a second after the last, so the list comes out
    // reversed, reloaded with no further call.
    find<RadioGroup>("ROrden")->setItemIndex(2);
    EXPECT_EQ(
        listed(), QStringList({s(u"RECETAS"), s(u"NOTAS"), s(u"DIARIO"), s(u"BBVA"), s(u"BANCO SANTANDER")}));
}

TEST_F(MainWindow, EnterOpensTheOnlyLinkListed)
{
    openWindow();
    QTest::keyClicks(search(), QStringLiteral("diario"));
    ASSERT_EQ(listed().size(), 1);
    QTest::keyClick(search(), Qt::Key_Return);
    // With one row listed, Enter opens its address; the request names no browser, and a single
    // information box is shown instead.
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{s(u"https://elpais.com"), {}, {}}}));
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information).size(), 1)
        << "FIREFOX is not in the browser table";

    // Once the filter is cleared all five links are listed, so Enter opens nothing more and the
    // count stays at one.
    QTest::keyClicks(search(), QStringLiteral("x"));
    QTest::keyClick(search(), Qt::Key_Backspace);
    QTest::keyClicks(search(), QStringLiteral(""));
    find<QPushButton>("BotBorrarFiltro")->click();
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_EQ(platform.opened.size(), 1);
}

TEST_F(MainWindow, WithoutSearchWhileTypingTheListWaitsForEnter)
{
    setSetting(s(u"buscauto"), 0);
    openWindow();
    EXPECT_TRUE(visible("LBuscar"));
    EXPECT_EQ(label("LTextoBusqueda"), s(u"Escribe parte del nombre o dirección del enlace y pulsa INTRO"));
    // With buscauto off, typing runs no query; Enter runs the search and, though one row is found,
    // does not open it.
    QTest::keyClicks(search(), QStringLiteral("bbva"));
    EXPECT_TRUE(listed().isEmpty());
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_EQ(listed(), QStringList {s(u"BBVA")});
    EXPECT_EQ(platform.opened.size(), 0);
}

TEST_F(MainWindow, ClosingSavesOrderAndGroupForTheNextStart)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    find<RadioGroup>("ROrden")->setItemIndex(2);
    selector()->setCurrentIndex(3);
    window->ComboGruposSelect();
    window->close();
    // Closing writes the order item and selector index straight to constantes, while the in-memory
    // copy keeps its old value until CargarConstantes.
    Cursor row = md->Enlaces().query(s(u"select orden, grupo from constantes"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), s(u"2"));
    EXPECT_EQ(row.text(1), s(u"3"));
    EXPECT_EQ(md->constantes.orden, 0) << "the cache is not updated";

    md->CargarConstantes();
    openWindow();
    EXPECT_EQ(find<RadioGroup>("ROrden")->itemIndex(), 2);
    EXPECT_EQ(selector()->currentIndex(), 3);
    // The BANCO group in recency order: the second link was added after the first.
    EXPECT_EQ(listed(), QStringList({s(u"BBVA"), s(u"BANCO SANTANDER")}));
}

TEST_F(MainWindow, AStoredGroupPastTheLastItemShowsEveryLink)
{
    setSetting(s(u"favoritossihay"), 0);
    // Index 12 is past the five selector items, so the window falls back to item 0 and lists every
    // link.
    setSetting(s(u"grupo"), s(u"12"));
    openWindow();
    EXPECT_EQ(selector()->currentIndex(), 0);
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(label("LNum"), s(u"5"));
}

TEST_F(MainWindow, TheClipboardIsEmptiedAtCreationWhateverTheSetting)
{
    // With both clearing settings off, building the window still empties the clipboard, and
    // closing then leaves a newly copied text alone.
    setSetting(s(u"BorrarInicioClipBoard"), 0);
    setSetting(s(u"BorrarFinClipBoard"), 0);
    platform.clipboardString = s(u"https://copiado.es");
    window = std::make_unique<TFormPrincipal>(*md);
    EXPECT_TRUE(platform.clipboardString.isEmpty());
    platform.clipboardString = s(u"https://otra.es");
    window->show();
    window->close();
    EXPECT_EQ(platform.clipboardString, s(u"https://otra.es"));

    // With BorrarFinClipBoard on, closing empties the clipboard as well.
    setSetting(s(u"BorrarFinClipBoard"), 1);
    openWindow();
    platform.clipboardString = s(u"https://otra.es");
    window->close();
    EXPECT_TRUE(platform.clipboardString.isEmpty());
}

TEST_F(MainWindow, TheCountdownIsShownAndCanBePaused)
{
    openWindow();
    EXPECT_TRUE(visible("LTiempo1"));
    // The default countdown shows 5 minutes; later tests read it as 300 seconds remaining.
    EXPECT_EQ(label("LSegundos"), s(u"5 min. "));
    EXPECT_TRUE(window->countdown().isRunning());
    // Each double-click on the seconds label toggles the countdown between paused and running.
    QTest::mouseDClick(find<QLabel>("LSegundos"), Qt::LeftButton);
    EXPECT_FALSE(window->countdown().isRunning());
    QTest::mouseDClick(find<QLabel>("LSegundos"), Qt::LeftButton);
    EXPECT_TRUE(window->countdown().isRunning());

    // A time of 0 hides both countdown labels and stops it once CargarInicio reloads the setting.
    setSetting(s(u"tiempo"), s(u"0"));
    window->CargarInicio();
    EXPECT_FALSE(visible("LTiempo1"));
    EXPECT_FALSE(visible("LSegundos"));
    EXPECT_FALSE(window->countdown().isRunning());
}

TEST_F(MainWindow, TheCountdownEndsWithoutSavingPreferences)
{
    // With tiempo 1 the countdown expires inside the 2500 ms wait; the order chosen before it ends
    // is not written, so constantes still holds 0.
    setSetting(s(u"tiempo"), s(u"1"));
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    find<RadioGroup>("ROrden")->setItemIndex(1);
    QSignalSpy expired(&window->countdown(), &Countdown::expired);
    ASSERT_TRUE(expired.wait(2500));
    Cursor row = md->Enlaces().query(s(u"select orden from constantes"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), s(u"0"));
}

TEST_F(MainWindow, TypingRestoresTheCountdown)
{
    openWindow();
    // VerTiempo restarts the count at 300; after a little over a second it is lower, and one typed
    // key sets it back to 300.
    window->countdown().VerTiempo(300);
    QTest::qWait(1100);
    EXPECT_LT(window->countdown().SegundosRestantes(), 300);
    QTest::keyClicks(search(), QStringLiteral("a"));
    EXPECT_EQ(window->countdown().SegundosRestantes(), 300);
}

TEST_F(MainWindow, TheListHintIsTheCurrentAddressAndBrowser)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    // The tool tip follows the current row: its address, with the browser in brackets when the
    // link names one.
    EXPECT_EQ(grid()->toolTip(), s(u"https://www.bancosantander.es")) << "the first link is current";
    QTest::keyClicks(search(), s(u"diario"));
    EXPECT_EQ(grid()->toolTip(), s(u"https://elpais.com (FIREFOX)"));
    // Escape clears the filter, so with all five listed row 2 is DIARIO and row 1 the second BANCO
    // link.
    QTest::keyClick(search(), Qt::Key_Escape);
    grid()->setFocus();
    grid()->setCurrentIndex(grid()->model()->index(2, LinkListModel::Titulo));
    EXPECT_EQ(grid()->toolTip(), s(u"https://elpais.com (FIREFOX)"));
    grid()->setCurrentIndex(grid()->model()->index(1, LinkListModel::Titulo));
    EXPECT_EQ(grid()->toolTip(), s(u"https://www.bbva.es/Banca"));
}

TEST_F(MainWindow, DoubleClickOpensOnlyASingleSelection)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    const QAbstractItemModel* model = grid()->model();
    const QRect second = grid()->visualRect(model->index(1, LinkListModel::Titulo));
    // A click then a double-click on one row opens that row's address once.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{s(u"https://www.bbva.es/Banca"), {}, {}}}));

    const QRect first = grid()->visualRect(model->index(0, LinkListModel::Titulo));
    const QRect third = grid()->visualRect(model->index(2, LinkListModel::Titulo));
    // Rows 0 and 2 are ctrl-selected; the ctrl double-click on row 1 leaves more than one row
    // selected, so nothing further opens.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, third.center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, Qt::ControlModifier, second.center());
    EXPECT_NE(grid()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(platform.opened.size(), 1);
}

TEST_F(MainWindow, KeysInTheList)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    QTest::keyClicks(search(), QStringLiteral("b"));
    // Down from the search box moves focus to the grid at row 0.
    QTest::keyClick(search(), Qt::Key_Down);
    EXPECT_TRUE(grid()->hasFocus());
    EXPECT_EQ(grid()->currentIndex().row(), 0);

    QStringList edited;
    // Each editor opened is recorded by mode and id and rejected, so nothing is saved.
    platform.modal = [&edited](QDialog& dialog) {
        const auto& editor = dynamic_cast<TFormAltaDirecciones&>(dialog);
        edited << editor.Modo + u' ' + editor.IdEnlace;
        return int(QDialog::Rejected);
    };
    // Ctrl+Shift+Return does nothing, while Ctrl+Return edits the current link, id 1 as the first
    // one stored, and opens nothing.
    QTest::keyClick(grid(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(edited.isEmpty());
    QTest::keyClick(grid(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(edited, QStringList {s(u"EDITAR 1")});
    EXPECT_TRUE(platform.opened.isEmpty());

    // Shift+Down selects two rows and Return does not open a multiple selection; a plain Up
    // narrows it to row 0, which Return opens.
    QTest::keyClick(grid(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(platform.opened.isEmpty()) << "two rows are selected";
    QTest::keyClick(grid(), Qt::Key_Up);
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_EQ(platform.opened, QList<ShellRequest>({{s(u"https://www.bancosantander.es"), {}, {}}}));

    // Escape in the grid sends focus back to the search box and clears the filter.
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_TRUE(search()->hasFocus());
    EXPECT_EQ(search()->text(), QString());
    EXPECT_EQ(listed().size(), 5);
}

TEST_F(MainWindow, TheKeypadEnterAndShiftEnterAreEnterInTheList)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    QStringList edited;
    platform.modal = [&edited](QDialog& dialog) {
        edited << dynamic_cast<TFormAltaDirecciones&>(dialog).IdEnlace;
        return int(QDialog::Rejected);
    };
    // Each row is a key press and the running totals of opened and edited links expected after it:
    // keypad Enter, Shift+Return and Shift+keypad Enter open, Ctrl+keypad Enter edits.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int opened;
        int edited;
    } presses[] = {
        {Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
        {Qt::Key_Return, Qt::ShiftModifier, 2, 0},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier, 3, 0},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ControlModifier, 3, 1},
    };
    for (const auto& press : presses) {
        // Focus, selection and current row are reset before every press, so each one acts on row 0
        // alone.
        grid()->setFocus();
        grid()->clearSelection();
        grid()->setCurrentIndex(grid()->model()->index(0, LinkListModel::Titulo));
        QTest::keyClick(grid(), press.key, press.modifiers);
        EXPECT_EQ(platform.opened.size(), press.opened) << press.key << ' ' << press.modifiers;
        EXPECT_EQ(edited.size(), press.edited) << press.key << ' ' << press.modifiers;
    }
}

TEST_F(MainWindow, EveryCharacterInTheSelectorMovesTheFocusToTheSearchBox)
{
    openWindow();
    // Return, Backspace and a letter each move focus from the selector to the search box.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_A}) {
        selector()->setFocus();
        QTest::keyClick(selector(), key);
        EXPECT_TRUE(search()->hasFocus()) << key;
    }
}

TEST_F(MainWindow, LeavingTheListForgetsTheSelection)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    grid()->setFocus();
    grid()->selectRow(1);
    EXPECT_EQ(grid()->selectionModel()->selectedRows().size(), 1);
    // Clicking into the search box clears the grid's selection.
    QTest::mouseClick(search(), Qt::LeftButton);
    EXPECT_TRUE(grid()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(MainWindow, OpeningManyLinksRespectsTheLimit)
{
    setSetting(s(u"favoritossihay"), 0);
    // With the limit at 2, opening the five selected links is refused with a message and nothing
    // opens.
    setSetting(s(u"nummaxabrir"), s(u"2"));
    openWindow();
    grid()->setFocus();
    grid()->selectAll();
    window->findChild<QAction*>(s(u"MAbrirEnlace"))->trigger();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {s(u"Se ha configurado que no se pueden abrir más de 2 enlaces a la vez")});
    EXPECT_TRUE(platform.opened.isEmpty());

    // Eight more links make 13; with the limit raised to 20 a confirmation is asked for, answered
    // yes from the queue.
    for (int i = 0; i < 8; ++i)
        addLink(s(u"MAS %1").arg(i), s(u"https://mas%1.es").arg(i));
    setSetting(s(u"nummaxabrir"), s(u"20"));
    window->CargarQuery(ListSlice::all());
    grid()->selectAll();
    platform.confirmations.push_back(true);
    window->findChild<QAction*>(s(u"MAbrirEnlace"))->trigger();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation),
        QStringList {s(u"Seguro que quieres abrir 13 enlaces a la vez?")});
    // Twelve of the 13 open, and the selection is cleared after opening.
    EXPECT_EQ(platform.opened.size(), 12) << "the text file does not exist";
    EXPECT_TRUE(grid()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(MainWindow, TheGuideIsOfferedOnlyWhenItExists)
{
    openWindow();
    EXPECT_FALSE(window->findChild<QAction*>(s(u"MGuia"))->isVisible());
    EXPECT_FALSE(visible("BotGuia"));

    // The guide file is created empty in the catalogue folder, and a fresh window is opened, which
    // then shows the button; clicking it opens the file through the platform.
    QFile guide(folder.file(s(u"Guia simplificada Trevalia.pdf")));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    openWindow();
    EXPECT_TRUE(visible("BotGuia"));
    find<QPushButton>("BotGuia")->click();
    EXPECT_EQ(
        platform.opened, QList<ShellRequest>({{folder.file(s(u"Guia simplificada Trevalia.pdf")), {}, {}}}));
}

TEST_F(MainWindow, AnEngineErrorIsShownAndTheWindowStaysUsable)
{
    openWindow();
    // Renaming the table makes the next query fail: the error goes to an error box and the list is
    // left empty.
    md->Enlaces().execute(s(u"alter table direcciones rename to otra"));
    QTest::keyClicks(search(), QStringLiteral("b"));
    ASSERT_FALSE(platform.shown(FakePlatform::Box::Error).isEmpty());
    EXPECT_TRUE(listed().isEmpty());
    md->Enlaces().execute(s(u"alter table otra rename to direcciones"));
    // Messages are cleared so the last check sees only what the second search shows, once the
    // table has its name back.
    platform.messages.clear();
    search()->clear();
    QTest::keyClicks(search(), QStringLiteral("b"));
    EXPECT_EQ(listed().size(), 3);
    EXPECT_TRUE(platform.messages.isEmpty());
}

TEST_F(MainWindow, PicturesComeFromTheSharedRowsOrTheLinksOwnIcon)
{
    Link folderLink;
    folderLink.titulo = s(u"CARPETA");
    folderLink.direccion = folder.path();
    // Icon number 2 makes the link's picture come from shared picture row 2.
    folderLink.nicono = 2;
    md->PostDireccion(folderLink);
    QImage own(32, 32, QImage::Format_RGB32);
    own.fill(Qt::green);
    Link file;
    file.titulo = s(u"PROPIO");
    file.direccion = s(u"/etc/hostname");
    // Icon number 0 with its own picture makes the grid show the link's own image.
    file.nicono = 0;
    file.icono = DefaultPictures::toBmp(own);
    md->PostDireccion(file);
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    QTest::keyClicks(search(), QStringLiteral("p"));
    const QAbstractItemModel* model = grid()->model();
    // The row is found by title because the letter p also matches other links.
    const int propio = int(listed().indexOf(s(u"PROPIO")));
    const QImage ownShown
        = model->index(propio, LinkListModel::Icono).data(LinkListModel::PictureRole).value<QImage>();
    EXPECT_EQ(ownShown.pixelColor(3, 3), QColor(Qt::green));
    find<QPushButton>("BotBorrarFiltro")->click();
    QTest::keyClicks(search(), QStringLiteral("carpeta"));
    const QImage shared
        = model->index(0, LinkListModel::Icono).data(LinkListModel::PictureRole).value<QImage>();
    EXPECT_EQ(shared.size(), QSize(32, 32));
    // The shared picture equals row 2's stored image, decoded.
    EXPECT_EQ(shared, QImage::fromData(PictureTable(md->Enlaces()).find(2)->imagen));
}

TEST_F(MainWindow, ANewLinkFromTheEditorIsListedFirst)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    // With BANCO chosen, the editor's group field starts as BANCO.
    selector()->setCurrentIndex(3);
    window->ComboGruposSelect();
    // The editor is shown, filled and accepted inside the callback, and its result goes back to
    // the window as the dialog's answer.
    platform.modal = [](QDialog& dialog) {
        auto& editor = dynamic_cast<TFormAltaDirecciones&>(dialog);
        editor.show();
        EXPECT_EQ(editor.findChild<QLineEdit*>(s(u"EGrupo"))->text(), s(u"BANCO"));
        editor.findChild<QLineEdit*>(s(u"ETitulo"))->setText(s(u"caja rural"));
        editor.findChild<QLineEdit*>(s(u"EDireccion"))->setText(s(u"https://cajarural.es"));
        editor.findChild<QPushButton*>(s(u"BotOK"))->click();
        return editor.result();
    };
    // Insert in the search box asks for a new link.
    QTest::keyClick(search(), Qt::Key_Insert);
    // After saving, the order switches to recency and the new link is listed first and made
    // current, its title in upper case.
    EXPECT_EQ(find<RadioGroup>("ROrden")->itemIndex(), 2);
    EXPECT_EQ(listed().first(), s(u"CAJA RURAL"));
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    EXPECT_EQ(selector()->currentIndex(), -1) << "the rebuilt selector shows no item";
    EXPECT_EQ(listed(LinkListModel::CodGrupo).first(), s(u"BANCO"));
}

TEST_F(MainWindow, ManyRequestsForANewLinkOpenOneEditor)
{
    openWindow();
    int editors = 0;
    // While the first editor is open, every further request is dropped, so these 101 requests open
    // a single editor.
    platform.modal = [this, &editors](QDialog& dialog) {
        ++editors;
        EXPECT_NE(dynamic_cast<TFormAltaDirecciones*>(&dialog), nullptr);
        // Later starts ask again while the editor is open.
        for (int request = 0; request < 100; ++request)
            window->answerStart(true);
        return int(QDialog::Rejected);
    };
    window->answerStart(true);
    EXPECT_EQ(editors, 1);
    window->answerStart(false);
    EXPECT_EQ(editors, 1) << "a plain start only brings the window forward";
    window->answerStart(true);
    EXPECT_EQ(editors, 2) << "once closed, the next request opens it again";
}

TEST_F(MainWindow, BadSettingsLeaveAWorkingWindow)
{
    setSetting(s(u"favoritossihay"), 0);
    // A negative time and an unknown colour name are stored, and md is rebuilt so the settings are
    // read afresh.
    setSetting(s(u"tiempo"), s(u"-5"));
    setSetting(s(u"ColorFondo"), s(u"azulito"));
    md = std::make_unique<TMD>(platform, folder.path());
    openWindow();
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Error).isEmpty());
    // No error box appears, and exactly one information box.
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information).size(), 1);
    EXPECT_EQ(listed().size(), 5);
    EXPECT_EQ(selector()->currentIndex(), 0);
    // The countdown still starts from 300 seconds.
    EXPECT_EQ(window->countdown().SegundosRestantes(), 300);
    window->close();
    // Closing stores selector index 0.
    Cursor row = md->Enlaces().query(s(u"select grupo from constantes"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), s(u"0"));
}

TEST_F(MainWindow, AReadOnlyCatalogueIsShownAndToldOfOnce)
{
    setSetting(s(u"favoritossihay"), 0);
    // md is released before the permission change and rebuilt after it, so the catalogue is opened
    // again with only the owner's read bit.
    md.reset();
    const QString path = folder.file(s(u"Trevalia.abs"));
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    md = std::make_unique<TMD>(platform, folder.path());
    openWindow();
    EXPECT_EQ(listed().size(), 5);
    window->close();
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Error).isEmpty());
    // The read-only notice appears once, and closing with the window, which writes its settings,
    // shows no error.
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {
            s(u"No hay permiso para escribir en %1.\nEl catálogo se abre sólo para leer: los cambios no se "
              u"podrán guardar.")
                .arg(path)});
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(MainWindow, ImportedFavouritesAreShownInTheirNewGroup)
{
    setSetting(s(u"favoritossihay"), 0);
    const TempFolder home;
    // A shortcut file in HOME/Favorites is what the import's source button reads, and HOME is set
    // through the fake platform's environment.
    QDir().mkpath(home.file(s(u"Favorites")));
    QFile shortcut(home.file(s(u"Favorites/Tiempo.url")));
    ASSERT_TRUE(shortcut.open(QIODevice::WriteOnly));
    shortcut.write("[DEFAULT]\r\nBASEURL=https://www.aemet.es/\r\n");
    shortcut.close();
    platform.environment.insert(s(u"HOME"), home.path());
    // The single yes answers the import's one confirmation.
    platform.confirmations = {true};
    // The dialog chooses that source, marks its entries and imports them.
    platform.modal = [](QDialog& dialog) {
        dialog.show();
        dialog.findChild<QPushButton*>(s(u"BotInternetExplorer"))->click();
        dialog.findChild<QPushButton*>(s(u"BotMarcar"))->click();
        dialog.findChild<QPushButton*>(s(u"BotImportarEnlaces"))->click();
        return dialog.result();
    };
    openWindow();
    window->findChild<QAction*>(s(u"MImportarFavoritos"))->trigger();
    // After importing, the selector shows the IMP group and only the imported link is listed, its
    // title upper-cased.
    EXPECT_EQ(selector()->currentText(), s(u"IMP-IMPORTA FAVORITOS "));
    EXPECT_EQ(listed(), QStringList {s(u"TIEMPO")});
}

TEST_F(MainWindow, EditingALinkAnotherCopyDeletedSaysSoAndDropsItFromTheList)
{
    const qint64 id = addLink(s(u"BORRADO POR OTRO"), s(u"https://otro.es/"));
    addLink(s(u"OTRO QUE SIGUE"), s(u"https://sigue.es/"));
    openWindow();
    QTest::keyClicks(search(), s(u"OTRO"));
    ASSERT_EQ(listed(), QStringList({s(u"BORRADO POR OTRO"), s(u"OTRO QUE SIGUE")}));
    grid()->setCurrentIndex(grid()->model()->index(0, LinkListModel::Titulo));
    // While the editor is open, a second connection to the same file deletes the link, so OK finds
    // no row to save.
    platform.modal = [this, id](QDialog& dialog) {
        dialog.show();
        Database other(md->Enlaces().fileName(), {});
        other.execute(s(u"DELETE FROM direcciones WHERE id = ?"), {id});
        dialog.findChild<QPushButton*>(s(u"BotOK"))->click();
        return dialog.result();
    };
    QTest::keyClick(grid(), Qt::Key_Return, Qt::ControlModifier);
    // The window reports the missing id and drops that row from the list, keeping the other.
    EXPECT_EQ(
        platform.shown(FakePlatform::Box::Information), QStringList {s(u"Enlace no encontrado %1").arg(id)});
    EXPECT_EQ(listed(), QStringList {s(u"OTRO QUE SIGUE")});
}

TEST_F(MainWindow, AltWithALetterNeverTypesIntoTheSearchBox)
{
    openWindow();
    search()->setFocus();
    // As it arrives when no shortcut took it (the window not active yet).
    QKeyEvent alt(QEvent::KeyPress, Qt::Key_U, Qt::AltModifier, s(u"u"));
    QApplication::sendEvent(search(), &alt);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, s(u"b"));
    QApplication::sendEvent(search(), &plain);
    // Only the plain b lands in the box; the Alt+U press adds nothing.
    EXPECT_EQ(search()->text(), s(u"B"));
}

TEST_F(MainWindow, AltWithAMenusLetterOpensThatMenu)
{
    openWindow();
    // Alt letters reach the menu bar only once the window is active.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const std::pair<Qt::Key, const char*> menus[] {{Qt::Key_A, "Archivo"}, {Qt::Key_M, "Mantenimiento"},
        {Qt::Key_U, "Utilidades"}, {Qt::Key_Y, "Ayuda"}};
    for (const auto& [letter, name] : menus) {
        search()->setFocus();
        QTest::keyClick(search(), letter, Qt::AltModifier);
        auto* menu = find<QMenu>(name);
        // qWaitFor polls up to 1000 ms for the menu to show.
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 1000)) << name;
        menu->close();
        // The checkbox's mnemonic is also A, and it must not take focus from the Archivo shortcut.
        EXPECT_FALSE(find<QCheckBox>("CKBuscaAuto")->hasFocus()) << name;
    }
    EXPECT_EQ(find<QCheckBox>("CKBuscaAuto")->text(), s(u"Búsq. &auto")) << "the caption stays";
}

TEST_F(MainWindow, TheFlexibleSearchFindsWordsInAnyOrder)
{
    addLink(s(u"PREDICCIÓN AEMET"), s(u"https://aemet.es"));
    setSetting(s(u"busquedaflexible"), 1);
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    // Flexible search finds the words in either order, and the unaccented prediccion matches
    // PREDICCIÓN.
    QTest::keyClicks(search(), s(u"aemet prediccion"));
    EXPECT_EQ(listed(), QStringList {s(u"PREDICCIÓN AEMET")});
}

TEST_F(MainWindow, TextsAreFoundHoweverTheirLettersAreWritten)
{
    const QString composed = s(u"CAFÉ CON LECHE");
    // composed has É as one code point; decomposed has E followed by the combining acute U+0301.
    const QString decomposed = s(u"CAFE\u0301 SOLO");
    addLink(s(u"Straße"), s(u"https://strasse.de"));
    addLink(composed, s(u"https://leche.es"));
    const qint64 old = addLink(s(u"OTRO"), s(u"https://solo.es"));
    // A title stored decomposed by an older copy.
    md->Enlaces().execute(s(u"UPDATE direcciones SET titulo = ? WHERE id = ?"), {decomposed, old});
    setSetting(s(u"favoritossihay"), 0);
    // Each case gives what is typed, what the box then shows and the titles found; both forms of
    // CAFÉ are found whichever form is typed, and ß in a title is found as SS.
    const struct
    {
        const char16_t* typed;
        const char16_t* shown;
        QStringList found;
    } cases[] {
        {u"straße", u"STRAßE", {s(u"STRASSE")}},
        {u"café", u"CAFÉ", {s(u"CAFÉ CON LECHE"), decomposed}},
        {u"cafe\u0301", u"CAFE\u0301", {s(u"CAFÉ CON LECHE"), decomposed}},
    };
    // Every case runs with flexible search off and then on; openWindow builds a new window so the
    // changed setting is read.
    for (const bool flexible : {false, true}) {
        setSetting(s(u"busquedaflexible"), int(flexible));
        openWindow();
        for (const auto& c : cases) {
            search()->clear();
            typeText(search(), QString::fromUtf16(c.typed));
            EXPECT_EQ(search()->text(), QString::fromUtf16(c.shown)) << "the box keeps what was typed";
            EXPECT_EQ(search()->cursorPosition(), search()->text().size());
            QStringList found = listed();
            QStringList expected = c.found;
            // Both lists are sorted, as the order of the matches is not under test.
            found.sort();
            expected.sort();
            EXPECT_EQ(found, expected)
                << QString::fromUtf16(c.typed).toStdString() << " flexible " << flexible;
        }
    }
}

TEST_F(MainWindow, TheListAsItStandsIsExportedAndImportsBackAsItWas)
{
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    // The export writes the list as it stands: the BANCO group's two links.
    selector()->setCurrentIndex(selector()->findText(s(u"BANCO-Bancos")));
    window->ComboGruposSelect();
    const QString file = folder.file(s(u"exportados.html"));
    // The save dialog returns this file, and the name it was offered is recorded.
    platform.saveNames = {file};
    window->findChild<QAction*>(s(u"MExportarEnlaces"))->trigger();
    EXPECT_EQ(platform.proposedNames, QStringList {s(u"Trevalia-enlaces.html")});
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information).last(),
        s(u"Se han exportado 2 enlaces a %1").arg(file));

    // Through the import window's exported-file source, as a user brings them back.
    QStringList candidates;
    // The import's exported-file source reads the same file back; the dialog is rejected after its
    // list is read, so nothing is added.
    platform.fileNames = {file};
    platform.modal = [&candidates](QDialog& dialog) {
        dialog.findChild<QPushButton*>(s(u"BotArchivoHtml"))->click();
        const QAbstractItemModel* list = dialog.findChild<QListView*>(s(u"CKLista"))->model();
        for (int row = 0; row < list->rowCount(); ++row)
            candidates << list->index(row, 0).data().toString();
        return int(QDialog::Rejected);
    };
    window->findChild<QAction*>(s(u"MImportarFavoritos"))->trigger();
    // Both are in the catalogue still, and are offered as such.
    EXPECT_EQ(candidates,
        QStringList({s(u"BANCO SANTANDER | https://www.bancosantander.es   (ya está en el catálogo)"),
            s(u"BBVA | https://www.bbva.es/Banca   (ya está en el catálogo)")}));
    QFile exported(file);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_TRUE(exported.readAll().contains(">Bancos</H3>")) << "the group's folder bears its name";
}

TEST_F(MainWindow, AnExportThatCannotBeWrittenSaysWhyAndKeepsTheEarlierFile)
{
    // The small disk needs a mount, so the test is skipped where that fails.
    SmallDisk disk(256);
    if (!disk.mounted())
        GTEST_SKIP() << "cannot mount a small disk here: the case needs root";
    // Five thousand long links make the export larger than the small disk holds.
    md->Enlaces().execute(s(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                            u"INSERT INTO direcciones (titulo, direccion) SELECT 'ENLACE ' || i, "
                            u"'https://ejemplo.es/una/ruta/larga/' || i FROM n"));
    setSetting(s(u"favoritossihay"), 0);
    openWindow();
    const QString file = disk.file(s(u"exportados.html"));
    // An earlier file with known content shows that a failed export leaves it as it was.
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("antes");
    earlier.close();
    const auto exportTo = [&] {
        platform.saveNames = {file};
        window->findChild<QAction*>(s(u"MExportarEnlaces"))->trigger();
        return platform.shown(FakePlatform::Box::Error).value(0);
    };
    // A full disk and a read-only disk each give their own reason in the error box.
    EXPECT_EQ(exportTo(), s(u"No se puede escribir %1: el disco está lleno.").arg(file));
    ASSERT_TRUE(disk.makeReadOnly());
    // Messages are cleared so value(0) reads the second export's error.
    platform.messages.clear();
    EXPECT_EQ(
        exportTo(), s(u"No se puede escribir %1: el disco o la carpeta son de sólo lectura.").arg(file));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "antes");
}

// A copy a sync service set aside beside the catalogue is offered once at start: taken in
// (its group offered by the selector) and moved aside when the user says yes, left alone for
// good when not.
TEST_F(MainWindow, ConflictCopiesAreOfferedOnceAtStart)
{
    // A second catalogue with a VIAJES group and one link is built in its own folder; the inner
    // scope closes it before its file is copied.
    TempFolder otherFolder;
    {
        TMD other(platform, otherFolder.path());
        GroupTable(other.Enlaces()).insert({s(u"VIAJES"), s(u"Viajes")});
        Link link;
        link.titulo = s(u"TRENES");
        link.direccion = s(u"https://renfe.com");
        link.codgrupo = s(u"VIAJES");
        link.nicono = 1;
        other.PostDireccion(link);
    }
    // Two copies named the way sync services name their conflict copies sit beside the catalogue.
    const QString taken = folder.file(s(u"Trevalia (conflicted copy 2026-12-13).abs"));
    const QString declined = folder.file(s(u"Trevalia.sync-conflict-20261213-101010-ABC.abs"));
    ASSERT_TRUE(QFile::copy(otherFolder.file(s(u"Trevalia.abs")), taken));
    ASSERT_TRUE(QFile::copy(otherFolder.file(s(u"Trevalia.abs")), declined));
    platform.cache = otherFolder.path();
    // The yes goes to the copy kept in taken and the no to declined, so the copies are expected to
    // be asked about in that order.
    platform.confirmations = {true, false};
    openWindow();
    // The offers come after the window shows, so the test waits until both queued answers are
    // used.
    ASSERT_TRUE(QTest::qWaitFor([this] { return platform.confirmations.empty(); }));
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).size(), 2);
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Information)
                    .last()
                    .startsWith(s(
                        u"Se han incorporado 1 enlaces de %1; 0 ya estaban en este catálogo. Se han creado 1 "
                        u"grupos.")
                                    .arg(QFileInfo(taken).absoluteFilePath())));
    EXPECT_NE(selector()->findText(s(u"VIAJES-Viajes")), -1);
    EXPECT_FALSE(QFile::exists(taken));
    // The accepted copy is renamed with .incorporado added, and the declined one stays where it
    // was.
    EXPECT_TRUE(QFile::exists(taken + s(u".incorporado")));
    EXPECT_TRUE(QFile::exists(declined));

    // A fresh window asks nothing more: after a short wait the confirmation count is still 2, so
    // the declined copy is not offered again.
    window.reset();
    openWindow();
    QTest::qWait(50);
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).size(), 2);
}
