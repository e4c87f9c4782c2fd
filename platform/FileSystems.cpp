/*
 * Classifies the file system that holds a path as local, network, or network without shared locks,
 * and reports its free space. Both look at the nearest existing folder at or above the path. On
 * Windows a UNC path or a drive the system calls remote counts as network. On Linux the statfs
 * type number decides; a FUSE mount is then looked up in /proc/self/mountinfo, where the longest
 * mount point that holds the folder gives a "fuse.<name>" type matched against a list of network
 * file systems.
 */
#include "platform/FileSystems.h"

#include "platform/LocalFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/vfs.h>
#endif

namespace FileSystems {

namespace {

// Climbs until a folder exists. For /data/new/a.txt with only /data present: not a folder, so
// /data/new; missing, so /data, which stops the loop. At the root absolutePath gives the same text
// back, and the loop ends even if the root is missing.
QString nearestExistingFolder(const QString& path)
{
    QFileInfo info(path);
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            break;
        folder = parent;
    }
    return folder;
}

} // namespace

// Null leaves SQLite's default file layer.
const char* lockFolderVfs()
{
#ifdef Q_OS_WIN
    return nullptr;
#else
    return "unix-dotfile";
#endif
}

qint64 bytesAvailable(const QString& path)
{
    const QStorageInfo disk(nearestExistingFolder(path));
    // -1 when QStorageInfo cannot describe the disk.
    return disk.isValid() ? disk.bytesAvailable() : -1;
}

#ifdef Q_OS_WIN

Kind kindOf(const QString& path)
{
    const QString native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // A leading double backslash is a UNC share, which is always remote.
    if (native.startsWith(QStringLiteral("\\\\")))
        return Kind::Network;
    // The drive root, such as "C:\", is what GetDriveTypeW takes.
    const QString root = native.left(3);
    return GetDriveTypeW(reinterpret_cast<LPCWSTR>(root.utf16())) == DRIVE_REMOTE ? Kind::Network
                                                                                  : Kind::Local;
}

#else

namespace {

// The file system type /proc/self/mountinfo gives the mount that holds folder.
QString mountType(const QString& folder)
{
    // An unreadable file gives an empty type, which isNetworkFuse rejects, so the mount counts as
    // local.
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Symbolic links are resolved so that the folder compares with mount points as the kernel
    // writes them.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    QString type;
    qsizetype longest = -1;
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // The lone "-" ends the optional fields, and the file system type follows it. The fifth
        // field, index 4, is the mount point.
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 5 || separator < 0 || separator + 1 >= fields.size())
            continue;
        // Blanks and other characters in mount points are written as octal escapes.
        QByteArray point = fields.at(4);
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\012", "\n").replace("\\134", "\\");
        const QString mountPoint = LocalFiles::fromNative(point);
        // The trailing slash keeps /mnt/a from claiming /mnt/ab, and "/" already ends with one.
        const bool holds = canonical == mountPoint
            || canonical.startsWith(mountPoint.endsWith(u'/') ? mountPoint : mountPoint + u'/');
        // Mounts nest, so the longest mount point that holds the folder is the one it is on.
        if (holds && mountPoint.size() > longest) {
            longest = mountPoint.size();
            type = QString::fromUtf8(fields.at(separator + 1));
        }
    }
    return type;
}

bool isNetworkFuse(const QString& type)
{
    static const QStringList network {QStringLiteral("sshfs"), QStringLiteral("rclone"),
        QStringLiteral("s3fs"), QStringLiteral("gcsfuse"), QStringLiteral("glusterfs"),
        QStringLiteral("smbnetfs"), QStringLiteral("curlftpfs"), QStringLiteral("gvfsd-fuse"),
        QStringLiteral("davfs"), QStringLiteral("ceph-fuse"), QStringLiteral("juicefs"),
        QStringLiteral("goofys"), QStringLiteral("blobfuse"), QStringLiteral("onedriver")};
    // "fuse.sshfs" is compared as "sshfs", ignoring case. "fuseblk" lacks the prefix and stays
    // local.
    if (!type.startsWith(QStringLiteral("fuse.")))
        return false;
    return network.contains(type.mid(5), Qt::CaseInsensitive);
}

} // namespace

Kind kindOf(const QString& path)
{
    const QString folder = nearestExistingFolder(path);
    struct statfs status = {};
    // When statfs fails the folder counts as local.
    if (::statfs(LocalFiles::toNative(folder).constData(), &status) != 0)
        return Kind::Local;
    switch (static_cast<unsigned long>(status.f_type)) {
    case 0x6969: // NFS
    case 0x517B: // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x01021997: // 9P
    case 0x5346414F: // AFS
    case 0x6B414653: // kAFS
    case 0x00C36400: // Ceph
    case 0x0BD00BD0: // Lustre
    case 0x73757245: // Coda
    case 0x564C: // NCP
    case 0x47504653: // GPFS
    case 0x01161970: // GFS2
    case 0x7461636F: // OCFS2
        return Kind::Network;
    case 0x65735546: // FUSE: a local disk through ntfs-3g ("fuseblk") or a network mount
        return isNetworkFuse(mountType(folder)) ? Kind::NetworkWithoutLocks : Kind::Local;
    default:
        return Kind::Local;
    }
}

#endif

} // namespace FileSystems
