#include "data/Database.h"

#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

namespace data {

Q_LOGGING_CATEGORY(lcSql, "quel.sql")

namespace {

Database::WaitHook& waitHook() {
    static Database::WaitHook hook;
    return hook;
}

// Between two looks at the lock while another copy holds it.
constexpr int WaitSliceMs = 25;

int g_busyTimeoutMs = 15000;

QString errorText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

bool isDateColumn(sqlite3_stmt* statement, int position) {
    const char* declared = sqlite3_column_decltype(statement, position);
    return declared && QByteArray(declared).toUpper().contains("DATE");
}

} // namespace

// ---- Cursor ----

Cursor::Cursor(Database* owner, sqlite3_stmt* statement) : m_owner(owner), m_statement(statement) {
    const int columns = sqlite3_column_count(m_statement);
    m_dateColumns.resize(size_t(columns));
    for (int i = 0; i < columns; ++i)
        m_dateColumns[size_t(i)] = isDateColumn(m_statement, i);
    step();
}

Cursor::Cursor(Cursor&& other) noexcept
    : m_owner(other.m_owner), m_statement(other.m_statement), m_error(std::move(other.m_error)),
      m_eof(other.m_eof),
      m_dateColumns(std::move(other.m_dateColumns)) {
    other.m_statement = nullptr;
    other.m_eof = true;
}

Cursor& Cursor::operator=(Cursor&& other) noexcept {
    if (this != &other) {
        close();
        m_owner = other.m_owner;
        m_statement = other.m_statement;
        m_error = std::move(other.m_error);
        m_eof = other.m_eof;
        m_dateColumns = std::move(other.m_dateColumns);
        other.m_statement = nullptr;
        other.m_eof = true;
    }
    return *this;
}

Cursor::~Cursor() {
    close();
}

void Cursor::step() {
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW) {
        m_eof = false;
        return;
    }
    m_eof = true;
    if (rc != SQLITE_DONE) {
        m_error = errorText(sqlite3_db_handle(m_statement));
        // A read the disk refused inside a save ends the save as a failed write does.
        if (m_owner)
            m_owner->noteRefusal(QString::fromUtf8(sqlite3_sql(m_statement)));
        else
            qCWarning(lcSql).noquote() << "refused:" << m_error << "in"
                                       << RedactedSql(QString::fromUtf8(sqlite3_sql(m_statement)));
    }
}

void Cursor::next() {
    if (!m_eof && m_statement)
        step();
}

void Cursor::close() {
    if (m_statement) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
    m_eof = true;
}

int Cursor::fieldCount() const {
    return m_statement ? sqlite3_column_count(m_statement) : 0;
}

QString Cursor::fieldName(int position) const {
    if (!m_statement || position < 0 || position >= fieldCount())
        return {};
    return QString::fromUtf8(sqlite3_column_name(m_statement, position));
}

Cursor::RawField Cursor::rawField(int position) const {
    RawField raw;
    if (m_eof || !m_statement || position < 0 || size_t(position) >= m_dateColumns.size())
        return raw;
    switch (sqlite3_column_type(m_statement, position)) {
    case SQLITE_INTEGER:
        raw.kind = SqlField::Kind::Integer;
        raw.integer = sqlite3_column_int64(m_statement, position);
        break;
    case SQLITE_FLOAT:
        raw.kind = SqlField::Kind::Real;
        raw.real = sqlite3_column_double(m_statement, position);
        break;
    case SQLITE_TEXT: {
        // The text first, then its length: that is the order SQLite documents.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, position));
        raw.text = QByteArrayView(text, sqlite3_column_bytes(m_statement, position));
        raw.kind = m_dateColumns[size_t(position)] ? SqlField::Kind::Date : SqlField::Kind::Text;
        break;
    }
    default: // null, and blobs, which no column of ours holds
        break;
    }
    return raw;
}

SqlField Cursor::field(int position) const {
    const RawField raw = rawField(position);
    switch (raw.kind) {
    case SqlField::Kind::Integer:
        return SqlField::integer(raw.integer);
    case SqlField::Kind::Real:
        return SqlField::real(raw.real);
    case SqlField::Kind::Text:
        return SqlField::text(QString::fromUtf8(raw.text));
    case SqlField::Kind::Date:
        return SqlField::date(QString::fromUtf8(raw.text));
    default:
        return SqlField::null();
    }
}

