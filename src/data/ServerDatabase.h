#pragma once

#include "data/Database.h"
#include "data/PreparedStatements.h"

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
    // How many statements the connection keeps prepared on the server at most.
    static constexpr int PreparedLimit = PreparedStatements::DefaultLimit;
    // Whether connections made from now on prepare the statements they repeat (they do unless
    // told otherwise); a benchmark compares the two.
    static void setPreparing(bool on);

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
    // The session's settings, on a new connection or a remade one.
    bool setUpSession();
    // A connection the server dropped (a restart, a network gone for a while) is made anew
    // before the next transaction or statement outside one, so the program goes on once the
    // server can be reached again. Nothing sent on the lost connection is sent again: the
    // statement that met the loss failed, and said so.
    void reconnectIfLost();

    // One statement to send. A statement of the caller's that repeats goes as a prepared one
    // (prepared with it, the first time): the server parses and plans it once.
    struct Step {
        Step(QString statement, const QList<SqlField>* values = nullptr, bool prepared = false)
            : sql(std::move(statement)), params(values), mayPrepare(prepared) {}
        QString sql;
        const QList<SqlField>* params = nullptr;
        bool mayPrepare = false;
        // Filled by plan(): the text the server gets and how it goes.
        bool planned = false;
        QByteArray text;
        PreparedStatements::Plan plan;
    };
    // Sends one statement and waits for its result, keeping windows painted while a lock holds
    // it; nullptr only when the connection is gone. The caller clears the result.
    pg_result* exec(const QString& sql, const QList<SqlField>* params);
    pg_result* exec(Step& step);
    void plan(Step& step);
    bool send(Step& step);
    // Until a result can be read without blocking; false when the connection failed.
    bool awaitInput();
    pg_result* waitForResult();
    // Several statements in one round trip; each one's result (null if it was never answered).
    // A statement after a refused one is not run (its result says so).
    std::vector<pg_result*> pipeline(std::vector<Step>& steps);
    // The results of one statement sent in a pipeline, up to its end; an error wins.
    bool readAnswer(pg_result** kept);
    // The statement went as a prepared one and was refused as one the tables under it no longer
    // fit (or the server no longer knows it): it is to be sent again, plainly. Such a refusal is
    // not noted.
    bool servedStale(const Step& step, pg_result* result);
    // Undoes a statement to be sent again under a fresh savepoint, without a word.
    void undoQuietly();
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
    quint64 m_session = 0; // counts the connections made anew
    quint64 m_cursorNumber = 0;
    quint64 m_transactionNumber = 0; // which transaction a cursor without hold belongs to
    // Cursors read to the end, closed with the next statement sent; one without hold only
    // while its transaction lasts.
    struct PendingClose {
        QByteArray name;
        bool hold = false;
        quint64 transaction = 0;
    };
    std::vector<PendingClose> m_pendingCloses;
    PreparedStatements m_statements;
};

} // namespace data
