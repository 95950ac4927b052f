/*
 * Defines the previous-balance sub-report of the monthly statement and the query that feeds it.
 * The query sums each party's line amounts dated before the month's first day, one row per party,
 * so a party without earlier lines has no row and its sub-report prints nothing.
 */
#include "reports/rptList1S1.h"

#include "data/Convert.h"
#include "printing/ReportParts.h"

using printing::ReportFont;

namespace reports {

using printing::ReportParts;

std::shared_ptr<printing::Report> rptList1S1::definition() {
    auto report = std::make_shared<printing::Report>();
    printing::ReportSection& d = report->detail;
    d.name = QStringLiteral("Detail");
    d.add(ReportParts::label("Label1", {0, 2, 120, 13}, QStringLiteral("Previous Balance"),
                             ReportFont::sized(9, true)));
    // The second section of the format prints negative balances in parentheses.
    d.add(ReportParts::field("Field1", {120, 2, 123, 13}, "Expr1000", "$#,##0.00;($#,##0.00)",
                             ReportFont::sized(9, true), Qt::AlignRight | Qt::AlignTop));
    d.height = 18;
    return report;
}

QString rptList1S1::query(const QString& party, const QDate& firstDay, documents::DocType type1,
                          documents::DocType type2) {
    const QString partyCondition =
        party.isEmpty() ? QString() : QStringLiteral(" and a.com_code = %1").arg(data::SqlText(party));
    // The sum is aliased Expr1000, the column that the detail field and the statement's total due
    // both read.
    return QStringLiteral(
               "select a.com_code as COM_CODE, %1 as Expr1000 from trans_master a, trans_payment_item_qry b "
               "where a.tma_code = b.tma_code%2 and a.tma_date < %3 "
               "and (a.TMA_TYPE = %4 or a.TMA_TYPE = %5) group by a.com_code order by a.com_code")
        .arg(ReportParts::exactSum(QStringLiteral("b.tpa_portion_amount")), partyCondition,
             ReportParts::sqlDate(firstDay), data::SqlText(documents::code(type1)), data::SqlText(documents::code(type2)));
}

} // namespace reports
