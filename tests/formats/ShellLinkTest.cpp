/*
 * Tests shellLinkTarget and DestinoAcceso on shortcut bytes that ShortcutBuilder lays out in
 * memory. Each builder setter records a part and ORs its flag bits into m_flags. build then writes
 * the header, the item-ID list, the LinkInfo, the relative and working strings, the extra blocks
 * and an optional environment block, and ends with a zero terminator. Static helpers make single
 * items for an item-ID list. The tests cover each source a target can come from, which source
 * wins, how text encodings are chosen, and truncated or corrupt files, which must give the empty
 * text.
 */
#include "formats/ShellLink.h"

#include "TempFolder.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Writes shortcut files the way Windows lays them out.
class ShortcutBuilder
{
public:
    // Gives a list of size filler bytes, each 0x11, with no real items; when items() is also
    // called, build uses the items instead.
    ShortcutBuilder& idList(int size)
    {
        m_flags |= 0x01;
        m_idListSize = size;
        return *this;
    }
    // An item-ID list of the given items.
    ShortcutBuilder& items(const QList<QByteArray>& items)
    {
        m_flags |= 0x01;
        m_items = items;
        return *this;
    }
    // Sets the LinkInfo bit; linkInfo writes the base only when it is non-empty or a Unicode base
    // is set, but always writes the suffix, even an empty one.
    ShortcutBuilder& localPath(const QByteArray& base, const QByteArray& suffix = {})
    {
        m_flags |= 0x02;
        m_base = base;
        m_suffix = suffix;
        return *this;
    }
    // Also makes linkInfo use the longer header that carries the two Unicode offsets; an ANSI base
    // from localPath is still written beside it.
    ShortcutBuilder& unicodeLocalPath(const QString& base)
    {
        m_flags |= 0x02;
        m_unicodeBase = base;
        return *this;
    }
    // Shares m_suffix with localPath, so whichever of the two is called last sets the suffix.
    ShortcutBuilder& network(const QByteArray& share, const QByteArray& suffix)
    {
        m_flags |= 0x02;
        m_share = share;
        m_suffix = suffix;
        return *this;
    }
    // Written by build as a 16-bit count of UTF-16 units followed by the units, ahead of the
    // working folder when both are set.
    ShortcutBuilder& relativePath(const QString& path)
    {
        m_flags |= 0x08 | 0x80;
        m_relative = path;
        return *this;
    }
    ShortcutBuilder& workingFolder(const QString& path)
    {
        m_flags |= 0x10 | 0x80;
        m_working = path;
        return *this;
    }
    // The block that names the known folder the item-ID list passes through, and the offset in
    // the list of the item below it.
    ShortcutBuilder& knownFolderBlock(const char* idHex, quint32 childOffset)
    {
        // The offset counts bytes from the start of the list: in the library case, 2 + 18 skips
        // the first item's 2-byte size and its 18 bytes, and so points at the second item.
        QByteArray body = QByteArray::fromHex(idHex);
        u32(body, childOffset);
        return block(0xA000000B, body);
    }
    // Sets no flag bit; build appends this block after every other block.
    ShortcutBuilder& environmentPath(const QString& path)
    {
        m_environment = path;
        return *this;
    }
    // Sets 0x100 on its own; the LinkInfo from localPath is still written, and the test expects
    // the reader to pass over it under this bit.
    ShortcutBuilder& forceNoLinkInfo()
    {
        m_flags |= 0x100;
        return *this;
    }
    // A working folder whose length runs past the end of the file.
    ShortcutBuilder& brokenWorkingFolder()
    {
        // Sets 0x10 without the 0x80 that workingFolder adds; build writes a count of 0x7FFF
        // followed by only two characters, then stops with no blocks and no terminator.
        m_flags |= 0x10;
        m_brokenWorkingFolder = true;
        return *this;
    }
    // The target's path as the shell records it in a property store block.
    ShortcutBuilder& propertyStorePath(const QString& path)
    {
        // The value starts with a size byte that is overwritten at the end. For a path of 4
        // characters it holds 4+4+1+2+2+4 = 17 bytes of fields, then 8 bytes of text and 2 of
        // terminator, 27 in all. That is padded to 28, so value[0] becomes 28.
        QByteArray value;
        u32(value, 0);
        u32(value, 2);
        value.append('\0');
        u16(value, 0x1F);
        u16(value, 0);
        u32(value, quint32(path.size() + 1));
        value.append(reinterpret_cast<const char*>(path.utf16()), path.size() * 2).append(2, '\0');
        value.append(QByteArray((4 - value.size() % 4) % 4, '\0'));
        value[0] = char(value.size());
        QByteArray storage;
        u32(storage, quint32(24 + value.size() + 4));
        u32(storage, 0x53505331);
        storage.append(QByteArray::fromHex("FCB3B4B9512B424AB5D8324146AFCF25")).append(value);
        u32(storage, 0);
        u32(storage, 0);
        return block(0xA0000009, storage);
    }
    // An installer's advertised shortcut.
    ShortcutBuilder& advertised()
    {
        // Sets 0x1000 and appends a block of 0x314 bytes in all: the 8-byte size and signature,
        // then zeros.
        m_flags |= 0x1000;
        return block(0xA0000006, QByteArray(0x314 - 8, '\0'));
    }

