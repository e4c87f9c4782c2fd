// How long the main list takes from a change of its inputs to a first screen with its count,
// on catalogues of 10,000, 100,000 and 1,000,000 links (a third with an own icon): each
// letter typed from the empty search to "BAN", with and without address search, with the
// flexible search off and on, clearing the search, switching the group and the order, the
// keystroke after a link is added, edited or deleted (by this copy or another), the
// start-up, the export of every link and the search for links of the same page; against running the list
// statement as written and fetching every row.
//
// Catalogues are built once into the folder given by TREVALIA_BENCH_DIR (default: the
// system's temporary folder) and reused by later runs.
#include "catalogue/Duplicates.h"
#include "catalogue/LinkExport.h"
#include "catalogue/LinkListModel.h"
#include "catalogue/ListQuery.h"
#include "catalogue/PictureCache.h"
#include "store/DefaultPictures.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"

#include "FakePlatform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int FirstScreen = 20;

const QStringList Words {QStringLiteral("banco"), QStringLiteral("diario"), QStringLiteral("correo"),
    QStringLiteral("tienda"), QStringLiteral("viajes"), QStringLiteral("música"), QStringLiteral("recetas"),
    QStringLiteral("tiempo"), QStringLiteral("noticias"), QStringLiteral("deporte"),
    QStringLiteral("facturas"), QStringLiteral("informe"), QStringLiteral("proyecto"),
    QStringLiteral("escuela"), QStringLiteral("salud"), QStringLiteral("seguros"), QStringLiteral("libros"),
    QStringLiteral("mapas"), QStringLiteral("fotos"), QStringLiteral("vídeos"), QStringLiteral("juegos"),
    QStringLiteral("trabajo"), QStringLiteral("hogar"), QStringLiteral("coches"), QStringLiteral("cine"),
    QStringLiteral("radio"), QStringLiteral("ayuntamiento"), QStringLiteral("hacienda"),
    QStringLiteral("universidad"), QStringLiteral("biblioteca"), QStringLiteral("farmacia"),
    QStringLiteral("mercado")};

QString folder()
{
    const QString configured = qEnvironmentVariable("TREVALIA_BENCH_DIR");
    return configured.isEmpty() ? QDir::tempPath() : configured;
}

QString word(QRandomGenerator& random)
{
    return Words.at(random.bounded(int(Words.size())));
}

// A data module over a catalogue of the given size, built the first time.
class Catalogue
{
public:
    explicit Catalogue(int size)
        : m_folder(folder() + QStringLiteral("/trevalia-bench-%1/").arg(size))
    {
        const bool exists = QFileInfo::exists(m_folder + QStringLiteral("Trevalia.abs"));
        QDir().mkpath(m_folder);
        m_md = std::make_unique<TMD>(m_platform, m_folder);
        if (!exists)
            fill(size);
        m_pictures = std::make_unique<PictureCache>(m_md->Enlaces());
    }

    Database& database() { return m_md->Enlaces(); }
    // A second connection, standing for another copy of the program.
    Database& other()
    {
        if (!m_other)
            m_other = std::make_unique<Database>(database().fileName(), Database::Seeder());
        return *m_other;
    }
    PictureCache& pictures() { return *m_pictures; }

private:
    void fill(int size)
    {
        QRandomGenerator random(20261209);
        QList<QByteArray> icons;
        for (const QImage& picture : m_md->ListaIconos())
            icons << DefaultPictures::toBmp(picture);
        LinkTable links(database());
        database().transaction([&] {
            for (int i = 0; i < size; ++i) {
                Link link;
                link.titulo = (word(random) + u' ' + word(random) + u' ' + QString::number(i)).toUpper();
                link.direccion
                    = QStringLiteral("https://www.%1.es/%2/%3").arg(word(random), word(random)).arg(i);
                link.codgrupo
                    = random.bounded(4) == 0 ? QString() : QStringLiteral("G%1").arg(random.bounded(20));
                link.prioridad = QStringLiteral("%1").arg(random.bounded(1000), 3, 10, QLatin1Char('0'));
                link.tipo = random.bounded(50) == 0 ? QStringLiteral("F") : QString();
                link.fechahora = QDateTime(QDate(2020, 1, 1), QTime(0, 0)).addSecs(random.bounded(200000000));
                link.nicono = i % 3 == 0 ? 0 : 1;
                if (link.nicono == 0)
                    link.icono = icons.at(random.bounded(int(icons.size())));
                links.insert(link);
            }
        });
    }

