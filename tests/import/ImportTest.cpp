/*
 * Tests the window that gathers bookmarks from browsers and files into a list of candidate lines
 * and imports the ticked ones as links of a new group. The fixture makes a temporary home folder,
 * points the fake platform's HOME at it and shows the window. Each test writes bookmark files
 * where a browser keeps them, then clicks buttons by object name and checks the list lines, the
 * totals label, the messages the fake platform recorded and the rows stored in the catalogue.
 * Answers to dialogs, chosen file names and confirmations are queued on the fake platform before
 * the click that uses them. A few tests call the catalogue helpers directly, without the window.
 */
#include "catalogue/Candidates.h"
#include "catalogue/FavouritesImport.h"
#include "catalogue/ImportSources.h"
#include "catalogue/SiteIcons.h"
#include "import/LeerFavoritos.h"
#include "import/SelPerfilChrome.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"

#include "FakePlatform.h"
#include "MozLz4.h"
#include "TempFolder.h"
#include "TestSystem.h"
#include "TestText.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <sqlite3.h>

#include <cstdio>
#include <iostream>

#include <gtest/gtest.h>

namespace {

// Builds a Chrome-style Bookmarks JSON with one url entry in bookmark_bar and an empty "other"
// folder. The name and address go in through QString::arg without JSON escaping, so a caller can
// put raw control characters into the name, as the NUL and bell test does.
QByteArray chromeFile(const QString& name, const QString& url)
{
    return QStringLiteral(R"json({"roots":{"bookmark_bar":{"type":"folder","children":[
        {"type":"url","name":"%1","url":"%2"}]},"other":{"type":"folder","children":[]}},"version":1})json")
        .arg(name, url)
        .toUtf8();
}

// A picture file of one colour in the given format.
QByteArray picture(QSize size, QColor colour, const char* format = "PNG")
{
    // A fresh ARGB32 image holds undefined pixels, so the fill is needed for the corner and centre
    // colours checked by pictures().
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The caller picks the format, for example "ICO" for the icon file a shortcut names, so
    // readers other than PNG are exercised.
    image.save(&buffer, format);
    return bytes;
}

// A home folder with the favourites of every browser the window reads, and the window.
class ImportWindow : public ::testing::Test
{
protected:
    // Members are built in declaration order, so md and the window already exist when the body
    // runs. HOME only matters once a button reads a source, so setting it here still comes before
    // any read.
    ImportWindow()
    {
        platform.environment.insert(s(u"HOME"), home.path());
        window.show();
    }

    // Creates any missing parent folders first, so a deep browser path can be written in one call.
    // Opening with WriteOnly truncates, so writing the same path again replaces the file.
    void write(const QString& relative, const QByteArray& bytes)
    {
        const QString path = home.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }

    // Widgets are found by object name, so a test must use the names the window gives its widgets.
    void click(const char* button) { window.findChild<QPushButton*>(QLatin1StringView(button))->click(); }
    // The model behind the checkable list "CKLista". Its rows are the candidate lines, and its
    // check state is what the import reads.
    QAbstractItemModel* list() const { return window.findChild<QListView*>(s(u"CKLista"))->model(); }
    // "LNumReg" holds "Total Reg. N  (Selec. ...)" and can gain a second line about page icons, as
    // the icon test shows.
    QString totals() const { return window.findChild<QLabel*>(s(u"LNumReg"))->text(); }

    // A Firefox profile with one bookmark per page, and the icon of each page in its
    // favicons.sqlite when it has one.
    void firefoxProfile(const QList<std::pair<QString, QByteArray>>& pages)
    {
        write(s(u".mozilla/firefox/profiles.ini"), "[Profile0]\nIsRelative=1\nPath=p.default\n");
        QString places = s(u"CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT);"
                           u"CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER,"
                           u" parent INTEGER, position INTEGER, title TEXT);");
        QString icons = s(u"CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, width INTEGER, data BLOB);"
                          u"CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT);"
                          u"CREATE TABLE moz_icons_to_pages (page_id INTEGER, icon_id INTEGER);");
        // Ids start at 1 because they are also used as the bookmark's fk into moz_places and as
        // its position.
        for (int id = 1; id <= pages.size(); ++id) {
            const auto& [page, icon] = pages.at(id - 1);
            // The bookmark's title is the page address, and moz_places keeps a NULL title.
            // Addresses are pasted between single quotes as they are, so they must hold no quote.
            places += s(u"INSERT INTO moz_places VALUES (%1, '%2', NULL);"
                        u"INSERT INTO moz_bookmarks VALUES (%1, 1, %1, 1, %1, '%2');")
                          .arg(id)
                          .arg(page);
            // Only a null QByteArray means no icon. A non-null one, even bytes that are no
            // picture, is stored as the icon.
            if (!icon.isNull())
                icons += s(u"INSERT INTO moz_pages_w_icons VALUES (%1, '%2'); INSERT INTO moz_icons VALUES "
                           u"(%1, 16, x'%3'); INSERT INTO moz_icons_to_pages VALUES (%1, %1);")
                             .arg(id)
                             .arg(page, QString::fromLatin1(icon.toHex()));
        }
        // sqlite3_open creates each database file if it does not exist, and sqlite3_exec runs all
        // the semicolon-separated statements in one call. Result codes are not checked.
        for (const auto& [file, sql] :
            {std::pair {s(u"places.sqlite"), places}, {s(u"favicons.sqlite"), icons}}) {
            QDir().mkpath(home.file(s(u".mozilla/firefox/p.default")));
            sqlite3* database = nullptr;
            sqlite3_open(qUtf8Printable(home.file(s(u".mozilla/firefox/p.default/") + file)), &database);
            sqlite3_exec(database, qUtf8Printable(sql), nullptr, nullptr, nullptr);
            sqlite3_close(database);
        }
    }

