/*
 * Runs LinkChecker over scripted answers from a local HTTP server and over local paths, and checks
 * the verdict each link gets. check() starts a run and waits for finished before it reads the
 * results, so each test sees a run that has ended. The tests cover every verdict with its new
 * address, a server whose certificate nobody trusts, and stop() while answers are still pending.
 */
#include "catalogue/LinkCheck.h"

#include "FakePlatform.h"
#include "LocalHttpServer.h"
#include "TempFolder.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Limits for these runs; the perHost member caps the connections open at once to one host, and the
// first test checks it against the server's peak.
const LinkChecker::Limits Quick {8, 2, 1500ms, 10, 1000ms};

// A self-signed certificate made for the test, as no browser trusts.
std::optional<QSslConfiguration> selfSigned(const QString& folder)
{
    const QString key = folder + s(u"/clave.pem");
    const QString certificate = folder + s(u"/certificado.pem");
    QProcess openssl;
    openssl.start(s(u"openssl"),
        {s(u"req"), s(u"-x509"), s(u"-newkey"), s(u"rsa:2048"), s(u"-nodes"), s(u"-keyout"), key, s(u"-out"),
            certificate, s(u"-days"), s(u"1"), s(u"-subj"), s(u"/CN=127.0.0.1")});
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return std::nullopt;
    QFile keyFile(key);
    QFile certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    configuration.setLocalCertificate(QSslCertificate(certificateFile.readAll()));
    return configuration;
}

// The spy is made before start and its count is looked at before waiting, so a finished emitted
// within start itself is not missed.
QList<CheckResult> check(LinkChecker& checker, const QList<LinkToCheck>& links)
{
    QSignalSpy finished(&checker, &LinkChecker::finished);
    checker.start(links);
    EXPECT_TRUE(finished.count() > 0 || finished.wait(20000));
    return checker.results();
}

} // namespace

