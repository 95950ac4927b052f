#pragma once

#include "data/SqlField.h"

#include <QByteArrayView>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

// Statements the database refuses are logged here as warnings, with their text literals
// blanked out (they may hold names, amounts or password hashes).
Q_DECLARE_LOGGING_CATEGORY(lcSql)

class Database;

// Why the engine refused a statement. A file fault (the disk failed, is full or read-only, the
// file vanished or is damaged) and a lock held too long by another copy are told apart from a
// statement the data refused (a duplicate key, a missing reference), which callers explain.
struct EngineFault {
    enum class Kind { None, Busy, Disk, Refused };
    enum class Disk { None, IoError, Full, ReadOnly, CannotOpen, Damaged };
    Kind kind = Kind::None;
    Disk disk = Disk::None;
    int code = 0;        // the engine's extended result code
    int systemError = 0; // errno of the failed system call, where the engine knows it
    QString text;        // the engine's own text

    bool isNone() const { return kind == Kind::None; }
    bool isBusy() const { return kind == Kind::Busy; }
    bool isDisk() const { return kind == Kind::Disk; }
    // Faults that are no fault of the record: the user can only wait or mend the cause.
    bool isFileFault() const { return isBusy() || isDisk(); }
};

// A forward-only cursor over the rows of one select. Test eof() before reading a row.
class Cursor {
public:
    Cursor() = default;
    // A cursor that could not start: the refusal's text.
    explicit Cursor(QString error) : m_error(std::move(error)) {}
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
    struct RawField {
        SqlField::Kind kind = SqlField::Kind::Null;
        QByteArrayView text;
        qint64 integer = 0;
        double real = 0;
    };
    RawField rawField(int position) const;
    // By column name, ignoring case as the database does; a missing name gives null.
    SqlField field(const QString& name) const;

private:
    friend class Database;
    Cursor(Database* owner, sqlite3_stmt* statement);
    void step();

    Database* m_owner = nullptr; // told when a step is refused
    sqlite3_stmt* m_statement = nullptr;
    QString m_error;
    bool m_eof = true;
    // Which columns are declared as dates, looked up once per statement rather than per value.
    std::vector<bool> m_dateColumns;
};

// One connection to an encrypted data file. Opening never creates tables.
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing data file read-write. A missing file, a wrong password, a file that is
    // no database or one without this program's tables gives nullptr and the reason in error.
    static std::unique_ptr<Database> open(const QString& path, const QString& password, QString* error);
    // Makes a new, empty, encrypted file; refuses an existing one.
    static std::unique_ptr<Database> create(const QString& path, const QString& password, QString* error);

    // Runs one statement that returns no rows; the rows it changed, or -1 when refused.
    int execute(const QString& sql);
    // Runs several statements separated by semicolons (schema scripts); false at the first refusal.
    bool executeScript(const QString& sql);
    Cursor query(const QString& sql);

    // One level of transactions. Writers start with BEGIN IMMEDIATE so that a second copy of
    // the program waits for the lock here rather than failing in the middle of a save.
    // On a disk fault the engine may roll the transaction back by itself: from then on every
    // statement is refused until rollback(), so nothing is written outside the transaction, and
    // commit() fails and rolls back after any file fault, even one the caller let pass.
    // Read: a deferred transaction, a snapshot of the file for reading; Exclusive: nobody else
    // may even read meanwhile.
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
    sqlite3* handle() const { return m_db; }

    // How long a statement waits for another copy's lock before it fails (15 s unless set).
    static int busyTimeoutMs();
    static void setBusyTimeoutMs(int ms);
    // Called now and then while a statement waits for a lock, on the waiting thread: the program
    // keeps its windows painted there. Applies to every connection.
    using WaitHook = std::function<void()>;
    static void setWaitHook(WaitHook hook);

private:
    friend class Cursor; // a refused step counts as the connection's refusal
    explicit Database(sqlite3* db) : m_db(db) {}
    static std::unique_ptr<Database> openWith(const QString& path, const QString& password, int flags,
                                              QString* error);
    static int onBusy(void* self, int attempt);
    void noteRefusal(const QString& sql);
    void noteFault(EngineFault fault);
    void noteSuccess() { m_lastFault = {}; }
    // Inside begin() the engine is back in autocommit: it rolled the transaction back itself.
    bool transactionLost() const;
    // Refuses a statement that would run outside the lost transaction.
    bool refuseOutsideTransaction(const QString& sql);

    sqlite3* m_db = nullptr;
    EngineFault m_lastFault;
    EngineFault m_transactionFault;
    bool m_inTransaction = false;
    QElapsedTimer m_waiting;
};

// The fault behind the connection's last refusal, by the engine's result code.
EngineFault FaultOf(sqlite3* db);

// A statement's text for a log: every quoted literal reads '?'.
QString RedactedSql(const QString& sql);

} // namespace data
