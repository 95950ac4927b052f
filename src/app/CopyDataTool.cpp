/*
 * Implements quel --copy-data FROM TO. Both words are turned into absolute locations and the data
 * password is loaded from the settings. The copier then runs with a callback that writes one
 * progress line to err per update. A failure becomes a refusal saying nothing was copied; on
 * success the summary's table and row counts go to out.
 */
#include "app/CopyDataTool.h"

#include "data/Settings.h"
#include "transfer/DataCopy.h"

#include <QTextStream>

namespace app {

CopyDataTool::CopyDataTool() {
    name = QStringLiteral("--copy-data");
    forms = QStringList{QStringLiteral("FROM TO")};
    summary =
        QStringLiteral("copies between a data file and a server database, either way (and file to file)");
    description = QStringList{
        QStringLiteral(
            "Each side is a file path or a libpq URI, postgresql://USER@HOST:PORT/DB or, over the local "
            "socket, postgresql://USER@/DB?host=/run/postgresql&port=5432; sslmode=require and the "
            "other libpq parameters pass through."),
        QStringLiteral(
            "The target must be new (a file that does not exist yet) or empty (a database without the "
            "program's tables); its tables are made as for a new data file. Every table is copied in "
            "one transaction, each after the tables it refers to, with a line per table on standard "
            "error; then the row count of every table and the sum of every amount, quantity and rate "
            "column are compared on both sides, and the last line says they agree. Any failure (a "
            "refused row, a lost connection, a difference) leaves the target as it was: a new file is "
            "removed again. The data password (QUEL_DATA_PASSWORD, data/password) opens and encrypts "
            "the file side only.")};
}

int CopyDataTool::run(const Arguments& arguments, QTextStream& out, QTextStream& err) const {
    if (arguments.words.size() != 2)
        return usage(err, QStringLiteral("--copy-data needs where to copy from and where to copy to."));
    // Each word may be a file path or a URI; both pass through AbsoluteLocation and are printed in
    // that form below.
    const QString from = data::AbsoluteLocation(arguments.words[0]);
    const QString to = data::AbsoluteLocation(arguments.words[1]);

    transfer::CopySummary copied;
    const std::optional<transfer::CopyFailure> bad = transfer::CopyData(
        from, to, data::DataSettings::load().dataPassword, &copied, [&err](const transfer::CopyProgress& p) {
            // A trailing "..." marks an update for a table still being copied, and done ends it
            // with a plain line: "T: 1 row..." then "T: 250 rows".
            err << p.table << ": " << p.rows << (p.rows == 1 ? " row" : " rows") << (p.done ? "\n" : "...\n");
            // Flushed on every update so the progress shows while the copy is still running.
            err.flush();
        });
    if (bad)
        return refuse(err, QStringLiteral("quel: nothing was copied: ") + transfer::describe(*bad));
    out << "Copied " << from << " to " << to << ": " << copied.tables << " tables, " << copied.rows
        << " rows; the row counts and money sums of every table agree on both sides.\n";
    out.flush();
    return 0;
}

} // namespace app
