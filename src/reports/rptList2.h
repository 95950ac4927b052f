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
    // The page header both summaries share: heading, the period box, four column headings.
    static void addPageHeader(printing::Report& report, const QString& heading,
                              const ReportParameters& parameters, const QStringList& headings);
};

} // namespace reports
