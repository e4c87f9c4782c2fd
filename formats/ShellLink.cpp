/*
 * Finds the path a Windows shortcut points at by parsing its bytes, every read going through a
 * bounds-checked Reader. shellLinkTarget walks the header, item-ID list, LinkInfo structure,
 * counted strings and extra data blocks in file order, each section's position found from the size
 * of the one before. The candidate paths it gathers (LinkInfo local or network path, environment
 * block path, item-ID list path, relative path) are ranked by chooseTarget, after ANSI LinkInfo
 * bytes are decoded again in the code page that best matches the shortcut's Unicode strings.
 * DestinoAcceso reads the file under a size cap and passes its folder for relative paths, and
 * shortcutTarget adds file checks and an " (x86)" fallback. Failures give an empty path, or
 * nothing from shortcutTarget, rather than an error.
 */
#include "formats/ShellLink.h"

#include "platform/CodePages.h"
#include "platform/LocalFiles.h"
#include "platform/Paths.h"
#include "store/TextUtils.h"

#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace {

// Bits of the header's flags word at offset 0x14. The string loop in shellLinkTarget visits the
// five string flags in this value order, which must match their order in the file.
enum LinkFlag : quint32 {
    HasLinkTargetIdList = 0x01,
    HasLinkInfo = 0x02,
    HasName = 0x04,
    HasRelativePath = 0x08,
    HasWorkingDir = 0x10,
    HasArguments = 0x20,
    HasIconLocation = 0x40,
    IsUnicode = 0x80,
    ForceNoLinkInfo = 0x100,
    HasDarwinId = 0x1000,
};

// Bits of the LinkInfo flags word at LinkInfo offset 8. The first means a local base path is
// present; the second means a network share and path suffix are present.
enum LinkInfoFlag : quint32 {
    VolumeIdAndLocalBasePath = 0x1,
    CommonNetworkRelativeLinkAndPathSuffix = 0x2,
};

