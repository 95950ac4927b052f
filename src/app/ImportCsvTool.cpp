/*
 * Implements quel --import-csv. It reads the whole file before opening the data, hands it to
 * ImportMasterCsv together with the --dry-run flag, keeps only the resulting plan and closes the
 * data, then reports. Problems in the plan go to the error stream one per line and end in a
 * refusal. Otherwise the counts of added, changed and unchanged rows are printed; in a dry run, a
 * list of the rows that would be added or changed comes first.
 */
#include "app/ImportCsvTool.h"

#include "data/ProgramValues.h"
#include "transfer/MasterTransfer.h"

#include <QFile>
#include <QTextStream>

namespace app {

namespace {

const QString DryRun = QStringLiteral("--dry-run");

void listPlan(const transfer::ImportPlan& plan, QTextStream& out) {
    for (const transfer::ImportRow& row : plan.rows)
        if (row.action != transfer::ImportRow::Same)
            out << "line " << row.line << ": "
                << (row.action == transfer::ImportRow::Add ? "add " : "change ") << row.code
                << (row.changed.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(row.changed.join(u' ')))
                << "\n";
}

} // namespace

ImportCsvTool::ImportCsvTool() {
    name = QStringLiteral("--import-csv");
    summary = QStringLiteral("reads one kind of master data from a CSV file, all or nothing");
    description
        << QStringLiteral(
               "An import is one transaction, all or nothing. A row whose code exists updates that record "
               "(its stamp goes up; a row equal to the record changes nothing), a new code adds one, an "
               "empty code takes the next number of its series (categories: the last code's number plus "
               "one, as the category editor proposes).")
        << QStringLiteral(
               "Any bad row: nothing is written, each bad row is named by line, column and reason on "
               "standard error, and the exit status is 1.");
    options << Option{
        DryRun, {}, {}, QStringLiteral("lists what would be added and changed and writes nothing")};
}

int ImportCsvTool::run(const Arguments& arguments, QTextStream& out, QTextStream& err) const {
    const std::optional<transfer::MasterLayout> layout = layoutOf(arguments, err);
    if (!layout)
        return WrongCommandLine;
    const QString& file = arguments.words[1];
    const bool dryRun = arguments.has(DryRun);
    QFile source(file);
    // Because the file is read before connecting, an unreadable file never opens the data.
    if (!source.open(QIODevice::ReadOnly))
        return refuse(err, QStringLiteral("quel: cannot read %1: %2").arg(file, source.errorString()));
    const QByteArray csv = source.readAll();
    transfer::ImportPlan plan;
    {
        const OpenData open(arguments);
        if (!open.ok())
            return refuse(err, QStringLiteral("quel: ") + open.failure());
        // Only the plan is kept, and the data closes when this scope ends, before anything is
        // printed.
        plan = transfer::ImportMasterCsv(layout->kind, csv, *data::program().Db, dryRun).plan;
    }
    // Every problem is printed with its place and the file name before the single refusal line,
    // which gives exit status 1.
    if (!plan.ok()) {
        for (const transfer::ImportProblem& p : plan.problems)
            err << file << ": " << transfer::describeWithPlace(p, false) << "\n";
        return refuse(err, QStringLiteral("quel: nothing was imported."));
    }
    if (dryRun)
        listPlan(plan, out);
    // A real run prints, for example, "2 added, 1 changed, 5 unchanged."; a dry run prints "2 to
    // add, 1 to change, 5 unchanged; nothing was written (dry run)."
    out << layout->name << ": " << plan.count(transfer::ImportRow::Add) << (dryRun ? " to add, " : " added, ")
        << plan.count(transfer::ImportRow::Change) << (dryRun ? " to change, " : " changed, ")
        << plan.count(transfer::ImportRow::Same) << " unchanged"
        << (dryRun ? "; nothing was written (dry run).\n" : ".\n");
    out.flush();
    return Done;
}

} // namespace app