    QString m_folder;
    FakePlatform m_platform;
    std::unique_ptr<TMD> m_md;
    std::unique_ptr<PictureCache> m_pictures;
    std::unique_ptr<Database> m_other;
};

// A model over the catalogue whose index is held, as it is once the program has started.
std::unique_ptr<LinkListModel> readyModel(Catalogue& links)
{
    auto model = std::make_unique<LinkListModel>(links.database(), links.pictures());
    model->open({});
    model->completeNow();
    return model;
}

Catalogue& catalogue(int size)
{
    static std::map<int, std::unique_ptr<Catalogue>> catalogues;
    std::unique_ptr<Catalogue>& found = catalogues[size];
    if (!found)
        found = std::make_unique<Catalogue>(size);
    return *found;
}

const char* const Searches[] = {"", "B", "BA", "BAN"};

// The first screen and the count, as the window reads them after a search.
int showFirstScreen(LinkListModel& model)
{
    const int count = model.rowCount();
    for (int row = 0; row < std::min(count, FirstScreen); ++row) {
        benchmark::DoNotOptimize(model.index(row, LinkListModel::Titulo).data());
        benchmark::DoNotOptimize(model.index(row, LinkListModel::Icono).data(LinkListModel::PictureRole));
    }
    return count;
}

// The program's own memory, without the pages of the memory-mapped file.
double anonymousMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// One more letter, from the search before it: "" after "BAN" is clearing the search.
void Typing(benchmark::State& state)
{
    Catalogue& links = catalogue(int(state.range(0)));
    const int step = int(state.range(1));
    const bool addresses = state.range(2) != 0;
    const bool flexible = state.range(3) != 0;
    const QString before = QString::fromLatin1(Searches[step == 0 ? 3 : step - 1]);
    const QString text = QString::fromLatin1(Searches[step]);
    const std::unique_ptr<LinkListModel> model = readyModel(links);
    model->open({before, addresses, ListSlice::all(), 0, flexible});
    for (auto _ : state) {
        state.PauseTiming();
        model->open({before, addresses, ListSlice::all(), 0, flexible});
        state.ResumeTiming();
        model->open({text, addresses, ListSlice::all(), 0, flexible});
        state.counters["links"] = showFirstScreen(*model);
    }
}

// The keystroke after a link is added (0), edited (1) or deleted (2), by this copy (0) or by
// another copy (1).
void AfterChange(benchmark::State& state)
{
    Catalogue& links = catalogue(int(state.range(0)));
    const int change = int(state.range(1));
    Database& writer = state.range(2) == 0 ? links.database() : links.other();
    const std::unique_ptr<LinkListModel> model = readyModel(links);
    const ListInputs inputs {QStringLiteral("BAN"), false, ListSlice::all(), 0};
    model->open(inputs);
    QRandomGenerator random(20261211);
    std::vector<qint64> added;
    const auto newLink = [&random] {
        Link link;
        link.titulo = QStringLiteral("BANCO NUEVO %1").arg(random.generate());
        link.prioridad = QStringLiteral("%1").arg(random.bounded(1000), 3, 10, QLatin1Char('0'));
        link.fechahora = QDateTime::currentDateTime();
        return link;
    };
    for (auto _ : state) {
        state.PauseTiming();
        // The link to edit or delete is there, and the list knows it, before the change.
        if (change != 0) {
            added.push_back(LinkTable(writer).insert(newLink()));
            model->open(inputs);
        }
        if (change == 0) {
            added.push_back(LinkTable(writer).insert(newLink()));
        } else if (change == 1) {
            Link edited = newLink();
            edited.id = added.back();
            LinkTable(writer).update(edited);
        } else {
            LinkTable(writer).remove(added.back());
            added.pop_back();
        }
        state.ResumeTiming();
        model->open(inputs);
        state.counters["links"] = showFirstScreen(*model);
    }
    for (const qint64 id : added)
        LinkTable(writer).remove(id);
}

