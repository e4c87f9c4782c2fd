/*
 * Tests THttpDownload against a LocalHttpServer that answers each path with the raw reply stored
 * for it. Read() fetches URL into OutputFileName. The file must appear only after a complete,
 * successful transfer, leave nothing partial, and leave an earlier file untouched on failure.
 * Other cases cover a redirect, an address without a scheme, refused and silent servers under
 * TransferTimeout, a Read() started while another runs, an oversized body, an endless trickle
 * under TotalTimeout, and stop().
 */
#include "components/HttpDownload.h"

#include "LocalHttpServer.h"
#include "TempFolder.h"
#include "TestText.h"

#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Returns the marker "(sin fichero)" when the file cannot be opened, so a missing file compares
// like a content.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(sin fichero)");
}

} // namespace

TEST(HttpDownload, OnlyACompleteSuccessfulTransferLeavesTheFile)
{
    LocalHttpServer server;
    server.responses.insert(s(u"/ok"), LocalHttpServer::ok("1.2.3 notas\n"));
    // The 302 points to /ok, and the download must follow it and store /ok's body.
    server.responses.insert(s(u"/mover"),
        "HTTP/1.1 302 Found\r\nLocation: /ok\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    // Announces 100 bytes but sends 9 and closes, so the body is short.
    server.responses.insert(
        s(u"/corto"), "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nsolo esto");
    // An empty 200 body must still leave an empty file.
    server.responses.insert(s(u"/vacio"), LocalHttpServer::ok({}));
    const struct
    {
        const char16_t* path;
        QByteArray file;
    } cases[] = {
        {u"/ok", "1.2.3 notas\n"},
        {u"/mover", "1.2.3 notas\n"},
        {u"/no-existe", "(sin fichero)"},
        {u"/corto", "(sin fichero)"},
        {u"/vacio", ""},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        THttpDownload download;
        download.URL = server.address(QString::fromUtf16(c.path));
        download.OutputFileName = folder.file(s(u"VerTrevalia.txt"));
        // Read() is expected to return true in every case, failures included.
        EXPECT_TRUE(download.Read());
        EXPECT_EQ(contentsOf(download.OutputFileName), c.file) << QString::fromUtf16(c.path).toStdString();
        // Hidden files are listed too, so a leftover temporary file would be counted.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(),
            c.file == "(sin fichero)" ? 0 : 1)
            << "no partial file is left";
    }
}

TEST(HttpDownload, AFileFromBeforeIsLeftAloneByAFailure)
{
    LocalHttpServer server;
    TempFolder folder;
    THttpDownload download;
    download.OutputFileName = folder.file(s(u"VerTrevalia.txt"));
    QFile earlier(download.OutputFileName);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("1.0.0");
    earlier.close();
    download.URL = server.address(s(u"/no-existe")).mid(7); // without "http://"
    download.Read();
    EXPECT_EQ(server.requests, 1) << "an address without a scheme is fetched over http";
    EXPECT_EQ(contentsOf(download.OutputFileName), "1.0.0");
}

TEST(HttpDownload, ARefusedOrSilentServerEndsTheTransferAndASecondStartIsRefused)
{
    LocalHttpServer server;
    server.responses.insert(s(u"/nunca"), QByteArray());
    TempFolder folder;
    THttpDownload download;
    download.OutputFileName = folder.file(s(u"VerTrevalia.txt"));
    download.TransferTimeout = 300;

    // Nothing listens on port 1 of the loopback address, so the connection is refused.
    download.URL = s(u"http://127.0.0.1:1/");
    EXPECT_TRUE(download.Read());
    EXPECT_FALSE(QFile::exists(download.OutputFileName));

    download.URL = server.address(s(u"/nunca"));
    bool secondStart = true;
    // Fires 50 ms into the first Read(), while it is still waiting on the silent server; that
    // nested Read() must return false.
    QTimer::singleShot(50, [&] { secondStart = download.Read(); });
    EXPECT_TRUE(download.Read());
    EXPECT_FALSE(secondStart) << "a start while a transfer runs is refused";
    EXPECT_FALSE(QFile::exists(download.OutputFileName));
}

TEST(HttpDownload, AnOversizedEndlessOrStoppedTransferLeavesNoFile)
{
    LocalHttpServer server;
    // 100 * 1024 = 102400 bytes of body, which must leave no file.
    server.responses.insert(s(u"/grande"), LocalHttpServer::ok(QByteArray(100 * 1024, '1')));
    // No Content-Length and a trickling body, so only the 500 ms TotalTimeout can end it.
    server.trickles.insert(s(u"/goteo"), "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n1");
    server.responses.insert(s(u"/lento"), QByteArray());
    const struct
    {
        const char16_t* path;
        bool stop;
    } cases[] = {{u"/grande", false}, {u"/goteo", false}, {u"/lento", true}};
    for (const auto& [path, stop] : cases) {
        TempFolder folder;
        THttpDownload download;
        download.URL = server.address(QString::fromUtf16(path));
        download.OutputFileName = folder.file(s(u"VerTrevalia.txt"));
        download.TotalTimeout = 500;
        if (stop)
            QTimer::singleShot(50, [&download] { download.stop(); });
        download.Read();
        EXPECT_EQ(download.stopped(), stop);
        EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << QString::fromUtf16(path).toStdString();
    }
}
