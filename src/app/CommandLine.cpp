/*
 * Sends the command line to a tool or to the windows. read walks the arguments once against a list
 * of options and collects words, option values, a help request and only the first problem. runTool
 * finds the named tool, then prints its help or usage, or runs it. The tool objects are
 * function-local statics built on first use, so tools() returns the same pointers every time and
 * the help lists them in that order. readWindowArguments applies the same reader with no tool name
 * and the program's own options.
 */
#include "app/CommandLine.h"

#include "app/BackupTool.h"
#include "app/CopyDataTool.h"
#include "app/DataTool.h"
#include "app/ExportCsvTool.h"
#include "app/ImportCsvTool.h"
#include "app/NewDataFileTool.h"
#include "app/PrintPdfTool.h"
#include "app/RestoreTool.h"

#include <QTextStream>

namespace app {

namespace {

const Option HelpOption{QStringLiteral("--help"),
                        {},
                        {},
                        QStringLiteral("prints the tools and options, or with a tool, that tool's help")};
const Option VersionOption{
    QStringLiteral("--version"), {}, {}, QStringLiteral("prints the program's version")};

const QString ProgramDescription = QStringLiteral(
    "Without a tool, quel opens the login window on the data file. A tool runs without a display: it "
    "exits with 0 when done, 1 when it refused (and then wrote nothing), 2 when the command line is wrong.");

// A command line read for a tool, or for the windows (own empty).
struct Reading {
    Arguments arguments;
    QString problem; // the first thing wrong
    // Set by --help in any position; runTool then prints the help even when problem is also set.
    bool help = false;
};

Reading read(const QString& own, const QList<Option>& options, const QStringList& arguments) {
    Reading r;
    // Records whether own has been seen, so that a second occurrence is reported.
    bool named = false;
    // Read to the end: --help anywhere (never taken for an option's value) wins over what is wrong.
    const auto wrong = [&r](const QString& problem) {
        if (r.problem.isEmpty())
            r.problem = problem;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        const Option* option = optionNamed(options, arg);
        // With own empty, as for the windows, this branch never matches, and a tool name falls to
        // the next branch and is reported as wrong.
        if (!own.isEmpty() && arg == own) {
            if (named)
                wrong(QStringLiteral("%1 is given twice.").arg(own));
            named = true;
        } else if (toolNamed(arg)) {
            wrong(QStringLiteral("%1 and %2 cannot be combined.").arg(own, arg));
        } else if (arg == HelpOption.name) {
            r.help = true;
        } else if (option && option->value.isEmpty()) {
            r.arguments.options.insert(arg, QString());
        } else if (option && i + 1 < arguments.size() && arguments[i + 1] != HelpOption.name) {
            r.arguments.options.insert(arg, arguments[++i]);
        } else if (option) {
            wrong(QStringLiteral("%1 needs %2.").arg(arg, option->missing));
        } else if (arg.startsWith(QLatin1String("--")) || own.isEmpty()) {
            wrong(QStringLiteral("unknown argument '%1'.").arg(arg));
        } else {
            r.arguments.words << arg;
        }
    }
    return r;
}

QStringList programUsageLines() {
    QStringList lines{QStringLiteral("quel [--data FILE]")};
    for (const Tool* tool : tools())
        lines << tool->usageLines();
    lines << QStringLiteral("quel TOOL --help") << QStringLiteral("quel --help")
          << QStringLiteral("quel --version");
    return lines;
}

int wrongProgramLine(QTextStream& err, const QString& problem) {
    // Always returns WrongCommandLine, so callers can return the result directly.
    err << "quel: " << problem << "\n" << usageBlock(programUsageLines()) << "See 'quel --help'.\n";
    err.flush();
    return Tool::WrongCommandLine;
}

} // namespace

// The statics are built once on the first call and live until the program ends, so the pointers in
// list stay valid.
const QList<const Tool*>& tools() {
    static const NewDataFileTool newDataFile;
    static const BackupTool backup;
    static const RestoreTool restore;
    static const ExportCsvTool exportCsv;
    static const ImportCsvTool importCsv;
    static const CopyDataTool copyData;
    static const PrintPdfTool printPdf;
    static const QList<const Tool*> list{&newDataFile, &backup,   &restore, &exportCsv,
                                         &importCsv,   &copyData, &printPdf};
    return list;
}

const Tool* toolNamed(const QString& argument) {
    for (const Tool* tool : tools())
        if (tool->name == argument)
            return tool;
    return nullptr;
}

// The first argument that names a tool wins; read then reports any other tool name as one that
// cannot be combined.
const Tool* toolIn(const QStringList& arguments) {
    for (const QString& arg : arguments)
        if (const Tool* tool = toolNamed(arg))
            return tool;
    return nullptr;
}

int runTool(const Tool& tool, const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const Reading r = read(tool.name, tool.options, arguments);
    // Help is answered before any problem, so a malformed line that contains --help still prints
    // the help.
    if (r.help) {
        out << tool.help();
        out.flush();
        return Tool::Done;
    }
    if (!r.problem.isEmpty())
        return tool.usage(err, r.problem);
    return tool.run(r.arguments, out, err);
}

int runTool(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (const Tool* tool = toolIn(arguments))
        return runTool(*tool, arguments, out, err);
    return wrongProgramLine(err, QStringLiteral("no tool is named."));
}

const QList<Option>& programOptions() {
    static const QList<Option> options{DataOption, HelpOption, VersionOption};
    return options;
}

QString programHelp() {
    QString text = usageBlock(programUsageLines());
    text += u'\n' + filled(ProgramDescription) + QStringLiteral("\nTools:\n");
    QList<Option> list;
    for (const Tool* tool : tools())
        list << Option{tool->name, {}, {}, tool->summary};
    text += optionList(list) + QStringLiteral("\nOptions:\n") + optionList(programOptions());
    return text;
}

std::optional<int> answerHelpOrVersion(const QStringList& arguments, QTextStream& out) {
    // --help is checked first, so with both flags present only the help is printed.
    if (arguments.contains(HelpOption.name))
        out << programHelp();
    else if (arguments.contains(VersionOption.name))
        out << "quel " << QUEL_VERSION << "\n";
    else
        return std::nullopt;
    out.flush();
    return Tool::Done;
}

std::optional<Arguments> readWindowArguments(const QStringList& arguments, QTextStream& err) {
    // An empty own means no words are allowed and any tool name counts as wrong.
    const Reading r = read(QString(), programOptions(), arguments);
    if (r.problem.isEmpty())
        return r.arguments;
    // Its exit code is discarded; the caller decides what to return once it gets none.
    wrongProgramLine(err, r.problem);
    return std::nullopt;
}

} // namespace app
