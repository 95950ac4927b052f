#pragma once

#include "printing/FormatContext.h"
#include "printing/Report.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace trading {

// What the printed documents share: the items they are drawn with, the letterhead, the party and
// document boxes of the page header, the column headings and the item lines, the signature block,
// and the checks that tell the user why a document cannot be printed. The printouts are built on
// it (privately: they use its pieces, they are not one).
class DocumentPrintout {
public:
    // The width between the margins of A4, in points.
    static constexpr qreal Width = 523;
    static constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;

    // The report items by name, column and format as written in the definitions.
    static printing::ReportItem label(const char* name, const QRectF& rect, const QString& text,
                                      const printing::ReportFont& font = {},
                                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static printing::ReportItem field(const char* name, const QRectF& rect, const char* column,
                                      const char* format = "", const printing::ReportFont& font = {},
                                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static printing::ReportItem rule(const char* name, qreal x1, qreal y1, qreal x2, qreal y2,
                                     qreal width = 0.75);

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

    // Sets the company profile labels that the report has (lblCorpName, lblCorpAddr1 ...).
    static void setCompanyProfile(printing::Report& report);
    // The main window's icon, or the program's own when there is none (tests, tools).
    static QIcon windowIcon();

    // Why a stored document cannot be printed: it does not exist, it has no party, or it is of
    // another kind than allowed; std::nullopt when it can. type receives the stored type.
    static std::optional<QString> checkDocument(const QString& code, const QStringList& allowedTypes,
                                                QString* type);
    // Runs the report; a query that finds no line gives the message for a document without lines.
    static std::optional<printing::ReportDocument> run(printing::Report& report, const QString& code,
                                                       QString* error);

    // Shows a laid-out printout in the preview over parent, or hands it to viewer where a test
    // set one; without a printout, tells the user why.
    using Viewer = std::function<void(printing::ReportDocument&)>;
    static void show(std::optional<printing::ReportDocument> doc, const QString& error, QWidget* parent,
                     const Viewer& viewer);

    // Shared texts in the running language.
    static QString text(const char* english, const char* chinese);
};

} // namespace trading
