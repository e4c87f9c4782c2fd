/*
 * Tests each bookmark reader: Chromium JSON, Netscape HTML exports, Firefox's places and favicon
 * databases, XBEL, plain address lists and Firefox's compressed backups. Each must return a flat
 * QList<Bookmark> in document order, with titles and addresses decoded. Malformed input must raise
 * AppError, with a Spanish message for Chromium files. A KeepGoing callback that answers false
 * must abort a read with ReadingStopped. The SQLite cases build real database files in a
 * TempFolder and keep a second connection open while reading, as a running browser does.
 */
#include "formats/Bookmarks.h"

#include "platform/AppError.h"

#include "MozLz4.h"
#include "TempFolder.h"
#include "TestText.h"

#include <QFile>

#include <memory>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// A Bookmarks file as Chromium writes it: pretty-printed with three spaces, keys in
// alphabetical order, folders nested, a bookmarklet and JSON escapes.
const char* const ChromeFile = R"json({
   "checksum": "0123456789abcdef0123456789abcdef",
   "roots": {
      "bookmark_bar": {
         "children": [ {
            "date_added": "13300000000000000",
            "date_last_used": "0",
            "guid": "00000000-0000-4000-a000-000000000001",
            "id": "5",
            "meta_info": { "power_bookmark_meta": "" },
            "name": "Diario del día, \"edición\" \u00e9 \ud83d\ude00",
            "type": "url",
            "url": "https://elpais.com/?a=1,b=2"
         }, {
            "children": [ {
               "children": [ {
                  "guid": "00000000-0000-4000-a000-000000000003",
                  "id": "8",
                  "name": "Muy adentro",
                  "type": "url",
                  "url": "https://adentro.es/"
               } ],
               "guid": "00000000-0000-4000-a000-000000000004",
               "id": "7",
               "name": "Carpeta interior",
               "type": "folder"
            }, {
               "guid": "00000000-0000-4000-a000-000000000005",
               "id": "9",
               "name": "Marcador",
               "type": "url",
               "url": "javascript:alert(1)"
            } ],
            "date_modified": "0",
            "guid": "00000000-0000-4000-a000-000000000006",
            "id": "6",
            "name": "Carpeta",
            "type": "folder"
         } ],
         "id": "1",
         "name": "Barra de marcadores",
         "type": "folder"
      },
      "other": {
         "children": [ {
            "id": "10",
            "name": "",
            "show_icon": false,
            "source": "user_add",
            "type": "url",
            "url": "http://sin-nombre.es/"
         } ],
         "id": "2",
         "name": "Otros marcadores",
         "type": "folder"
      },
      "synced": { "children": [ ], "id": "3", "name": "Móvil", "type": "folder" }
   },
   "version": 1
}
)json";

} // namespace

TEST(Bookmarks, ChromiumFilesGiveEveryBookmarkWholeAndDecoded)
{
    // The four url nodes come out depth-first through the nested folders, and the empty "synced"
    // folder adds nothing. The javascript: bookmarklet is kept as an address, and the
    // surrogate-pair escape is joined into one emoji.
    const QList<Bookmark> bookmarks = readChromiumBookmarks(QByteArray(ChromeFile));
    ASSERT_EQ(bookmarks.size(), 4);
    EXPECT_EQ(bookmarks.at(0).title, s(u"Diario del día, \"edición\" é 😀"));
    EXPECT_EQ(bookmarks.at(0).address, s(u"https://elpais.com/?a=1,b=2"));
    EXPECT_EQ(bookmarks.at(1).address, s(u"https://adentro.es/"));
    EXPECT_EQ(bookmarks.at(2).address, s(u"javascript:alert(1)"));
    EXPECT_EQ(bookmarks.at(3).title, QString());

    const QString longName = QString(300, u'ñ');
    const QByteArray longFile = QStringLiteral(R"({"roots":{"other":{"type":"folder","children":[
        {"type":"url","name":"%1","url":"https://largo.es/%2"}]}},"version":1})")
                                    .arg(longName, QString(400, u'x'))
                                    .toUtf8();
    const QList<Bookmark> whole = readChromiumBookmarks(longFile);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole.first().title, longName);
    EXPECT_EQ(whole.first().address.size(), 417);
}

