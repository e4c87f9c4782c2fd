/*
 * Drives the two browser windows through their named child widgets. TFormBuscarNavegadores
 * searches folders for executables and imports them; TFormManNavegadores edits the navegadores
 * table and sets navegadordefecto. Each test gets a fixture with a temporary disk, a program
 * folder, a FakePlatform that records message boxes and answers confirmations, and a TMD
 * catalogue. Results are read back through BrowserTable and the constantes table. BrowserDiscovery
 * is also called directly to check the search folders, the starting names and how names are made
 * unique.
 */
#include "browsers/BuscarNavegadores.h"
#include "browsers/ManNavegadores.h"
#include "catalogue/BrowserDiscovery.h"
#include "store/BrowserTable.h"
#include "store/MDatos.h"

#include "FakePlatform.h"
#include "TempFolder.h"
#include "TestSystem.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class BrowserWindows : public ::testing::Test
{
protected:
    // Writes a shell shebang, sets the owner's execute bit and creates any missing parent folders,
    // so a search takes the file for a program.
    QString executable(const QString& relative)
    {
        const QString path = disk.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("#!/bin/sh\n");
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

    QStringList browsers()
    {
        QStringList rows;
        // Rows are given as "NAME=path" in the order BrowserTable::all returns them, so
        // expectations check order as well.
        for (const Browser& browser : BrowserTable(md.Enlaces()).all())
            rows << browser.nombre + u'=' + browser.ruta;
        return rows;
    }

    QString defaultBrowser()
    {
        Cursor row = md.Enlaces().query(s(u"select navegadordefecto from constantes"));
        // "(ninguno)" tells a missing constantes row apart from an empty stored name.
        return row.next() ? row.text(0) : s(u"(ninguno)");
    }

    template<typename T> static T* child(const QWidget& window, const char* name)
    {
        T* found = window.findChild<T*>(QLatin1StringView(name));
        // A missing widget is recorded as a failure, but the null pointer is still returned to the
        // caller.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TempFolder disk;
    TempFolder program;
    FakePlatform platform;
    // Declared after platform and program, so both exist when the catalogue is built from them.
    TMD md {platform, program.path()};
};

} // namespace

TEST_F(BrowserWindows, TheSearchFindsBrowsersInWindowsAndLinuxLayouts)
{
    const QString chrome = executable(s(u"Program Files/Google/Chrome/Application/chrome.exe"));
    const QString firefox = executable(s(u"lib/firefox-esr/firefox-esr"));
    QDir().mkpath(disk.file(s(u"usr/bin")));
    // usr/bin/firefox is a symbolic link, used to check that the search reports the link's own
    // path.
    ASSERT_TRUE(QFile::link(firefox, disk.file(s(u"usr/bin/firefox"))));
    TFormBuscarNavegadores window(md);
    window.setFolders({{s(u"programas"), disk.file(s(u"Program Files")), s(u"programas")},
        {s(u"bin"), disk.file(s(u"usr/bin")), s(u"bin")}});
    window.show();
    child<QPlainTextEdit>(window, "Memo1")->setPlainText(s(u"chrome.exe\n\n   \nfirefox"));
    child<QPushButton>(window, "Bot1")->click();
    // Once the search runs, empty and blank-only lines are removed from the list of names.
    EXPECT_EQ(child<QPlainTextEdit>(window, "Memo1")->toPlainText(), s(u"chrome.exe\nfirefox"));
    EXPECT_EQ(child<QLabel>(window, "LBuscando")->text(), s(u"Búsqueda finalizada"));
    auto* found = child<QListWidget>(window, "Lista");
    ASSERT_EQ(found->count(), 2);
    EXPECT_EQ(found->item(0)->text(), chrome);
    EXPECT_EQ(found->item(1)->text(), disk.file(s(u"usr/bin/firefox"))) << "a link keeps its own path";
    child<QPushButton>(window, "BotSelTodos")->click();
    // After select all and import, the stored names are the capitalised executable names without
    // their extension.
    child<QPushButton>(window, "Bot3")->click();
    EXPECT_EQ(
        browsers(), QStringList({s(u"CHROME=") + chrome, s(u"FIREFOX=") + disk.file(s(u"usr/bin/firefox"))}));
}

TEST_F(BrowserWindows, WindowsIsSearchedInItsProgramFolders)
{
    platform.environment.insert(s(u"ProgramFiles"), s(u"C:\\Program Files"));
    QStringList searched;
    for (const BrowserDiscovery::Folder& folder : BrowserDiscovery::folders(platform))
        searched << folder.path;
    // Program Files (x86) is searched before the folder named by ProgramFiles.
    EXPECT_EQ(searched, QStringList({s(u"C:\\Program Files (x86)"), s(u"C:\\Program Files")}));
    EXPECT_EQ(BrowserDiscovery::NavegadoresIniciales(platform),
        QStringList({s(u"chrome.exe"), s(u"msedge.exe"), s(u"iexplore.exe"), s(u"firefox.exe")}));
    // The folder from the fake environment exists on disk only on a system that is not Linux.
    if (!TestSystem::isLinux()) {
        EXPECT_TRUE(QFileInfo(searched.last()).isDir()) << "the system has its program folder";
    }
}

TEST_F(BrowserWindows, ADisabledRedButtonLooksDisabled)
{
    TFormBuscarNavegadores window(md);
    window.show();
    auto* import = child<QPushButton>(window, "Bot3");
    // Import stays disabled until a search has found something.
    ASSERT_FALSE(import->isEnabled()) << "nothing to import before a search";
    const QPalette palette = import->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::ButtonText), QColor(Qt::red));
    // The red text applies only to the active state; the disabled state uses another colour so the
    // button still looks disabled.
    EXPECT_NE(palette.color(QPalette::Disabled, QPalette::ButtonText), QColor(Qt::red));
}

