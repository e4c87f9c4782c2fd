/*
 * These tests drive the main window's link menu and its actions against a store of four links and
 * one group. Each test checks which menu entries show, what the store holds afterwards, and what
 * the fake platform was asked to confirm, show, open or trash. menuOn stands in for a right click:
 * it sets the current row, adds Ctrl-selected rows and emits aboutToShow, so the menu sets its
 * entries as it would before opening. trigger finds an action by object name, and column reads one
 * column of every link in id order, so expectations index links by the order they were added.
 * Dialog answers go in platform.modal and confirmation answers in platform.confirmations, both set
 * before the action that asks.
 */
#include "MainWindowFixture.h"

#include "TestText.h"
#include "dialogs/AsignaPrioridad.h"
#include "dialogs/VerEnlace.h"
#include "groups/AltaGrupos.h"
#include "main/Countdown.h"
#include "store/BrowserTable.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

class LinkActions : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        addGroup(s(u"WEB"), s(u"Páginas web"));
        addLink(s(u"DIARIO"), s(u"https://elpais.com"), s(u"WEB"), s(u"500"));
        // JUEGO is added with the F mark and points at an .exe inside the temp folder. This is the
        // row whose menu is expected to offer the administrator and location entries.
        addLink(s(u"JUEGO"), folder.file(s(u"juego.exe")), {}, s(u"400"), s(u"F"));
        addLink(s(u"CARPETA"), folder.path(), {}, s(u"300"));
        addLink(s(u"RADIO"), s(u"https://rtve.es"), s(u"WEB"), s(u"200"));
        setSetting(s(u"favoritossihay"), 0);
        openWindow();
    }

    // The link menu as it would open on a row, after selecting more rows with Ctrl.
    QStringList menuOn(int row, QList<int> alsoSelected = {})
    {
        grid()->setFocus();
        // Focus and the current row are set on the Titulo column as a click on the row would.
        grid()->setCurrentIndex(grid()->model()->index(row, LinkListModel::Titulo));
        for (const int other : alsoSelected)
            grid()->selectionModel()->select(
                grid()->model()->index(other, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QMenu* menu = window->gridMenu();
        Q_EMIT menu->aboutToShow();
        QStringList shown;
        for (QAction* entry : menu->actions()) {
            // Hidden entries and separators are left out, so the list holds only the text a user
            // would read.
            if (entry->isVisible() && !entry->isSeparator())
                shown << entry->text();
        }
        return shown;
    }

    void trigger(const char* name) { window->findChild<QAction*>(QLatin1StringView(name))->trigger(); }

    QStringList column(const QString& name)
    {
        QStringList values;
        Cursor cursor = md->Enlaces().query(s(u"select %1 from direcciones order by id").arg(name));
        while (cursor.next())
            values << cursor.text(0);
        return values;
    }
};

} // namespace

TEST_F(LinkActions, TheLinkMenuFollowsTheRowAndTheSelection)
{
    EXPECT_EQ(menuOn(0),
        QStringList({s(u"Abrir enlace..."), s(u"Abrir con..."), s(u"Editar Enlace"), s(u"Borrar Enlace"),
            s(u"Ver enlace"), s(u"Comprobar enlaces…"), s(u"Asignar prioridad..."), s(u"Asignar Grupo..."),
            s(u"Añadir a Favoritos"), s(u"Copiar Enlace")}));
    EXPECT_EQ(menuOn(1),
        QStringList({s(u"Abrir enlace..."), s(u"Abrir como administrador"), s(u"Editar Enlace"),
            s(u"Borrar Enlace"), s(u"Ver enlace"), s(u"Comprobar enlaces…"), s(u"Asignar prioridad..."),
            s(u"Asignar Grupo..."), s(u"Quitar de Favoritos"), s(u"Abrir Ubicación"), s(u"Copiar Enlace")}));
    // BorrarCarpetas set to 1 lets the menu offer deleting the folder itself. A non-empty
    // clipboard string lets it offer Pegar Enlace. Both are set before the menu for row 2,
    // CARPETA, is built.
    setSetting(s(u"BorrarCarpetas"), 1);
    platform.clipboardString = s(u"algo");
    EXPECT_TRUE(menuOn(2).contains(s(u"Borrar FISICAMENTE carpeta y subcarpetas")));
    EXPECT_TRUE(menuOn(2).contains(s(u"Pegar Enlace")));
    // With three rows selected, the single-link entries give way to counted ones such as Abrir ( 3
    // ) Enlaces. Both favourite entries show at once.
    EXPECT_EQ(menuOn(0, {2, 3}),
        QStringList({s(u"Abrir ( 3 )  Enlaces..."), s(u"Borrar ( 3 )  Enlaces"), s(u"Comprobar enlaces…"),
            s(u"Asignar prioridad..."), s(u"Asignar Grupo..."), s(u"Añadir a Favoritos"),
            s(u"Quitar de Favoritos"), s(u"Copiar Enlaces al portapapeles"), s(u"Pegar Enlace")}));
}