    // A Firefox profile folder whose places.sqlite holds one bookmark, "Zorro".
    void placesWithAFox(const QString& folder)
    {
        QDir().mkpath(home.file(folder));
        sqlite3* places = nullptr;
        sqlite3_open(qUtf8Printable(home.file(folder + s(u"/places.sqlite"))), &places);
        sqlite3_exec(places,
            "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT);"
            "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
            " position INTEGER, title TEXT);"
            "INSERT INTO moz_places VALUES (1, 'https://zorro.es/', NULL);"
            "INSERT INTO moz_bookmarks VALUES (1, 1, 1, 0, 0, 'Zorro');",
            nullptr, nullptr, nullptr);
        sqlite3_close(places);
    }

    // The size and the colours at the corner and in the middle of each stored link's own
    // picture, or its shared picture's number.
    QStringList pictures()
    {
        QStringList shown;
        Cursor cursor = md.Enlaces().query(s(u"select nicono, icono from direcciones order by id"));
        while (cursor.next()) {
            // The stored picture is decoded as BMP. If a row has a shared picture number, its blob
            // is not shown, so a null image there is harmless.
            const QImage image = QImage::fromData(cursor.blob(1), "BMP");
            // Any nicono other than "0" is reported as the number alone. Otherwise the size and
            // the colours at (0,0) and (16,16) are reported, so "32x32 #ffffff #0000ff" means a
            // white corner and a blue centre.
            shown << (cursor.text(0) != s(u"0")
                    ? cursor.text(0)
                    : s(u"%1x%2 %3 %4")
                          .arg(image.width())
                          .arg(image.height())
                          .arg(image.pixelColor(0, 0).name(), image.pixelColor(16, 16).name()));
        }
        return shown;
    }

    void importEverything()
    {
        click("BotMarcar");
        platform.confirmations = {true};
        click("BotImportarEnlaces");
    }

    // Reads only column 0, the text shown for each candidate.
    QStringList lines() const
    {
        QStringList texts;
        for (int row = 0; row < list()->rowCount(); ++row)
            texts << list()->index(row, 0).data().toString();
        return texts;
    }

    // Ticks through Qt::CheckStateRole, as a user click does, so the totals label updates (the
    // first test checks "Selec. 1" after one tick).
    void tick(int row) { list()->setData(list()->index(row, 0), Qt::Checked, Qt::CheckStateRole); }

    QStringList stored(const char* columns)
    {
        QStringList rows;
        Cursor cursor = md.Enlaces().query(
            s(u"select %1 from direcciones order by id").arg(QLatin1StringView(columns)));
        while (cursor.next()) {
            QStringList values;
            for (int column = 0; column < cursor.columnCount(); ++column)
                values << cursor.text(column);
            rows << values.join(u'|');
        }
        return rows;
    }

    // The fake home folder, given to the platform as HOME.
    TempFolder home;
    // The folder given to md as its program path.
    TempFolder program;
    // Holds the environment, the file names to return from file pickers, a modal handler and
    // queued confirmations, and records every message box by kind.
    FakePlatform platform;
    // Declared after platform and program because it is built from both.
    TMD md {platform, program.path()};
    // Declared last because it is built from md.
    TFormLeerFavoritos window {md};
};

} // namespace

TEST_F(ImportWindow, ShowsItsControls)
{
    EXPECT_EQ(window.windowTitle(), s(u"Leer favoritos de Edge"));
    const std::pair<const char*, const char16_t*> buttons[] = {{"BotEdge", u"EDGE"},
        {"BotInternetExplorer", u"INTERNET EXPLORER"}, {"BotChrome", u"CHROME"}, {"BotFirefox", u"FIREFOX"},
        {"BotArchivoHtml", u"ARCHIVO HTML"}, {"BotImportarEnlaces", u"Importar a enlaces"},
        {"BotBorrarLista", u"X"}, {"BotMarcar", u"marcar todo"}, {"BotDesmarcar", u"desmarcar todo"}};
    for (const auto& [name, caption] : buttons)
        EXPECT_EQ(
            window.findChild<QPushButton*>(QLatin1StringView(name))->text(), QString::fromUtf16(caption))
            << name;
    EXPECT_EQ(window.findChild<QPushButton*>(s(u"BotEdge"))->toolTip(), s(u"Carga los favoritos de EDGE"));
    EXPECT_EQ(window.findChild<QPushButton*>(s(u"BotImportarEnlaces"))->toolTip(),
        s(u"Importa los enlaces seleccionados a la aplicación"));
    // No source has been read yet, so the totals label is still empty.
    EXPECT_EQ(totals(), QString());
}

