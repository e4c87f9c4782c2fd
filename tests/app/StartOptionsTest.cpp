/*
 * Tests start-up. readStartOptions is checked for the Spanish help, version and error answers and
 * for the options it picks up. databaseLocation is checked for where the catalogue file is placed.
 * SingleInstance is checked for handing a request to an already running copy of the same catalogue
 * over a local socket. Most SingleInstance cases pass their own temporary runtime folder, so each
 * copy they create meets only the copies made by the same test. One case depends on a run as an
 * ordinary user to check a runtime folder made by root.
 */
#include "app/StartOptions.h"
#include "app/SingleInstance.h"

#include "OrdinaryUser.h"
#include "TempFolder.h"
#include "TestSystem.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <QLocalSocket>
#include <QTest>

#include <sys/stat.h>

#include <gtest/gtest.h>

TEST(StartOptions, TheCommandLineIsAnsweredInSpanish)
{
    // The program name comes first, as in argv, so only the words after it are parsed as options.
    const auto read = [](std::initializer_list<const char16_t*> words) {
        QStringList arguments {s(u"Trevalia")};
        for (const char16_t* word : words)
            arguments << QString::fromUtf16(word);
        return readStartOptions(arguments);
    };
    const StartOptions help = read({u"--help"});
    ASSERT_TRUE(help.answer);
    EXPECT_TRUE(help.answer->startsWith(s(u"Uso: trevalia [opciones]")));
    EXPECT_TRUE(help.answer->contains(s(u"--database FICHERO")));
    EXPECT_TRUE(help.answer->contains(s(u"--nuevo-enlace")));
    EXPECT_TRUE(read({u"--nuevo-enlace"}).newLink);
    // -h and --help give the same text; -v is checked only through its prefix.
    EXPECT_EQ(read({u"-h"}).answer, help.answer);
    ASSERT_TRUE(read({u"--version"}).answer);
    EXPECT_TRUE(read({u"-v"}).answer->startsWith(s(u"Trevalia ")));

    const StartOptions wrong = read({u"--colores"});
    // An unknown option gives exit code 2, and its name appears in the answer without the leading
    // dashes.
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.answer->startsWith(s(u"trevalia: opción desconocida: colores\n")));
    EXPECT_TRUE(read({u"--database"}).answer->startsWith(s(u"trevalia: falta el valor de una opción\n")));

    // Valid options give no answer, which means start-up continues.
    const StartOptions chosen = read({u"--database", u"/tmp/otro.abs", u"--nueva-instancia"});
    EXPECT_FALSE(chosen.answer);
    EXPECT_EQ(chosen.databaseFile, s(u"/tmp/otro.abs"));
    EXPECT_TRUE(chosen.newInstance);
    EXPECT_FALSE(read({}).newInstance);
}

