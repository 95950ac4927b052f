#pragma once

#include "printing/Report.h"
#include "reports/ReportParameters.h"

#include <memory>
#include <optional>

namespace reports {

// The customer balance report: one line per customer with the unpaid amount of its sales
// transactions dated up to the end of the chosen month.
class rptList8 {
public:
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters);
    static QString query(const QDate& firstDayOfNextMonth);
};

} // namespace reports