TEST_F(ImportWindow, EverySourceFillsTheListByItsRules)
{
    // BASEURL wins over the "URL=x" line, and the file's base name, uppercased, is the title. The
    // subfolder Noticias does not appear in the line.
    write(s(u"Favorites/Noticias/Diario.URL"),
        "[DEFAULT]\r\nBASEURL=https://diario.es/?a=1&b=2\r\n[InternetShortcut]\r\nURL=x\r\n");
    // As Windows writes a shortcut today: no base address, the one it opens on its "URL=" line.
    write(s(u"Favorites/solo-url.url"),
        "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n[InternetShortcut]\r\nIDList=\r\n"
        "URL=https://solo.es/\r\n");
    // A folder whose name ends in .url, holding a text file with a BASEURL line. The expected list
    // offers it as NOTA.
    write(s(u"Favorites/viejo.url/nota.txt"), "BASEURL=https://nota.es/\r\n");
    // A NUL and a bell inside the name. The expected line "DIARIO DEL DÍA | ..." shows that
    // neither survives.
    write(s(u".config/google-chrome/Default/Bookmarks"),
        chromeFile(s(u"Diario") + QChar(0) + s(u"del\a día"), s(u"https://elpais.com/")));
    // With an empty name, the title comes from the address without its scheme. In both title and
    // address, '|' becomes %7C, so it cannot be taken for the separator.
    write(s(u".config/chromium/Profile 1/Bookmarks"),
        chromeFile(QString(), s(u"https://www.sin-nombre.es/a|b")));
    write(s(u".config/microsoft-edge/Default/Bookmarks"), chromeFile(s(u"Correo"), s(u"http://correo.es/")));
    // "&amp;" in the address is decoded, and '|' in the title becomes '¦'. The javascript: entry
    // is not offered.
    write(s(u"export.html"),
        "<DL><DT><A HREF=\"https://a.es/?x=1&amp;y=2\">Caf\xc3\xa9 | t\xc3\xa9</A>\n"
        "<DT><A HREF=\"javascript:void(0)\">marcador</A></DL>");
    // The address of the HTML file that the file picker returns for BotArchivoHtml.
    platform.fileNames = {home.file(s(u"export.html"))};
    QStringList pickerProfiles;
    // Accepts every picker unchanged and keeps the profiles it offered. dynamic_cast with a
    // reference throws if the dialog is of another kind.
    platform.modal = [&pickerProfiles](QDialog& dialog) {
        auto& picker = dynamic_cast<TFormSelPerfilChrome&>(dialog);
        pickerProfiles = picker.Profiles();
        return int(QDialog::Accepted);
    };

    for (const char* button : {"BotInternetExplorer", "BotChrome", "BotEdge", "BotArchivoHtml"})
        click(button);
    // Shortcut lines use "TITLE|address" with no spaces, while browser and HTML lines use " | ".
    EXPECT_EQ(lines(),
        QStringList({s(u"SOLO-URL|https://solo.es/"), s(u"DIARIO|https://diario.es/?a=1&b=2"),
            s(u"NOTA|https://nota.es/"), s(u"DIARIO DEL DÍA | https://elpais.com/"),
            s(u"WWW.SIN-NOMBRE.ES/A%7CB | https://www.sin-nombre.es/a%7Cb"), s(u"CORREO | http://correo.es/"),
            s(u"CAFÉ ¦ TÉ | https://a.es/?x=1&y=2")}));
    EXPECT_EQ(pickerProfiles.size(), 2) << "two profiles are offered, both ticked";
    EXPECT_EQ(totals(), s(u"Total Reg. 7  (Selec. Ninguno)"));
    tick(0);
    EXPECT_EQ(totals(), s(u"Total Reg. 7  (Selec. 1)"));
    click("BotMarcar");
    EXPECT_EQ(totals(), s(u"Total Reg. 7  (Selec. Todos)"));
    click("BotBorrarLista");
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Error).isEmpty());
}

TEST_F(ImportWindow, AMissingSourceIsToldAndTheListKept)
{
    // Seeds the list so the test can show that failed reads leave earlier lines in place.
    write(s(u"Favorites/a.url"), "BASEURL=https://a.es/\r\n");
    click("BotInternetExplorer");
    // Nothing is written under the fake home for these browsers, so each click reports a missing
    // file.
    for (const char* button : {"BotEdge", "BotChrome", "BotFirefox"})
        click(button);
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList({s(u"No existe el fichero de favoritos de EDGE"),
            s(u"No existe el fichero de favoritos de Chrome"),
            s(u"No existe el fichero de favoritos de Firefox")}));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(lines(), QStringList {s(u"A|https://a.es/")});
}

