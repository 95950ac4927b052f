/*
 * Implements quel --export-csv. layoutOf reads the kind and file from the command line, the data
 * is opened only while the CSV is built in memory, and the result is then written with QSaveFile.
 * The OpenData scope ends before the file is touched, so the connection is already closed when the
 * file is written.
 */
#include "app/ExportCsvTool.h"

#include "data/ProgramValues.h"
#include "transfer/MasterTransfer.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace app {

ExportCsvTool::ExportCsvTool() {
    name = QStringLiteral("--export-csv");
    summary = QStringLiteral("writes one kind of master data to a CSV file");
    description << QStringLiteral(
        "Files are RFC 4180, UTF-8 with a byte order mark (so a spreadsheet shows Chinese correctly; one is "
        "accepted, not required, on import), a header row of column names (the data file's own: COM_CODE, "
        "PRO_DESC ...).");
}

int ExportCsvTool::run(const Arguments& arguments, QTextStream& out, QTextStream& err) const {
    // layoutOf reports a bad kind on err; the tool then exits with WrongCommandLine.
    const std::optional<transfer::MasterLayout> layout = layoutOf(arguments, err);
    if (!layout)
        return WrongCommandLine;
    const QString& file = arguments.words[1];
    QByteArray csv;
    {
        const OpenData open(arguments);
        if (!open.ok())
            return refuse(err, QStringLiteral("quel: ") + open.failure());
        csv = transfer::ExportMasterCsv(layout->kind, *data::program().Db);
    }
    // Written whole or not at all: a script never finds half a file.
    QSaveFile target(file);
    // A short write counts as a failure too. If commit is never reached, QSaveFile discards the
    // temporary file and leaves any existing file as it was.
    if (!target.open(QIODevice::WriteOnly) || target.write(csv) != csv.size() || !target.commit())
        return refuse(err, QStringLiteral("quel: cannot write %1: %2").arg(file, target.errorString()));
    out << "Exported " << layout->name << " to " << QFileInfo(file).absoluteFilePath() << ".\n";
    out.flush();
    return Done;
}

} // namespace app
