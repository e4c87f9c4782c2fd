/*
 * Tests TFileFinder over a small tree built in SetUp. The fixture's find() runs a recursive search
 * with a directory and a filter, and returns the found paths with the temp folder's prefix cut
 * off. Cases check mask lists split on semicolons, case-insensitive matching, the ? and *
 * wildcards, and the order of visits: a folder's files before its subfolders, as the expected
 * lists show. Other cases cover a trailing separator, an empty or missing folder, a symlink loop
 * and OnFolder's abort.
 */
#include "components/FileFinder.h"

#include "TempFolder.h"
#include "TestText.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

class FileFinder : public ::testing::Test
{
protected:
    // F/{b,A,A/x} with files in each, a hidden one, and a folder whose name matches masks.
    void SetUp() override
    {
        // The folder viejo.url matches *.url but is never returned itself, and the hidden
        // .oculto.url is found like any other file.
        for (const char16_t* path : {u"F/b/z.url", u"F/b/Nota.TXT", u"F/A/uno.url", u"F/A/x/dos.URL",
                 u"F/raiz.url", u"F/.oculto.url", u"F/viejo.url/dentro.txt"})
            touch(s(path));
    }

    void touch(const QString& relative)
    {
        const QString path = folder.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Opening for writing creates the file empty; it closes when file goes out of scope.
        file.open(QIODevice::WriteOnly);
    }

    QStringList find(const QString& directory, const QString& filter)
    {
        TFileFinder finder;
        finder.Directory = directory;
        finder.Filter = filter;
        finder.Recurse = true;
        finder.Execute();
        QStringList relative;
        for (const QString& found : finder.FoundFiles())
            relative << found.mid(folder.path().size());
        return relative;
    }

    TempFolder folder;
};

} // namespace

TEST_F(FileFinder, VisitsFoldersInPathOrderAndTakesEveryMask)
{
    const QStringList everything {native(u"F/.oculto.url"), native(u"F/raiz.url"), native(u"F/A/uno.url"),
        native(u"F/A/x/dos.URL"), native(u"F/b/Nota.TXT"), native(u"F/b/z.url"),
        native(u"F/viejo.url/dentro.txt")};
    const struct
    {
        const char16_t* filter;
        QStringList found;
    } cases[] = {
        {u"*.*", everything},
        {u" *.url ; ; NOTA.txt ",
            {native(u"F/.oculto.url"), native(u"F/raiz.url"), native(u"F/A/uno.url"),
                native(u"F/A/x/dos.URL"), native(u"F/b/Nota.TXT"), native(u"F/b/z.url")}},
        {u"*.url;*.URL",
            {native(u"F/.oculto.url"), native(u"F/raiz.url"), native(u"F/A/uno.url"),
                native(u"F/A/x/dos.URL"), native(u"F/b/z.url")}},
        {u"d?s.url", {native(u"F/A/x/dos.URL")}},
        {u"*o*.URL", {native(u"F/.oculto.url"), native(u"F/A/uno.url"), native(u"F/A/x/dos.URL")}},
        {u"u*o.url", {native(u"F/A/uno.url")}},
        {u"*.ur", {}},
        {u";", {}},
        {u"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find(folder.file(s(u"F")), QString::fromUtf16(c.filter)), c.found)
            << QString::fromUtf16(c.filter).toStdString();
    EXPECT_EQ(find(folder.file(native(u"F/")), s(u"*.*")), everything)
        << "a trailing separator changes nothing";
}

TEST_F(FileFinder, NothingIsFoundWithoutAFolderAndLinksToFoldersAreNotFollowed)
{
    EXPECT_EQ(find(QString(), s(u"*.*")), QStringList());
    EXPECT_EQ(find(folder.file(s(u"no-existe")), s(u"*.*")), QStringList());
    // F/A/bucle links back to F; the search of F/A still finds only its two files, so the loop is
    // not entered.
    ASSERT_TRUE(QFile::link(folder.file(s(u"F")), folder.file(native(u"F/A/bucle"))));
    EXPECT_EQ(find(folder.file(native(u"F/A")), s(u"*.url")),
        QStringList({native(u"F/A/uno.url"), native(u"F/A/x/dos.URL")}));

    TFileFinder finder;
    finder.Directory = folder.file(s(u"F"));
    finder.Recurse = true;
    int folders = 0;
    // Aborts on the second folder visited, so only F's own two files, .oculto.url and raiz.url,
    // are counted.
    finder.OnFolder = [&folders](const QString&, bool& abort) { abort = ++folders == 2; };
    finder.Execute();
    EXPECT_EQ(finder.FoundFiles().size(), 2) << "only the first folder was listed";
}
