#pragma once

#include "printing/Report.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRegistry.h"

#include <memory>
#include <optional>

namespace reports {

// The inventory detail report: every product of the chosen categories with its quantity on
// hand (in one warehouse or all) and that quantity valued at the average purchase price.
class rpt_Inv1 {
public:
    static Prepared prepare(const ReportParameters& parameters);
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters);
    // The statements that list the chosen categories and sum the net purchases of every product
    // bought, and the report's query, which gives each product's quantity on hand and total
    // cost as pro_temp_qty and pro_avg_cost (the total cost empty for a product never bought).
    static QStringList preparation(const ReportParameters& parameters);
    static QString query(const ReportParameters& parameters);
};

} // namespace reports
