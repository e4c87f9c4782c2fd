#pragma once

#include "catalogue/ListQuery.h"
#include "store/Database.h"

#include <QtGlobal>

#include <array>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The list's columns of every link held in memory, with the links in each of the list's
// three orders, so that a keystroke scans memory instead of the file. A search gives exactly
// the ids the list statement gives, in its order (or, with the flexible search, the links
// holding every word). The texts are searched in the order they are held, which reads
// memory straight through, into a set of found links; the order then picks the found ones
// out. A longer search over the same list re-checks only the links the shorter one found,
// and scans run in two halves at once.
//
// The index is read on a second connection in the background: until it is held a search is
// answered by the statement itself, with the count and the first links. Afterwards the
// links changed by any copy of the program are taken from the catalogue's change log
// before the next search, without reading the catalogue again.
class SearchIndex
{
public:
    explicit SearchIndex(Database& database);
    ~SearchIndex();

    // What a search found: every id in the list's order; or, while the index is still being
    // read, the count and the first ids only.
    struct Found
    {
        std::vector<qint64> ids;
        qint64 count = 0;
        bool complete = true;
    };

    Found search(const ListInputs& inputs);
    // Whether a search now answers from memory; starts reading the index when needed.
    bool ready();
    // Waits until the index is held.
    void waitUntilReady();

    // One bit a link, in the order the links are held.
    using LinkSet = std::vector<quint64>;

    // The links answered before the index is held.
    static constexpr int FirstLinks = 200;

private:
    // The texts of one column, each followed by a zero byte so that no match spans two.
    struct Texts
    {
        std::string bytes;
        std::vector<quint32> starts {0};

        void append(std::string_view text);
        std::string_view at(quint32 link) const;
    };
    struct Held;

    // The catalogue as the index holds it; plainToo adds the texts the flexible search needs.
    static std::unique_ptr<Held> read(Database& database, bool plainToo);
    void startReading();
    void adopt();
    // Takes the changes of the log into the index; false when they must be read whole.
    bool applyChanges();
    void place(qint64 id);
    // Whether the link of the slot is one the inputs find.
    bool matches(const ListInputs& inputs, quint32 slot) const;
    void ensureFolded();
    Found plainAnswer(const ListInputs& inputs);

    LinkSet selected(const ListInputs& inputs) const;
    LinkSet find(const ListInputs& inputs, const LinkSet& within, bool narrowing) const;
    LinkSet findWords(const ListInputs& inputs, const LinkSet& within, bool narrowing) const;

    Database& m_database;
    std::unique_ptr<Database> m_reader;
    std::future<std::unique_ptr<Held>> m_reading;
    std::unique_ptr<Held> m_held;
    Database::ChangeStamp m_stamp;
    // The catalogue's stamp as the last reading began.
    Database::ChangeStamp m_readingStamp;
    // Set once a flexible search was asked for: later readings make its texts too.
    bool m_wantPlain = false;

    // The last search and what it found, for the next keystroke to narrow.
    bool m_hasLast = false;
    ListInputs m_lastInputs;
    LinkSet m_lastFound;
};
