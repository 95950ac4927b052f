/*
 * Implements --restore. run() takes exactly one backup path and locates the data file and its
 * password without opening it. It hands both to transfer::RestoreDataFile, which checks the backup
 * and replaces the file. A failure is refused with its description. Success reports the restored
 * file and, when one was kept, the name of the replaced file.
 */
#include "app/RestoreTool.h"

#include "data/ProgramValues.h"
#include "transfer/Backup.h"

#include <QFileInfo>
#include <QTextStream>

namespace app {

RestoreTool::RestoreTool() {
    name = QStringLiteral("--restore");
    forms = QStringList{QStringLiteral("BACKUP")};
    summary = QStringLiteral("puts a backup in place of the data file");
    description = QStringList{QStringLiteral(
        "A restore first checks the backup (it must open with the data password and pass the integrity "
        "check), then replaces the data file only while no other copy of the program has it open, else it "
        "refuses and changes nothing. The replaced file is kept beside it as "
        "FILE.replaced-YYYYMMDD-HHMMSS.")};
}

int RestoreTool::run(const Arguments& arguments, QTextStream& out, QTextStream& err) const {
    // Zero words and several words get the same usage message.
    if (arguments.words.size() != 1)
        return usage(err, QStringLiteral("--restore needs a file."));
    const QString& backup = arguments.words.first();
    // Not opened: this copy's own connection would count as one that has the file open.
    locateData(arguments);
    // locateData filled these program values; they are read only after that call.
    const data::ProgramValues& p = data::program();
    transfer::Restored restored;
    if (const std::optional<transfer::FileFailure> bad =
            transfer::RestoreDataFile(backup, p.DataFilePath, p.DataPassword, &restored))
        return refuse(err, QStringLiteral("quel: ") + transfer::describe(*bad, false));
    out << "Restored " << p.DataFilePath << " from " << QFileInfo(backup).absoluteFilePath() << ".\n";
    // keptAs may be empty, so the line about the kept file is printed only when RestoreDataFile
    // filled it in.
    if (!restored.keptAs.isEmpty())
        out << "The replaced data file is kept as " << restored.keptAs << ".\n";
    out.flush();
    return 0;
}

} // namespace app
