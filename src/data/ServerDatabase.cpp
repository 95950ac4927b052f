#include "data/ServerDatabase.h"

#include <QElapsedTimer>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <charconv>
#include <libpq-fe.h>
#include <poll.h>
#include <string_view>

namespace data {

namespace {

// Between two looks at a statement that waits for a lock.
constexpr int WaitSliceMs = 25;
// Rows fetched at a time from a server-side cursor: a first small helping for the many
// one-row lookups, then larger ones so a long report costs few round trips yet little memory.
constexpr int FirstFetch = 256;
constexpr int LaterFetch = 4096;
// The lock every writer takes at begin(): saves follow one another as on the file, so what a
// save reads (the series' last number, stock on hand) is still true when it writes.
constexpr qint64 WriterLock = 0x5155454C; // "QUEL"

bool preparing = true;

// Type numbers of the built-in types the cursor reads as numbers or dates.
enum : Oid {
    BoolOid = 16, Int8Oid = 20, Int2Oid = 21, Int4Oid = 23, OidOid = 26, Float4Oid = 700,
    Float8Oid = 701, DateOid = 1082, TimestampOid = 1114, TimestampTzOid = 1184, NumericOid = 1700
};

QString trimmedError(const char* text) {
    return QString::fromUtf8(text).trimmed();
}

QByteArray firstWord(const QString& sql) {
    qsizetype i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == u'('))
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql.at(end).isLetter())
        ++end;
    return sql.mid(i, end - i).toLower().toLatin1();
}

// Server text holds no NUL character: it is left out, the rest of the text kept.
QByteArray withoutNul(const QString& text) {
    QByteArray bytes = text.toUtf8();
    bytes.replace('\0', QByteArray());
    return bytes;
}

} // namespace

// ---- the server's cursor ----

// The rows of one select, fetched a helping at a time from a server-side cursor (or, for a
// statement no cursor can hold, all at once).
class ServerCursor final : public CursorBackend {
public:
    // A server-side cursor and its first helping of rows, fetched with the declaration.
    ServerCursor(ServerDatabase* db, QByteArray name, bool hold, QString sql, PGresult* first)
        : m_db(db), m_alive(db->m_alive), m_session(db->m_session), m_name(std::move(name)), m_hold(hold),
          m_transaction(db->m_transactionNumber), m_sql(std::move(sql)), m_rows(first), m_fetches(1) {
        describe();
        if (PQntuples(m_rows) < FirstFetch)
            finish();
    }
    // All rows in hand already.
    ServerCursor(ServerDatabase* db, PGresult* rows)
        : m_db(db), m_alive(db->m_alive), m_session(db->m_session), m_rows(rows), m_done(true) {
        describe();
    }
    ~ServerCursor() override {
        PQclear(m_rows);
        if (!m_done)
            finish();
    }

    bool step(QString* error) override {
        ++m_row;
        if (m_rows && m_row < PQntuples(m_rows))
            return true;
        if (m_done)
            return false;
        const auto alive = m_alive.lock();
        if (!alive || !*alive) {
            m_done = true;
            return false;
        }
        if (m_db->m_session != m_session) {
            // The cursor went with a connection the server dropped: its rows end here, said so.
            m_done = true;
            EngineFault lost;
            lost.kind = EngineFault::Kind::Disk;
            lost.disk = EngineFault::Disk::CannotOpen;
            lost.text = QStringLiteral("the connection to the server was lost");
            m_db->noteRefusal(lost, m_sql);
            *error = m_db->lastError();
            return false;
        }
        PQclear(m_rows);
        m_rows = nullptr;
        const int wanted = m_fetches++ == 0 ? FirstFetch : LaterFetch;
        const QString fetch = QStringLiteral("FETCH %1 FROM %2").arg(wanted).arg(QString::fromLatin1(m_name));
        PGresult* rows = m_db->exec(fetch, nullptr);
        if (!m_db->ok(rows, m_sql)) {
            PQclear(rows);
            m_done = true;
            *error = m_db->lastError();
            return false;
        }
        m_rows = rows;
        m_row = 0;
        if (PQntuples(m_rows) < wanted)
            finish();
        return m_row < PQntuples(m_rows);
    }

    int fieldCount() const override {
        // The columns are known once the first helping is in.
        return int(m_kinds.size());
    }
    QString fieldName(int position) const override { return m_names.value(position); }

