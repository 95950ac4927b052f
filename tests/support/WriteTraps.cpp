#include "support/WriteTraps.h"

#include "data/ProgramValues.h"
#include "data/Sql.h"

namespace testing {

namespace {

// A null db stands for the program's connection, so callers can leave the argument out.
data::Database* connection(data::Database* db) {
    return db ? db : data::program().Db.get();
}

bool run(data::Database* db, const QString& sql, QString* error) {
    if (db->execute(sql) >= 0)
        return true;
    if (error)
        *error = sql + QStringLiteral(": ") + db->lastError();
    return false;
}

// Doubles each single quote and wraps the text in quotes, e.g. it's becomes 'it''s', so a message
// can be pasted into SQL as a string literal.
QString literal(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

bool skipCommitSyncs(data::Database* db, QString* error) {
    db = connection(db);
    return run(db,
               db->isServer() ? QStringLiteral("set synchronous_commit = off")
                              : QStringLiteral("PRAGMA synchronous = OFF"),
               error);
}

bool refuseWrites(const WriteRefusal& r, data::Database* db, QString* error) {
    db = connection(db);
    if (!db->isServer())
        return run(db,
                   QStringLiteral("create %1trigger %2 before %3 on %4 when %5 begin select raise(abort, %6); end")
                       .arg(r.thisConnectionOnly ? QStringLiteral("temp ") : QString(), r.name, r.event, r.table,
                            r.condition, literal(r.message)),
                   error);
    // Parenthesised so the appended process test binds to the whole condition: "a or b" becomes
    // "(a or b) and pg_backend_pid() = 123", and the "or" cannot let other connections through.
    QString condition = QStringLiteral("(%1)").arg(r.condition);
    if (r.thisConnectionOnly) {
        // The server trigger fires for every session, so this connection is singled out by its
        // backend process id, read once here and written into the function as a number.
        const QString pid = data::RunQuery(QStringLiteral("select pg_backend_pid()"), db).field(0).toString();
        condition += QStringLiteral(" and pg_backend_pid() = %1").arg(pid);
    }
    // A row trigger's function sees no new row on a delete and no old one on an insert.
    const QString row = r.event.startsWith(QLatin1String("delete"), Qt::CaseInsensitive) ? QStringLiteral("old")
                                                                                        : QStringLiteral("new");
    // The function must exist before the trigger that names it, and && skips the trigger once the
    // function is refused. Returning the row lets the write go ahead when the condition is false.
    return run(db,
               QStringLiteral("create function %1() returns trigger language plpgsql as $$ begin if %2 then "
                              "raise exception %3; end if; return %4; end $$")
                   .arg(r.name, condition, literal(r.message), row),
               error) &&
           run(db,
               QStringLiteral("create trigger %1 before %2 on %3 for each row execute function %1()")
                   .arg(r.name, r.event, r.table),
               error);
}

// The hold needs the server's advisory locks, so a data file connection fails at once with an
// explanatory error instead of running anything.
bool holdWritesOn(const QString& table, qint64 key, data::Database* db, QString* error) {
    db = connection(db);
    if (!db->isServer()) {
        if (error)
            *error = QStringLiteral("a data file's writers cannot be held by a lock");
        return false;
    }
    // Derived from the table alone, so a second hold on the same table names a function that
    // already exists and is refused by the server.
    const QString name = QStringLiteral("hold_writes_on_") + table;
    // The shared transaction-level lock is asked for after the statement's rows are written and
    // kept until commit, so a case holding that key exclusively on another connection stops the
    // writer between its statement and its commit.
    return run(db,
               QStringLiteral("create function %1() returns trigger language plpgsql as $$ begin perform "
                              "pg_advisory_xact_lock_shared(%2); return null; end $$")
                   .arg(name)
                   .arg(key),
               error) &&
           run(db,
               QStringLiteral("create trigger %1 after insert or update or delete on %2 for each statement "
                              "execute function %1()")
                   .arg(name, table),
               error);
}

} // namespace testing
