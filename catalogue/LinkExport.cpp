#include "catalogue/LinkExport.h"

#include "formats/NetscapeExport.h"
#include "store/Database.h"
#include "store/GroupTable.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr size_t Missing = std::numeric_limits<size_t>::max();

// Where each exported id stands in the list: a table by id where the ids are as dense as the
// engine gives them, a hash otherwise.
class Positions
{
public:
    explicit Positions(const std::vector<qint64>& ids)
    {
        const qint64 largest = ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
        const qint64 smallest = ids.empty() ? 0 : *std::min_element(ids.begin(), ids.end());
        m_dense = smallest >= 0 && largest < qint64(16 * ids.size() + 65536);
        if (m_dense)
            m_table.assign(size_t(largest) + 1, Missing);
        for (size_t position = 0; position < ids.size(); ++position) {
            if (m_dense)
                m_table[size_t(ids[position])] = position;
            else
                m_hash.insert(ids[position], position);
        }
    }

    size_t of(qint64 id) const
    {
        if (m_dense)
            return id >= 0 && size_t(id) < m_table.size() ? m_table[size_t(id)] : Missing;
        return m_hash.value(id, Missing);
    }

private:
    bool m_dense = false;
    std::vector<size_t> m_table;
    QHash<qint64, size_t> m_hash;
};

// The exported links, read in one pass over the index of the recency order (which holds every
// column written, so the rows with their pictures are never read) and held by their place in
// the list: the title and the address in one pool, the group as the number of its folder.
// The engine turns the stored local time into seconds: converting it link by link through
// the system would ask for the time zone's file every time.
struct Exported
{
    std::string texts;
    // Where each link's title starts in texts, followed by its address, and how long each
    // is: a text may hold a NUL.
    std::vector<size_t> at;
    std::vector<std::pair<size_t, size_t>> lengths;
    std::vector<qint64> added;
    std::vector<int> folder;
    // The groups' codes, in the order they first appear among the links.
    QStringList folders;

    Exported(Database& database, const std::vector<qint64>& ids)
        : at(ids.size(), Missing)
        , lengths(ids.size())
        , added(ids.size(), 0)
        , folder(ids.size(), -1)
    {
        const Positions positions(ids);
        QHash<QByteArray, int> read;
        Cursor rows = database.query(QStringLiteral(
            "SELECT id, codgrupo, titulo, direccion, CAST(strftime('%s', fechahora, 'utc') AS INTEGER) "
            "FROM direcciones"));
        while (rows.next()) {
            const size_t position = positions.of(rows.integer(0));
            if (position == Missing)
                continue;
            const std::string_view code = rows.utf8(1);
            auto known = read.constFind(QByteArray::fromRawData(code.data(), qsizetype(code.size())));
            if (known == read.cend())
                known = read.insert(QByteArray(code.data(), qsizetype(code.size())), int(read.size()));
            folder[position] = *known;
            at[position] = texts.size();
            lengths[position] = {rows.utf8(2).size(), rows.utf8(3).size()};
            texts.append(rows.utf8(2)).append(rows.utf8(3));
            added[position] = rows.integer(4);
        }
        // Folders are numbered in the order their first link stands in the list.
        std::vector<int> rank(size_t(read.size()), -1);
        int ranked = 0;
        for (int& f : folder) {
            if (f >= 0) {
                int& r = rank[size_t(f)];
                if (r < 0)
                    r = ranked++;
                f = r;
            }
        }
        folders.resize(ranked);
        for (auto code = read.cbegin(); code != read.cend(); ++code) {
            if (rank[size_t(*code)] >= 0)
                folders[rank[size_t(*code)]] = QString::fromUtf8(code.key());
        }
    }

    ExportedLink link(size_t position) const
    {
        const auto [titleLength, addressLength] = lengths[position];
        const std::string_view title = std::string_view(texts).substr(at[position], titleLength);
        const std::string_view address
            = std::string_view(texts).substr(at[position] + titleLength, addressLength);
        return {QString::fromUtf8(title.data(), qsizetype(title.size())),
            QString::fromUtf8(address.data(), qsizetype(address.size())),
            QDateTime::fromSecsSinceEpoch(added[position], Qt::UTC)};
    }
};

} // namespace

qint64 exportLinks(Database& database, const std::vector<qint64>& ids, QIODevice& file, const QDateTime& now,
    ExportFormat format)
{
    QHash<QString, QString> names;
    for (const Group& group : GroupTable(database).all())
        names.insert(group.codgrupo, group.nomgrupo);
    const Exported exported(database, ids);

    // Each folder's links in the list's order: the places sorted by folder, ties kept.
    std::vector<size_t> order;
    order.reserve(ids.size());
    for (size_t position = 0; position < ids.size(); ++position) {
        if (exported.folder[position] >= 0)
            order.push_back(position);
    }
    std::stable_sort(order.begin(), order.end(),
        [&exported](size_t a, size_t b) { return exported.folder[a] < exported.folder[b]; });

    const std::unique_ptr<BookmarkWriter> chosen = format == ExportFormat::Xbel
        ? std::unique_ptr<BookmarkWriter>(std::make_unique<XbelWriter>(file))
        : std::make_unique<NetscapeWriter>(file, now);
    BookmarkWriter& writer = *chosen;
    int current = -1;
    for (const size_t position : order) {
        if (exported.folder[position] != current) {
            if (current >= 0)
                writer.endFolder();
            current = exported.folder[position];
            const QString& code = exported.folders.at(current);
            writer.beginFolder(code.isEmpty() ? QStringLiteral("SIN GRUPO") : names.value(code, code));
        }
        writer.link(exported.link(position));
    }
    if (current >= 0)
        writer.endFolder();
    return writer.finish() ? qint64(order.size()) : -1;
}