    RawField rawField(int position) const override {
        RawField raw;
        if (!m_rows || m_row >= PQntuples(m_rows) || PQgetisnull(m_rows, m_row, position))
            return raw;
        const char* value = PQgetvalue(m_rows, m_row, position);
        int length = PQgetlength(m_rows, m_row, position);
        switch (m_kinds[size_t(position)]) {
        case Kind::Bool:
            raw.kind = SqlField::Kind::Integer;
            raw.integer = value[0] == 't' ? 1 : 0;
            break;
        case Kind::Integer:
            raw.kind = SqlField::Kind::Integer;
            std::from_chars(value, value + length, raw.integer);
            break;
        case Kind::Real:
            raw.kind = SqlField::Kind::Real;
            std::from_chars(value, value + length, raw.real);
            break;
        case Kind::Numeric:
            readNumeric(value, length, &raw);
            break;
        case Kind::Date:
            raw.kind = SqlField::Kind::Date;
            // A day without a time of day reads as the file stores it: the day alone.
            if (length == 19 && std::string_view(value + 10, 9) == " 00:00:00")
                length = 10;
            raw.text = QByteArrayView(value, length);
            break;
        case Kind::Text:
            raw.kind = SqlField::Kind::Text;
            raw.text = QByteArrayView(value, length);
            break;
        }
        return raw;
    }

private:
    enum class Kind { Text, Bool, Integer, Real, Numeric, Date };

    // No more rows wanted: the server may forget the cursor, with the next statement sent.
    void finish() {
        m_done = true;
        const auto alive = m_alive.lock();
        if (alive && *alive && m_db->m_session == m_session)
            m_db->m_pendingCloses.push_back({m_name, m_hold, m_transaction});
    }

    void describe() {
        const int columns = PQnfields(m_rows);
        m_kinds.resize(size_t(columns));
        m_names.clear();
        for (int i = 0; i < columns; ++i) {
            m_names << QString::fromUtf8(PQfname(m_rows, i));
            switch (PQftype(m_rows, i)) {
            case BoolOid:
                m_kinds[size_t(i)] = Kind::Bool;
                break;
            case Int8Oid:
            case Int2Oid:
            case Int4Oid:
            case OidOid:
                m_kinds[size_t(i)] = Kind::Integer;
                break;
            case Float4Oid:
            case Float8Oid:
                m_kinds[size_t(i)] = Kind::Real;
                break;
            case NumericOid:
                m_kinds[size_t(i)] = Kind::Numeric;
                break;
            case DateOid:
            case TimestampOid:
            case TimestampTzOid:
                m_kinds[size_t(i)] = Kind::Date;
                break;
            default:
                m_kinds[size_t(i)] = Kind::Text;
                break;
            }
        }
    }

    // A whole number reads as an integer and any other as a real, as the file's NUMERIC
    // columns store them, so both backends give a value the same kind.
    static void readNumeric(const char* value, int length, RawField* raw) {
        std::string_view text(value, size_t(length));
        const size_t dot = text.find('.');
        bool whole = dot == std::string_view::npos;
        if (!whole && text.find_first_not_of('0', dot + 1) == std::string_view::npos) {
            whole = true;
            text = text.substr(0, dot);
        }
        if (whole && text.find_first_of("eEN") == std::string_view::npos) {
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), raw->integer);
            if (ec == std::errc() && end == text.data() + text.size()) {
                raw->kind = SqlField::Kind::Integer;
                return;
            }
        }
        raw->kind = SqlField::Kind::Real;
        std::from_chars(value, value + length, raw->real);
    }

    ServerDatabase* m_db;
    std::weak_ptr<bool> m_alive;
    quint64 m_session = 0; // the connection it was declared on
    QByteArray m_name;
    bool m_hold = false;
    quint64 m_transaction = 0;
    QString m_sql;
    PGresult* m_rows = nullptr;
    int m_row = -1;
    int m_fetches = 0;
    bool m_done = false;
    std::vector<Kind> m_kinds;
    QStringList m_names;
};

// ---- the server ----

ServerDatabase::ServerDatabase(pg_conn* connection, QString name)
    : m_connection(connection), m_name(std::move(name)), m_alive(std::make_shared<bool>(true)),
      m_statements(preparing ? PreparedLimit : 0) {}

void ServerDatabase::setPreparing(bool on) {
    preparing = on;
}

ServerDatabase::~ServerDatabase() {
    *m_alive = false;
    if (m_connection)
        PQfinish(m_connection);
}

