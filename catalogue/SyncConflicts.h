#pragma once

#include <QString>
#include <QStringList>

// The copies of the catalogue that sync services set aside when two machines changed it at
// once: Dropbox's "Trevalia (… conflicted copy …).abs" and "Trevalia (… copia en conflicto
// …).abs", Syncthing's "Trevalia.sync-conflict-….abs", Nextcloud's and ownCloud's
// "Trevalia (conflicted copy …).abs" and "Trevalia-<machine>-conflict-….abs", beside the
// catalogue and named after it.
namespace SyncConflicts {

// The conflict copies beside the catalogue not offered before, by the list of those offered
// kept in the file given.
QStringList notOffered(const QString& catalogueFile, const QString& offeredList);
// Remembers that the copy was offered, so that it is offered once.
void markOffered(const QString& copy, const QString& offeredList);
// Moves a copy taken in out of the way, beside itself with ".incorporado" added; false when it
// cannot be moved.
bool setAside(const QString& copy);

} // namespace SyncConflicts
