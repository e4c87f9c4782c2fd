/*
 * Opens a copy of a browser's SQLite database and runs queries on it, bounded in time and open to
 * the user's stop. The constructor checks the file's size, copies it and any -wal, -shm or
 * -journal companion into the temporary folder under the same name, opens the copy and installs
 * Watch as SQLite's progress handler. query hands each row on, then turns a stop, a timeout or an
 * SQLite error into an exception. failure turns the connection's last error code into a Spanish
 * message naming the file.
 */
#include "formats/BrowserDatabase.h"

#include "platform/LocalFiles.h"
#include "store/TextUtils.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

constexpr int MinutesAllowed = 2;

} // namespace

// SQLite's progress handler reaches this through its context pointer, and query reads the flags it
// sets once stepping ends. keepGoing is held by reference, so the caller's function must outlive
// the BrowserDatabase.
struct BrowserDatabase::Watch
{
    const KeepGoing& keepGoing;
    QDeadlineTimer deadline;
    bool timedOut = false;
    bool stopped = false;

    // Lets the window answer and Esc stop a long query, and bounds it in time.
    static int check(void* context)
    {
        auto* watch = static_cast<Watch*>(context);
        if (watch->keepGoing && !watch->keepGoing())
            watch->stopped = true;
        else if (watch->deadline.hasExpired())
            watch->timedOut = true;
        // A non-zero answer makes SQLite interrupt the running statement. Once either flag is set,
        // every later call answers 1 again, and a stop is recorded ahead of a timeout.
        return watch->stopped || watch->timedOut ? 1 : 0;
    }
};

BrowserDatabase::BrowserDatabase(const QString& file, qint64 largest, const KeepGoing& keepGoing)
    : m_file(file)
{
    const std::optional<qint64> size = LocalFiles::regularFileSize(file);
    if (!size)
        throw AppError(QStringLiteral("No se puede leer %1.").arg(readableName(file)));
    if (*size > largest)
        throw AppError(QStringLiteral("Se omite %1: ocupa %2 MB, más que ningún fichero de ese tipo.")
                           .arg(readableName(file))
                           .arg(*size / (1024 * 1024)));
    // The copy keeps the file's name, so SQLite finds the companions copied below next to it under
    // its own name plus the suffix.
    const QString copied = m_copy.filePath(QFileInfo(file).fileName());
    if (!m_copy.isValid() || !QFile::copy(file, copied))
        throw AppError(QStringLiteral("No se puede leer %1.").arg(readableName(file)));
    for (const QString& companion :
        {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        // A companion that does not exist is passed over; a database without a log is read from
        // the main file alone.
        if (LocalFiles::regularFileSize(file + companion))
            QFile::copy(file + companion, copied + companion);
    }
    const int opened = sqlite3_open_v2(qUtf8Printable(copied), &m_database, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        // The message is built before closing, because failure reads the error code of this
        // handle. sqlite3_open_v2 can leave a handle even when it fails, and closing it frees that
        // handle.
        const AppError error = failure();
        sqlite3_close(m_database);
        throw error;
    }
    // The deadline starts here, once, so the two minutes cover every query made on this object
    // together, not each query on its own.
    m_watch.reset(new Watch {keepGoing, QDeadlineTimer(std::chrono::minutes(MinutesAllowed))});
    // SQLite calls check about every 10000 virtual-machine steps, so a stop or a timeout takes
    // effect in the middle of a long statement.
    sqlite3_progress_handler(m_database, 10000, &Watch::check, m_watch.get());
}

BrowserDatabase::~BrowserDatabase()
{
    sqlite3_close(m_database);
}

bool BrowserDatabase::hasTable(const char* name) const
{
    sqlite3_stmt* statement = nullptr;
    // sqlite_master lists every schema object, so an index, view or trigger of that name also
    // counts as found.
    sqlite3_prepare_v2(m_database, "SELECT 1 FROM sqlite_master WHERE name = ?", -1, &statement, nullptr);
    sqlite3_bind_text(statement, 1, name, -1, SQLITE_STATIC);
    const bool found = sqlite3_step(statement) == SQLITE_ROW;
    sqlite3_finalize(statement);
    return found;
}

bool BrowserDatabase::hasColumn(const char* table, const char* column) const
{
    // Passing no database name searches every attached database; only an existing column of that
    // table gives SQLITE_OK.
    return sqlite3_table_column_metadata(
               m_database, nullptr, table, column, nullptr, nullptr, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

void BrowserDatabase::query(const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& row)
{
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(m_database, sql.constData(), -1, &prepared, nullptr) != SQLITE_OK)
        throw failure();
    // The statement is finalized on every way out, including an exception thrown by the row
    // callback.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(prepared, sqlite3_finalize);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(prepared)) == SQLITE_ROW)
        row(prepared);
    // These are checked before the step's result, because an interrupted step ends with an error
    // code that failure would describe wrongly.
    if (m_watch->stopped)
        throw ReadingStopped();
    if (m_watch->timedOut)
        throw AppError(QStringLiteral("Se omite %1: su lectura pasaba de %2 minutos.")
                           .arg(readableName(m_file))
                           .arg(MinutesAllowed));
    if (step != SQLITE_DONE)
        throw failure();
}

QString BrowserDatabase::text(sqlite3_stmt* row, int column)
{
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(row, column));
    // sqlite3_column_bytes16 is called after the text, as SQLite requires, and counts bytes, which
    // are halved into UTF-16 units. A NULL column gives a null QString.
    return text ? QString::fromUtf16(text, sqlite3_column_bytes16(row, column) / 2) : QString();
}

AppError BrowserDatabase::failure() const
{
    QString reason;
    switch (sqlite3_errcode(m_database)) {
    case SQLITE_NOTADB:
        reason = QStringLiteral("no es una base de datos.");
        break;
    case SQLITE_CORRUPT:
        reason = QStringLiteral("está dañado.");
        break;
    case SQLITE_NOMEM:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_FULL:
        reason = QStringLiteral("no se puede abrir su copia.");
        break;
    // Any other code, such as the one prepare gives for a missing table or column, is reported as
    // the browser's tables being absent.
    default:
        reason = QStringLiteral("no tiene las tablas que guarda el navegador.");
    }
    return AppError(QStringLiteral("No se puede leer %1: %2").arg(readableName(m_file), reason));
}