QString ServerDatabase::describe(const QString& uri) {
    const QUrl url(uri);
    QString database = url.path();
    if (database.startsWith(u'/'))
        database.remove(0, 1);
    QString host = url.host();
    const QUrlQuery query(url);
    if (host.isEmpty())
        host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (database.isEmpty())
        database = query.queryItemValue(QStringLiteral("dbname"), QUrl::FullyDecoded);
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return database.isEmpty() ? host : QStringLiteral("%1 on %2").arg(database, host);
}

QString ServerDatabase::numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int number = 0;
    QChar quote; // inside '...' or "..."
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'?') {
            out += u'$' + QString::number(++number);
        } else {
            out += c;
        }
    }
    return out;
}

std::unique_ptr<ServerDatabase> ServerDatabase::connect(const QString& uri, QString* error) {
    PGconn* connection = PQconnectdb(uri.toUtf8().constData());
    if (!connection || PQstatus(connection) != CONNECTION_OK) {
        if (error)
            *error = connection ? trimmedError(PQerrorMessage(connection)) : QStringLiteral("out of memory");
        PQfinish(connection);
        return nullptr;
    }
    std::unique_ptr<ServerDatabase> db(new ServerDatabase(connection, describe(uri)));
    if (!db->setUpSession()) {
        if (error)
            *error = db->lastError();
        return nullptr;
    }
    return db;
}

bool ServerDatabase::setUpSession() {
    // Texts as the program writes them (a backslash is a backslash), dates in ISO order, and
    // the desktop's own time zone for "now".
    if (!simple(QStringLiteral("SET client_encoding = 'UTF8'; SET standard_conforming_strings = on; "
                               "SET datestyle = 'ISO, YMD'; SET client_min_messages = warning; "
                               "SET default_transaction_isolation = 'read committed'")))
        return false;
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (!zone.isEmpty()) {
        const QString setZone = QStringLiteral("SET TimeZone = '%1'").arg(QString::fromLatin1(zone));
        PQclear(PQexec(m_connection, setZone.toUtf8().constData())); // an unknown zone keeps the server's
    }
    m_lockTimeoutMs = -1;
    applyLockTimeout();
    return true;
}

void ServerDatabase::reconnectIfLost() {
    if (PQstatus(m_connection) == CONNECTION_OK || inTransaction())
        return;
    PQreset(m_connection);
    if (PQstatus(m_connection) != CONNECTION_OK)
        return; // the statement fails as on a lost connection, and says so
    // Everything the old session held went with it: its cursors stop reading, and no statement
    // is prepared on the new one yet.
    ++m_session;
    m_pendingCloses.clear();
    m_statements = PreparedStatements(preparing ? PreparedLimit : 0);
    setUpSession();
}

std::unique_ptr<Database> ServerDatabase::open(const QString& uri, QString* error) {
    std::unique_ptr<ServerDatabase> db = connect(uri, error);
    if (db && db->execute(QStringLiteral("select 1 from SYS_PARAM limit 1")) < 0) {
        if (error)
            *error = QStringLiteral("'%1' is not a data file of this program (%2).").arg(db->m_name, db->lastError());
        return nullptr;
    }
    return db;
}

std::unique_ptr<Database> ServerDatabase::create(const QString& uri, QString* error) {
    std::unique_ptr<ServerDatabase> db = connect(uri, error);
    if (!db)
        return nullptr;
    Cursor ours = db->query(QStringLiteral("select to_regclass('sys_param') is not null"));
    if (!ours.ok()) {
        if (error)
            *error = ours.error();
        return nullptr;
    }
    if (!ours.eof() && ours.field(0).toInteger() != 0) {
        if (error)
            *error = QStringLiteral("The database '%1' already holds this program's data.").arg(db->m_name);
        return nullptr;
    }
    return db;
}

void ServerDatabase::applyLockTimeout() {
    const int wanted = busyTimeoutMs();
    if (wanted == m_lockTimeoutMs)
        return;
    const QByteArray set = QByteArrayLiteral("SET lock_timeout = ") + QByteArray::number(qMax(wanted, 1));
    PGresult* result = PQexec(m_connection, set.constData());
    if (PQresultStatus(result) == PGRES_COMMAND_OK)
        m_lockTimeoutMs = wanted;
    PQclear(result);
}