TEST_F(BrowserWindows, NamesAreNumberedWithinTenCharacters)
{
    const struct
    {
        const char16_t* path;
        const char16_t* name;
    } cases[] = {
        {u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", u"CHROME"},
        {u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", u"CHROME1"},
        {u"C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe", u"CHROME2"},
        {u"/usr/bin/microsoft-edge", u"MICROSOFT-"},
        {u"/opt/microsoft/msedge/microsoft-edge", u"MICROSOF1"},
        {u"/var/lib/flatpak/exports/bin/com.vivaldi.Vivaldi", u"VIVALDI"},
        {u"/var/lib/flatpak/exports/bin/com.brave.Browser", u"BRAVE"},
        {u"/usr/bin/google-chrome-stable", u"GOOGLE-CHR"},
    };
    // Each call stores a row, so later names are numbered against earlier ones and the order of
    // the cases matters: the third chrome.exe becomes CHROME2 and the second microsoft-edge
    // becomes MICROSOF1. Flatpak identifiers keep only their last dotted part.
    for (const auto& c : cases) {
        const QString path = QString::fromUtf16(c.path);
        EXPECT_EQ(
            BrowserDiscovery::DardeAltaNavegador(md.Enlaces(), BrowserDiscovery::browserName(path), path),
            QString::fromUtf16(c.name));
    }
}

TEST_F(BrowserWindows, TheListOfExecutablesRefusesARepeatedName)
{
    TFormBuscarNavegadores window(md);
    window.show();
    auto* name = child<QLineEdit>(window, "EMarcador");
    const QString known = BrowserDiscovery::NavegadoresIniciales(platform).last();
    name->setText(known);
    child<QPushButton>(window, "Botanadir")->click();
    // An existing name is refused with an information box and left in the field for the user to
    // change.
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {s(u"Este navegador ya está en la lista")});
    EXPECT_EQ(name->text(), known);
    name->setText(known.toUpper());
    // The keypad Enter also adds the name. The capitalised name is accepted, the field is cleared
    // and the name is appended as the last line of Memo1.
    QTest::keyClick(name, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(child<QPlainTextEdit>(window, "Memo1")->toPlainText().endsWith(u'\n' + known.toUpper()));

    BrowserTable(md.Enlaces()).insert({s(u"OPERA"), s(u"/usr/bin/opera")});
    // The first confirmation is refused, so one row remains; the second is accepted and empties
    // the table.
    platform.confirmations = {false, true};
    child<QPushButton>(window, "BotBorrarNavegadores")->click();
    EXPECT_EQ(browsers().size(), 1);
    child<QPushButton>(window, "BotBorrarNavegadores")->click();
    EXPECT_TRUE(browsers().isEmpty());
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).last(),
        s(u"¿Quieres borrar TODA la lista de navegadores?"));
}

TEST_F(BrowserWindows, TheDefaultBrowserIsChosenChecked)
{
    const QString firefox = executable(s(u"firefox"));
    BrowserTable(md.Enlaces()).insert({s(u"FIREFOX"), firefox});
    BrowserTable(md.Enlaces()).insert({s(u"VIEJO"), disk.file(s(u"borrado"))});
    TFormManNavegadores window(md);
    window.show();
    EXPECT_EQ(window.windowTitle(), s(u"Mantenimiento de navegadores"));
    auto* menu = child<QMenu>(window, "PopMenuNavegadores");
    QStringList offered;
    for (QAction* action : menu->actions())
        offered << action->text();
    // VIEJO points at a file that was never created, so only FIREFOX follows the system default.
    EXPECT_EQ(offered, QStringList({s(u"Navegador predeterminado del sistema"), s(u"FIREFOX")}))
        << "a browser whose program is missing is not offered";

    menu->actions().at(1)->trigger();
    // BitBtn2 closes the window without storing anything, so navegadordefecto stays empty.
    child<QPushButton>(window, "BitBtn2")->click();
    EXPECT_EQ(defaultBrowser(), QString()) << "cancelled";

    TFormManNavegadores again(md);
    again.show();
    child<QMenu>(again, "PopMenuNavegadores")->actions().at(1)->trigger();
    // The row is deleted after it was chosen, so BitBtn1 finds the name gone: it shows an error,
    // keeps the window open and clears the field.
    md.Enlaces().execute(s(u"DELETE FROM navegadores WHERE nombre = 'FIREFOX'"));
    child<QPushButton>(again, "BitBtn1")->click();
    EXPECT_EQ(platform.shown(FakePlatform::Box::Error),
        QStringList {s(u"El navegador FIREFOX  no existe en la tabla de navegadores")});
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(child<QLineEdit>(again, "DBEditNAVEGADORDEFECTO")->text().isEmpty());
    // A second press with the field empty is accepted, closes the window and stores the empty
    // name.
    child<QPushButton>(again, "BitBtn1")->click();
    EXPECT_FALSE(again.isVisible());
    EXPECT_EQ(defaultBrowser(), QString());

    TFormManNavegadores grid(md);
    grid.show();
    // The grid is exposed before the double click so the signal reaches a table that has been laid
    // out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    auto* table = child<QTableWidget>(grid, "DBGrid1");
    table->setCurrentCell(0, 0);
    Q_EMIT table->cellDoubleClicked(0, 0);
    // The double click stores the first row's name at once, with no program check and no press of
    // OK.
    EXPECT_EQ(defaultBrowser(), s(u"VIEJO")) << "a double click stores at once, even without a program";
}