    // The header is 0x4C bytes: its own size, a 16-byte class id starting at offset 4, the flags,
    // then zeros up to 0x4C.
    QByteArray build() const
    {
        QByteArray out;
        u32(out, 0x4C);
        out.append(QByteArray::fromHex("0114020000000000C000000000000046"));
        u32(out, m_flags);
        out.append(QByteArray(0x4C - out.size(), '\0'));
        // Each item goes behind a 16-bit size that counts those two bytes too, and a zero size
        // ends the list; the list's total size goes first.
        if (m_flags & 0x01 && !m_items.isEmpty()) {
            QByteArray list;
            for (const QByteArray& item : m_items) {
                u16(list, quint16(item.size() + 2));
                list.append(item);
            }
            u16(list, 0);
            u16(out, quint16(list.size()));
            out.append(list);
        } else if (m_flags & 0x01) {
            u16(out, quint16(m_idListSize));
            out.append(QByteArray(m_idListSize, '\x11'));
        }
        if (m_flags & 0x02)
            out.append(linkInfo());
        // Each string is written only if non-empty, the relative path before the working folder.
        for (const QString* text : {&m_relative, &m_working}) {
            if (!text->isEmpty()) {
                u16(out, quint16(text->size()));
                out.append(reinterpret_cast<const char*>(text->utf16()), text->size() * 2);
            }
        }
        // The file ends here, so the 0x7FFF count runs far past its end.
        if (m_brokenWorkingFolder) {
            u16(out, 0x7FFF);
            out.append("C\0:\0", 4);
            return out;
        }
        out.append(m_blocks);
        // The block is 8 + 260 + 520 = 0x314 bytes: the text in Latin-1 and then in UTF-16, each
        // zero-padded or cut to its field.
        if (!m_environment.isEmpty()) {
            u32(out, 0x314);
            u32(out, 0xA0000001);
            QByteArray ansi = m_environment.toLatin1();
            ansi.resize(260, '\0');
            QByteArray wide(reinterpret_cast<const char*>(m_environment.utf16()), m_environment.size() * 2);
            wide.resize(520, '\0');
            out.append(ansi).append(wide);
        }
        // A zero size ends the list of extra blocks.
        u32(out, 0);
        return out;
    }

