#pragma once

#include "store/Records.h"

#include <QList>

#include <optional>

class Database;

// A browser as stored, with the row that holds it: a window edits rows by it, since a row's
// name is what the user is changing.
struct BrowserRow
{
    qint64 id;
    Browser browser;
};

// The rows of navegadores, named by their unique name. Names are compared as the windows
// show them, in capitals: "chromium" and "CHROMIUM" name one browser.
class BrowserTable
{
public:
    explicit BrowserTable(Database& database)
        : m_database(database)
    { }

    std::optional<Browser> find(const QString& nombre);
    QList<Browser> all();
    QList<BrowserRow> rows();
    // Refuse a name that is already stored; insert returns the new row's id.
    qint64 insert(const Browser& browser);
    void update(qint64 id, const Browser& browser);
    void remove(qint64 id);
    void clear();

private:
    // Throws when another row than id holds the name.
    void refuseTaken(const QString& nombre, qint64 id);

    Database& m_database;
};
