/*
 * Database over an encrypted SQLite file. prepare compiles one statement and binds its values; run
 * steps it to the end. select instead hands the statement to a FileCursor, which owns and
 * finalizes it and reports failed steps through noteEngineRefusal, so a failed read inside a
 * transaction counts like a failed write. FaultOf sorts SQLite's result codes into EngineFault
 * kinds, and onBusy sleeps in slices, calling the wait hook, until busyTimeoutMs passes.
 */
#include "data/FileDatabase.h"

#include <QFileInfo>
#include <QThread>
#include <sqlite3.h>

namespace data {

namespace {

// Between two looks at the lock while another copy holds it.
constexpr int WaitSliceMs = 25;

// sqlite3_open_v2 leaves the handle null only when it could not allocate one, hence the fixed
// text.
QString errorText(sqlite3* db) {
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
}

// Goes by the declared type, in any case: a DATE or DATETIME column reads its text as Kind::Date.
// A computed column has no declared type, so its dates read as plain text.
bool isDateColumn(sqlite3_stmt* statement, int position) {
    const char* declared = sqlite3_column_decltype(statement, position);
    return declared && QByteArray(declared).toUpper().contains("DATE");
}

} // namespace

// ---- the file's cursor ----

class FileCursor final : public CursorBackend {
public:
    FileCursor(FileDatabase* owner, sqlite3_stmt* statement) : m_owner(owner), m_statement(statement) {
        const int columns = sqlite3_column_count(m_statement);
        m_dateColumns.resize(size_t(columns));
        for (int i = 0; i < columns; ++i)
            m_dateColumns[size_t(i)] = isDateColumn(m_statement, i);
    }
    ~FileCursor() override { sqlite3_finalize(m_statement); }

