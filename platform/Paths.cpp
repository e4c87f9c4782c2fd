/*
 * Holds the platform rules for paths: which separator a path uses, finding separators, recognising
 * programs, checking writing and ownership, Windows' folders for installed programs, and the
 * program's own folder. The separator depends only on the first character, so a relative path such
 * as "a/b" is searched for backslashes. On Linux, canWrite and ownedByUser call the system with
 * the path's LocalFiles::toNative bytes.
 */
#include "platform/Paths.h"

#include "platform/LocalFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Paths {

QChar separatorOf(const QString& path)
{
    return path.startsWith(u'/') ? u'/' : u'\\';
}

qsizetype lastSeparator(const QString& path, qsizetype end)
{
    // An end out of range means the whole text.
    if (end < 0 || end > path.size())
        end = path.size();
    // An empty prefix holds no separator.
    if (end == 0)
        return -1;
    // The search starts at end - 1, so a separator at end itself is excluded: "/a/b" with end 2
    // finds 0.
    return path.lastIndexOf(separatorOf(path), end - 1);
}

bool containsSeparator(const QString& path)
{
    return path.contains(separatorOf(path));
}

bool isProgram(const QString& path)
{
    // The suffix is matched without regard to case and without touching the disk.
    if (path.toUpper().endsWith(QStringLiteral(".EXE")))
        return true;
    // The execute bit alone is no sign: every file of a FAT or NTFS mount carries it.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isExecutable())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The first four bytes decide: the ELF signature, or "#!" for a script.
    const QByteArray start = file.read(4);
    return start
        == QByteArrayLiteral("\x7F"
                             "ELF")
        || start.startsWith("#!");
}

bool canWrite(const QString& path)
{
#ifdef Q_OS_WIN
    // Windows grants writing by access lists that Qt does not read: writing is tried, without
    // changing anything.
    if (QFileInfo(path).isDir()) {
        // QTemporaryFile removes the probe when it is destroyed.
        QTemporaryFile probe(QDir(path).filePath(QStringLiteral("trevalia-XXXXXX.tmp")));
        return probe.open();
    }
    QFile file(path);
    // ExistingOnly keeps a missing file from being created; opening for ReadWrite does not
    // truncate.
    return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
#else
    // By the path's own bytes, so that a name that is not UTF-8 is judged too.
    const QByteArray native = LocalFiles::toNative(path);
    struct stat status = {};
    // access gives the system's answer, which grants root everything, and the mode bits catch a
    // file with every write bit off.
    return ::access(native.constData(), W_OK) == 0 && ::stat(native.constData(), &status) == 0
        && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
#endif
}

bool isInstalledProgramFolder(const QString& folder)
{
    // The trailing slash keeps "Program Files2" from matching "Program Files". The roots compare
    // without regard to case, and unset variables are skipped.
    const QString own = QDir::cleanPath(QDir::fromNativeSeparators(folder)) + u'/';
    const QString userData = qEnvironmentVariable("LOCALAPPDATA");
    const QStringList roots {qEnvironmentVariable("ProgramFiles"), qEnvironmentVariable("ProgramFiles(x86)"),
        qEnvironmentVariable("ProgramW6432"),
        userData.isEmpty() ? QString() : userData + QStringLiteral("/Programs")};
    return std::any_of(roots.cbegin(), roots.cend(), [&own](const QString& root) {
        return !root.isEmpty()
            && own.startsWith(QDir::cleanPath(QDir::fromNativeSeparators(root)) + u'/', Qt::CaseInsensitive);
    });
}

bool ownedByUser(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true;
#else
    struct stat status = {};
    // The effective user is compared, and a path that cannot be examined is not owned.
    return ::stat(LocalFiles::toNative(path).constData(), &status) == 0 && status.st_uid == ::geteuid();
#endif
}

QString programFolder()
{
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath()) + QDir::separator();
}

} // namespace Paths
