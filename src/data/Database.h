#pragma once

#include "data/SqlField.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace data {

// Statements the database refuses are logged here as warnings, with their text literals
// blanked out (they may hold names, amounts or password hashes).
Q_DECLARE_LOGGING_CATEGORY(lcSql)

class Database;

// Why the engine refused a statement. A file fault (the disk failed, is full or read-only, the
// file vanished or is damaged; on a server: the connection was lost or the server's disk is
// full) and a lock held too long by another copy are told apart from a statement the data
// refused (a duplicate key, a missing reference), which callers explain.
struct EngineFault {
    enum class Kind { None, Busy, Disk, Refused };
    enum class Disk { None, IoError, Full, ReadOnly, CannotOpen, Damaged };
    Kind kind = Kind::None;
    Disk disk = Disk::None;
    int code = 0;        // the engine's extended result code (a server's SQLSTATE as base-36 digits)
    int systemError = 0; // errno of the failed system call, where the engine knows it
    QString text;        // the engine's own text

    bool isNone() const { return kind == Kind::None; }
    bool isBusy() const { return kind == Kind::Busy; }
    bool isDisk() const { return kind == Kind::Disk; }
    // Faults that are no fault of the record: the user can only wait or mend the cause.
    bool isFileFault() const { return isBusy() || isDisk(); }
};

// The current row's value of one column, as each backend's cursor hands it over.
struct RawField {
    SqlField::Kind kind = SqlField::Kind::Null;
    QByteArrayView text; // text and dates: UTF-8, valid until the cursor moves
    qint64 integer = 0;
    double real = 0;
};

// What a backend's open select does; Cursor is the one face of it.
class CursorBackend {
public:
    virtual ~CursorBackend() = default;
    // Moves to the next row: true on a row, false at the end or on a refusal (then error holds
    // the engine's text and the connection has noted the fault).
    virtual bool step(QString* error) = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int position) const = 0;
    // Valid only while the last step gave a row.
    virtual RawField rawField(int position) const = 0;
};

// A forward-only cursor over the rows of one select. Test eof() before reading a row.
class Cursor {
public:
    Cursor() = default;
    // A cursor that could not start: the refusal's text.
    explicit Cursor(QString error) : m_error(std::move(error)) {}
    // Starts on the backend's first row.
    explicit Cursor(std::unique_ptr<CursorBackend> backend);
    Cursor(Cursor&& other) noexcept;
    Cursor& operator=(Cursor&& other) noexcept;
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor();

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    bool eof() const { return m_eof; }
    void next();
    void close();

    int fieldCount() const;
    QString fieldName(int position) const;
    SqlField field(int position) const;
    // The current row's value at position without a copy: its kind as field() gives it and, for
    // text and dates, the stored UTF-8 bytes, valid until the cursor moves.
    using RawField = data::RawField;
    RawField rawField(int position) const;
    // By column name, ignoring case as the database does; a missing name gives null.
    SqlField field(const QString& name) const;

private:
    void step();

    std::unique_ptr<CursorBackend> m_backend;
    QString m_error;
    bool m_eof = true;
};

// One connection to the program's data: an encrypted data file or a PostgreSQL server, chosen
// by the location. Opening never creates tables.
class Database {
public:
    virtual ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class Backend { File, Server };
    // A libpq connection URI (postgresql://... or postgres://...) names a server; anything
    // else is a file path.
    static bool isServerLocation(const QString& location);
    static Backend backendOf(const QString& location);

    // Opens an existing data file read-write, or connects to a server database. A missing file,
    // a wrong password, a file that is no database, a server that cannot be reached or a
    // database without this program's tables gives nullptr and the reason in error. A server
    // takes its password from libpq's own places (PGPASSWORD, ~/.pgpass, a service file); the
    // data password applies to files only.
    static std::unique_ptr<Database> open(const QString& location, const QString& password, QString* error);
    // Makes a new, empty, encrypted file and refuses an existing one; on a server, connects to
    // a database that must not yet hold this program's tables.
    static std::unique_ptr<Database> create(const QString& location, const QString& password, QString* error);

