#include "catalogue/SearchIndex.h"

#include <QSet>

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

namespace {

// The list's orders as its covering indexes hold them: the leading column, newest or
// highest first, then the rest in ascending order, the row last; the engine breaks ties the
// same way with or without a condition, since it reads the same index either way.
struct OrderColumns
{
    const char* lead;
    const char* rest;
};
constexpr OrderColumns Orders[] = {
    {"prioridad", "codgrupo, titulo, direccion, tipo, id"},
    {"prioridad", "titulo, codgrupo, direccion, tipo, id"},
    {"fechahora", "titulo, codgrupo, direccion, tipo, id"},
};

QString orderBy(const OrderColumns& order)
{
    return QStringLiteral(" ORDER BY %1 DESC, %2").arg(QLatin1String(order.lead), QLatin1String(order.rest));
}

// Past this many changed links the index is read again rather than changed link by link.
constexpr int MostChangesTaken = 5000;

void add(SearchIndex::LinkSet& links, quint32 link)
{
    links[link / 64] |= quint64(1) << (link % 64);
}

// Runs work over the links [from, to) in two halves at once, split at a word of the set.
// Links found one in this many or more are searched for again through every text.
constexpr quint32 ScanAboveOneIn = 8;

size_t countOf(const SearchIndex::LinkSet& links)
{
    size_t count = 0;
    for (const quint64 word : links)
        count += size_t(std::popcount(word));
    return count;
}

template<typename Work> void inHalves(quint32 count, Work&& work)
{
    constexpr quint32 SplitFrom = 20000;
    if (count < SplitFrom) {
        work(0, count);
        return;
    }
    const quint32 middle = (count / 2) & ~quint32(63);
    std::future<void> second = std::async(std::launch::async, [&] { work(middle, count); });
    work(0, middle);
    second.get();
}

// The letters a flexible search finds from their plain form: vowels with accents or
// diaeresis, Ñ and Ç, in capitals and small letters (UTF-8: 0xC3 and a second byte).
char plainLetter(unsigned char second)
{
    static constexpr char Capitals[] = "AAAAAA?CEEEEIIII?NOOOOO??UUUU";
    const unsigned char low = second & ~0x20;
    if (low < 0x80 || low > 0x9C)
        return 0;
    const char plain = Capitals[low - 0x80];
    if (plain == '?')
        return 0;
    return second & 0x20 ? char(plain | 0x20) : plain;
}

bool hasAccentedLetter(std::string_view word)
{
    for (size_t at = 0; at + 1 < word.size(); ++at) {
        if (static_cast<unsigned char>(word[at]) == 0xC3
            && plainLetter(static_cast<unsigned char>(word[at + 1])))
            return true;
    }
    return false;
}

void appendPlain(std::string& out, std::string_view text)
{
    for (size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == 0xC3 && at + 1 < text.size()) {
            if (const char plain = plainLetter(static_cast<unsigned char>(text[at + 1]))) {
                out.push_back(plain);
                ++at;
                continue;
            }
        }
        out.push_back(char(byte));
    }
}

std::vector<std::string> wordsOf(const QString& text)
{
    std::vector<std::string> words;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts))
        words.push_back(word.toStdString());
    return words;
}

// Where each id is held: a table when the ids are dense, as row numbers nearly always are,
// else a map.
class SlotTable
{
public:
    void reset(qint64 largest, size_t count)
    {
        m_dense = largest >= 0 && largest < qint64(count) * 4 + 1024;
        m_table.assign(m_dense ? size_t(largest) + 1 : 0, Missing);
        m_map.clear();
    }

    std::optional<quint32> find(qint64 id) const
    {
        if (m_dense) {
            if (id < 0 || size_t(id) >= m_table.size() || m_table[size_t(id)] == Missing)
                return std::nullopt;
            return m_table[size_t(id)];
        }
        const auto found = m_map.find(id);
        return found == m_map.end() ? std::nullopt : std::optional<quint32>(found->second);
    }

