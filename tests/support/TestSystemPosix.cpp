/*
 * Linux answers to the test system's questions, from fixed values or single POSIX calls (effective
 * user id, mkfifo, chown), each reporting failure as false.
 */
#include "TestSystem.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace TestSystem {

bool isLinux()
{
    return true;
}

bool isSuperUser()
{
    return ::geteuid() == 0;
}

bool makePipe(const QString& path)
{
    // Mode 0600 lets only the owner read and write; mkfifo fails when something already exists at
    // path.
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QString endlessDevice()
{
    return QStringLiteral("/dev/zero");
}

bool giveToOrdinaryUser(const QString& path)
{
    // 65534 is the same user and group id that runAsOrdinaryUser switches to, so that run owns the
    // file.
    return ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

std::optional<qint64> recycleBinItems()
{
    return std::nullopt;
}

} // namespace TestSystem