TEST(Bookmarks, ChromiumFilesAreReadAtAnyDepthAndRefusedInSpanish)
{
    // Builds a file whose single bookmark sits inside depth nested folders under "other". Each
    // opening fragment is closed by one "]}", so the JSON stays balanced.
    const auto nested = [](int depth) {
        QByteArray json = R"({"roots":{"other":)";
        for (int level = 0; level < depth; ++level)
            json += R"({"type":"folder","children":[)";
        json += R"({"type":"url","name":"hondo","url":"https://hondo.es/"})";
        for (int level = 0; level < depth; ++level)
            json += "]}";
        return json + "},\"version\":1}";
    };
    // 5000 levels is twenty times 250, so depth alone must never be a reason to refuse a file.
    for (const int depth : {250, 5000}) {
        const QList<Bookmark> deep = readChromiumBookmarks(nested(depth));
        ASSERT_EQ(deep.size(), 1) << depth;
        EXPECT_EQ(deep.first().address, s(u"https://hondo.es/"));
    }

    const struct
    {
        QByteArray file;
        QString message;
    } refused[] {
        {"no es JSON", s(u"No es un fichero de favoritos de Chrome: no empieza por un objeto en el byte 0.")},
        {"{\"version\": 1}", s(u"No es un fichero de favoritos de Chrome: no tiene «roots».")},
        {"{\"roots\": {\"a\": illegal}}",
            s(u"No es un fichero de favoritos de Chrome: hay un valor no válido en el byte 16.")},
        {"{\"roots\": {\"a\": \"sin fin",
            s(u"No es un fichero de favoritos de Chrome: un texto no termina en el byte 16.")},
        {"{\"roots\": {}} x",
            s(u"No es un fichero de favoritos de Chrome: sigue texto tras el final en el byte 14.")},
    };
    for (const auto& [file, message] : refused) {
        try {
            readChromiumBookmarks(file);
            // Reaching this line means the reader accepted a file it should have refused.
            ADD_FAILURE() << file.toStdString();
        } catch (const AppError& error) {
            EXPECT_EQ(error.message().toStdString(), message.toStdString());
        }
    }
    // The callback always answers false, so even a 100-level file is stopped as soon as the reader
    // consults it.
    EXPECT_THROW(readChromiumBookmarks(nested(100), [] { return false; }), ReadingStopped);
}

TEST(Bookmarks, NetscapeExportsGiveTheirLinksWithEntitiesDecoded)
{
    const QString html
        = s(u"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
            u"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
            u"<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
            u"    <DT><H3 ADD_DATE=\"1700000000\">Noticias &amp; más</H3>\n    <DL><p>\n"
            u"        <DT><A HREF=\"https://a.es/?x=1&amp;y=2\" ADD_DATE=\"1700000000\">Caf&eacute; &amp; "
            u"t&#233; &#x1F600; &copy; &ntilde; &nosuch; 1 < 2</A>\n"
            u"    </DL><p>\n"
            u"    <DT><a href='https://b.es/'>B</a>\n"
            u"    <DT><A ADD_DATE=\"1\">Sin dirección</A>\n"
            u"</DL><p>\n");
    // Two bookmarks are expected, because the H3 heading is a folder and the last anchor has no
    // HREF. Named entities and decimal and hex references are decoded in both the HREF and the
    // text. The unknown &nosuch; stays as written, and the bare "<" in "1 < 2" is kept as text.
    // Lowercase tags with single-quoted attributes read like uppercase ones.
    const QList<Bookmark> bookmarks = readNetscapeBookmarks(html.toUtf8());
    ASSERT_EQ(bookmarks.size(), 2);
    EXPECT_EQ(bookmarks.at(0).address, s(u"https://a.es/?x=1&y=2"));
    EXPECT_EQ(bookmarks.at(0).title, s(u"Café & té 😀 © ñ &nosuch; 1 < 2"));
    EXPECT_EQ(bookmarks.at(1).address, s(u"https://b.es/"));
}

