/*
 * Supplies the building blocks the report definitions share. These are item factories taking
 * Latin-1 names, a centred heading between double rules, a page-number footer, and a report footer
 * shown only when no row was found. There are also a new report carrying the program's data file
 * name and window icon, a run laid out into a whole document, and helpers that turn dates and
 * codes into display text or SQL fragments.
 */
#include "printing/ReportParts.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "printing/FormatContext.h"
#include "printing/OutputFormat.h"
#include "ui/Placement.h"

#include <QWidget>

namespace printing {

ReportItem ReportParts::label(const char* name, const QRectF& rect, const QString& text,
                              const ReportFont& font, Qt::Alignment alignment) {
    return ReportItem::label(QString::fromLatin1(name), rect, text, font, alignment);
}

ReportItem ReportParts::field(const char* name, const QRectF& rect, const char* column, const char* format,
                              const ReportFont& font, Qt::Alignment alignment) {
    return ReportItem::field(QString::fromLatin1(name), rect, QString::fromLatin1(column),
                             QString::fromLatin1(format), font, alignment);
}

ReportItem ReportParts::rule(const char* name, qreal x1, qreal y1, qreal x2, qreal y2, qreal width) {
    return ReportItem::line(QString::fromLatin1(name), QLineF(x1, y1, x2, y2), width);
}

// The 400-point text box is centred, with left = (Width - 400) / 2. On each side a 1.5-wide rule
// at y+8 and a 0.5-wide rule at y+12 stop 6 short of the box. The returned 22 is the vertical
// space the heading takes.
qreal ReportParts::addHeading(ReportSection& s, qreal y, const QString& text, const char* name) {
    const qreal textWidth = 400, left = (Width - textWidth) / 2, right = left + textWidth;
    s.add(label(name, {left, y, textWidth, 20}, text, ReportFont::sized(13, true),
                Qt::AlignHCenter | Qt::AlignTop));
    s.add(rule("Line1", 0, y + 8, left - 6, y + 8, 1.5));
    s.add(rule("Line3", 0, y + 12, left - 6, y + 12, 0.5));
    s.add(rule("Line2", right + 6, y + 8, Width, y + 8, 1.5));
    s.add(rule("Line4", right + 6, y + 12, Width, y + 12, 0.5));
    return 22;
}

// The page-number item fills "%1 of %2" with the page and the page count.
void ReportParts::addPageNumbering(ReportSection& footer) {
    footer.name = QStringLiteral("PageFooter");
    footer.add(rule("LinePageFooter", 0, 4, Width, 4, 0.5));
    footer.add(ReportItem::pageNumber(QStringLiteral("lblPageNumber"), {0, 7, Width, 12},
                                      QStringLiteral("%1 of %2"), ReportFont::sized(8)));
    footer.height = 22;
}

void ReportParts::addNoRows(Report& report, const QString& text) {
    ReportSection& f = report.reportFooter;
    f.name = QStringLiteral("ReportFooter");
    f.add(label("lblNoRows", {0, 12, Width, 14},
                text.isEmpty() ? QStringLiteral("Nothing to report: no records match the chosen parameters.")
                               : text,
                ReportFont::sized(10, true), Qt::AlignHCenter | Qt::AlignTop));
    f.height = 30;
    // With at least one row, the last row is valid and the footer hides itself, so the text shows
    // only for an empty result.
    f.onFormat = [](FormatContext& c) {
        // The footer's row is the last one; there is none when nothing was found.
        if (c.row().isValid())
            c.hideSection();
    };
}

std::unique_ptr<Report> ReportParts::newReport() {
    auto report = std::make_unique<Report>();
    report->title = data::program().DataFileName;
    report->icon = windowIcon();
    return report;
}

// The main window's icon when there is one, otherwise the bundled resource icon.
QIcon ReportParts::windowIcon() {
    if (QWidget* main = ui::MainWindow())
        return main->windowIcon();
    return QIcon(QStringLiteral(":/resources/quel.png"));
}

// The caller chooses which reason a refused run is reported under.
ReportResult<ReportDocument> ReportParts::layOut(Report& report, ReportFailure::Reason refused) {
    ReportDocument doc;
    QString failure;
    if (!report.run(&doc, &failure))
        return ReportFailure{refused, {}, {}, failure};
    return doc;
}

QString ReportParts::printDate() {
    return longDate(QDate::currentDate());
}

QString ReportParts::longDate(const QDate& date) {
    return formatDate(QDateTime(date, QTime(0, 0)), QStringLiteral("MMMM dd, yyyy"));
}

QString ReportParts::sqlDate(const QDate& date) {
    return data::SqlDate(date);
}

// The wildcard defaults to "%" when the program sets none. A code equal to it is quoted as plain
// text, so it keeps its wildcard meaning and matches every value; any other code goes through
// data::SqlLike.
QString ReportParts::codeLike(const QString& column, const QString& code) {
    const QString all = data::program().Wildcard.isEmpty() ? QStringLiteral("%") : data::program().Wildcard;
    if (code == all)
        return column + QStringLiteral(" like ") + data::SqlText(all);
    return column + QStringLiteral(" like ") + data::SqlLike(code, false, false);
}

// Each value is rounded to four decimals as an integer before summing, so the addition is exact.
// For example, 1.23456 becomes 12346 and divides back to 1.2346.
QString ReportParts::exactSum(const QString& expression) {
    return QStringLiteral("(sum(cast(round((%1) * 10000) as bigint)) / 10000.0)").arg(expression);
}

} // namespace printing
