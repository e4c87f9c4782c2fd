#pragma once

#include <QString>

#include <functional>

// What kind of file system a folder is on, for the catalogue's journal: SQLite's write-ahead
// log keeps its index in memory shared between the processes of one machine, so it serves
// only where every copy of the program runs on the same machine.
namespace FileSystems {

enum class Kind {
    Local,
    // A file server whose locks other machines see (NFS, SMB, 9P, AFS, Ceph, Lustre…).
    Network,
    // A network folder mounted through FUSE (sshfs, rclone, GNOME's gvfs…): its locks stay
    // on this machine, so nothing stops two machines writing at once.
    NetworkWithoutLocks,
};

// The kind of file system that holds path (a file or a folder, existing or not: the
// nearest existing folder above it is looked at).
Kind kindOf(const QString& path);

// The bytes free for this user on the file system that holds path (looked at as kindOf looks
// at it); -1 when the system does not say.
qint64 bytesAvailable(const QString& path);

// The engine's file layer that locks with a folder made beside the file (SQLite's
// "unix-dotfile"), for network mounts whose own locks stay on one machine; none on Windows,
// where such mounts are not made.
const char* lockFolderVfs();

// How the catalogue learns its file system: kindOf, or what a test stands in for it.
using Probe = std::function<Kind(const QString& path)>;

} // namespace FileSystems