    // The item of a root folder with its class id in the file's byte order.
    static QByteArray rootItem(const char* clsidHex)
    {
        // 2 bytes, then the 16 class id bytes: 18 bytes in all before build adds the size.
        return QByteArray("\x1F\x50", 2) + QByteArray::fromHex(clsidHex);
    }
    static QByteArray computer() { return rootItem("E04FD020EA3A6910A2D808002B30309D"); }
    // A known folder named by its id, in the file's byte order.
    static QByteArray knownFolder(const char* idHex)
    {
        // The 0x2E byte and a zero byte, then the 16 id bytes.
        return QByteArray("\x2E\x00", 2) + QByteArray::fromHex(idHex);
    }
    static QByteArray userFolder() { return rootItem("471A0359723FA74489C55595FE6B30EE"); }
    static QByteArray volume(const QByteArray& drive)
    {
        // The 0x2F byte, the drive text as given, then 20 zero bytes.
        QByteArray item("\x2F", 1);
        item.append(drive).append(QByteArray(20, '\0'));
        return item;
    }
    // A folder or file entry: its short ANSI name and, from extension version 3 on, the long
    // Unicode name in an extension block laid out as that version lays it.
    static QByteArray entry(const QByteArray& shortName, const QString& longName = {}, int version = 9)
    {
        // Example: entry("DOWNLO~1", "Downloads", 7) has 2+10+8+1 = 21 bytes, padded to 22, so
        // blockStart is 22. The block holds 8 header bytes, is padded to 38, adds 18 bytes of name
        // and 2 of terminator, then 2 bytes holding 24. That makes 60 bytes, and 60 goes into the
        // block's first two bytes.
        QByteArray item("\x31\x00", 2);
        item.append(QByteArray(10, '\0'));
        item.append(shortName).append('\0');
        if (item.size() % 2)
            item.append('\0');
        if (longName.isEmpty())
            return item;
        const qsizetype blockStart = item.size();
        QByteArray block;
        u16(block, 0);
        u16(block, quint16(version));
        u32(block, 0xBEEF0004);
        const int nameOffset = version >= 9 ? 46 : version == 8 ? 42 : version == 7 ? 38 : 20;
        block.append(QByteArray(nameOffset - block.size(), '\0'));
        block.append(reinterpret_cast<const char*>(longName.utf16()), longName.size() * 2).append(2, '\0');
        u16(block, quint16(blockStart + 2));
        block[0] = char(block.size() & 0xFF);
        block[1] = char(block.size() >> 8);
        return item + block;
    }

private:
    // Each block is its total size, counting the 8 bytes of size and signature, then the
    // signature, then the body; blocks keep the order of the calls.
    ShortcutBuilder& block(quint32 signature, const QByteArray& body)
    {
        u32(m_blocks, quint32(8 + body.size()));
        u32(m_blocks, signature);
        m_blocks.append(body);
        return *this;
    }
    // Both helpers write the low byte first.
    static void u16(QByteArray& out, quint16 v) { out.append(char(v & 0xFF)).append(char(v >> 8)); }
    static void u32(QByteArray& out, quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            out.append(char(v >> (8 * i) & 0xFF));
    }

