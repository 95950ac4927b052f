/*
 * Factories that build each kind of report item from the defaults. A field and a page number start
 * as a label and then change kind, so they share its name, rect, font and alignment handling.
 */
#include "printing/ReportItem.h"

#include "printing/Report.h"

namespace printing {

ReportItem ReportItem::label(const QString& name, const QRectF& rect, const QString& text,
                             const ReportFont& font, Qt::Alignment alignment) {
    ReportItem item;
    item.kind = Kind::Label;
    item.name = name;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    return item;
}

ReportItem ReportItem::field(const QString& name, const QRectF& rect, const QString& column,
                             const QString& format, const ReportFont& font, Qt::Alignment alignment) {
    // The text starts empty; it is set when the field is bound to a row.
    ReportItem item = label(name, rect, QString(), font, alignment);
    item.kind = Kind::Field;
    item.column = column;
    item.format = format;
    return item;
}

ReportItem ReportItem::line(const QString& name, const QLineF& line, qreal width) {
    ReportItem item;
    item.kind = Kind::Line;
    item.name = name;
    // The rect runs from the first point to the second and may have a negative width or height, so
    // the ends keep their order.
    item.rect = QRectF(line.p1(), line.p2());
    item.lineWidth = width;
    return item;
}

ReportItem ReportItem::box(const QString& name, const QRectF& rect, qreal width) {
    ReportItem item;
    item.kind = Kind::Box;
    item.name = name;
    item.rect = rect;
    item.lineWidth = width;
    return item;
}

ReportItem ReportItem::pageNumber(const QString& name, const QRectF& rect, const QString& pattern,
                                  const ReportFont& font, Qt::Alignment alignment) {
    ReportItem item = label(name, rect, pattern, font, alignment);
    item.kind = Kind::PageNumber;
    // A page number stays on one line, since its pattern is only resolved after layout.
    item.wordWrap = false;
    return item;
}

ReportItem ReportItem::subReportAt(const QString& name, const QRectF& rect, std::shared_ptr<Report> report,
                                   std::function<void(Report&, const RowView&)> data) {
    ReportItem item;
    item.kind = Kind::SubReport;
    item.name = name;
    item.rect = rect;
    // The report is shared, not copied; each instance of the section fills its rows again through
    // data.
    item.subReport = std::move(report);
    item.subReportData = std::move(data);
    return item;
}

} // namespace printing