    void set(qint64 id, quint32 slot)
    {
        if (m_dense && id >= 0 && size_t(id) >= m_table.size() && id < qint64(m_table.size()) * 2 + 1024)
            m_table.resize(size_t(id) + 1, Missing);
        if (m_dense && (id < 0 || size_t(id) >= m_table.size())) {
            // An id far beyond the rest: the map takes over.
            for (size_t at = 0; at < m_table.size(); ++at) {
                if (m_table[at] != Missing)
                    m_map.emplace(qint64(at), m_table[at]);
            }
            m_table.clear();
            m_dense = false;
        }
        if (m_dense)
            m_table[size_t(id)] = slot;
        else
            m_map[id] = slot;
    }

    void erase(qint64 id)
    {
        if (!m_dense)
            m_map.erase(id);
        else if (id >= 0 && size_t(id) < m_table.size())
            m_table[size_t(id)] = Missing;
    }

private:
    static constexpr quint32 Missing = quint32(-1);
    bool m_dense = true;
    std::vector<quint32> m_table;
    std::unordered_map<qint64, quint32> m_map;
};

} // namespace

// Everything held of the catalogue, by slot: a link takes a new slot each time it changes,
// and its old slot stays behind, dead, until the index is read again.
struct SearchIndex::Held
{
    std::vector<qint64> ids; // 0 for a dead slot
    Texts titles;
    Texts addresses;
    // The texts with plain letters for accented ones, made on the first flexible search.
    std::unique_ptr<Texts> plainTitles;
    std::unique_ptr<Texts> plainAddresses;
    std::vector<std::string> groupCodes;
    std::unordered_map<std::string, quint32> groupNumbers;
    std::vector<quint32> groups;
    std::vector<bool> favourites;
    // For each order, the slots of the links in that order.
    std::array<std::vector<quint32>, 3> orders;
    SlotTable slots;
    quint32 dead = 0;
    // Whether the first order is still the order of the slots, as read, every slot alive.
    bool inFirstOrder = true;
    // The last change of the log this index holds, and its link; -1 when the catalogue keeps
    // no log.
    qint64 lastChange = -1;
    qint64 lastChangedLink = -1;
    // The tables' version it was read under: a change of the tables means reading again.
    qint64 schema = -1;

    quint32 slotCount() const { return quint32(ids.size()); }

    quint32 append(
        qint64 id, std::string_view title, std::string_view address, const std::string& group, bool favourite)
    {
        const quint32 slot = slotCount();
        ids.push_back(id);
        // A title an older copy stored with combining accents is held composed, as typed
        // searches are.
        std::string composed;
        if (mayBeDecomposed(title)) {
            appendComposed(composed, title);
            title = composed;
        }
        titles.append(title);
        std::string raised;
        appendUpper(raised, address);
        addresses.append(raised);
        if (plainTitles) {
            std::string plain;
            appendPlain(plain, title);
            plainTitles->append(plain);
            plain.clear();
            appendPlain(plain, raised);
            plainAddresses->append(plain);
        }
        const auto [number, added] = groupNumbers.try_emplace(group, quint32(groupCodes.size()));
        if (added)
            groupCodes.push_back(group);
        groups.push_back(number->second);
        favourites.push_back(favourite);
        slots.set(id, slot);
        return slot;
    }
};

void SearchIndex::Texts::append(std::string_view text)
{
    bytes.append(text);
    bytes.push_back('\0');
    starts.push_back(quint32(bytes.size()));
}

std::string_view SearchIndex::Texts::at(quint32 link) const
{
    return std::string_view(bytes).substr(starts[link], starts[link + 1] - starts[link] - 1);
}

SearchIndex::SearchIndex(Database& database)
    : m_database(database)
{ }

SearchIndex::~SearchIndex()
{
    if (m_reading.valid())
        m_reading.wait();
}