    QByteArray linkInfo() const
    {
        const bool unicode = !m_unicodeBase.isEmpty();
        // Every offset counts from the start of the LinkInfo. For localPath("C:\\a.txt") the
        // header is 0x1C and the volume id takes 0x11 bytes, so the base sits at 0x2D. Its 8
        // characters and terminator then put the suffix at 0x36.
        const quint32 headerSize = unicode ? 0x24 : 0x1C;
        QByteArray body;
        quint32 flags = 0;
        quint32 baseOffset = 0, networkOffset = 0, suffixOffset = 0, unicodeBaseOffset = 0,
                unicodeSuffixOffset = 0;
        auto offset = [&] { return headerSize + quint32(body.size()); };
        if (!m_base.isEmpty() || unicode) {
            flags |= 1;
            u32(body, 0x11); // a volume id of no interest here
            body.append(QByteArray(0x0D, '\0'));
            baseOffset = offset();
            body.append(m_base).append('\0');
        }
        // The share block's header is 0x14 bytes; its size adds the name and terminator, and the
        // name offset 0x14 points just past that header.
        if (!m_share.isEmpty()) {
            flags |= 2;
            networkOffset = offset();
            QByteArray block;
            u32(block, 0x14 + quint32(m_share.size()) + 1);
            u32(block, 0);
            u32(block, 0x14);
            u32(block, 0);
            u32(block, 0);
            block.append(m_share).append('\0');
            body.append(block);
        }
        // The suffix is written whatever the flags, an empty one as a lone terminator.
        suffixOffset = offset();
        body.append(m_suffix).append('\0');
        if (unicode) {
            unicodeBaseOffset = offset();
            body.append(reinterpret_cast<const char*>(m_unicodeBase.utf16()), m_unicodeBase.size() * 2);
            body.append(2, '\0');
            unicodeSuffixOffset = offset();
            body.append(2, '\0');
        }
        QByteArray info;
        u32(info, headerSize + quint32(body.size()));
        u32(info, headerSize);
        u32(info, flags);
        // The volume id sits right after the header when a base was written; otherwise this offset
        // is zero.
        u32(info, flags & 1 ? headerSize : 0);
        u32(info, baseOffset);
        u32(info, networkOffset);
        u32(info, suffixOffset);
        if (unicode) {
            u32(info, unicodeBaseOffset);
            u32(info, unicodeSuffixOffset);
        }
        return info + body;
    }

    quint32 m_flags = 0;
    int m_idListSize = 0;
    QList<QByteArray> m_items;
    QByteArray m_base, m_suffix, m_share, m_blocks;
    bool m_brokenWorkingFolder = false;
    QString m_unicodeBase, m_relative, m_working, m_environment;
};

} // namespace

// The first shortcut puts a filler item-ID list before the LinkInfo, which the reader must step
// over. In the second, the base ends in a backslash, so base and suffix join as they are, and the
// suffix's non-ASCII byte must come out as ñ.
TEST(ShellLink, ReadsTheLocalBasePathAndSuffix)
{
    EXPECT_EQ(shellLinkTarget(ShortcutBuilder().idList(0x14).localPath("C:\\test\\a.txt").build(), {}),
        QStringLiteral("C:\\test\\a.txt"));
    EXPECT_EQ(shellLinkTarget(ShortcutBuilder().localPath("C:\\datos\\", "a\xF1o.doc").build(), {}),
        QStringLiteral("C:\\datos\\año.doc"));
}

// The ANSI base and the Unicode base differ, and the expected target is the Unicode one.
TEST(ShellLink, PrefersTheUnicodeBasePath)
{
    const QString path = QStringLiteral("C:\\Dokumente\\Привет.txt");
    EXPECT_EQ(shellLinkTarget(
                  ShortcutBuilder().localPath("C:\\DOKUME~1\\????.txt").unicodeLocalPath(path).build(), {}),
        path);
}

