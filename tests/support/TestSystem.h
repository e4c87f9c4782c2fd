#pragma once

#include <QString>

#include <gtest/gtest.h>

// What tests ask of the system they run on beyond Qt, where Linux and Windows differ;
// the build picks TestSystemPosix.cpp or TestSystemWindows.cpp.
namespace TestSystem {

// Whether the tests run with every permission (root): permission checks then pass anyway.
bool isSuperUser();

// Makes a named pipe (FIFO) at path; false where the system has none in its file system.
bool makePipe(const QString& path);

// A device that reads without end, such as /dev/zero; empty where there is none.
QString endlessDevice();

// Gives path to the ordinary user "nobody"; false where that cannot be done.
bool giveToOrdinaryUser(const QString& path);

// Whether a file with the execute permission that starts as a script or an ELF binary is a
// program (Linux); on Windows only the .exe is.
bool hasExecutePermission();

// Whether a folder without write permission keeps new files out (Linux); Windows' read-only
// attribute of a folder does not.
bool readOnlyFoldersKeepFilesOut();

// Whether a file name may hold a colon (Linux); Windows keeps it for drives and streams.
bool fileNamesMayHoldColons();

// The reason a test of a service only Linux has is skipped here, or empty on Linux.
QString linuxOnly(const char* service);
// The reason a test of a service only Windows has is skipped here, or empty on Windows.
QString windowsOnly(const char* service);

} // namespace TestSystem

// Skips the running test, saying why, where the system lacks the Linux service it tests.
#define SKIP_WITHOUT_LINUX(service)                                                                          \
    do {                                                                                                     \
        if (const QString reason = TestSystem::linuxOnly(service); !reason.isEmpty()) {                      \
            GTEST_SKIP() << reason.toStdString();                                                            \
        }                                                                                                    \
    } while (false)

// Skips the running test, saying why, where the system lacks the Windows service it tests.
#define SKIP_WITHOUT_WINDOWS(service)                                                                        \
    do {                                                                                                     \
        if (const QString reason = TestSystem::windowsOnly(service); !reason.isEmpty()) {                    \
            GTEST_SKIP() << reason.toStdString();                                                            \
        }                                                                                                    \
    } while (false)
