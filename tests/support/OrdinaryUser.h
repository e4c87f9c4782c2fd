#pragma once

#include "TestSystem.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

// Permissions mean nothing to root: a test of them runs its checks again as the ordinary
// user "nobody". The test calls isOrdinaryUserRun() to know it is that second run; the
// first run calls runAsOrdinaryUser() and expects its exit code to be 0.
namespace OrdinaryUser {

inline const char* const Marker = "TREVALIA_ORDINARY_USER_RUN";

inline bool isOrdinaryUserRun()
{
    return qEnvironmentVariableIsSet(Marker);
}

// The current test run as nobody with the given values in its environment; nothing when
// this machine cannot switch users (then the caller skips and says so).
inline std::optional<int> runAsOrdinaryUser(const QStringList& environment)
{
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (!TestSystem::isSuperUser() || setpriv.isEmpty())
        return std::nullopt;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment values = QProcessEnvironment::systemEnvironment();
    values.insert(QString::fromLatin1(Marker), QStringLiteral("1"));
    for (const QString& value : environment)
        values.insert(value.section(u'=', 0, 0), value.section(u'=', 1));
    child.setProcessEnvironment(values);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(setpriv,
        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
            QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=%1.%2")
                .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()))});
    if (!child.waitForFinished(60000))
        return -1;
    return child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
}

} // namespace OrdinaryUser
