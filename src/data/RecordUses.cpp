/*
 * Counts, for each table declared as referring to `table`, the rows whose column holds `code`,
 * skipping tables in `besides`, and keeps only nonzero counts.
 */
#include "data/RecordUses.h"

#include "data/Convert.h"
#include "data/Sql.h"

namespace data {

QList<RecordUse> UsesOf(const QString& table, const QString& code, const QStringList& besides, Database* db) {
    QList<RecordUse> uses;
    for (const auto& [referrer, column] : ReferencesTo(table, db)) {
        // The match ignores case, so "items" also excludes ITEMS.
        if (besides.contains(referrer, Qt::CaseInsensitive))
            continue;
        // A count text that is not a number converts to 0, so that table is left out.
        const qint64 rows =
            RunQuery(
                QStringLiteral("select count(*) from %1 where %2 = %3").arg(referrer, column, SqlText(code)),
                db)
                .field(0)
                .toString()
                .toLongLong();
        if (rows > 0)
            uses.append({referrer, rows});
    }
    return uses;
}

} // namespace data
