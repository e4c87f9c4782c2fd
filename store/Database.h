#pragma once

#include "platform/AppError.h"
#include "platform/FileSystems.h"
#include "store/Statement.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// Whether UTF-8 text may hold a letter written with a combining accent (U+0300 to U+036F,
// led by the bytes 0xCC or 0xCD): only such text needs composing.
bool mayBeDecomposed(std::string_view utf8);
// Appends the text in Unicode's composed form, so that a letter and its combining accent
// compare as the one character they make.
void appendComposed(std::string& out, std::string_view utf8);

// Appends the text raised as the engine's Upper raises it: every letter, not only a to z, in
// Unicode's composed form (raisedText); ASCII text takes the short way.
void appendUpper(std::string& out, std::string_view utf8);

// Prepared statements of one connection kept for use again: preparing a statement that fires
// triggers costs more than running it. Each is taken by one cursor at a time and given back
// reset.
class StatementCache
{
public:
    StatementCache() = default;
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A kept statement of this text, or a newly prepared one; throws as the engine refuses it.
    sqlite3_stmt* take(sqlite3* connection, const QString& sql);
    void giveBack(const QString& sql, sqlite3_stmt* statement);
    // Finalizes every kept statement, as the connection is closed.
    void clear();

private:
    void letGoIdle();

    sqlite3* m_connection = nullptr;
    QHash<QString, sqlite3_stmt*> m_idle;
};

// Forward-only rows of a query. Columns are found by name without regard to letter case.
class Cursor
{
public:
    Cursor(sqlite3* connection, const QString& sql, const QVariantList& values);
    // A statement taken from the cache, given back when the cursor ends.
    Cursor(sqlite3* connection, StatementCache& cache, const QString& sql, const QVariantList& values);
    ~Cursor();
    Cursor(Cursor&& other) noexcept;
    Cursor& operator=(Cursor&&) = delete;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Moves to the next row; false at the end.
    bool next();

    int columnCount() const;
    // Throws AppError when the query has no such column.
    int column(QStringView name) const;
    bool hasColumn(QStringView name) const;

    // An empty column reads as the empty text, 0, false or an invalid date.
    QString text(int column) const;
    qint64 integer(int column) const;
    bool boolean(int column) const;
    QByteArray blob(int column) const;
    // The column's text as the engine holds it, UTF-8, valid until the next row.
    std::string_view utf8(int column) const;
    QDateTime dateTime(int column) const;
    bool isNull(int column) const;

    QString text(QStringView name) const { return text(column(name)); }
    qint64 integer(QStringView name) const { return integer(column(name)); }
    bool boolean(QStringView name) const { return boolean(column(name)); }
    QByteArray blob(QStringView name) const { return blob(column(name)); }
    QDateTime dateTime(QStringView name) const { return dateTime(column(name)); }

private:
    sqlite3* m_connection;
    sqlite3_stmt* m_statement = nullptr;
    StatementCache* m_cache = nullptr;
    QString m_sql;
};

// The connection to Trevalia.abs. It connects on first use, creating a new file with its
// tables and first rows, and refuses a file that is not the program's database, is
// read-only or lacks a table; such a file is never written. Several running copies of
// the program may share the file: writers wait for each other instead of failing. On a
// local disk changes go through the write-ahead log; on a network folder, where copies on
// other machines may share the file, through the rollback journal, whose locks cross the
// network; where a network mount keeps its locks to one machine, a lock folder beside the
// file takes their place.
class Database
{
public:
    // Fills a newly created file with its first rows, inside the creating transaction.
    using Seeder = std::function<void(Database&)>;

    Database(QString fileName, Seeder seeder, FileSystems::Probe fileSystem = FileSystems::kindOf);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& fileName() const { return m_fileName; }
    const FileSystems::Probe& fileSystem() const { return m_fileSystem; }
    bool isOpen() const { return m_connection != nullptr; }
    // Why the catalogue could only be opened for reading; empty when it can be written.
    const QString& readOnlyReason() const { return m_readOnlyReason; }
    // How changes reach the file, in the user's words ("registro de escritura anticipada"
    // on a local disk, "diario de reversión" on a network folder); empty before opening.
    const QString& journalDescription() const { return m_journal; }
    // Set when the catalogue is on a network folder whose locks other machines do not see.
    bool unsafeLocks() const { return m_unsafeLocks; }
    void open();
    // Opens the file for reading only, whatever it allows: another catalogue, read to be taken
    // in, is never changed (nor made when it is missing).
    void openReadOnly();
    void close();

    // Statement text with "?" placeholders and its values; returns the rows changed.
    int execute(const QString& sql, const QVariantList& values = {});
    int execute(const Statement& statement);
    Cursor query(const QString& sql, const QVariantList& values = {});
    Cursor query(const Statement& statement);
    qint64 lastInsertId() const;

    // Runs work as one transaction that takes the write lock at once.
    void transaction(const std::function<void()>& work);

    // Called with each statement's text before it runs, queries too; what it throws fails the
    // statement as the engine would. Lets a test make the store fail at a chosen statement.
    using StatementHook = std::function<void(const QString& sql)>;
    void setStatementHook(StatementHook hook) { m_statementHook = std::move(hook); }

    // Differs whenever the file has changed, through this connection or any other, its
    // rows or its tables.
    struct ChangeStamp
    {
        qint64 others = -1;
        qint64 own = -1;
        qint64 schema = -1;
        bool operator==(const ChangeStamp&) const = default;
    };
    ChangeStamp changeStamp();

    // Compacts the file itself and folds the write-ahead log into it; false when a reader of
    // another copy kept the log from being folded in, which then happens when it lets go.
    bool compact();
    // The bytes the catalogue takes on disk: the file and its write-ahead log.
    qint64 sizeOnDisk() const;

private:
    sqlite3* connection();
    void openForWriting();
    void openForReading(const QString& reason);
    void connect(int flags, bool immutable = false);
    void useWriteAheadLog();
    void useRollbackJournal();
    void removeStaleLock();
    [[noreturn]] void refuse(const AppError& error);
    bool hasTables();
    void createSchemaIfEmpty();
    void checkSchema();

    QString m_fileName;
    Seeder m_seeder;
    FileSystems::Probe m_fileSystem;
    sqlite3* m_connection = nullptr;
    StatementCache m_statements;
    QString m_readOnlyReason;
    QString m_journal;
    bool m_unsafeLocks = false;
    std::optional<QString> m_refusal;
    StatementHook m_statementHook;
};
