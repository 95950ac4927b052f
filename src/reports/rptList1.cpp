/*
 * Builds the customer or vendor monthly statement, with the kind chosen from the report id by
 * kindOf. prepare reads the brought-forward rows and the month's lines of every party once, splits
 * each set by party code with byParty, and hands the shared result to statement, which lays out
 * one group per party. Callbacks on the group's sub-reports look up the current party's slice in
 * those shared rows, and the group footer adds both slices for the amount due. partiesWithBalance
 * runs its own query for the parties whose lines up to the month's end do not sum to zero.
 */
#include "reports/rptList1.h"

#include "data/Convert.h"
#include "data/OpenPortion.h"
#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "printing/FormatContext.h"
#include "printing/OutputFormat.h"
#include "printing/ReportParts.h"
#include "reports/rptList1S1.h"
#include "reports/rptList1S2.h"

using printing::ReportFont;
using printing::ReportItem;
using printing::ReportSection;

namespace reports {

using printing::ReportParts;

namespace {

constexpr qreal W = ReportParts::Width;

// Rows of one query split by party: each party's run of rows shares the rows read.
struct PartyRows {
    // Every row of the query; after byParty, each party's rows sit in one contiguous range of it.
    printing::DataSet all;
    // Each value holds the first row and the row count of that party's range in all.
    QHash<QString, QPair<int, int>> runs; // by party code, upper-cased: codes ignore case
    // The lookup code is trimmed and upper-cased like the keys; an unknown code gives an empty
    // slice, so the sub-report of a party without such rows gets no rows at all.
    printing::DataSet of(const QString& party) const {
        const auto found = runs.constFind(party.trimmed().toUpper());
        return found == runs.constEnd() ? all.slice(0, 0) : all.slice(found->first, found->second);
    }
};

// The rows of both sub-reports for all parties, shared by the callbacks of every statement group;
// error keeps the first query failure.
struct SubReportRows {
    PartyRows previous, lines;
    QString error;
};

// The query orders its rows by party, so each party's rows follow one another; should a party
// come back later anyway, its rows are gathered into a set of their own.
PartyRows byParty(const QString& sql, QString* error) {
    PartyRows out;
    QString failure;
    // Only the first failure is kept, because the two calls in prepare share one error string; on
    // failure the returned set is empty.
    if (!printing::DataSet::fromQuery(sql, &out.all, &failure)) {
        if (error && error->isEmpty())
            *error = failure;
        return out;
    }
    const printing::DataSet& all = out.all;
    const int partyColumn = all.columnIndex(QStringLiteral("COM_CODE"));
    QString current;
    bool scattered = false;
    // First pass: a row whose key matches the previous row's lengthens the current run. Any other
    // row starts a new run, which overwrites an earlier run of the same key and marks the rows as
    // scattered.
    for (int r = 0; r < all.rowCount(); ++r) {
        const QString key = all.value(r, partyColumn).toString().trimmed().toUpper();
        // r > 0 stops the first row from counting as a continuation when its key equals the empty
        // start value of current.
        if (r > 0 && key == current) {
            ++out.runs[key].second;
            continue;
        }
        if (out.runs.contains(key))
            scattered = true;
        out.runs.insert(key, qMakePair(r, 1));
        current = key;
    }
    // When every run is already contiguous, the query's own rows are used unchanged.
    if (!scattered)
        return out;
    // Second pass: the rows are copied into a new set with each party's rows together, in the
    // order each party first appears. For example, keys A, B, A give rows 0, 2, 1 and runs A (0,
    // 2) and B (2, 1).
    printing::DataSet gathered(all.columns());
    QHash<QString, QList<int>> rowsOf;
    QStringList order;
    for (int r = 0; r < all.rowCount(); ++r) {
        const QString key = all.value(r, partyColumn).toString().trimmed().toUpper();
        if (!rowsOf.contains(key))
            order << key;
        rowsOf[key] << r;
    }
    out.runs.clear();
    for (const QString& key : order) {
        out.runs.insert(key, qMakePair(gathered.rowCount(), int(rowsOf[key].size())));
        for (int r : rowsOf[key]) {
            QList<data::SqlField> values;
            for (int c = 0; c < all.columns().size(); ++c)
                values << all.value(r, c);
            gathered.addRow(std::move(values));
        }
    }
    out.all = std::move(gathered);
    return out;
}

// Adds up a column while skipping nulls. Numeric fields convert directly and any other field is
// parsed from its text, so the total stays in Money.
data::Money sumOf(const printing::DataSet& rows, const QString& column) {
    data::Money total;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const data::SqlField v = rows.value(r, column);
        if (!v.isNull())
            total += v.isNumber() ? data::Money::fromField(v) : data::Money::fromText(v.toString());
    }
    return total;
}

} // namespace

