#include "TestSystem.h"

#include <windows.h>

#include <shellapi.h>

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

std::optional<qint64> recycleBinItems()
{
    SHQUERYRBINFO bin = {};
    bin.cbSize = sizeof(bin);
    if (FAILED(SHQueryRecycleBinW(nullptr, &bin)))
        return std::nullopt;
    return bin.i64NumItems;
}

} // namespace TestSystem
