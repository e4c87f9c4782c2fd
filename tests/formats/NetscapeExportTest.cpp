/*
 * Writes one small bookmark set through NetscapeWriter and XbelWriter and checks pieces of the
 * markup. It then reads each output back with the program's own readers, expecting the same titles
 * and addresses in the same order. The XBEL output is also validated against the XBEL 1.0 DTD when
 * xmllint is installed. browserAddress is checked separately for how it turns local paths into
 * file addresses.
 */
#include "formats/NetscapeExport.h"
#include "formats/Bookmarks.h"

#include "TestText.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <gtest/gtest.h>

namespace {

// The links carry characters both formats must escape (<, >, & and both quotes), non-ASCII text
// and a non-ASCII host, and a javascript: address with ">" inside.
const QList<ExportedLink> Links {
    {s(u"PREDICCIÓN <AEMET> & \"TIEMPO\" 'hoy'"), s(u"https://aemet.es/?a=1&b=\"2\""),
        QDateTime::fromSecsSinceEpoch(1700000000)},
    {s(u"天气预报 😀"), s(u"https://例子.中国/路径"), {}},
    {s(u"JAVASCRIPT"), s(u"javascript:if(innerWidth>0)alert('x')"), {}},
};

// Writes one folder holding all three links, then an empty folder, then calls finish. The empty
// folder must add nothing on read-back. The buffer is closed before its data is returned.
QByteArray written(BookmarkWriter& writer, QBuffer& file)
{
    writer.beginFolder(s(u"Páginas & más"));
    for (const ExportedLink& link : Links)
        writer.link(link);
    writer.endFolder();
    writer.beginFolder(s(u"SIN GRUPO"));
    writer.endFolder();
    writer.finish();
    file.close();
    return file.data();
}

// Compares titles and addresses pair by pair, so a dropped, added or reordered link fails.
void expectReadBack(const QList<Bookmark>& read)
{
    ASSERT_EQ(read.size(), Links.size());
    for (qsizetype i = 0; i < Links.size(); ++i) {
        EXPECT_EQ(read.at(i).title, Links.at(i).title);
        EXPECT_EQ(read.at(i).address, Links.at(i).address);
    }
}

} // namespace

TEST(NetscapeExport, WhatIsWrittenReadsBackAsItWas)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    NetscapeWriter writer(file, QDateTime::fromSecsSinceEpoch(1765000000));
    const QByteArray html = written(writer, file);
    EXPECT_TRUE(html.contains("<DT><H3 ADD_DATE=\"1765000000\" LAST_MODIFIED=\"1765000000\">"))
        << "folders as browsers write them, stamped with the time given";
    // A link's own date is written as seconds since the epoch, apart from the time given to the
    // writer.
    EXPECT_TRUE(html.contains("ADD_DATE=\"1700000000\">PREDICCI"));
    expectReadBack(readNetscapeBookmarks(html));
}

// XBEL reads back whole through the program's reader, and the XBEL 1.0 DTD (written from its
// published text) accepts it.
TEST(NetscapeExport, XbelReadsBackAndIsValid)
{
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    XbelWriter writer(file);
    const QByteArray xml = written(writer, file);
    // Attribute values escape & and double quotes, and the link's time is written in ISO form in
    // UTC.
    EXPECT_TRUE(xml.contains("<bookmark href=\"https://aemet.es/?a=1&amp;b=&quot;2&quot;\" "
                             "added=\"2023-11-14T22:13:20Z\">"));
    expectReadBack(readXbelBookmarks(xml));

    if (QStandardPaths::findExecutable(s(u"xmllint")).isEmpty())
        GTEST_SKIP() << "xmllint, the validating reader, is not installed here";
    QTemporaryFile saved;
    ASSERT_TRUE(saved.open());
    saved.write(xml);
    saved.close();
    QProcess xmllint;
    // --nonet keeps the validator from fetching anything, and the DTD is read from the test folder
    // named by a compile-time macro.
    xmllint.start(s(u"xmllint"),
        {s(u"--noout"), s(u"--nonet"), s(u"--dtdvalid"),
            QStringLiteral(TREVALIA_FORMATS_TEST_DIR "/xbel-1.0.dtd"), saved.fileName()});
    ASSERT_TRUE(xmllint.waitForFinished(30000));
    EXPECT_EQ(xmllint.exitCode(), 0) << xmllint.readAllStandardError().toStdString();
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