// This is both the value the first header field must hold and the offset where the item-ID list,
// or the next section, begins.
constexpr quint32 HeaderSize = 0x4C;
constexpr quint32 EnvironmentBlockSignature = 0xA0000001;
// This is the least size of an environment block: 8 bytes of size and signature, a 260-byte ANSI
// path field and a 520-byte Unicode one, which makes 788 bytes.
constexpr quint32 EnvironmentBlockSize = 0x314;
constexpr quint32 DarwinBlockSignature = 0xA0000006;
constexpr quint32 PropertyStoreBlockSignature = 0xA0000009;
constexpr quint32 KnownFolderBlockSignature = 0xA000000B;
// The 28 bytes are 8 of size and signature, a 16-byte GUID and a 4-byte child offset, as
// readExtraData reads them.
constexpr quint32 KnownFolderBlockSize = 0x1C;
// The size cap DestinoAcceso passes to LocalFiles::read.
constexpr qsizetype MaximumFileSize = 4 * 1024 * 1024;
// The class id every shortcut header carries at offset 4; shellLinkTarget rejects data without it.
const QUuid LinkClsid(0x00021401, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
// Signature 4 bytes into the extension block that itemName searches for inside a file entry item.
constexpr quint32 FileEntryExtensionSignature = 0xBEEF0004;

// Known folders an item-ID list may name by their id, spelt as the launcher expands them.
struct KnownFolder
{
    QUuid id;
    // Environment variables are left unexpanded here; knownFolder returns the text as Latin-1.
    const char* path;
};
// Several ids map to the same path. Lookup is by exact id, and the first match in this order wins.
const KnownFolder KnownFolders[] {
    {QUuid(0xB4BFCC3A, 0xDB2C, 0x424C, 0xB0, 0x29, 0x7F, 0xE9, 0x9A, 0x87, 0xC6, 0x41),
        "%USERPROFILE%\\Desktop"},
    {QUuid(0xFDD39AD0, 0x238F, 0x46AF, 0xAD, 0xB4, 0x6C, 0x85, 0x48, 0x03, 0x69, 0xC7),
        "%USERPROFILE%\\Documents"},
    {QUuid(0x450D8FBA, 0xAD25, 0x11D0, 0x98, 0xA8, 0x08, 0x00, 0x36, 0x1B, 0x11, 0x03),
        "%USERPROFILE%\\Documents"},
    {QUuid(0xD3162B92, 0x9365, 0x467A, 0x95, 0x6B, 0x92, 0x70, 0x3A, 0xCA, 0x08, 0xAF),
        "%USERPROFILE%\\Documents"},
    {QUuid(0x374DE290, 0x123F, 0x4565, 0x91, 0x64, 0x39, 0xC4, 0x92, 0x5E, 0x46, 0x7B),
        "%USERPROFILE%\\Downloads"},
    {QUuid(0x088E3905, 0x0323, 0x4B02, 0x98, 0x26, 0x5D, 0x99, 0x42, 0x8E, 0x11, 0x5F),
        "%USERPROFILE%\\Downloads"},
    {QUuid(0x4BD8D571, 0x6D19, 0x48D3, 0xBE, 0x97, 0x42, 0x22, 0x20, 0x08, 0x0E, 0x43),
        "%USERPROFILE%\\Music"},
    {QUuid(0x3DFDF296, 0xDBEC, 0x4FB4, 0x81, 0xD1, 0x6A, 0x34, 0x38, 0xBC, 0xF4, 0xDE),
        "%USERPROFILE%\\Music"},
    {QUuid(0x33E28130, 0x4E1E, 0x4676, 0x83, 0x5A, 0x98, 0x39, 0x5C, 0x3B, 0xC3, 0xBB),
        "%USERPROFILE%\\Pictures"},
    {QUuid(0x24AD3AD4, 0xA569, 0x4530, 0x98, 0xE1, 0xAB, 0x02, 0xF9, 0x41, 0x7A, 0xA8),
        "%USERPROFILE%\\Pictures"},
    {QUuid(0x18989B1D, 0x99B5, 0x455B, 0x84, 0x1C, 0xAB, 0x7C, 0x74, 0xE4, 0xDD, 0xFC),
        "%USERPROFILE%\\Videos"},
    {QUuid(0xF86FA3AB, 0x70D2, 0x4FC7, 0x9C, 0x99, 0xFC, 0xBF, 0x05, 0x46, 0x7F, 0x3A),
        "%USERPROFILE%\\Videos"},
    {QUuid(0x1777F761, 0x68AD, 0x4D8A, 0x87, 0xBD, 0x30, 0xB7, 0x59, 0xFA, 0x33, 0xDD),
        "%USERPROFILE%\\Favorites"},
    {QUuid(0x5E6C858F, 0x0E22, 0x4760, 0x9A, 0xFE, 0xEA, 0x33, 0x17, 0xB6, 0x71, 0x73), "%USERPROFILE%"},
    {QUuid(0x59031A47, 0x3F72, 0x44A7, 0x89, 0xC5, 0x55, 0x95, 0xFE, 0x6B, 0x30, 0xEE), "%USERPROFILE%"},
    {QUuid(0x3EB685DB, 0x65F9, 0x4CF6, 0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D), "%APPDATA%"},
    {QUuid(0xF1B32785, 0x6FBA, 0x4FCF, 0x9D, 0x55, 0x7B, 0x8E, 0x7F, 0x15, 0x70, 0x91), "%LOCALAPPDATA%"},
    {QUuid(0xDFDF76A2, 0xC82A, 0x4D63, 0x90, 0x6A, 0x56, 0x44, 0xAC, 0x45, 0x73, 0x85), "%PUBLIC%"},
    {QUuid(0x905E63B6, 0xC1BF, 0x494E, 0xB2, 0x9C, 0x65, 0xB7, 0x32, 0xD3, 0xD2, 0x1A), "%ProgramFiles%"},
    {QUuid(0x7C5A40EF, 0xA0FB, 0x4BFC, 0x87, 0x4A, 0xC0, 0xF2, 0xE0, 0xB9, 0xFA, 0x8E),
        "%ProgramFiles(x86)%"},
    {QUuid(0xF38BF404, 0x1D43, 0x42F2, 0x93, 0x05, 0x67, 0xDE, 0x0B, 0x28, 0xFC, 0x23), "%SystemRoot%"},
    {QUuid(0x1AC14E77, 0x02E7, 0x4E5D, 0xB7, 0x44, 0x2E, 0xB1, 0xAE, 0x51, 0x98, 0xB7),
        "%SystemRoot%\\System32"},
};
// "Computer", the root under which drives are listed.
const QUuid ComputerId(0x20D04FE0, 0x3AEA, 0x1069, 0xA2, 0xD8, 0x08, 0x00, 0x2B, 0x30, 0x30, 0x9D);
// The property of the shell's target path: System.Link.TargetParsingPath.
const QUuid TargetParsingPathFormat(
    0xB9B4B3FC, 0x2B51, 0x4A42, 0xB5, 0xD8, 0x32, 0x41, 0x46, 0xAF, 0xCF, 0x25);
// Id of the target path property inside the storage of its format.
constexpr quint32 TargetParsingPathId = 2;
// Version every serialized storage must carry after its size; propertyStorePath gives up at the
// first storage without it.
constexpr quint32 PropertyStorageVersion = 0x53505331;
// Type a property value must have for its text to be read as UTF-16.
constexpr quint32 WideStringType = 0x1F;

// Bounds-checked little-endian reads over the file's bytes; every read outside the
// bytes gives nothing.
class Reader
{
public:
    // Only a reference is kept, so the QByteArray must outlive the Reader. In shellLinkTarget both
    // live for the same call.
    explicit Reader(const QByteArray& data)
        : m_data(data)
    { }

    qsizetype size() const { return m_data.size(); }

    bool contains(qsizetype offset, qsizetype length) const
    {
        // The test is written as length <= size() - offset so that a large length cannot overflow.
        // For example, size 10, offset 8 and length 4 fails because 4 > 2.
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }

    // Each width is returned widened to quint32, or nothing when any of its bytes lies outside the
    // data.
    std::optional<quint32> u8(qsizetype offset) const { return little(offset, 1); }
    std::optional<quint32> u16(qsizetype offset) const { return little(offset, 2); }
    std::optional<quint32> u32(qsizetype offset) const { return little(offset, 4); }

    // The bytes of a NUL-terminated ANSI string starting at offset and ending before end.
    QByteArray ansiBytes(qsizetype offset, qsizetype end) const
    {
        // end is clamped to the data so that a section size read from the file cannot carry the
        // scan past it. A negative offset (an absent field) or one at or past end gives an empty
        // result.
        end = std::min(end, size());
        if (offset < 0 || offset >= end)
            return {};
        qsizetype stop = offset;
        // With no NUL before end, the string runs to end. For example, bytes 'AB' at offsets 5 and
        // 6 with end 7 give 'AB'.
        while (stop < end && m_data.at(stop) != '\0')
            ++stop;
        return m_data.sliced(offset, stop - offset);
    }

    // A NUL-terminated Windows-1252 string starting at offset and ending before end.
    QString ansiString(qsizetype offset, qsizetype end) const
    {
        return DecodeWindows1252(ansiBytes(offset, end));
    }

    // A NUL-terminated UTF-16LE string starting at offset and ending before end.
    QString unicodeString(qsizetype offset, qsizetype end) const
    {
        end = std::min(end, size());
        QString result;
        // The loop steps two bytes at a time while both bytes lie before end, so an odd trailing
        // byte is dropped and a negative offset gives an empty string. Each unit becomes one
        // QChar.
        for (qsizetype at = offset; at >= 0 && at + 1 < end; at += 2) {
            // This dereference always has a value: at >= 0 and at + 1 < end <= size() satisfy
            // contains(at, 2).
            const quint32 unit = *u16(at);
            if (unit == 0)
                break;
            result += QChar(char16_t(unit));
        }
        return result;
    }

    // A GUID as Windows writes it: three little-endian fields, then eight bytes.
    std::optional<QUuid> uuid(qsizetype offset) const
    {
        // All 16 bytes are checked here, so the field reads below cannot come back empty.
        if (!contains(offset, 16))
            return std::nullopt;
        const auto byte = [&](int i) { return uchar(m_data.at(offset + i)); };
        // QUuid takes the first three fields as numbers, so their little-endian bytes are
        // assembled first; the last eight bytes are taken in file order.
        return QUuid(*u32(offset), ushort(*u16(offset + 4)), ushort(*u16(offset + 6)), byte(8), byte(9),
            byte(10), byte(11), byte(12), byte(13), byte(14), byte(15));
    }

private:
    std::optional<quint32> little(qsizetype offset, int bytes) const
    {
        if (!contains(offset, bytes))
            return std::nullopt;
        quint32 value = 0;
        // Bytes are folded from the highest address down, which gives little-endian order: bytes
        // 34 12 read as 0x1234.
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(m_data.at(offset + i));
        return value;
    }

    const QByteArray& m_data;
};

// These are paths taken from one LinkInfo structure. shellLinkTarget may decode the ANSI ones
// again and then forms the LinkInfo path as localBasePath followed by commonPathSuffix.
struct LinkInfoPaths
{
    QString localBasePath;
    // This is true only when the base path came from the Unicode offset; chooseTarget then takes
    // it over every other candidate.
    bool localBasePathIsUnicode = false;
    QString networkName;
    QString commonPathSuffix;
    // The local path's parts written in the ANSI code page of the machine that made it.
    QByteArray ansiBase;
    QByteArray ansiSuffix;
};

// The paths of the LinkInfo structure that starts at start and spans size bytes.
LinkInfoPaths readLinkInfo(const Reader& file, qsizetype start, qsizetype size)
{
    LinkInfoPaths paths;
    const qsizetype end = start + size;
    // Header fields that cannot be read count as 0. That turns off the Unicode offsets and both
    // flags, so a truncated header yields no base path or network path.
    const quint32 headerSize = file.u32(start + 4).value_or(0);
    const quint32 flags = file.u32(start + 8).value_or(0);
    // Turns an offset stored at a header position into an absolute position. It gives -1 when the
    // offset is absent, zero, or not inside the structure: with start 100 and size 60, a stored 28
    // gives 128 and a stored 60 gives -1.
    auto field = [&](qsizetype at) -> qsizetype {
        const std::optional<quint32> offset = file.u32(start + at);
        return offset && *offset > 0 && *offset < size ? start + qsizetype(*offset) : -1;
    };
    // Headers of 0x24 bytes or more also carry Unicode offsets at 28 and 32; smaller headers have
    // only the ANSI offsets at 16 and 24.
    const bool unicodeOffsets = headerSize >= 0x24;
    const qsizetype unicodeSuffix = unicodeOffsets ? field(32) : -1;
    // The ANSI suffix bytes are kept only when there is no Unicode suffix, so that they can be
    // decoded again in the code page chosen for the base path.
    paths.ansiSuffix = unicodeSuffix >= 0 ? QByteArray() : file.ansiBytes(field(24), end);
    paths.commonPathSuffix
        = unicodeSuffix >= 0 ? file.unicodeString(unicodeSuffix, end) : DecodeWindows1252(paths.ansiSuffix);
    if (flags & VolumeIdAndLocalBasePath) {
        const qsizetype unicodeBase = unicodeOffsets ? field(28) : -1;
        paths.localBasePathIsUnicode = unicodeBase >= 0;
        if (unicodeBase >= 0) {
            paths.localBasePath = file.unicodeString(unicodeBase, end);
        } else {
            // The raw bytes are kept beside their Windows-1252 decoding so that shellLinkTarget
            // can decode them again once it has picked a better-matching code page.
            paths.ansiBase = file.ansiBytes(field(16), end);
            paths.localBasePath = DecodeWindows1252(paths.ansiBase);
        }
    }
    if (flags & CommonNetworkRelativeLinkAndPathSuffix) {
        const qsizetype network = field(20);
        const std::optional<quint32> networkSize = network >= 0 ? file.u32(network) : std::nullopt;
        // The network structure's own size must fit inside the LinkInfo. Its name is then bounded
        // by networkEnd rather than by the LinkInfo end.
        if (networkSize && qsizetype(*networkSize) <= end - network) {
            const qsizetype networkEnd = network + qsizetype(*networkSize);
            const quint32 nameOffset = file.u32(network + 8).value_or(0);
            // The Unicode name offset at 20 is read only when the name offset is above 0x14;
            // otherwise only the ANSI name at nameOffset is used.
            const quint32 unicodeNameOffset = nameOffset > 0x14 ? file.u32(network + 20).value_or(0) : 0;
            if (unicodeNameOffset > 0)
                paths.networkName = file.unicodeString(network + unicodeNameOffset, networkEnd);
            else if (nameOffset > 0)
                paths.networkName = file.ansiString(network + nameOffset, networkEnd);
        }
    }
    return paths;
}

// The long name of a folder or file item: the Unicode name of its extension block, or
// else the primary name of a file entry item; empty when the item has neither.
QString itemName(const Reader& file, qsizetype item, qsizetype end, quint32 type)
{
    // The primary name starts at byte 14 of a file entry item. The extension block is searched
    // from there in 2-byte steps, each step testing for the signature 4 bytes further on.
    constexpr qsizetype PrimaryName = 14;
    for (qsizetype at = item + PrimaryName; at + 8 <= end; at += 2) {
        if (file.u32(at + 4) != FileEntryExtensionSignature)
            continue;
        // The block's own size bounds the Unicode name, capped at the item's end. A size of 0 puts
        // blockEnd at the block start, so the name comes out empty.
        const qsizetype blockEnd = std::min(end, at + qsizetype(file.u16(at).value_or(0)));
        const quint32 version = file.u16(at + 2).value_or(0);
        // The name's offset in the block grows with the version: 46 from version 9 on, 42 at 8, 38
        // at 7, and 20 otherwise. Versions below 3 are not read.
        const qsizetype nameOffset = version >= 9 ? 46 : version == 8 ? 42 : version == 7 ? 38 : 20;
        if (version >= 3) {
            const QString name = file.unicodeString(at + nameOffset, blockEnd);
            if (!name.isEmpty())
                return name;
        }
        // Only the first block found is used; if its name is empty the search stops and the
        // primary name is tried instead.
        break;
    }
    // Without an extension name, only items whose type masked with 0x70 is 0x30 yield their
    // primary name. It is read as UTF-16 when bit 0x04 is set and as ANSI otherwise.
    if ((type & 0x70) != 0x30)
        return {};
    return (type & 0x04) ? file.unicodeString(item + PrimaryName, end)
                         : file.ansiString(item + PrimaryName, end);
}

// Looks up the GUID 4 bytes past the given position in KnownFolders; a short item or an unlisted
// id gives nothing. readExtraData passes the block start plus 4, so the same offset lands on the
// block's GUID.
std::optional<QString> knownFolder(const Reader& file, qsizetype item)
{
    const std::optional<QUuid> id = file.uuid(item + 4);
    for (const KnownFolder& folder : KnownFolders) {
        if (id == folder.id)
            return QString::fromLatin1(folder.path);
    }
    return std::nullopt;
}

// A drive item's "C:\"; nothing when the item holds no drive letter.
std::optional<QString> driveOf(const Reader& file, qsizetype item, qsizetype end)
{
    // The volume text starts at byte 3, after the 2-byte size and the type byte. With the trailing
    // backslash dropped, both 'C:\' and 'C:' become 'C:', and idListPath adds the backslash back.
    QString volume = file.ansiString(item + 3, end);
    if (volume.endsWith(u'\\'))
        volume.chop(1);
    if (volume.size() != 2 || !volume.at(0).isLetter() || volume.at(1) != u':')
        return std::nullopt;
    return volume;
}

// The path an item-ID list spells: a drive or a known folder (the user's folder, Downloads,
// Program Files, …) followed by folder and file items, or the items below the folder parts
// name when given. Empty for lists that name no file system path (printers, the control
// panel).
QString idListPath(const Reader& file, qsizetype start, qsizetype end, QStringList parts = {})
{
    constexpr quint32 RootItem = 0x1F;
    constexpr quint32 KnownFolderItem = 0x2E;
    // Each item starts with a 2-byte size that counts those two bytes; a size of 0 ends the list.
    for (qsizetype at = start; at + 2 <= end;) {
        const qsizetype size = qsizetype(file.u16(at).value_or(0));
        if (size == 0)
            break;
        // A size below 3 cannot hold the type byte, and a size past end would leave the list.
        // Either case makes the whole path unknown rather than partial.
        if (size < 3 || size > end - at)
            return {};
        const quint32 type = file.u8(at + 2).value_or(0);
        // A root or known-folder item restarts the path at the folder it names. The Computer root
        // is passed over only while no part is set yet, because the drive item after it supplies
        // the path.
        if (type == RootItem || type == KnownFolderItem) {
            if (const std::optional<QString> folder = knownFolder(file, at))
                parts = {*folder};
            else if (!(type == RootItem && parts.isEmpty() && file.uuid(at + 4) == ComputerId))
                return {};
        } else if ((type & 0x70) == 0x20) {
            // Items whose type masked with 0x70 is 0x20 are read as drives and restart the path at
            // the drive; one without a drive letter empties the path.
            const std::optional<QString> drive = driveOf(file, at, at + size);
            if (!drive)
                return {};
            parts = {*drive};
        } else if (!parts.isEmpty()) {
            // Any other item must name a child below an established root. An unreadable name, or
            // such an item before any root, gives an empty path.
            const QString name = itemName(file, at, at + size, type);
            if (name.isEmpty())
                return {};
            parts << name;
        } else {
            return {};
        }
        at += size;
    }
    const QString path = parts.join(u'\\');
    // A lone drive gives 'C:', which becomes 'C:\'. The parts 'C:' and 'Users' join to 'C:\Users',
    // which is left unchanged.
    return path.endsWith(u':') ? path + u'\\' : path;
}

// The target path the shell recorded in a property store block (System.Link.TargetParsingPath),
// in Unicode; empty when the block holds none.
QString propertyStorePath(const Reader& file, qsizetype start, qsizetype end)
{
    // Storages follow one another up to the block end. Each needs 24 bytes: a 4-byte size, a
    // 4-byte version and a 16-byte format id.
    for (qsizetype storage = start; file.contains(storage, 24) && storage < end;) {
        const qsizetype storageSize = qsizetype(file.u32(storage).value_or(0));
        // The position of the next storage comes from this size, so a size below 24 or past the
        // block, or a wrong version, ends the search with nothing.
        if (storageSize < 24 || storageSize > end - storage
            || file.u32(storage + 4) != PropertyStorageVersion)
            return {};
        if (file.uuid(storage + 8) == TargetParsingPathFormat) {
            const qsizetype storageEnd = storage + storageSize;
            // In each value the size is at 0, the id at 4, the type at 9, and the string at 17;
            // bytes 13 to 16 are skipped. 13 bytes is the least a value may take.
            for (qsizetype value = storage + 24; value + 13 <= storageEnd;) {
                const qsizetype valueSize = qsizetype(file.u32(value).value_or(0));
                if (valueSize < 13 || valueSize > storageEnd - value)
                    break;
                // A value whose size breaks the bounds ends only the scan of this storage; the
                // walk then moves on to the next storage.
                if (file.u32(value + 4) == TargetParsingPathId && file.u16(value + 9) == WideStringType)
                    return file.unicodeString(value + 17, value + valueSize);
                value += valueSize;
            }
        }
        storage += storageSize;
    }
    return {};
}

// Windows writes characters the ANSI code page lacks as "?": such a path is only a
// shadow of the Unicode one of the item-ID list, when both name the same number of parts
// on the same drive.
bool isAnsiShadowOf(const QString& ansi, const QString& unicode)
{
    const bool lossy
        = std::any_of(ansi.cbegin(), ansi.cend(), [](QChar c) { return c == u'?' || c.unicode() > 0x7F; });
    const QStringList ansiParts = ansi.split(u'\\', Qt::SkipEmptyParts);
    const QStringList unicodeParts = unicode.split(u'\\', Qt::SkipEmptyParts);
    return lossy && !unicodeParts.isEmpty() && ansiParts.size() == unicodeParts.size()
        && ansiParts.first().compare(unicodeParts.first(), Qt::CaseInsensitive) == 0;
}

// The text of a shortcut written in the ANSI code page of the machine that made it; Windows-1252
// (the code page of Spanish Windows) when that is not known.
QString decode(const QByteArray& bytes, const char* codePage)
{
    CodePageDecoder decoder(codePage);
    // A valid decoder other than Windows-1252 decodes the bytes. For Windows-1252 itself, or for a
    // code page the decoder cannot handle, DecodeWindows1252 is used.
    return decoder.isValid() && qstrcmp(codePage, "windows-1252") != 0 ? decoder.decode(bytes)
                                                                       : DecodeWindows1252(bytes);
}

// The ANSI code page that spells one of the path's non-ASCII folders, or its file, as a
// Unicode string of the same shortcut spells it (the working folder, the relative path, the
// item names, the property store); Windows-1252 when none agrees.
const char* ansiCodePage(const QByteArray& path, const QStringList& unicodeStrings)
{
    // The code pages are tried in this order and the first that agrees wins, so Windows-1252 is
    // chosen whenever it already yields a matching part.
    static const char* const CodePages[] {"windows-1252", "windows-1251", "windows-1250", "windows-1253",
        "windows-1254", "windows-1257", "windows-1255", "windows-1256", "windows-1258", "windows-874",
        "Shift_JIS", "GBK", "EUC-KR", "Big5"};
    const auto nonAscii = [](const QString& part) {
        return std::any_of(part.cbegin(), part.cend(), [](QChar c) { return c.unicode() > 0x7F; });
    };
    QStringList spelt;
    // Only parts that contain a non-ASCII character are collected, case-folded, and '/' is split
    // on like '\'.
    for (const QString& text : unicodeStrings) {
        for (const QString& part : QString(text).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts)) {
            if (nonAscii(part))
                spelt << part.toCaseFolded();
        }
    }
    for (const char* codePage : CodePages) {
        // With nothing to compare against, Windows-1252 is returned without trying any decoder.
        if (spelt.isEmpty())
            break;
        CodePageDecoder decoder(codePage, true);
        if (!decoder.isValid())
            continue;
        const QString decoded = decoder.decode(path);
        // A code page whose decoding reports an error is skipped.
        if (decoder.hasError())
            continue;
        const QStringList parts = decoded.split(u'\\', Qt::SkipEmptyParts);
        // One matching non-ASCII part is enough. For example, bytes that decode in windows-1251 to
        // 'C:\Документы' match a working folder 'c:\документы' after case folding.
        if (std::any_of(parts.cbegin(), parts.cend(),
                [&](const QString& part) { return nonAscii(part) && spelt.contains(part.toCaseFolded()); }))
            return codePage;
    }
    return CodePages[0];
}

