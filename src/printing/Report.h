#pragma once

#include "printing/DataSet.h"
#include "printing/ReportDocument.h"
#include "printing/ReportSection.h"

#include <QIcon>
#include <QMarginsF>
#include <QPageSize>
#include <functional>

namespace data {
class Database;
}

namespace printing {

// A report definition: sections of labels, bound fields, rules and boxes, the groups that
// break its rows, its events and where its rows come from. run() lays it out into pages.
class Report {
public:
    Report();

    QString title;
    // What the pages are (a document's code, a report's name): the PDF's title and the start of
    // the file name Save as PDF proposes. Empty: the title.
    QString subject;
    QIcon icon;
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{36, 36, 36, 36}; // points

    ReportSection reportHeader;
    ReportSection pageHeader;
    QList<ReportGroup> groups; // outermost first
    ReportSection detail;
    ReportSection pageFooter;
    ReportSection reportFooter;

    // Before any row is read: set texts, titles and the query.
    std::function<void(Report&)> onReportStart;

    // Rows come either from a query run at layout or from a data set given beforehand.
    void setQuery(const QString& sql, data::Database* db = nullptr);
    void setData(DataSet rows);
    const QString& query() const { return m_sql; }

    // The new group, innermost so far; the reference holds until the next group is added.
    ReportGroup& addGroup(const QString& name, const QString& breakColumn = {});
    // The first item of that name in any section (groups included); nullptr when none.
    ReportItem* item(const QString& name);
    // Sets a label's caption or visibility wherever it sits; false when there is no such item.
    bool setText(const QString& name, const QString& text);
    bool setVisible(const QString& name, bool visible);

    // The width between the margins, in points.
    qreal contentWidth() const;

    // Runs report start, reads the rows and lays out every page. A query that fails gives
    // false and the engine's text.
    bool run(ReportDocument* out, QString* error);
    // The same, handing each page to the sink as soon as it is laid out.
    bool run(PageSink& sink, QString* error);
    // The rows of the last run.
    const DataSet& data() const { return m_data; }

    // Reads the rows without running report start again (sub-reports, once per parent row).
    bool fetch(QString* error);

private:
    QString m_sql;
    data::Database* m_db = nullptr;
    DataSet m_data;
};

} // namespace printing