TEST_F(ImportWindow, FilesThatAreNoBookmarksAreSkippedAndTheRestRead)
{
    // A Bookmarks file of broken JSON in a folder that is no profile. The message names it with
    // native separators and gives the byte where parsing failed.
    write(s(u".config/google-chrome/Crashpad/Bookmarks"), "{ roto");
    write(s(u".config/google-chrome/Default/Bookmarks"), chromeFile(s(u"Bueno"), s(u"https://bueno.es/")));
    // Accepting with nothing changed keeps every profile ticked, which is the picker's default
    // (see TheProfilePickerOffersEveryProfileTicked).
    platform.modal = [](QDialog&) { return int(QDialog::Accepted); };
    click("BotChrome");
    EXPECT_EQ(lines(), QStringList {s(u"BUENO | https://bueno.es/")});
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {s(u"Se omite %1. No es un fichero de favoritos de Chrome: falta el nombre de un campo "
                       u"en el byte 2.")
                         .arg(QDir::toNativeSeparators(
                             home.path() + s(u"/.config/google-chrome/Crashpad/Bookmarks")))});

    // Esc while the chosen profiles are read stops the reading and says so.
    platform.modal = [this](QDialog&) {
        // Esc reaches the window while the reading started by the picker is under way. That
        // reading is what gets stopped.
        QTest::keyClick(&window, Qt::Key_Escape);
        return int(QDialog::Accepted);
    };
    click("BotChrome");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information).last(),
        s(u"Se ha detenido la lectura de favoritos; la lista conserva lo leído hasta entonces."));
    // The line read before the stop is still the only line.
    EXPECT_EQ(lines().size(), 1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(ImportWindow, TheFavouritesFolderOffersWhatRealDisksHold)
{
    QStringList offered {s(u"MENÚ|https://menu.es/")};
    // Colons in file names are only tried where the file system allows them, and the expected list
    // grows to match.
    if (TestSystem::fileNamesMayHoldColons()) {
        write(s(u"Favorites/Re: hola.url"), "BASEURL=https://hola.es/\r\n");
        offered << s(u"RE: HOLA|https://hola.es/");
    }
    // Just over 1 MiB, more than any shortcut needs. The message reports it as 2 MB and the file
    // is skipped.
    write(s(u"Favorites/grande.url"), "BASEURL=https://grande.es/\r\n" + QByteArray(1024 * 1024, ' '));
    // A named pipe with a .url name. The expected lines and messages show it neither offered nor
    // reported, and the click returns instead of waiting on the pipe.
    TestSystem::makePipe(home.file(s(u"Favorites/tubo.url")));
    // The name is built from raw bytes, with ú in Latin-1 rather than UTF-8, and opened with fopen
    // so Qt's name encoding is bypassed. The line shows it read as MENÚ.
    const QByteArray latin1 = QFile::encodeName(home.file(s(u"Favorites/"))) + "Men\xFA.url";
    QFile menu;
    ASSERT_TRUE(
        menu.open(std::fopen(latin1.constData(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    menu.write("BASEURL=https://menu.es/\r\n");
    menu.close();

    click("BotInternetExplorer");
    EXPECT_EQ(lines(), offered);
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {s(u"Se omite %1: ocupa 2 MB, más que ningún acceso directo de Internet.")
                         .arg(QDir::toNativeSeparators(home.path() + s(u"/Favorites/grande.url")))});
    // Removed through the same raw bytes it was created with.
    std::remove(latin1.constData());
}

TEST_F(ImportWindow, TickedCandidatesBecomeLinksOfANewGroup)
{
    // Three BASEURL lines in one shortcut give three candidates, each titled A.
    write(
        s(u"Favorites/a.url"), "BASEURL=https://a.es/\r\nBASEURL=https://b.es/\r\nBASEURL=https://c.es/\r\n");
    click("BotInternetExplorer");
    // With nothing ticked, the import only tells the user and stores nothing.
    click("BotImportarEnlaces");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList {s(u"No hay ningún favorito seleccionado")});

    tick(0);
    tick(2);
    // A refused confirmation stores nothing. The message gives the count, 2, with spaces on both
    // sides.
    platform.confirmations = {false};
    click("BotImportarEnlaces");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Confirmation).last(),
        s(u"¿Seguro que quieres importar  2  enlaces al programa?"));
    EXPECT_TRUE(stored("id").isEmpty());

    platform.confirmations = {true};
    click("BotImportarEnlaces");
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information).last(),
        s(u"Se han importado 2 y se han asignado al grupo IMP"));
    // After a successful import the window hides and exposes the group code in CodigoGrupo.
    EXPECT_EQ(window.CodigoGrupo, s(u"IMP"));
    EXPECT_FALSE(window.isVisible());
    // The first group's name ends in a space where later groups carry their number ("IMPORTA
    // FAVORITOS 1").
    EXPECT_EQ(GroupTable(md.Enlaces()).find(s(u"IMP"))->nomgrupo, s(u"IMPORTA FAVORITOS "));
    // Stored with priority 000, empty tipo and navegador, and shared picture 1.
    EXPECT_EQ(stored("titulo, direccion, codgrupo, prioridad, tipo, navegador, nicono"),
        QStringList({s(u"A|https://a.es/|IMP|000|||1"), s(u"A|https://c.es/|IMP|000|||1")}));
}

