/*
 * Finds the catalogue's conflict copies by name in the catalogue's own folder, keeps the copies
 * already offered in a plain list file of absolute paths, one a line, and renames a copy once it
 * is taken in. notOffered reads that list and leaves out what it holds; markOffered rewrites the
 * whole list with one more path; setAside moves the copy together with its -wal and -shm files.
 */
#include "catalogue/SyncConflicts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isConflictCopy(const QString& name, const QString& stem, const QString& suffix)
{
    if (!name.endsWith(suffix, Qt::CaseInsensitive) || !name.startsWith(stem, Qt::CaseInsensitive))
        return false;
    // The middle is the text between stem and suffix: "Cat (x conflicted copy).abs" with stem
    // "Cat" and suffix ".abs" gives " (x conflicted copy)"; the catalogue itself gives an empty
    // middle, which no test below accepts.
    const QString middle = name.mid(stem.size(), name.size() - stem.size() - suffix.size());
    const bool inParentheses = middle.startsWith(QStringLiteral(" (")) && middle.endsWith(u')');
    return (inParentheses
               && (middle.contains(QStringLiteral("conflicted copy"), Qt::CaseInsensitive)
                   || middle.contains(QStringLiteral("copia en conflicto"), Qt::CaseInsensitive)))
        || middle.startsWith(QStringLiteral(".sync-conflict-"), Qt::CaseInsensitive)
        || (middle.startsWith(u'-') && middle.contains(QStringLiteral("-conflict-"), Qt::CaseInsensitive));
}

QStringList offered(const QString& offeredList)
{
    QFile file(offeredList);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A missing or unreadable list gives no entries, so every copy counts as not offered; skipping
    // empty parts drops the one after the final newline.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

namespace SyncConflicts {

QStringList notOffered(const QString& catalogueFile, const QString& offeredList)
{
    const QFileInfo catalogue(catalogueFile);
    const QString stem = catalogue.completeBaseName();
    // For "Cat.backup.abs" the stem is "Cat.backup" and the suffix ".abs".
    const QString suffix = u'.' + catalogue.suffix();
    const QStringList before = offered(offeredList);
    QStringList copies;
    for (const QFileInfo& entry : QDir(catalogue.absolutePath()).entryInfoList(QDir::Files, QDir::Name)) {
        // Paths are compared exactly, as markOffered stores them, so a copy is left out only under
        // the same absolute path.
        if (isConflictCopy(entry.fileName(), stem, suffix) && !before.contains(entry.absoluteFilePath()))
            copies << entry.absoluteFilePath();
    }
    return copies;
}

void markOffered(const QString& copy, const QString& offeredList)
{
    QStringList all = offered(offeredList);
    all << copy;
    // QSaveFile replaces the list only on commit, so a failed write keeps the old list whole.
    QDir().mkpath(QFileInfo(offeredList).absolutePath());
    QSaveFile file(offeredList);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(all.join(u'\n').toUtf8() + '\n');
        file.commit();
    }
}

bool setAside(const QString& copy)
{
    const QString aside = QStringLiteral(".incorporado");
    // When the copy cannot be moved, for instance because the name with ".incorporado" is already
    // taken, its companions stay where they are.
    if (!QFile::rename(copy, copy + aside))
        return false;
    // The engine's files beside a copy it read go with it.
    for (const QString& companion : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // A companion that fails to move does not change the result, which is decided by the copy
        // alone.
        if (QFile::exists(copy + companion))
            QFile::rename(copy + companion, copy + aside + companion);
    }
    return true;
}

} // namespace SyncConflicts
