#include "transfer/DataCopy.h"

#include "data/Database.h"
#include "data/Money.h"
#include "data/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace transfer {

namespace {

constexpr qint64 ProgressEvery = 5000;

QString schemaText() {
    QFile file(QStringLiteral(":/schema/schema.sql"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Tables in the schema's order, then moved so that none comes before a table it refers to.
QList<ProgramTable> readTables(const QString& schema) {
    static const QRegularExpression tableRe(QStringLiteral(R"(CREATE TABLE (\w+) \((.*?)\n\);)"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression columnRe(QStringLiteral(R"(^\s*(\w+)\s+(TEXT|NUMERIC|DATE)\b)"),
                                             QRegularExpression::MultilineOption);
    static const QRegularExpression referenceRe(QStringLiteral(R"(REFERENCES (\w+))"));
    QList<ProgramTable> declared;
    for (const QRegularExpressionMatch& t : tableRe.globalMatch(schema)) {
        ProgramTable table{t.captured(1), {}, {}, {}};
        const QString body = t.captured(2);
        for (const QRegularExpressionMatch& c : columnRe.globalMatch(body)) {
            table.columns << c.captured(1);
            if (c.captured(2) == QLatin1String("NUMERIC"))
                table.numericColumns << c.captured(1);
        }
        for (const QRegularExpressionMatch& r : referenceRe.globalMatch(body))
            if (r.captured(1) != table.name && !table.references.contains(r.captured(1)))
                table.references << r.captured(1);
        declared << table;
    }
    QList<ProgramTable> ordered;
    QStringList placed;
    while (!declared.isEmpty()) {
        qsizetype next = 0;
        for (qsizetype i = 0; i < declared.size(); ++i) {
            bool ready = true;
            for (const QString& r : declared[i].references)
                ready = ready && placed.contains(r, Qt::CaseInsensitive);
            if (ready) {
                next = i;
                break;
            }
        }
        // A cycle would leave no table ready; the first one goes and the copy reports the refusal.
        placed << declared[next].name;
        ordered << declared.takeAt(next);
    }
    return ordered;
}

CopyFailure failure(CopyFailure::Reason reason, const QString& detail, const QString& table = {}) {
    return CopyFailure{reason, table, detail};
}

// The insert of one table with the row's values bound. A file's engine prepares it once for the
// table and takes each row as it comes; a server takes the rows in batches, many rows to one
// statement, since a round trip for each row would cost more than the row.
class RowInsert {
public:
    RowInsert(data::Database& db, const QString& table, const QStringList& columns)
        : m_target(db), m_db(db.handle()), m_table(table), m_columns(columns) {
        m_sql = statement(1);
        if (!m_db)
            return;
        const QByteArray sql = m_sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    ~RowInsert() { sqlite3_finalize(m_statement); }
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    // The refused row: its number in the table's rows, from 1, and its first value.
    qint64 refusedRow() const { return m_refusedRow; }
    const QString& refusedKey() const { return m_refusedKey; }

    // The cursor's current row, its values kept exactly as read: integers, reals and text.
    // On a server it may only be kept for the batch; finish() sends the last one.
    bool insert(const data::Cursor& row) {
        ++m_rows;
        if (!m_db) {
            m_firstValues << row.field(0).toString();
            for (int i = 0; i < int(m_columns.size()); ++i)
                m_pending << row.field(i);
            return int(m_firstValues.size()) < batchRows() || flush();
        }
        for (int i = 0; i < int(m_columns.size()); ++i) {
            const data::Cursor::RawField f = row.rawField(i);
            switch (f.kind) {
            case data::SqlField::Kind::Null:
                sqlite3_bind_null(m_statement, i + 1);
                break;
            case data::SqlField::Kind::Integer:
                sqlite3_bind_int64(m_statement, i + 1, f.integer);
                break;
            case data::SqlField::Kind::Real:
                sqlite3_bind_double(m_statement, i + 1, f.real);
                break;
            case data::SqlField::Kind::Text:
            case data::SqlField::Kind::Date:
                sqlite3_bind_text(m_statement, i + 1, f.text.data(), int(f.text.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        const int rc = sqlite3_step(m_statement);
        if (rc != SQLITE_DONE) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            m_refusedRow = m_rows;
            m_refusedKey = row.field(0).toString();
        }
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return rc == SQLITE_DONE;
    }

    // The rows kept for a batch, sent.
    bool finish() { return m_firstValues.isEmpty() || flush(); }

private:
    // Rows in one statement: many, within the server's limit of values a statement may bind.
    int batchRows() const { return std::max(1, std::min(500, 30000 / int(m_columns.size()))); }

    QString statement(int rows) const {
        QStringList marks;
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            marks << QStringLiteral("?");
        const QString one = QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
        QStringList all;
        for (int i = 0; i < rows; ++i)
            all << one;
        return QStringLiteral("insert into %1 (%2) values %3")
            .arg(m_table, m_columns.join(QStringLiteral(", ")), all.join(QStringLiteral(", ")));
    }

    bool flush() {
        const int rows = int(m_firstValues.size());
        if (rows == batchRows() && m_batchSql.isEmpty())
            m_batchSql = statement(rows);
        const bool sent = m_target.execute(rows == batchRows() ? m_batchSql : statement(rows), m_pending) >= 0;
        const qint64 first = m_rows - rows + 1;
        if (!sent) {
            // The batch went back whole; the rows one by one find the one refused, for the message.
            const int width = int(m_columns.size());
            m_error = m_target.lastError();
            for (int r = 0; r < rows; ++r) {
                if (m_target.execute(m_sql, m_pending.mid(qsizetype(r) * width, width)) >= 0)
                    continue;
                m_error = m_target.lastError();
                m_refusedRow = first + r;
                m_refusedKey = m_firstValues.at(r);
                break;
            }
            if (m_refusedRow == 0) {
                m_refusedRow = first;
                m_refusedKey = m_firstValues.first();
            }
        }
        m_pending.clear();
        m_firstValues.clear();
        return sent;
    }

    data::Database& m_target;
    sqlite3* m_db; // the file's engine; none on a server
    QString m_table;
    QStringList m_columns;
    QString m_sql;      // one row
    QString m_batchSql; // a full batch
    sqlite3_stmt* m_statement = nullptr;
    QList<data::SqlField> m_pending; // a server's batch, row after row
    QStringList m_firstValues;       // each kept row's first value
    qint64 m_rows = 0;
    qint64 m_refusedRow = 0;
    QString m_refusedKey;
    QString m_error;
};

// What the check compares: a table's rows and the exact sum of each numeric column.
struct Tally {
    qint64 rows = 0;
    QList<data::Money> sums;
};

std::optional<Tally> tally(data::Database& db, const ProgramTable& table, QString* error) {
    Tally t;
    data::Cursor count = db.query(QStringLiteral("select count(*) from %1").arg(table.name));
    if (!count.ok() || count.eof()) {
        *error = count.ok() ? db.lastError() : count.error();
        return std::nullopt;
    }
    t.rows = count.field(0).toInteger();
    count.close();
    t.sums.resize(table.numericColumns.size());
    if (table.numericColumns.isEmpty())
        return t;
    data::Cursor rows =
        db.query(QStringLiteral("select %1 from %2").arg(table.numericColumns.join(QStringLiteral(", ")), table.name));
    if (!rows.ok()) {
        *error = rows.error();
        return std::nullopt;
    }
    for (; !rows.eof(); rows.next())
        for (qsizetype i = 0; i < t.sums.size(); ++i)
            t.sums[i] += data::Money::fromField(rows.field(int(i)));
    if (!rows.ok()) {
        *error = rows.error();
        return std::nullopt;
    }
    return t;
}

std::optional<CopyFailure> compare(data::Database& source, data::Database& target, const ProgramTable& table) {
    QString error;
    const std::optional<Tally> from = tally(source, table, &error);
    if (!from)
        return failure(CopyFailure::ReadFailed, error, table.name);
    const std::optional<Tally> to = tally(target, table, &error);
    if (!to)
        return failure(CopyFailure::CheckFailed, error, table.name);
    if (from->rows != to->rows)
        return failure(CopyFailure::CheckFailed,
                       QStringLiteral("%1 rows in the source, %2 in the copy").arg(from->rows).arg(to->rows), table.name);
    for (qsizetype i = 0; i < from->sums.size(); ++i)
        if (from->sums[i] != to->sums[i])
            return failure(CopyFailure::CheckFailed,
                           QStringLiteral("%1 sums to %2 in the source, %3 in the copy")
                               .arg(table.numericColumns[i], from->sums[i].toSql(), to->sums[i].toSql()),
                           table.name);
    return std::nullopt;
}

// The target as this copy found it and what the copy has made there, so a failure can undo it.
// Its tables and rows go in in one transaction: a server's rollback leaves the database empty as
// it was, a new file is removed.
class Target {
public:
    Target(QString location, QString password) : m_location(std::move(location)), m_password(std::move(password)) {}
    ~Target() { undo(); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Opens the new or empty target, begins its transaction and makes the tables there.
    std::optional<CopyFailure> make() {
        const bool server = data::Database::isServerLocation(m_location);
        if (!server && QFileInfo::exists(m_location))
            return failure(CopyFailure::TargetExists, m_location);
        // A server database that already holds the program's tables is refused here.
        QString error;
        m_db = data::Database::create(m_location, m_password, &error);
        if (!m_db)
            return failure(CopyFailure::TargetUnusable, error);
        m_made = !server;
        if (!m_db->begin())
            return failure(CopyFailure::TargetUnusable, m_db->lastError());
        if (!data::CreateSchema(*m_db, &error))
            return failure(CopyFailure::TargetUnusable, error);
        return std::nullopt;
    }

    data::Database& db() { return *m_db; }

    // The copy stays: nothing is undone any more.
    void keep() { m_made = false; }

    void undo() {
        if (m_db && m_db->inTransaction())
            m_db->rollback();
        m_db.reset();
        if (!m_made)
            return;
        m_made = false;
        const QString file = QFileInfo(m_location).absoluteFilePath();
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
    }

private:
    QString m_location;
    QString m_password;
    std::unique_ptr<data::Database> m_db;
    bool m_made = false; // a file this copy made
};

std::optional<CopyFailure> copyTable(data::Database& source, data::Database& target, const ProgramTable& table,
                                     qint64* copied, const std::function<void(const CopyProgress&)>& progress) {
    // The schema's columns, not the engine's: a server's stock rows carry a row number of its own.
    const QStringList& columns = table.columns;
    data::Cursor rows =
        source.query(QStringLiteral("select %1 from %2").arg(columns.join(QStringLiteral(", ")), table.name));
    if (!rows.ok())
        return failure(CopyFailure::ReadFailed, rows.error(), table.name);
    RowInsert insert(target, table.name, columns);
    if (!insert.ok())
        return failure(CopyFailure::RowRefused, insert.error(), table.name);
    const auto refused = [&] {
        return failure(CopyFailure::RowRefused,
                       QStringLiteral("row %1 (%2 %3): %4")
                           .arg(insert.refusedRow())
                           .arg(columns.value(0), insert.refusedKey(), insert.error()),
                       table.name);
    };
    qint64 count = 0;
    for (; !rows.eof(); rows.next()) {
        if (!insert.insert(rows))
            return refused();
        ++count;
        if (progress && count % ProgressEvery == 0)
            progress({table.name, count, false});
    }
    if (!rows.ok())
        return failure(CopyFailure::ReadFailed, rows.error(), table.name);
    if (!insert.finish())
        return refused();
    *copied += count;
    if (progress)
        progress({table.name, count, true});
    return std::nullopt;
}

} // namespace

const QList<ProgramTable>& ProgramTables() {
    static const QList<ProgramTable> tables = readTables(schemaText());
    return tables;
}

QString describe(const CopyFailure& f) {
    const QString in = f.table.isEmpty() ? QString() : QStringLiteral(" in %1").arg(f.table);
    switch (f.reason) {
    case CopyFailure::SourceUnreadable:
        return QStringLiteral("cannot read the source: %1").arg(f.detail);
    case CopyFailure::TargetExists:
        return QStringLiteral("the file %1 already exists; the copy goes to a new file.").arg(f.detail);
    case CopyFailure::TargetUnusable:
        return QStringLiteral("cannot make the target: %1").arg(f.detail);
    case CopyFailure::ReadFailed:
        return QStringLiteral("reading the source failed%1: %2").arg(in, f.detail);
    case CopyFailure::RowRefused:
        return QStringLiteral("the target refused a row%1: %2").arg(in, f.detail);
    case CopyFailure::CheckFailed:
        return QStringLiteral("the copy does not match the source%1: %2").arg(in, f.detail);
    case CopyFailure::CommitFailed:
        return QStringLiteral("the target could not keep the copy: %1").arg(f.detail);
    }
    return f.detail;
}

std::optional<CopyFailure> CopyData(const QString& from, const QString& to, const QString& dataPassword,
                                    CopySummary* summary, const std::function<void(const CopyProgress&)>& progress) {
    const QList<ProgramTable>& tables = ProgramTables();
    if (tables.isEmpty())
        return failure(CopyFailure::TargetUnusable, QStringLiteral("The schema is missing from the program."));
    const QString noPassword;
    QString error;
    std::unique_ptr<data::Database> source =
        data::Database::open(from, data::Database::isServerLocation(from) ? noPassword : dataPassword, &error);
    if (!source)
        return failure(CopyFailure::SourceUnreadable, error);

    Target target(to, data::Database::isServerLocation(to) ? noPassword : dataPassword);
    if (std::optional<CopyFailure> bad = target.make())
        return bad;

    // One snapshot of the source; one transaction on the target for the tables and every row.
    if (!source->begin(data::Database::Lock::Read))
        return failure(CopyFailure::SourceUnreadable, source->lastError());

    qint64 rows = 0;
    for (const ProgramTable& table : tables)
        if (std::optional<CopyFailure> bad = copyTable(*source, target.db(), table, &rows, progress))
            return bad;
    for (const ProgramTable& table : tables)
        if (std::optional<CopyFailure> bad = compare(*source, target.db(), table))
            return bad;
    if (!target.db().commit())
        return failure(CopyFailure::CommitFailed, target.db().lastError());
    target.keep();
    source->rollback();
    // Fresh statistics after the bulk load; the copy is complete without them.
    (void)target.db().execute(QStringLiteral("ANALYZE"));
    if (summary)
        *summary = CopySummary{int(tables.size()), rows};
    return std::nullopt;
}

} // namespace transfer