// Choosing a group in the selector (0) or another order (1), with the search empty.
void Switching(benchmark::State& state)
{
    Catalogue& links = catalogue(int(state.range(0)));
    const ListInputs after = state.range(1) == 0
        ? ListInputs {QString(), true, ListSlice::ofGroup(QStringLiteral("G7")), 0}
        : ListInputs {QString(), true, ListSlice::all(), 2};
    const std::unique_ptr<LinkListModel> model = readyModel(links);
    for (auto _ : state) {
        state.PauseTiming();
        model->open({});
        state.ResumeTiming();
        model->open(after);
        state.counters["links"] = showFirstScreen(*model);
    }
}

// From nothing to the first painted list with its count, and the memory taken once the
// index is held.
void StartUp(benchmark::State& state)
{
    Catalogue& links = catalogue(int(state.range(0)));
    for (auto _ : state) {
        LinkListModel model(links.database(), links.pictures());
        model.open({});
        state.counters["links"] = showFirstScreen(model);
        state.PauseTiming();
        model.completeNow();
        state.counters["MB"] = anonymousMegabytes();
        state.ResumeTiming();
    }
}

// Every link of the catalogue written to a bookmark file, as "Exportar enlaces…" writes it.
void Exporting(benchmark::State& state)
{
    Catalogue& links = catalogue(int(state.range(0)));
    const std::vector<qint64> ids = readyModel(links)->ids();
    for (auto _ : state) {
        QTemporaryFile file;
        file.open();
        state.counters["links"]
            = double(exportLinks(links.database(), ids, file, QDateTime::currentDateTime()));
    }
}

// "Buscar duplicados…" over the whole catalogue.
void FindingDuplicates(benchmark::State& state)
{
    Catalogue& links = catalogue(int(state.range(0)));
    for (auto _ : state)
        state.counters["sets"] = double(Duplicates::find(links.database(), {}).size());
}

// The statement as written, fetching every row and every column.
void EveryRow(benchmark::State& state)
{
    Catalogue& links = catalogue(int(state.range(0)));
    const QString text = QString::fromLatin1(Searches[state.range(1)]);
    const Statement statement = listStatement({text, state.range(2) != 0, ListSlice::all(), 0});
    for (auto _ : state) {
        Cursor cursor = links.database().query(statement);
        int count = 0;
        while (cursor.next()) {
            for (int column = 0; column < cursor.columnCount(); ++column)
                benchmark::DoNotOptimize(cursor.blob(column));
            ++count;
        }
        state.counters["links"] = count;
    }
}

const std::initializer_list<int64_t> CatalogueSizes {10000, 100000, 1000000};

void Steps(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"catalogue", "search", "addresses"});
    for (const int64_t size : CatalogueSizes) {
        for (int64_t step = 0; step < 4; ++step) {
            for (int64_t addresses = 0; addresses < 2; ++addresses)
                benchmark->Args({size, step, addresses});
        }
    }
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void FlexibleSteps(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"catalogue", "search", "addresses", "flexible"});
    for (const int64_t size : CatalogueSizes) {
        for (int64_t step = 0; step < 4; ++step) {
            for (int64_t addresses = 0; addresses < 2; ++addresses) {
                for (int64_t flexible = 0; flexible < 2; ++flexible)
                    benchmark->Args({size, step, addresses, flexible});
            }
        }
    }
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void Changes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"catalogue", "change", "other"});
    for (const int64_t size : CatalogueSizes) {
        for (int64_t change = 0; change < 3; ++change) {
            for (int64_t other = 0; other < 2; ++other)
                benchmark->Args({size, change, other});
        }
    }
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void Choices(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"catalogue", "order"});
    for (const int64_t size : CatalogueSizes) {
        for (int64_t change = 0; change < 2; ++change)
            benchmark->Args({size, change});
    }
    benchmark->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void Catalogues(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"catalogue"});
    for (const int64_t size : CatalogueSizes)
        benchmark->Args({size});
    benchmark->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(Typing)->Apply(FlexibleSteps);
BENCHMARK(AfterChange)->Apply(Changes);
BENCHMARK(Switching)->Apply(Choices);
BENCHMARK(StartUp)->Apply(Catalogues);
BENCHMARK(Exporting)->Apply(Catalogues);
BENCHMARK(FindingDuplicates)->Apply(Catalogues);
BENCHMARK(EveryRow)->Apply(Steps);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
