/*
 * Runs the backup, restore, CSV export and CSV import commands from one hand-read command line.
 * runTransferTool() sorts every argument into a command, a --data file, a --dry-run flag and plain
 * values, and checks their counts. resolveDataFile() then sets the shared data::program() path and
 * password before the chosen run function starts. Backup, export and import connect to the
 * database only for their work and disconnect right after. Restore does not connect. Exit codes
 * are 0 done, 1 refused and 2 wrong command line.
 */
#include "app/TransferTool.h"

#include "data/ProgramValues.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "transfer/Backup.h"
#include "transfer/MasterTransfer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace app {

namespace {

const QLatin1String Backup("--backup");
const QLatin1String Restore("--restore");
const QLatin1String ExportCsv("--export-csv");
const QLatin1String ImportCsv("--import-csv");
const QLatin1String DryRun("--dry-run");
const QLatin1String Data("--data");

// Prints one fixed usage text covering all four commands and the valid kinds, whichever command
// went wrong.
int usage(QTextStream& err, const QString& problem) {
    err << "quel: " << problem << "\n"
        << "Usage: quel --backup FILE [--data FILE]\n"
           "       quel --restore BACKUP [--data FILE]\n"
           "       quel --export-csv KIND FILE [--data FILE]\n"
           "       quel --import-csv KIND FILE [--dry-run] [--data FILE]\n"
           "KIND is one of: customers vendors products categories origins warehouses currencies "
           "pay-terms pay-methods\n";
    err.flush();
    return 2;
}

int refuse(QTextStream& err, const QString& message) {
    err << "quel: " << message << "\n";
    err.flush();
    return 1;
}

// Where the data file is and its password, as the login would find them.
void resolveDataFile(const QString& given) {
    // An empty given name falls back to the configured file. The password is taken from the
    // settings only when program values hold none yet, so one set earlier is kept.
    data::ProgramValues& p = data::program();
    const data::DataSettings settings = data::DataSettings::load();
    p.DataFilePath = data::AbsoluteLocation(given.isEmpty() ? settings.dataFile : given);
    if (p.DataPassword.isEmpty())
        p.DataPassword = settings.dataPassword;
}

int runBackup(const QString& target, QTextStream& out, QTextStream& err) {
    QString failure;
    if (!data::ConnectDatabase(&failure))
        return refuse(err, failure);
    const data::ProgramValues& p = data::program();
    const std::optional<transfer::FileFailure> bad =
        transfer::BackupDataFile(*p.Db, target, p.DataPassword);
    // Disconnected before the result is checked, so the connection is closed whether the backup
    // succeeded or failed.
    data::DisconnectDatabase();
    if (bad)
        return refuse(err, transfer::describe(*bad, false));
    out << "Backed up " << p.DataFilePath << " to " << QFileInfo(target).absoluteFilePath()
        << "; the copy passed the integrity check.\n";
    out.flush();
    return 0;
}

int runRestore(const QString& backup, QTextStream& out, QTextStream& err) {
    // Works on the data file by path and password, without a connection of its own.
    const data::ProgramValues& p = data::program();
    transfer::Restored restored;
    if (const std::optional<transfer::FileFailure> bad =
            transfer::RestoreDataFile(backup, p.DataFilePath, p.DataPassword, &restored))
        return refuse(err, transfer::describe(*bad, false));
    out << "Restored " << p.DataFilePath << " from " << QFileInfo(backup).absoluteFilePath() << ".\n";
    if (!restored.keptAs.isEmpty())
        out << "The replaced data file is kept as " << restored.keptAs << ".\n";
    out.flush();
    return 0;
}

int runExport(const transfer::MasterLayout& layout, const QString& file, QTextStream& out, QTextStream& err) {
    QString failure;
    if (!data::ConnectDatabase(&failure))
        return refuse(err, failure);
    // The whole CSV is built in memory and the database is disconnected before the write, so a
    // slow or failing write holds no connection.
    const QByteArray csv = transfer::ExportMasterCsv(layout.kind, *data::program().Db);
    data::DisconnectDatabase();
    // Written whole or not at all: a script never finds half a file.
    QSaveFile target(file);
    // Short-circuiting skips commit after a failed open or a short write. An uncommitted QSaveFile
    // discards its temporary file, so any existing file stays as it was.
    if (!target.open(QIODevice::WriteOnly) || target.write(csv) != csv.size() || !target.commit())
        return refuse(err, QStringLiteral("cannot write %1: %2").arg(file, target.errorString()));
    out << "Exported " << layout.name << " to " << QFileInfo(file).absoluteFilePath() << ".\n";
    out.flush();
    return 0;
}

int runImport(const transfer::MasterLayout& layout, const QString& file, bool dryRun, QTextStream& out,
              QTextStream& err) {
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return refuse(err, QStringLiteral("cannot read %1: %2").arg(file, source.errorString()));
    // The file is read whole before connecting, so an unreadable file is refused without touching
    // the database.
    const QByteArray csv = source.readAll();
    QString failure;
    if (!data::ConnectDatabase(&failure))
        return refuse(err, failure);
    const transfer::ImportOutcome outcome =
        transfer::ImportMasterCsv(layout.kind, csv, *data::program().Db, dryRun);
    data::DisconnectDatabase();
    const transfer::ImportPlan& plan = outcome.plan;
    // Any problem in the plan refuses the whole import. Each problem is printed with its place,
    // followed by one "nothing was imported" line, and the counts are skipped.
    if (!plan.ok()) {
        for (const transfer::ImportProblem& p : plan.problems)
            err << file << ": " << transfer::describeWithPlace(p, false) << "\n";
        err << "quel: nothing was imported.\n";
        err.flush();
        return 1;
    }
    // A dry run lists only the rows that would be added or changed. A change with two changed
    // fields prints "line N: change CODE (F1 F2)".
    if (dryRun)
        for (const transfer::ImportRow& row : plan.rows)
            if (row.action != transfer::ImportRow::Same)
                out << "line " << row.line << ": " << (row.action == transfer::ImportRow::Add ? "add " : "change ")
                    << row.code
                    << (row.changed.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(row.changed.join(u' ')))
                    << "\n";
    // Printed in both modes with switched wording: 2 adds, 1 change and 5 same in a dry run read
    // "2 to add, 1 to change, 5 unchanged; nothing was written (dry run)."
    out << layout.name << ": " << plan.count(transfer::ImportRow::Add) << (dryRun ? " to add, " : " added, ")
        << plan.count(transfer::ImportRow::Change) << (dryRun ? " to change, " : " changed, ")
        << plan.count(transfer::ImportRow::Same) << " unchanged"
        << (dryRun ? "; nothing was written (dry run).\n" : ".\n");
    out.flush();
    return 0;
}

} // namespace