// '.' parts are skipped, and '..' drops a folder but never the first part. With a backslash
// separator, folder 'C:\a' and '..\..\b.exe' give 'C:\b.exe'.
QString resolveRelative(const QString& folder, QString relative)
{
    const QChar separator = Paths::separatorOf(folder);
    // Both slash styles in the relative path are changed to the folder's separator before the path
    // is split.
    relative.replace(u'\\', separator).replace(u'/', separator);
    QStringList parts = folder.split(separator);
    for (const QString& part : relative.split(separator, Qt::SkipEmptyParts)) {
        if (part == QStringLiteral("."))
            continue;
        if (part == QStringLiteral("..")) {
            if (parts.size() > 1)
                parts.removeLast();
            continue;
        }
        parts << part;
    }
    return parts.join(separator);
}

} // namespace

namespace {

// What the extra data blocks after the strings say about the target.
struct ExtraData
{
    // Comes from an environment block: its Unicode path, or its ANSI path when the Unicode one is
    // empty.
    QString environmentPath;
    QString propertyStorePath;
    // Set by a Darwin block. shellLinkTarget returns nothing when the header's HasDarwinId flag is
    // also set.
    bool advertised = false;
    // The known folder the item-ID list passes through, and where in the list its first
    // child item starts.
    std::optional<QString> knownFolder;
    // The child offset stored in the block, measured from the start of the list's items; 0 means
    // none was given.
    qsizetype knownFolderChild = 0;
};

// Walks the blocks from at until one cannot be read: a size below 8, as in a terminating block, or
// a block that overruns the data ends the walk. Later environment and known-folder blocks
// overwrite earlier ones, but only the first non-empty property store path is kept.
ExtraData readExtraData(const Reader& file, qsizetype at)
{
    ExtraData extra;
    for (;;) {
        const std::optional<quint32> blockSize = file.u32(at);
        const std::optional<quint32> signature = file.u32(at + 4);
        if (!blockSize || *blockSize < 8 || !signature || !file.contains(at, qsizetype(*blockSize)))
            return extra;
        const qsizetype end = at + qsizetype(*blockSize);
        if (*signature == EnvironmentBlockSignature && *blockSize >= EnvironmentBlockSize) {
            // The 520-byte Unicode field follows the 260-byte ANSI one. Both lie inside the block,
            // since the block is at least 0x314 bytes.
            const QString unicode = file.unicodeString(at + 8 + 260, at + 8 + 260 + 520);
            extra.environmentPath = unicode.isEmpty() ? file.ansiString(at + 8, at + 8 + 260) : unicode;
        } else if (*signature == PropertyStoreBlockSignature && extra.propertyStorePath.isEmpty()) {
            extra.propertyStorePath = propertyStorePath(file, at + 8, end);
        } else if (*signature == DarwinBlockSignature) {
            extra.advertised = true;
        } else if (*signature == KnownFolderBlockSignature && *blockSize >= KnownFolderBlockSize) {
            // knownFolder reads its GUID 4 bytes past the position it is given, so at + 4 reads
            // the GUID at block offset 8; the child offset follows at offset 24.
            extra.knownFolder = knownFolder(file, at + 4);
            extra.knownFolderChild = qsizetype(file.u32(at + 24).value_or(0));
        }
        at = end;
    }
}

// Ranks the candidates: the LinkInfo local path first, then a network share with its suffix, then
// the environment block path, then the item-ID list path, and last the relative path against the
// shortcut's folder. The first non-empty candidate wins.
QString chooseTarget(const QString& linkInfoPath, bool linkInfoIsUnicode, const LinkInfoPaths& info,
    const ExtraData& extra, const QString& itemPath, const QString& relativePath,
    const QString& shortcutFolder)
{
    if (!linkInfoPath.isEmpty()) {
        // A Unicode LinkInfo path is taken as it is. An ANSI one gives way to a property store
        // path or item-ID path that it merely shadows, with the property store path tried first.
        if (linkInfoIsUnicode)
            return linkInfoPath;
        for (const QString& unicode : {extra.propertyStorePath, itemPath}) {
            if (isAnsiShadowOf(linkInfoPath, unicode))
                return unicode;
        }
        return linkInfoPath;
    }
    if (!info.networkName.isEmpty()) {
        // For example, network name '\\server\share' with suffix 'dir\a.txt' gives
        // '\\server\share\dir\a.txt'.
        return info.commonPathSuffix.isEmpty() ? info.networkName
                                               : info.networkName + u'\\' + info.commonPathSuffix;
    }
    if (!extra.environmentPath.isEmpty())
        return extra.environmentPath;
    if (!itemPath.isEmpty())
        return itemPath;
    if (!relativePath.isEmpty() && !shortcutFolder.isEmpty())
        return resolveRelative(shortcutFolder, relativePath);
    return {};
}

} // namespace

