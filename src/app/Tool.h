#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QTextStream;

// The command-line tools share one shape: a name ("--backup"), the words it takes, its options,
// its help in the README's words, and run(). CommandLine.cpp lists them and main() runs the one
// the arguments name, without a display.
//
// A new tool is a class whose constructor fills in these fields and whose run() does the work,
// and one line in tools(). An option several tools share is an Option like DataOption, added
// in the constructor of their base (DataTool) and acted on where that base opens the data.
namespace app {

// An option of a tool: a flag ("--demo") or an option with a value ("--out FILE").
struct Option {
    QString name;          // "--out"
    QString value;         // "FILE" in the usage line; empty for a flag
    QString missing;       // what a missing value is called: "--out needs a file name."
    QString help;          // what it does, in the README's words
    bool required = false; // shown without brackets in the usage line; the tool checks it
};

// A tool's command line, read: its words in order, and the options given (a flag's value is
// empty). The tool's own name is not among the words.
struct Arguments {
    QStringList words;
    QMap<QString, QString> options;

    bool has(const QString& option) const { return options.contains(option); }
    QString value(const QString& option) const { return options.value(option); }
};

class Tool {
public:
    enum ExitCode { Done = 0, Refused = 1, WrongCommandLine = 2 };

    virtual ~Tool() = default;

    QString name;            // "--backup"
    QStringList forms;       // what follows the name, one usage line each: "FILE"
    QString summary;         // what it does, one line in quel --help
    QStringList description; // paragraphs for quel NAME --help, in the README's words
    QList<Option> options;
    bool laysOutPages = false; // needs fonts: a GUI application, on the offscreen platform

    // Does the work: an ExitCode (refused: nothing was written).
    virtual int run(const Arguments& arguments, QTextStream& out, QTextStream& err) const = 0;

    // "quel --backup FILE [--data FILE]", a line per form.
    QStringList usageLines() const;
    // The usage lines, the description and the options, as quel NAME --help prints them.
    QString help() const;
    // Says what is wrong with the command line, with the usage lines: WrongCommandLine.
    int usage(QTextStream& err, const QString& problem) const;

protected:
    // Says why the tool refused: Refused.
    static int refuse(QTextStream& err, const QString& message);
};

// The option of that name among options; nullptr for none.
const Option* optionNamed(const QList<Option>& options, const QString& name);

// Text laid out for a terminal of 80 columns: usage lines under "Usage: ", paragraphs filled to
// the width, and an option list with each option's help beside it.
QString usageBlock(const QStringList& lines);
QString filled(const QString& paragraph, int indent = 0);
QString optionList(const QList<Option>& options);

} // namespace app