TEST_F(LinkActions, TheGroupEntriesNameTheSelectorItem)
{
    // Index 2 of the selector is expected to read SIN GRUPO. Deleting it with its links must leave
    // all four links, including those that simply have no group.
    find<QComboBox>("ComboGrupos")->setCurrentIndex(2);
    window->ComboGruposSelect();
    const QStringList shown = menuOn(0);
    EXPECT_TRUE(shown.contains(s(u"Borrar el grupo SIN GRUPO")));
    EXPECT_TRUE(shown.contains(s(u"Borrar grupo y enlaces de: SIN GRUPO")));
    platform.confirmations = {true};
    trigger("BorrarGrupoYEnlaces1");
    // The confirmation text is compared exactly, including the \r\n break and the space before the
    // colon.
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).last(),
        s(u"¿Quieres BORRAR EL GRUPO :SIN GRUPO\r\n Todos sus ENLACES serán tambien BORRADOS"));
    EXPECT_EQ(LinkTable(md->Enlaces()).count(), 4) << "no group is called SIN GRUPO";
}

TEST_F(LinkActions, DeletingAGroupFromTheListLeavesOrRemovesItsLinks)
{
    auto* selector = find<QComboBox>("ComboGrupos");
    selector->setCurrentIndex(selector->findText(s(u"WEB-Páginas web")));
    window->ComboGruposSelect();
    platform.confirmations = {true};
    trigger("Borrargrupo1");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).last(),
        s(u"¿Quieres BORRAR EL GRUPO :WEB-Páginas web\r\n Todos sus ENLACES quedarán asignados a SIN GRUPO"));
    // All four links end without a group: DIARIO and RADIO lose WEB, and the other two never had
    // one. The selector then falls back to its first item.
    EXPECT_EQ(column(s(u"codgrupo")), QStringList({QString(), QString(), QString(), QString()}));
    EXPECT_FALSE(GroupTable(md->Enlaces()).find(s(u"WEB")));
    EXPECT_EQ(selector->count(), 3);
    EXPECT_EQ(selector->currentIndex(), 0);

    // Checks the SQL text built for deleting a group's links, with the group code in double
    // quotes.
    EXPECT_EQ(LinkQueries::borrarEnlacesDeGrupo(s(u"WEB")).lines(),
        QStringList {s(u"DELETE  FROM direcciones  Where codgrupo = \"WEB\"")});
}

TEST_F(LinkActions, FavouritesAreMarkedAndStamped)
{
    // CARPETA's stamp is read before the clock moves a day, so any change to it would show below.
    const QDateTime carpetaStamp = LinkTable(md->Enlaces()).find(3)->fechahora;
    platform.clock = platform.clock.addDays(1);
    // Row 3 (RADIO) is current and row 0 (DIARIO) is added. Both become F, JUEGO keeps its F and
    // CARPETA stays unmarked, giving F, F, empty, F by id.
    menuOn(3, {0});
    trigger("AnadirFavorPersonal1");
    EXPECT_EQ(column(s(u"tipo")), QStringList({s(u"F"), s(u"F"), QString(), s(u"F")}));
    const Link diario = *LinkTable(md->Enlaces()).find(1);
    // DIARIO's stamp becomes the clock moved a day, so marking stamps each changed link.
    EXPECT_EQ(diario.fechahora, platform.clock);
    // The action clears the selection when done. The following QuitarFavorPersonal1 therefore
    // finds nothing and reports No hay nada seleccionado.
    EXPECT_TRUE(grid()->selectionModel()->selectedRows().isEmpty());

    grid()->clearSelection();
    trigger("QuitarFavorPersonal1");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information), QStringList {s(u"No hay nada seleccionado")});

    const QDateTime stamp = platform.clock;
    // The last bound value of the favorito query is the id as text.
    EXPECT_EQ(LinkQueries::favorito(15, true, stamp).values().last(), s(u"15"));
    EXPECT_TRUE(LinkQueries::favorito(15, false, stamp)
                    .lines()
                    .first()
                    .startsWith(s(u"UPDATE direcciones SET TIPO=\"\", FECHAHORA=\"")));
    EXPECT_TRUE(LinkQueries::favorito(15, true, stamp).lines().first().endsWith(s(u"\" Where ID = \"15\"")));
    // A link left out of the selection keeps its time stamp.
    EXPECT_EQ(LinkTable(md->Enlaces()).find(3)->fechahora, carpetaStamp);
}

