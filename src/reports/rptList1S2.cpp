/*
 * Defines the month's-lines sub-report and its query. The query returns the lines of the two
 * document types that pass the OpenPortion condition and are dated from firstDay to lastDay
 * inclusive. Rows are ordered by COM_CODE first, so rptList1 can split them into per-party runs.
 * Each line prints once in the detail, with a hidden sum in the group footer.
 */
#include "reports/rptList1S2.h"

#include "data/Convert.h"
#include "data/OpenPortion.h"
#include "printing/FormatContext.h"
#include "printing/ReportParts.h"

namespace reports {

using printing::ReportParts;

std::shared_ptr<printing::Report> rptList1S2::definition() {
    auto report = std::make_shared<printing::Report>();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    printing::ReportSection& d = report->detail;
    d.name = QStringLiteral("Detail");
    d.add(ReportParts::field("fdTmaDate", {0, 1, 90, 12}, "TMA_DATE", "MMM dd, yyyy"));
    d.add(ReportParts::field("fdTmaCode", {92, 1, 100, 12}, "TMA_CODE"));
    // This field is hidden, but it keeps TPA_SEQ_NO in the layout for the line reference built
    // below.
    d.add(ReportParts::field("fdTpaSeqNo", {0, 1, 10, 12}, "TPA_SEQ_NO"));
    d.items.last().visible = false;
    printing::ReportItem remark = ReportParts::field("fdTpaRemark", {194, 1, 229, 12}, "TPA_REMARK");
    // A long remark makes the line taller instead of being cut off.
    remark.canGrow = true;
    d.add(remark);
    d.add(ReportParts::field("fdTpaPortionAmount", {425, 1, 98, 12}, "TPA_PORTION_AMOUNT", "#,##0.00", {},
                             right));
    d.height = 15;
    // The line reference reads as the payment editor shows it: document code, "-", portion.
    d.onFormat = [](printing::FormatContext& c) {
        // Overwrites the TMA_CODE text with the code, a hyphen and the portion: code X with
        // portion 3 prints X-3.
        c.setText(QStringLiteral("fdTmaCode"), c.value(QStringLiteral("TMA_CODE")).toString() + u'-' +
                                                   c.value(QStringLiteral("TPA_SEQ_NO")).toString());
    };

    printing::ReportGroup& all = report->addGroup(QStringLiteral("GroupHeader1"));
    printing::ReportItem subTotal =
        ReportParts::field("fdSubTotal", {425, 0, 98, 12}, "TPA_PORTION_AMOUNT", "#,##0.00", {}, right);
    subTotal.summary = printing::ReportItem::Summary::Sum;
    subTotal.visible = false;
    all.footer.add(subTotal);
    return report;
}

QString rptList1S2::query(const QString& party, const QDate& firstDay, const QDate& lastDay,
                          documents::DocType type1, documents::DocType type2) {
    const QString partyCondition =
        party.isEmpty() ? QString() : QStringLiteral(" and a.COM_CODE = %1").arg(data::SqlText(party));
    // The distinct select is wrapped so the outer order can cast TPA_SEQ_NO. Portions 2 and 10
    // then sort as numbers, with the text order as the tie-break.
    return QStringLiteral(
               "select * from (select distinct a.COM_CODE as COM_CODE, a.TMA_DATE as TMA_DATE, a.TMA_CUR_RATE as "
               "TMA_CUR_RATE, "
               "a.TMA_CUR_CODE as TMA_CUR_CODE, a.TMA_PAY_TERM as TMA_PAY_TERM, b.TMA_CODE as TMA_CODE, "
               "b.TPA_SEQ_NO as TPA_SEQ_NO, b.TPA_REMARK as TPA_REMARK, "
               "b.TPA_PORTION_AMOUNT as TPA_PORTION_AMOUNT from TRANS_MASTER a, "
               "TRANS_PAYMENT_ITEM_QRY b where a.TMA_CODE = b.TMA_CODE and %6%1 "
               "and a.TMA_DATE between %2 and %3 and (a.TMA_TYPE = %4 or a.TMA_TYPE = %5) "
               ") q order by q.COM_CODE, q.TMA_DATE, q.TMA_CODE, cast(q.TPA_SEQ_NO as integer), q.TPA_SEQ_NO")
        .arg(partyCondition, ReportParts::sqlDate(firstDay), ReportParts::sqlDate(lastDay),
             data::SqlText(documents::code(type1)), data::SqlText(documents::code(type2)), data::OpenPortion(QStringLiteral("b")));
}

} // namespace reports
