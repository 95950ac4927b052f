#pragma once

#include "data/Database.h"

struct pg_conn;
struct pg_result;

namespace data {

// The program's data in a PostgreSQL database, reached through libpq by a connection URI.
// Its password comes from libpq's own places (PGPASSWORD, ~/.pgpass, a service file).
class ServerDatabase final : public Database {
public:
    ~ServerDatabase() override;

    static std::unique_ptr<Database> open(const QString& uri, QString* error);
    static std::unique_ptr<Database> create(const QString& uri, QString* error);

    Backend backend() const override { return Backend::Server; }
    QString displayName() const override { return m_name; }

    // "DB on HOST" for a connection URI: what the title bar shows, without user or password.
    static QString describe(const QString& uri);
    // The statement with each ? outside quotes and comments numbered $1, $2 ... in turn.
    static QString numberedPlaceholders(const QString& sql);

protected:
    int run(const QString& sql, const QList<SqlField>* params) override;
    bool runScript(const QString& sql) override;
    std::unique_ptr<CursorBackend> select(const QString& sql, const QList<SqlField>* params) override;
    bool runBegin(Lock lock) override;
    bool runCommit() override;
    bool runRollback() override;
    bool engineLostTransaction() const override;

private:
    friend class ServerCursor;
    explicit ServerDatabase(pg_conn* connection, QString name);
    static std::unique_ptr<ServerDatabase> connect(const QString& uri, QString* error);

    // Sends one statement and waits for its result, keeping windows painted while a lock holds
    // it; nullptr only when the connection is gone. The caller clears the result.
    pg_result* exec(const QString& sql, const QList<SqlField>* params);
    pg_result* waitForResult();
    // Runs sql; true when the server took it. On a refusal the fault is noted for sql.
    bool ok(pg_result* result, const QString& sql);
    bool simple(const QString& sql); // a statement of our own, no rows, no values
    // Inside a transaction a refused statement must not end it (the file's engine keeps it):
    // each one runs under a savepoint that a refusal rolls back to.
    bool savepoint();
    void releaseSavepoint(bool refused);
    void applyLockTimeout();
    EngineFault faultOf(pg_result* result) const;

    pg_conn* m_connection = nullptr;
    QString m_name;
    std::shared_ptr<bool> m_alive; // cursors that outlive the connection leave it alone
    int m_lockTimeoutMs = -1; // the lock_timeout last set on the session
    quint64 m_cursorNumber = 0;
    quint64 m_transactionNumber = 0; // which transaction a cursor without hold belongs to
};

} // namespace data
