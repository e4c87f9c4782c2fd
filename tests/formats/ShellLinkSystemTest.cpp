/*
 * Checks the shortcut reader against shortcuts that the system's own shell link COM object writes
 * on Windows. SystemShortcut holds an IShellLinkW created in its constructor. Its save method sets
 * the target and the target's folder as working folder, then persists through IPersistFile. Its
 * target method loads a file and asks for the raw path. The test starts COM for the thread, makes
 * a file and a folder with non-ASCII names, writes a shortcut to each, and checks that both the
 * system and DestinoAcceso read the target back.
 */
#include "formats/ShellLink.h"

#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <string>

namespace {

// The system's own shell link object, for a shortcut file.
class SystemShortcut
{
public:
    SystemShortcut()
    {
        // If creation fails, m_link stays null, and save and target then return false and the
        // empty text without calling through it.
        CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
            reinterpret_cast<void**>(&m_link));
    }
    ~SystemShortcut()
    {
        if (m_link)
            m_link->Release();
    }
    SystemShortcut(const SystemShortcut&) = delete;
    SystemShortcut& operator=(const SystemShortcut&) = delete;

    bool save(const QString& file, const QString& target)
    {
        // Each step runs only if the one before it succeeded; the working folder is the folder
        // that holds the target, in native separators.
        return m_link && SUCCEEDED(m_link->SetPath(target.toStdWString().c_str()))
            && SUCCEEDED(m_link->SetWorkingDirectory(
                QDir::toNativeSeparators(QFileInfo(target).path()).toStdWString().c_str()))
            && persist([&file](IPersistFile* persisted) {
                   return persisted->Save(file.toStdWString().c_str(), TRUE);
               });
    }

    QString target(const QString& file)
    {
        wchar_t path[MAX_PATH] = {};
        // The file must load before GetPath can read it; SLGP_RAWPATH asks for the path without
        // expanding environment variables.
        if (!m_link || !persist([&file](IPersistFile* persisted) {
                return persisted->Load(file.toStdWString().c_str(), STGM_READ);
            })
            || FAILED(m_link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)))
            return {};
        return QString::fromWCharArray(path);
    }

private:
    // Queries the link's IPersistFile, runs the step on it and releases it whether or not the step
    // succeeded; a failed query returns false without running the step.
    template<typename Step> bool persist(Step step)
    {
        IPersistFile* persisted = nullptr;
        if (FAILED(m_link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persisted))))
            return false;
        const bool done = SUCCEEDED(step(persisted));
        persisted->Release();
        return done;
    }

    IShellLinkW* m_link = nullptr;
};

} // namespace

TEST(ShellLink, ReadsTheTargetsOfTheSystemsOwnShortcuts)
{
    // Records success, which includes a thread already initialised, so that CoUninitialize at the
    // end balances only a call that counted.
    const bool initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    TempFolder folder;
    const QString document = folder.file(QStringLiteral("Informe del año.txt"));
    QFile(document).open(QIODevice::WriteOnly);
    const QString photos = folder.file(QStringLiteral("Fotos Ñandú"));
    QDir().mkpath(photos);
    for (const QString& target : {document, photos}) {
        const QString shortcut = target + QStringLiteral(".lnk");
        SystemShortcut made;
        ASSERT_TRUE(made.save(shortcut, target)) << "the system makes a shortcut";
        SystemShortcut read;
        // The system may report the path in another letter case, so its answer is compared without
        // case, while the program's reader must give the exact text.
        EXPECT_EQ(read.target(shortcut).compare(target, Qt::CaseInsensitive), 0)
            << read.target(shortcut).toStdString();
        EXPECT_EQ(DestinoAcceso(shortcut), target) << "the program reads what the system wrote";
    }
    if (initialised)
        CoUninitialize();
}
