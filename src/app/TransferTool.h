#pragma once

#include <QStringList>

class QTextStream;

// Files in and out of the data file from the command line, for scripts and scheduled jobs:
//   quel --backup FILE
//   quel --restore BACKUP
//   quel --export-csv KIND FILE
//   quel --import-csv KIND FILE [--dry-run]
// each on the configured data file or --data FILE. KIND is customers, vendors, products,
// categories, origins, warehouses, currencies, pay-terms or pay-methods.
namespace app {

bool isTransferCommand(const QStringList& arguments);

// Exit codes: 0 done, 1 refused (nothing written), 2 the command line is wrong.
int runTransferTool(const QStringList& arguments);
int runTransferTool(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace app