TEST(StartOptions, TheCatalogueLivesBesideAWritableProgramOrInTheUsersDataFolder)
{
    TempFolder program;
    TempFolder data;
    const QString dataFolder = data.file(s(u"Trevalia"));
    // With no file given and a writable program folder, Trevalia.abs goes beside the program; a
    // file given explicitly is used as it is.
    EXPECT_EQ(databaseLocation({}, program.path(), dataFolder), program.file(s(u"Trevalia.abs")));
    EXPECT_EQ(databaseLocation(program.file(s(u"otro.abs")), program.path(), dataFolder),
        program.file(s(u"otro.abs")));

    // A program installed where the installer puts it: the system's folder for programs, or the
    // user's own for one who is not an administrator.
    const TempFolder installs;
    for (const auto& [variable, folder] :
        {std::pair {"ProgramFiles", u"Trevalia"}, std::pair {"LOCALAPPDATA", u"Programs/Trevalia"}}) {
        ASSERT_TRUE(QDir().mkpath(installs.file(s(folder))));
        const QByteArray before = qgetenv(variable);
        // The variable is restored before the check, so a failing expectation does not leave it
        // pointing at the temporary folder.
        qputenv(variable, installs.path().toLocal8Bit());
        const QString installed = databaseLocation({}, installs.file(s(folder)), dataFolder);
        qputenv(variable, before);
        EXPECT_EQ(installed, data.file(s(u"Trevalia/Trevalia.abs"))) << variable;
    }
    EXPECT_TRUE(QFileInfo(dataFolder).isDir()) << "the data folder is made";

    // A program in a folder it cannot write.
    if (!TestSystem::readOnlyFoldersKeepFilesOut())
        return;
    const QFileDevice::Permissions permissions = QFile::permissions(program.path());
    QFile::setPermissions(program.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString chosen = databaseLocation({}, program.path(), dataFolder);
    // Permissions are restored before the check so the folder can still be removed afterwards.
    QFile::setPermissions(program.path(), permissions);
    EXPECT_EQ(chosen, data.file(s(u"Trevalia/Trevalia.abs")));
}

TEST(StartOptions, ALaterStartHandsOverToTheRunningCopyOfTheSameCatalogue)
{
    const TempFolder runtime;
    const auto instance = [&runtime](const QString& catalogue) {
        // Each copy has no parent and uses the test's own runtime folder.
        return std::make_unique<SingleInstance>(catalogue, nullptr, runtime.path());
    };
    const auto running = instance(s(u"/datos/Trevalia.abs"));
    // false means no copy answered, so this one is now the one listening.
    EXPECT_FALSE(running->handOverOrListen(SingleInstance::Request::Show)) << "nothing runs yet";
    QSignalSpy requested(running.get(), &SingleInstance::requested);
    // The running copy may take the request while the later one waits for it to be read.
    const auto heard = [&requested] { return !requested.isEmpty() || requested.wait(2000); };
    EXPECT_TRUE(instance(s(u"/datos/Trevalia.abs"))->handOverOrListen(SingleInstance::Request::NewLink));
    ASSERT_TRUE(heard());
    EXPECT_EQ(requested.first().first().value<SingleInstance::Request>(), SingleInstance::Request::NewLink);
    // A different catalogue path finds no copy to hand the request to.
    EXPECT_FALSE(instance(s(u"/datos/otro.abs"))->handOver(SingleInstance::Request::Show))
        << "another catalogue opens beside it";
    // Windows' pipes share one namespace for the machine: another user's copy stays apart.
    const TempFolder otherUsersRuntime;
    // The same catalogue under another runtime folder counts as another user's copy and finds
    // nothing.
    EXPECT_FALSE(SingleInstance(s(u"/datos/Trevalia.abs"), nullptr, otherUsersRuntime.path())
                     .handOver(SingleInstance::Request::Show));

    // A client that sends more than any request is cut off, not buffered.
    QLocalSocket flood;
    const QString server = running->serverName();
    flood.connectToServer(server);
    ASSERT_TRUE(flood.waitForConnected(1000));
    // One mebibyte, far more than any request; the running copy must drop the connection within
    // two seconds.
    flood.write(QByteArray(1024 * 1024, 'x'));
    flood.waitForBytesWritten(100);
    EXPECT_TRUE(QTest::qWaitFor([&flood] { return flood.state() == QLocalSocket::UnconnectedState; }, 2000));

    // Clients that say nothing neither use up the copy nor keep a later start out.
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    // Forty idle clients stay connected while a later start still hands over its request.
    for (int i = 0; i < 40; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(server);
        ASSERT_TRUE(silent.back()->waitForConnected(1000));
    }
    requested.clear();
    EXPECT_TRUE(instance(s(u"/datos/Trevalia.abs"))->handOverOrListen(SingleInstance::Request::Show));
    ASSERT_TRUE(heard());
    // The running copy must disconnect every silent client within five seconds.
    EXPECT_TRUE(QTest::qWaitFor(
        [&silent] {
            return std::all_of(silent.begin(), silent.end(),
                [](const auto& socket) { return socket->state() == QLocalSocket::UnconnectedState; });
        },
        5000))
        << "a silent client is let go after a few seconds";
}

TEST(StartOptions, AnotherUsersRuntimeFolderDoesNotTurnTheCheckOff)
{
    const QString catalogue = s(u"/datos/Trevalia.abs");
    // In the run as an ordinary user, the default runtime folder must still let a second copy hand
    // over.
    if (OrdinaryUser::isOrdinaryUserRun()) {
        SingleInstance running(catalogue);
        EXPECT_FALSE(running.handOverOrListen(SingleInstance::Request::Show));
        QSignalSpy requested(&running, &SingleInstance::requested);
        EXPECT_TRUE(SingleInstance(catalogue).handOverOrListen(SingleInstance::Request::Show));
        EXPECT_TRUE(!requested.isEmpty() || requested.wait(2000));
        return;
    }
    // Without XDG_RUNTIME_DIR, Qt's folder in the temporary folder, made first by root.
    const TempFolder temporary;
    const QString home = temporary.file(s(u"home"));
    // runtime-nobody is created by this process inside the folder later passed as TMPDIR, and that
    // folder is opened to others with mode 0755.
    ASSERT_TRUE(QDir().mkpath(temporary.file(s(u"runtime-nobody"))) && QDir().mkpath(home));
    ::chmod(qPrintable(temporary.path()), 0755);
    if (!TestSystem::giveToOrdinaryUser(home))
        GTEST_SKIP() << "cannot give a folder to an ordinary user here: the case needs root";
    // An empty XDG_RUNTIME_DIR, together with the private TMPDIR, HOME and cache folder, sends the
    // ordinary user's run to the folders made here; an empty result means it could not run.
    const std::optional<int> exitCode = OrdinaryUser::runAsOrdinaryUser({s(u"XDG_RUNTIME_DIR="),
        s(u"TMPDIR=") + temporary.path(), s(u"HOME=") + home, s(u"XDG_CACHE_HOME=") + home + s(u"/.cache")});
    if (!exitCode)
        GTEST_SKIP() << "cannot run as an ordinary user here: the case needs root and setpriv";
    EXPECT_EQ(*exitCode, 0);
}

TEST(StartOptions, AStaleSocketIsReplacedAndAnotherCopysIsKept)
{
    SKIP_WITHOUT_LINUX("A socket file left behind");
    const TempFolder runtime;
    QString name;
    {
        SingleInstance first(s(u"/datos/Trevalia.abs"), nullptr, runtime.path());
        ASSERT_TRUE(first.listen());
        // The socket is found by its name pattern; QDir::System is needed because a socket is not
        // a plain file.
        name = QDir(runtime.path()).entryList({s(u"trevalia-*")}, QDir::System).value(0);
    }
    // A copy that ended without closing its server leaves its name behind.
    QFile stale(runtime.path() + name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance later(s(u"/datos/Trevalia.abs"), nullptr, runtime.path());
    // The leftover file does not count as a running copy, so later listens instead of handing
    // over.
    EXPECT_FALSE(later.handOverOrListen(SingleInstance::Request::Show));
    SingleInstance third(s(u"/datos/Trevalia.abs"), nullptr, runtime.path());
    // third cannot take the name from a live socket, but handing over to it succeeds.
    EXPECT_FALSE(third.listen()) << "the running copy's socket is left alone";
    EXPECT_TRUE(third.handOver(SingleInstance::Request::Show));
}
