#include "reports/rptList5.h"

#include "data/Convert.h"
#include "data/SqlDialect.h"
#include "printing/ReportParts.h"
#include "reports/ReportWork.h"

using printing::ReportFont;
using printing::ReportItem;

namespace reports {

using printing::ReportParts;

documents::DocType rptList5::documentType(const QString& reportId) {
    return reportId == QLatin1String("PURCHASE_STATISTIC_REPORT") ? documents::DocType::PT
                                                                  : documents::DocType::ST;
}

QStringList rptList5::preparation(const ReportParameters& p) {
    const QDate from = ReportParameters::typedDate(p.txtDateFromL5),
                to = ReportParameters::typedDate(p.txtDateToL5);
    return {
        QStringLiteral("drop table if exists %1").arg(data::dialect::temporaryTable(QStringLiteral("REPORT_PERIOD_QTY"))),
        QStringLiteral("create temp table REPORT_PERIOD_QTY (PRO_CODE %1 PRIMARY KEY, QTY BIGINT)")
            .arg(data::dialect::caseInsensitiveText()),
        // The period's quantity of each product of the category, read from the period's lines
        // only: the work follows what was sold, not the size of the product table. A product
        // that is not listed here carries 0.
        QStringLiteral(
            "insert into REPORT_PERIOD_QTY select d.pro_code, cast(round(sum(d.tit_qty)) as bigint) "
            "from trans_master c cross join trans_item d cross join product p where c.tma_code = d.tma_code and c.tma_type = %1 "
            "and c.tma_date between %2 and %3 and p.pro_code = d.pro_code and %4 group by d.pro_code")
            .arg(data::SqlText(documents::code(documentType(p.reportId))), ReportParts::sqlDate(from), ReportParts::sqlDate(to),
                 ReportParts::codeLike(QStringLiteral("p.cat_code"), p.cmbCatDescL5.code())),
    };
}

QString rptList5::query(int count, bool top) {
    // As the database's TOP did: the first count rows, and every row tied with the last of them.
    // The quantity of the last row comes from the period's rows when enough of them lie on the
    // far side of 0; only otherwise do the products that sold nothing take part (and then they
    // are listed too, so the work follows the output).
    const QString direction = top ? QStringLiteral(" desc") : QStringLiteral(" asc");
    const QString beyond = top ? QStringLiteral("> 0") : QStringLiteral("< 0");
    const QString reaches = top ? QStringLiteral(">=") : QStringLiteral("<=");
    const QString offset = QString::number(count - 1);
    const QString last =
        QStringLiteral(
            "(case when (select count(*) from REPORT_PERIOD_QTY where QTY %1) >= %2 "
            "then (select QTY from REPORT_PERIOD_QTY where QTY %1 order by 1%3 limit 1 offset %4) "
            "else (select coalesce(q.QTY, 0) from product p left join REPORT_PERIOD_QTY q "
            "on q.PRO_CODE = p.pro_code order by 1%3 limit 1 offset %4) end)")
            .arg(beyond, QString::number(count), direction, offset);
    // The joins are written cross so that the period's rows lead and the products are only
    // looked up; the unsold products are read only when the one-row gate lets any of them in.
    return QStringLiteral(
               "select p.pro_code, p.pro_desc, p.pro_brand, p.pro_model, q.QTY as pro_temp_qty "
               "from REPORT_PERIOD_QTY q cross join product p where p.pro_code = q.PRO_CODE "
               "and q.QTY %1 coalesce(%2, q.QTY) "
               "union all select p.pro_code, p.pro_desc, p.pro_brand, p.pro_model, 0 "
               "from (select 1 as unsold where 0 %1 coalesce(%2, 0)) g cross join product p "
               "where p.pro_code not in (select PRO_CODE from REPORT_PERIOD_QTY) "
               "order by 5%3, 2%4, 1")
        .arg(reaches, last, direction, data::dialect::nullsFirst());
}

std::unique_ptr<printing::Report> rptList5::definition(const ReportParameters& p) {
    const bool sales = documentType(p.reportId) == documents::DocType::ST;
    const QString heading =
        sales ? QStringLiteral("Sales Statistic Report") : QStringLiteral("Purchase Statistic Report");
    auto report = ReportParts::newReport(); // the window keeps the data file's name

    constexpr qreal W = ReportParts::Width;
    const ReportFont bold = ReportFont::sized(9, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    printing::ReportSection& rh = report->reportHeader;
    rh.name = QStringLiteral("ReportHeader");
    ReportParts::addHeading(rh, 0, heading);
    rh.add(ReportItem::box(QStringLiteral("Shape1"), {0, 30, W, 50}));
    rh.add(ReportParts::label("Label1", {8, 35, 34, 12}, QStringLiteral("From:")));
    rh.add(ReportParts::label("lblFrom", {42, 35, 120, 12},
                              ReportParts::longDate(ReportParameters::typedDate(p.txtDateFromL5)), bold));
    rh.add(ReportParts::label("Label2", {170, 35, 24, 12}, QStringLiteral("To:")));
    rh.add(ReportParts::label("lblTo", {194, 35, 120, 12},
                              ReportParts::longDate(ReportParameters::typedDate(p.txtDateToL5)), bold));
    rh.add(ReportParts::label("Label3", {330, 35, 60, 12}, QStringLiteral("Print Date:")));
    rh.add(ReportParts::label("lblPrintDate", {390, 35, 130, 12}, ReportParts::printDate()));
    rh.add(ReportParts::label("Label4", {8, 50, 55, 12}, QStringLiteral("Category:")));
    rh.add(ReportParts::label("lblCategory", {63, 50, 250, 12}, p.cmbCatDescL5.item(), bold));
    const int n = p.count();
    rh.add(ReportParts::label("lblTopLeast", {8, 64, 40, 12},
                              p.optL5 == 0 ? QStringLiteral("Top") : QStringLiteral("Least"), bold));
    rh.add(ReportParts::label("lblCount", {48, 64, 40, 12}, u' ' + QString::number(n), bold));
    rh.add(ReportParts::label("lbl2SoldPurchased", {88, 64, 200, 12},
                              sales ? QStringLiteral("Products Sold") : QStringLiteral("Products Purchased"),
                              bold));
    rh.height = 88;

    printing::ReportSection& h = report->pageHeader;
    h.name = QStringLiteral("PageHeader");
    h.add(ReportParts::label("Label5", {0, 2, 230, 13}, QStringLiteral("Product"), bold));
    h.add(ReportParts::label("Label6", {232, 2, 110, 13}, QStringLiteral("Brand"), bold));
    h.add(ReportParts::label("Label7", {344, 2, 110, 13}, QStringLiteral("Model"), bold));
    h.add(ReportParts::label("Label8", {456, 2, 67, 13}, QStringLiteral("Qty"), bold, right));
    h.add(ReportParts::rule("Line5", 0, 17, W, 17));
    h.height = 21;

    printing::ReportSection& d = report->detail;
    d.name = QStringLiteral("Detail");
    d.add(ReportParts::field("Field1", {0, 1, 230, 12}, "pro_desc"));
    d.add(ReportParts::field("Field2", {232, 1, 110, 12}, "pro_brand"));
    d.add(ReportParts::field("Field3", {344, 1, 110, 12}, "pro_model"));
    d.add(ReportParts::field("Field4", {456, 1, 67, 12}, "pro_temp_qty", "#,##0", {}, right));
    d.height = 14;
    ReportParts::addPageNumbering(report->pageFooter);
    ReportParts::addNoRows(*report, QStringLiteral("Nothing to report: there are no products."));
    return report;
}

Prepared rptList5::prepare(const ReportParameters& p) {
    return ReportWork::withRows(definition(p), preparation(p), query(p.count(), p.optL5 == 0));
}

} // namespace reports
