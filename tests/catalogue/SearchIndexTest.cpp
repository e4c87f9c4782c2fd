/*
 * Checks a search index against a plain reference. Random links are inserted, and for random
 * inputs the ids the index finds must equal what listStatement returns when run directly on the
 * database, with flexible searches then filtered word by word. The fixture keeps a seeded
 * generator and the id of every inserted link. That lets change() edit, add and delete real rows
 * through either the fixture's connection or a second connection on the same file. Other tests
 * tamper with the change log by SQL, check accent folding in flexible search, and check what
 * search answers before the index is ready.
 */
#include "catalogue/SearchIndex.h"
#include "catalogue/ListQuery.h"
#include "store/LinkTable.h"
#include "store/MDatos.h"

#include "FakePlatform.h"
#include "TempFolder.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

// Mixes upper and lower case, accented and bare letters, the SQL LIKE wildcards % and _, a space
// and a digit, so random titles and searches meet case, accents, wildcards and word breaks.
const QString Letters = QString::fromUtf16(u"ABENUÑÜÉañü%_ 1");
// A group may be called as the selector calls every link.
const QStringList Groups {
    QString(), QStringLiteral("G1"), QStringLiteral("G2"), QStringLiteral("g1"), QStringLiteral("TODOS")};
// Besides the groups links carry, it has one no link has ("NINGUNO"), and both "G1" and "g1", so
// empty slices and case differences in group names are searched too.
const QList<ListSlice> Slices {ListSlice::all(), ListSlice::favourites(), ListSlice::ofGroup(QString()),
    ListSlice::ofGroup(QStringLiteral("G1")), ListSlice::ofGroup(QStringLiteral("G2")),
    ListSlice::ofGroup(QStringLiteral("g1")), ListSlice::ofGroup(QStringLiteral("NINGUNO")),
    ListSlice::ofGroup(QStringLiteral("TODOS"))};

// Draws each character uniformly from Letters; a length of 0 gives an empty string.
QString randomText(QRandomGenerator& random, int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += Letters.at(random.bounded(int(Letters.size())));
    return text;
}

Link randomLink(QRandomGenerator& random)
{
    Link link;
    link.titulo = randomText(random, 1 + random.bounded(6));
    link.direccion = QStringLiteral("https://") + randomText(random, random.bounded(6)).toLower();
    link.codgrupo = Groups.at(random.bounded(int(Groups.size())));
    // About one link in three gets tipo "F".
    link.tipo = random.bounded(3) == 0 ? QStringLiteral("F") : QString();
    // Few priorities and dates, so that ties abound.
    link.prioridad = QStringLiteral("00%1").arg(random.bounded(4));
    // Only three days at the same hour, so ordering by date meets many ties.
    link.fechahora = QDateTime(QDate(2026, 1, 1 + random.bounded(3)), QTime(12, 0));
    return link;
}

// Folds only the five accented letters that Letters holds, so "ÑÜ" becomes "NU"; any other
// character is left as it is.
QString plain(QString text)
{
    const std::pair<char16_t, char16_t> letters[] {
        {u'Ñ', u'N'}, {u'Ü', u'U'}, {u'É', u'E'}, {u'ñ', u'n'}, {u'ü', u'u'}};
    for (const auto& [accented, bare] : letters)
        text.replace(QChar(accented), QChar(bare));
    return text;
}

bool accented(const QString& word)
{
    // True when the word holds any of those five letters.
    return plain(word) != word;
}

