#include "TestSystem.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace TestSystem {

bool isSuperUser()
{
    return ::geteuid() == 0;
}

bool makePipe(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

QString endlessDevice()
{
    return QStringLiteral("/dev/zero");
}

bool giveToOrdinaryUser(const QString& path)
{
    return ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
}

bool readOnlyFoldersKeepFilesOut()
{
    return true;
}

bool fileNamesMayHoldColons()
{
    return true;
}

bool hasExecutePermission()
{
    return true;
}

QString linuxOnly(const char*)
{
    return {};
}

QString windowsOnly(const char* service)
{
    return QStringLiteral("%1 is a Windows service: Linux has none to test")
        .arg(QString::fromLatin1(service));
}

} // namespace TestSystem
