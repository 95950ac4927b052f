#pragma once

#include <QStringList>

class QTextStream;

// quel --new-data-file FILE [--demo] [--admin-password PW]: makes a new data file, encrypted
// with the configured data password, and prints how to log in to it. In place of FILE a
// postgresql:// URI names an empty server database to set up the same way.
namespace app {

// Whether the arguments (those after the program name) ask for the data-file tool.
bool isDataFileToolCommand(const QStringList& arguments);

// Runs the tool on the arguments after the program name. Exit codes: 0 made, 1 refused
// (for example the file exists), 2 the command line is wrong.
int runDataFileTool(const QStringList& arguments);
// The same, writing to the given streams instead of stdout and stderr.
int runDataFileTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace app
