#pragma once

#include "printing/Report.h"

#include <QDate>
#include <QString>
#include <optional>

namespace reports {

// What the report layouts share: the heading between double rules, boxes of labels, page
// numbering, the line that says a report found nothing, and the SQL pieces of their queries.
class ReportParts {
public:
    static constexpr qreal Width = 523; // A4 between half-inch margins, in points

    static printing::ReportItem label(const char* name, const QRectF& rect, const QString& text,
                                      const printing::ReportFont& font = {},
                                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static printing::ReportItem field(const char* name, const QRectF& rect, const char* column,
                                      const char* format = "", const printing::ReportFont& font = {},
                                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static printing::ReportItem rule(const char* name, qreal x1, qreal y1, qreal x2, qreal y2,
                                     qreal width = 0.75);

    // lbl2Heading centred at y with double rules to its left and right; its height.
    static qreal addHeading(printing::ReportSection& section, qreal y, const QString& text,
                            const char* name = "lbl2Heading");
    // A rule and "{page} of {pages}" centred below it.
    static void addPageNumbering(printing::ReportSection& footer);
    // A line in the report footer that shows only when the report has no rows.
    static void addNoRows(printing::Report& report, const QString& text = {});

    // Lays the report out; a failing query gives nothing and a message for the user.
    static std::optional<printing::ReportDocument> run(printing::Report& report, QString* error);

    // A new report with the window title of the reports (the data file's name) and icon.
    static std::unique_ptr<printing::Report> newReport();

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

} // namespace reports
