#pragma once

#include "documents/DocType.h"
#include "printing/FormatContext.h"
#include "printing/Report.h"
#include "printing/ReportParts.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace trading {

// What the printed documents share: the items they are drawn with, the letterhead, the party and
// document boxes of the page header, the column headings and the item lines, the signature block,
// and the checks that tell the user why a document cannot be printed. The printouts are built on
// it (privately: they use its pieces, they are not one).
class DocumentPrintout : public printing::ReportParts {
public:
    // A report on A4 with the page header, headings (repeated on every page) and detail lines;
    // the caller adds the group footer and page footer. title and code labels are named by the
    // caller (lbl2Quotation/lblTmaNo or lbl2Invoice/lbl2InvoiceNo); the person label is Label3.
    static std::unique_ptr<printing::Report> layout(const QString& titleLabel, const QString& codeLabel,
                                                    const QString& partyLabel, const QString& priceLabel);

    // The letterhead: company name, address lines, Tel: and Fax: at the top left.
    static void addLetterhead(printing::ReportSection& section);
    // The party box (Shape1) at the given top: the party label, both names, the address, Tel:,
    // Fax: and Attention: bound to attentionColumn.
    static void addPartyBox(printing::ReportSection& section, qreal top, const QString& partyLabel,
                            const QString& attentionColumn);
    // The document box (Shape2): number, date and the person who saved it.
    static void addDocumentBox(printing::ReportSection& section, qreal top, const QString& codeLabel,
                               const QString& codeColumn, const QString& dateColumn,
                               const QString& personLabel, const QString& personColumn);
    // The signature block on the right of a page footer, with the page number below the rule.
    static void addSignature(printing::ReportSection& footer, const QString& behalfLabel,
                             const QString& corpNameLabel);

    // The statement that reads a stored document with its lines in their order, its products and
    // its party; a printout names the currency column it shows and what it reads besides.
    static QString documentQuery(const QString& code, const char* currencyColumn, const QString& moreColumns = {},
                                 const QString& moreTables = {}, const QString& moreConditions = {});

    // "Remarks:" at the left of y and the remark (Field24, from column) beside it, as long as it runs.
    static void addRemarks(printing::ReportSection& section, const char* labelName, qreal labelWidth, qreal y,
                           const char* column);

    // Sets the company profile labels that the report has (lblCorpName, lblCorpAddr1 ...).
    static void setCompanyProfile(printing::Report& report);

    // The stored type of a document that can be printed; why it cannot otherwise: it does not
    // exist, it has no party, or it is of another type than allowed.
    static printing::ReportResult<documents::DocType> checkDocument(const QString& code,
                                                                    const QList<documents::DocType>& allowed);
    // A printout with its rows read, ready to lay out.
    using Prepared = printing::ReportResult<std::unique_ptr<printing::Report>>;
    // Runs the report's start and reads its rows; a query that finds no line fails as a document
    // without lines, one the database refuses with the given reason.
    static Prepared readRows(std::unique_ptr<printing::Report> report, const QString& code,
                             printing::ReportFailure::Reason refused = printing::ReportFailure::Reason::DocumentRefused);
    // Lays a prepared printout out, every page at once.
    static printing::ReportResult<printing::ReportDocument> layOut(Prepared report);

    // Shows a printout in the preview over parent, which shows the first page while the rest is
    // laid out, or hands it laid out to viewer where a test set one; without a printout, tells
    // the user why.
    using Viewer = std::function<void(printing::ReportDocument&)>;
    static void show(Prepared report, QWidget* parent, const Viewer& viewer);
};

} // namespace trading
