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

// A forward-only cursor over the rows of one select. Test eof() before reading a row.
class Cursor {
public:
    Cursor() = default;
    Cursor(sqlite3_stmt* statement, QString error);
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
    void step();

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
    bool begin();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    QString lastError() const { return m_lastError; }
    // The last refusal came from another copy's lock that did not go away within the wait.
    bool lastErrorWasBusy() const { return m_lastBusy; }
    sqlite3* handle() const { return m_db; }

    // How long a statement waits for another copy's lock before it fails (15 s unless set).
    static int busyTimeoutMs();
    static void setBusyTimeoutMs(int ms);
    // Called now and then while a statement waits for a lock, on the waiting thread: the program
    // keeps its windows painted there. Applies to every connection.
    using WaitHook = std::function<void()>;
    static void setWaitHook(WaitHook hook);

private:
    explicit Database(sqlite3* db) : m_db(db) {}
    static std::unique_ptr<Database> openWith(const QString& path, const QString& password, int flags,
                                              QString* error);
    static int onBusy(void* self, int attempt);
    void noteRefusal(const QString& sql);

    sqlite3* m_db = nullptr;
    QString m_lastError;
    bool m_lastBusy = false;
    QElapsedTimer m_waiting;
};

// A statement's text for a log: every quoted literal reads '?'.
QString RedactedSql(const QString& sql);

} // namespace data
