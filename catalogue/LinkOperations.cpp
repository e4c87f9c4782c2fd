/*
 * Applies the user's changes to links and groups in the Enlaces database. Each method builds its
 * statements or table calls and, except clearPriorities, runs them inside one database.transaction
 * call. The per-id methods share eachInOneTransaction, which runs one change per id in list order.
 * Erasing the catalogue combines the link, group and settings tables in a single transaction.
 */
#include "catalogue/LinkOperations.h"

#include "platform/Platform.h"
#include "store/GroupTable.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/SettingsTable.h"

#include <functional>

namespace {

// An empty list still opens and closes a transaction, changing nothing.
void eachInOneTransaction(
    Database& database, const QList<qint64>& ids, const std::function<void(qint64)>& change)
{
    database.transaction([&] {
        for (const qint64 id : ids)
            change(id);
    });
}

} // namespace

void LinkOperations::setFavourite(const QList<qint64>& ids, bool favourite)
{
    // Read once before the loop, so every link of the call carries the same stamp.
    const QDateTime now = m_md.platform().now();
    eachInOneTransaction(m_md.Enlaces(), ids,
        [&](qint64 id) { m_md.Enlaces().execute(LinkQueries::favorito(id, favourite, now)); });
}

void LinkOperations::setPriority(const QList<qint64>& ids, const QString& priority)
{
    const QDateTime now = m_md.platform().now();
    eachInOneTransaction(m_md.Enlaces(), ids,
        [&](qint64 id) { m_md.Enlaces().execute(LinkQueries::prioridad(id, priority, now)); });
}

void LinkOperations::setGroup(const QList<qint64>& ids, const QString& codgrupo)
{
    const QDateTime now = m_md.platform().now();
    eachInOneTransaction(m_md.Enlaces(), ids,
        [&](qint64 id) { m_md.Enlaces().execute(LinkQueries::asignarGrupo(id, codgrupo, now)); });
}

void LinkOperations::remove(const QList<qint64>& ids)
{
    LinkTable links(m_md.Enlaces());
    eachInOneTransaction(m_md.Enlaces(), ids, [&](qint64 id) { links.remove(id); });
}

void LinkOperations::clearFavourites()
{
    Database& database = m_md.Enlaces();
    LinkTable links(database);
    database.transaction([&] {
        // All the ids are read before any link is posted, so the writes do not interleave with the
        // open favourites cursor.
        QList<qint64> favourites;
        Cursor cursor = database.query(LinkQueries::favoritos());
        while (cursor.next())
            favourites.append(cursor.integer(u"id"));
        for (const qint64 id : favourites) {
            Link link = *links.find(id);
            // Clearing tipo removes the F that the favourites query and the list's favourites
            // slice look for.
            link.tipo.clear();
            m_md.PostDireccion(link);
        }
    });
}

void LinkOperations::clearPriorities()
{
    m_md.Enlaces().execute(LinkQueries::quitarPrioridades());
}

void GroupOperations::remove(const QString& codgrupo, bool withLinks)
{
    Database& database = m_md.Enlaces();
    database.transaction([&] {
        // The links are dealt with before the group row is deleted; withLinks chooses between
        // deleting them and only taking their group away.
        database.execute(
            withLinks ? LinkQueries::borrarEnlacesDeGrupo(codgrupo) : LinkQueries::quitarGrupo(codgrupo));
        GroupTable(database).remove(codgrupo);
    });
}

void CatalogueErase::erase(TMD& md, bool links, bool groups)
{
    Database& database = md.Enlaces();
    database.transaction([&] {
        if (links)
            LinkTable(database).removeAll();
        if (groups) {
            GroupTable(database).removeAll();
            // When the links are already gone, there are none left to take out of their groups.
            if (!links)
                LinkTable(database).leaveEveryGroup();
        }
        // Runs whatever the flags, even when both are false.
        SettingsTable(database).restoreDefaults();
    });
}
