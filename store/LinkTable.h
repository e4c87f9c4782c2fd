#pragma once

#include "store/Records.h"
#include "store/Statement.h"

#include <optional>

class Cursor;
class Database;

// The rows of direcciones.
class LinkTable
{
public:
    explicit LinkTable(Database& database)
        : m_database(database)
    { }

    std::optional<Link> find(qint64 id);
    // Stores a new link and returns its id.
    qint64 insert(const Link& link);
    // Stores the link's new values; false when no link has its id (another copy deleted it).
    bool update(const Link& link);
    void remove(qint64 id);
    void removeAll();
    // Keeps the verdict of the link's last check; its time stamp stays.
    void setVerdict(qint64 id, int verdict);
    // Leaves every link without group.
    void leaveEveryGroup();
    int count();
    // The number of links a statement selects.
    int count(const Statement& statement);

    // A title as it is stored: every letter raised, as the search box raises what is typed,
    // and cut to the column's 100 characters.
    static QString storedTitle(const QString& title);

    // Readies a link for storing: its priority as three digits, stamped with the time.
    static void prepare(Link& link, const QDateTime& now);
    // The link of the cursor's current row; the cursor must select every column.
    static Link read(const Cursor& cursor);

private:
    Database& m_database;
};

// The statements on direcciones that the windows' actions run, as the user's words name them.
namespace LinkQueries {

// The links with exactly this title and address.
Statement existeEnlace(const QString& titulo, const QString& direccion);
// The favourites.
Statement favoritos();
Statement favorito(qint64 id, bool favourite, const QDateTime& now);
Statement prioridad(qint64 id, const QString& priority, const QDateTime& now);
Statement quitarPrioridades();
Statement asignarGrupo(qint64 id, const QString& codgrupo, const QDateTime& now);
// Leaves the links of a group without group.
Statement quitarGrupo(const QString& codgrupo);
// Deletes the links of a group.
Statement borrarEnlacesDeGrupo(const QString& codgrupo);

} // namespace LinkQueries