    virtual Backend backend() const = 0;
    bool isServer() const { return backend() == Backend::Server; }
    // What the title bar shows: the file's name, or the database and its host.
    virtual QString displayName() const = 0;

    // Runs one statement that returns no rows; the rows it changed, or -1 when refused.
    int execute(const QString& sql);
    // The same with values bound to its ? placeholders, in order: a value never changes what
    // the statement does, however it is spelled.
    int execute(const QString& sql, const QList<SqlField>& params);
    // Runs several statements separated by semicolons (schema scripts); false at the first refusal.
    bool executeScript(const QString& sql);
    Cursor query(const QString& sql);
    Cursor query(const QString& sql, const QList<SqlField>& params);

    // One level of transactions. Writers start so that a second copy of the program waits for
    // the write lock at the start rather than failing in the middle of a save (BEGIN IMMEDIATE
    // on a file; on a server one lock all writers take, so saves follow one another as there).
    // On a file fault the engine may roll the transaction back by itself: from then on every
    // statement is refused until rollback(), so nothing is written outside the transaction, and
    // commit() fails and rolls back after any file fault, even one the caller let pass.
    // Read: a snapshot for reading; Exclusive: nobody else may even read meanwhile (file only;
    // on a server as Write).
    enum class Lock { Write, Read, Exclusive };
    bool begin(Lock lock = Lock::Write);
    bool commit();
    bool rollback();
    // Between begin() and commit() or rollback(), even when the engine already rolled back.
    bool inTransaction() const { return m_inTransaction; }
    // The first file fault (or the first refusal, if none) since begin(); none outside one.
    const EngineFault& transactionFault() const { return m_transactionFault; }

    QString lastError() const { return m_lastFault.text; }
    const EngineFault& lastFault() const { return m_lastFault; }
    // The last refusal came from another copy's lock that did not go away within the wait.
    bool lastErrorWasBusy() const { return m_lastFault.isBusy(); }
    // The data file's own engine handle, for what only a file can do (a page-by-page backup);
    // nullptr on a server.
    virtual sqlite3* handle() const { return nullptr; }

    // How long a statement waits for another copy's lock before it fails (15 s unless set).
    static int busyTimeoutMs();
    static void setBusyTimeoutMs(int ms);
    // Called now and then while a statement waits for a lock, on the waiting thread: the program
    // keeps its windows painted there. Applies to every connection.
    using WaitHook = std::function<void()>;
    static void setWaitHook(WaitHook hook);
    static void callWaitHook();

protected:
    Database() = default;

    // The backend's statements; a refusal is noted (noteRefusal) before -1, false or nullptr.
    virtual int run(const QString& sql, const QList<SqlField>* params) = 0;
    virtual bool runScript(const QString& sql) = 0;
    virtual std::unique_ptr<CursorBackend> select(const QString& sql, const QList<SqlField>* params) = 0;
    virtual bool runBegin(Lock lock) = 0;
    virtual bool runCommit() = 0;
    virtual bool runRollback() = 0;
    // Inside begin() the engine no longer holds the transaction: it rolled it back itself.
    virtual bool engineLostTransaction() const = 0;

    void noteRefusal(EngineFault fault, const QString& sql);
    void noteFault(EngineFault fault);
    void noteSuccess() { m_lastFault = {}; }

private:
    // Refuses a statement that would run outside the lost transaction.
    bool refuseOutsideTransaction(const QString& sql);
    bool transactionLost() const { return m_inTransaction && engineLostTransaction(); }

    EngineFault m_lastFault;
    EngineFault m_transactionFault;
    bool m_inTransaction = false;
};

// The fault behind a file connection's last refusal, by the engine's result code.
EngineFault FaultOf(sqlite3* db);

// A statement's text for a log: every quoted literal reads '?'.
QString RedactedSql(const QString& sql);

} // namespace data
