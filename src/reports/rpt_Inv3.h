#pragma once

#include "printing/Report.h"
#include "reports/ReportParameters.h"

#include <memory>
#include <optional>

namespace reports {

// The product movement report: per product, each document line of the period with its
// quantity under In or Out by the document's type.
class rpt_Inv3 {
public:
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters);
    static QString query(const QDate& from, const QDate& to);
    // Where a line's quantity goes: In, Out (each empty when the quantity goes elsewhere).
    static QPair<QString, QString> inOut(const QString& type, const data::SqlField& quantity);
};

} // namespace reports