TEST_F(BrowserWindows, RowsAreAddedCorrectedAndDeletedInTheGrid)
{
    for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"})
        BrowserTable(md.Enlaces()).insert({QString::fromUtf16(name), QString()});
    TFormManNavegadores window(md);
    window.show();
    auto* table = child<QTableWidget>(window, "DBGrid1");
    // Row 2 holds C; after the single confirmation it is deleted and the other four rows keep
    // their order.
    table->setCurrentCell(2, 0);
    platform.confirmations = {true};
    child<QPushButton>(window, "BotEliminar")->click();
    EXPECT_EQ(
        platform.shown(FakePlatform::Box::Confirmation), QStringList {s(u"¿Desea eliminar el registro?")});
    EXPECT_EQ(browsers(), QStringList({s(u"A="), s(u"B="), s(u"D="), s(u"E=")}));

    child<QPushButton>(window, "BotInsertar")->click();
    table->item(table->currentRow(), 0)->setText(s(u"NAVEGADORLARGO"));
    table->item(table->currentRow(), 1)->setText(s(u"/usr/bin/x"));
    child<QPushButton>(window, "BotGuardarRegistro")->click();
    // A longer name is stored cut to ten characters.
    EXPECT_TRUE(browsers().contains(s(u"NAVEGADORL=/usr/bin/x")));
}

TEST_F(BrowserWindows, RowsAreTheirStoredRowsWhateverTheirNames)
{
    BrowserTable(md.Enlaces()).insert({s(u"A"), QString()});
    BrowserTable(md.Enlaces()).insert({s(u"chromium"), executable(s(u"chromium"))});
    TFormManNavegadores window(md);
    window.show();
    auto* table = child<QTableWidget>(window, "DBGrid1");

    // An inserted row left as it came is not stored, and deleting it deletes nothing else.
    table->setCurrentCell(0, 0);
    child<QPushButton>(window, "BotInsertar")->click();
    table->setCurrentCell(2, 0);
    EXPECT_EQ(browsers(), QStringList({s(u"A="), s(u"chromium=") + executable(s(u"chromium"))}));
    EXPECT_EQ(table->rowCount(), 2);
    child<QPushButton>(window, "BotInsertar")->click();
    platform.confirmations = {true};
    // Deleting an unsaved inserted row after confirmation removes only that row, leaving the two
    // stored rows.
    child<QPushButton>(window, "BotEliminar")->click();
    EXPECT_EQ(table->rowCount(), 2);

    // A name typed into an inserted row stores one row; typed again, it renames that row.
    child<QPushButton>(window, "BotInsertar")->click();
    const int inserted = table->currentRow();
    table->item(inserted, 0)->setText(s(u"NUEVO"));
    child<QPushButton>(window, "BotGuardarRegistro")->click();
    // The saved row is found again by its text because its position in the grid may have changed.
    const int stored = int(table->findItems(s(u"NUEVO"), Qt::MatchExactly).first()->row());
    table->setCurrentCell(stored, 0);
    table->item(stored, 0)->setText(s(u"RENOMBRADO"));
    // The second save renames the same stored row instead of adding a new one.
    child<QPushButton>(window, "BotGuardarRegistro")->click();
    EXPECT_EQ(
        browsers(), QStringList({s(u"A="), s(u"RENOMBRADO="), s(u"chromium=") + executable(s(u"chromium"))}));

    // Names are compared as they are shown, in capitals.
    child<QMenu>(window, "PopMenuNavegadores")->actions().at(1)->trigger();
    EXPECT_EQ(child<QLineEdit>(window, "DBEditNAVEGADORDEFECTO")->text(), s(u"CHROMIUM"));
    child<QPushButton>(window, "BitBtn1")->click();
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Error).isEmpty());
    EXPECT_EQ(defaultBrowser(), s(u"CHROMIUM"));
}
