/*
 * Reads and writes the navegadores table through Database, cutting names to 10 characters before
 * each insert or update and refusing a name another row already holds. Names are compared with
 * upper on both sides, using the upper function Database registers on its connection, so case
 * never tells two names apart.
 */
#include "store/BrowserTable.h"

#include "platform/AppError.h"
#include "store/Database.h"
#include "store/TextUtils.h"

namespace {

// Names fit the column's 10 characters.
Browser fitted(const Browser& browser)
{
    return {cutToCharacters(browser.nombre, 10), browser.ruta};
}

} // namespace

std::optional<Browser> BrowserTable::find(const QString& nombre)
{
    Cursor cursor = m_database.query(
        QStringLiteral("SELECT nombre, ruta FROM navegadores WHERE upper(nombre) = upper(?)"), {nombre});
    // No matching row gives no value.
    if (!cursor.next())
        return std::nullopt;
    return Browser {cursor.text(0), cursor.text(1)};
}

QList<Browser> BrowserTable::all()
{
    QList<Browser> browsers;
    Cursor cursor = m_database.query(QStringLiteral("SELECT nombre, ruta FROM navegadores ORDER BY nombre"));
    while (cursor.next())
        browsers.append(Browser {cursor.text(0), cursor.text(1)});
    return browsers;
}

QList<BrowserRow> BrowserTable::rows()
{
    QList<BrowserRow> rows;
    Cursor cursor = m_database.query(
        QStringLiteral("SELECT rowid, nombre, ruta FROM navegadores ORDER BY nombre, rowid"));
    while (cursor.next())
        rows.append({cursor.integer(0), Browser {cursor.text(1), cursor.text(2)}});
    return rows;
}

qint64 BrowserTable::insert(const Browser& given)
{
    const Browser browser = fitted(given);
    // Id 0 is passed so that, with the usual positive row ids, every stored row counts against the
    // name.
    refuseTaken(browser.nombre, 0);
    m_database.execute(QStringLiteral("INSERT INTO navegadores (nombre, ruta) VALUES (?, ?)"),
        {browser.nombre, browser.ruta});
    return m_database.lastInsertId();
}

void BrowserTable::update(qint64 id, const Browser& given)
{
    const Browser browser = fitted(given);
    // The edited row is left out, so keeping its own name, or changing only its case, is allowed.
    refuseTaken(browser.nombre, id);
    m_database.execute(QStringLiteral("UPDATE navegadores SET nombre = ?, ruta = ? WHERE rowid = ?"),
        {browser.nombre, browser.ruta, id});
}

void BrowserTable::remove(qint64 id)
{
    // An id with no row deletes nothing and raises no error.
    m_database.execute(QStringLiteral("DELETE FROM navegadores WHERE rowid = ?"), {id});
}

void BrowserTable::refuseTaken(const QString& nombre, qint64 id)
{
    Cursor cursor = m_database.query(
        QStringLiteral("SELECT 1 FROM navegadores WHERE upper(nombre) = upper(?) AND rowid <> ?"),
        {nombre, id});
    // Any row found means the name is taken; the message shows the name as cut to 10 characters.
    if (cursor.next())
        throw AppError(QStringLiteral("Ya existe un navegador con el nombre %1.").arg(nombre));
}

void BrowserTable::clear()
{
    m_database.execute(QStringLiteral("DELETE FROM navegadores"));
}
