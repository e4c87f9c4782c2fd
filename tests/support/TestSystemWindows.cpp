#include "TestSystem.h"

// Windows has no FIFOs or devices among its files, and no user "nobody" to give files to.
namespace TestSystem {

bool isLinux()
{
    return false;
}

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

} // namespace TestSystem
