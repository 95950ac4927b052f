/*
 * Reads query results back as plain strings for test assertions, and shows the query plan the
 * connected engine chooses. scalar and rows run a query through data::RunQuery and turn nulls,
 * empty results and refusals into marker strings. planOf branches on whether the program's
 * connection is a server or the file engine.
 */
#include "support/SqlProbe.h"

#include "data/ProgramValues.h"
#include "data/Sql.h"

namespace testing {

QString scalar(const QString& sql, data::Database* db) {
    data::Cursor c = data::RunQuery(sql, db);
    if (c.eof())
        return QStringLiteral("<none>");
    // Only the first field of the first row is read; any further rows or fields are ignored.
    return c.field(0).isNull() ? QStringLiteral("<null>") : c.field(0).toString();
}

QStringList rows(const QString& sql, data::Database* db) {
    QStringList out;
    data::Cursor c = data::RunQuery(sql, db);
    // A refused query still returns one row, so an assertion on the rows shows the reason.
    if (!c.ok())
        return {QStringLiteral("refused: ") + c.error()};
    for (; !c.eof(); c.next()) {
        QStringList fields;
        for (int i = 0; i < c.fieldCount(); ++i)
            fields << (c.field(i).isNull() ? QStringLiteral("<null>") : c.field(i).toString());
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

QString planOf(const QString& sql) {
    data::Database& db = *data::program().Db;
    // The file engine takes SQLite's "explain query plan". The server path below uses its own
    // "explain".
    if (!db.isServer())
        return rows(QStringLiteral("explain query plan ") + sql).join(u'\n');
    // If the setting is refused, its error text is returned in place of a plan.
    if (db.execute(QStringLiteral("set enable_seqscan = off")) < 0)
        return db.lastError();
    const QString plan = rows(QStringLiteral("explain ") + sql).join(u'\n');
    // Resetting the setting keeps later queries on the connection on the server's normal plans.
    db.execute(QStringLiteral("reset enable_seqscan"));
    return plan;
}

} // namespace testing