std::unique_ptr<SearchIndex::Held> SearchIndex::read(Database& database, bool plainToo)
{
    auto held = std::make_unique<Held>();
    if (plainToo) {
        held->plainTitles = std::make_unique<Texts>();
        held->plainAddresses = std::make_unique<Texts>();
    }
    // One snapshot for every query of the reading, whatever other copies write meanwhile.
    database.execute(QStringLiteral("BEGIN"));
    try {
        Cursor log
            = database.query(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'cambios'"));
        if (log.next() && log.integer(0) > 0) {
            Cursor last
                = database.query(QStringLiteral("SELECT seq, enlace FROM cambios ORDER BY seq DESC LIMIT 1"));
            const bool any = last.next();
            held->lastChange = any ? last.integer(0) : 0;
            held->lastChangedLink = any ? last.integer(1) : -1;
        }
        Cursor schema = database.query(QStringLiteral("PRAGMA schema_version"));
        held->schema = schema.next() ? schema.integer(0) : -1;
        Cursor largest
            = database.query(QStringLiteral("SELECT coalesce(max(id), 0), count(*) FROM direcciones"));
        largest.next();
        held->slots.reset(largest.integer(0), size_t(largest.integer(1)));
        // Held in the list's first order, read from its index without touching the rows.
        Cursor rows
            = database.query(QStringLiteral("SELECT id, titulo, direccion, codgrupo, tipo FROM direcciones")
                + orderBy(Orders[0]));
        while (rows.next())
            held->append(
                rows.integer(0), rows.utf8(1), rows.utf8(2), std::string(rows.utf8(3)), rows.utf8(4) == "F");
        held->orders[0].resize(held->ids.size());
        std::iota(held->orders[0].begin(), held->orders[0].end(), quint32(0));
        for (size_t order = 1; order < held->orders.size(); ++order) {
            Cursor ordered
                = database.query(QStringLiteral("SELECT id FROM direcciones") + orderBy(Orders[order]));
            held->orders[order].reserve(held->ids.size());
            while (ordered.next())
                held->orders[order].push_back(*held->slots.find(ordered.integer(0)));
        }
        database.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        database.execute(QStringLiteral("ROLLBACK"));
        throw;
    }
    return held;
}

void SearchIndex::startReading()
{
    if (m_reading.valid())
        return;
    m_readingStamp = m_database.changeStamp();
    if (!m_reader)
        m_reader
            = std::make_unique<Database>(m_database.fileName(), Database::Seeder(), m_database.fileSystem());
    m_reading = std::async(std::launch::async,
        [reader = m_reader.get(), plainToo = m_wantPlain] { return read(*reader, plainToo); });
}

void SearchIndex::adopt()
{
    // A reading that failed (the tables changed under it) is read again; the statement, which
    // answers meanwhile, tells the user of an error that lasts.
    try {
        m_held = m_reading.get();
    } catch (const std::exception&) {
        m_held.reset();
    }
    m_hasLast = false;
    // What changed since the reading's snapshot is taken from the log; without a log, any
    // change since the reading began means reading again.
    m_stamp = m_held && m_held->lastChange < 0 ? m_readingStamp : Database::ChangeStamp();
}

bool SearchIndex::ready()
{
    if (m_reading.valid() && m_reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        adopt();
    if (!m_held) {
        startReading();
        return false;
    }
    const Database::ChangeStamp stamp = m_database.changeStamp();
    if (stamp == m_stamp)
        return true;
    if (stamp.schema != m_held->schema) {
        m_held.reset();
        startReading();
        return false;
    }
    if (!applyChanges()) {
        m_held.reset();
        startReading();
        return false;
    }
    m_stamp = m_database.changeStamp();
    return true;
}

void SearchIndex::waitUntilReady()
{
    while (!ready())
        m_reading.wait();
}

namespace {

// Takes the slots out of an order. A few are looked for one by one, which reads the order at
// memory's pace; many in one pass over it.
void leave(std::vector<quint32>& order, const std::vector<quint32>& slots, quint32 slotCount)
{
    constexpr size_t FewSlots = 8;
    if (slots.size() <= FewSlots) {
        for (const quint32 slot : slots) {
            const auto at = std::find(order.begin(), order.end(), slot);
            if (at != order.end())
                order.erase(at);
        }
        return;
    }
    std::vector<bool> leaving(slotCount, false);
    for (const quint32 slot : slots)
        leaving[slot] = true;
    order.erase(
        std::remove_if(order.begin(), order.end(), [&](quint32 slot) { return leaving[slot]; }), order.end());
}

} // namespace

namespace {

qint64 lastLink(Database& database, qint64 change, qint64 known)
{
    Cursor row = database.query(QStringLiteral("SELECT enlace FROM cambios WHERE seq = ?"), {change});
    return row.next() ? row.integer(0) : known;
}

bool sameLastChange(Database& database, qint64 change, qint64 link)
{
    return lastLink(database, change, -1) == link;
}

} // namespace

bool SearchIndex::applyChanges()
{
    Held& held = *m_held;
    if (held.lastChange < 0)
        return false;
    m_database.execute(QStringLiteral("SAVEPOINT search_index"));
    bool taken = false;
    try {
        // Two queries: each finds its end of the key at once, where one with both would scan.
        Cursor range = m_database.query(
            QStringLiteral("SELECT (SELECT min(seq) FROM cambios), (SELECT max(seq) FROM cambios)"));
        range.next();
        const qint64 newest = range.isNull(1) ? held.lastChange : range.integer(1);
        // The log was pruned past what this index holds.
        const bool gap = newest > held.lastChange && range.integer(0) > held.lastChange + 1;
        // A log emptied by hand may number its changes again: its last change held must still be
        // there as it was, unless it was pruned.
        const bool renumbered = newest < held.lastChange
            || (range.integer(0) <= held.lastChange && held.lastChange > 0
                && !sameLastChange(m_database, held.lastChange, held.lastChangedLink));
        QSet<qint64> changed;
        if (!gap && !renumbered && newest > held.lastChange) {
            Cursor log = m_database.query(
                QStringLiteral("SELECT DISTINCT enlace FROM cambios WHERE seq > ?"), {held.lastChange});
            while (log.next() && changed.size() <= MostChangesTaken)
                changed.insert(log.integer(0));
        }
        if (!gap && !renumbered && changed.size() <= MostChangesTaken) {
            // The changed links leave every order, and come back where the engine puts them.
            std::vector<quint32> leaving;
            for (const qint64 id : changed) {
                if (const std::optional<quint32> slot = held.slots.find(id)) {
                    leaving.push_back(*slot);
                    if (*slot / 64 < m_lastFound.size())
                        m_lastFound[*slot / 64] &= ~(quint64(1) << (*slot % 64));
                    held.ids[*slot] = 0;
                    held.slots.erase(id);
                    ++held.dead;
                }
            }
            for (std::vector<quint32>& order : held.orders)
                leave(order, leaving, held.slotCount());
            held.inFirstOrder = held.inFirstOrder && changed.isEmpty();
            const quint32 firstNew = held.slotCount();
            for (const qint64 id : changed)
                place(id);
            // The last result stays one to narrow: the links brought back are checked against it.
            m_lastFound.resize((held.slotCount() + 63) / 64);
            for (quint32 slot = firstNew; slot < held.slotCount() && m_hasLast; ++slot) {
                if (matches(m_lastInputs, slot))
                    add(m_lastFound, slot);
            }
            held.lastChange = newest;
            held.lastChangedLink = lastLink(m_database, newest, held.lastChangedLink);
            taken = held.dead <= held.slotCount() / 4;
        }
        m_database.execute(QStringLiteral("RELEASE search_index"));
    } catch (...) {
        m_database.execute(QStringLiteral("ROLLBACK TO search_index"));
        m_database.execute(QStringLiteral("RELEASE search_index"));
        throw;
    }
    return taken;
}

// Brings a changed link back, when it still exists, before the first link held after it in
// each order.
void SearchIndex::place(qint64 id)
{
    Held& held = *m_held;
    Cursor row
        = m_database.query(QStringLiteral("SELECT titulo, direccion, codgrupo, tipo, prioridad, fechahora, "
                                          "id FROM direcciones WHERE id = ?"),
            {id});
    if (!row.next())
        return;
    const QVariantList rest[] = {
        {row.text(2), row.text(0), row.text(1), row.text(3), id},
        {row.text(0), row.text(2), row.text(1), row.text(3), id},
        {row.text(0), row.text(2), row.text(1), row.text(3), id},
    };
    const QVariant leads[] = {row.text(4), row.text(4), row.isNull(5) ? QVariant() : QVariant(row.text(5))};
    const quint32 slot
        = held.append(id, row.utf8(0), row.utf8(1), std::string(row.utf8(2)), row.utf8(3) == "F");
    for (size_t order = 0; order < held.orders.size(); ++order) {
        const OrderColumns& columns = Orders[order];
        const QString lead = QLatin1String(columns.lead);
        QStringList after {
            QStringLiteral("SELECT id FROM direcciones WHERE %1 IS ? AND (%2) > (?, ?, ?, ?, ?)")
                .arg(lead, QLatin1String(columns.rest))
            + orderBy(columns)};
        QList<QVariantList> values {QVariantList {leads[order]} + rest[order]};
        if (!leads[order].isNull()) {
            after << QStringLiteral("SELECT id FROM direcciones WHERE %1 < ?").arg(lead) + orderBy(columns);
            values << QVariantList {leads[order]};
            if (order == 2) {
                after << QStringLiteral("SELECT id FROM direcciones WHERE %1 IS NULL").arg(lead)
                        + orderBy(columns);
                values << QVariantList();
            }
        }
        std::optional<quint32> next;
        for (qsizetype query = 0; query < after.size() && !next; ++query) {
            Cursor following = m_database.query(after.at(query), values.at(query));
            while (!next && following.next()) {
                // A changed link not yet brought back is held nowhere and passed over.
                const std::optional<quint32> found = held.slots.find(following.integer(0));
                if (found && *found != slot)
                    next = found;
            }
        }
        std::vector<quint32>& slots = held.orders[order];
        slots.insert(next ? std::find(slots.begin(), slots.end(), *next) : slots.end(), slot);
    }
}

bool SearchIndex::matches(const ListInputs& inputs, quint32 slot) const
{
    const Held& held = *m_held;
    switch (inputs.slice.kind) {
    case ListSlice::Kind::All:
        break;
    case ListSlice::Kind::Favourites:
        if (!held.favourites[slot])
            return false;
        break;
    case ListSlice::Kind::Group:
        if (held.groupCodes[held.groups[slot]] != inputs.slice.group.toStdString())
            return false;
    }
    const auto holds = [&](const Texts& titles, const Texts& addresses, const std::string& text) {
        return titles.at(slot).find(text) != std::string_view::npos
            || (inputs.searchAddresses && addresses.at(slot).find(text) != std::string_view::npos);
    };
    if (!inputs.flexible)
        return inputs.searchText.isEmpty()
            || holds(held.titles, held.addresses, inputs.searchText.toStdString());
    const std::vector<std::string> words = wordsOf(inputs.searchText);
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
        return hasAccentedLetter(word) ? holds(held.titles, held.addresses, word)
                                       : holds(*held.plainTitles, *held.plainAddresses, word);
    });
}

