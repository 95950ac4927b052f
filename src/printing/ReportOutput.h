#pragma once

#include "printing/ReportDocument.h"
#include "printing/ReportFailure.h"

#include <QString>

class QPrinter;

namespace printing {

class Report;

// Who draws a PDF: the program's own writer, or Qt's engine through the painter (the same
// pictures, slower: kept to compare against).
enum class PdfEngine { Own, Qt };

// The two ways a laid-out report leaves the program besides the preview.
class ReportOutput {
public:
    // Writes every page to a PDF file. The file appears whole or not at all: pages are written
    // to a temporary file beside it that replaces the target only once complete.
    static bool writePdf(const ReportDocument& doc, const QString& path, QString* error,
                         PdfEngine engine = PdfEngine::Own);
    // Runs the report straight into a PDF file, page by page: no page is kept once written.
    // pages, when given, receives the number written.
    static bool writePdf(Report& report, const QString& path, QString* error, int* pages = nullptr);
    // The same with the failure as a value: a refused query apart from a file that fails. The
    // number of pages written.
    static ReportResult<int> streamPdf(Report& report, const QString& path);
    // Prints every page (or the printer's chosen range) on a configured printer.
    static bool print(const ReportDocument& doc, QPrinter& printer, QString* error);
};

} // namespace printing