// Only VENDOR_MONTHLY_STATEMENT selects the vendor kind; every other id, including an unknown one,
// gets the customer kind.
rptList1::Kind rptList1::kindOf(const QString& reportId) {
    if (reportId == QLatin1String("VENDOR_MONTHLY_STATEMENT"))
        return {QStringLiteral("VE"), documents::DocType::PT, documents::DocType::PR, QStringLiteral("Vendor"),
                QStringLiteral("Vendor Monthly Statement")};
    return {QStringLiteral("CU"), documents::DocType::ST, documents::DocType::SR, QStringLiteral("Customer"),
            QStringLiteral("Customer Monthly Statement")};
}

// Returns one row per party, through distinct, for each party with a line of the kind's two
// document types that passes the OpenPortion condition on c. There is no date condition, and the
// COM_CODE order matches the group field; a non-empty party limits the rows to that code.
QString rptList1::query(const QString& reportId, const QString& party) {
    const Kind k = kindOf(reportId);
    QString sql =
        QStringLiteral("select distinct a.COM_CODE, a.COM_DESC_E, a.COM_DESC_C, a.COM_TEL, a.COM_FAX, "
                       "a.COM_ADDR1 , a.COM_ADDR2, a.COM_ADDR3 from COMPANY a, TRANS_MASTER b, "
                       "TRANS_PAYMENT_ITEM_QRY c where a.COM_CODE = b.COM_CODE and b.TMA_CODE = c.TMA_CODE "
                       "and %4 and a.COM_TYPE = %1 and (b.TMA_TYPE = %2 or b.TMA_TYPE = %3)")
            .arg(data::SqlText(k.partyType), data::SqlText(documents::code(k.type1)), data::SqlText(documents::code(k.type2)),
                 data::OpenPortion(QStringLiteral("c")));
    if (!party.isEmpty())
        sql += QStringLiteral(" and a.COM_CODE = %1").arg(data::SqlText(party));
    return sql + QStringLiteral(" order by a.COM_CODE");
}

namespace {

// Both sub-report callbacks capture rows, so the shared rows live as long as the report keeps the
// callbacks.
std::unique_ptr<printing::Report> statement(const ReportParameters& p, const QString& party,
                                            std::shared_ptr<SubReportRows> rows) {
    using Kind = rptList1::Kind;
    const Kind kind = rptList1::kindOf(p.reportId);

    auto report = ReportParts::newReport();
    report->title = kind.title;
    report->setQuery(rptList1::query(p.reportId, party));

    const ReportFont bold = ReportFont::sized(9, true);
    printing::ReportGroup& group =
        report->addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("COM_CODE"));
    ReportSection& h = group.header;
    h.add(ReportParts::field("fdComCode", {0, 0, 10, 10}, "COM_CODE"));
    h.items.last().visible = false;

    // The party, at the left.
    h.add(ReportItem::box(QStringLiteral("Shape1"), {0, 0, 250, 124}));
    h.add(ReportParts::label("lbl2ComType", {6, 4, 238, 13}, kind.partyCaption, bold));
    h.add(ReportParts::field("Field1", {6, 19, 238, 13}, "COM_DESC_E", "", ReportFont::sized(9.5, true)));
    h.add(ReportParts::field("Field2", {6, 33, 238, 14}, "COM_DESC_C", "", ReportFont::ming(10.5)));
    h.add(ReportParts::field("Field3", {6, 48, 238, 12}, "COM_ADDR1"));
    h.add(ReportParts::field("Field4", {6, 60, 238, 12}, "COM_ADDR2"));
    h.add(ReportParts::field("Field5", {6, 72, 238, 12}, "COM_ADDR3"));
    h.add(ReportParts::label("Label1", {6, 90, 24, 12}, QStringLiteral("Tel:")));
    h.add(ReportParts::field("Field6", {30, 90, 214, 12}, "COM_TEL"));
    h.add(ReportParts::label("Label2", {6, 104, 24, 12}, QStringLiteral("Fax:")));
    h.add(ReportParts::field("Field7", {30, 104, 214, 12}, "COM_FAX"));

