/*
 * Writes the given links as a Netscape bookmark file with one folder per group, and returns how
 * many links were written. The group code of every row is read in one pass and matched to the
 * given ids through a position index. The ids are then bucketed by group, in the order each group
 * first appears in the list. Each group's rows are fetched in batches of up to Batch ids, using an
 * IN list of placeholders, and added in the given order. Ids no longer in the table are left out
 * of the file.
 */
#include "main/LinkExport.h"

#include "formats/NetscapeExport.h"
#include "store/Database.h"
#include "store/GroupTable.h"

#include <QHash>
#include <QStringList>

namespace {

// Rows are fetched this many at a time, by their ids.
constexpr size_t Batch = 500;

} // namespace

qint64 exportLinks(Database& database, const std::vector<qint64>& ids, QIODevice& file)
{
    QHash<QString, QString> names;
    for (const Group& group : GroupTable(database).all())
        names.insert(group.codgrupo, group.nomgrupo);

    // The group of every link, read from an index, and each group's links in the given order.
    QHash<qint64, qsizetype> positions;
    positions.reserve(qsizetype(ids.size()));
    for (size_t position = 0; position < ids.size(); ++position)
        positions.insert(ids[position], qsizetype(position));
    // Ids not found in the table keep an empty code, so they go into the SIN GRUPO folder.
    std::vector<QString> groupOf(ids.size());
    Cursor groups = database.query(QStringLiteral("SELECT id, codgrupo FROM direcciones"));
    while (groups.next()) {
        const auto found = positions.constFind(groups.integer(0));
        if (found != positions.constEnd())
            groupOf[size_t(*found)] = groups.text(1);
    }
    QStringList order;
    QHash<QString, std::vector<qint64>> members;
    for (size_t position = 0; position < ids.size(); ++position) {
        std::vector<qint64>& group = members[groupOf[position]];
        if (group.empty())
            order << groupOf[position];
        group.push_back(ids[position]);
    }

    NetscapeWriter writer(file);
    qint64 written = 0;
    for (const QString& code : order) {
        // A code with no matching group name uses the code itself as the folder name.
        ExportedFolder folder {code.isEmpty() ? QStringLiteral("SIN GRUPO") : names.value(code, code), {}};
        const std::vector<qint64>& links = members[code];
        // For example, 1200 links are fetched as ids 0–499, 500–999 and 1000–1199, so no statement
        // carries more than 500 placeholders.
        for (size_t first = 0; first < links.size(); first += Batch) {
            const size_t last = std::min(links.size(), first + Batch);
            QVariantList values;
            QStringList marks;
            for (size_t i = first; i < last; ++i) {
                values << links[i];
                marks << QStringLiteral("?");
            }
            QHash<qint64, ExportedLink> rows;
            Cursor cursor = database.query(
                QStringLiteral("SELECT id, titulo, direccion, fechahora FROM direcciones WHERE id IN (%1)")
                    .arg(marks.join(u',')),
                values);
            while (cursor.next())
                rows.insert(cursor.integer(0), {cursor.text(1), cursor.text(2), cursor.dateTime(3)});
            // The links are taken from the hash in list order, because the IN query returns rows
            // in no set order.
            for (size_t i = first; i < last; ++i) {
                const auto row = rows.constFind(links[i]);
                if (row != rows.constEnd())
                    folder.links.append(*row);
            }
        }
        written += folder.links.size();
        writer.folder(folder);
    }
    writer.finish();
    return written;
}
