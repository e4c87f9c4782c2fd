// "Incorporar otro catálogo…": two catalogues of 100,000 links with half their pages in
// common (spelt differently: http against https, with and without "www."), merged into one;
// the counters say how many links the merge lost and how many pages it left twice.
#include "catalogue/CatalogueMerge.h"
#include "store/MDatos.h"
#include "store/PageKey.h"

#include "FakePlatform.h"
#include "TempFolder.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <unordered_set>

namespace {

// Rows per catalogue. The second catalogue starts at Links / 2 + 1, so numbers 50001 to 100000
// appear in both and 150000 distinct pages exist between them.
constexpr int Links = 100000;

void fill(TMD& md, int first, bool www)
{
    md.Enlaces().execute(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                       "INSERT INTO direcciones (titulo, direccion, prioridad, nicono, fechahora) "
                       "SELECT 'ENLACE ' || i, '%3' || (i % 500) || '.es/pagina/' || i, '000', 1, "
                       "'2026-01-01 00:00:00.000' FROM n")
            .arg(first)
            .arg(first + Links - 1)
            .arg(www ? QStringLiteral("https://www.sitio") : QStringLiteral("http://sitio")));
}

void MergingCatalogues(benchmark::State& state)
{
    FakePlatform platform;
    // Each repetition runs one iteration on freshly built catalogues. Building them and counting
    // the result stay outside the measured time.
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder here;
        TempFolder there;
        TMD md(platform, here.path());
        fill(md, 1, true);
        {
            TMD other(platform, there.path());
            fill(other, Links / 2 + 1, false);
        }
        state.ResumeTiming();
        const CatalogueMergeReport report
            = mergeCatalogue(md, there.path() + QStringLiteral("/Trevalia.abs"));
        state.PauseTiming();
        std::unordered_set<QString> pages;
        int rows = 0;
        Cursor cursor = md.Enlaces().query(QStringLiteral("SELECT direccion FROM direcciones"));
        while (cursor.next()) {
            pages.insert(PageKey::of(cursor.text(0)));
            ++rows;
        }
        state.counters["added"] = report.added;
        // Expected distinct pages (150000) minus those found after the merge. If the merge added
        // nothing, 100000 remain and 50000 are lost.
        state.counters["lost"] = double(Links + Links / 2 - int(pages.size()));
        // Rows whose page key repeats another row's. With every page kept once this is 0.
        state.counters["duplicates_made"] = double(rows - int(pages.size()));
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(MergingCatalogues)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    // Created before any benchmark runs, so Qt classes that need an application object can be
    // used.
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
