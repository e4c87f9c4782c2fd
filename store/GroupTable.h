#pragma once

#include "store/Records.h"
#include "store/Statement.h"

#include <QList>

#include <optional>

class Database;

// The rows of grupos, keyed by their unique code.
class GroupTable
{
public:
    explicit GroupTable(Database& database)
        : m_database(database)
    { }

    std::optional<Group> find(const QString& codgrupo);
    QList<Group> all();
    // Refuses a code that is already stored.
    void insert(const Group& group);
    void update(const QString& codgrupo, const Group& group);
    void remove(const QString& codgrupo);
    void removeAll();
    // The groups a statement selects.
    QList<Group> select(const Statement& statement);

private:
    Database& m_database;
};

// The statements by which the group windows list groups.
namespace GroupQueries {

// Every group, in the store's order.
Statement todos();
// Groups whose code or name holds the text, in code order (maintenance window).
Statement mantenimiento(const QString& text);
// Groups whose stored code or name holds the text, in the store's order (picker).
Statement seleccion(const QString& text);

} // namespace GroupQueries
