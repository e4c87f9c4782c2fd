#pragma once

#include <QString>

#include <optional>

#include <gtest/gtest.h>

// What tests ask of the system they run on beyond Qt, where Linux and Windows differ;
// the build picks TestSystemPosix.cpp or TestSystemWindows.cpp.
namespace TestSystem {

bool isLinux();

// Whether the tests run with every permission (root): permission checks then pass anyway.
bool isSuperUser();

// Makes a named pipe (FIFO) at path; false where the system has none in its file system.
bool makePipe(const QString& path);

// A device that reads without end, such as /dev/zero; empty where there is none.
QString endlessDevice();

// Gives path to the ordinary user "nobody"; false where that cannot be done.
bool giveToOrdinaryUser(const QString& path);

// How many items Windows' recycle bin holds; nothing where the system does not count them
// (Linux's trash is a folder a test reads itself).
std::optional<qint64> recycleBinItems();

// Whether a file with the execute permission that starts as a script or an ELF binary is a
// program (Linux); on Windows only the .exe is.
inline bool hasExecutePermission()
{
    return isLinux();
}

// Whether a folder without write permission keeps new files out (Linux); Windows' read-only
// attribute of a folder does not.
inline bool readOnlyFoldersKeepFilesOut()
{
    return isLinux();
}

// Whether a file name may hold a colon (Linux); Windows keeps it for drives and streams.
inline bool fileNamesMayHoldColons()
{
    return isLinux();
}

// Why a test of a service only one system has is skipped on the other; empty where it runs.
inline QString linuxOnly(const char* service)
{
    return isLinux()
        ? QString()
        : QStringLiteral("%1 is a Linux service: Windows has none to test").arg(QLatin1StringView(service));
}
inline QString windowsOnly(const char* service)
{
    return !isLinux()
        ? QString()
        : QStringLiteral("%1 is a Windows service: Linux has none to test").arg(QLatin1StringView(service));
}

} // namespace TestSystem

// Skips the running test, saying why, when the reason is not empty.
#define SKIP_FOR(reason)                                                                                     \
    do {                                                                                                     \
        if (const QString why = (reason); !why.isEmpty()) {                                                  \
            GTEST_SKIP() << why.toStdString();                                                               \
        }                                                                                                    \
    } while (false)
#define SKIP_WITHOUT_LINUX(service) SKIP_FOR(TestSystem::linuxOnly(service))
#define SKIP_WITHOUT_WINDOWS(service) SKIP_FOR(TestSystem::windowsOnly(service))