TEST_F(LinkActions, ClearingEveryFavouriteStampsOnlyTheFavourites)
{
    // Only JUEGO, index 1 in id order, was a favourite. Clearing the whole list three days later
    // may therefore change only that link's stamp.
    const QStringList stampsBefore = column(s(u"fechahora"));
    platform.clock = platform.clock.addDays(3);
    platform.confirmations = {true};
    trigger("AadirFavorito1");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation),
        QStringList {s(u"¿Quieres borrar TODA la lista de favoritos?")});
    EXPECT_EQ(column(s(u"tipo")), QStringList({QString(), QString(), QString(), QString()}));
    const QStringList stampsAfter = column(s(u"fechahora"));
    EXPECT_EQ(stampsAfter.at(0), stampsBefore.at(0));
    EXPECT_NE(stampsAfter.at(1), stampsBefore.at(1));
    EXPECT_EQ(stampsAfter.at(2), stampsBefore.at(2));
    EXPECT_EQ(stampsAfter.at(3), stampsBefore.at(3));
}

TEST_F(LinkActions, APriorityIsGivenToTheSelectionAndTheCountdownIsRestored)
{
    menuOn(0, {3});
    // The countdown is paused before the action and must stay stopped while the dialog is open.
    // Afterwards it is left as it was before: paused stays paused here, and running stays running
    // after the cancel below.
    window->countdown().pause();
    platform.modal = [this](QDialog& dialog) {
        EXPECT_FALSE(window->countdown().isRunning());
        auto& priority = dynamic_cast<TFormAsignaPrioridad&>(dialog);
        priority.show();
        // After 7x and a period are typed into EPrioridad, the chosen priority is stored
        // zero-padded to three digits. So 7 becomes 007 on ids 1 and 4, the rows 0 and 3 that were
        // selected.
        QTest::keyClicks(priority.findChild<QLineEdit*>(s(u"EPrioridad")), QStringLiteral("7x"));
        QTest::keyClick(priority.findChild<QLineEdit*>(s(u"EPrioridad")), Qt::Key_Period);
        return priority.result();
    };
    trigger("AsignarPrioridad1");
    EXPECT_EQ(column(s(u"prioridad")), QStringList({s(u"007"), s(u"400"), s(u"300"), s(u"007")}));
    EXPECT_FALSE(window->countdown().isRunning());

    window->countdown().resume();
    platform.modal = [](QDialog& dialog) {
        // Cancel must leave JUEGO's priority at 400 and the countdown running as it was.
        dialog.findChild<QPushButton*>(s(u"BotCancelar"))->click();
        return dialog.result();
    };
    menuOn(1);
    trigger("AsignarPrioridad1");
    EXPECT_EQ(column(s(u"prioridad")).at(1), s(u"400"));
    EXPECT_TRUE(window->countdown().isRunning());

    platform.confirmations = {true};
    // MQuitarPrioridades asks first and then sets every link to 000, not only the selected ones.
    trigger("MQuitarPrioridades");
    EXPECT_EQ(column(s(u"prioridad")), QStringList({s(u"000"), s(u"000"), s(u"000"), s(u"000")}));
    EXPECT_EQ(LinkQueries::quitarPrioridades().lines(),
        QStringList {s(u"UPDATE direcciones SET prioridad=\"000\" ")});
}