SqlField Cursor::field(const QString& name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return field(i);
    return SqlField::null();
}

// ---- Database ----

Database::~Database() {
    if (m_db)
        sqlite3_close_v2(m_db);
}

std::unique_ptr<Database> Database::openWith(const QString& path, const QString& password, int flags,
                                             QString* error) {
    sqlite3* raw = nullptr;
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    // One thread uses a connection (the program works on its file from the window thread), so
    // the library need not lock around every call: list fills make millions of them.
    if (sqlite3_open_v2(file.constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        if (error)
            *error = errorText(raw);
        sqlite3_close_v2(raw);
        return nullptr;
    }
    std::unique_ptr<Database> db(new Database(raw));
    // The key goes in as bytes: a password spliced into PRAGMA key would break on a quote.
    const QByteArray key = password.toUtf8();
    sqlite3_key(raw, key.constData(), int(key.size()));
    sqlite3_busy_handler(raw, &Database::onBusy, db.get());
    // Reading the catalogue at once makes a wrong password fail here, not at the first query.
    if (db->execute(QStringLiteral("select count(*) from sqlite_master")) < 0 ||
        db->execute(QStringLiteral("PRAGMA foreign_keys = ON")) < 0 ||
        db->execute(QStringLiteral("PRAGMA cache_size = -65536")) < 0 ||
        db->execute(QStringLiteral("PRAGMA synchronous = FULL")) < 0) {
        if (error)
            *error = db->lastError();
        return nullptr;
    }
    return db;
}

std::unique_ptr<Database> Database::open(const QString& path, const QString& password, QString* error) {
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("Could not find file '%1'.").arg(QFileInfo(path).absoluteFilePath());
        return nullptr;
    }
    std::unique_ptr<Database> db = openWith(path, password, SQLITE_OPEN_READWRITE, error);
    // An empty file, or another program's database, opens as a database without our tables.
    if (db && db->execute(QStringLiteral("select 1 from SYS_PARAM limit 1")) < 0) {
        if (error)
            *error = QStringLiteral("'%1' is not a data file of this program (%2).")
                         .arg(QFileInfo(path).absoluteFilePath(), db->lastError());
        return nullptr;
    }
    return db;
}

std::unique_ptr<Database> Database::create(const QString& path, const QString& password, QString* error) {
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file '%1' already exists.").arg(QFileInfo(path).absoluteFilePath());
        return nullptr;
    }
    return openWith(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

int Database::busyTimeoutMs() {
    return g_busyTimeoutMs;
}

void Database::setBusyTimeoutMs(int ms) {
    g_busyTimeoutMs = ms;
}

void Database::setWaitHook(WaitHook hook) {
    waitHook() = std::move(hook);
}

int Database::onBusy(void* self, int attempt) {
    auto* db = static_cast<Database*>(self);
    if (attempt == 0)
        db->m_waiting.start();
    if (db->m_waiting.elapsed() >= g_busyTimeoutMs)
        return 0; // give up: the statement fails with SQLITE_BUSY
    QThread::msleep(WaitSliceMs);
    if (waitHook())
        waitHook()();
    return 1;
}

EngineFault FaultOf(sqlite3* db) {
    EngineFault fault;
    fault.text = errorText(db);
    fault.code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
    using Kind = EngineFault::Kind;
    using Disk = EngineFault::Disk;
    auto disk = [&fault](Disk which) {
        fault.kind = Kind::Disk;
        fault.disk = which;
    };
    switch (fault.code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        fault.kind = Kind::Busy;
        break;
    case SQLITE_IOERR:
    case SQLITE_NOLFS:
        disk(Disk::IoError);
        break;
    case SQLITE_FULL:
        disk(Disk::Full);
        break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        disk(Disk::ReadOnly);
        break;
    case SQLITE_CANTOPEN:
        disk(Disk::CannotOpen);
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        disk(Disk::Damaged);
        break;
    default:
        fault.kind = Kind::Refused;
        break;
    }
    if (db && (fault.disk == Disk::IoError || fault.disk == Disk::CannotOpen))
        fault.systemError = sqlite3_system_errno(db);
    return fault;
}

void Database::noteRefusal(const QString& sql) {
    noteFault(FaultOf(m_db));
    qCWarning(lcSql).noquote() << "refused:" << m_lastFault.text << "in" << RedactedSql(sql);
}

void Database::noteFault(EngineFault fault) {
    m_lastFault = std::move(fault);
    if (!m_inTransaction)
        return;
    // The first file fault is the cause the user is told, whatever was refused after it.
    if (m_transactionFault.isNone() || (m_lastFault.isFileFault() && !m_transactionFault.isFileFault()))
        m_transactionFault = m_lastFault;
}

bool Database::transactionLost() const {
    return m_inTransaction && sqlite3_get_autocommit(m_db);
}

bool Database::refuseOutsideTransaction(const QString& sql) {
    if (!transactionLost())
        return false;
    EngineFault fault = m_transactionFault;
    if (!fault.isFileFault()) {
        fault.kind = EngineFault::Kind::Disk;
        fault.disk = EngineFault::Disk::IoError;
    }
    fault.text = QStringLiteral("the transaction was rolled back by the engine (%1)").arg(fault.text);
    noteFault(fault);
    qCWarning(lcSql).noquote() << "refused outside its transaction:" << RedactedSql(sql);
    return true;
}

QString RedactedSql(const QString& sql) {
    QString shown;
    shown.reserve(sql.size());
    bool quoted = false;
    for (const QChar c : sql) {
        if (c == u'\'') {
            // A doubled quote inside a literal closes and reopens it: still one '?'.
            if (!quoted && shown.endsWith(QLatin1String("'?'")))
                shown.chop(2);
            else
                shown += quoted ? QStringLiteral("?'") : QStringLiteral("'");
            quoted = !quoted;
        } else if (!quoted) {
            shown += c;
        }
    }
    if (quoted)
        shown += QStringLiteral("?'");
    return shown;
}

int Database::execute(const QString& sql) {
    if (refuseOutsideTransaction(sql))
        return -1;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        noteRefusal(sql);
        return -1;
    }
    if (!statement) // only blanks or a comment
        return 0;
    int rc;
    do {
        rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        // The statement's own code: finalize would report the error again, not the cause.
        noteRefusal(sql);
        sqlite3_finalize(statement);
        return -1;
    }
    sqlite3_finalize(statement);
    noteSuccess();
    return sqlite3_changes(m_db);
}

