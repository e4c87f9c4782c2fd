#include "store/LinkTable.h"

#include "store/Database.h"
#include "store/TextUtils.h"

namespace {

constexpr qsizetype TitleWidth = 100;
constexpr qsizetype CodeWidth = 10;

// Titles and the keys of groups and browsers fit their columns; addresses stay whole, since
// a cut address opens another page.
QVariantList valuesOf(const Link& link)
{
    return {LinkTable::storedTitle(link.titulo), link.direccion, cutToCharacters(link.codgrupo, CodeWidth),
        link.prioridad, link.tipo, cutToCharacters(link.navegador, CodeWidth), link.fechahora,
        link.icono.isNull() ? QVariant() : QVariant(link.icono), link.nicono};
}

// A statement that changes one row needs no journal to undo itself alone ("OR FAIL"): a
// failure ends the whole transaction, which the program then rolls back. With the default the
// engine keeps that journal for the triggers of the change log, and within a long transaction
// (an import) moves it to a file that every later row is written to as well.
const QString InsertLink = QStringLiteral(
    "INSERT OR FAIL INTO direcciones (titulo, direccion, codgrupo, prioridad, tipo, navegador, fechahora, "
    "icono, nicono) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString UpdateLink = QStringLiteral(
    "UPDATE OR FAIL direcciones SET titulo = ?, direccion = ?, codgrupo = ?, prioridad = ?, tipo = ?, "
    "navegador = ?, fechahora = ?, icono = ?, nicono = ? WHERE id = ?");

} // namespace

std::optional<Link> LinkTable::find(qint64 id)
{
    Cursor cursor = m_database.query(QStringLiteral("SELECT * FROM direcciones WHERE id = ?"), {id});
    if (!cursor.next())
        return std::nullopt;
    return read(cursor);
}

qint64 LinkTable::insert(const Link& link)
{
    m_database.execute(InsertLink, valuesOf(link));
    return m_database.lastInsertId();
}

bool LinkTable::update(const Link& link)
{
    QVariantList values = valuesOf(link);
    values << link.id;
    return m_database.execute(UpdateLink, values) > 0;
}

void LinkTable::remove(qint64 id)
{
    m_database.execute(QStringLiteral("DELETE FROM direcciones WHERE id = ?"), {id});
}

QString LinkTable::storedTitle(const QString& title)
{
    return cutToCharacters(raisedText(title), TitleWidth);
}

int LinkTable::count()
{
    Cursor cursor = m_database.query(QStringLiteral("SELECT count(*) FROM direcciones"));
    return cursor.next() ? int(cursor.integer(0)) : 0;
}

Link LinkTable::read(const Cursor& cursor)
{
    Link link;
    link.id = cursor.integer(u"id");
    link.titulo = cursor.text(u"titulo");
    link.direccion = cursor.text(u"direccion");
    link.codgrupo = cursor.text(u"codgrupo");
    link.prioridad = cursor.text(u"prioridad");
    link.tipo = cursor.text(u"tipo");
    link.navegador = cursor.text(u"navegador");
    link.fechahora = cursor.dateTime(u"fechahora");
    link.icono = cursor.blob(u"icono");
    link.nicono = int(cursor.integer(u"nicono"));
    return link;
}
