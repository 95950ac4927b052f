#pragma once

#include "printing/Report.h"
#include "trading/DocumentPrintout.h"

#include <QString>
#include <memory>

namespace trading {

// The printed invoice of one payment-schedule portion of a sales transaction (sales invoice),
// sales return (credit note), purchase transaction or purchase return (debit note): every line
// of the document, its net total, the portion's remark, percentage and amount.
class rptInvoice : private DocumentPrintout {
public:
    using DocumentPrintout::Prepared;
    // The laid-out printout of portion (the schedule's sequence number, "1", "2" ...) of the
    // stored document code; a failure when the document or the
    // portion is not stored, the document has no party or no lines, or is of another type.
    static printing::ReportResult<printing::ReportDocument> build(const QString& code, const QString& portion);
    // The same checks and the printout's rows read, for the preview to lay out.
    static Prepared prepare(const QString& code, const QString& portion);

    // The definition for a document type with a schedule: sections, texts by type,
    // company profile and query, set at report start.
    static std::unique_ptr<printing::Report> definition(documents::DocType type, const QString& code,
                                                        const QString& portion);
    static QString query(const QString& code, const QString& portion);
};

} // namespace trading
