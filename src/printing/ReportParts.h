#pragma once

#include "printing/Report.h"
#include "printing/ReportFailure.h"

#include <QDate>
#include <QString>
#include <optional>

namespace printing {

// What every report and printed document is built from: its items by name, column and format
// as written in the definitions, the heading between double rules, page numbering, the line
// that says a report found nothing, the window icon, dates as printed and the SQL pieces of
// their queries.
class ReportParts {
public:
    static constexpr qreal Width = 523; // A4 between half-inch margins, in points
    static constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignTop;

    static ReportItem label(const char* name, const QRectF& rect, const QString& text, const ReportFont& font = {},
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static ReportItem field(const char* name, const QRectF& rect, const char* column, const char* format = "",
                            const ReportFont& font = {}, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static ReportItem rule(const char* name, qreal x1, qreal y1, qreal x2, qreal y2, qreal width = 0.75);

    // lbl2Heading centred at y with double rules to its left and right; its height.
    static qreal addHeading(ReportSection& section, qreal y, const QString& text, const char* name = "lbl2Heading");
    // A rule and "{page} of {pages}" centred below it.
    static void addPageNumbering(ReportSection& footer);
    // A line in the report footer that shows only when the report has no rows.
    static void addNoRows(Report& report, const QString& text = {});

    // Lays the report out; a query the database refuses gives a failure of the given reason.
    static ReportResult<ReportDocument> layOut(Report& report,
                                               ReportFailure::Reason refused = ReportFailure::Reason::ReportRefused);

    // A new report with the window title of the reports (the data file's name) and icon.
    static std::unique_ptr<Report> newReport();
    // The main window's icon, or the program's own when there is none (tests, tools).
    static QIcon windowIcon();

    // Today as the reports print it ("March 02, 1999").
    static QString printDate();
    static QString longDate(const QDate& date);
    // A date as a query's literal.
    static QString sqlDate(const QDate& date);
    // column LIKE the chosen code, where the all-items code "%" matches everything and any other
    // code matches itself only.
    static QString codeLike(const QString& column, const QString& code);
    // The sum of a money column counted in ten-thousandths, so that many rows add up exactly.
    static QString exactSum(const QString& expression);
};

} // namespace printing
