#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// Files of the local disk as the readers of other programs' files take them: only regular
// files (a pipe or a device named like a bookmark file would block or never end), never
// more than the reader's bound, and names kept byte for byte where they are not UTF-8.
namespace LocalFiles {

enum class Refusal {
    None,
    Missing,
    NotRegular,
    TooLarge,
    Unreadable,
};

struct Contents
{
    QByteArray bytes;
    Refusal refusal = Refusal::None;
    qint64 size = 0;
    QString error;
};

struct Opened
{
    std::unique_ptr<QFile> file;
    Refusal refusal = Refusal::None;
    QString error;
};

// The regular file at path, opened for reading.
Opened open(const QString& path);

// The whole file at path when it is a regular file of at most limit bytes.
Contents read(const QString& path, qint64 limit);

enum class Entry {
    Missing,
    File,
    Folder,
    // A pipe, a device, a socket: nothing a reader of files may open.
    Other,
};

// What path names, symbolic links followed.
Entry entryOf(const QString& path);

// The size of the regular file at path; nothing for anything else.
std::optional<qint64> regularFileSize(const QString& path);

struct Listing
{
    QStringList folders;
    QStringList files;
};

// The names in a folder: its folders (symbolic links to folders left out) and every other
// entry. Nothing when the folder cannot be read.
Listing list(const QString& folder);

// A file name as the system gives it. On Linux a name is bytes: bytes that are not UTF-8
// are each kept as a code of U+DC80 to U+DCFF, so that toNative gives the same bytes back.
QString fromNative(const QByteArray& name);
QByteArray toNative(const QString& path);

// Whether a name holds bytes that fromNative could not read as UTF-8.
bool hasForeignBytes(const QString& name);

// Why a file being written to path could not be, in the user's words: a file system that
// is read-only, a full disk, no permission, or the disk's error.
QString writeFailure(const QFileDevice& file, const QString& path);

} // namespace LocalFiles
