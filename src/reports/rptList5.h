#pragma once

#include "documents/DocType.h"
#include "printing/Report.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRegistry.h"

#include <memory>
#include <optional>

namespace reports {

// The statistic report: the products sold (or purchased) most or least in a period, with the
// products tied on quantity with the last one listed.
class rptList5 {
public:
    static Prepared prepare(const ReportParameters& parameters);
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters);
    // The statements that gather each product's period quantity into a temporary table, and the
    // query that reads the first count products (and those tied with the last) by it.
    static QStringList preparation(const ReportParameters& parameters);
    static QString query(int count, bool top);
    static documents::DocType documentType(const QString& reportId);
};

} // namespace reports
