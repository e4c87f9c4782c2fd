#pragma once

#include "catalogue/Candidates.h"
#include "catalogue/ImportSources.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stop_token>

class Environment;

// A profile as the picker offers it: named for the user, found by its file.
struct ProfileChoice
{
    QString label;
    QString path;
};

// One reading of favourites, which runs off the interface thread: what it was asked for, how
// it is stopped, and what it tells the window as it goes and when it ends.
class FavouritesReading
{
public:
    // Every file matching a mask below a folder; it stops early once the reading is stopped.
    using FindFiles
        = std::function<QStringList(FavouritesReading&, const QString& folder, const QString& mask)>;

    FavouritesReading(Environment& environment, bool icons, FindFiles findFiles);

    // From the interface thread: Esc, or the window closing.
    void stop() { m_stop.request_stop(); }
    bool stopped() const { return m_stop.stop_requested(); }
    // Throws ReadingStopped once the reading is stopped.
    void checkStopped() const;
    // What the reading is doing now, for the window to show; empty when it has nothing to say.
    void tell(const QString& status);
    QString status() const;

    // The files left out and why, told when the reading ends.
    const QStringList& notes() const { return m_notes; }
    // The icon files that could not be read, shown under the totals.
    const QStringList& iconNotes() const { return m_iconNotes; }

    // Each source's candidates; nothing when the browser's file is not there.
    std::optional<QList<Candidate>> edge();
    QList<Candidate> favouritesFolder();
    QList<ProfileChoice> chromiumProfiles();
    std::optional<QList<Candidate>> chromiumProfile(const QString& bookmarksFile);
    QList<ProfileChoice> firefoxProfiles();
    QList<Candidate> firefoxProfile(const QString& placesFile);
    // Each throws AppError, naming the file, when it cannot be read.
    QList<Candidate> netscapeFile(const QString& path);
    QList<Candidate> xbelFile(const QString& path);
    // A plain list of addresses or Pocket's CSV export.
    QList<Candidate> addressList(const QString& path);
    // A Firefox bookmark backup, compressed (.jsonlz4) or not (.json).
    QList<Candidate> firefoxBackup(const QString& path);

private:
    // The environment as the browsers' folders are looked up in it.
    ImportSources::Environment variables() const;
    std::optional<QByteArray> readBookmarksFile(const QString& path);
    std::optional<QList<Bookmark>> readChromiumFile(const QString& path);
    QList<Bookmark> readFirefoxBackupFile(const QString& path);
    // The newest bookmark backup of a Firefox profile.
    static std::optional<QString> newestBackup(const QString& profile);
    using IconReader = void (*)(QList<Bookmark>&, const QString&, const KeepGoing&);
    void addIcons(QList<Bookmark>& bookmarks, const QString& iconFile, IconReader read);
    QList<Candidate> candidatesOf(const QList<Bookmark>& bookmarks) const;
    using FileReader = QList<Bookmark> (*)(QIODevice&, const KeepGoing&);
    QList<Candidate> bookmarkFile(const QString& path, FileReader read);
    KeepGoing keepGoing() const;

    Environment& m_environment;
    const bool m_icons;
    FindFiles m_findFiles;
    std::stop_source m_stop;
    mutable QMutex m_statusLock;
    QString m_status;
    QStringList m_notes;
    QStringList m_iconNotes;
};
