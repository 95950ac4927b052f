/*
 * Implements quel --backup FILE. It checks for exactly one word, opens the data file as the
 * arguments direct, and hands the open database, the target and the data password to the backup
 * routine, then reports either the failure or a success line.
 */
#include "app/BackupTool.h"

#include "data/ProgramValues.h"
#include "transfer/Backup.h"

#include <QFileInfo>
#include <QTextStream>

namespace app {

BackupTool::BackupTool() {
    name = QStringLiteral("--backup");
    forms = QStringList{QStringLiteral("FILE")};
    summary = QStringLiteral("copies the data file to FILE while others keep working");
    description = QStringList{QStringLiteral(
        "A backup is SQLite's online copy, so other copies of the program may go on working (a save waits "
        "for "
        "the copy, which takes a moment); it is encrypted with the same data password, checked with PRAGMA "
        "integrity_check, and never overwrites an existing file.")};
}

int BackupTool::run(const Arguments& arguments, QTextStream& out, QTextStream& err) const {
    if (arguments.words.size() != 1)
        return usage(err, QStringLiteral("--backup needs a file."));
    const QString& target = arguments.words.first();
    // OpenData makes the connection that p.Db reads below; failing to open is a refusal, not a
    // command-line error.
    const OpenData open(arguments);
    if (!open.ok())
        return refuse(err, QStringLiteral("quel: ") + open.failure());
    const data::ProgramValues& p = data::program();
    if (const std::optional<transfer::FileFailure> bad =
            transfer::BackupDataFile(*p.Db, target, p.DataPassword))
        return refuse(err, QStringLiteral("quel: ") + transfer::describe(*bad, false));
    // The target is shown as an absolute path, so the message names the file whatever the current
    // folder.
    out << "Backed up " << p.DataFilePath << " to " << QFileInfo(target).absoluteFilePath()
        << "; the copy passed the integrity check.\n";
    out.flush();
    return 0;
}

} // namespace app