TEST(Bookmarks, NetscapeAnchorsEndAsBrowsersEndThem)
{
    const struct
    {
        const char* why;
        QByteArray html;
        QStringList read; // title and address, one after the other
    } cases[] {
        {"a missing </A> among four",
            "<DL><DT><A HREF=\"https://1.es/\">Uno</A><DT><A HREF=\"https://2.es/\">Dos\n"
            "<DT><A HREF=\"https://3.es/\">Tres</A><DT><A HREF=\"https://4.es/\">Cuatro</A></DL>",
            {s(u"Uno"), s(u"https://1.es/"), s(u"Dos"), s(u"https://2.es/"), s(u"Tres"), s(u"https://3.es/"),
                s(u"Cuatro"), s(u"https://4.es/")}},
        {"a > inside a quoted address",
            "<DT><A HREF=\"javascript:if(innerWidth>0)alert(1)\" ADD_DATE=\"1\">Marcador</A>",
            {s(u"Marcador"), s(u"javascript:if(innerWidth>0)alert(1)")}},
        {"the last anchor ends with the file", "<DT><A HREF=https://fin.es/>Fin",
            {s(u"Fin"), s(u"https://fin.es/")}},
        {"a comment holds no link",
            "<!-- <A HREF=\"https://no.es/\">no</A> --><A HREF=\"https://si.es/\">S&iacute;</A>",
            {s(u"Sí"), s(u"https://si.es/")}},
        {"a declared Windows-1252",
            "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"
            "<DT><A HREF=\"https://i.es/\">Informaci\xF3n \x80</A>",
            {s(u"Información €"), s(u"https://i.es/")}},
        {"an undeclared file that is not UTF-8", "<DT><A HREF=\"https://m.es/\">Men\xFA</A>",
            {s(u"Menú"), s(u"https://m.es/")}},
    };
    // Each case expects what a browser reading the same markup would show. An anchor without </A>
    // ends at the next <DT> or at the end of the file, and a ">" inside a quoted attribute does
    // not end the tag. An unquoted HREF is accepted and anchors inside comments are skipped. The
    // declared charset, or without one the fallback for non-UTF-8 bytes, decides which characters
    // bytes above 0x7F become.
    for (const auto& c : cases) {
        QStringList read;
        for (const Bookmark& bookmark : readNetscapeBookmarks(c.html))
            read << bookmark.title << bookmark.address;
        EXPECT_EQ(read, c.read) << c.why;
    }
}

TEST(Bookmarks, NetscapeFilesAreReadInPiecesOfAnySize)
{
    // Past the piece the reader takes at a time, with no </A> at all.
    QByteArray html = "<DL><p>\n";
    // Each line takes between 58 and 66 bytes, so 40000 of them pass the 2 MiB asserted below.
    // None has a </A>, so every anchor must end at the next <DT>, wherever the pieces are cut.
    constexpr int Links = 40000;
    for (int i = 0; i < Links; ++i)
        html += "<DT><A HREF=\"https://ejemplo.es/" + QByteArray::number(i) + "?a=1&amp;b=2\">T\xC3\xADtulo "
            + QByteArray::number(i) + "\n";
    html += "</DL>";
    ASSERT_GT(html.size(), 2 * 1024 * 1024);
    const QList<Bookmark> bookmarks = readNetscapeBookmarks(html);
    ASSERT_EQ(bookmarks.size(), Links);
    // Checks the first, a middle and the last link: each must have its &amp; decoded and its
    // two-byte í read as one character.
    for (const int i : {0, 12345, Links - 1}) {
        EXPECT_EQ(bookmarks.at(i).title, s(u"Título %1").arg(i));
        EXPECT_EQ(bookmarks.at(i).address, s(u"https://ejemplo.es/%1?a=1&b=2").arg(i));
    }

    // An icon longer than any page's is let go as it streams past; the tag goes on after it.
    const QByteArray heavy = "<DT><A HREF=\"https://icono.es/\" ICON=\"data:image/png;base64,"
        + QByteArray(20 * 1024 * 1024, 'A')
        + "\" ADD_DATE=\"1\">Icono</A><DT><A HREF=\"https://tras.es/\">Tras";
    // The 20 MiB icon attribute is not kept, so icon stays empty. The rest of that tag, its title
    // and the following anchor are still read.
    const QList<Bookmark> afterHeavy = readNetscapeBookmarks(heavy);
    ASSERT_EQ(afterHeavy.size(), 2);
    EXPECT_EQ(afterHeavy.at(0).title + afterHeavy.at(0).address, s(u"Iconohttps://icono.es/"));
    EXPECT_TRUE(afterHeavy.at(0).icon.isEmpty());
    EXPECT_EQ(afterHeavy.at(1).address, s(u"https://tras.es/"));
}