QString shellLinkTarget(const QByteArray& data, const QString& shortcutFolder)
{
    const Reader file(data);
    // The header must be complete, start with its own size, and carry the shortcut class id;
    // otherwise nothing else is parsed.
    if (!file.contains(0, HeaderSize) || file.u32(0) != HeaderSize || file.uuid(4) != LinkClsid)
        return {};
    const quint32 flags = file.u32(0x14).value_or(0);
    qsizetype at = HeaderSize;

    QString itemPath;
    qsizetype idListStart = -1;
    qsizetype idListEnd = -1;
    if (flags & HasLinkTargetIdList) {
        const std::optional<quint32> idListSize = file.u16(at);
        if (!idListSize)
            return {};
        idListStart = at + 2;
        // The list's 2-byte size excludes itself. The list end is clamped to the data, but at
        // still advances by the declared size, so a list that overruns the data makes every later
        // read fail.
        idListEnd = std::min(file.size(), idListStart + qsizetype(*idListSize));
        itemPath = idListPath(file, idListStart, idListEnd);
        at += 2 + qsizetype(*idListSize);
    }

    LinkInfoPaths info;
    if (flags & HasLinkInfo) {
        const std::optional<quint32> infoSize = file.u32(at);
        // An unreadable or overrunning LinkInfo ends parsing, because the position of the strings
        // depends on its size.
        if (!infoSize || !file.contains(at, qsizetype(*infoSize)))
            return {};
        // With ForceNoLinkInfo the structure is still skipped by its size, but its paths are
        // ignored.
        if (!(flags & ForceNoLinkInfo))
            info = readLinkInfo(file, at, qsizetype(*infoSize));
        at += qsizetype(*infoSize);
    }

    // A string that runs past the end leaves the rest unreadable, but not what came before.
    QString relativePath;
    QString workingFolder;
    bool stringsWhole = true;
    // Counts are in characters: 2 bytes each in a Unicode shortcut and 1 otherwise. A count of 5
    // in a Unicode shortcut covers the 10 bytes after the 2-byte count.
    const int unitSize = (flags & IsUnicode) ? 2 : 1;
    for (const quint32 flag : {HasName, HasRelativePath, HasWorkingDir, HasArguments, HasIconLocation}) {
        if (!(flags & flag))
            continue;
        const std::optional<quint32> count = file.u16(at);
        const qsizetype length = qsizetype(count.value_or(0)) * unitSize;
        if (!count || !file.contains(at + 2, length)) {
            stringsWhole = false;
            break;
        }
        // Only the relative path and the working folder are kept; the name, arguments and icon
        // location are stepped over.
        if (flag == HasRelativePath || flag == HasWorkingDir) {
            (flag == HasRelativePath ? relativePath : workingFolder) = unitSize == 2
                ? file.unicodeString(at + 2, at + 2 + length)
                : file.ansiString(at + 2, at + 2 + length);
        }
        at += 2 + length;
    }
    // Extra data are read only when every string was whole, because their start is found by
    // stepping over the strings.
    const ExtraData extra = stringsWhole ? readExtraData(file, at) : ExtraData();
    // An installer's advertised shortcut names the installer's icon, not what it starts.
    if ((flags & HasDarwinId) && extra.advertised)
        return {};

    // Items the reader does not know (a library, a delegate folder) may lead to a known folder
    // that the list's block names: the path goes on from that folder.
    if (itemPath.isEmpty() && extra.knownFolder && idListStart >= 0 && extra.knownFolderChild > 0)
        itemPath = idListPath(file, idListStart + extra.knownFolderChild, idListEnd, {*extra.knownFolder});
    // ANSI LinkInfo bytes are decoded again in the code page that spells one of their non-ASCII
    // parts as a Unicode string of this shortcut does. The working folder and relative path count
    // only when the shortcut stores its strings in Unicode.
    if (!info.ansiBase.isEmpty()) {
        QStringList unicode {extra.propertyStorePath, itemPath, extra.environmentPath};
        if (flags & IsUnicode)
            unicode << workingFolder << relativePath;
        // Base and suffix bytes are matched together, so a non-ASCII name in either one can decide
        // the code page.
        const char* codePage = ansiCodePage(info.ansiBase + info.ansiSuffix, unicode);
        info.localBasePath = decode(info.ansiBase, codePage);
        if (!info.ansiSuffix.isEmpty())
            info.commonPathSuffix = decode(info.ansiSuffix, codePage);
    }
    const QString linkInfoPath
        = info.localBasePath.isEmpty() ? QString() : info.localBasePath + info.commonPathSuffix;
    const QString target = chooseTarget(
        linkInfoPath, info.localBasePathIsUnicode, info, extra, itemPath, relativePath, shortcutFolder);
    // A target containing any control character (below U+0020, or DEL) is rejected as a whole.
    const bool control = std::any_of(
        target.cbegin(), target.cend(), [](QChar c) { return c.unicode() < 0x20 || c == u'\x7F'; });
    return control ? QString() : target;
}

// Gives a target only for readable regular files whose address contains '.lnk' in any case and at
// any position, not only at the end.
std::optional<QString> shortcutTarget(const QString& address)
{
    if (!address.contains(QStringLiteral(".lnk"), Qt::CaseInsensitive))
        return std::nullopt;
    const QFileInfo file(address);
    if (!file.isFile() || !file.isReadable())
        return std::nullopt;
    const QString target = DestinoAcceso(address);
    if (target.isEmpty())
        return std::nullopt;
    const QString without = Reemplazar(target, QStringLiteral(" (x86)"), QString());
    // When the target does not exist but the string Reemplazar returns for ' (x86)' does, that
    // string is returned; otherwise the target is kept even if it does not exist.
    if (!QFileInfo::exists(target) && QFileInfo::exists(without))
        return without;
    return target;
}

QString DestinoAcceso(const QString& path)
{
    // Any refusal from the reader gives an empty path. The shortcut's folder from CarpetaDe is
    // passed on for resolving relative paths.
    const LocalFiles::Contents file = LocalFiles::read(path, MaximumFileSize);
    return file.refusal == LocalFiles::Refusal::None ? shellLinkTarget(file.bytes, CarpetaDe(path, false))
                                                     : QString();
}
