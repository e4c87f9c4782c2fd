/*
 * Finds out whether links still lead somewhere and keeps the verdicts in the existe column of
 * direcciones. LinkChecker splits a run: local addresses are checked in order on one worker thread
 * whose results a 50 ms timer moves into m_results, while web addresses wait in per-host queues
 * and are sent through QNetworkAccessManager, capped overall and per host. A web job starts as
 * HEAD, falls back to GET, and follows redirects by hand. Each settled result emits progressed(),
 * and finished() comes once, when nothing is active, waiting or left on the local thread, or when
 * stop() ends a run. Negative verdicts count as failures.
 */
#include "catalogue/LinkCheck.h"

#include "formats/ShellLink.h"
#include "platform/Platform.h"
#include "store/Database.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/TextUtils.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

const QByteArray Agent = QByteArrayLiteral("Mozilla/5.0 (compatible; Trevalia link check)");
// How often the timer moves the local thread's results into m_results.
constexpr auto LocalCollectInterval = std::chrono::milliseconds(50);

bool isNetworkPath(const QString& path)
{
    // Network paths in either separator style: "\\server\share" and "//server/share".
    return path.startsWith(QStringLiteral("\\\\")) || path.startsWith(QStringLiteral("//"));
}

bool exists(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    // A program named alone, which the shell looks for where the system keeps programs.
    const bool bare = !path.contains(u'/') && !path.contains(u'\\') && !path.contains(u':');
    return bare && !QStandardPaths::findExecutable(path).isEmpty();
}

// Whether the path is there, asked on a thread of its own for a network path, which may not
// answer for a long time: past the bound, its thread is left to end alone.
std::optional<bool> existsWithin(const QString& path, std::chrono::milliseconds bound)
{
    // Local paths are checked directly, with no bound.
    if (!isNetworkPath(path))
        return exists(path);
    struct Answer
    {
        std::mutex mutex;
        std::condition_variable ready;
        std::optional<bool> found;
    };
    // Shared with the detached thread, so the answer stays valid after this function gives up and
    // returns nullopt.
    auto answer = std::make_shared<Answer>();
    std::thread([answer, path] {
        const bool found = exists(path);
        const std::lock_guard lock(answer->mutex);
        answer->found = found;
        answer->ready.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    // The predicate covers an answer that came before the wait began and spurious wakeups; past
    // the bound found is still empty.
    answer->ready.wait_for(lock, bound, [&answer] { return answer->found.has_value(); });
    return answer->found;
}

Verdict verdictOfStatus(int status)
{
    // 200–299 works; 404 and 410 are not found; 401, 403 and 407 are refused; 500 and above are
    // server errors; anything else, such as 400 or 429, is unreachable.
    if (status >= 200 && status < 300)
        return Verdict::Works;
    if (status == 404 || status == 410)
        return Verdict::NotFound;
    if (status == 401 || status == 403 || status == 407)
        return Verdict::Refused;
    if (status >= 500)
        return Verdict::ServerError;
    return Verdict::Unreachable;
}

QString hostOf(const QUrl& url)
{
    // Lowercased, so "Host.TEST" and "host.test" share one queue and one per-host count.
    return url.host().toLower();
}

} // namespace

namespace Verdicts {

QString text(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Works:
        return QStringLiteral("Funciona");
    case Verdict::Moved:
        return QStringLiteral("Se ha trasladado");
    case Verdict::NotFound:
        return QStringLiteral("No se encuentra");
    case Verdict::Refused:
        return QStringLiteral("Acceso denegado");
    case Verdict::ServerError:
        return QStringLiteral("Error del servidor");
    case Verdict::NoAnswer:
        return QStringLiteral("No responde");
    case Verdict::UnknownHost:
        return QStringLiteral("Servidor desconocido");
    case Verdict::BadCertificate:
        return QStringLiteral("Certificado no válido");
    case Verdict::Missing:
        return QStringLiteral("No existe");
    case Verdict::Unreachable:
        return QStringLiteral("No se puede abrir");
    }
    return {};
}

bool fails(Verdict verdict)
{
    return int(verdict) < 0;
}

std::optional<Verdict> fromStored(qint64 value)
{
    // Works is taken alone; otherwise the value must lie in the closed range from Unreachable up
    // to Moved. Any other stored number gives nullopt, and storedFailures skips that row.
    if (value == int(Verdict::Works) || (value <= int(Verdict::Moved) && value >= int(Verdict::Unreachable)))
        return Verdict(int(value));
    return std::nullopt;
}

} // namespace Verdicts

