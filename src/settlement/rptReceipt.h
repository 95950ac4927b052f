#pragma once

#include "printing/Report.h"
#include "trading/DocumentPrintout.h"

#include <QString>
#include <memory>

namespace settlement {

// The printed receipt of a stored sales payment: the letterhead, the customer, the payment's
// number, date and user, one line per settled schedule line in the payment's order, the total
// paid, the remarks and the cheque number.
class rptReceipt : private trading::DocumentPrintout {
public:
    using trading::DocumentPrintout::Prepared;
    // The laid-out receipt of the stored payment code; a failure when the payment is missing, has
    // no customer or settles no schedule line.
    static printing::ReportResult<printing::ReportDocument> build(const QString& code);
    // The same checks and the receipt's rows read, for the preview to lay out.
    static Prepared prepare(const QString& code);

    static std::unique_ptr<printing::Report> definition(const QString& code);
    static QString query(const QString& code);
};

} // namespace settlement