// True when any argument, in any position, equals one of the four command names; values and other
// options are not checked.
bool isTransferCommand(const QStringList& arguments) {
    for (const QString& a : arguments)
        if (a == Backup || a == Restore || a == ExportCsv || a == ImportCsv)
            return true;
    return false;
}

int runTransferTool(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runTransferTool(arguments, out, err);
}

int runTransferTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QString command, dataFile;
    QStringList values;
    bool dryRun = false;
    // Options and values may come in any order. --data takes the next argument as its file even if
    // that argument starts with "--".
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == Data) {
            if (i + 1 >= arguments.size())
                return usage(err, QStringLiteral("--data needs a file name."));
            dataFile = arguments[++i];
        } else if (arg == DryRun) {
            dryRun = true;
        } else if (arg == Backup || arg == Restore || arg == ExportCsv || arg == ImportCsv) {
            // A second command name is refused instead of replacing the first: "--backup a
            // --restore b" exits with 2.
            if (!command.isEmpty())
                return usage(err, QStringLiteral("%1 and %2 cannot be combined.").arg(command, arg));
            command = arg;
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage(err, QStringLiteral("unknown argument '%1'.").arg(arg));
        } else {
            values << arg;
        }
    }
    const bool csv = command == ExportCsv || command == ImportCsv;
    // Export and import need exactly a kind and a file; backup and restore need exactly one file.
    if (values.size() != (csv ? 2 : 1))
        return usage(err, csv ? QStringLiteral("%1 needs a kind and a file.").arg(command)
                              : QStringLiteral("%1 needs a file.").arg(command));
    if (dryRun && command != ImportCsv)
        return usage(err, QStringLiteral("--dry-run goes with --import-csv only."));

    // Resolved only after the whole command line is accepted, so a usage error leaves program
    // values untouched.
    resolveDataFile(dataFile);
    if (command == Backup)
        return runBackup(values[0], out, err);
    if (command == Restore)
        return runRestore(values[0], out, err);
    // An unknown kind is a command-line error (2), not a refusal, although the data file has
    // already been resolved.
    const std::optional<transfer::MasterLayout> layout = transfer::layoutNamed(values[0]);
    if (!layout)
        return usage(err, QStringLiteral("'%1' is not a kind of master data.").arg(values[0]));
    if (command == ExportCsv)
        return runExport(*layout, values[1], out, err);
    return runImport(*layout, values[1], dryRun, out, err);
}

} // namespace app
