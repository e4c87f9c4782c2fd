/*
 * Opens, reads, lists and measures local files so that readers get only regular files, reads
 * within a bound, and names kept byte for byte. On Linux, fromNative and toNative convert between
 * name bytes and QString: well-formed UTF-8 runs decode normally, each other byte becomes one lone
 * low surrogate, and toNative gives the exact bytes back, which every system call here then uses.
 * open is the gate that either refuses with a Refusal and error text or hands over a QFile. read
 * builds on open and enforces the byte limit. writeFailure explains a failed write by checking the
 * disk and permissions in turn.
 */
#include "platform/LocalFiles.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include <windows.h>

#include <string>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#endif

namespace LocalFiles {

namespace {

// Byte b is kept as ForeignByte + b, for example 0xE9 as U+DCE9. Only 0x80 to 0xFF occur, since
// ASCII bytes are always valid UTF-8.
constexpr char16_t ForeignByte = 0xDC00;

bool isForeign(QChar c)
{
    // Text decoded from well-formed UTF-8 holds no lone surrogates, because sequenceAt rejects
    // encoded surrogates, so a character in this range can only be a kept byte.
    return c.unicode() >= ForeignByte + 0x80 && c.unicode() <= ForeignByte + 0xFF;
}

#ifndef Q_OS_WIN

// The length of the well-formed UTF-8 sequence at bytes[at], or 0.
int sequenceAt(const QByteArray& bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    int length = 0;
    unsigned char low = 0x80, high = 0xBF;
    // C0, C1, F5 to FF and bare continuation bytes fall to the last branch and are rejected.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed second-byte ranges reject overlong forms (E0, F0), surrogates (ED) and code
        // points above U+10FFFF (F4).
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the name is kept byte by byte.
    if (at + length > bytes.size())
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        // Only the second byte has a narrowed range; the later ones are 0x80 to 0xBF.
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

#endif

} // namespace

QString fromNative(const QByteArray& name)
{
#ifdef Q_OS_WIN
    // Windows names are already UTF-16, so no bytes are kept as surrogates there.
    return QFile::decodeName(name);
#else
    QString result;
    result.reserve(name.size());
    qsizetype start = 0;
    qsizetype at = 0;
    while (at < name.size()) {
        const int length = sequenceAt(name, at);
        if (length > 0) {
            at += length;
            continue;
        }
        // The valid run before the bad byte is flushed first. "a\xFFb" gives "a", then U+DCFF,
        // then "b" from the final flush.
        result += QString::fromUtf8(name.sliced(start, at - start));
        result += QChar(char16_t(ForeignByte + static_cast<unsigned char>(name.at(at))));
        // A rejected lead byte consumes only itself, so each continuation byte after it is kept on
        // its own as well.
        start = ++at;
    }
    result += QString::fromUtf8(name.sliced(start));
    return result;
#endif
}

QByteArray toNative(const QString& path)
{
#ifdef Q_OS_WIN
    return QFile::encodeName(path);
#else
    QByteArray result;
    qsizetype start = 0;
    for (qsizetype at = 0; at < path.size(); ++at) {
        if (!isForeign(path.at(at)))
            continue;
        result += QStringView(path).sliced(start, at - start).toUtf8();
        // Subtracting ForeignByte gives back the original byte.
        result += char(path.at(at).unicode() - ForeignByte);
        start = at + 1;
    }
    result += QStringView(path).sliced(start).toUtf8();
    return result;
#endif
}

bool hasForeignBytes(const QString& name)
{
    return std::any_of(name.cbegin(), name.cend(), isForeign);
}

#ifdef Q_OS_WIN

namespace {

// What the file system says of the path itself. Qt takes a shortcut (.lnk) for a link to its
// target, but a shortcut is a file of its own to read.
enum class Kind { Missing, File, Folder, Other };

// size is written only for a regular file.
Kind kindOf(const QString& path, qint64* size = nullptr)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    const std::wstring native = QDir::toNativeSeparators(path).toStdWString();
    if (!GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &data))
        return Kind::Missing;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Kind::Folder;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE)
        return Kind::Other;
    if (size)
        *size = (qint64(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return Kind::File;
}

} // namespace

Opened open(const QString& path)
{
    Opened opened;
    const Kind kind = kindOf(path);
    // Folders and devices are refused before they are opened.
    if (kind == Kind::Missing) {
        opened.refusal = Refusal::Missing;
        return opened;
    }
    if (kind != Kind::File) {
        opened.refusal = Refusal::NotRegular;
        return opened;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        opened.refusal = Refusal::Unreadable;
        opened.error = file->errorString();
        return opened;
    }
    opened.file = std::move(file);
    return opened;
}

Entry entryOf(const QString& path)
{
    switch (kindOf(path)) {
    case Kind::Missing:
        return Entry::Missing;
    case Kind::Folder:
        return Entry::Folder;
    case Kind::File:
        return Entry::File;
    case Kind::Other:
        break;
    }
    return Entry::Other;
}

std::optional<qint64> regularFileSize(const QString& path)
{
    qint64 size = 0;
    return kindOf(path, &size) == Kind::File ? std::optional<qint64>(size) : std::nullopt;
}

Listing list(const QString& folder)
{
    const QDir dir(folder);
    // Links to folders are left out of the folders. Hidden and system entries count as well.
    return {dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System | QDir::NoSymLinks),
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System)};
}

