#pragma once

#include <QStringList>

class QTextStream;

// quel --copy-data FROM TO: copies an office's data whole between a data file and a server
// database (either side a file path or a postgresql:// URI), for the move to a server and back.
namespace app {

bool isCopyDataCommand(const QStringList& arguments);

// Exit codes: 0 copied and checked, 1 refused or failed (the target is left as it was found),
// 2 the command line is wrong. Progress goes to err, the result to out.
int runCopyDataTool(const QStringList& arguments);
int runCopyDataTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace app