void ServerDatabase::plan(Step& step) {
    if (step.planned)
        return;
    step.planned = true;
    step.text = step.params ? numberedPlaceholders(step.sql).toUtf8() : step.sql.toUtf8();
    step.plan = step.mayPrepare ? m_statements.plan(step.text) : PreparedStatements::Plan{};
}

bool ServerDatabase::send(Step& step) {
    plan(step);
    const QList<SqlField>* params = step.params;
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    if (params) {
        values.reserve(size_t(params->size()));
        for (const SqlField& value : *params) {
            switch (value.kind()) {
            case SqlField::Kind::Null:
                values.emplace_back();
                break;
            case SqlField::Kind::Integer:
                values.push_back(QByteArray::number(value.toInteger()));
                break;
            case SqlField::Kind::Real:
                values.push_back(QByteArray::number(value.toReal(), 'g', QLocale::FloatingPointShortest));
                break;
            case SqlField::Kind::Text:
            case SqlField::Kind::Date:
                values.push_back(withoutNul(value.toString()));
                break;
            }
        }
        for (size_t i = 0; i < values.size(); ++i)
            pointers.push_back(params->at(qsizetype(i)).isNull() ? nullptr : values[i].constData());
    }
    const int count = int(pointers.size());
    // Every value goes as text of no stated type: the server reads it as the column or the
    // other operand wants, as it reads a literal; a prepared statement reads them alike.
    switch (step.plan.mode) {
    case PreparedStatements::Plan::Plain:
        return PQsendQueryParams(m_connection, step.text.constData(), count, nullptr, pointers.data(), nullptr,
                                 nullptr, 0);
    case PreparedStatements::Plan::Prepare:
        if (!PQsendPrepare(m_connection, step.plan.name.constData(), step.text.constData(), count, nullptr))
            return false;
        [[fallthrough]];
    case PreparedStatements::Plan::Run:
        break;
    }
    return PQsendQueryPrepared(m_connection, step.plan.name.constData(), count, pointers.data(), nullptr, nullptr, 0);
}

bool ServerDatabase::awaitInput() {
    // Wait in slices so the windows stay painted while another copy holds a lock we need.
    QElapsedTimer waited;
    waited.start();
    const int socket = PQsocket(m_connection);
    while (PQflush(m_connection) > 0 || PQisBusy(m_connection)) {
        pollfd watch{socket, POLLIN, 0};
        ::poll(&watch, 1, WaitSliceMs);
        if (!PQconsumeInput(m_connection))
            return false;
        if (waited.elapsed() >= WaitSliceMs)
            callWaitHook();
    }
    return true;
}

PGresult* ServerDatabase::exec(const QString& sql, const QList<SqlField>* params) {
    Step step{sql, params};
    return exec(step);
}

PGresult* ServerDatabase::exec(Step& step) {
    // Statements to forget or to prepare go with it in a pipeline: still one round trip.
    plan(step);
    const bool forget = m_statements.hasDropped() && PQtransactionStatus(m_connection) == PQTRANS_IDLE;
    if (!m_pendingCloses.empty() || forget || step.plan.mode == PreparedStatements::Plan::Prepare) {
        std::vector<Step> steps{std::move(step)};
        PGresult* result = pipeline(steps).front();
        step = std::move(steps.front());
        return result;
    }
    applyLockTimeout();
    if (!send(step))
        return nullptr;
    return waitForResult();
}

PGresult* ServerDatabase::waitForResult() {
    awaitInput();
    // The statement's own result; an error wins over anything after it.
    PGresult* kept = nullptr;
    while (PGresult* result = PQgetResult(m_connection)) {
        if (!kept || (PQresultStatus(result) == PGRES_FATAL_ERROR && PQresultStatus(kept) != PGRES_FATAL_ERROR)) {
            PQclear(kept);
            kept = result;
        } else {
            PQclear(result);
        }
        if (PQstatus(m_connection) != CONNECTION_OK)
            break;
        awaitInput();
    }
    return kept;
}

bool ServerDatabase::readAnswer(PGresult** kept) {
    for (;;) {
        if (!awaitInput())
            return false;
        PGresult* result = PQgetResult(m_connection);
        if (!result)
            return true;
        if (kept && (!*kept || PQresultStatus(result) == PGRES_FATAL_ERROR)) {
            PQclear(*kept);
            *kept = result;
        } else {
            PQclear(result);
        }
    }
}

