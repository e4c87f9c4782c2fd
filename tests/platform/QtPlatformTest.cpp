/*
 * Tests QtPlatform's moves to the trash, its reading of environment variables, and how runAsAdmin
 * reports failures as AppError messages with a system code and a reason. ScopedVariable changes
 * PATH or other variables for one test, and on Linux fakePkexec writes a script named pkexec into
 * a temporary folder that is put first on PATH, so each exit status of the elevation tool can be
 * produced at will.
 */
#include "platform/QtPlatform.h"
#include "platform/AppError.h"

#include "TempFolder.h"
#include "TestSystem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for the life of the object.
class ScopedVariable
{
public:
    // The old value and whether the variable was set are both recorded before it is overwritten,
    // since a variable set to an empty value is not the same as one that is unset.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_old(qgetenv(name))
        , m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // A variable that was unset before is unset again rather than left holding an empty value.
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

} // namespace

TEST(QtPlatform, AFolderTreeGoesToTheTrash)
{
    // Linux's trash is made in the user's data folder, even when that folder is missing;
    // Windows has its recycle bin.
    TempFolder home;
    // This data folder is never created, so the move must also work when the user's data folder is
    // missing.
    const QString data = home.file(QStringLiteral("datos-nuevos"));
    ScopedVariable xdg("XDG_DATA_HOME", data.toLocal8Bit());
    TempFolder work;
    const QString victim = work.file(QStringLiteral("Viejo"));
    ASSERT_TRUE(QDir().mkpath(victim + QStringLiteral("/sub")));
    // The file sits in a subfolder, so the whole tree has to be moved, not just an empty folder.
    QFile(victim + QStringLiteral("/sub/a.txt")).open(QIODevice::WriteOnly);

    QtPlatform platform;
    // The recycle bin count is taken before the move, but it is only used on systems other than
    // Linux.
    const std::optional<qint64> before = TestSystem::recycleBinItems();
    EXPECT_TRUE(platform.moveFolderToTrash(victim));
    EXPECT_FALSE(QFileInfo::exists(victim));
    if (TestSystem::isLinux()) {
        // The folder must arrive under Trash/files with its subfolder and file intact.
        EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/Trash/files/Viejo/sub/a.txt")));
    } else {
        ASSERT_TRUE(before) << "the system counts what its recycle bin holds";
        EXPECT_GT(TestSystem::recycleBinItems().value_or(0), *before)
            << "kept in the recycle bin, not deleted";
    }
    // A folder that does not exist cannot be moved, and the result is false.
    EXPECT_FALSE(platform.moveFolderToTrash(work.file(QStringLiteral("no-existe"))));
}

TEST(QtPlatform, TheShellsRefusalToElevateIsReportedWithItsCode)
{
    SKIP_WITHOUT_WINDOWS("Elevation through the shell");
    TempFolder folder;
    QtPlatform platform;
    try {
        platform.runAsAdmin(folder.file(QStringLiteral("no-existe.exe")), QString());
        FAIL() << "a file the shell cannot find must be reported";
    } catch (const AppError& error) {
        // System code 2 leads the message, followed by the system's own text for that code.
        const QString code = QStringLiteral("Error de Sistema.  Código: 2.\n");
        EXPECT_TRUE(error.message().startsWith(code)) << error.message().toStdString();
        EXPECT_GT(error.message().size(), code.size()) << "the system's text for the code follows";
    }
}

TEST(QtPlatform, RunAsAdminWithoutPkexecReportsTheSystemError)
{
    SKIP_WITHOUT_LINUX("pkexec");
    // A PATH holding only a folder that does not exist means pkexec cannot be found.
    ScopedVariable path("PATH", QByteArray("/nonexistent"));
    QtPlatform platform;
    try {
        platform.runAsAdmin(QStringLiteral("/usr/bin/true"), QString());
        FAIL() << "a missing pkexec must be reported";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Error de Sistema.  Código: 2.\nNo se encuentra pkexec."));
    }
}

TEST(QtPlatform, EnvironmentVariablesAreTold)
{
    ScopedVariable defined("TREVALIA_PRUEBA", QByteArray("C:\\Datos"));
    QtPlatform platform;
    EXPECT_EQ(platform.environmentVariable(QStringLiteral("TREVALIA_PRUEBA")), QStringLiteral("C:\\Datos"));
    // An undefined variable and an empty name both give an empty optional.
    EXPECT_FALSE(platform.environmentVariable(QStringLiteral("TREVALIA_NO_DEFINIDA")));
    EXPECT_FALSE(platform.environmentVariable(QString()));
}

namespace {

// A stand-in pkexec that answers as the real one does.
QString fakePkexec(const TempFolder& folder, const QByteArray& body)
{
    // The script is named pkexec so that a PATH lookup finds it, and the returned folder is what
    // callers put on PATH.
    QFile script(folder.file(QStringLiteral("pkexec")));
    script.open(QIODevice::WriteOnly);
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    // Without the owner's execute bit, the PATH lookup would not run the script.
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return folder.path();
}

} // namespace

TEST(QtPlatform, ARefusedElevationReportsItsCode)
{
    SKIP_WITHOUT_LINUX("pkexec");
    TempFolder bin;
    // Exit status 126 is expected to come back as a cancellation by the user.
    ScopedVariable path("PATH", fakePkexec(bin, "exit 126").toLocal8Bit());
    QtPlatform platform;
    try {
        platform.runAsAdmin(QStringLiteral("/usr/bin/true"), QString());
        FAIL() << "a refusal must be reported";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(),
            QStringLiteral(
                "Error de Sistema.  Código: 126.\nLa operación ha sido cancelada por el usuario."));
    }
}

TEST(QtPlatform, AnElevationThatCannotRunTheFileSaysSo)
{
    SKIP_WITHOUT_LINUX("pkexec");
    TempFolder bin;
    ScopedVariable path("PATH", fakePkexec(bin, "exit 127").toLocal8Bit());
    QtPlatform platform;
    // The same exit status 127 gives different reasons depending on the program: a file that is
    // not a program is named as such, while a real program gets the refusal of authorisation.
    const struct
    {
        QString program;
        QString reason;
    } cases[] = {
        {QStringLiteral("/etc/hostname"), QStringLiteral("/etc/hostname no es un programa.")},
        {QStringLiteral("/bin/sh"), QStringLiteral("No se ha concedido la autorización.")},
    };
    for (const auto& c : cases) {
        try {
            platform.runAsAdmin(c.program, QString());
            // ADD_FAILURE rather than FAIL, so the second case still runs after the first fails.
            ADD_FAILURE() << "pkexec's 127 must be reported";
        } catch (const AppError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Error de Sistema.  Código: 127.\n") + c.reason);
        }
    }
}

TEST(QtPlatform, AnElevatedProgramRunsOnWithoutHoldingTheWindow)
{
    SKIP_WITHOUT_LINUX("pkexec");
    TempFolder bin;
    // The fake pkexec sleeps 30 seconds, so runAsAdmin returning in under 10 seconds shows that it
    // does not wait for the elevated program to end.
    ScopedVariable path("PATH", fakePkexec(bin, "exec /bin/sleep 30").toLocal8Bit());
    QtPlatform platform;
    QElapsedTimer timer;
    timer.start();
    platform.runAsAdmin(QStringLiteral("/usr/bin/gparted"), QString());
    EXPECT_LT(timer.elapsed(), 10000);
}