TEST(Bookmarks, FirefoxProfilesAndBookmarksAreReadWhileFirefoxHoldsTheFile)
{
    TempFolder folder;
    QFile ini(folder.file(s(u"profiles.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Install4F96D1932A9F858E]\nDefault=abc.default-esr\n\n[Profile1]\nName=otro\nIsRelative=0\n"
              "Path=/srv/perfiles/otro\n\n[Profile0]\nName=default-esr\nIsRelative=1\nPath=abc.default-esr\n"
              "Default=1\n\n[General]\nStartWithLastProfile=1\n");
    ini.close();
    // The absolute Path of Profile1 is taken as written, and the relative one is joined to the
    // folder holding profiles.ini. The expected list follows the order of the sections in the
    // file, not the profile numbers, and the Install and General sections add no entries.
    EXPECT_EQ(readFirefoxProfiles(folder.file(s(u"profiles.ini"))),
        QStringList({s(u"/srv/perfiles/otro"), folder.file(s(u"abc.default-esr"))}));

    // A places.sqlite in write-ahead-log mode whose bookmarks are still in the log, held open
    // by another connection as a running Firefox holds it.
    const QString places = folder.file(s(u"places.sqlite"));
    sqlite3* firefox = nullptr;
    ASSERT_EQ(sqlite3_open(qUtf8Printable(places), &firefox), SQLITE_OK);
    // With WAL journaling and automatic checkpoints off, every insert stays in the log file while
    // this connection is open. The reader therefore sees the bookmarks only if it reads through
    // the log.
    sqlite3_exec(firefox,
        "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
        "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT);"
        "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
        " position INTEGER, title TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT);"
        "INSERT INTO moz_places VALUES (1, 'https://www.mozilla.org/es-ES/firefox/', 'Firefox');"
        "INSERT INTO moz_places VALUES (2, 'https://ñandú.es/', NULL);"
        "INSERT INTO moz_bookmarks VALUES (1, 2, NULL, 0, 0, 'menu', 0, 0, 'menu________');"
        "INSERT INTO moz_bookmarks VALUES (2, 1, 2, 1, 1, 'Ñandú', 0, 0, 'b');"
        "INSERT INTO moz_bookmarks VALUES (3, 1, 1, 1, 0, 'Primeros pasos', 0, 0, 'a');"
        "INSERT INTO moz_bookmarks VALUES (4, 3, NULL, 1, 2, NULL, 0, 0, 'c');"
        // A tag repeats bookmark 2; a live bookmark's items are feed entries.
        "INSERT INTO moz_bookmarks VALUES (5, 2, NULL, 0, 1, 'tags', 0, 0, 'tags________');"
        "INSERT INTO moz_bookmarks VALUES (6, 2, NULL, 5, 0, 'viajes', 0, 0, 't');"
        "INSERT INTO moz_bookmarks VALUES (7, 1, 2, 6, 0, NULL, 0, 0, 'u');"
        "INSERT INTO moz_bookmarks VALUES (8, 2, NULL, 1, 3, 'Noticias', 0, 0, 'l');"
        "INSERT INTO moz_bookmarks VALUES (9, 1, 1, 8, 0, 'Titular', 0, 0, 'v');"
        "CREATE TABLE moz_anno_attributes (id INTEGER PRIMARY KEY, name TEXT);"
        "CREATE TABLE moz_items_annos (id INTEGER PRIMARY KEY, item_id INTEGER, anno_attribute_id INTEGER);"
        "INSERT INTO moz_anno_attributes VALUES (1, 'livemark/feedURI');"
        "INSERT INTO moz_items_annos VALUES (1, 8, 1);",
        nullptr, nullptr, nullptr);
    // Only rows 3 and 2 qualify, ordered by position. Row 4 has no place, row 7 sits in the tags
    // folder, and row 9 sits in folder 8, which carries the livemark/feedURI annotation. Ñandú's
    // place title is NULL, so its title comes from moz_bookmarks.
    const QList<Bookmark> bookmarks = readFirefoxBookmarks(places);
    // The writing connection is closed only after the read, so the file stays held throughout it.
    sqlite3_close(firefox);
    ASSERT_EQ(bookmarks.size(), 2);
    EXPECT_EQ(bookmarks.at(0).title, s(u"Primeros pasos"));
    EXPECT_EQ(bookmarks.at(1).title, s(u"Ñandú"));
    EXPECT_EQ(bookmarks.at(1).address, s(u"https://ñandú.es/"));

    // A path where no database exists must raise AppError.
    EXPECT_THROW(readFirefoxBookmarks(folder.file(s(u"no-existe.sqlite"))), AppError);
}

TEST(Bookmarks, AFirefoxQueryThatNeverEndsIsStopped)
{
    TempFolder folder;
    const QString places = folder.file(s(u"places.sqlite"));
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open(qUtf8Printable(places), &database), SQLITE_OK);
    // moz_bookmarks is a view over a recursive CTE with no end condition, so the query never runs
    // out of rows. The connection is closed before reading, so only the callback can end the read.
    sqlite3_exec(database,
        "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT);"
        "INSERT INTO moz_places VALUES (1, 'https://a.es/', NULL);"
        "CREATE VIEW moz_bookmarks AS WITH RECURSIVE n(id) AS (SELECT 1 UNION ALL SELECT id + 1 FROM n)"
        " SELECT id, CASE WHEN id > 0 THEN 2 ELSE 1 END AS type, 1 AS fk, 0 AS parent, id AS position,"
        " '' AS title FROM n;",
        nullptr, nullptr, nullptr);
    sqlite3_close(database);
    int calls = 0;
    // The callback answers true for its first 99 calls and false on the 100th. The reader must
    // consult it while stepping through rows and throw ReadingStopped at that point.
    EXPECT_THROW(readFirefoxBookmarks(places, [&calls] { return ++calls < 100; }), ReadingStopped);
}

namespace {

using Database = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;

// A browser's database, left open as a running browser holds it: Firefox's favicons.sqlite
// keeps its last changes in the write-ahead log meanwhile.
Database openDatabase(const QString& path, const QByteArray& sql)
{
    sqlite3* opened = nullptr;
    sqlite3_open(qUtf8Printable(path), &opened);
    sqlite3_exec(opened, sql.constData(), nullptr, nullptr, nullptr);
    // sqlite3_close is the deleter, so the connection and whatever it still holds in the log live
    // exactly as long as the returned Database.
    return Database(opened, sqlite3_close);
}

} // namespace

TEST(Bookmarks, PageIconsAreTakenOfTheWidthNearest32)
{
    // Page a has 8, 16, 64, 30 and an SVG (Firefox's width 65535); b only 8; c only an SVG.
    const QByteArray icons
        = "CREATE TEMP TABLE icons (id INTEGER PRIMARY KEY, page, width, data);"
          "INSERT INTO icons (page, width, data) VALUES ('https://a.es/', 8, 'a8'),"
          " ('https://a.es/', 16, 'a16'), ('https://a.es/', 64, 'a64'), ('https://a.es/', 30, 'a30'),"
          " ('https://a.es/', 65535, 'asvg'), ('https://b.es/', 8, 'b8'),"
          " ('https://c.es/', 65535, 'csvg'), ('https://no-marcada.es/', 32, 'n32');";
    // Each entry pairs a file name and the SQL that builds one browser's icon layout from icons
    // with the function that reads it. The Firefox layout links pages to icons through
    // moz_icons_to_pages. The Chromium layout does it through icon_mapping, with each bitmap id
    // equal to its icon id.
    const struct
    {
        const char* file;
        QByteArray sql;
        void (*read)(QList<Bookmark>&, const QString&, const KeepGoing&);
    } browsers[] {
        {"favicons.sqlite",
            "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
            "CREATE TABLE moz_icons (id INTEGER PRIMARY KEY, icon_url TEXT, width INTEGER, data BLOB);"
            "CREATE TABLE moz_pages_w_icons (id INTEGER PRIMARY KEY, page_url TEXT);"
            "CREATE TABLE moz_icons_to_pages (page_id INTEGER, icon_id INTEGER);"
                + icons
                + "INSERT INTO moz_pages_w_icons (page_url) SELECT DISTINCT page FROM icons;"
                  "INSERT INTO moz_icons SELECT id, '', width, data FROM icons;"
                  "INSERT INTO moz_icons_to_pages SELECT p.id, i.id FROM icons i JOIN moz_pages_w_icons p "
                  "ON p.page_url = i.page;",
            addFirefoxIcons},
        {"Favicons",
            "CREATE TABLE icon_mapping (id INTEGER PRIMARY KEY, page_url TEXT, icon_id INTEGER);"
            "CREATE TABLE favicon_bitmaps (id INTEGER PRIMARY KEY, icon_id INTEGER, image_data BLOB,"
            " width INTEGER, height INTEGER);"
                + icons
                + "INSERT INTO favicon_bitmaps SELECT id, id, data, width, width FROM icons;"
                  "INSERT INTO icon_mapping (page_url, icon_id) SELECT page, id FROM icons;",
            addChromiumIcons},
    };
    for (const auto& browser : browsers) {
        TempFolder folder;
        const QString file = folder.file(QString::fromLatin1(browser.file));
        // held keeps the database open, as a running browser would, until the end of this loop
        // pass.
        const Database held = openDatabase(file, browser.sql);
        QList<Bookmark> bookmarks;
        for (const char16_t* page :
            {u"https://a.es/", u"https://b.es/", u"https://c.es/", u"https://d.es/", u"https://a.es/"})
            bookmarks.append({QString(), QString::fromUtf16(page), {}});
        browser.read(bookmarks, file, {});
        QByteArrayList taken;
        for (const Bookmark& bookmark : bookmarks)
            taken << bookmark.icon;
        // For a.es, width 30 is 2 away from 32, against 16 away for width 16 and 32 away for width
        // 64, so a30 is taken. b.es's only icon, at width 8, is not taken, c.es gets its SVG, and
        // the n32 icon belongs to no bookmark.
        EXPECT_EQ(taken, QByteArrayList({"a30", "", "csvg", "", "a30"})) << browser.file;

        const QString other = folder.file(s(u"otra.sqlite"));
        const Database unrelated = openDatabase(other, "CREATE TABLE otra (x);");
        // A database without this browser's icon tables is refused with AppError rather than read
        // as having no icons.
        EXPECT_THROW(browser.read(bookmarks, other, {}), AppError) << browser.file;
    }
}

// XBEL as KDE and Floccus write it: bookmarks at any depth with their titles, entities the
// document declares read, separators and aliases left out, nothing fetched from outside.
TEST(Bookmarks, XbelFilesGiveEveryBookmarkAtAnyDepth)
{
    const QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<!DOCTYPE xbel [\n"
          "  <!ENTITY casa \"Mi casa\">\n"
          "  <!ENTITY fuera SYSTEM \"file:///etc/passwd\">\n"
          "]>\n"
          "<xbel version=\"1.0\">\n"
          "  <title>Marcadores</title>\n"
          "  <bookmark href=\"https://raiz.es/\"><title>Raíz &amp; &#xE9;</title></bookmark>\n"
          "  <folder id=\"f1\"><title>Uno</title>\n"
          "    <separator/>\n"
          "    <folder><title>Dos</title>\n"
          "      <bookmark href=\" https://hondo.es/?a=1&amp;b=2 \" added=\"2026-01-01\">\n"
          "        <title>&casa;</title><desc>nota</desc></bookmark>\n"
          "      <alias ref=\"f1\"/>\n"
          "      <bookmark href=\"file:///home/ana/a.pdf\"/>\n"
          "    </folder>\n"
          "  </folder>\n"
          "  <bookmark href=\"https://fuera.es/\"><title>&fuera;</title></bookmark>\n"
          "</xbel>\n";
    // Four bookmarks are expected: the separator and the alias are skipped, and the href padded
    // with spaces is trimmed. The internal entity casa expands to its text, and the bookmark
    // without a title still counts. The external entity fuera is not loaded, so the last title
    // holds nothing taken from the file it names.
    const QList<Bookmark> read = readXbelBookmarks(xml);
    ASSERT_EQ(read.size(), 4);
    EXPECT_EQ(read[0].title, s(u"Raíz & é"));
    EXPECT_EQ(read[1].title, s(u"Mi casa"));
    EXPECT_EQ(read[1].address, s(u"https://hondo.es/?a=1&b=2"));
    EXPECT_EQ(read[2].address, s(u"file:///home/ana/a.pdf"));
    EXPECT_FALSE(read[3].title.contains(s(u"root")));

    // Refused inputs are an HTML page, an unclosed xbel element, empty input and text that is not
    // XML.
    for (const QByteArray& refused : {QByteArray("<html><a href=\"x\">x</a></html>"),
             QByteArray("<xbel><bookmark href=\"x\">"), QByteArray(), QByteArray("no es xml")})
        EXPECT_THROW(readXbelBookmarks(refused), AppError) << refused.toStdString();
}

// A plain list gives one address a line; Pocket's export, known by its header, gives each
// title and address, quoted commas and quotes included.
TEST(Bookmarks, AddressListsAndPocketExportsGiveTheirAddresses)
{
    // The byte-order mark, the CRLF ending, the blank line and the "#" line are dropped, and the
    // spaces around the second address are trimmed. Plain list entries get no title.
    const QList<Bookmark> plain
        = readAddressList(QByteArray("\xEF\xBB\xBFhttps://uno.es\r\n\n# nota\n  https://dos.es/a  \n"));
    ASSERT_EQ(plain.size(), 2);
    EXPECT_EQ(plain[0].address, s(u"https://uno.es"));
    EXPECT_EQ(plain[1].address, s(u"https://dos.es/a"));
    EXPECT_TRUE(plain[0].title.isEmpty());

    // The header line switches reading to CSV. A quoted title keeps its comma and turns doubled
    // quotes into one. The row with an empty url gives no bookmark, leaving two.
    const QList<Bookmark> pocket
        = readAddressList(QByteArray("title,url,time_added,tags\n"
                                     "\"Recetas, postres y \"\"más\"\"\",https://r.es/p,1700000000,cocina\n"
                                     "Sin comillas,https://s.es,1700000001,\n"
                                     "Sin dirección,,1700000002,\n"));
    ASSERT_EQ(pocket.size(), 2);
    EXPECT_EQ(pocket[0].title, s(u"Recetas, postres y \"más\""));
    EXPECT_EQ(pocket[0].address, s(u"https://r.es/p"));
    EXPECT_EQ(pocket[1].title, s(u"Sin comillas"));
}

// Firefox's backups give the places of the tree in order, at any depth, without separators,
// tags and smart folders; a compressed one reads as the JSON it holds, a damaged one is refused.
TEST(Bookmarks, FirefoxBackupsGiveTheirPlaces)
{
    const QByteArray json
        = R"({"guid":"root________","title":"","type":"text/x-moz-place-container","root":"placesRoot",
        "children":[
          {"title":"menu","type":"text/x-moz-place-container","root":"bookmarksMenuFolder","children":[
            {"title":"Diario","type":"text/x-moz-place","uri":"https://elpais.com/"},
            {"type":"text/x-moz-place-separator"},
            {"title":"Hondo","type":"text/x-moz-place-container","children":[
              {"title":"Más visitados","type":"text/x-moz-place","uri":"place:sort=8&maxResults=10"},
              {"title":"Receta ñ","type":"text/x-moz-place","uri":"https://recetas.es/ñ"}]}]},
          {"title":"tags","type":"text/x-moz-place-container","root":"tagsFolder","children":[
            {"title":"cocina","type":"text/x-moz-place-container","children":[
              {"title":"Receta ñ","type":"text/x-moz-place","uri":"https://recetas.es/ñ"}]}]},
          {"title":"toolbar","type":"text/x-moz-place-container","root":"toolbarFolder","children":[
            {"type":"text/x-moz-place","uri":"https://sin-titulo.es/"}]}]})";
    // The JSON is compressed and decompressed before reading, so the round trip is checked too.
    // Three places are expected: the separator and the place: query are left out, and the second
    // "Receta ñ" under the tags folder is not counted. The untitled toolbar entry keeps its
    // address.
    const QList<Bookmark> read = readFirefoxBackup(decompressMozLz4(mozLz4(json)));
    ASSERT_EQ(read.size(), 3);
    EXPECT_EQ(read[0].title, s(u"Diario"));
    EXPECT_EQ(read[1].title, s(u"Receta ñ"));
    EXPECT_EQ(read[1].address, s(u"https://recetas.es/ñ"));
    EXPECT_EQ(read[2].address, s(u"https://sin-titulo.es/"));

    // The inputs to refuse are the compressed data with its last 10 bytes cut off, a copy with
    // byte 11 set to 0x7F, the string "mozLz40" alone and the uncompressed JSON.
    QByteArray truncated = mozLz4(json);
    truncated.chop(10);
    QByteArray oversized = mozLz4(json);
    oversized[11] = char(0x7F);
    for (const QByteArray& damaged : {truncated, oversized, QByteArray("mozLz40"), json})
        EXPECT_THROW(decompressMozLz4(damaged), AppError);
    // A backup whose top level is an array rather than an object is refused.
    EXPECT_THROW(readFirefoxBackup("[1, 2]"), AppError);
}
