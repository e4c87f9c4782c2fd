// "Comprobar enlaces…" at scale: 10,000 web links over 100 hosts (each a loopback server that
// counts the connections open to it at once), the longest the event loop went without
// turning meanwhile, how long a stop takes in the middle of a check, and 100,000 local links.
#include "catalogue/LinkCheck.h"

#include "FakePlatform.h"
#include "LocalHttpServer.h"
#include "TempFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Together these give 100 pages per host: host h serves /p0 … /p99 at 127.0.0.(h+2).
constexpr int Hosts = 100;
constexpr int WebLinks = 10000;
constexpr int LocalLinks = 100000;

// One LocalHttpServer per host, and the links over all of them. silent stores an empty QByteArray
// as every page's response in place of LocalHttpServer::ok("hola").
struct Servers
{
    std::vector<std::unique_ptr<LocalHttpServer>> all;
    QList<LinkToCheck> links;

    explicit Servers(bool silent)
    {
        for (int host = 0; host < Hosts; ++host) {
            all.push_back(
                std::make_unique<LocalHttpServer>(QHostAddress(QStringLiteral("127.0.0.%1").arg(host + 2))));
            for (int page = 0; page < WebLinks / Hosts; ++page) {
                const QString path = QStringLiteral("/p%1").arg(page);
                all.back()->responses.insert(path, silent ? QByteArray() : LocalHttpServer::ok("hola"));
                // Ids run from 1 to 10,000 in build order, taken from the list's size before each
                // append.
                links.append({qint64(links.size() + 1), all.back()->address(path)});
            }
        }
    }

    // The highest mostOpen of any single server, which is the most connections one host saw open
    // at once.
    int mostOpen() const
    {
        int most = 0;
        for (const auto& server : all)
            most = std::max(most, server->mostOpen);
        return most;
    }
};

// Runs the check to its end, measuring the longest gap between turns of the event loop.
qint64 runWatchingTheLoop(LinkChecker& checker, const QList<LinkToCheck>& links)
{
    QEventLoop loop;
    QObject::connect(&checker, &LinkChecker::finished, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTurn;
    qint64 longest = 0;
    // Every 5 ms timeout records the time since the previous one. If the loop is blocked, the next
    // timeout comes late: two turns 40 ms apart record 40.
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { longest = std::max(longest, sinceTurn.restart()); });
    turn.start(5);
    // sinceTurn starts before checker.start, so time spent inside start counts toward the first
    // gap.
    sinceTurn.start();
    checker.start(links);
    loop.exec();
    return longest;
}

void WebLinksOverHosts(benchmark::State& state)
{
    Servers servers(false);
    FakePlatform platform;
    for (auto _ : state) {
        LinkChecker checker(platform);
        const qint64 longest = runWatchingTheLoop(checker, servers.links);
        state.counters["working"] = checker.working();
        state.counters["longest_freeze_ms"] = double(longest);
    }
    // This is read once the loop ends, so it covers every iteration run over these servers.
    state.counters["most_open_per_host"] = servers.mostOpen();
}

void StoppingMidway(benchmark::State& state)
{
    Servers servers(true);
    FakePlatform platform;
    for (auto _ : state) {
        LinkChecker checker(platform);
        checker.start(servers.links);
        QEventLoop wait;
        // The check runs for 500 ms before stop. stop_ms measures only the stop call.
        QTimer::singleShot(500, &wait, &QEventLoop::quit);
        wait.exec();
        QElapsedTimer stopping;
        stopping.start();
        checker.stop();
        state.counters["stop_ms"] = double(stopping.nsecsElapsed()) / 1e6;
    }
}

void LocalLinksChecked(benchmark::State& state)
{
    TempFolder folder;
    QList<LinkToCheck> links;
    for (int i = 0; i < LocalLinks; ++i) {
        const QString path = folder.path() + QStringLiteral("/documento-%1.pdf").arg(i);
        // Half the paths exist. Indices 0, 2, 4… are created as empty files, and 1, 3, 5… are
        // never made.
        if (i % 2 == 0)
            QFile(path).open(QIODevice::WriteOnly);
        links.append({i + 1, path});
    }
    FakePlatform platform;
    for (auto _ : state) {
        LinkChecker checker(platform);
        runWatchingTheLoop(checker, links);
        state.counters["working"] = checker.working();
    }
}

} // namespace

// With Iterations(1) and Repetitions(3), each body runs once per repetition, three times in all.
BENCHMARK(WebLinksOverHosts)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(StoppingMidway)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(LocalLinksChecked)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv)
{
    // The checker, the servers and the event loops below need a QCoreApplication to exist first.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