// cmd spells a drive and three short names. cyrillic uses extension versions 3 and 8, so the
// reader must find long names at offset 20 and at offset 42 of their blocks.
TEST(ShellLink, ReadsThePathTheItemIdListSpells)
{
    using B = ShortcutBuilder;
    const QList<QByteArray> cmd {
        B::computer(), B::volume("C:\\"), B::entry("WINDOWS"), B::entry("System32"), B::entry("cmd.exe")};
    const QList<QByteArray> cyrillic {B::computer(), B::volume("C:\\"),
        B::entry("DOKUME~1", QStringLiteral("Документы"), 3),
        B::entry("D5B0~1.TXT", QStringLiteral("Отчёт.txt"), 8)};
    const struct
    {
        const char* why;
        QByteArray shortcut;
        QString directory;
        QString target;
    } cases[] = {
        {"only an item-ID list", B().items(cmd).build(), {},
            QStringLiteral("C:\\WINDOWS\\System32\\cmd.exe")},
        {"a drive alone", B().items({B::computer(), B::volume("D:\\")}).build(), {}, QStringLiteral("D:\\")},
        {"the user's folder",
            B().items({B::userFolder(), B::entry("DOWNLO~1", QStringLiteral("Downloads"), 7)}).build(), {},
            QStringLiteral("%USERPROFILE%\\Downloads")},
        {"Unicode names over the ANSI LinkInfo path",
            B().items(cyrillic).localPath("C:\\?????????\\?????.txt").build(), {},
            QStringLiteral("C:\\Документы\\Отчёт.txt")},
        {"an ASCII LinkInfo path as it is",
            B().items(cmd).localPath("C:\\Windows\\system32\\cmd.exe").build(), {},
            QStringLiteral("C:\\Windows\\system32\\cmd.exe")},
        {"the item-ID list before the relative path",
            B().items(cmd).relativePath(QStringLiteral("..\\cmd.exe")).build(), QStringLiteral("C:\\x"),
            QStringLiteral("C:\\WINDOWS\\System32\\cmd.exe")},
        {"a list naming no path gives way to the relative path",
            B().items({B::rootItem("2100000000000000C000000000000046")})
                .relativePath(QStringLiteral("b.txt"))
                .build(),
            QStringLiteral("D:\\x"), QStringLiteral("D:\\x\\b.txt")},
    };
    // The folder argument matters only when the relative path is used; in the sixth case it is
    // ignored because the list names a path.
    for (const auto& c : cases)
        EXPECT_EQ(shellLinkTarget(c.shortcut, c.directory), c.target) << c.why;
}

// The inputs copy layouts real shortcuts use: known folders inside the list, a working folder cut
// short, ANSI paths outside Windows-1252, property store, known folder and advertised blocks, and
// a control character in a path.
TEST(ShellLink, ReadsWhatRealShortcutsHold)
{
    using B = ShortcutBuilder;
    const QByteArray downloads = B::knownFolder("90E24D373F126545916439C4925E467B");
    const QByteArray programFiles = B::knownFolder("B6635E90BFC14E49B29C65B732D3D21A");
    const QString cyrillic = QStringLiteral("C:\\Документы\\Отчёт.txt");
    // The bytes that the working-folder case expects to read as cyrillic. Three cases check what
    // settles their code page: a property store, a Unicode working folder, or a Unicode relative
    // path.
    const QByteArray cp1251
        = QByteArray("C:\\\xC4\xEE\xEA\xF3\xEC\xE5\xED\xF2\xFB\\\xCE\xF2\xF7\xB8\xF2.txt");
    const struct
    {
        const char* why;
        QByteArray shortcut;
        QString target;
    } cases[] = {
        {"Downloads by its id", B().items({downloads}).build(), QStringLiteral("%USERPROFILE%\\Downloads")},
        {"a file in Downloads below Computer",
            B().items({B::computer(), downloads, B::entry("INFORM~1.PDF", QStringLiteral("informe.pdf"))})
                .build(),
            QStringLiteral("%USERPROFILE%\\Downloads\\informe.pdf")},
        {"a known folder after the user's folder", B().items({B::userFolder(), downloads}).build(),
            QStringLiteral("%USERPROFILE%\\Downloads")},
        {"Program Files", B().items({programFiles, B::entry("App"), B::entry("app.exe")}).build(),
            QStringLiteral("%ProgramFiles%\\App\\app.exe")},
        {"an unknown folder id names no path",
            B().items({B::knownFolder("00112233445566778899AABBCCDDEEFF")}).build(), QString()},
        {"a working folder past the end keeps the target",
            B().localPath("C:\\test\\a.txt").brokenWorkingFolder().build(),
            QStringLiteral("C:\\test\\a.txt")},
        {"a Cyrillic ANSI path gives way to the property store",
            B().localPath(cp1251).propertyStorePath(cyrillic).build(), cyrillic},
        {"a Cyrillic ANSI path read in the code page its working folder agrees with",
            B().localPath(cp1251).workingFolder(QStringLiteral("C:\\Документы")).build(), cyrillic},
        {"a Cyrillic ANSI base and suffix, with a relative path in Unicode",
            B().localPath("C:\\\xC4\xE8\xEC\xE0\\", "notas.txt")
                .relativePath(QStringLiteral("..\\Дима\\notas.txt"))
                .build(),
            QStringLiteral("C:\\Дима\\notas.txt")},
        {"a Latin ANSI path stays Windows-1252 with nothing to agree with",
            B().localPath("C:\\Informaci\xF3n\\a.txt").build(), QStringLiteral("C:\\Información\\a.txt")},
        {"a known folder named by the list's block, past items of a library",
            B().items({B::rootItem("7B0DB17DA3E8D94A9E7F2F1E4C3B2A10"),
                          B::entry("INFORM~1.DOC", QStringLiteral("informe.docx"))})
                .knownFolderBlock("BA8F0D4525ADD01198A80800361B1103", 2 + 18)
                .relativePath(QStringLiteral(".\\informe.docx"))
                .build(),
            QStringLiteral("%USERPROFILE%\\Documents\\informe.docx")},
        {"an advertised shortcut has no target",
            B().localPath("C:\\Windows\\Installer\\{X}\\icon.exe").advertised().build(), QString()},
        {"control characters are no target", B().localPath("C:\\a\x01b.txt").build(), QString()},
    };
    // No folder is passed, so the library case must take its folder from the known folder block
    // rather than from the relative path.
    for (const auto& c : cases)
        EXPECT_EQ(shellLinkTarget(c.shortcut, {}), c.target) << c.why;
}