    // The letterhead, the date and the title, at the right.
    const qreal x = 270, w = W - x;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    h.add(ReportParts::label("lblCorpName", {x, 0, w, 18}, data::program().CorpName,
                             ReportFont::sized(13, true), right));
    h.add(ReportParts::label("lblCorpAddr1", {x, 20, w, 12}, data::program().CorpAddr1, {}, right));
    h.add(ReportParts::label("lblCorpAddr2", {x, 32, w, 12}, data::program().CorpAddr2, {}, right));
    h.add(ReportParts::label("lblCorpAddr3", {x, 44, w, 12}, data::program().CorpAddr3, {}, right));
    h.add(ReportParts::label("Label3", {W - 230, 56, 24, 12}, QStringLiteral("Tel:")));
    h.add(ReportParts::label("lblCorpTel", {W - 206, 56, 80, 12}, data::program().CorpTel));
    h.add(ReportParts::label("Label4", {W - 118, 56, 24, 12}, QStringLiteral("Fax:")));
    h.add(ReportParts::label("lblCorpFax", {W - 94, 56, 94, 12}, data::program().CorpFax, {}, right));
    h.add(ReportParts::label("Label5", {W - 150, 74, 40, 12}, QStringLiteral("Date:")));
    h.add(ReportParts::label("lblPrintDate", {W - 110, 74, 110, 12}, ReportParts::printDate(), {}, right));
    // The title is centred in the right block with 60 points spare on each side. The thick and
    // thin rules at 100 and 104 stop 4 points short of it on both sides.
    const qreal titleLeft = x + 60, titleRight = W - 60;
    h.add(ReportParts::label("lbl2Caption", {titleLeft, 92, titleRight - titleLeft, 20},
                             QStringLiteral("Statement"), ReportFont::sized(14, true),
                             Qt::AlignHCenter | Qt::AlignTop));
    h.add(ReportParts::rule("Line1", x, 100, titleLeft - 4, 100, 1.5));
    h.add(ReportParts::rule("Line2", x, 104, titleLeft - 4, 104, 0.5));
    h.add(ReportParts::rule("Line3", titleRight + 4, 100, W, 100, 1.5));
    h.add(ReportParts::rule("Line4", titleRight + 4, 104, W, 104, 0.5));

    // The balance brought forward, below the title; it prints nothing without earlier lines.
    // Each party's statement gets its own of the sub-reports' rows, read beforehand.
    auto previous = rptList1S1::definition();
    // At each group header, the callback gives the sub-report only the current party's
    // brought-forward rows, looked up by COM_CODE.
    h.add(ReportItem::subReportAt(QStringLiteral("srptList1S1"), {x, 128, w, 18}, previous,
                                  [rows](printing::Report& sub, const printing::RowView& row) {
                                      sub.setData(rows->previous.of(
                                          row.value(QStringLiteral("COM_CODE")).toString()));
                                  }));
    // The column headings.
    h.add(ReportParts::label("Label6", {0, 156, 90, 13}, QStringLiteral("Date"), bold));
    h.add(ReportParts::label("Label7", {92, 156, 100, 13}, QStringLiteral("Invoice No."), bold));
    h.add(ReportParts::label("Label8", {194, 156, 229, 13}, QStringLiteral("Description"), bold));
    h.add(ReportParts::label("Label9", {425, 156, 98, 13}, QStringLiteral("Amount"), bold, right));
    h.add(ReportParts::rule("Line5", 0, 171, W, 171));
    h.height = 176;

    // The month's lines.
    auto lines = rptList1S2::definition();
    report->detail.name = QStringLiteral("Detail");
    // There is one detail row per party, because the main query is distinct over company columns.
    // That row carries the party's month lines through the same COM_CODE lookup.
    report->detail.add(ReportItem::subReportAt(QStringLiteral("srptList1S2"), {0, 0, W, 0}, lines,
                                               [rows](printing::Report& sub, const printing::RowView& row) {
                                                   sub.setData(rows->lines.of(
                                                       row.value(QStringLiteral("COM_CODE")).toString()));
                                               }));