TEST(LinkCheck, EachAnswerGetsItsVerdict)
{
    LocalHttpServer server;
    const auto redirect = [&server](const char* status, const char16_t* to) {
        return LocalHttpServer::answer(status, {}, server.address(s(to)));
    };
    server.responses = {
        {s(u"/ok"), LocalHttpServer::ok("hola")},
        {s(u"/movido"), redirect("301 Moved Permanently", u"/movido2")},
        {s(u"/movido2"), redirect("308 Permanent Redirect", u"/ok")},
        {s(u"/temporal"), redirect("302 Found", u"/movido2")},
        {s(u"/bucle"), redirect("302 Found", u"/bucle2")},
        {s(u"/bucle2"), redirect("307 Temporary Redirect", u"/bucle")},
        {s(u"/ido"), LocalHttpServer::answer("410 Gone")},
        {s(u"/privado"), LocalHttpServer::answer("401 Unauthorized")},
        {s(u"/prohibido"), LocalHttpServer::answer("403 Forbidden")},
        {s(u"/fallo"), LocalHttpServer::answer("500 Internal Server Error")},
        {s(u"/cierra"), LocalHttpServer::ok("hola")},
        {s(u"/sinhead"), LocalHttpServer::ok("hola")},
        {s(u"/silencio"), {}},
        {s(u"/lento"), "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\nempieza"},
    };
    // HEAD is refused on these two paths, yet both are expected to work, so the checker must ask
    // again; /lento then sends a 200 whose 100000000-byte body stops after a few bytes, so its
    // verdict comes from the status alone.
    server.headResponses = {{s(u"/sinhead"), LocalHttpServer::answer("405 Method Not Allowed")},
        {s(u"/lento"), LocalHttpServer::answer("501 Not Implemented")}};
    server.held << s(u"/lento");
    // /cierra drops the connection on HEAD and must still come out as working.
    server.closedOnHead << s(u"/cierra");

    TempFolder folder;
    QFile(folder.path() + s(u"/informe.pdf")).open(QIODevice::WriteOnly);
    QDir(folder.path()).mkdir(s(u"Datos"));
    FakePlatform platform;
    platform.environment.insert(s(u"CARPETA"), folder.path());

    // /movido goes through two permanent redirects and is Moved to /ok; /temporal starts with a
    // temporary one and stays Works with no new address; /bucle never ends and is Unreachable;
    // /perdido has no scripted answer.
    const struct
    {
        QString address;
        Verdict verdict;
        QString newAddress;
    } cases[] = {
        {server.address(s(u"/ok")), Verdict::Works, {}},
        {server.address(s(u"/movido")), Verdict::Moved, server.address(s(u"/ok"))},
        {server.address(s(u"/temporal")), Verdict::Works, {}},
        {server.address(s(u"/bucle")), Verdict::Unreachable, {}},
        {server.address(s(u"/perdido")), Verdict::NotFound, {}},
        {server.address(s(u"/ido")), Verdict::NotFound, {}},
        {server.address(s(u"/privado")), Verdict::Refused, {}},
        {server.address(s(u"/prohibido")), Verdict::Refused, {}},
        {server.address(s(u"/fallo")), Verdict::ServerError, {}},
        {server.address(s(u"/sinhead")), Verdict::Works, {}},
        {server.address(s(u"/cierra")), Verdict::Works, {}},
        {server.address(s(u"/silencio")), Verdict::NoAnswer, {}},
        {server.address(s(u"/lento")), Verdict::Works, {}},
        {s(u"https://nadie.invalid/"), Verdict::UnknownHost, {}},
        {folder.path() + s(u"/informe.pdf"), Verdict::Works, {}},
        {folder.path() + s(u"/falta.pdf"), Verdict::Missing, {}},
        {s(u"%CARPETA%/Datos"), Verdict::Works, {}},
        {s(u"%CARPETA%/Otros"), Verdict::Missing, {}},
    };
    QList<LinkToCheck> links;
    // Ids run from 1 in case order, so sorting the results by id lines them up with cases.
    for (const auto& c : cases)
        links.append({links.size() + 1, c.address});
    LinkChecker checker(platform, Quick);
    QList<CheckResult> results = check(checker, links);
    ASSERT_EQ(results.size(), links.size());
    std::sort(results.begin(), results.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    for (qsizetype i = 0; i < results.size(); ++i) {
        EXPECT_EQ(Verdicts::text(results[i].verdict), Verdicts::text(cases[i].verdict))
            << cases[i].address.toStdString() << " " << results[i].detail.toStdString();
        EXPECT_EQ(results[i].newAddress, cases[i].newAddress) << cases[i].address.toStdString();
    }
    // Works is expected for 7 of the 18 cases; the other 11, Moved among them, count as failing.
    EXPECT_EQ(checker.working(), 7);
    EXPECT_EQ(checker.failing(), 11);
    EXPECT_LE(server.mostOpen, Quick.perHost);
}

TEST(LinkCheck, ACertificateNoOneTrustsIsNeverPassed)
{
    TempFolder folder;
    const std::optional<QSslConfiguration> tls = selfSigned(folder.path());
    if (!tls)
        GTEST_SKIP() << "openssl, which makes the test's certificate, does not run here";
    // The server answers over TLS with the certificate just made.
    LocalHttpServer server(QHostAddress(QHostAddress::LocalHost), &*tls);
    server.responses.insert(s(u"/ok"), LocalHttpServer::ok("hola"));
    FakePlatform platform;
    LinkChecker checker(platform, Quick);
    const QList<CheckResult> results = check(checker, {{1, server.address(s(u"/ok"))}});
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].verdict, Verdict::BadCertificate) << results[0].detail.toStdString();
    // No request reaches the server, so the verdict is given before any request is sent.
    EXPECT_EQ(server.requests, 0);
}

TEST(LinkCheck, StopEndsAtOnce)
{
    LocalHttpServer server;
    server.responses.insert(s(u"/silencio"), {});
    FakePlatform platform;
    // The same limits as Quick but with 60s in place of 1500ms, and the fifty silent requests are
    // still pending when stop() is called 200 ms later.
    LinkChecker checker(platform, {8, 2, 60s, 10, 1000ms});
    QList<LinkToCheck> links;
    for (int i = 1; i <= 50; ++i)
        links.append({i, server.address(s(u"/silencio"))});
    QSignalSpy finished(&checker, &LinkChecker::finished);
    checker.start(links);
    QTest::qWait(200);
    checker.stop();
    // stop() has emitted finished exactly once by the time it returns, and no link counts as done.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(checker.isRunning());
    EXPECT_EQ(checker.done(), 0);
}