TEST_F(ImportWindow, ImportGroupsAreNumberedUpToIMP99)
{
    // Calls the import directly with one candidate and a progress callback that never stops it.
    // Each call makes a new group.
    const auto import = [this] {
        return FavouritesImport::importCandidates(md, {{s(u"A | https://a.es/"), {}, {}}}, [](int) {
            return true;
        }).code;
    };
    EXPECT_EQ(import(), s(u"IMP"));
    EXPECT_EQ(import(), s(u"IMP01"));
    EXPECT_EQ(GroupTable(md.Enlaces()).find(s(u"IMP01"))->nomgrupo, s(u"IMPORTA FAVORITOS 1"));
    GroupTable(md.Enlaces()).remove(s(u"IMP"));
    // After IMP is removed, the next import takes IMP again, so the first free code is used before
    // higher numbers.
    EXPECT_EQ(import(), s(u"IMP"));
    // Fills IMP02 to IMP99; the number is padded to two digits, so 2 gives "IMP02". With IMP and
    // IMP01 already there, every code up to IMP99 is taken.
    for (int number = 2; number <= 99; ++number)
        GroupTable(md.Enlaces()).insert({QStringLiteral("IMP%1").arg(number, 2, 10, QLatin1Char('0')), {}});
    write(s(u"Favorites/a.url"), "BASEURL=https://a.es/\r\n");
    click("BotInternetExplorer");
    tick(0);
    platform.confirmations = {true};
    click("BotImportarEnlaces");
    // With no code left, the import says so and falls back to IMP99.
    EXPECT_EQ(platform.shown(FakePlatform::Box::Information),
        QStringList({s(u"No se puede crear el grupo IMP100, se asigna el IMP99"),
            s(u"Se han importado 1 y se han asignado al grupo IMP99")}));
    // Three direct imports plus the one through the window.
    EXPECT_EQ(LinkTable(md.Enlaces()).count(), 4);
}

TEST_F(ImportWindow, BothKindsOfCandidateLineGiveTheSameLink)
{
    for (const char16_t* line : {u"Diario|https://diario.es/", u"DIARIO | https://diario.es/ "}) {
        // Both formats give the same link: the title uppercased, the address trimmed of the
        // trailing space.
        EXPECT_EQ(Candidates::titleOf(QString::fromUtf16(line)), s(u"DIARIO"));
        EXPECT_EQ(Candidates::addressOf(QString::fromUtf16(line)), s(u"https://diario.es/"));
    }
}

TEST_F(ImportWindow, TheProfilePickerOffersEveryProfileTicked)
{
    TFormSelPerfilChrome picker(md,
        {{s(u"Chrome — Default"), s(u"/a/Default/Bookmarks")},
            {s(u"Chrome — Profile 1"), s(u"/a/Profile 1/Bookmarks")}},
        s(u"Seleccionar perfil Chrome a importar"));
    picker.show();
    EXPECT_EQ(picker.windowTitle(), s(u"Seleccionar perfil Chrome a importar"));
    // Profiles() returns the file path of each ticked entry, and every entry starts ticked.
    EXPECT_EQ(picker.Profiles(), QStringList({s(u"/a/Default/Bookmarks"), s(u"/a/Profile 1/Bookmarks")}));
    auto* list = picker.findChild<QListWidget*>(s(u"ListaChrome"));
    EXPECT_EQ(list->item(1)->text(), s(u"Chrome — Profile 1"));
    auto* importar = picker.findChild<QPushButton*>(s(u"BotImportar"));
    list->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(importar->isVisible());
    list->item(1)->setCheckState(Qt::Unchecked);
    // The import button hides once no profile is ticked.
    EXPECT_FALSE(importar->isVisible()) << "nothing ticked, nothing to import";
    list->item(1)->setCheckState(Qt::Checked);
    picker.findChild<QPushButton*>(s(u"BotCerrar"))->click();
    // Closing clears the result even though a profile was ticked again just before.
    EXPECT_EQ(picker.Profiles(), QStringList()) << "closing without importing unticks every profile";
}

TEST_F(ImportWindow, EveryPlaceLinuxBrowsersKeepFavouritesIsRead)
{
    // Chromium-family folders, including Flatpak (.var/app) and Snap ones. Each gets one bookmark
    // and is expected to be labelled by browser and profile, in this order. Opera has no profile
    // folder and is labelled by name only.
    const std::pair<const char16_t*, const char16_t*> chromium[] {
        {u".config/google-chrome/Default/Bookmarks", u"Chrome — Default"},
        {u".var/app/com.google.Chrome/config/google-chrome/Default/Bookmarks", u"Chrome — Default"},
        {u"snap/chromium/common/chromium/Default/Bookmarks", u"Chromium — Default"},
        {u".var/app/org.chromium.Chromium/config/chromium/Profile 1/Bookmarks", u"Chromium — Profile 1"},
        {u".var/app/com.brave.Browser/config/BraveSoftware/Brave-Browser/Default/Bookmarks",
            u"Brave — Default"},
        {u".config/vivaldi/Default/Bookmarks", u"Vivaldi — Default"},
        {u".config/opera/Bookmarks", u"Opera"},
        {u".config/microsoft-edge-beta/Default/Bookmarks", u"Edge Beta — Default"},
        {u".config/microsoft-edge-dev/Default/Bookmarks", u"Edge Dev — Default"},
    };
    int number = 0;
    QStringList expected;
    for (const auto& [file, label] : chromium) {
        ++number;
        write(QString::fromUtf16(file),
            chromeFile(s(u"Enlace %1").arg(number), s(u"https://%1.es/").arg(number)));
        expected << QString::fromUtf16(label);
    }
    // Today's Firefox keeps its profiles in the XDG configuration folder, which an older
    // profiles.ini may name too: the profile is offered once.
    const QString xdg = s(u".config/mozilla/firefox/k3x9.default-esr");
    // A current profiles.ini in the XDG folder, with install and general sections as Firefox
    // writes them.
    write(s(u".config/mozilla/firefox/profiles.ini"),
        "[Install4F96D1932A9F858E]\nDefault=k3x9.default-esr\nLocked=1\n\n[Profile0]\nName=default-esr\n"
        "IsRelative=1\nPath=k3x9.default-esr\nDefault=1\n\n[General]\nStartWithLastProfile=1\nVersion=2\n");
    // An older profiles.ini that names the same XDG profile by absolute path. The expected list
    // shows that profile once.
    write(s(u".mozilla/firefox/profiles.ini"),
        "[Profile0]\nName=default-esr\nIsRelative=0\nPath=" + home.file(xdg).toUtf8() + "\n");
    for (const QString& folder : {xdg, s(u".librewolf/abc.default"), s(u".waterfox/xyz.default")}) {
        // LibreWolf and Waterfox each need their own profiles.ini with a relative path. The XDG
        // folder already has one.
        if (!folder.startsWith(u".config"))
            write(folder.section(u'/', 0, 0) + s(u"/profiles.ini"),
                "[Profile0]\nName=default\nIsRelative=1\nPath=" + folder.section(u'/', 1).toUtf8() + "\n");
        placesWithAFox(folder);
    }
    QStringList offered;
    // Collects the labels the picker shows and accepts all of them.
    platform.modal = [&offered](QDialog& dialog) {
        const auto* list = dialog.findChild<QListWidget*>(s(u"ListaChrome"));
        for (int row = 0; row < list->count(); ++row)
            offered << list->item(row)->text();
        return int(QDialog::Accepted);
    };
    click("BotChrome");
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(lines().size(), number);
    offered.clear();
    click("BotFirefox");
    EXPECT_EQ(offered,
        QStringList(
            {s(u"Firefox — k3x9.default-esr"), s(u"LibreWolf — abc.default"), s(u"Waterfox — xyz.default")}));
    // One bookmark from each of the three Firefox-family profiles joins the nine Chromium ones.
    EXPECT_EQ(lines().size(), number + 3);
}

