#include "TestSystem.h"

namespace TestSystem {

bool isSuperUser()
{
    return false;
}

bool makePipe(const QString&)
{
    return false;
}

QString endlessDevice()
{
    return {};
}

bool giveToOrdinaryUser(const QString&)
{
    return false;
}

bool readOnlyFoldersKeepFilesOut()
{
    return false;
}

bool fileNamesMayHoldColons()
{
    return false;
}

bool hasExecutePermission()
{
    return false;
}

QString windowsOnly(const char*)
{
    return {};
}

QString linuxOnly(const char* service)
{
    return QStringLiteral("%1 is a Linux service: Windows has none to test")
        .arg(QString::fromLatin1(service));
}

} // namespace TestSystem