std::vector<PGresult*> ServerDatabase::pipeline(std::vector<Step>& steps) {
    applyLockTimeout();
    // Cursors read to the end are closed on the way, where they still exist.
    std::vector<QString> closes;
    for (const PendingClose& c : m_pendingCloses)
        if (c.hold || (inTransaction() && c.transaction == m_transactionNumber && !engineLostTransaction()))
            closes.push_back(QStringLiteral("CLOSE ") + QString::fromLatin1(c.name));
    m_pendingCloses.clear();
    // Prepared statements are forgotten between transactions, before the rest and apart from
    // it, so that a name the server lost already costs nothing else.
    std::vector<QByteArray> forget;
    if (PQtransactionStatus(m_connection) == PQTRANS_IDLE)
        forget = m_statements.takeDropped();

    std::vector<PGresult*> results(steps.size(), nullptr);
    if (!PQenterPipelineMode(m_connection))
        return results;
    bool sent = true;
    for (const QByteArray& name : forget)
        sent = sent && PQsendQueryParams(m_connection, ("DEALLOCATE " + name).constData(), 0, nullptr, nullptr,
                                         nullptr, nullptr, 0);
    if (!forget.empty())
        sent = sent && PQpipelineSync(m_connection);
    for (const QString& close : closes)
        sent = sent && PQsendQueryParams(m_connection, close.toUtf8().constData(), 0, nullptr, nullptr, nullptr,
                                         nullptr, 0);
    for (Step& step : steps)
        sent = sent && send(step);
    sent = sent && PQpipelineSync(m_connection);
    // Each statement's results end with a null, a sync's own result closes its part.
    const auto readSync = [this] {
        while (awaitInput()) {
            PGresult* result = PQgetResult(m_connection);
            const bool synced = !result || PQresultStatus(result) == PGRES_PIPELINE_SYNC;
            PQclear(result);
            if (synced)
                return true;
        }
        return false;
    };
    for (size_t i = 0; sent && i < forget.size(); ++i)
        sent = readAnswer(nullptr);
    if (sent && !forget.empty())
        sent = readSync();
    for (size_t i = 0; sent && i < closes.size(); ++i)
        sent = readAnswer(nullptr);
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& step = steps[i];
        if (step.plan.mode == PreparedStatements::Plan::Prepare) {
            PGresult* made = nullptr;
            sent = sent && readAnswer(&made);
            const ExecStatusType status = made ? PQresultStatus(made) : PGRES_PIPELINE_ABORTED;
            if (status == PGRES_COMMAND_OK) {
                m_statements.prepared(step.text);
            } else if (status == PGRES_FATAL_ERROR) {
                // Its own refusal stands for the statement's, which the server then skipped.
                m_statements.refused(step.text);
                results[i] = made;
                made = nullptr;
            } else {
                m_statements.unanswered(step.text);
            }
            PQclear(made);
        }
        sent = sent && readAnswer(&results[i]);
    }
    if (sent)
        readSync();
    if (!PQexitPipelineMode(m_connection) && PQstatus(m_connection) == CONNECTION_OK)
        qCWarning(lcSql).noquote() << "pipeline left open:" << trimmedError(PQerrorMessage(m_connection));
    return results;
}

bool ServerDatabase::servedStale(const Step& step, PGresult* result) {
    if (step.plan.mode == PreparedStatements::Plan::Plain || !result ||
        PQresultStatus(result) != PGRES_FATAL_ERROR)
        return false;
    const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
    const QByteArray sqlState = state ? QByteArray(state) : QByteArray();
    // A result of another shape (0A000), a statement the server lost (26000), a value read as
    // the type its parameter had when prepared (class 22), or names and types the plan was made
    // for and no longer holds (class 42): a plain statement tells. A lock, a key or the
    // connection are no matter of the plan.
    if (sqlState != "0A000" && sqlState != "26000" && !sqlState.startsWith("22") && !sqlState.startsWith("42"))
        return false;
    m_statements.stale(step.text);
    return true;
}

void ServerDatabase::undoQuietly() {
    PQclear(PQexec(m_connection, "ROLLBACK TO SAVEPOINT quel_statement; RELEASE SAVEPOINT quel_statement"));
}

