/*
 * Finds sets of links that name the same page and merges each set into one link. It also answers
 * whether a page is already in the catalogue. find works in two passes: it takes a 64-bit digest
 * of every link's page key, sorts them, and keeps only the ids whose digest repeats. Only those
 * links are read in full and grouped by the key itself, so links whose digests match by chance
 * fall apart again. titleOfSamePage narrows the rows with LIKE before comparing keys exactly.
 * KnownPages keeps the sorted digests taken once at construction and answers by digest alone.
 */
#include "catalogue/Duplicates.h"

#include "store/Database.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"
#include "store/TextUtils.h"

#include <QHash>

#include <algorithm>

namespace {

// Ordering by digest, then id, puts all links of one digest next to each other for the scan in
// find.
struct Keyed
{
    quint64 digest;
    qint64 id;
    bool operator<(const Keyed& other) const
    {
        return digest != other.digest ? digest < other.digest : id < other.id;
    }
};

// A tipo of "F" is the favourite mark.
DuplicateLink readDuplicate(const Cursor& cursor)
{
    return {cursor.integer(u"id"), cursor.text(u"titulo"), cursor.text(u"direccion"),
        cursor.text(u"codgrupo"), cursor.text(u"prioridad"), cursor.text(u"tipo") == QStringLiteral("F"),
        cursor.dateTime(u"fechahora")};
}

// The links of the ids, read a few hundred at a time.
QList<DuplicateLink> readLinks(Database& database, const std::vector<qint64>& ids)
{
    // Example: 1200 ids make three queries, of 500, 500 and 200 placeholders.
    constexpr size_t Batch = 500;
    QList<DuplicateLink> links;
    for (size_t first = 0; first < ids.size(); first += Batch) {
        QVariantList values;
        QStringList marks;
        for (size_t i = first; i < std::min(ids.size(), first + Batch); ++i) {
            values << ids[i];
            marks << QStringLiteral("?");
        }
        Cursor cursor = database.query(
            QStringLiteral(
                "SELECT id, titulo, direccion, codgrupo, prioridad, tipo, fechahora FROM direcciones "
                "WHERE id IN (%1)")
                .arg(marks.join(u',')),
            values);
        while (cursor.next())
            links << readDuplicate(cursor);
    }
    return links;
}

} // namespace

namespace Duplicates {

QList<DuplicateSet> find(Database& database, const Variables& variables)
{
    std::vector<Keyed> keyed;
    {
        Cursor cursor = database.query(QStringLiteral("SELECT id, direccion FROM direcciones"));
        while (cursor.next())
            keyed.push_back({PageKey::digest(PageKey::of(cursor.text(1), variables)), cursor.integer(0)});
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<qint64> repeated;
    // Example: sorted digests a, a, b, c, c, c form runs of 2, 1 and 3, so the ids of five links
    // go on and b's is dropped.
    for (size_t first = 0; first < keyed.size();) {
        size_t end = first + 1;
        while (end < keyed.size() && keyed[end].digest == keyed[first].digest)
            ++end;
        if (end - first > 1) {
            for (size_t i = first; i < end; ++i)
                repeated.push_back(keyed[i].id);
        }
        first = end;
    }

    // The digests chose the candidates; their keys decide.
    QHash<QString, DuplicateSet> byKey;
    // readLinks returns rows in no set order; grouping by key makes that order irrelevant.
    for (DuplicateLink& link : readLinks(database, repeated))
        byKey[PageKey::of(link.direccion, variables)].append(std::move(link));
    QList<DuplicateSet> sets;
    for (DuplicateSet& set : byKey) {
        // A set of one is left when its link shared a digest with another link but not its key.
        if (set.size() < 2)
            continue;
        // Newest fechahora first, and on a tie the higher id first, so first() is the most
        // recently changed link.
        std::sort(set.begin(), set.end(), [](const DuplicateLink& a, const DuplicateLink& b) {
            return a.fechahora != b.fechahora ? a.fechahora > b.fechahora : a.id > b.id;
        });
        sets << std::move(set);
    }
    // Sets are ordered by their first link's title, then by id for equal titles.
    std::sort(sets.begin(), sets.end(), [](const DuplicateSet& a, const DuplicateSet& b) {
        return a.first().titulo != b.first().titulo ? a.first().titulo < b.first().titulo
                                                    : a.first().id < b.first().id;
    });
    return sets;
}

// A set whose kept link no longer exists is skipped whole. Others that are missing, or that repeat
// the kept id, are passed over, so the kept link is never deleted. Example: kept priority "2" with
// others "5" and "3" becomes "5".
void merge(TMD& md, const QList<Merge>& merges)
{
    Database& database = md.Enlaces();
    LinkTable links(database);
    database.transaction([&] {
        for (const Merge& set : merges) {
            std::optional<Link> keeper = links.find(set.kept);
            if (!keeper)
                continue;
            int priority = TextoANumero(keeper->prioridad);
            bool favourite = keeper->tipo == QStringLiteral("F");
            for (const qint64 id : set.others) {
                if (id == set.kept)
                    continue;
                if (const std::optional<Link> other = links.find(id)) {
                    priority = std::max(priority, TextoANumero(other->prioridad));
                    favourite = favourite || other->tipo == QStringLiteral("F");
                    links.remove(id);
                }
            }
            keeper->prioridad = QString::number(priority);
            if (favourite)
                keeper->tipo = QStringLiteral("F");
            // The kept link is written only after its others are removed, inside the same
            // transaction as every other set.
            md.PostDireccion(*keeper);
        }
    });
}

// LIKE on the key's common piece only narrows the rows; the exact key comparison below decides.
// except leaves out the link being edited, and 0 leaves out none.
std::optional<QString> titleOfSamePage(
    Database& database, const QString& address, const Variables& variables, qint64 except)
{
    const QString key = PageKey::of(address, variables);
    const QString piece = PageKey::commonPiece(key);
    QString like = piece;
    // The backslash is doubled first; otherwise the backslashes added before % and _ would be
    // doubled as well.
    like.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    Cursor cursor = database.query(
        QStringLiteral("SELECT id, titulo, direccion FROM direcciones WHERE direccion LIKE ? ESCAPE '\\'"),
        {u'%' + like + u'%'});
    while (cursor.next()) {
        if (cursor.integer(0) != except && PageKey::of(cursor.text(2), variables) == key)
            return cursor.text(1);
    }
    return std::nullopt;
}

} // namespace Duplicates

// The digests reflect the catalogue at construction; links stored later are not seen by contains.
KnownPages::KnownPages(Database& database, Variables variables)
    : m_variables(std::move(variables))
{
    Cursor cursor = database.query(QStringLiteral("SELECT direccion FROM direcciones"));
    while (cursor.next())
        m_digests.push_back(PageKey::digest(PageKey::of(cursor.text(0), m_variables)));
    std::sort(m_digests.begin(), m_digests.end());
}

// A match is by digest only, without the key comparison that find and titleOfSamePage make.
bool KnownPages::contains(const QString& address) const
{
    return std::binary_search(
        m_digests.begin(), m_digests.end(), PageKey::digest(PageKey::of(address, m_variables)));
}
