#pragma once

#include "app/Tool.h"

#include <QList>
#include <QStringList>
#include <optional>

class QTextStream;

// What the command line asks for: a tool, the program's help or version, or the windows.
namespace app {

// Every tool, in the order quel --help lists them.
const QList<const Tool*>& tools();
// The tool an argument names; nullptr for none.
const Tool* toolNamed(const QString& argument);
// The tool the arguments name (the first argument that names one); nullptr for none.
const Tool* toolIn(const QStringList& arguments);

// Reads the arguments (those after the program name) for the tool and runs it; with --help
// among them it prints the tool's help instead. Returns the tool's exit code.
int runTool(const Tool& tool, const QStringList& arguments, QTextStream& out, QTextStream& err);
// The same for the tool the arguments name; the program's usage (WrongCommandLine) when none.
int runTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

// The program's own options, beside the tools'.
const QList<Option>& programOptions();
// What quel --help prints: the usage of the program and of every tool, what the program does,
// the tools and the options.
QString programHelp();
// quel --help and quel --version, answered: the exit code; none for other arguments, which are
// the windows' to read (Qt takes its own options from them first).
std::optional<int> answerHelpOrVersion(const QStringList& arguments, QTextStream& out);
// The windows' arguments, read after Qt took its own: none after saying what is wrong.
std::optional<Arguments> readWindowArguments(const QStringList& arguments, QTextStream& err);

} // namespace app