TEST_F(LinkActions, AssigningANewGroupSwitchesTheListToIt)
{
    // Rows 1 and 2, JUEGO and CARPETA, are selected. The first entry of the group submenu creates
    // a new group through the dialog, and both links take that group.
    menuOn(1, {2});
    platform.modal = [](QDialog& dialog) {
        auto& alta = dynamic_cast<TFormAltaGrupos&>(dialog);
        alta.findChild<QLineEdit*>(s(u"ECodigo"))->setText(s(u"JUEGOS"));
        alta.findChild<QLineEdit*>(s(u"ENomgrupo"))->setText(s(u"OCIO"));
        alta.findChild<QPushButton*>(s(u"BotOK"))->click();
        return alta.result();
    };
    QMenu* groups = window->findChild<QMenu*>(s(u"AsignarGrupo1"));
    groups->actions().first()->trigger();
    EXPECT_EQ(column(s(u"codgrupo")), QStringList({s(u"WEB"), s(u"JUEGOS"), s(u"JUEGOS"), s(u"WEB")}));
    EXPECT_EQ(find<QComboBox>("ComboGrupos")->currentText(), s(u"JUEGOS-OCIO"));
    // The list switches to the new group, so only its two links are listed.
    EXPECT_EQ(listed(), QStringList({s(u"JUEGO"), s(u"CARPETA")}));
    // Submenu entries for existing groups read code, space, dash, name, unlike the selector's
    // code-dash-name.
    EXPECT_EQ(groups->actions().last()->text(), s(u"WEB -Páginas web"));

    menuOn(0);
    platform.modal = [](QDialog& dialog) {
        // After the switch, row 0 is JUEGO, id 2, which is why at(1) is checked. A rejected
        // new-group dialog leaves it with no group rather than keeping JUEGOS.
        dialog.reject();
        return dialog.result();
    };
    groups->actions().first()->trigger();
    EXPECT_EQ(column(s(u"codgrupo")).at(1), QString())
        << "a cancelled new group leaves the link without group";
    // asignarGrupo builds one UPDATE with the code and the stamp in double quotes and four spaces
    // before Where.
    const QString assigned = LinkQueries::asignarGrupo(3, s(u"X"), platform.clock).lines().first();
    EXPECT_TRUE(assigned.startsWith(s(u"UPDATE direcciones SET CODGRUPO=\"X\", FECHAHORA=\"")))
        << assigned.toStdString();
    EXPECT_TRUE(assigned.endsWith(s(u"\"    Where ID = \"3\""))) << assigned.toStdString();
}

TEST_F(LinkActions, DeletingLinksAsksFirst)
{
    menuOn(0);
    // The first answer refuses, so the count stays at 4. The second accepts and deletes DIARIO.
    platform.confirmations = {false, true};
    trigger("BorrarEnlace1");
    EXPECT_EQ(LinkTable(md->Enlaces()).count(), 4);
    trigger("BorrarEnlace1");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).last(),
        s(u"¿Seguro que quieres borrar el enlace: DIARIO ?"));
    EXPECT_EQ(LinkTable(md->Enlaces()).count(), 3);

    // After DIARIO is gone, the three remaining rows are selected. The Delete key on the grid asks
    // once for all three.
    menuOn(0, {1, 2});
    platform.confirmations = {true};
    QTest::keyClick(grid(), Qt::Key_Delete);
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).last(),
        s(u"¿Seguro que quieres los 3 enlaces seleccionados?"));
    EXPECT_EQ(LinkTable(md->Enlaces()).count(), 0);
    EXPECT_EQ(find<QLabel>("PanelInfo")->text(), s(u"No hay ningún enlace"));
    // With no links left, the grid's menu is expected to be PopupMenuNuevo.
    EXPECT_EQ(window->gridMenu()->objectName(), s(u"PopupMenuNuevo"));
}

TEST_F(LinkActions, OpeningWithAnotherBrowserOrTheLocation)
{
    // The browser is registered with a path to a file that exists. openWindow runs again so the
    // Abrir con submenu holds it as its single entry.
    const QString program = folder.file(s(u"chromium"));
    QFile file(program);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    BrowserTable(md->Enlaces()).insert({s(u"CHROMIUM"), program});
    openWindow();
    menuOn(0);
    QMenu* browsers = window->findChild<QMenu*>(s(u"Abrircon1"));
    ASSERT_EQ(browsers->actions().size(), 1);
    browsers->actions().first()->trigger();
    menuOn(1);
    trigger("AbrirUbicacion1");
    trigger("Abrircomoadministrador1");
    // opened records each shell request in turn: DIARIO's address with the registered program,
    // then the folder holding juego.exe for the location entry. The administrator entry goes to
    // elevated instead.
    EXPECT_EQ(platform.opened,
        QList<ShellRequest>({{program, s(u"https://elpais.com"), {}}, {folder.path(), {}, {}}}));
    EXPECT_EQ(platform.elevated, QStringList {folder.file(s(u"juego.exe"))});
}

