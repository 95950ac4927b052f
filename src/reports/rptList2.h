#pragma once

#include "documents/DocType.h"
#include "printing/Report.h"
#include "reports/ReportParameters.h"

#include <memory>
#include <optional>

namespace reports {

// The product summary by party: for each customer (or vendor) by name, one line per product
// with the quantity and amount of its sales (or purchase) transactions in the period.
class rptList2 {
public:
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters);
    // The query of both summaries; byProduct orders it by product instead of by party.
    static QString query(const QString& reportId, const QDate& from, const QDate& to, bool byProduct);
    // Sales or purchase transactions, and "Customer" or "Vendor", by report id.
    static documents::DocType documentType(const QString& reportId);
    static QString partyCaption(const QString& reportId);
    // What both summaries start with: the title, the query in the order of the summary, and the
    // page header with the heading, the period box and four column headings.
    static std::unique_ptr<printing::Report> start(const ReportParameters& parameters, bool byProduct,
                                                   const QStringList& headings);
    // What both end with: the quantity and amount after the caller's detail fields, and the line
    // for a period without sales.
    static void finish(printing::Report& report);
};

} // namespace reports
