#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class Database;
class Environment;
class TMD;
class QNetworkAccessManager;
class QNetworkReply;

// What a check found of a link, kept as a number in the column existe: a link that works is
// positive, one that fails negative, one never checked has none.
enum class Verdict : int {
    Works = 1,
    Moved = -1,
    NotFound = -2,
    Refused = -3,
    ServerError = -4,
    NoAnswer = -5,
    UnknownHost = -6,
    BadCertificate = -7,
    Missing = -8,
    Unreachable = -9,
};

namespace Verdicts {
// The verdict in the user's words.
QString text(Verdict verdict);
bool fails(Verdict verdict);
// The verdict a stored value holds: nothing for a link never checked or a value no verdict has.
std::optional<Verdict> fromStored(qint64 value);
} // namespace Verdicts

struct LinkToCheck
{
    qint64 id = 0;
    QString address;
};

struct CheckResult
{
    qint64 id = 0;
    QString address;
    Verdict verdict = Verdict::Works;
    // What was answered, when it says more than the verdict (a status, the page moved to).
    QString detail;
    // Where a page that moved for good is now.
    QString newAddress;
};

namespace LinkCheck {
// Whether the address is checked on the web (http, https, or a host written with "www.").
bool isWeb(const QString& address);
// Whether what a local address names is there: after the expansion of its first
// %VARIABLE%, as the launcher does, and for a shortcut, its target; a program named without
// a folder is looked for where the system looks. A network path that does not answer within
// the bound gives NoAnswer.
Verdict checkLocal(const QString& address, Environment& environment, std::chrono::milliseconds networkBound);

// The addresses of the links, in the order of their ids.
QList<LinkToCheck> linksOf(Database& database, const std::vector<qint64>& ids);
// Keeps each verdict with its link, all in one transaction; the links' time stamps stay, so
// that a check does not reorder the recent links.
void store(Database& database, const QList<CheckResult>& results);
// Gives each link that moved for good the address it moved to, marked as working, all in
// one transaction; each is stamped as the editor stamps a change.
void storeNewAddresses(TMD& md, const QList<CheckResult>& moved);
// The links whose last check failed, by their stored verdict.
QList<CheckResult> storedFailures(Database& database);
} // namespace LinkCheck

// Checks links, web and local, off the interface thread: web pages through a few connections
// at once (fewer to each host), following redirects up to a bound, each answer within a
// time bound, without cookies and never past a certificate that is not valid; local ones on
// a thread of their own. The counts move as results come; stop() ends it at once.
class LinkChecker : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        int overall = 8;
        int perHost = 2;
        std::chrono::milliseconds answer {15000};
        int redirects = 10;
        std::chrono::milliseconds networkPath {5000};
    };

    explicit LinkChecker(Environment& environment, QObject* parent = nullptr);
    LinkChecker(Environment& environment, Limits limits, QObject* parent = nullptr);
    ~LinkChecker() override;

    void start(const QList<LinkToCheck>& links);
    void stop();
    bool isRunning() const { return m_running; }

    int total() const { return m_total; }
    int done() const { return int(m_results.size()); }
    int working() const { return m_working; }
    int failing() const { return done() - m_working; }
    const QList<CheckResult>& results() const { return m_results; }

Q_SIGNALS:
    void progressed();
    void finished();

private:
    // A web link on its way: the address asked now, the redirects taken so far.
    struct WebJob
    {
        LinkToCheck link;
        QUrl url;
        int hops = 0;
        // Asking with GET, the server having refused HEAD.
        bool get = false;
        // Every redirect so far was for good.
        bool permanent = true;
        QList<QUrl> seen;
    };
    struct LocalWork;

    void pump();
    void send(WebJob job);
    void answered(QNetworkReply* reply);
    void next(WebJob job, const QUrl& url);
    void settle(
        const WebJob& job, Verdict verdict, const QString& detail = {}, const QString& newAddress = {});
    void collectLocal();
    void finishIfDone();

    Environment& m_environment;
    Limits m_limits;
    QNetworkAccessManager* m_network;
    QHash<QString, std::deque<WebJob>> m_waiting;
    std::deque<QString> m_hosts;
    QHash<QString, int> m_activeByHost;
    std::unordered_map<QNetworkReply*, WebJob> m_active;
    std::shared_ptr<LocalWork> m_local;
    QTimer m_localResults;
    QList<CheckResult> m_results;
    int m_total = 0;
    int m_working = 0;
    bool m_running = false;
};