void SearchIndex::ensureFolded()
{
    Held& held = *m_held;
    if (held.plainTitles)
        return;
    held.plainTitles = std::make_unique<Texts>();
    held.plainAddresses = std::make_unique<Texts>();
    std::string plain;
    for (quint32 slot = 0; slot < held.slotCount(); ++slot) {
        plain.clear();
        appendPlain(plain, held.titles.at(slot));
        held.plainTitles->append(plain);
        plain.clear();
        appendPlain(plain, held.addresses.at(slot));
        held.plainAddresses->append(plain);
    }
}

SearchIndex::Found SearchIndex::plainAnswer(const ListInputs& inputs)
{
    Found found;
    found.complete = false;
    Cursor count = m_database.query(listStatement(inputs, u"count(*)"));
    found.count = count.next() ? count.integer(0) : 0;
    const Statement statement = listStatement(inputs, u"id");
    Cursor first = m_database.query(
        statement.boundSql() + QStringLiteral(" LIMIT %1").arg(FirstLinks), statement.values());
    while (first.next())
        found.ids.push_back(first.integer(0));
    found.complete = qint64(found.ids.size()) == found.count;
    return found;
}

SearchIndex::LinkSet SearchIndex::selected(const ListInputs& inputs) const
{
    const Held& held = *m_held;
    const quint32 count = held.slotCount();
    LinkSet links((count + 63) / 64);
    if (inputs.slice.kind == ListSlice::Kind::All) {
        std::fill(links.begin(), links.end(), ~quint64(0));
        if (count % 64)
            links.back() = (quint64(1) << (count % 64)) - 1;
    } else if (inputs.slice.kind == ListSlice::Kind::Favourites) {
        for (quint32 link = 0; link < count; ++link) {
            if (held.favourites[link])
                add(links, link);
        }
    } else {
        // A group that no link has selects nothing.
        const auto code = held.groupNumbers.find(inputs.slice.group.toStdString());
        for (quint32 link = 0; link < count && code != held.groupNumbers.end(); ++link) {
            if (held.groups[link] == code->second)
                add(links, link);
        }
    }
    return links;
}