    // The total amount due: what was brought forward and the month's lines, exact to the cent.
    ReportSection& f = group.footer;
    f.add(ReportParts::rule("Line6", 0, 4, W, 4));
    f.add(ReportParts::label("Label10", {283, 10, 140, 14}, QStringLiteral("Total Amount Due:"),
                             ReportFont::sized(10, true), right));
    f.add(ReportParts::label("fdTotalAmountDue", {425, 10, 98, 14}, QString(), ReportFont::sized(10, true),
                             right));
    f.height = 30;
    f.newPageAfter = true; // every party on pages of its own
    // Sums the rows that the two sub-report definitions hold when the footer formats. For example,
    // 120.50 brought forward and lines of 30.00 and -10.00 print $140.50.
    f.onFormat = [previous, lines](printing::FormatContext& c) {
        const data::Money due = sumOf(previous->data(), QStringLiteral("Expr1000")) +
                                sumOf(lines->data(), QStringLiteral("TPA_PORTION_AMOUNT"));
        c.setText(QStringLiteral("fdTotalAmountDue"),
                  printing::formatMoney(due, QStringLiteral("$#,##0.00")));
    };

    // For customers this prints "No customer has statement lines." when the main query finds no
    // party.
    ReportParts::addNoRows(*report,
                           QStringLiteral("No %1 has statement lines.").arg(kind.partyCaption.toLower()));
    return report;
}

} // namespace

Prepared rptList1::prepare(const ReportParameters& p, const QString& party) {
    // The sub-reports' rows of every party: two statements in all, whatever the party count.
    const Kind kind = kindOf(p.reportId);
    // last is the day before the first of the next month, so a 30-day month runs from day 1 to day
    // 30.
    const QDate first = ReportParameters::monthStart(p.cmbMonthL1, p.txtYearL1);
    const QDate last = first.addMonths(1).addDays(-1);
    auto rows = std::make_shared<SubReportRows>();
    // Both queries run even if the first one fails. Any error refuses the report before layout,
    // with the first query's message.
    rows->previous = byParty(rptList1S1::query(party, first, kind.type1, kind.type2), &rows->error);
    rows->lines = byParty(rptList1S2::query(party, first, last, kind.type1, kind.type2), &rows->error);
    if (!rows->error.isEmpty())
        return printing::ReportFailure{printing::ReportFailure::Reason::ReportRefused, p.reportId, {}, rows->error};
    return statement(p, party, rows);
}

// A single grouped query over every line dated up to the month's end, with no lower bound, keeps
// the parties whose exact sum is not zero, ordered by COM_CODE.
printing::ReportResult<QList<rptList1::Party>> rptList1::partiesWithBalance(const ReportParameters& p) {
    const Kind k = kindOf(p.reportId);
    const QDate last = ReportParameters::monthStart(p.cmbMonthL1, p.txtYearL1).addMonths(1).addDays(-1);
    // Brought forward and the month's lines together: every line dated up to the month's end.
    data::Cursor c = data::RunQuery(
        QStringLiteral(
            "select a.COM_CODE, a.COM_DESC_E from COMPANY a, TRANS_MASTER b, TRANS_PAYMENT_ITEM_QRY c "
            "where a.COM_CODE = b.COM_CODE and b.TMA_CODE = c.TMA_CODE and %6 and a.COM_TYPE = %1 "
            "and (b.TMA_TYPE = %2 or b.TMA_TYPE = %3) and b.TMA_DATE <= %4 "
            "group by a.COM_CODE, a.COM_DESC_E having %5 <> 0 order by a.COM_CODE")
            .arg(data::SqlText(k.partyType), data::SqlText(documents::code(k.type1)), data::SqlText(documents::code(k.type2)),
                 ReportParts::sqlDate(last), ReportParts::exactSum(QStringLiteral("c.TPA_PORTION_AMOUNT")),
                 data::OpenPortion(QStringLiteral("c"))));
    // A failed query becomes a refused-report failure that carries the cursor's error text.
    if (!c.ok())
        return printing::ReportFailure{printing::ReportFailure::Reason::ReportRefused, p.reportId, {}, c.error()};
    QList<Party> out;
    for (; !c.eof(); c.next())
        out << Party{c.field(0).toString(), c.field(1).toString()};
    return out;
}

} // namespace reports
