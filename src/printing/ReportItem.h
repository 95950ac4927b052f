#pragma once

#include "printing/ReportFont.h"

#include <QLineF>
#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

namespace printing {

class Report;
class RowView;

// One thing a section holds, placed in points from the section's top left.
struct ReportItem {
    enum class Kind {
        Label,      // fixed text, set by the definition or at report start
        Field,      // a query column (or a summary of it) under an output format
        Line,       // a rule from rect's top left to its bottom right
        Box,        // a frame
        PageNumber, // "%1" the page number, "%2" the page count, resolved after layout
        SubReport,  // another report laid out in this place for each instance of the section
    };
    enum class Summary { None, Sum, Count };
    enum class SummaryScope { Group, Report };

    Kind kind = Kind::Label;
    QString name;
    QRectF rect;
    QString text;   // a label's caption, a field's text once bound, a page number's pattern
    QString column; // the query column of a field
    QString format; // the output format of a field
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool visible = true;
    bool wordWrap = true; // text breaks into lines at the box width
    bool canGrow = false; // the box (and its section) grows to show every line; else cut at the box
    qreal lineWidth = 0.75;

    // A field that sums or counts its column over the section's group (the innermost group of a
    // detail, or summaryGroup when named) or over the whole report; running: up to this row.
    Summary summary = Summary::None;
    SummaryScope summaryScope = SummaryScope::Group;
    QString summaryGroup;
    bool runningSummary = false;

    // A sub-report: subReportData gives it its rows for the parent's current row (sets a query
    // or data on it) before it is laid out in rect's place and width.
    std::shared_ptr<Report> subReport;
    std::function<void(Report& sub, const RowView& parentRow)> subReportData;

    static ReportItem label(const QString& name, const QRectF& rect, const QString& text,
                            const ReportFont& font = {},
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static ReportItem field(const QString& name, const QRectF& rect, const QString& column,
                            const QString& format = {}, const ReportFont& font = {},
                            Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);
    static ReportItem line(const QString& name, const QLineF& line, qreal width = 0.75);
    static ReportItem box(const QString& name, const QRectF& rect, qreal width = 0.75);
    static ReportItem pageNumber(const QString& name, const QRectF& rect, const QString& pattern,
                                 const ReportFont& font = {}, Qt::Alignment alignment = Qt::AlignHCenter);
    static ReportItem subReportAt(const QString& name, const QRectF& rect, std::shared_ptr<Report> report,
                                  std::function<void(Report&, const RowView&)> data);
};

} // namespace printing