namespace {

// Marks every link of [from, to) whose text holds the searched text, looking for it through
// the column's bytes at once.
template<typename TextsType>
void mark(
    SearchIndex::LinkSet& found, const TextsType& texts, const std::string& text, quint32 from, quint32 to)
{
    const std::string_view bytes = std::string_view(texts.bytes).substr(0, texts.starts[to]);
    quint32 link = from;
    for (size_t at = bytes.find(text, texts.starts[from]); at != std::string_view::npos;
         at = bytes.find(text, texts.starts[link + 1])) {
        while (texts.starts[link + 1] <= at)
            ++link;
        add(found, link);
    }
}

} // namespace

SearchIndex::LinkSet SearchIndex::find(const ListInputs& inputs, const LinkSet& within, bool narrowing) const
{
    const Held& held = *m_held;
    const std::string text = inputs.searchText.toStdString();
    const quint32 count = held.slotCount();
    LinkSet found(within.size());
    if (narrowing) {
        // Few links left: each is checked where it is held.
        inHalves(count, [&](quint32 from, quint32 to) {
            for (quint32 word = from / 64; word * 64 < to; ++word) {
                for (quint64 bits = within[word]; bits; bits &= bits - 1) {
                    const quint32 link = word * 64 + quint32(std::countr_zero(bits));
                    if (held.titles.at(link).find(text) != std::string_view::npos
                        || (inputs.searchAddresses
                            && held.addresses.at(link).find(text) != std::string_view::npos))
                        add(found, link);
                }
            }
        });
        return found;
    }
    inHalves(count, [&](quint32 from, quint32 to) {
        mark(found, held.titles, text, from, to);
        if (inputs.searchAddresses)
            mark(found, held.addresses, text, from, to);
        for (quint32 word = from / 64; word * 64 < to; ++word)
            found[word] &= within[word];
    });
    return found;
}