TEST_F(LinkActions, ViewingALinkShowsTitleAndAddress)
{
    menuOn(0);
    QString shown;
    platform.modal = [&shown](QDialog& dialog) {
        shown = dialog.findChild<QPlainTextEdit*>(s(u"Memo1"))->toPlainText();
        // Returning 0 without running the dialog lets the test read the memo while the dialog
        // still exists.
        return 0;
    };
    trigger("VerEnlace");
    EXPECT_EQ(shown, s(u"DIARIO\nhttps://elpais.com"));
}

TEST_F(LinkActions, DeletingAFolderForGoodMovesItToTheTrash)
{
    setSetting(s(u"BorrarCarpetas"), 1);
    menuOn(2);
    platform.confirmations = {true};
    trigger("BorraFisicamente");
    const QString address = folder.path();
    // The address is centred with spaces: 28 minus half its length, never below zero. For example,
    // a 20-character path gets 18 spaces and a 60-character path gets none.
    const QString pad = QString(qMax(0, 28 - int(address.size() / 2)), u' ');
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).last(),
        s(u"Se BORRARÁ FÍSICAMENTE la CARPETA y TODO SU CONTENIDO\r\nCarpetas, subcarpetas y archivos "
          u"contenidos en ellas\r\n\r\n¿   Realmente quieres borrar FISICAMENTE LA CARPETA ? \r\n\r\n")
            + pad + address);
    // The folder goes to the platform's trash, and its link leaves the store: 4 becomes 3.
    EXPECT_EQ(platform.trashed, QStringList {address});
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information).last(),
        s(u"Se ha borrado la carpeta y todo su contenido"));
    EXPECT_EQ(LinkTable(md->Enlaces()).count(), 3);
}

// A change of many selected links is all or nothing: the store failing on the 250th of 500
// leaves every one of them as it was.
TEST_F(LinkActions, AChangeOfManySelectedLinksIsAllOrNothing)
{
    // 496 more links join the four, giving the 500 rows asserted below.
    md->Enlaces().execute(s(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 496) "
                            u"INSERT INTO direcciones (titulo, direccion, prioridad, nicono) "
                            u"SELECT 'MAS ' || i, 'https://mas.es/' || i, '100', 1 FROM n"));
    window->ComboGruposSelect();
    ASSERT_EQ(grid()->model()->rowCount(), 500);
    // The failing id is read from the model at row 249, the 250th row, so it names whichever link
    // the list shows there.
    const qint64 failing = grid()->model()->index(249, 0).data(LinkListModel::IdRole).toLongLong();
    // The two triggers abort any UPDATE or DELETE that reaches that id. Each batch action below
    // therefore meets an error on one of its 500 links.
    for (const char* when : {"UPDATE", "DELETE"})
        md->Enlaces().execute(s(u"CREATE TRIGGER falla_%1 BEFORE %1 ON direcciones WHEN old.id = %2 "
                                u"BEGIN SELECT RAISE(ABORT, 'falla'); END")
                                  .arg(QLatin1StringView(when))
                                  .arg(failing));
    // One string per link joining the columns the four actions can change, read in id order, so
    // any partial change would alter the list.
    const auto snapshot = [this] { return column(s(u"id || tipo || prioridad || codgrupo || fechahora")); };
    const QStringList before = snapshot();
    const std::pair<const char*, std::function<void()>> actions[] {
        {"favourite", [this] { trigger("AnadirFavorPersonal1"); }},
        {"priority",
            [this] {
                platform.modal = [](QDialog& dialog) {
                    // Setting PrioridadElegida directly and answering Accepted skips typing into
                    // the dialog.
                    dynamic_cast<TFormAsignaPrioridad&>(dialog).PrioridadElegida = s(u"999");
                    return int(QDialog::Accepted);
                };
                trigger("AsignarPrioridad1");
            }},
        {"group", [this] { window->findChild<QMenu*>(s(u"AsignarGrupo1"))->actions().last()->trigger(); }},
        {"delete",
            [this] {
                platform.confirmations = {true};
                trigger("BorrarEnlace1");
            }},
    };
    for (const auto& [name, act] : actions) {
        // Messages are cleared before each action so the error check sees only that action's
        // reports. The selection is redone because an action may clear it.
        platform.messages.clear();
        grid()->setFocus();
        grid()->selectAll();
        act();
        EXPECT_FALSE(platform.shown(FakePlatform::Box::Error).isEmpty()) << name;
        EXPECT_EQ(snapshot(), before) << name;
    }
}
