#pragma once

#include "formats/Bookmarks.h"
#include "platform/AppError.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// A browser's SQLite database (Firefox's places.sqlite and favicons.sqlite, Chromium's
// Favicons), read from a copy: a running browser holds the file and keeps recent changes in
// its write-ahead log or journal, so the file and its companions are copied to a temporary
// folder and the copy is opened. A query lets Esc stop it and is bounded in time.
class BrowserDatabase
{
public:
    // Throws AppError, naming the file, when it is no regular file of at most largest bytes
    // or cannot be copied or opened.
    BrowserDatabase(const QString& file, qint64 largest, const KeepGoing& keepGoing);
    ~BrowserDatabase();
    BrowserDatabase(const BrowserDatabase&) = delete;
    BrowserDatabase& operator=(const BrowserDatabase&) = delete;

    bool hasTable(const char* name) const;
    bool hasColumn(const char* table, const char* column) const;

    // Runs sql and hands each row to row. Throws ReadingStopped when Esc stops it, and
    // AppError when it fails or runs past two minutes.
    void query(const QByteArray& sql, const std::function<void(sqlite3_stmt* row)>& row);

    // The text of a column of the row, read as UTF-16.
    static QString text(sqlite3_stmt* row, int column);

private:
    struct Watch;
    AppError failure() const;

    QString m_file;
    QTemporaryDir m_copy;
    sqlite3* m_database = nullptr;
    std::unique_ptr<Watch> m_watch;
};