TEST_F(ImportWindow, WindowsBrowsersAreReadInTheUsersAppDataFolders)
{
    SKIP_WITHOUT_WINDOWS("The user's AppData folders");
    // These variables stand in for the real Windows folders, so paths are built from them rather
    // than from HOME.
    platform.environment.insert(s(u"LOCALAPPDATA"), home.file(s(u"AppData/Local")));
    platform.environment.insert(s(u"APPDATA"), home.file(s(u"AppData/Roaming")));
    platform.environment.insert(s(u"USERPROFILE"), home.path() + s(u"perfil"));
    write(s(u"AppData/Local/Google/Chrome/User Data/Default/Bookmarks"),
        chromeFile(s(u"Diario"), s(u"https://diario.es/")));
    write(s(u"AppData/Local/Microsoft/Edge/User Data/Default/Bookmarks"),
        chromeFile(s(u"Correo"), s(u"https://correo.es/")));
    write(s(u"AppData/Roaming/Mozilla/Firefox/profiles.ini"),
        "[Profile0]\nIsRelative=1\nPath=Profiles/a.default\n");
    placesWithAFox(s(u"AppData/Roaming/Mozilla/Firefox/Profiles/a.default"));
    write(s(u"perfil/Favorites/Noticias.url"), "BASEURL=https://noticias.es/\r\n");

    for (const char* button : {"BotChrome", "BotEdge", "BotFirefox", "BotInternetExplorer"})
        click(button);
    EXPECT_EQ(lines(),
        QStringList({s(u"DIARIO | https://diario.es/"), s(u"CORREO | https://correo.es/"),
            s(u"ZORRO | https://zorro.es/"), s(u"NOTICIAS|https://noticias.es/")}));
    // No information box means every source was found.
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Information).isEmpty());
}

TEST(ImportSources, WindowsHasTheFoldersTheyAreLookedFor)
{
    SKIP_WITHOUT_WINDOWS("The user's AppData folders");
    // Wraps the real process environment in the callable type that ImportSources takes, giving
    // nullopt for an unset variable.
    const ImportSources::Environment system = [](const QString& name) -> std::optional<QString> {
        if (!qEnvironmentVariableIsSet(qPrintable(name)))
            return std::nullopt;
        return qEnvironmentVariable(qPrintable(name));
    };
    EXPECT_TRUE(QFileInfo(ImportSources::favouritesFolder(system)).isDir())
        << "Internet Explorer's favourites";
    const QString local = system(s(u"LOCALAPPDATA")).value_or(QString());
    const QString roaming = system(s(u"APPDATA")).value_or(QString());
    EXPECT_TRUE(QFileInfo(local).isDir() && QFileInfo(roaming).isDir());
    // value(0) gives an empty result when no folder is returned, so the check fails rather than
    // crashing.
    EXPECT_TRUE(ImportSources::chromiumUserDataFolders(system).value(0).folder.startsWith(local + u'\\'));
    EXPECT_TRUE(ImportSources::firefoxFolders(system).value(0).folder.startsWith(roaming + u'\\'));
}

