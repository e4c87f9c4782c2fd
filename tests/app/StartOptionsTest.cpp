#include "app/StartOptions.h"
#include "app/SingleInstance.h"

#include "TempFolder.h"
#include "TestText.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <QLocalSocket>
#include <QTest>

#include <gtest/gtest.h>

TEST(StartOptions, TheCommandLineIsAnsweredInSpanish)
{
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
    EXPECT_EQ(read({u"-h"}).answer, help.answer);
    ASSERT_TRUE(read({u"--version"}).answer);
    EXPECT_TRUE(read({u"-v"}).answer->startsWith(s(u"Trevalia ")));

    const StartOptions wrong = read({u"--colores"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.answer->startsWith(s(u"trevalia: opción desconocida: colores\n")));
    EXPECT_TRUE(read({u"--database"}).answer->startsWith(s(u"trevalia: falta el valor de una opción\n")));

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
    EXPECT_EQ(databaseLocation({}, program.path(), dataFolder), program.file(s(u"Trevalia.abs")));
    EXPECT_EQ(databaseLocation(program.file(s(u"otro.abs")), program.path(), dataFolder),
        program.file(s(u"otro.abs")));

    // An installed program: its folder cannot be written.
    const QFileDevice::Permissions before = QFile::permissions(program.path());
    QFile::setPermissions(program.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString chosen = databaseLocation({}, program.path(), dataFolder);
    QFile::setPermissions(program.path(), before);
    EXPECT_EQ(chosen, QDir(dataFolder).filePath(s(u"Trevalia.abs")));
    EXPECT_TRUE(QFileInfo(dataFolder).isDir()) << "the data folder is made";
}

TEST(StartOptions, ALaterStartHandsOverToTheRunningCopyOfTheSameCatalogue)
{
    const TempFolder runtime;
    const auto instance = [&runtime](const QString& catalogue) {
        return std::make_unique<SingleInstance>(catalogue, nullptr, runtime.path());
    };
    const auto running = instance(s(u"/datos/Trevalia.abs"));
    EXPECT_FALSE(running->handOverOrListen(SingleInstance::Request::Show)) << "nothing runs yet";
    QSignalSpy requested(running.get(), &SingleInstance::requested);
    EXPECT_TRUE(instance(s(u"/datos/Trevalia.abs"))->handOverOrListen(SingleInstance::Request::NewLink));
    ASSERT_TRUE(requested.wait(2000));
    EXPECT_EQ(requested.first().first().value<SingleInstance::Request>(), SingleInstance::Request::NewLink);
    EXPECT_FALSE(instance(s(u"/datos/otro.abs"))->handOver(SingleInstance::Request::Show))
        << "another catalogue opens beside it";

    // A client that sends more than any request is cut off, not buffered.
    QLocalSocket flood;
    const QString name = QDir(runtime.path()).entryList({s(u"trevalia-*")}, QDir::System).value(0);
    flood.connectToServer(runtime.path() + name.section(u'.', 0, 0));
    ASSERT_TRUE(flood.waitForConnected(1000));
    flood.write(QByteArray(1024 * 1024, 'x'));
    flood.waitForBytesWritten(100);
    EXPECT_TRUE(QTest::qWaitFor([&flood] { return flood.state() == QLocalSocket::UnconnectedState; }, 2000));
}

TEST(StartOptions, AStaleSocketIsReplacedAndAnotherCopysIsKept)
{
    const TempFolder runtime;
    QString name;
    {
        SingleInstance first(s(u"/datos/Trevalia.abs"), nullptr, runtime.path());
        ASSERT_TRUE(first.listen());
        name = QDir(runtime.path()).entryList({s(u"trevalia-*")}, QDir::System).value(0);
    }
    // A copy that ended without closing its server leaves its name behind.
    QFile stale(runtime.path() + name);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    SingleInstance later(s(u"/datos/Trevalia.abs"), nullptr, runtime.path());
    EXPECT_FALSE(later.handOverOrListen(SingleInstance::Request::Show));
    SingleInstance third(s(u"/datos/Trevalia.abs"), nullptr, runtime.path());
    EXPECT_FALSE(third.listen()) << "the running copy's socket is left alone";
    EXPECT_TRUE(third.handOver(SingleInstance::Request::Show));
}