// What the list shows, worked out the plain way: the statement; for the flexible search, the
// statement's links of the selection holding every word.
std::vector<qint64> reference(Database& database, ListInputs inputs)
{
    // For a flexible search the text is cleared before the statement is built, so SQL returns the
    // whole slice in the chosen order and the words are matched below instead.
    const bool flexible = inputs.flexible;
    const QStringList words = inputs.searchText.split(u' ', Qt::SkipEmptyParts);
    if (flexible)
        inputs.searchText.clear();
    std::vector<qint64> ids;
    Cursor cursor = database.query(listStatement(inputs, u"id, titulo, direccion"));
    while (cursor.next()) {
        const QString title = cursor.text(1);
        const QString address = cursor.text(2).toUpper();
        // all_of over no words is true, so a flexible search with blank text keeps every row.
        const bool all = std::all_of(words.begin(), words.end(), [&](const QString& word) {
            const auto holds
                = [&](const QString& text) { return (accented(word) ? text : plain(text)).contains(word); };
            return holds(title) || (inputs.searchAddresses && holds(address));
        });
        // A non-flexible search keeps every row the statement returned.
        if (!flexible || all)
            ids.push_back(cursor.integer(0));
    }
    return ids;
}

class SearchIndexFixture : public ::testing::Test
{
protected:
    // Records each new id so that change() can pick existing links.
    void fill(int count)
    {
        for (int i = 0; i < count; ++i)
            ids.push_back(LinkTable(database).insert(randomLink(random)));
    }

    // A link edited, one added and one deleted, through this connection or another's.
    void change(Database& through)
    {
        LinkTable links(through);
        Link changed = randomLink(random);
        // Picks any recorded id, so a link may be edited more than once across rounds.
        changed.id = ids[size_t(random.bounded(int(ids.size())))];
        links.update(changed);
        ids.push_back(links.insert(randomLink(random)));
        links.remove(ids[size_t(random.bounded(int(ids.size())))]);
    }

    TempFolder folder;
    FakePlatform platform;
    TMD md {platform, folder.path()};
    Database& database = md.Enlaces();
    // A fixed seed makes every run draw the same links and searches, so a failure repeats.
    QRandomGenerator random {20261210};
    std::vector<qint64> ids;
};

// The change log tampered with by hand, one way each.
class LogTampering : public SearchIndexFixture, public ::testing::WithParamInterface<const char*>
{
};

} // namespace

TEST_F(SearchIndexFixture, GivesExactlyWhatThePlainWayGivesAsLinksChangeAnywhere)
{
    fill(400);
    SearchIndex index(database);
    // Searches only after the index is ready, so every answer must be complete.
    index.waitUntilReady();
    // A second connection on the same file; changes made through it do not pass through the
    // connection the index was given.
    Database other(database.fileName(), {});
    for (int round = 0; round < 300; ++round) {
        ListInputs inputs;
        inputs.searchAddresses = random.bounded(2) == 0;
        inputs.slice = Slices.at(random.bounded(int(Slices.size())));
        inputs.order = random.bounded(3);
        inputs.flexible = random.bounded(2) == 0;
        // A text typed letter by letter, so that later letters narrow the earlier result.
        const QString typed = randomText(random, random.bounded(inputs.flexible ? 6 : 4));
        // Starts from length 0, so the empty search text is checked as well.
        for (qsizetype length = 0; length <= typed.size(); ++length) {
            // Sometimes between two letters, so that the next one narrows across the change.
            if (random.bounded(6) == 0)
                change(random.bounded(2) == 0 ? database : other);
            inputs.searchText = typed.left(length);
            const SearchIndex::Found found = index.search(inputs);
            ASSERT_TRUE(found.complete);
            ASSERT_EQ(found.ids, reference(database, inputs))
                << "round " << round << " text '" << inputs.searchText.toStdString() << "' slice "
                << int(inputs.slice.kind) << " '" << inputs.slice.group.toStdString() << "' order "
                << inputs.order << " addresses " << inputs.searchAddresses << " flexible " << inputs.flexible;
        }
    }
}

