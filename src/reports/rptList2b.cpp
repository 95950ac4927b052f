/*
 * Builds the by-product summary from rptList2's shared start and finish. Each pro_code group is
 * headed by brand, model and description in bold, with one detail line per party name under it.
 * The by-product order of rptList2::query keeps each product's rows together for this group.
 */
#include "reports/rptList2b.h"

#include "printing/ReportParts.h"
#include "reports/rptList2.h"

using printing::ReportFont;

namespace reports {

using printing::ReportParts;

std::unique_ptr<printing::Report> rptList2b::definition(const ReportParameters& p) {
    auto report = rptList2::start(p, true,
                                  {QStringLiteral("Product"), QStringLiteral("Company"), QStringLiteral("Qty"),
                                   QStringLiteral("Total Amount")});

    const ReportFont bold = ReportFont::sized(9, true);
    printing::ReportGroup& g = report->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("pro_code"));
    g.header.add(ReportParts::field("Field1", {0, 3, 60, 13}, "pro_brand", "", bold));
    g.header.add(ReportParts::field("Field2", {62, 3, 60, 13}, "pro_model", "", bold));
    g.header.add(ReportParts::field("Field3", {124, 3, 236, 13}, "pro_desc", "", bold));
    g.header.height = 17;

    // The party name takes the width that the by-party layout gives to brand, model and
    // description.
    report->detail.add(ReportParts::field("Field4", {90, 1, 268, 12}, "com_desc_e"));
    rptList2::finish(*report);
    return report;
}

} // namespace reports
