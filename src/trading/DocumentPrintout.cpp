/*
 * Assembles the shared layout of printed trade documents and the steps that take one from a stored
 * code to a shown printout. layout builds the page header from the letterhead, party and document
 * boxes, then a repeating heading group and the detail band; callers add the footers.
 * documentQuery supplies the rows. The print path runs checkDocument, readRows, then layOut or
 * show. Each step returns a ReportResult, and a failure is passed along unchanged so later steps
 * stop early.
 */
#include "trading/DocumentPrintout.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "printing/BackgroundLayout.h"
#include "printing/ReportLayout.h"
#include "printing/ReportPreview.h"
#include "ui/Prompt.h"

#include <QWidget>

using printing::ReportFont;
using printing::ReportItem;
using printing::ReportSection;

namespace trading {

// The corporate labels start empty and are filled by name in setCompanyProfile, so these object
// names must match the names used there.
void DocumentPrintout::addLetterhead(ReportSection& s) {
    s.add(label("lblCorpName", {0, 0, 320, 22}, QString(), ReportFont::sized(15, true)));
    s.add(label("lblCorpAddr1", {0, 24, 320, 12}, QString()));
    s.add(label("lblCorpAddr2", {0, 36, 320, 12}, QString()));
    s.add(label("lblCorpAddr3", {0, 48, 320, 12}, QString()));
    s.add(label("Label8", {0, 60, 24, 12}, QStringLiteral("Tel:")));
    s.add(label("lblCorpTel", {24, 60, 130, 12}, QString()));
    s.add(label("Label9", {160, 60, 24, 12}, QStringLiteral("Fax:")));
    s.add(label("lblCorpFax", {184, 60, 136, 12}, QString()));
}

void DocumentPrintout::addPartyBox(ReportSection& s, qreal top, const QString& partyLabel,
                                   const QString& attentionColumn) {
    // Every item is placed relative to top, so the box moves as a unit. Its 120-high frame holds
    // contents that end at y+113.
    const qreal y = top;
    s.add(ReportItem::box(QStringLiteral("Shape1"), {0, y, 290, 120}));
    s.add(ReportItem::label(partyLabel, {6, y + 4, 278, 13}, QString(), ReportFont::sized(9, true)));
    // Field5 to Field11 bind the COMPANY columns that documentQuery selects.
    s.add(field("Field5", {6, y + 18, 278, 13}, "COM_DESC_E", "", ReportFont::sized(9.5, true)));
    s.add(field("Field6", {6, y + 31, 278, 14}, "COM_DESC_C", "", ReportFont::ming(10.5)));
    s.add(field("Field9", {6, y + 46, 278, 12}, "COM_ADDR1"));
    s.add(field("Field10", {6, y + 58, 278, 12}, "COM_ADDR2"));
    s.add(field("Field11", {6, y + 70, 278, 12}, "COM_ADDR3"));
    s.add(label("Label6", {6, y + 86, 26, 12}, QStringLiteral("Tel:")));
    s.add(field("Field7", {32, y + 86, 104, 12}, "COM_TEL"));
    s.add(label("Label7", {142, y + 86, 26, 12}, QStringLiteral("Fax:")));
    s.add(field("Field8", {168, y + 86, 116, 12}, "COM_FAX"));
    s.add(label("Label10", {6, y + 101, 58, 12}, QStringLiteral("Attention:")));
    s.add(ReportItem::field(QStringLiteral("Field4"), {64, y + 101, 220, 12}, attentionColumn));
}

void DocumentPrintout::addDocumentBox(ReportSection& s, qreal top, const QString& codeLabel,
                                      const QString& codeColumn, const QString& dateColumn,
                                      const QString& personLabel, const QString& personColumn) {
    // The box starts 10 units right of the 290-wide party box and takes whatever of Width remains
    // past x = 300.
    const qreal y = top, x = 300, w = Width - 300;
    const ReportFont bold = ReportFont::sized(9, true);
    s.add(ReportItem::box(QStringLiteral("Shape2"), {x, y, w, 120}));
    s.add(ReportItem::label(codeLabel, {x + 6, y + 10, 112, 13}, QString()));
    // Value fields start at x+118, after a 112-wide caption, and stop 4 units short of the right
    // edge (w-122).
    s.add(ReportItem::field(QStringLiteral("Field1"), {x + 118, y + 10, w - 122, 13}, codeColumn, QString(),
                            bold));
    // Rules at y+40 and y+80 split the box into three 40-high bands: number, date and person.
    s.add(rule("Line3", x, y + 40, x + w, y + 40));
    s.add(label("Label4", {x + 6, y + 50, 112, 13}, QStringLiteral("Date:")));
    // The format string is handed to the report engine's own date formatting.
    s.add(ReportItem::field(QStringLiteral("Field2"), {x + 118, y + 50, w - 122, 13}, dateColumn,
                            QStringLiteral("dd mmmm, yyyy")));
    s.add(rule("Line4", x, y + 80, x + w, y + 80));
    // Here the object name is Label3 and personLabel is its caption; layout passes an empty
    // caption.
    s.add(ReportItem::label(QStringLiteral("Label3"), {x + 6, y + 90, 112, 13}, personLabel));
    s.add(ReportItem::field(QStringLiteral("Field3"), {x + 118, y + 90, w - 122, 13}, personColumn));
}

void DocumentPrintout::addSignature(ReportSection& f, const QString& behalfLabel,
                                    const QString& corpNameLabel) {
    // Both names come from the caller. The company-name label starts empty and is filled by name
    // later.
    f.add(ReportItem::label(behalfLabel, {303, 4, 220, 12}, QStringLiteral("For and On Behalf of")));
    f.add(ReportItem::label(corpNameLabel, {303, 16, 220, 13}, QString(), ReportFont::sized(9, true)));
    f.add(rule("Line6", 303, 50, Width, 50));
    f.add(label("Label27", {303, 53, 220, 12}, QStringLiteral("Authorized Signature & Company Chop")));
    // A thin rule at 70 separates the signature from the page number. The footer height of 84
    // covers the number's bottom edge at 72+10.
    f.add(rule("Line9", 0, 70, Width, 70, 0.5));
    f.add(ReportItem::pageNumber(QStringLiteral("lblPageNumber"), {0, 72, Width, 10},
                                 QStringLiteral("Page %1 of %2"), ReportFont::sized(7)));
    f.height = 84;
}

std::unique_ptr<printing::Report> DocumentPrintout::layout(const QString& titleLabel,
                                                           const QString& codeLabel,
                                                           const QString& partyLabel,
                                                           const QString& priceLabel) {
    auto report = std::make_unique<printing::Report>();
    ReportSection& header = report->pageHeader;
    header.name = QStringLiteral("PageHeader");
    addLetterhead(header);
    // The title takes the width right of the 320-wide letterhead and is right-aligned against the
    // page edge.
    header.add(ReportItem::label(titleLabel, {320, 0, Width - 320, 26}, QString(),
                                 ReportFont::sized(18, true), Right));
    // A thick rule and a thin rule, three units apart, close the letterhead below its last line,
    // which ends at 60+12.
    header.add(rule("Line1", 0, 76, Width, 76, 1.5));
    header.add(rule("Line2", 0, 79, Width, 79, 0.5));
    // Both boxes start at 88 and end at 208. The header height of 216 leaves a gap of 8 below
    // them.
    addPartyBox(header, 88, partyLabel, QStringLiteral("TMA_ATTENTION_TO"));
    addDocumentBox(header, 88, codeLabel, QStringLiteral("TMA_CODE"), QStringLiteral("TMA_DATE"), QString(),
                   QStringLiteral("TMA_USER"));
    header.height = 216;

    // The headings head the lines on every page; the totals follow the last line only.
    printing::ReportGroup& lines = report->addGroup(QStringLiteral("GroupHeader1"));
    lines.repeatHeader = true;
    ReportSection& headings = lines.header;
    const ReportFont bold = ReportFont::sized(8.5, true);
    // Heading positions and widths match the detail fields column for column; for example, Qty is
    // at 272 with width 44 in both.
    headings.add(label("Label16", {0, 4, 24, 13}, QStringLiteral("No."), bold));
    headings.add(label("Label11", {26, 4, 62, 13}, QStringLiteral("Item Code"), bold));
    headings.add(label("Label12", {90, 4, 180, 13}, QStringLiteral("Description"), bold));
    headings.add(label("Label13", {272, 4, 44, 13}, QStringLiteral("Qty"), bold, Right));
    // priceLabel is the object name of the unit-price heading, so a caller can set its text by
    // name.
    headings.add(ReportItem::label(priceLabel, {318, 4, 66, 13}, QStringLiteral("Unit Price"), bold, Right));
    headings.add(label("Label17", {386, 4, 50, 13}, QStringLiteral("Disc. (%)"), bold, Right));
    headings.add(label("Label15", {438, 4, 85, 13}, QStringLiteral("Sub Total"), bold, Right));
    headings.add(rule("Line5", 0, 19, Width, 19));
    headings.height = 22;

    ReportSection& detail = report->detail;
    detail.name = QStringLiteral("Detail");
    detail.add(field("Field12", {0, 1, 24, 12}, "TIT_SEQ_NO", "0"));
    detail.add(field("Field13", {26, 1, 62, 12}, "PRO_CODE"));
    ReportItem description = field("Field14", {90, 1, 180, 12}, "PRO_DESC");
    // canGrow lets a long description grow downward beyond the 15-high band instead of being cut.
    description.canGrow = true;
    detail.add(description);
    detail.add(field("Field15", {272, 1, 44, 12}, "TIT_QTY", "#,##0", {}, Right));
    detail.add(field("Field16", {318, 1, 66, 12}, "TIT_UNIT_PRICE", "#,##0.00", {}, Right));
    detail.add(field("fd_discount_percent", {386, 1, 50, 12}, "TIT_DISCOUNT_PERCENT", "0.##", {}, Right));
    detail.add(field("Field17", {438, 1, 85, 12}, "TIT_SUB_TOTAL", "$#,##0.00", {}, Right));
    detail.height = 15;
    // Lines without discount show none.
    detail.onFormat = [](printing::FormatContext& c) {
        if (data::NumericText(c.text(QStringLiteral("fd_discount_percent"))) == QLatin1String("0"))
            c.setText(QStringLiteral("fd_discount_percent"), QString());
    };

    // The page footer is only named here. The caller fills it, typically through addSignature,
    // which also sets its height.
    report->pageFooter.name = QStringLiteral("PageFooter");
    report->icon = windowIcon();
    return report;
}

void DocumentPrintout::addRemarks(ReportSection& s, const char* labelName, qreal labelWidth, qreal y,
                                  const char* column) {
    s.add(label(labelName, {0, y, labelWidth, 12}, QStringLiteral("Remarks:"), ReportFont::sized(9, true)));
    // The remark starts two units right of the caller-sized label and runs to the page width.
    const qreal x = labelWidth + 2;
    ReportItem remark = field("Field24", {x, y, Width - x, 12}, column, "");
    remark.canGrow = true;
    s.add(remark);
}

// The five arg slots are filled in order. moreColumns and moreTables are pasted directly after
// fixed lists, so each must begin with a comma. moreConditions is pasted before "and a.TMA_CODE",
// so it must begin with " and". Only code is escaped.
QString DocumentPrintout::documentQuery(const QString& code, const char* currencyColumn,
                                        const QString& moreColumns, const QString& moreTables,
                                        const QString& moreConditions) {
    // Lines print in the order they were entered; sequence numbers are "001", "002" ... and
    // may pass 999, so they are compared as numbers. The order is set outside the distinct
    // select, where a server accepts a key that is not a column of it.
    return QStringLiteral("select * from (select distinct a.TMA_CODE, a.TMA_DATE, a.TMA_USER, a.TMA_REF_NO, a.TMA_ATTENTION_TO, "
                          "a.%1, a.TMA_PAY_TERM, a.TMA_GROSS_TOTAL, a.TMA_PERCENT_OFF, a.TMA_NET_TOTAL, "
                          "a.TMA_REMARK, b.TIT_SEQ_NO, c.PRO_CODE, c.PRO_DESC, b.TIT_QTY, b.TIT_UNIT_PRICE, "
                          "b.TIT_DISCOUNT_PERCENT, b.TIT_SUB_TOTAL, d.COM_DESC_E, d.COM_DESC_C, d.COM_TEL, "
                          "d.COM_FAX, d.COM_ADDR1, d.COM_ADDR2, d.COM_ADDR3%2 "
                          "from TRANS_MASTER a, TRANS_ITEM b, PRODUCT c, COMPANY d%3 "
                          "where a.TMA_CODE = b.TMA_CODE and b.PRO_CODE = c.PRO_CODE and a.COM_CODE = d.COM_CODE%4 "
                          "and a.TMA_CODE = %5) q order by cast(q.TIT_SEQ_NO as integer), q.TIT_SEQ_NO")
        .arg(QLatin1String(currencyColumn), moreColumns, moreTables, moreConditions, data::SqlText(code));
}

void DocumentPrintout::setCompanyProfile(printing::Report& report) {
    // Copies the six company profile values from the program settings into the letterhead labels
    // by name.
    const data::ProgramValues& p = data::program();
    report.setText(QStringLiteral("lblCorpName"), p.CorpName);
    report.setText(QStringLiteral("lblCorpAddr1"), p.CorpAddr1);
    report.setText(QStringLiteral("lblCorpAddr2"), p.CorpAddr2);
    report.setText(QStringLiteral("lblCorpAddr3"), p.CorpAddr3);
    report.setText(QStringLiteral("lblCorpTel"), p.CorpTel);
    report.setText(QStringLiteral("lblCorpFax"), p.CorpFax);
}

printing::ReportResult<documents::DocType>
DocumentPrintout::checkDocument(const QString& code, const QList<documents::DocType>& allowed) {
    using printing::ReportFailure;
    using Reason = ReportFailure::Reason;
    // One query returns the type, the party code and the count of COMPANY rows matching that code.
    // A party code pointing at no company is therefore caught without a second query.
    data::Cursor c = data::RunQuery(
        QStringLiteral(
            "select m.TMA_TYPE, m.COM_CODE, (select count(*) from COMPANY d where d.COM_CODE = m.COM_CODE) "
            "from TRANS_MASTER m where m.TMA_CODE = %1")
            .arg(data::SqlText(code)));
    // A query failure carries the database error as DocumentRefused. No row at all means
    // DocumentMissing.
    if (!c.ok())
        return ReportFailure{Reason::DocumentRefused, code, {}, c.error()};
    if (c.eof())
        return ReportFailure{Reason::DocumentMissing, code, {}, {}};
    // The stored type is trimmed before parsing. A type that does not parse is treated like one
    // outside allowed.
    const std::optional<documents::DocType> type = documents::parseDocType(c.field(0).toString().trimmed());
    if (!type || !allowed.contains(*type))
        return ReportFailure{Reason::WrongDocument, code, {}, {}};
    // A null party code and a company count of zero both mean there is no party to print.
    if (c.field(1).isNull() || c.field(2).toInteger() == 0)
        return ReportFailure{Reason::NoParty, code, {}, {}};
    return *type;
}

DocumentPrintout::Prepared DocumentPrintout::readRows(std::unique_ptr<printing::Report> report, const QString& code,
                                                     printing::ReportFailure::Reason refused) {
    using printing::ReportFailure;
    QString error;
    // The error text from the background read is passed on under the caller's reason.
    if (!printing::BackgroundLayout::readRows(*report, &error))
        return ReportFailure{refused, {}, {}, error};
    // Zero rows is reported as NoLines with the code, which keeps it distinct from a refused
    // query.
    if (report->data().isEmpty())
        return ReportFailure{ReportFailure::Reason::NoLines, code, {}, {}};
    return report;
}

printing::ReportResult<printing::ReportDocument> DocumentPrintout::layOut(Prepared report) {
    // A failed preparation returns its own failure untouched.
    if (!report)
        return report.failure();
    // The rows are read: only the layout is left.
    printing::ReportDocument doc;
    QString error;
    // A layout error comes back as DocumentRefused, carrying no code.
    if (!printing::ReportLayout(**report).layout(&doc, &error))
        return printing::ReportFailure{printing::ReportFailure::Reason::DocumentRefused, {}, {}, error};
    return doc;
}

void DocumentPrintout::show(Prepared report, QWidget* parent, const Viewer& viewer) {
    // With a viewer set, the whole layout runs here and the viewer receives the finished document.
    // A failure at either step is shown as a message instead.
    if (viewer) {
        printing::ReportResult<printing::ReportDocument> doc = layOut(std::move(report));
        if (!doc)
            ui::prompt().ok(doc.message());
        else
            viewer(*doc);
        return;
    }
    if (!report) {
        ui::prompt().ok(report.message());
        return;
    }
    // The preview takes ownership of the report and shows its later errors through the same OK
    // prompt.
    printing::ReportPreview::preview(
        std::move(*report), [](const QString& m) { ui::prompt().ok(m); }, parent);
}

} // namespace trading
