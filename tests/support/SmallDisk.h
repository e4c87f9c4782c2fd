#pragma once

#include "TempFolder.h"
#include "TestSystem.h"

#include <QProcess>

// A file system of its own, small and in memory (tmpfs), mounted for one test: a full disk
// and a read-only one are real. Mounting needs root; mounted() tells whether it worked.
class SmallDisk
{
public:
    explicit SmallDisk(int kilobytes)
    {
        m_mounted = TestSystem::isSuperUser()
            && run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_folder.path()});
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder.path()});
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString file(const QString& name) const { return m_folder.file(name); }
    bool makeReadOnly() const
    {
        return run({QStringLiteral("-o"), QStringLiteral("remount,ro"), m_folder.path()});
    }

private:
    static bool run(const QStringList& arguments)
    {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        return mount.waitForFinished(10000) && mount.exitStatus() == QProcess::NormalExit
            && mount.exitCode() == 0;
    }

    TempFolder m_folder;
    bool m_mounted = false;
};
