/*
 * Tests of LocalFiles: read returns a refusal and no bytes for a file over its limit, a folder, a
 * pipe, an endless device or a missing path, while regularFileSize answers only for existing
 * regular files. A second test makes a file whose name bytes are not UTF-8 and checks that list,
 * read and the native name conversion handle it.
 */
#include "platform/LocalFiles.h"

#include "TempFolder.h"
#include "TestSystem.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

TEST(LocalFiles, ReadsOnlyRegularFilesWithinTheirBound)
{
    TempFolder folder;
    QFile small(folder.file(QStringLiteral("a.url")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    // These 19 bytes are what the limits below are measured against: 100 is accepted and 5 gives
    // TooLarge.
    small.write("URL=https://a.es/\r\n");
    small.close();

    struct Case
    {
        QString path;
        qint64 limit;
        LocalFiles::Refusal refusal;
    };
    // TooLarge is still a regular file, so its size is expected to be known; NotRegular and
    // Missing are not.
    std::vector<Case> cases {
        {small.fileName(), 100, LocalFiles::Refusal::None},
        {small.fileName(), 5, LocalFiles::Refusal::TooLarge},
        {folder.path(), 100, LocalFiles::Refusal::NotRegular},
        {folder.file(QStringLiteral("no-existe.url")), 100, LocalFiles::Refusal::Missing},
    };
    // Pipes and endless devices, where the file system has them.
    const QString pipe = folder.file(QStringLiteral("tubo.url"));
    // makePipe can fail where the file system has no pipes, and an empty device name means none
    // exists, so these cases are added only when their file exists.
    if (TestSystem::makePipe(pipe))
        cases.push_back({pipe, 100, LocalFiles::Refusal::NotRegular});
    if (const QString device = TestSystem::endlessDevice(); !device.isEmpty())
        cases.push_back({device, 100, LocalFiles::Refusal::NotRegular});
    for (const auto& [path, limit, refusal] : cases) {
        const LocalFiles::Contents contents = LocalFiles::read(path, limit);
        EXPECT_EQ(contents.refusal, refusal) << path.toStdString();
        // Bytes are expected to be empty exactly when read refuses.
        EXPECT_EQ(contents.bytes.isEmpty(), refusal != LocalFiles::Refusal::None) << path.toStdString();
        EXPECT_EQ(LocalFiles::regularFileSize(path).has_value(),
            refusal != LocalFiles::Refusal::NotRegular && refusal != LocalFiles::Refusal::Missing)
            << path.toStdString();
    }
    // The reported size is compared with QFile's own size of the same file.
    EXPECT_EQ(LocalFiles::regularFileSize(small.fileName()), small.size());
}

TEST(LocalFiles, NamesThatAreNotUtf8AreListedAndOpened)
{
    SKIP_WITHOUT_LINUX("File names of any bytes");
    TempFolder folder;
    // The name is built as raw bytes, appending bytes to the encoded folder path, so that no
    // QString conversion touches it.
    const QByteArray latin1 = QFile::encodeName(folder.path()) + "Men\xFA.url";
    // creat takes the byte name unchanged, so the file exists on disk under exactly those bytes.
    const int descriptor = ::creat(latin1.constData(), 0600);
    ASSERT_GE(descriptor, 0);
    ASSERT_EQ(::write(descriptor, "x", 1), 1);
    ::close(descriptor);
    // A symbolic link to the folder itself, which the listing must neither count as a file nor
    // descend into.
    QFile::link(folder.path(), folder.file(QStringLiteral("enlace")));

    const LocalFiles::Listing listing = LocalFiles::list(folder.path());
    ASSERT_EQ(listing.files.size(), 1) << "a link to a folder is neither a file nor followed";
    EXPECT_TRUE(listing.folders.isEmpty());
    const QString name = listing.files.first();
    EXPECT_TRUE(LocalFiles::hasForeignBytes(name));
    // Converting the listed name back must give the exact bytes used to create the file, or the
    // file could not be opened again.
    EXPECT_EQ(LocalFiles::toNative(folder.path() + name), latin1);
    EXPECT_EQ(LocalFiles::read(folder.path() + name, 10).bytes, QByteArray("x"));

    // Each sequence must come back byte for byte from fromNative followed by toNative; the hex of
    // the bytes names any sequence that fails.
    for (const QByteArray& bytes : {QByteArray("a\xC3\xB1o"), QByteArray("\xF0\x9F\x98\x80"),
             QByteArray("\xC3"), QByteArray("\xED\xA0\x80"), QByteArray("\xC0\xAF"), QByteArray("\xFF\xFEz")})
        EXPECT_EQ(LocalFiles::toNative(LocalFiles::fromNative(bytes)), bytes) << bytes.toHex().toStdString();
    EXPECT_FALSE(LocalFiles::hasForeignBytes(LocalFiles::fromNative("a\xC3\xB1o")));
}