TEST(ShellLink, ReadsANetworkShare)
{
    // Share and suffix are joined with one backslash, since the suffix does not start with one.
    EXPECT_EQ(
        shellLinkTarget(ShortcutBuilder().network("\\\\servidor\\compartido", "informes\\a.pdf").build(), {}),
        QStringLiteral("\\\\servidor\\compartido\\informes\\a.pdf"));
}

TEST(ShellLink, FallsBackToTheEnvironmentBlockThenTheRelativePath)
{
    // The environment block wins over a relative path. Without one, the relative path is resolved
    // against the folder with "." and ".." collapsed, and the folder's own separator is kept. For
    // example, C:\Users\ana\Escritorio with .\..\docs\x.txt gives C:\Users\ana\docs\x.txt.
    EXPECT_EQ(shellLinkTarget(ShortcutBuilder()
                                  .environmentPath(QStringLiteral("%WINDIR%\\notepad.exe"))
                                  .relativePath(QStringLiteral("..\\x.txt"))
                                  .build(),
                  {}),
        QStringLiteral("%WINDIR%\\notepad.exe"));
    EXPECT_EQ(shellLinkTarget(ShortcutBuilder().relativePath(QStringLiteral(".\\..\\docs\\x.txt")).build(),
                  QStringLiteral("C:\\Users\\ana\\Escritorio")),
        QStringLiteral("C:\\Users\\ana\\docs\\x.txt"));
    EXPECT_EQ(shellLinkTarget(ShortcutBuilder().relativePath(QStringLiteral("..\\docs\\x.txt")).build(),
                  QStringLiteral("/home/ana/Escritorio")),
        QStringLiteral("/home/ana/docs/x.txt"));
    // Link information that is to be ignored gives way to the relative path.
    EXPECT_EQ(shellLinkTarget(ShortcutBuilder()
                                  .localPath("C:\\a.txt")
                                  .forceNoLinkInfo()
                                  .relativePath(QStringLiteral("b.txt"))
                                  .build(),
                  QStringLiteral("D:\\x")),
        QStringLiteral("D:\\x\\b.txt"));
}

