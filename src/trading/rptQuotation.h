#pragma once

#include "printing/Report.h"
#include "trading/DocumentPrintout.h"

#include <QString>
#include <memory>

namespace trading {

// The printed quotation, sales contract or purchase list: the whole stored document with its
// lines in their order, the totals, the terms and the signature blocks.
class rptQuotation : private DocumentPrintout {
public:
    using DocumentPrintout::Prepared;
    // The laid-out printout of the stored document code, ready for the preview, the printer or
    // a PDF file; a failure when the document is missing, has no party or no lines, or is not a
    // quotation, sales contract or purchase list.
    static printing::ReportResult<printing::ReportDocument> build(const QString& code);
    // The same checks and the printout's rows read, for the preview to lay out.
    static Prepared prepare(const QString& code);

    // The definition for a document type (quotation, sales contract or purchase list) and code:
    // its sections, its texts by type, the company profile and its query, all set at report start.
    static std::unique_ptr<printing::Report> definition(documents::DocType type, const QString& code);
    // The statement that reads the document's lines, in their order.
    static QString query(const QString& code);
};

} // namespace trading