EngineFault ServerDatabase::faultOf(PGresult* result) const {
    using Kind = EngineFault::Kind;
    using Disk = EngineFault::Disk;
    EngineFault fault;
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray sqlState = state ? QByteArray(state) : QByteArray();
    fault.code = sqlState.isEmpty() ? 0 : sqlState.toInt(nullptr, 36);
    fault.text = result ? trimmedError(PQresultErrorMessage(result)) : QString();
    if (fault.text.isEmpty())
        fault.text = trimmedError(PQerrorMessage(m_connection));
    auto disk = [&fault](Disk which) {
        fault.kind = Kind::Disk;
        fault.disk = which;
    };
    if (PQstatus(m_connection) != CONNECTION_OK || !result || sqlState.startsWith("08") ||
        sqlState.startsWith("57P")) {
        disk(Disk::CannotOpen); // the connection is gone: as a file that vanished
    } else if (sqlState == "55P03" || sqlState == "40P01" || sqlState == "40001") {
        // Another copy's lock outlasted the wait: told as the file tells it.
        fault.kind = Kind::Busy;
        fault.text = QStringLiteral("database is locked");
    } else if (sqlState == "53100") {
        disk(Disk::Full);
    } else if (sqlState.startsWith("53") || sqlState.startsWith("58")) {
        disk(Disk::IoError);
    } else if (sqlState == "25006") {
        disk(Disk::ReadOnly);
    } else if (sqlState.startsWith("XX001") || sqlState.startsWith("XX002")) {
        disk(Disk::Damaged);
    } else {
        fault.kind = Kind::Refused; // a duplicate key, a missing reference, a statement in error
    }
    return fault;
}

bool ServerDatabase::ok(PGresult* result, const QString& sql) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY) {
        noteSuccess();
        return true;
    }
    noteRefusal(faultOf(result), sql);
    return false;
}

bool ServerDatabase::simple(const QString& sql) {
    // Our own statements, several at once where we need them: the simple protocol.
    applyLockTimeout();
    PGresult* result = PQsendQuery(m_connection, sql.toUtf8().constData()) ? waitForResult() : nullptr;
    const bool done = ok(result, sql);
    PQclear(result);
    return done;
}

bool ServerDatabase::savepoint() {
    if (!inTransaction())
        return true;
    return simple(QStringLiteral("SAVEPOINT quel_statement"));
}

void ServerDatabase::releaseSavepoint(bool refused) {
    if (!inTransaction())
        return;
    const EngineFault fault = lastFault();
    const QString undo = refused ? QStringLiteral("ROLLBACK TO SAVEPOINT quel_statement; ") : QString();
    PGresult* result = PQexec(m_connection, (undo + QStringLiteral("RELEASE SAVEPOINT quel_statement")).toUtf8().constData());
    PQclear(result);
    if (refused)
        noteFault(fault); // the refusal stays the last fault, not the undo
}

int ServerDatabase::run(const QString& sql, const QList<SqlField>* params) {
    reconnectIfLost();
    for (bool mayPrepare : {true, false}) {
        if (!inTransaction()) {
            Step step{sql, params, mayPrepare};
            PGresult* result = exec(step);
            if (mayPrepare && servedStale(step, result)) {
                PQclear(result);
                continue;
            }
            const bool done = ok(result, sql);
            const int rows = done ? QByteArray(PQcmdTuples(result)).toInt() : -1;
            PQclear(result);
            return rows;
        }
        // The savepoint, the statement and its release go together: one round trip.
        // The savepoint is never prepared: a refused preparation of it would end the transaction.
        std::vector<Step> steps{{QStringLiteral("SAVEPOINT quel_statement")},
                                {sql, params, mayPrepare},
                                {QStringLiteral("RELEASE SAVEPOINT quel_statement")}};
        std::vector<PGresult*> results = pipeline(steps);
        const bool marked = ok(results[0], QStringLiteral("SAVEPOINT"));
        const bool again = marked && mayPrepare && servedStale(steps[1], results[1]);
        const bool done = marked && !again && ok(results[1], sql);
        const int rows = done ? QByteArray(PQcmdTuples(results[1])).toInt() : -1;
        for (PGresult* result : results)
            PQclear(result);
        if (again) {
            undoQuietly();
            continue;
        }
        if (marked && !done)
            releaseSavepoint(true);
        return rows;
    }
    return -1;
}

bool ServerDatabase::runScript(const QString& sql) {
    reconnectIfLost();
    if (!savepoint())
        return false;
    const bool done = simple(sql);
    releaseSavepoint(!done);
    return done;
}