TEST(ShellLink, MalformedFilesGiveTheEmptyText)
{
    const QByteArray good = ShortcutBuilder().idList(0x30).localPath("C:\\test\\a.txt").build();
    // Every cut short of the last four bytes must fail; those four bytes are the zero that ends
    // the extra blocks.
    for (int length = 0; length < good.size() - 4; ++length)
        EXPECT_EQ(shellLinkTarget(good.left(length), {}), QString()) << "cut at " << length;

    QByteArray wrongClass = good;
    // Offset 4 is the first byte of the header's class id.
    wrongClass[4] = '\x02';
    EXPECT_EQ(shellLinkTarget(wrongClass, {}), QString());

    QByteArray hugeIdList = good;
    // Offsets 0x4C and 0x4D hold the item-ID list's size, here made 0xFFFF, far past the file's
    // end.
    hugeIdList[0x4C] = '\xFF';
    hugeIdList[0x4D] = '\xFF';
    EXPECT_EQ(shellLinkTarget(hugeIdList, {}), QString());

    QByteArray hugeOffsets = good;
    // The LinkInfo follows the header, the 2-byte list size and the 0x30 filler bytes; its bytes
    // 16 to 27 are the base, network and suffix offsets, each set to 0x7F7F7F7F.
    const int info = 0x4C + 2 + 0x30;
    for (int at = info + 16; at < info + 28; ++at)
        hugeOffsets[at] = '\x7F';
    EXPECT_EQ(shellLinkTarget(hugeOffsets, {}), QString());

    // An Internet shortcut's text must not read as a shell link.
    EXPECT_EQ(shellLinkTarget(QByteArray("[InternetShortcut]\r\nURL=http://a.b\r\n"), {}), QString());
}

TEST(ShellLink, DestinoAccesoReadsAFile)
{
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Notas.lnk"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ShortcutBuilder().relativePath(QStringLiteral("notas.txt")).build());
    file.close();
    // The relative target is resolved against the folder that holds the shortcut file; a file that
    // does not exist gives the empty text.
    EXPECT_EQ(DestinoAcceso(path), folder.file(QStringLiteral("notas.txt")));
    EXPECT_EQ(DestinoAcceso(folder.file(QStringLiteral("no-existe.lnk"))), QString());
}

TEST(ShellLink, ReadsTheSeedFilesOfTheFuzzCorpus)
{
    // The macro expands to a string literal with forward slashes; names are appended after
    // conversion to native separators.
    const QString corpus = QDir::toNativeSeparators(QStringLiteral(TREVALIA_SHELLLINK_CORPUS "/"));
    const std::pair<const char*, QString> seeds[] = {
        {"local.lnk", QStringLiteral("C:\\test\\a.txt")},
        {"suffix.lnk", QStringLiteral("C:\\datos\\año.doc")},
        {"unicode.lnk", QStringLiteral("C:\\Datos\\Ñandú.txt")},
        {"network.lnk", QStringLiteral("\\\\servidor\\comun\\informes\\a.pdf")},
        {"environment.lnk", QStringLiteral("%WINDIR%\\notepad.exe")},
        {"idlist-only.lnk", QStringLiteral("C:\\WINDOWS\\System32\\cmd.exe")},
        {"idlist-userfolder.lnk", QStringLiteral("%USERPROFILE%\\Downloads")},
        {"idlist-unicode.lnk", QStringLiteral("C:\\Документы\\Отчёт.txt")},
        {"idlist-knownfolder.lnk", QStringLiteral("%USERPROFILE%\\Downloads\\informe.pdf")},
        {"propertystore-cyrillic.lnk", QStringLiteral("C:\\Документы\\Отчёт.txt")},
        {"advertised.lnk", QString()},
    };
    // For the relative seed, section(u'/', 0, -2) drops the corpus folder's last part, so the
    // expected target is a docs folder beside the corpus folder.
    for (const auto& [name, target] : seeds)
        EXPECT_EQ(DestinoAcceso(corpus + QString::fromLatin1(name)), target) << name;
    // The relative target is taken against the shortcut's own folder.
    EXPECT_EQ(DestinoAcceso(corpus + QStringLiteral("relative.lnk")),
        QDir::toNativeSeparators(
            QStringLiteral(TREVALIA_SHELLLINK_CORPUS).section(u'/', 0, -2) + QStringLiteral("/docs/x.txt")));
}
