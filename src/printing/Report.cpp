/*
 * Holds a report's definition: five fixed sections, any number of groups with a header and footer
 * each, and a data source that is either an SQL query or rows set directly. run() first calls
 * onReportStart, so the hook can still change items or the query. It then fetches rows and hands
 * the report to ReportLayout, which fills a ReportDocument or streams pages to a PageSink.
 */
#include "printing/Report.h"

#include "printing/ReportLayout.h"

namespace printing {

// Section kinds are fixed here; layout tells the sections apart by kind.
Report::Report() {
    reportHeader.kind = ReportSection::Kind::ReportHeader;
    pageHeader.kind = ReportSection::Kind::PageHeader;
    detail.kind = ReportSection::Kind::Detail;
    pageFooter.kind = ReportSection::Kind::PageFooter;
    reportFooter.kind = ReportSection::Kind::ReportFooter;
}

// The query runs on each run() call, replacing the current rows.
void Report::setQuery(const QString& sql, data::Database* db) {
    m_sql = sql;
    m_db = db;
}

// Clearing the query makes fetch() keep these rows.
void Report::setData(DataSet rows) {
    m_sql.clear();
    m_db = nullptr;
    m_data = std::move(rows);
}

// Header and footer names are the group name plus "Header" or "Footer". Example: group "Customer"
// gives "CustomerHeader".
ReportGroup& Report::addGroup(const QString& name, const QString& breakColumn) {
    ReportGroup group;
    group.name = name;
    group.breakColumn = breakColumn;
    group.header.kind = ReportSection::Kind::GroupHeader;
    group.header.name = name + QLatin1String("Header");
    group.footer.kind = ReportSection::Kind::GroupFooter;
    group.footer.name = name + QLatin1String("Footer");
    // The reference points into groups; another addGroup may move the list's elements.
    groups.append(group);
    return groups.last();
}

// The fixed sections are searched first, then each group's header and footer. When names repeat,
// the first match wins.
ReportItem* Report::item(const QString& name) {
    for (ReportSection* section : {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter})
        if (ReportItem* found = section->item(name))
            return found;
    for (ReportGroup& group : groups) {
        if (ReportItem* found = group.header.item(name))
            return found;
        if (ReportItem* found = group.footer.item(name))
            return found;
    }
    return nullptr;
}

// Returns false when no item has the name, and changes nothing.
bool Report::setText(const QString& name, const QString& text) {
    ReportItem* found = item(name);
    if (found)
        found->text = text;
    return found;
}

bool Report::setVisible(const QString& name, bool visible) {
    ReportItem* found = item(name);
    if (found)
        found->visible = visible;
    return found;
}

// The page's printable width in points, after margins and orientation.
qreal Report::contentWidth() const {
    const QPageLayout layout(pageSize, orientation, margins, QPageLayout::Point);
    return layout.paintRect(QPageLayout::Point).width();
}

// Without a query, the rows set by setData stay. A failed query leaves the previous rows and fills
// error.
bool Report::fetch(QString* error) {
    if (m_sql.isEmpty())
        return true;
    DataSet rows;
    if (!DataSet::fromQuery(m_sql, &rows, error, m_db))
        return false;
    m_data = std::move(rows);
    return true;
}

// Fails without laying out anything when the fetch fails.
bool Report::run(ReportDocument* out, QString* error) {
    if (onReportStart)
        onReportStart(*this);
    if (!fetch(error))
        return false;
    ReportLayout layout(*this);
    return layout.layout(out, error);
}

// Same order as the document variant, but pages go to the sink as they are laid out.
bool Report::run(PageSink& sink, QString* error) {
    if (onReportStart)
        onReportStart(*this);
    if (!fetch(error))
        return false;
    ReportLayout layout(*this);
    return layout.layout(sink, error);
}

} // namespace printing