SearchIndex::LinkSet SearchIndex::findWords(
    const ListInputs& inputs, const LinkSet& within, bool narrowing) const
{
    const Held& held = *m_held;
    const std::vector<std::string> words = wordsOf(inputs.searchText);
    // A word with accents finds only them; one without finds its letters with or without.
    std::vector<std::pair<const Texts*, const Texts*>> columns;
    for (const std::string& word : words)
        columns.emplace_back(hasAccentedLetter(word) ? &held.titles : held.plainTitles.get(),
            hasAccentedLetter(word) ? &held.addresses : held.plainAddresses.get());
    const quint32 count = held.slotCount();
    if (narrowing) {
        LinkSet found(within.size());
        inHalves(count, [&](quint32 from, quint32 to) {
            for (quint32 word = from / 64; word * 64 < to; ++word) {
                for (quint64 bits = within[word]; bits; bits &= bits - 1) {
                    const quint32 link = word * 64 + quint32(std::countr_zero(bits));
                    bool all = true;
                    for (size_t w = 0; w < words.size() && all; ++w)
                        all = columns[w].first->at(link).find(words[w]) != std::string_view::npos
                            || (inputs.searchAddresses
                                && columns[w].second->at(link).find(words[w]) != std::string_view::npos);
                    if (all)
                        add(found, link);
                }
            }
        });
        return found;
    }
    LinkSet found = within;
    for (size_t w = 0; w < words.size(); ++w) {
        LinkSet holding(within.size());
        inHalves(count, [&](quint32 from, quint32 to) {
            mark(holding, *columns[w].first, words[w], from, to);
            if (inputs.searchAddresses)
                mark(holding, *columns[w].second, words[w], from, to);
            for (quint32 word = from / 64; word * 64 < to; ++word)
                found[word] &= holding[word];
        });
    }
    return found;
}