std::unique_ptr<CursorBackend> ServerDatabase::select(const QString& sql, const QList<SqlField>* params) {
    reconnectIfLost();
    const QByteArray word = firstWord(sql);
    if (word != "select" && word != "with" && word != "values" && word != "table") {
        // No cursor holds it (a SHOW, a statement with RETURNING): all rows at once.
        for (bool mayPrepare : {true, false}) {
            if (!savepoint())
                return nullptr;
            Step step{sql, params, mayPrepare};
            PGresult* result = exec(step);
            if (mayPrepare && servedStale(step, result)) {
                PQclear(result);
                if (inTransaction())
                    undoQuietly();
                continue;
            }
            const bool done = ok(result, sql);
            releaseSavepoint(!done);
            if (!done) {
                PQclear(result);
                return nullptr;
            }
            return std::make_unique<ServerCursor>(this, result);
        }
        return nullptr;
    }
    // Outside a transaction a cursor must outlive the statement's own: the server keeps its
    // rows (not this program's memory) until the last one is read. The declaration, its
    // savepoint and the first helping go together: one round trip.
    const bool hold = !inTransaction();
    const QByteArray name = "quel_rows_" + QByteArray::number(++m_cursorNumber);
    const QString cursor = QString::fromLatin1(name);
    const QString declare = QStringLiteral("DECLARE %1 NO SCROLL CURSOR %2 FOR %3")
                                .arg(cursor, hold ? QStringLiteral("WITH HOLD") : QStringLiteral("WITHOUT HOLD"), sql);
    const QString fetch = QStringLiteral("FETCH %1 FROM %2").arg(FirstFetch).arg(cursor);
    // A refusal while the first rows are made (a division by zero) is undone with the rest.
    std::vector<Step> steps;
    if (!hold)
        steps.push_back({QStringLiteral("SAVEPOINT quel_statement"), nullptr});
    steps.push_back({declare, params});
    steps.push_back({fetch, nullptr});
    if (!hold)
        steps.push_back({QStringLiteral("RELEASE SAVEPOINT quel_statement"), nullptr});
    std::vector<PGresult*> results = pipeline(steps);
    const size_t declared = hold ? 0 : 1;
    const bool marked = hold || ok(results[0], QStringLiteral("SAVEPOINT"));
    const bool done = marked && ok(results[declared], sql) && ok(results[declared + 1], sql);
    PGresult* first = done ? results[declared + 1] : nullptr;
    for (PGresult* result : results)
        if (result != first)
            PQclear(result);
    if (!done) {
        if (!hold && marked)
            releaseSavepoint(true);
        return nullptr;
    }
    return std::make_unique<ServerCursor>(this, name, hold, sql, first);
}

bool ServerDatabase::runBegin(Lock lock) {
    reconnectIfLost();
    ++m_transactionNumber;
    if (lock == Lock::Read)
        return simple(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ"));
    // A second writer waits here, at the start, as BEGIN IMMEDIATE makes it wait on a file;
    // past the lock timeout it gives up as busy and nothing was done.
    const QString start = QStringLiteral("BEGIN ISOLATION LEVEL READ COMMITTED; SELECT pg_advisory_xact_lock(%1)")
                              .arg(WriterLock);
    if (simple(start))
        return true;
    const EngineFault fault = lastFault();
    PQclear(PQexec(m_connection, "ROLLBACK"));
    noteFault(fault);
    return false;
}

bool ServerDatabase::runCommit() {
    applyLockTimeout();
    PGresult* result = PQexec(m_connection, "COMMIT");
    bool done = ok(result, QStringLiteral("COMMIT"));
    // A transaction in error answers COMMIT with a rollback.
    if (done && qstrcmp(PQcmdStatus(result), "ROLLBACK") == 0) {
        EngineFault fault;
        fault.kind = EngineFault::Kind::Disk;
        fault.disk = EngineFault::Disk::IoError;
        fault.text = QStringLiteral("the transaction was rolled back by the server");
        noteFault(fault);
        done = false;
    }
    PQclear(result);
    return done;
}

bool ServerDatabase::runRollback() {
    if (PQtransactionStatus(m_connection) == PQTRANS_IDLE)
        return true;
    return simple(QStringLiteral("ROLLBACK"));
}

bool ServerDatabase::engineLostTransaction() const {
    const PGTransactionStatusType status = PQtransactionStatus(m_connection);
    return status != PQTRANS_INTRANS && status != PQTRANS_ACTIVE;
}

} // namespace data
