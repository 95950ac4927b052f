#pragma once

#include <QStringList>

class QTextStream;

// quel --print-pdf ... --out FILE: a printed document or a report written to a PDF file without
// a display, for batch runs and tests.
//   quel --print-pdf rptQuotation CODE --out FILE
//   quel --print-pdf rptInvoice CODE PORTION --out FILE
//   quel --print-pdf rptReceipt CODE --out FILE
//   quel --print-pdf REPORT_ID [NAME=VALUE ...] --out FILE
// A report's NAME is a control of its parameter screen; controls not named keep the screen's
// defaults. A bad parameter prints the screen's message on standard error and writes no file.
namespace app {

bool isPrintPdfCommand(const QStringList& arguments);

// Runs on the configured data file (or --data FILE). Exit codes: 0 written, 1 refused (a bad
// parameter, a document that cannot be printed, a data file that does not open), 2 the command
// line is wrong.
int runPrintPdf(const QStringList& arguments);
int runPrintPdf(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace app
