#pragma once

#include "printing/Report.h"
#include "reports/ReportParameters.h"

#include <memory>
#include <optional>

namespace reports {

// The re-order alert: the products of the chosen categories whose quantity on hand over all
// warehouses is below their safety quantity.
class rpt_Inv2 {
public:
    static std::optional<printing::ReportDocument> build(const ReportParameters& parameters, QString* error);
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters);
    static QStringList preparation(const QString& categoryCode);
    static QString query(const QString& categoryCode);
};

} // namespace reports
