/*
 * Backend-independent half of a connection: the forward-only Cursor over a CursorBackend, the
 * choice of file or server by location, and the transaction bookkeeping the backends share. Each
 * public statement call first refuses work once the engine has dropped an open transaction. It
 * then hands off to the backend's run, runScript or select, whose refusals come back through
 * noteRefusal and noteFault.
 */
#include "data/Database.h"

#include "data/FileDatabase.h"
#include "data/ServerDatabase.h"
#include "data/SqlDialect.h"

namespace data {

Q_LOGGING_CATEGORY(lcSql, "quel.sql")

namespace {

// Built on first call, so setWaitHook works whatever order other files' static initializers run
// in.
Database::WaitHook& waitHook() {
    static Database::WaitHook hook;
    return hook;
}

int g_busyTimeoutMs = 15000;

} // namespace

// ---- Cursor ----

Cursor::Cursor(std::unique_ptr<CursorBackend> backend) : m_backend(std::move(backend)) {
    // Stepping at once means a select with no rows is eof() from the start, and a refusal on the
    // first row already shows in error().
    step();
}

Cursor::Cursor(Cursor&& other) noexcept
    : m_backend(std::move(other.m_backend)), m_error(std::move(other.m_error)), m_eof(other.m_eof) {
    // The moved-from cursor has no backend, and eof keeps its next() and rawField() idle.
    other.m_eof = true;
}

Cursor& Cursor::operator=(Cursor&& other) noexcept {
    if (this != &other) {
        close();
        m_backend = std::move(other.m_backend);
        m_error = std::move(other.m_error);
        m_eof = other.m_eof;
        other.m_eof = true;
    }
    return *this;
}

Cursor::~Cursor() {
    close();
}

// error is set only on a refusal, so a later clean step never wipes it: ok() stays false once any
// step has failed.
void Cursor::step() {
    QString error;
    m_eof = !m_backend->step(&error);
    if (!error.isEmpty())
        m_error = error;
}

void Cursor::next() {
    if (!m_eof && m_backend)
        step();
}

void Cursor::close() {
    m_backend.reset();
    m_eof = true;
}

int Cursor::fieldCount() const {
    return m_backend ? m_backend->fieldCount() : 0;
}

QString Cursor::fieldName(int position) const {
    if (!m_backend || position < 0 || position >= m_backend->fieldCount())
        return {};
    return m_backend->fieldName(position);
}

// At the end, after close() or out of range, this gives a default RawField, whose Null kind
// field() turns into null.
RawField Cursor::rawField(int position) const {
    if (m_eof || !m_backend || position < 0 || position >= m_backend->fieldCount())
        return {};
    return m_backend->rawField(position);
}

SqlField Cursor::field(int position) const {
    const RawField raw = rawField(position);
    switch (raw.kind) {
    case SqlField::Kind::Integer:
        return SqlField::integer(raw.integer);
    case SqlField::Kind::Real:
        return SqlField::real(raw.real);
    case SqlField::Kind::Text:
        // Copied here because raw.text lasts only until the cursor moves.
        return SqlField::text(QString::fromUtf8(raw.text));
    case SqlField::Kind::Date:
        return SqlField::date(QString::fromUtf8(raw.text));
    default:
        return SqlField::null();
    }
}

// Scans the columns on each call; among duplicate names the first wins.
SqlField Cursor::field(const QString& name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return field(i);
    return SqlField::null();
}

// ---- Database ----

Database::~Database() = default;

bool Database::isServerLocation(const QString& location) {
    const QString trimmed = location.trimmed();
    return trimmed.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           trimmed.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

Database::Backend Database::backendOf(const QString& location) {
    return isServerLocation(location) ? Backend::Server : Backend::File;
}

std::unique_ptr<Database> Database::open(const QString& location, const QString& password, QString* error) {
    if (isServerLocation(location))
        return ServerDatabase::open(location.trimmed(), error);
    return FileDatabase::open(location, password, error);
}

std::unique_ptr<Database> Database::create(const QString& location, const QString& password, QString* error) {
    if (isServerLocation(location))
        return ServerDatabase::create(location.trimmed(), error);
    return FileDatabase::create(location, password, error);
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

void Database::callWaitHook() {
    if (waitHook())
        waitHook()();
}

void Database::noteRefusal(EngineFault fault, const QString& sql) {
    noteFault(std::move(fault));
    // A server's text goes on with the statement's line and the row's values: the log keeps its
    // first line, and that with its literals blanked too.
    qCWarning(lcSql).noquote() << "refused:" << RedactedSql(m_lastFault.text.section(u'\n', 0, 0)) << "in"
                               << RedactedSql(sql);
}

// Inside a transaction the kept fault changes only while none is held, or when a first file fault
// displaces a data refusal. A duplicate key, then a full disk, then another duplicate key leaves
// the full disk.
void Database::noteFault(EngineFault fault) {
    m_lastFault = std::move(fault);
    if (!m_inTransaction)
        return;
    // The first file fault is the cause the user is told, whatever was refused after it.
    if (m_transactionFault.isNone() || (m_lastFault.isFileFault() && !m_transactionFault.isFileFault()))
        m_transactionFault = m_lastFault;
}

// Once the engine has ended the transaction, a data refusal is recast as an I/O error, so commit()
// and callers treat it as nothing the record can mend; the text wraps the original cause.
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

// Inside a literal nothing is copied, and each closing quote writes "?'". For 'O''Brien' the
// second quote writes '?'; the third finds "'?'" behind it and chops back to "'"; the last writes
// "?'" again, giving one '?'. An unclosed literal is closed at the end.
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

// Refused before the backend sees it: after the engine's own rollback the statement would run, and
// commit, on its own.
int Database::execute(const QString& sql) {
    if (refuseOutsideTransaction(sql))
        return -1;
    return run(sql, nullptr);
}

int Database::execute(const QString& sql, const QList<SqlField>& params) {
    if (refuseOutsideTransaction(sql))
        return -1;
    return run(sql, &params);
}

bool Database::executeScript(const QString& sql) {
    if (refuseOutsideTransaction(sql))
        return false;
    return runScript(sql);
}

Cursor Database::query(const QString& sql) {
    if (refuseOutsideTransaction(sql))
        return Cursor(m_lastFault.text);
    std::unique_ptr<CursorBackend> rows = select(sql, nullptr);
    return rows ? Cursor(std::move(rows)) : Cursor(m_lastFault.text);
}

Cursor Database::query(const QString& sql, const QList<SqlField>& params) {
    if (refuseOutsideTransaction(sql))
        return Cursor(m_lastFault.text);
    std::unique_ptr<CursorBackend> rows = select(sql, &params);
    return rows ? Cursor(std::move(rows)) : Cursor(m_lastFault.text);
}

bool Database::begin(Lock lock) {
    if (m_inTransaction)
        return false;
    if (!runBegin(lock))
        return false;
    m_inTransaction = true;
    m_transactionFault = {};
    return true;
}

// A disk fault the engine survived also forces the rollback; a busy wait or a data refusal the
// caller let pass does not. cause is saved first because rollback() rewrites the last fault.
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
    // The transaction stays open, so the caller's rollback() still runs.
    if (!runCommit())
        return false; // still open: the caller rolls back
    m_inTransaction = false;
    m_transactionFault = {};
    return true;
}

bool Database::rollback() {
    if (!m_inTransaction)
        return false;
    // The engine may have rolled back already; the fault that made it stays the last one.
    const EngineFault cause = m_transactionFault.isNone() ? m_lastFault : m_transactionFault;
    const bool lost = engineLostTransaction();
    // The flags are cleared before runRollback. cause is restored afterwards, so the last fault
    // says why the transaction ended rather than what the ROLLBACK left.
    m_inTransaction = false;
    m_transactionFault = {};
    if (lost) {
        runRollback(); // a server still wants to hear it; a file has nothing left to undo
        m_lastFault = cause;
        return true;
    }
    const bool done = runRollback();
    if (done)
        m_lastFault = cause;
    return done;
}

} // namespace data