bool Database::executeScript(const QString& sql) {
    if (refuseOutsideTransaction(sql))
        return false;
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        EngineFault fault = FaultOf(m_db);
        if (message)
            fault.text = QString::fromUtf8(message);
        noteFault(fault);
        qCWarning(lcSql).noquote() << "script refused:" << m_lastFault.text;
        sqlite3_free(message);
        return false;
    }
    noteSuccess();
    return true;
}

Cursor Database::query(const QString& sql) {
    if (refuseOutsideTransaction(sql))
        return Cursor(m_lastFault.text);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        noteRefusal(sql);
        return Cursor(m_lastFault.text);
    }
    if (!statement)
        return Cursor(QStringLiteral("empty statement"));
    return Cursor(this, statement);
}

bool Database::begin(Lock lock) {
    if (m_inTransaction)
        return false;
    const QString statement = lock == Lock::Read        ? QStringLiteral("BEGIN")
                              : lock == Lock::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                        : QStringLiteral("BEGIN IMMEDIATE");
    if (execute(statement) < 0)
        return false;
    m_inTransaction = true;
    m_transactionFault = {};
    return true;
}

bool Database::commit() {
    if (!m_inTransaction)
        return false;
    // A file fault may have cost a statement the caller chose to let pass (or the engine's own
    // rollback of everything before it): nothing of such a transaction is kept.
    if (transactionLost() || m_transactionFault.isDisk()) {
        const EngineFault cause = m_transactionFault;
        rollback();
        m_lastFault = cause;
        return false;
    }
    if (execute(QStringLiteral("COMMIT")) < 0)
        return false; // still open: the caller rolls back
    m_inTransaction = false;
    m_transactionFault = {};
    return true;
}

bool Database::rollback() {
    if (!m_inTransaction)
        return false;
    m_inTransaction = false;
    // The engine may have rolled back already; the fault that made it stays the last one.
    const EngineFault cause = m_transactionFault.isNone() ? m_lastFault : m_transactionFault;
    m_transactionFault = {};
    if (sqlite3_get_autocommit(m_db)) {
        m_lastFault = cause;
        return true;
    }
    const bool done = execute(QStringLiteral("ROLLBACK")) >= 0;
    if (done)
        m_lastFault = cause;
    return done;
}

} // namespace data