    // Any code but SQLITE_DONE is noted on the owning connection, so a failed read reaches the
    // transaction's fault like a refused write.
    bool step(QString* error) override {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            *error = errorText(sqlite3_db_handle(m_statement));
            // A read the disk refused inside a save ends the save as a failed write does.
            m_owner->noteEngineRefusal(QString::fromUtf8(sqlite3_sql(m_statement)));
        }
        return false;
    }
    int fieldCount() const override { return int(m_dateColumns.size()); }
    QString fieldName(int position) const override {
        return QString::fromUtf8(sqlite3_column_name(m_statement, position));
    }
    RawField rawField(int position) const override {
        RawField raw;
        // The kind follows this value's storage class, not the column's: a number stored in a DATE
        // column comes back as Integer or Real, and only text there becomes Date.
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

private:
    FileDatabase* m_owner;
    sqlite3_stmt* m_statement;
    // Which columns are declared as dates, looked up once per statement rather than per value.
    std::vector<bool> m_dateColumns;
};

// ---- the file ----

FileDatabase::~FileDatabase() {
    // Deferred until the last statement of a cursor that outlives us is finalized.
    if (m_db)
        sqlite3_close_v2(m_db);
}

std::unique_ptr<Database> FileDatabase::openWith(const QString& path, const QString& password, int flags,
                                                 QString* error) {
    sqlite3* raw = nullptr;
    const QByteArray file = QFileInfo(path).absoluteFilePath().toUtf8();
    // One thread uses a connection (the program works on its file from the window thread), so
    // the library need not lock around every call: list fills make millions of them.
    if (sqlite3_open_v2(file.constData(), &raw, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        if (error)
            *error = errorText(raw);
        // Closed even on failure: SQLite usually hands back a handle that holds the message, and
        // close_v2 does nothing for null.
        sqlite3_close_v2(raw);
        return nullptr;
    }
    std::unique_ptr<FileDatabase> db(new FileDatabase(raw, QFileInfo(path).fileName()));
    // The key goes in as bytes: a password spliced into PRAGMA key would break on a quote.
    const QByteArray key = password.toUtf8();
    // The key must be set before the first statement reads the file, and the catalogue read below
    // is that first read.
    sqlite3_key(raw, key.constData(), int(key.size()));
    sqlite3_busy_handler(raw, &FileDatabase::onBusy, db.get());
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

std::unique_ptr<Database> FileDatabase::open(const QString& path, const QString& password, QString* error) {
    if (!QFileInfo(path).isFile()) {
        if (error)
            *error = QStringLiteral("Could not find file '%1'.").arg(QFileInfo(path).absoluteFilePath());
        return nullptr;
    }
    // Without SQLITE_OPEN_CREATE, a file that vanished since the check above fails here instead of
    // being made empty.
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

std::unique_ptr<Database> FileDatabase::create(const QString& path, const QString& password, QString* error) {
    // Refused here rather than by flags, because SQLITE_OPEN_CREATE alone would open an existing
    // file.
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("The file '%1' already exists.").arg(QFileInfo(path).absoluteFilePath());
        return nullptr;
    }
    return openWith(path, password, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

// attempt is 0 at the start of each wait, so m_waiting times that wait alone. Returning 1 retries
// and 0 gives up; at the 15 s default and 25 ms slices that is some 600 sleeps, each followed by
// the hook.
int FileDatabase::onBusy(void* self, int attempt) {
    auto* db = static_cast<FileDatabase*>(self);
    if (attempt == 0)
        db->m_waiting.start();
    if (db->m_waiting.elapsed() >= busyTimeoutMs())
        return 0; // give up: the statement fails with SQLITE_BUSY
    QThread::msleep(WaitSliceMs);
    callWaitHook();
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
    // Extended codes keep the primary code in their low eight bits, so SQLITE_IOERR_WRITE lands
    // under SQLITE_IOERR. SQLITE_LOCKED counts as Busy alongside SQLITE_BUSY.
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

void FileDatabase::noteEngineRefusal(const QString& sql) {
    noteRefusal(FaultOf(m_db), sql);
}

bool FileDatabase::engineLostTransaction() const {
    // SQLite is in autocommit mode exactly when no transaction is open, so inside begin() a true
    // here means the engine rolled back by itself.
    return sqlite3_get_autocommit(m_db);
}

// refused tells a failure apart from a null statement, which SQLite gives with SQLITE_OK for text
// holding only blanks or comments. Only the first statement is compiled; any text after it is
// ignored.
sqlite3_stmt* FileDatabase::prepare(const QString& sql, const QList<SqlField>* params, bool* refused) {
    *refused = false;
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        noteEngineRefusal(sql);
        *refused = true;
        return nullptr;
    }
    if (!statement || !params)
        return statement;
    // Placeholders count from 1 in list order; a value with no ? to take it fails with
    // SQLITE_RANGE and refuses the whole statement.
    int position = 0;
    for (const SqlField& value : *params) {
        ++position;
        int rc = SQLITE_OK;
        switch (value.kind()) {
        case SqlField::Kind::Null:
            rc = sqlite3_bind_null(statement, position);
            break;
        case SqlField::Kind::Integer:
            rc = sqlite3_bind_int64(statement, position, value.toInteger());
            break;
        case SqlField::Kind::Real:
            rc = sqlite3_bind_double(statement, position, value.toReal());
            break;
        case SqlField::Kind::Text:
        case SqlField::Kind::Date: {
            const QByteArray bytes = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which the local array takes with it at
            // the end of this case.
            rc = sqlite3_bind_text(statement, position, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) {
            noteEngineRefusal(sql);
            sqlite3_finalize(statement);
            *refused = true;
            return nullptr;
        }
    }
    return statement;
}

int FileDatabase::run(const QString& sql, const QList<SqlField>* params) {
    bool refused = false;
    sqlite3_stmt* statement = prepare(sql, params, &refused);
    if (refused)
        return -1;
    if (!statement) // only blanks or a comment
        return 0;
    int rc;
    do {
        rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
    if (rc != SQLITE_DONE) {
        // The statement's own code: finalize would report the error again, not the cause.
        noteEngineRefusal(sql);
        sqlite3_finalize(statement);
        return -1;
    }
    sqlite3_finalize(statement);
    noteSuccess();
    return sqlite3_changes(m_db);
}

bool FileDatabase::runScript(const QString& sql) {
    char* message = nullptr;
    // sqlite3_exec stops at the first failing statement, leaving those before it applied; its own
    // message, when given, replaces the handle's text.
    if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        EngineFault fault = FaultOf(m_db);
        if (message)
            fault.text = QString::fromUtf8(message);
        noteFault(fault);
        qCWarning(lcSql).noquote() << "script refused:" << fault.text;
        sqlite3_free(message);
        return false;
    }
    noteSuccess();
    return true;
}

std::unique_ptr<CursorBackend> FileDatabase::select(const QString& sql, const QList<SqlField>* params) {
    bool refused = false;
    sqlite3_stmt* statement = prepare(sql, params, &refused);
    if (refused)
        return nullptr;
    // Unlike in run, an empty statement is a refusal here, because a cursor needs a statement to
    // step.
    if (!statement) {
        noteFault(EngineFault{EngineFault::Kind::Refused, EngineFault::Disk::None, 0, 0,
                              QStringLiteral("empty statement")});
        return nullptr;
    }
    return std::make_unique<FileCursor>(this, statement);
}

bool FileDatabase::runBegin(Lock lock) {
    // Read is a deferred BEGIN that locks only at its first read. Write takes the write lock at
    // once, waiting in onBusy rather than failing mid-save. Exclusive also keeps readers out.
    const QString statement = lock == Lock::Read        ? QStringLiteral("BEGIN")
                              : lock == Lock::Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                        : QStringLiteral("BEGIN IMMEDIATE");
    return run(statement, nullptr) >= 0;
}

bool FileDatabase::runCommit() {
    return run(QStringLiteral("COMMIT"), nullptr) >= 0;
}

bool FileDatabase::runRollback() {
    // With no transaction left, ROLLBACK would itself be refused and noted as a fault over the
    // cause.
    if (sqlite3_get_autocommit(m_db))
        return true; // the engine rolled back already
    return run(QStringLiteral("ROLLBACK"), nullptr) >= 0;
}

} // namespace data
