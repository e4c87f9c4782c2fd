/*
 * Tests Paths' choice of separator, its search for the last one, and its judgement of what is a
 * program. A further test checks on Windows that FileSystems classifies a local file and shares
 * written with either kind of slash.
 */
#include "platform/Paths.h"
#include "platform/FileSystems.h"

#include "TempFolder.h"
#include "TestSystem.h"

#include <QFile>

#include <gtest/gtest.h>

TEST(Paths, WindowsAddressesKeepTheBackslashAsSeparator)
{
    EXPECT_EQ(Paths::separatorOf(QStringLiteral("C:\\Datos\\a.txt")), u'\\');
    // The last backslash in "C:\Datos\a.txt" is at index 8, counting C as 0.
    EXPECT_EQ(Paths::lastSeparator(QStringLiteral("C:\\Datos\\a.txt")), 8);
    // A web address has no path separator of its own: its slashes are ordinary characters.
    EXPECT_EQ(Paths::lastSeparator(QStringLiteral("http://ejemplo.com/a")), -1);
    // The same address has no separator at all, agreeing with lastSeparator's -1.
    EXPECT_FALSE(Paths::containsSeparator(QStringLiteral("http://ejemplo.com/a")));
}

TEST(Paths, AnAddressBeginningWithSlashIsALocalLinuxPath)
{
    EXPECT_EQ(Paths::separatorOf(QStringLiteral("/home/ana/notas.txt")), u'/');
    // In "/home/ana/notas.txt" the slashes are at 0, 5 and 9, and 9 is the last.
    EXPECT_EQ(Paths::lastSeparator(QStringLiteral("/home/ana/notas.txt")), 9);
    EXPECT_TRUE(Paths::containsSeparator(QStringLiteral("/home")));
    // The end bound leaves the last character out, as the folder name rule needs.
    EXPECT_EQ(Paths::lastSeparator(QStringLiteral("/home/ana/"), 9), 5);
    // An empty string with a bound of 0 gives -1, no separator.
    EXPECT_EQ(Paths::lastSeparator(QString(), 0), -1);
}

TEST(Paths, ProgramsAreExeAddressesOrExecutableBinariesAndScripts)
{
    EXPECT_TRUE(Paths::isProgram(QStringLiteral("C:\\Juegos\\buscaminas.exe")));
    EXPECT_FALSE(Paths::isProgram(QStringLiteral("C:\\Datos\\informe.pdf")));

    TempFolder folder;
    const QString script = folder.file(QStringLiteral("lanzar"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    // A script with no execute permission is not a program.
    EXPECT_FALSE(Paths::isProgram(script));
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    // With the owner's execute bit set, the script counts as a program exactly where the system
    // honours execute permission.
    EXPECT_EQ(Paths::isProgram(script), TestSystem::hasExecutePermission());
    // A folder is not a program.
    EXPECT_FALSE(Paths::isProgram(folder.path()));
}

TEST(FileSystems, AShareOrARemoteDriveIsANetworkFolder)
{
    SKIP_WITHOUT_WINDOWS("Drive letters and shares");
    TempFolder folder;
    EXPECT_EQ(FileSystems::kindOf(folder.file(QStringLiteral("Trevalia.abs"))), FileSystems::Kind::Local);
    EXPECT_EQ(
        FileSystems::kindOf(QStringLiteral("\\\\servidor\\comun\\Trevalia.abs")), FileSystems::Kind::Network);
    EXPECT_EQ(
        FileSystems::kindOf(QStringLiteral("//servidor/comun/Trevalia.abs")), FileSystems::Kind::Network);
    // On Windows no lock VFS is expected for a share folder.
    EXPECT_EQ(FileSystems::lockFolderVfs(), nullptr) << "Windows locks files on shares itself";
}