TEST_F(ImportWindow, PageIconsComeAlongAsTheLinksOwnPictures)
{
    // One real icon, one blob that is no picture and one page with no icon. The last two are
    // expected as shared picture 1.
    firefoxProfile({{s(u"https://rojo.es/"), picture({16, 16}, Qt::red)},
        {s(u"https://roto.es/"), "no es una imagen"}, {s(u"https://sin-icono.es/"), QByteArray()}});
    // An exported file's icons: a large one, a wide one (kept in shape, on white) and an SVG.
    write(s(u"export.html"),
        "<DT><A HREF=\"https://azul.es/\" ICON=\"data:image/png;base64,"
            + picture({64, 64}, Qt::blue).toBase64()
            + "\">Azul</A><DT><A HREF=\"https://ancho.es/\" ICON=\"data:image/png;base64,"
            + picture({64, 32}, Qt::blue).toBase64()
            + "\">Ancho</A><DT><A HREF=\"https://svg.es/\" ICON=\"data:image/svg+xml,%3Csvg xmlns='http://"
              "www.w3.org/2000/svg' viewBox='0 0 10 10'%3E%3Crect width='10' height='10' "
              "fill='red'/%3E%3C/svg%3E\">"
              "SVG</A>");
    platform.fileNames = {home.file(s(u"export.html"))};
    write(s(u"iconos/verde.ico"), picture({32, 32}, Qt::green, "ICO"));
    // A shortcut whose IconFile names a 32x32 ICO file, which is stored as a green 32x32 picture.
    write(s(u"Favorites/verde.url"),
        "[DEFAULT]\r\nBASEURL=https://verde.es/\r\n[InternetShortcut]\r\nURL=https://verde.es/\r\nIconFile="
            + home.file(s(u"iconos/verde.ico")).toUtf8() + "\r\n");
    // Page icons are imported unless the user unticks this box.
    EXPECT_TRUE(window.findChild<QCheckBox*>(s(u"CKIconos"))->isChecked());
    EXPECT_EQ(window.findChild<QCheckBox*>(s(u"CKIconos"))->text(),
        s(u"Importar también los iconos de las páginas"));

    for (const char* button : {"BotFirefox", "BotArchivoHtml", "BotInternetExplorer"})
        click(button);
    importEverything();
    // Without Qt SVG (the Windows build's Qt has none) an SVG icon takes the globe.
    const bool svg = QImageReader::supportedImageFormats().contains("svg");
    if (!svg)
        std::cout << "Qt SVG is missing here: the SVG page icon is expected to take the globe\n";
    // Every stored picture is 32x32, and "1" is the shared picture the comment above calls the
    // globe.
    EXPECT_EQ(pictures(),
        QStringList({s(u"32x32 #ff0000 #ff0000"), s(u"1"), s(u"1"), s(u"32x32 #0000ff #0000ff"),
            s(u"32x32 #ffffff #0000ff"), svg ? s(u"32x32 #ff0000 #ff0000") : s(u"1"),
            s(u"32x32 #00ff00 #00ff00")}));
}

TEST_F(ImportWindow, IconsCanBeLeftBehindAndAnUnreadableIconFileIsTold)
{
    firefoxProfile({{s(u"https://rojo.es/"), picture({16, 16}, Qt::red)}});
    // With the box unticked, even a readable icon gives way to shared picture 1.
    window.findChild<QCheckBox*>(s(u"CKIconos"))->setChecked(false);
    click("BotFirefox");
    importEverything();
    EXPECT_EQ(pictures(), QStringList {s(u"1")});

    // Overwrites favicons.sqlite with text while places.sqlite stays valid.
    write(s(u".mozilla/firefox/p.default/favicons.sqlite"), "no es una base de datos");
    // A second window on the same md reads the profile again.
    TFormLeerFavoritos again(md);
    again.show();
    again.findChild<QPushButton*>(s(u"BotFirefox"))->click();
    // The bookmark is still offered, and the label's second line names the unreadable file.
    EXPECT_EQ(again.findChild<QLabel*>(s(u"LNumReg"))->text(),
        s(u"Total Reg. 1  (Selec. Ninguno)\nSin iconos de las páginas. No se puede leer %1: no es una base "
          u"de datos.")
            .arg(home.file(s(u".mozilla/firefox/p.default/favicons.sqlite"))));
}