TEST_P(LogTampering, TheListFollowsChangesAllTheSame)
{
    fill(300);
    SearchIndex index(database);
    index.waitUntilReady();
    Database other(database.fileName(), {});
    // The parameter is a list of statements separated by "; ", each executed on its own through
    // the second connection.
    for (const QString& statement : QString::fromLatin1(GetParam()).split(QStringLiteral("; ")))
        other.execute(statement);
    // Rounds alternate between the two connections, starting with the tampering one.
    for (int round = 0; round < 12; ++round) {
        change(round % 2 ? database : other);
        ListInputs inputs;
        inputs.searchText = randomText(random, 1);
        // Each round waits for readiness again, so complete can be asserted after the change.
        index.waitUntilReady();
        const SearchIndex::Found found = index.search(inputs);
        ASSERT_TRUE(found.complete);
        ASSERT_EQ(found.ids, reference(database, inputs)) << "round " << round;
    }
}

// The four tamperings are: log and triggers dropped; log renamed; log emptied with its
// AUTOINCREMENT counter reset, so sequence numbers restart; and only entries after seq 2 deleted.
INSTANTIATE_TEST_SUITE_P(MissingOrUntrusted, LogTampering,
    ::testing::Values(
        "DROP TRIGGER cambios_alta; DROP TRIGGER cambios_modificacion; DROP TRIGGER cambios_baja; "
        "DROP TABLE cambios",
        "ALTER TABLE cambios RENAME TO viejo",
        "DELETE FROM cambios; DELETE FROM sqlite_sequence WHERE name = 'cambios'",
        "DELETE FROM cambios WHERE seq > 2"));

TEST_F(SearchIndexFixture, FlexibleSearchesFindWordsInAnyOrderAndLettersWithoutAccents)
{
    for (const char16_t* title : {u"PREDICCIÓN AEMET", u"REGISTRO DE GIT", u"PIÑÓN GÜERO"}) {
        Link link;
        link.titulo = QString::fromUtf16(title);
        LinkTable(database).insert(link);
    }
    SearchIndex index(database);
    index.waitUntilReady();
    const struct
    {
        const char16_t* typed;
        QStringList found;
    } cases[] {
        {u"PREDICCION", {QString::fromUtf16(u"PREDICCIÓN AEMET")}},
        {u"GIT REGISTRO", {QString::fromUtf16(u"REGISTRO DE GIT")}},
        {u"PINON GUERO", {QString::fromUtf16(u"PIÑÓN GÜERO")}},
        {u"PIÑON", {}},
        {u"PIÑÓN", {QString::fromUtf16(u"PIÑÓN GÜERO")}},
    };
    for (const auto& [typed, titles] : cases) {
        QStringList found;
        // A flexible search over all links, with addresses not searched.
        for (const qint64 id :
            index.search({QString::fromUtf16(typed), false, ListSlice::all(), 0, true}).ids)
            found << LinkTable(database).find(id)->titulo;
        EXPECT_EQ(found, titles) << QString::fromUtf16(typed).toStdString();
    }
}

TEST_F(SearchIndexFixture, BeforeTheIndexIsHeldTheStatementAnswersWithTheCountAndTheFirstLinks)
{
    // One transaction keeps the thousand inserts in a single commit.
    database.transaction([this] {
        for (int i = 0; i < 1000; ++i) {
            Link link;
            link.titulo = QStringLiteral("ENLACE %1").arg(i);
            // Zero-padded to three digits, for example 7 gives "007".
            link.prioridad = QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
            LinkTable(database).insert(link);
        }
    });
    const ListInputs inputs {QStringLiteral("1"), false, ListSlice::all(), 0};
    // The title of 271 of the 1000 links contains a 1.
    const std::vector<qint64> expected = reference(database, inputs);
    SearchIndex index(database);
    // Searched before waitUntilReady: the answer must be marked incomplete, give the full count,
    // and list only the first SearchIndex::FirstLinks ids of the reference order.
    const SearchIndex::Found first = index.search(inputs);
    EXPECT_FALSE(first.complete);
    EXPECT_EQ(first.count, qint64(expected.size()));
    EXPECT_EQ(first.ids, std::vector<qint64>(expected.begin(), expected.begin() + SearchIndex::FirstLinks));
    index.waitUntilReady();
    const SearchIndex::Found whole = index.search(inputs);
    EXPECT_TRUE(whole.complete);
    EXPECT_EQ(whole.ids, expected);
}
