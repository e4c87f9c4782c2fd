/*
 * Reads and writes the grupos table through the shared Database, and builds the text statements
 * the group windows list with. Before insert and update, codes and names are cut to their column
 * widths, and a code already held by another row is refused by looking it up first. select reads
 * columns by name, so it suits any statement that returns codgrupo and nomgrupo.
 */
#include "store/GroupTable.h"

#include "platform/AppError.h"
#include "store/Database.h"
#include "store/TextUtils.h"

namespace {

// Codes fit the column's 10 characters, names its 50.
Group fitted(const Group& group)
{
    return {cutToCharacters(group.codgrupo, 10), cutToCharacters(group.nomgrupo, 50)};
}

} // namespace

std::optional<Group> GroupTable::find(const QString& codgrupo)
{
    Cursor cursor = m_database.query(
        QStringLiteral("SELECT codgrupo, nomgrupo FROM grupos WHERE codgrupo = ?"), {codgrupo});
    if (!cursor.next())
        return std::nullopt;
    // A missing code gives no group rather than an error.
    return Group {cursor.text(0), cursor.text(1)};
}

QList<Group> GroupTable::all()
{
    QList<Group> groups;
    Cursor cursor
        = m_database.query(QStringLiteral("SELECT codgrupo, nomgrupo FROM grupos ORDER BY codgrupo"));
    while (cursor.next())
        groups.append(Group {cursor.text(0), cursor.text(1)});
    return groups;
}

void GroupTable::insert(const Group& given)
{
    const Group group = fitted(given);
    // The check uses the cut code, so two codes that differ only after their tenth character count
    // as the same code.
    if (find(group.codgrupo))
        throw AppError(QStringLiteral("Ya existe un grupo con el código %1.").arg(group.codgrupo));
    // A new group's nivel is set to the empty text; update never touches nivel.
    m_database.execute(QStringLiteral("INSERT INTO grupos (codgrupo, nomgrupo, nivel) VALUES (?, ?, '')"),
        {group.codgrupo, group.nomgrupo});
}

void GroupTable::update(const QString& codgrupo, const Group& given)
{
    const Group group = fitted(given);
    // When the code stays the same the check is skipped, since find would otherwise meet the very
    // row being updated.
    if (group.codgrupo != codgrupo && find(group.codgrupo))
        throw AppError(QStringLiteral("Ya existe un grupo con el código %1.").arg(group.codgrupo));
    // The row is found by the old code exactly as passed, and it may take the new code in the same
    // statement.
    m_database.execute(QStringLiteral("UPDATE grupos SET codgrupo = ?, nomgrupo = ? WHERE codgrupo = ?"),
        {group.codgrupo, group.nomgrupo, codgrupo});
}

void GroupTable::remove(const QString& codgrupo)
{
    m_database.execute(QStringLiteral("DELETE FROM grupos WHERE codgrupo = ?"), {codgrupo});
}

void GroupTable::removeAll()
{
    m_database.execute(QStringLiteral("DELETE FROM grupos"));
}

QList<Group> GroupTable::select(const Statement& statement)
{
    QList<Group> found;
    Cursor cursor = m_database.query(statement);
    while (cursor.next())
        found.append(Group {cursor.text(u"codgrupo"), cursor.text(u"nomgrupo")});
    return found;
}

namespace GroupQueries {

Statement todos()
{
    Statement statement;
    statement.line(u"Select * from grupos");
    return statement;
}

Statement mantenimiento(const QString& text)
{
    // The text enters the LIKE pattern unescaped, so a % or _ typed in it also acts as a wildcard.
    const QString pattern = u'%' + text + u'%';
    Statement statement;
    statement.line(u"Select * from grupos");
    // Only the columns are raised; the pattern is compared exactly as it was given.
    statement.line(u"Where (Upper(codgrupo) like ")
        .quoted(pattern)
        .text(u") or (Upper(nomgrupo) like ")
        .quoted(pattern)
        .text(u") ");
    statement.line(u"order by codgrupo");
    return statement;
}

Statement seleccion(const QString& text)
{
    const QString pattern = u'%' + text + u'%';
    Statement statement;
    statement.line(u"Select * from Grupos");
    // Unlike mantenimiento, the columns keep their stored case and no order is given.
    statement.line(u"Where (codgrupo like ")
        .quoted(pattern)
        .text(u") or (nomgrupo like ")
        .quoted(pattern)
        .text(u") ");
    return statement;
}

} // namespace GroupQueries
