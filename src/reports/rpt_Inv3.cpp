/*
 * Builds the product movement report. The query reads the period's rows from PRODUCT_MOVEMENT_QRY,
 * ordered by product, date, document and line. The layout groups them by pro_code, with brand,
 * model and description in each group header. Each detail row carries hidden type and quantity
 * fields, and the format handler passes their values through inOut, which decides whether the
 * quantity prints under In, under Out, or nowhere.
 */
#include "reports/rpt_Inv3.h"

#include "data/Money.h"
#include "documents/DocType.h"
#include "printing/FormatContext.h"
#include "printing/OutputFormat.h"
#include "printing/ReportParts.h"

using printing::ReportFont;
using printing::ReportItem;

namespace reports {

using printing::ReportParts;

// between includes both ends, so lines dated on the from or to day are listed; tit_seq_no last
// keeps a document's lines in their own order.
QString rpt_Inv3::query(const QDate& from, const QDate& to) {
    return QStringLiteral("select * from PRODUCT_MOVEMENT_QRY where tma_date between %1 and %2 "
                          "order by pro_code, tma_date, tma_code, tit_seq_no")
        .arg(ReportParts::sqlDate(from), ReportParts::sqlDate(to));
}

QPair<QString, QString> rpt_Inv3::inOut(const QString& type, const data::SqlField& quantity) {
    // The type is trimmed before parsing, so a code padded with spaces in the database still
    // parses.
    const std::optional<documents::DocType> t = documents::parseDocType(type.trimmed());
    const QString format = QStringLiteral("#,##0");
    // A null quantity becomes a zero Money, so a stock-moving line without a quantity prints 0 in
    // its column.
    const data::Money q = quantity.isNull() ? data::Money() : data::Money::fromField(quantity);
    // An unknown type, or one that does not move stock, gives two empty strings, and the row shows
    // neither column.
    if (!t || !documents::movesStock(*t))
        return {};
    // An adjustment's sign says which way it went; the others go the way of their type.
    if (*t == documents::DocType::AD)
        return q < data::Money() ? qMakePair(QString(), printing::formatMoney(-q, format))
                                 : qMakePair(printing::formatMoney(q, format), QString());
    // Types that take stock out put the quantity under Out; every other stock-moving type puts it
    // under In.
    if (documents::takesOut(*t))
        return {QString(), printing::formatMoney(q, format)};
    return {printing::formatMoney(q, format), QString()};
}

std::unique_ptr<printing::Report> rpt_Inv3::definition(const ReportParameters& p) {
    const QDate from = ReportParameters::typedDate(p.txtDateFrom_Inv3),
                to = ReportParameters::typedDate(p.txtDateTo_Inv3);
    auto report = ReportParts::newReport();
    report->title = QStringLiteral("Product Movement Report");
    report->setQuery(query(from, to));
    constexpr qreal W = ReportParts::Width;
    const ReportFont bold = ReportFont::sized(9, true);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;

    printing::ReportSection& h = report->pageHeader;
    h.name = QStringLiteral("PageHeader");
    ReportParts::addHeading(h, 0, QStringLiteral("Product Movement Report"));
    h.add(ReportItem::box(QStringLiteral("Shape1"), {0, 30, W, 22}));
    h.add(ReportParts::label("Label1", {8, 35, 34, 12}, QStringLiteral("From:")));
    h.add(ReportParts::label("lblFrom", {42, 35, 120, 12}, ReportParts::longDate(from), bold));
    h.add(ReportParts::label("Label2", {170, 35, 24, 12}, QStringLiteral("To:")));
    h.add(ReportParts::label("lblTo", {194, 35, 120, 12}, ReportParts::longDate(to), bold));
    h.add(ReportParts::label("Label3", {330, 35, 60, 12}, QStringLiteral("Print Date:")));
    h.add(ReportParts::label("lblPrintDate", {390, 35, 130, 12}, ReportParts::printDate()));
    h.add(ReportParts::label("Label4", {0, 60, 200, 13}, QStringLiteral("Product"), bold));
    h.add(ReportParts::label("Label5", {200, 60, 120, 13}, QStringLiteral("Date"), bold));
    h.add(ReportParts::label("Label6", {383, 60, 60, 13}, QStringLiteral("In"), bold, right));
    h.add(ReportParts::label("Label7", {463, 60, 60, 13}, QStringLiteral("Out"), bold, right));
    h.add(ReportParts::rule("Line5", 0, 75, W, 75));
    h.height = 80;

    // The query's first sort key is pro_code, which keeps each product's rows next to each other
    // under this group's key.
    printing::ReportGroup& g = report->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("pro_code"));
    g.header.add(ReportParts::field("Field1", {0, 3, 90, 13}, "pro_brand", "", bold));
    g.header.add(ReportParts::field("Field2", {92, 3, 90, 13}, "pro_model", "", bold));
    g.header.add(ReportParts::field("Field3", {184, 3, 339, 13}, "pro_desc", "", bold));
    g.header.height = 17;

    printing::ReportSection& d = report->detail;
    d.name = QStringLiteral("Detail");
    d.add(ReportParts::field("Field4", {200, 1, 90, 12}, "tma_date", "MMM dd, yyyy"));
    d.add(ReportParts::field("Field5", {292, 1, 90, 12}, "tma_code"));
    // Hidden fields bound to tma_type and tit_qty; the handler below reads those column values for
    // each row.
    d.add(ReportParts::field("fdTmaType", {0, 0, 10, 10}, "tma_type"));
    d.items.last().visible = false;
    d.add(ReportParts::field("fdTitQty", {0, 0, 10, 10}, "tit_qty"));
    d.items.last().visible = false;
    d.add(ReportParts::label("fdIn", {383, 1, 60, 12}, QString(), {}, right));
    d.add(ReportParts::label("fdOut", {463, 1, 60, 12}, QString(), {}, right));
    d.height = 14;
    // Runs for every detail row, setting both labels each time, so an empty side clears what the
    // previous row wrote.
    d.onFormat = [](printing::FormatContext& c) {
        const auto [in, out] =
            inOut(c.value(QStringLiteral("tma_type")).toString(), c.value(QStringLiteral("tit_qty")));
        c.setText(QStringLiteral("fdIn"), in);
        c.setText(QStringLiteral("fdOut"), out);
    };
    ReportParts::addNoRows(*report, QStringLiteral("Nothing to report: no product moved in the period."));
    return report;
}

} // namespace reports
