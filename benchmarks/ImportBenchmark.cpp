// The favourites import at 50,000 bookmarks: reading a Chrome file and a Firefox database
// into the window's candidate list, and storing 50,000 ticked candidates without icons and
// with a page icon each; and a Chrome file
// of 766,601 bookmarks (200 MB, the largest seen) and an HTML export of 1,000,000 links read
// into the list, and one link whose icon is a data address of 100 and 500 MB.
#include "catalogue/Candidates.h"
#include "catalogue/FavouritesImport.h"
#include "formats/Bookmarks.h"
#include "import/CandidateList.h"
#include "store/MDatos.h"

#include "FakePlatform.h"
#include "TempFolder.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

namespace {

constexpr int Bookmarks = 50000;
constexpr int LargestChromeFile = 766601;
constexpr int LargestHtmlFile = 1000000;

QString title(int i)
{
    return QStringLiteral("Página de ejemplo número %1").arg(i);
}

QString address(int i)
{
    return QStringLiteral("https://ejemplo-%1.es/ruta/%2?consulta=%3").arg(i % 97).arg(i).arg(i * 7);
}

// Every bookmark goes in one flat bookmark_bar folder, written as indented JSON like a browser's
// file.
QByteArray chromeFile(int bookmarks)
{
    QJsonArray children;
    for (int i = 0; i < bookmarks; ++i)
        children.append(QJsonObject {{QStringLiteral("type"), QStringLiteral("url")},
            {QStringLiteral("name"), title(i)}, {QStringLiteral("url"), address(i)}});
    const QJsonObject bar {
        {QStringLiteral("type"), QStringLiteral("folder")}, {QStringLiteral("children"), children}};
    return QJsonDocument(
        QJsonObject {{QStringLiteral("roots"), QJsonObject {{QStringLiteral("bookmark_bar"), bar}}},
            {QStringLiteral("version"), 1}})
        .toJson(QJsonDocument::Indented);
}

// Builds only the two tables the reader uses. Each bookmark has type 1, parent 1, and the same fk,
// position and id as its place. BEGIN is part of the create batch and COMMIT comes after the loop,
// so all 100,000 inserts share one transaction.
QString firefoxFile(const TempFolder& folder)
{
    const QString path = folder.file(QStringLiteral("places.sqlite"));
    sqlite3* database = nullptr;
    sqlite3_open(qUtf8Printable(path), &database);
    sqlite3_exec(database,
        "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url TEXT, title TEXT);"
        "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER, parent INTEGER,"
        " position INTEGER, title TEXT); BEGIN",
        nullptr, nullptr, nullptr);
    for (int i = 0; i < Bookmarks; ++i) {
        // The values are put into the SQL as text. title and address produce no apostrophe, so
        // each literal stays well formed.
        const QString place = QStringLiteral("INSERT INTO moz_places VALUES (%1, '%2', NULL);"
                                             "INSERT INTO moz_bookmarks VALUES (%1, 1, %1, 1, %1, '%3');")
                                  .arg(i + 1)
                                  .arg(address(i), title(i));
        sqlite3_exec(database, qUtf8Printable(place), nullptr, nullptr, nullptr);
    }
    sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(database);
    return path;
}

// A Netscape bookmark export, with one DT/A line per link and the same ADD_DATE on every line.
QByteArray htmlFile(int links)
{
    QByteArray html = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<META HTTP-EQUIV=\"Content-Type\" "
                      "CONTENT=\"text/html; charset=UTF-8\">\n<DL><p>\n";
    for (int i = 0; i < links; ++i)
        html += "<DT><A HREF=\"" + address(i).toUtf8() + "\" ADD_DATE=\"1700000000\">" + title(i).toUtf8()
            + "</A>\n";
    return html + "</DL><p>\n";
}

// Fills a candidate list shown in a view as the import window does.
void fill(CandidateList& list, const QList<Bookmark>& bookmarks)
{
    list.clear();
    QList<Candidate> candidates;
    for (const Bookmark& bookmark : bookmarks) {
        // Bookmarks for which Candidates::fromBookmark gives nothing are left out. The third
        // member is left empty.
        if (const std::optional<QString> line = Candidates::fromBookmark(bookmark))
            candidates.append({*line, bookmark.icon, {}});
    }
    // The whole list is appended in one call after clear, so the model receives the rows together.
    list.append(candidates);
}

void ReadChrome(benchmark::State& state)
{
    // The size is 50,000 or 766,601, set by the Arg calls in the registration.
    const QByteArray file = chromeFile(int(state.range(0)));
    QListView view;
    CandidateList list;
    view.setModel(&list);
    // Uniform item sizes let the shown view lay out the rows without measuring each one.
    // processEvents below brings the view's reaction to the new rows into the timing.
    view.setUniformItemSizes(true);
    view.show();
    for (auto _ : state) {
        fill(list, readChromiumBookmarks(file));
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(list.rowCount());
    }
}

void ReadHtml(benchmark::State& state)
{
    QBuffer file;
    // The million-link file is built once. Each iteration opens the buffer again, so reading
    // starts from its first byte.
    file.setData(htmlFile(LargestHtmlFile));
    CandidateList list;
    for (auto _ : state) {
        file.open(QIODevice::ReadOnly);
        fill(list, readNetscapeBookmarks(file, {}));
        file.close();
        benchmark::DoNotOptimize(list.rowCount());
    }
}

// An exported file whose one link carries an ICON data address of the argument's megabytes.
void ReadHtmlHeavyIcon(benchmark::State& state)
{
    QBuffer file;
    // The argument is in megabytes: 100 gives 100 × 1024 × 1024 = 104,857,600 'A' characters
    // inside the ICON attribute.
    file.setData("<DL><p>\n<DT><A HREF=\"https://pesado.es/\" ICON=\"data:image/png;base64,"
        + QByteArray(state.range(0) * 1024 * 1024, 'A') + "\">Pesado</A>\n</DL><p>\n");
    for (auto _ : state) {
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(readNetscapeBookmarks(file, {}).size());
        file.close();
    }
}

void ReadFirefox(benchmark::State& state)
{
    // The database is built once, outside the timing. Without Iterations, the framework decides
    // how many reads each repetition makes.
    const TempFolder folder;
    const QString places = firefoxFile(folder);
    CandidateList list;
    for (auto _ : state) {
        fill(list, readFirefoxBookmarks(places));
        benchmark::DoNotOptimize(list.rowCount());
    }
}

// A page icon of 16 by 16 as sites give them, PNG, a different one for each page.
QByteArray icon(int i)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    // The 12 by 12 inner square is opaque and the border is transparent. Green is i % 256 and blue
    // is (i / 256) % 256, so every i below 65,536, which includes all 50,000, gets a different
    // picture. For example, i = 300 gives green 44 and blue 1.
    for (int y = 2; y < 14; ++y) {
        for (int x = 2; x < 14; ++x)
            picture.setPixel(x, y, qRgba((x * 19 + y * 7) % 256, i % 256, (i / 256) % 256, 255));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Storing 50,000 ticked candidates, without icons and with a page icon each.
void ImportTicked(benchmark::State& state)
{
    const bool icons = state.range(0) != 0;
    QList<Candidate> lines;
    for (int i = 0; i < Bookmarks; ++i)
        lines.append(
            {title(i).toUpper() + QStringLiteral(" | ") + address(i), icons ? icon(i) : QByteArray(), {}});
    for (auto _ : state) {
        // Timing is paused while a fresh catalogue is opened in a new folder and again while the
        // inner scope destroys it. Only importCandidates is measured.
        state.PauseTiming();
        {
            const TempFolder folder;
            FakePlatform platform;
            TMD md(platform, folder.path());
            md.NumRegDirecciones();
            state.ResumeTiming();
            // The callback answers true for every int it is given.
            FavouritesImport::importCandidates(md, lines, [](int) { return true; });
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

} // namespace

// Each Arg becomes state.range(0): a 50,000-bookmark file and the 766,601-bookmark one.
BENCHMARK(ReadChrome)
    ->Arg(Bookmarks)
    ->Arg(LargestChromeFile)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReadHtml)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(ReadHtmlHeavyIcon)
    ->Arg(100)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReadFirefox)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ImportTicked)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // The offscreen platform lets QApplication start and QListView be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