TEST_F(ImportWindow, AnImportThatFailsOrIsStoppedLeavesTheCatalogueAsItWas)
{
    // A trigger makes the insert of one address fail, so the import fails partway.
    md.Enlaces().execute(s(u"CREATE TRIGGER falla BEFORE INSERT ON direcciones WHEN new.direccion = "
                           u"'https://falla.es/' BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    const QList<Candidate> candidates {
        {s(u"A | https://a.es/"), picture({16, 16}, Qt::red), {}}, {s(u"F | https://falla.es/"), {}, {}}};
    EXPECT_THROW(FavouritesImport::importCandidates(md, candidates, [](int) { return true; }), AppError);
    // The callback returns false once the count it receives reaches 1, which stops the import
    // after the first link.
    EXPECT_THROW(FavouritesImport::importCandidates(md, candidates, [](int stored) { return stored < 1; }),
        FavouritesImport::ImportStopped);
    // In both cases no link and no IMP group remain, so the whole import is undone.
    EXPECT_TRUE(stored("id").isEmpty());
    EXPECT_FALSE(GroupTable(md.Enlaces()).find(s(u"IMP")));
}

TEST(SiteIcons, AnIconLargerThanAnyPageIconIsNotDecoded)
{
    // 1024 in each direction is accepted, while 1025 in one direction, or 3000 in the other, is
    // refused.
    EXPECT_TRUE(SiteIcons::picture(picture({1024, 1024}, Qt::red)));
    EXPECT_FALSE(SiteIcons::picture(picture({1025, 16}, Qt::red)));
    EXPECT_FALSE(SiteIcons::picture(picture({16, 3000}, Qt::red)));
}

// XBEL files and plain lists come in through their buttons; a bookmark of a local folder is
// offered as its path, and a page the catalogue holds (however its address is spelt) as such:
// both left unticked by "marcar todo"; the folder is stored as a folder link when ticked.
TEST_F(ImportWindow, XbelFilesListsAndLocalBookmarksAreOffered)
{
    Link held;
    held.titulo = s(u"B");
    held.direccion = s(u"http://www.lista.es/dos/");
    md.PostDireccion(held);
    const QString folder = home.file(s(u"Documentos"));
    QDir().mkpath(folder);
    write(s(u"marcadores.xbel"),
        "<?xml version=\"1.0\"?><xbel version=\"1.0\"><folder><title>A</title>"
        "<bookmark href=\"https://xbel.es/\"><title>Desde XBEL</title></bookmark>"
        "<bookmark href=\""
            + QUrl::fromLocalFile(folder).toEncoded()
            + "\"><title>Mis documentos</title></bookmark></folder></xbel>");
    write(s(u"lista.txt"), "https://lista.es/uno\nhttps://lista.es/dos\n");
    write(s(u"roto.xbel"), "<xbel><bookmark");
    // The three names serve the three file pickers in the order of the clicks below, so the second
    // BotXbel gets the broken file.
    platform.fileNames
        = {home.file(s(u"marcadores.xbel")), home.file(s(u"lista.txt")), home.file(s(u"roto.xbel"))};
    click("BotXbel");
    click("BotLista");
    const QString& local = folder;
    EXPECT_EQ(lines(),
        (QStringList {s(u"DESDE XBEL | https://xbel.es/"),
            s(u"MIS DOCUMENTOS | %1   (archivo de este equipo)").arg(local),
            s(u"LISTA.ES/UNO | https://lista.es/uno"),
            s(u"LISTA.ES/DOS | https://lista.es/dos   (ya está en el catálogo)")}));
    click("BotXbel");
    // The broken XBEL gives an error box, and the earlier lines stay.
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Error).last().startsWith(s(u"No se puede leer ")));
    click("BotMarcar");
    EXPECT_EQ(totals(), s(u"Total Reg. 4  (Selec. 2)"));
    // Ticks the local folder by hand, so it is imported too.
    tick(1);
    platform.confirmations = {true};
    click("BotImportarEnlaces");
    // The held link keeps nicono 0. Imported pages take shared picture 1 and the folder takes 2,
    // and the line marked as already held is not stored.
    EXPECT_EQ(stored("titulo, direccion, nicono"),
        (QStringList {s(u"B|http://www.lista.es/dos/|0"), s(u"DESDE XBEL|https://xbel.es/|1"),
            s(u"MIS DOCUMENTOS|%1|2").arg(local), s(u"LISTA.ES/UNO|https://lista.es/uno|1")}));
}

// A profile that lost its places.sqlite is read from its newest bookmark backup, and a backup
// chosen by hand comes in through its own button.
TEST_F(ImportWindow, FirefoxBackupsStandInForALostDatabase)
{
    // A bookmark backup in JSON holding one entry titled "Copia" with the given address.
    const auto backup = [](const char* address) {
        return "{\"type\":\"text/x-moz-place-container\",\"children\":[{\"title\":\"Copia\",\"type\":"
               "\"text/x-moz-place\",\"uri\":\""
            + QByteArray(address) + "\"}]}";
    };
    // The profile has no places.sqlite, so its backups are what gets read.
    write(s(u".mozilla/firefox/profiles.ini"), "[Profile0]\nName=default\nIsRelative=1\nPath=p.default\n");
    // A backup whose content is junk after a short header.
    write(s(u".mozilla/firefox/p.default/bookmarkbackups/bookmarks-2026-01-01_1_a.jsonlz4"), "mozLz40\0roto");
    // An intact backup, compressed by the test helper mozLz4.
    write(s(u".mozilla/firefox/p.default/bookmarkbackups/bookmarks-2026-12-13_1_b.jsonlz4"),
        mozLz4(backup("https://nueva.es/")));
    QFile older(home.file(s(u".mozilla/firefox/p.default/bookmarkbackups/bookmarks-2026-01-01_1_a.jsonlz4")));
    ASSERT_TRUE(older.open(QIODevice::ReadWrite));
    // Gives the broken backup a fixed modification time. The expected lines show that only the
    // intact backup's bookmark is read from the profile.
    older.setFileTime(QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QFileDevice::FileModificationTime);
    older.close();
    // A plain JSON backup for the hand-picked button, returned by the file picker.
    write(s(u"a-mano.json"), backup("https://a-mano.es/"));
    platform.fileNames = {home.file(s(u"a-mano.json"))};

    click("BotFirefox");
    click("BotCopiaFirefox");
    EXPECT_EQ(lines(), (QStringList {s(u"COPIA | https://nueva.es/"), s(u"COPIA | https://a-mano.es/")}));
    // The message that the backup is read in place of the lost database appears among the
    // information boxes.
    EXPECT_TRUE(platform.shown(FakePlatform::Box::Information)
                    .join(u'\n')
                    .contains(s(u"Se leen en su lugar los favoritos de la copia de seguridad")));
}
