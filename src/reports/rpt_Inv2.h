#pragma once

#include "printing/Report.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRegistry.h"

#include <memory>
#include <optional>

namespace reports {

// The re-order alert: the products of the chosen categories whose quantity on hand over all
// warehouses is below their safety quantity.
class rpt_Inv2 {
public:
    static Prepared prepare(const ReportParameters& parameters);
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters);
    static QStringList preparation(const QString& categoryCode);
    static QString query(const QString& categoryCode);
};

} // namespace reports
