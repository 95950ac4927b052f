#include "reports/rptList2b.h"

#include "printing/ReportParts.h"
#include "reports/rptList2.h"

using printing::ReportFont;

namespace reports {

using printing::ReportParts;

std::unique_ptr<printing::Report> rptList2b::definition(const ReportParameters& p) {
    const QString heading =
        QStringLiteral("%1 / Product Summary (By Product)").arg(rptList2::partyCaption(p.reportId));
    auto report = ReportParts::newReport();
    report->title = heading;
    report->setQuery(rptList2::query(p.reportId, ReportParameters::typedDate(p.txtDateFromL2),
                                     ReportParameters::typedDate(p.txtDateToL2), true));
    rptList2::addPageHeader(*report, heading, p,
                            {QStringLiteral("Product"), QStringLiteral("Company"), QStringLiteral("Qty"),
                             QStringLiteral("Total Amount")});

    const ReportFont bold = ReportFont::sized(9, true);
    printing::ReportGroup& g = report->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("pro_code"));
    g.header.add(ReportParts::field("Field1", {0, 3, 60, 13}, "pro_brand", "", bold));
    g.header.add(ReportParts::field("Field2", {62, 3, 60, 13}, "pro_model", "", bold));
    g.header.add(ReportParts::field("Field3", {124, 3, 236, 13}, "pro_desc", "", bold));
    g.header.height = 17;

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    printing::ReportSection& d = report->detail;
    d.name = QStringLiteral("Detail");
    d.add(ReportParts::field("Field4", {90, 1, 268, 12}, "com_desc_e"));
    d.add(ReportParts::field("Field5", {360, 1, 60, 12}, "Expr1007", "#,##0", {}, right));
    d.add(ReportParts::field("Field6", {423, 1, 100, 12}, "Expr1008", "#,##0.00", {}, right));
    d.height = 14;
    ReportParts::addNoRows(*report);
    return report;
}

} // namespace reports
