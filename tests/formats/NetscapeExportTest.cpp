#include "formats/NetscapeExport.h"
#include "formats/Bookmarks.h"

#include "TestText.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(NetscapeExport, WhatIsWrittenReadsBackAsItWas)
{
    const QList<ExportedLink> links {
        {s(u"PREDICCIÓN <AEMET> & \"TIEMPO\""), s(u"https://aemet.es/?a=1&b=\"2\""),
            QDateTime::fromSecsSinceEpoch(1700000000)},
        {s(u"天气预报 😀"), s(u"https://例子.中国/路径"), {}},
        {s(u"JAVASCRIPT"), s(u"javascript:if(innerWidth>0)alert('x')"), {}},
    };
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    NetscapeWriter writer(file, QDateTime::fromSecsSinceEpoch(1765000000));
    writer.beginFolder(s(u"Páginas & más"));
    for (const ExportedLink& link : links)
        writer.link(link);
    writer.endFolder();
    writer.beginFolder(s(u"SIN GRUPO"));
    writer.endFolder();
    writer.finish();
    file.close();

    EXPECT_TRUE(file.data().contains("<DT><H3 ADD_DATE=\"1765000000\" LAST_MODIFIED=\"1765000000\">"))
        << "folders as browsers write them, stamped with the time given";
    EXPECT_TRUE(file.data().contains("ADD_DATE=\"1700000000\">PREDICCI"));
    const QList<Bookmark> read = readNetscapeBookmarks(file.data());
    ASSERT_EQ(read.size(), links.size());
    for (qsizetype i = 0; i < links.size(); ++i) {
        EXPECT_EQ(read.at(i).title, links.at(i).title);
        EXPECT_EQ(read.at(i).address, links.at(i).address);
    }
}

TEST(NetscapeExport, LocalPathsBecomeFileAddresses)
{
    const std::pair<const char16_t*, const char16_t*> cases[] {
        {u"C:\\Documentos\\Cartas\\enero 2026.doc", u"file:///C:/Documentos/Cartas/enero%202026.doc"},
        {u"\\\\servidor\\comun\\informes\\año.pdf", u"file://servidor/comun/informes/a%C3%B1o.pdf"},
        {u"/home/ana/Música/lista #1.m3u", u"file:///home/ana/M%C3%BAsica/lista%20%231.m3u"},
        {u"https://ejemplo.es/a b?x=1&y=2", u"https://ejemplo.es/a b?x=1&y=2"},
        {u"%USERPROFILE%\\Downloads", u"%USERPROFILE%\\Downloads"},
    };
    for (const auto& [address, written] : cases)
        EXPECT_EQ(browserAddress(QString::fromUtf16(address)), QString::fromUtf16(written));
}