SearchIndex::Found SearchIndex::search(const ListInputs& inputs)
{
    const bool words = inputs.flexible && !wordsOf(inputs.searchText).empty();
    m_wantPlain = m_wantPlain || inputs.flexible;
    if (!ready()) {
        // The statement cannot say what a flexible search finds: the index is waited for.
        if (!words)
            return plainAnswer(inputs);
        waitUntilReady();
    }
    Held& held = *m_held;
    if (inputs.flexible)
        ensureFolded();
    const size_t order = inputs.order == 1 || inputs.order == 2 ? size_t(inputs.order) : 0;
    const std::vector<quint32>& slots = held.orders[order];
    Found result;
    if (inputs.searchText.isEmpty() && inputs.slice.kind == ListSlice::Kind::All) {
        m_hasLast = false;
        if (order == 0 && held.inFirstOrder) {
            // The first order is the order the links are held in.
            result.ids = held.ids;
        } else {
            result.ids.resize(slots.size());
            std::transform(slots.begin(), slots.end(), result.ids.begin(),
                [&held](quint32 slot) { return held.ids[slot]; });
        }
        result.count = qint64(result.ids.size());
        return result;
    }
    // Links that hold a longer text hold the shorter one: only those found are checked again.
    bool narrowing = m_hasLast && inputs.slice == m_lastInputs.slice
        && inputs.searchAddresses == m_lastInputs.searchAddresses && inputs.flexible == m_lastInputs.flexible;
    if (narrowing && inputs.flexible) {
        // Each earlier word lies within a word typed now.
        const std::vector<std::string> before = wordsOf(m_lastInputs.searchText);
        const std::vector<std::string> now = wordsOf(inputs.searchText);
        narrowing = !before.empty() && std::all_of(before.begin(), before.end(), [&](const std::string& old) {
            return std::any_of(now.begin(), now.end(),
                [&](const std::string& word) { return word.find(old) != std::string::npos; });
        });
    } else if (narrowing) {
        narrowing = !m_lastInputs.searchText.isEmpty() && inputs.searchText.contains(m_lastInputs.searchText);
    }
    LinkSet found = narrowing ? m_lastFound : selected(inputs);
    // Re-checking the links found reads their texts here and there; when many were found,
    // reading every text straight through is quicker.
    const bool few = narrowing && countOf(m_lastFound) < held.slotCount() / ScanAboveOneIn;
    // The same text again (the list shown anew after a change) found what it finds: the
    // changed links were checked against it as they were taken in.
    const bool same = narrowing && inputs.searchText == m_lastInputs.searchText;
    if (words && !same)
        found = findWords(inputs, found, few);
    else if (!inputs.flexible && !inputs.searchText.isEmpty() && !same)
        found = find(inputs, found, few);

    const size_t wanted = countOf(found);
    result.ids.reserve(wanted);
    if (order == 0 && held.inFirstOrder) {
        // Held in this order: the set is read word by word.
        for (size_t word = 0; word < found.size(); ++word) {
            for (quint64 bits = found[word]; bits; bits &= bits - 1)
                result.ids.push_back(held.ids[word * 64 + size_t(std::countr_zero(bits))]);
        }
    } else {
        // Every slot is written and kept only when found, so that no guess of the processor's
        // about which links are found slows the pass down.
        std::vector<quint32> picked(wanted + 1);
        size_t taken = 0;
        for (auto slot = slots.begin(); slot != slots.end() && taken < wanted; ++slot) {
            picked[taken] = *slot;
            taken += (found[*slot / 64] >> (*slot % 64)) & 1;
        }
        for (size_t at = 0; at < taken; ++at)
            result.ids.push_back(held.ids[picked[at]]);
    }
    result.count = qint64(result.ids.size());
    m_lastFound = std::move(found);
    m_lastInputs = inputs;
    m_hasLast = true;
    return result;
}
