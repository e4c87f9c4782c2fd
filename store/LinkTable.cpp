/*
 * Maps Link records to rows of direcciones and back, and builds the text statements the link
 * windows use. insert and update share valuesOf, so both store the title raised and cut and both
 * cut the group and browser codes; update then appends the id for its WHERE. read takes each
 * column by name, so it accepts any statement that selects direcciones' columns. count(Statement)
 * wraps a statement as a subquery to count the rows it returns.
 */
#include "store/LinkTable.h"

#include "store/Database.h"
#include "store/TextUtils.h"

namespace {

// Both widths count characters and are applied through cutToCharacters.
constexpr qsizetype TitleWidth = 100;
constexpr qsizetype CodeWidth = 10;

// Titles and the keys of groups and browsers fit their columns; addresses stay whole, since
// a cut address opens another page.
QVariantList valuesOf(const Link& link)
{
    // The order must match InsertLink's column list and UpdateLink's first nine placeholders. A
    // null icon is passed as a null QVariant, so the column holds NULL rather than an empty blob.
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
    // The id is read straight after the insert on the same connection, so it belongs to the row
    // just added.
    return m_database.lastInsertId();
}

bool LinkTable::update(const Link& link)
{
    QVariantList values = valuesOf(link);
    // The id fills UpdateLink's tenth placeholder, the one in its WHERE clause.
    values << link.id;
    // A missing id changes no row and gives false rather than an error.
    return m_database.execute(UpdateLink, values) > 0;
}

void LinkTable::remove(qint64 id)
{
    m_database.execute(QStringLiteral("DELETE FROM direcciones WHERE id = ?"), {id});
}

void LinkTable::removeAll()
{
    m_database.execute(QStringLiteral("DELETE FROM direcciones"));
}

void LinkTable::setVerdict(qint64 id, int verdict)
{
    m_database.execute(QStringLiteral("UPDATE direcciones SET existe = ? WHERE id = ?"), {verdict, id});
}

void LinkTable::leaveEveryGroup()
{
    // Every link loses its group in a single statement.
    m_database.execute(QStringLiteral("UPDATE direcciones SET codgrupo = ''"));
}

QString LinkTable::storedTitle(const QString& title)
{
    // The title is raised first and cut afterwards, because raising can lengthen text; a
    // 120-character title therefore keeps only the first 100 characters of its raised form.
    return cutToCharacters(raisedText(title), TitleWidth);
}

int LinkTable::count()
{
    Cursor cursor = m_database.query(QStringLiteral("SELECT count(*) FROM direcciones"));
    return cursor.next() ? int(cursor.integer(0)) : 0;
}

void LinkTable::prepare(Link& link, const QDateTime& now)
{
    // Every prepared link is stamped with the same given time, not the time at which it is
    // written.
    link.fechahora = now;
    // The priority is stored as three-digit text, the same form as the "000" that
    // quitarPrioridades writes.
    link.prioridad = RellenarCeros(TextoANumero(link.prioridad), 3);
}

int LinkTable::count(const Statement& statement)
{
    // The statement's bound text and its values go into the subquery unchanged, so the count
    // covers exactly the rows the statement would return.
    Cursor cursor = m_database.query(
        QStringLiteral("SELECT count(*) FROM (%1)").arg(statement.boundSql()), statement.values());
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
    // An empty fechahora reads as an invalid date.
    link.fechahora = cursor.dateTime(u"fechahora");
    link.icono = cursor.blob(u"icono");
    link.nicono = int(cursor.integer(u"nicono"));
    return link;
}

namespace LinkQueries {

Statement existeEnlace(const QString& titulo, const QString& direccion)
{
    Statement statement;
    // Only id, titulo and direccion are selected; ExisteEnlace reads id alone.
    statement.line(u"Select id,titulo,direccion from direcciones");
    // Both comparisons are exact, so the title must already be in its stored, raised and cut form.
    statement.line(u"Where (titulo = ")
        .quoted(titulo)
        .text(u")  and ( direccion = ")
        .quoted(direccion)
        .text(u") ");
    return statement;
}

Statement favoritos()
{
    Statement statement;
    statement.line(u"Select * from direcciones");
    // Favourites are the rows whose tipo is "F".
    statement.line(u"Where tipo = ").quoted(QStringLiteral("F")).text(u" ");
    return statement;
}

Statement favorito(qint64 id, bool favourite, const QDateTime& now)
{
    Statement statement;
    // Unmarking writes the empty text, not NULL, so the row drops out of favoritos; this update,
    // like the other single-row updates here, also sets fechahora to now.
    statement.line(u"UPDATE direcciones SET TIPO=")
        .quoted(favourite ? QStringLiteral("F") : QString())
        .text(u", FECHAHORA=")
        .quoted(now)
        .text(u" Where ID = ")
        .quoted(QString::number(id));
    return statement;
}

Statement prioridad(qint64 id, const QString& priority, const QDateTime& now)
{
    Statement statement;
    statement.line(u"UPDATE direcciones SET PRIORIDAD=")
        .quoted(priority)
        .text(u", FECHAHORA=")
        .quoted(now)
        .text(u" Where ID = ")
        .quoted(QString::number(id));
    return statement;
}

Statement quitarPrioridades()
{
    Statement statement;
    // Every link's priority is reset to "000" at once, and fechahora is left unchanged, unlike the
    // single-row updates.
    statement.line(u"UPDATE direcciones SET prioridad=").quoted(QStringLiteral("000")).text(u" ");
    return statement;
}

Statement asignarGrupo(qint64 id, const QString& codgrupo, const QDateTime& now)
{
    Statement statement;
    statement.line(u"UPDATE direcciones SET CODGRUPO=")
        .quoted(codgrupo)
        .text(u", FECHAHORA=")
        .quoted(now)
        .text(u"    Where ID = ")
        .quoted(QString::number(id));
    return statement;
}

Statement borrarEnlacesDeGrupo(const QString& codgrupo)
{
    Statement statement;
    // This removes the group's links; quitarGrupo instead keeps them with an empty group code.
    statement.line(u"DELETE  FROM direcciones  Where codgrupo = ").quoted(codgrupo);
    return statement;
}

Statement quitarGrupo(const QString& codgrupo)
{
    Statement statement;
    statement.line(u"UPDATE direcciones SET CODGRUPO=")
        .quoted(QString())
        .text(u" Where CODGRUPO = ")
        .quoted(codgrupo);
    return statement;
}

} // namespace LinkQueries
