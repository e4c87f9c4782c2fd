#include "catalogue/LinkExport.h"

#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"

#include "FakePlatform.h"
#include "TempFolder.h"
#include "TestText.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QScopeGuard>

#include <ctime>

#include <gtest/gtest.h>

// Folders go out in the order their first link stands in the list, each with its links in
// the list's order, whatever the ids are like; a link deleted meanwhile is left out. Dates are
// the stored local time in seconds since the epoch, also where local time is not UTC.
TEST(LinkExport, FoldersAndLinksFollowTheList)
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "UTC-1");
    tzset();
    const auto restore = qScopeGuard([&zone] {
        zone.isNull() ? qunsetenv("TZ") : qputenv("TZ", zone);
        tzset();
    });
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path());
    GroupTable(md.Enlaces()).insert({s(u"A"), s(u"Primero")});
    const QDateTime stamp = QDateTime::fromString(s(u"2026-03-29T01:30:00"), Qt::ISODate);
    std::vector<qint64> ids;
    for (const auto& [title, group] : {std::pair {s(u"BORRADO"), s(u"A")}, {s(u"CUATRO"), s(u"A")},
             {s(u"TRES"), QString()}, {s(u"DOS"), s(u"A")}, {s(u"UNO"), QString()}})
        ids.push_back(LinkTable(md.Enlaces())
                          .insert({0, title, s(u"https://x.es/"), group, s(u"000"), {}, {}, stamp, {}, 1}));
    LinkTable(md.Enlaces()).remove(ids.front());
    for (const bool sparse : {false, true}) {
        if (sparse) {
            md.Enlaces().execute(s(u"UPDATE direcciones SET id = 1000000000000 WHERE id = ?"), {ids[1]});
            ids[1] = 1000000000000;
        }
        QBuffer file;
        file.open(QIODevice::WriteOnly);
        EXPECT_EQ(exportLinks(md.Enlaces(), ids, file, platform.now()), 4);
        QStringList written;
        static const QRegularExpression entry(s(u"<H3[^>]*>([^<]*)</H3>|\">([^<]*)</A>"));
        for (const QRegularExpressionMatch& match : entry.globalMatch(QString::fromUtf8(file.data())))
            written << (match.captured(1).isEmpty() ? match.captured(2) : s(u"[%1]").arg(match.captured(1)));
        EXPECT_EQ(written,
            QStringList({s(u"[Primero]"), s(u"CUATRO"), s(u"DOS"), s(u"[SIN GRUPO]"), s(u"TRES"), s(u"UNO")}))
            << sparse;
        EXPECT_TRUE(file.data().contains("ADD_DATE=\"1774744200\""))
            << "01:30 of 2026-03-29 an hour east of UTC";
    }
}

// A text may hold anything the store takes, a NUL among it (imported before titles were
// cleaned): the link goes out whole, without the characters HTML cannot hold.
TEST(LinkExport, ALinkGoesOutWholeWhateverItsTextHolds)
{
    TempFolder folder;
    FakePlatform platform;
    TMD md(platform, folder.path());
    const QString title = s(u"CON") + QChar(0) + s(u"NULO\x01");
    const qint64 id = LinkTable(md.Enlaces())
                          .insert({0, title, s(u"https://nulo.es/"), {}, s(u"000"), {}, {}, {}, {}, 1});
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    EXPECT_EQ(exportLinks(md.Enlaces(), {id}, file, platform.now()), 1);
    EXPECT_TRUE(file.data().contains("<A HREF=\"https://nulo.es/\" ADD_DATE=\"0\">CONNULO</A>"))
        << file.data().constData();
}
