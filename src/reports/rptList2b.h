#pragma once

#include "printing/Report.h"
#include "reports/ReportParameters.h"

#include <memory>
#include <optional>

namespace reports {

// The product summary by product: for each product, one line per customer (or vendor) with the
// quantity and amount of the period's sales (or purchase) transactions.
class rptList2b {
public:
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters);
};

} // namespace reports