#else

Opened open(const QString& path)
{
    Opened opened;
    // Not blocking: opening a pipe for reading would otherwise wait for a writer.
    const int descriptor = ::open(toNative(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        // A missing file or a missing folder on the way counts as Missing; any other error, such
        // as a refused permission, counts as Unreadable with the system's text.
        opened.refusal = errno == ENOENT || errno == ENOTDIR ? Refusal::Missing : Refusal::Unreadable;
        opened.error = QString::fromLocal8Bit(std::strerror(errno));
        return opened;
    }
    struct stat status = {};
    // fstat looks at the object actually opened, so a path swapped after the open cannot pass as a
    // regular file.
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        opened.refusal = Refusal::NotRegular;
        return opened;
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // Reads are blocking again before QFile takes the descriptor; once it is open, AutoCloseHandle
    // has QFile close it.
    auto file = std::make_unique<QFile>();
    if (!file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        opened.refusal = Refusal::Unreadable;
        opened.error = file->errorString();
        return opened;
    }
    opened.file = std::move(file);
    return opened;
}

Entry entryOf(const QString& path)
{
    struct stat status = {};
    // stat follows links, so a broken link counts as Missing.
    if (::stat(toNative(path).constData(), &status) != 0)
        return Entry::Missing;
    return S_ISDIR(status.st_mode) ? Entry::Folder : S_ISREG(status.st_mode) ? Entry::File : Entry::Other;
}

std::optional<qint64> regularFileSize(const QString& path)
{
    struct stat status = {};
    if (::stat(toNative(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return status.st_size;
}

Listing list(const QString& folder)
{
    Listing listing;
    const QByteArray native = toNative(folder);
    DIR* dir = ::opendir(native.constData());
    if (!dir)
        return listing;
    const QByteArray prefix = native.endsWith('/') ? native : native + '/';
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct stat own = {};
        struct stat followed = {};
        const QByteArray full = prefix + name;
        // lstat sees the entry itself: a real folder goes to the folders, a link to a folder is
        // dropped, and everything else goes to the files, including broken links and pipes.
        const bool exists = ::lstat(full.constData(), &own) == 0;
        const bool followedFolder = ::stat(full.constData(), &followed) == 0 && S_ISDIR(followed.st_mode);
        if (exists && S_ISDIR(own.st_mode))
            listing.folders << fromNative(name);
        else if (!followedFolder)
            listing.files << fromNative(name);
    }
    ::closedir(dir);
    return listing;
}

#endif

Contents read(const QString& path, qint64 limit)
{
    Contents contents;
    const Opened opened = open(path);
    contents.refusal = opened.refusal;
    contents.error = opened.error;
    // The refusal and error come from open unchanged.
    if (!opened.file)
        return contents;
    contents.size = opened.file->size();
    // The file may grow while it is read: one byte past the bound tells.
    if (contents.size <= limit)
        contents.bytes = opened.file->read(limit + 1);
    if (contents.size > limit || contents.bytes.size() > limit) {
        contents.refusal = Refusal::TooLarge;
        contents.size = std::max(contents.size, qint64(contents.bytes.size()));
        contents.bytes.clear();
    }
    return contents;
}

// The causes are tried in order: a read-only file system, then a full disk, then no permission on
// the folder or on an existing file, and otherwise Qt's own error text. The messages are in
// Spanish.
QString writeFailure(const QFileDevice& file, const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QStorageInfo disk(folder);
    if (disk.isValid() && disk.isReadOnly())
        return QStringLiteral("el disco o la carpeta son de sólo lectura.");
    if (file.error() == QFileDevice::ResourceError || (disk.isValid() && disk.bytesAvailable() == 0))
        return QStringLiteral("el disco está lleno.");
    if (!Paths::canWrite(folder) || (QFileInfo::exists(path) && !Paths::canWrite(path)))
        return QStringLiteral("no hay permiso para escribir en %1.").arg(QDir::toNativeSeparators(folder));
    return QStringLiteral("error del disco (%1).").arg(file.errorString());
}

} // namespace LocalFiles
