#include "transfer/DataCopy.h"

#include "data/Database.h"
#include "data/Money.h"
#include "data/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

QStringList readViews(const QString& schema) {
    static const QRegularExpression viewRe(QStringLiteral(R"(CREATE VIEW (\w+))"));
    QStringList views;
    for (const QRegularExpressionMatch& v : viewRe.globalMatch(schema))
        views << v.captured(1);
    return views;
}

const QStringList& ProgramViews() {
    static const QStringList views = readViews(schemaText());
    return views;
}

CopyFailure failure(CopyFailure::Reason reason, const QString& detail, const QString& table = {}) {
    return CopyFailure{reason, table, detail};
}

// The insert of one table, prepared once and run for every row with the row's values bound.
class RowInsert {
public:
    RowInsert(data::Database& db, const QString& table, const QStringList& columns) : m_db(db.handle()) {
        if (!m_db) {
            m_error = QStringLiteral("the connection cannot take prepared rows");
            return;
        }
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        const QByteArray sql = QStringLiteral("insert into %1 (%2) values (%3)")
                                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
                                   .toUtf8();
        if (sqlite3_prepare_v2(m_db, sql.constData(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    }
    ~RowInsert() { sqlite3_finalize(m_statement); }
    RowInsert(const RowInsert&) = delete;
    RowInsert& operator=(const RowInsert&) = delete;

    bool ok() const { return m_statement != nullptr; }
    const QString& error() const { return m_error; }

    // The cursor's current row, its values kept exactly as read: integers, reals and text.
    bool insert(const data::Cursor& row) {
        const int count = row.fieldCount();
        for (int i = 0; i < count; ++i) {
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
        if (rc != SQLITE_DONE)
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_statement = nullptr;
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
class Target {
public:
    Target(QString location, QString password) : m_location(std::move(location)), m_password(std::move(password)) {}
    ~Target() { undo(); }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;

    // Makes the tables through the code that makes a new data file, then opens the result.
    std::optional<CopyFailure> make() {
        const bool server = IsServerLocation(m_location);
        if (!server && QFileInfo::exists(m_location))
            return failure(CopyFailure::TargetExists, m_location);
        if (server) {
            // Opening succeeds only where the program's tables already are.
            QString ignored;
            if (data::Database::open(m_location, m_password, &ignored))
                return failure(CopyFailure::TargetHasTables, m_location);
        }
        QString error;
        if (!data::CreateDataFile(m_location, m_password, QString(), {}, &error))
            return failure(CopyFailure::TargetUnusable, error);
        m_made = true;
        m_db = data::Database::open(m_location, m_password, &error);
        if (!m_db)
            return failure(CopyFailure::TargetUnusable, error);
        return std::nullopt;
    }

    data::Database& db() { return *m_db; }

    // The copy stays: nothing is undone any more.
    void keep() { m_made = false; }

    void undo() {
        if (!m_made)
            return;
        m_made = false;
        if (m_db && m_db->inTransaction())
            m_db->rollback();
        if (IsServerLocation(m_location)) {
            // The tables were made in a transaction of their own: take them away again.
            if (m_db && m_db->begin()) {
                bool ok = true;
                for (const QString& view : ProgramViews())
                    ok = ok && m_db->execute(QStringLiteral("drop view %1").arg(view)) >= 0;
                const QList<ProgramTable>& tables = ProgramTables();
                for (auto t = tables.rbegin(); ok && t != tables.rend(); ++t)
                    ok = m_db->execute(QStringLiteral("drop table %1").arg(t->name)) >= 0;
                if (!ok || !m_db->commit())
                    m_db->rollback();
            }
            m_db.reset();
            return;
        }
        m_db.reset();
        const QString file = QFileInfo(m_location).absoluteFilePath();
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
    }

private:
    QString m_location;
    QString m_password;
    std::unique_ptr<data::Database> m_db;
    bool m_made = false;
};

std::optional<CopyFailure> copyTable(data::Database& source, data::Database& target, const ProgramTable& table,
                                     qint64* copied, const std::function<void(const CopyProgress&)>& progress) {
    data::Cursor rows = source.query(QStringLiteral("select * from %1").arg(table.name));
    if (!rows.ok())
        return failure(CopyFailure::ReadFailed, rows.error(), table.name);
    // The source's own columns: one the target lacks is refused rather than left behind.
    QStringList columns;
    for (int i = 0; i < rows.fieldCount(); ++i)
        columns << rows.fieldName(i);
    RowInsert insert(target, table.name, columns);
    if (!insert.ok())
        return failure(CopyFailure::RowRefused, insert.error(), table.name);
    qint64 count = 0;
    for (; !rows.eof(); rows.next()) {
        if (!insert.insert(rows))
            return failure(CopyFailure::RowRefused,
                           QStringLiteral("row %1 (%2 %3): %4")
                               .arg(count + 1)
                               .arg(columns.value(0), rows.field(0).toString(), insert.error()),
                           table.name);
        ++count;
        if (progress && count % ProgressEvery == 0)
            progress({table.name, count, false});
    }
    if (!rows.ok())
        return failure(CopyFailure::ReadFailed, rows.error(), table.name);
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

bool IsServerLocation(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://")) || location.startsWith(QLatin1String("postgres://"));
}

QString describe(const CopyFailure& f) {
    const QString in = f.table.isEmpty() ? QString() : QStringLiteral(" in %1").arg(f.table);
    switch (f.reason) {
    case CopyFailure::SourceUnreadable:
        return QStringLiteral("cannot read the source: %1").arg(f.detail);
    case CopyFailure::TargetExists:
        return QStringLiteral("the file %1 already exists; the copy goes to a new file.").arg(f.detail);
    case CopyFailure::TargetHasTables:
        return QStringLiteral("the database %1 already has the program's tables; the copy goes to an empty "
                              "database.")
            .arg(f.detail);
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
        data::Database::open(from, IsServerLocation(from) ? noPassword : dataPassword, &error);
    if (!source)
        return failure(CopyFailure::SourceUnreadable, error);

    Target target(to, IsServerLocation(to) ? noPassword : dataPassword);
    if (std::optional<CopyFailure> bad = target.make())
        return bad;

    // One snapshot of the source; one transaction on the target for every row.
    if (!source->begin(data::Database::Lock::Read))
        return failure(CopyFailure::SourceUnreadable, source->lastError());
    if (!target.db().begin())
        return failure(CopyFailure::TargetUnusable, target.db().lastError());
    // The new tables hold the starting rows of a new data file; the copy brings its own.
    for (auto t = tables.rbegin(); t != tables.rend(); ++t)
        if (target.db().execute(QStringLiteral("delete from %1").arg(t->name)) < 0)
            return failure(CopyFailure::TargetUnusable, target.db().lastError(), t->name);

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