namespace LinkCheck {

bool isWeb(const QString& address)
{
    const QString trimmed = address.trimmed();
    return trimmed.startsWith(QStringLiteral("http://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QStringLiteral("https://"), Qt::CaseInsensitive)
        || trimmed.startsWith(QStringLiteral("www."), Qt::CaseInsensitive);
}

Verdict checkLocal(const QString& address, Environment& environment, std::chrono::milliseconds networkBound)
{
    // An address that is empty, or empty after expansion, is Missing.
    const QString path = expandFirstVariable(address.trimmed(), environment.variables());
    if (path.isEmpty())
        return Verdict::Missing;
    const std::optional<bool> there = existsWithin(path, networkBound);
    if (!there)
        return Verdict::NoAnswer;
    if (!*there)
        return Verdict::Missing;
    // A shell link's verdict is its target's, each existence check having its own bound, so a
    // network link to a network target may wait twice networkBound.
    if (const std::optional<QString> target = shortcutTarget(path)) {
        const std::optional<bool> targetThere = existsWithin(*target, networkBound);
        if (!targetThere)
            return Verdict::NoAnswer;
        return *targetThere ? Verdict::Works : Verdict::Missing;
    }
    return Verdict::Works;
}

// The whole table is read once and only the asked ids are kept. The output follows the order of
// ids, repeats duplicates, and gives an empty address to an id not in the table.
QList<LinkToCheck> linksOf(Database& database, const std::vector<qint64>& ids)
{
    QHash<qint64, QString> addresses;
    addresses.reserve(qsizetype(ids.size()));
    for (const qint64 id : ids)
        addresses.insert(id, {});
    Cursor cursor = database.query(QStringLiteral("SELECT id, direccion FROM direcciones"));
    while (cursor.next()) {
        const auto found = addresses.find(cursor.integer(0));
        if (found != addresses.end())
            *found = cursor.text(1);
    }
    QList<LinkToCheck> links;
    links.reserve(qsizetype(ids.size()));
    for (const qint64 id : ids)
        links.append({id, addresses.value(id)});
    return links;
}

void store(Database& database, const QList<CheckResult>& results)
{
    LinkTable links(database);
    // All verdicts go in one transaction, so the table gets every one or none.
    database.transaction([&] {
        for (const CheckResult& result : results)
            links.setVerdict(result.id, int(result.verdict));
    });
}

void storeNewAddresses(TMD& md, const QList<CheckResult>& moved)
{
    LinkTable links(md.Enlaces());
    md.Enlaces().transaction([&] {
        for (const CheckResult& result : moved) {
            std::optional<Link> link = links.find(result.id);
            // Links removed since the check, and results without a new address, are skipped.
            if (!link || result.newAddress.isEmpty())
                continue;
            link->direccion = result.newAddress;
            // The new address is stored through PostDireccion before the verdict is set to Works,
            // both inside the same transaction.
            md.PostDireccion(*link);
            links.setVerdict(link->id, int(Verdict::Works));
        }
    });
}

QList<CheckResult> storedFailures(Database& database)
{
    QList<CheckResult> failures;
    Cursor cursor
        = database.query(QStringLiteral("SELECT id, direccion, existe FROM direcciones WHERE existe < 0"));
    while (cursor.next()) {
        if (const std::optional<Verdict> verdict = Verdicts::fromStored(cursor.integer(2)))
            failures.append({cursor.integer(0), cursor.text(1), *verdict, {}, {}});
    }
    return failures;
}

} // namespace LinkCheck

// The local links, checked on a thread of their own; the results wait here until the
// checker's timer takes them.
struct LinkChecker::LocalWork
{
    // Guards results only; stopped and ended are atomics that the threads read without it.
    std::mutex mutex;
    QList<CheckResult> results;
    std::atomic<bool> stopped {false};
    std::atomic<bool> ended {false};
    std::thread thread;
};

LinkChecker::LinkChecker(Environment& environment, QObject* parent)
    : LinkChecker(environment, Limits(), parent)
{ }

LinkChecker::LinkChecker(Environment& environment, Limits limits, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
    , m_limits(limits)
    , m_network(new QNetworkAccessManager(this))
{
    m_localResults.setInterval(LocalCollectInterval);
    connect(&m_localResults, &QTimer::timeout, this, &LinkChecker::collectLocal);
}

LinkChecker::~LinkChecker()
{
    // Joins the local thread, so it waits for the local check in progress; it emits finished() if
    // a run was going.
    stop();
}

void LinkChecker::start(const QList<LinkToCheck>& links)
{
    // Ends any earlier run first, which can emit finished() for it, before the counts are reset.
    stop();
    m_results.clear();
    m_working = 0;
    // Counts local and web links alike.
    m_total = int(links.size());
    m_running = true;
    QList<LinkToCheck> local;
    for (const LinkToCheck& link : links) {
        if (!LinkCheck::isWeb(link.address)) {
            local << link;
            continue;
        }
        QString address = link.address.trimmed();
        if (address.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
            address.prepend(QStringLiteral("http://"));
        WebJob job {link, QUrl(address), 0, false, true, {}};
        const QString host = hostOf(job.url);
        // m_hosts keeps hosts in the order first seen; each host's jobs wait in m_waiting in link
        // order.
        if (!m_waiting.contains(host))
            m_hosts.push_back(host);
        m_waiting[host].push_back(std::move(job));
    }

    m_local = std::make_shared<LocalWork>();
    // The environment is captured by reference, so it must outlive the thread; stop() joins the
    // thread before the checker is gone. The thread checks stopped only between links.
    m_local->thread = std::thread([work = m_local, local, limits = m_limits, &environment = m_environment] {
        for (const LinkToCheck& link : local) {
            if (work->stopped)
                break;
            const Verdict verdict = LinkCheck::checkLocal(link.address, environment, limits.networkPath);
            const std::lock_guard lock(work->mutex);
            work->results.append({link.id, link.address, verdict, {}, {}});
        }
        work->ended = true;
    });
    m_localResults.start();
    // Sends the first web requests; with no web links, finishIfDone waits for the local thread.
    pump();
}

void LinkChecker::stop()
{
    if (m_local) {
        // Set before the join so the thread leaves its loop after the link it is checking.
        m_local->stopped = true;
        if (m_local->thread.joinable())
            m_local->thread.join();
        // Moves whatever the thread left into m_results before the shared state is dropped.
        collectLocal();
        m_local.reset();
    }
    m_localResults.stop();
    m_waiting.clear();
    m_hosts.clear();
    m_activeByHost.clear();
    // Aborting a reply runs its finished handler at once: the jobs go first.
    const auto active = std::exchange(m_active, {});
    for (const auto& [reply, job] : active) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    const bool wasRunning = std::exchange(m_running, false);
    // finished() is emitted only when a run was going, so a stop before any start, or a second
    // stop, says nothing.
    if (wasRunning)
        Q_EMIT finished();
}

void LinkChecker::pump()
{
    // Hosts are served in list order: with overall 4 and perHost 2, hosts A and B with three jobs
    // each send A1, A2, B1, B2, and A3 and B3 wait for a reply to free a place. A host stays
    // listed while it has jobs waiting, even at its cap.
    for (auto host = m_hosts.begin(); host != m_hosts.end() && int(m_active.size()) < m_limits.overall;) {
        std::deque<WebJob>& waiting = m_waiting[*host];
        while (!waiting.empty() && m_activeByHost.value(*host) < m_limits.perHost
            && int(m_active.size()) < m_limits.overall) {
            WebJob job = std::move(waiting.front());
            waiting.pop_front();
            send(std::move(job));
        }
        if (waiting.empty()) {
            m_waiting.remove(*host);
            host = m_hosts.erase(host);
        } else {
            ++host;
        }
    }
    finishIfDone();
}

void LinkChecker::send(WebJob job)
{
    QNetworkRequest request(job.url);
    request.setHeader(QNetworkRequest::UserAgentHeader, Agent);
    request.setRawHeader("Accept", "text/html, */*");
    // Redirects are followed by hand so each hop can be counted, checked against the seen list and
    // told apart as permanent or not; cookies are neither sent nor kept.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(int(m_limits.answer.count()));
    QNetworkReply* reply = job.get ? m_network->get(request) : m_network->head(request);
    // Counted under the lowercased host, the key answered() lowers again.
    ++m_activeByHost[hostOf(job.url)];
    m_active.emplace(reply, std::move(job));
    // A GET is answered once its headers come: the body is not read.
    if (m_active.at(reply).get)
        connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { answered(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { answered(reply); });
}

void LinkChecker::answered(QNetworkReply* reply)
{
    // A GET can call this twice, on its headers and on finishing; the second call finds no job and
    // returns.
    const auto found = m_active.find(reply);
    if (found == m_active.end())
        return;
    WebJob job = std::move(found->second);
    m_active.erase(found);
    const QString host = hostOf(job.url);
    if (--m_activeByHost[host] <= 0)
        m_activeByHost.remove(host);
    // Values are read before the abort below, since the reply is no longer used after deleteLater.
    reply->disconnect(this);
    const QVariant statusValue = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    const QUrl location = reply->header(QNetworkRequest::LocationHeader).toUrl();
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();

    if (!statusValue.isValid()) {
        switch (error) {
        case QNetworkReply::HostNotFoundError:
            settle(job, Verdict::UnknownHost);
            break;
        case QNetworkReply::SslHandshakeFailedError:
            settle(job, Verdict::BadCertificate, errorText);
            break;
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
            settle(job, Verdict::NoAnswer);
            break;
        case QNetworkReply::RemoteHostClosedError:
            // A HEAD the server closes is tried once more as GET on the same address; a GET that
            // is closed is unreachable.
            if (!job.get) {
                job.get = true;
                const QUrl again = job.url;
                next(std::move(job), again);
                break;
            }
            [[fallthrough]];
        default:
            settle(job, Verdict::Unreachable, errorText);
        }
        pump();
        return;
    }

    const int status = statusValue.toInt();
    // A HEAD answered 405 or 501 is retried as GET; next() keeps it a GET since the address is the
    // same.
    if (!job.get && (status == 405 || status == 501)) {
        job.get = true;
        const QUrl again = job.url;
        next(std::move(job), again);
    } else if (status >= 300 && status < 400 && location.isValid() && !location.isEmpty()) {
        // Resolved against the current address, so a relative Location works.
        const QUrl target = job.url.resolved(location);
        job.seen << job.url;
        // Stays permanent only while every hop is 301 or 308.
        job.permanent = job.permanent && (status == 301 || status == 308);
        // A hop beyond m_limits.redirects, or a target already seen, ends the job as unreachable,
        // so redirect loops stop.
        if (++job.hops > m_limits.redirects || job.seen.contains(target))
            settle(job, Verdict::Unreachable, QStringLiteral("Demasiadas redirecciones"));
        else
            next(std::move(job), target);
    } else {
        const Verdict verdict = verdictOfStatus(status);
        const QString address = job.url.toString();
        // A working address reached only through permanent redirects is Moved, with the final
        // address as both detail and new address; otherwise the detail is the status, as "HTTP 404
        // en <final address>" after redirects.
        if (verdict == Verdict::Works && job.hops > 0 && job.permanent)
            settle(job, Verdict::Moved, address, address);
        else
            settle(job, verdict,
                QStringLiteral("HTTP %1").arg(status)
                    + (job.hops > 0 ? QStringLiteral(" en ") + address : QString()));
    }
    // Refills the place this reply freed.
    pump();
}

void LinkChecker::next(WebJob job, const QUrl& url)
{
    // A new address starts again as HEAD; the same address keeps GET.
    if (job.url != url)
        job.get = false;
    job.url = url;
    const QString host = hostOf(url);
    // The job and its host go to the front, so a retry or redirect is sent before jobs not yet
    // started.
    if (!m_waiting.contains(host))
        m_hosts.push_front(host);
    m_waiting[host].push_front(std::move(job));
}

void LinkChecker::settle(const WebJob& job, Verdict verdict, const QString& detail, const QString& newAddress)
{
    m_results.append({job.link.id, job.link.address, verdict, detail, newAddress});
    // m_working counts every result that is not a failure, Moved included.
    if (!Verdicts::fails(verdict))
        ++m_working;
    Q_EMIT progressed();
}

void LinkChecker::collectLocal()
{
    if (!m_local)
        return;
    QList<CheckResult> taken;
    {
        const std::lock_guard lock(m_local->mutex);
        // Swapped under the lock and handled outside it, so the worker is not held while signals
        // run.
        taken.swap(m_local->results);
    }
    for (const CheckResult& result : taken) {
        m_results.append(result);
        if (!Verdicts::fails(result.verdict))
            ++m_working;
    }
    if (!taken.isEmpty())
        Q_EMIT progressed();
    finishIfDone();
}

void LinkChecker::finishIfDone()
{
    // Waits while any web job is active or queued or the local thread has not ended.
    if (!m_running || !m_active.empty() || !m_hosts.empty() || (m_local && !m_local->ended))
        return;
    if (m_local) {
        {
            const std::lock_guard lock(m_local->mutex);
            // Results the thread added after the last collection, before setting ended, are left
            // for the next timer tick, which calls back here.
            if (!m_local->results.isEmpty())
                return;
        }
        // The thread has already ended, so this join does not wait.
        if (m_local->thread.joinable())
            m_local->thread.join();
        m_local.reset();
    }
    m_localResults.stop();
    // Cleared before the signal, so a later call neither finishes again nor lets stop() emit a
    // second finished().
    m_running = false;
    Q_EMIT finished();
}
