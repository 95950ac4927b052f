#pragma once

#include "printing/ReportItem.h"

#include <QList>
#include <QString>
#include <functional>

namespace printing {

class FormatContext;

// A band of a report: what it holds and how tall it is at least.
struct ReportSection {
    enum class Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

    QString name;
    Kind kind = Kind::Detail;
    qreal height = 0;
    bool visible = true;
    bool newPageAfter = false; // the next band starts a new page
    QList<ReportItem> items;
    // Called for each instance of the section after its fields are bound and before it is laid
    // out: it may change texts, hide items or hide the instance. Changes last for that instance.
    std::function<void(FormatContext&)> onFormat;

    ReportItem* item(const QString& itemName);
    const ReportItem* item(const QString& itemName) const;
    ReportItem& add(ReportItem item) {
        items.append(std::move(item));
        return items.last();
    }
    bool isEmpty() const { return height <= 0 && items.isEmpty(); }
};

// A group: its header prints before the first row of each run of rows with the same value of
// breakColumn (once before all rows when breakColumn is empty), its footer after the last.
struct ReportGroup {
    QString name;
    QString breakColumn;
    bool repeatHeader = false; // the header prints again at the top of each page the group continues on
    ReportSection header;
    ReportSection footer;
};

} // namespace printing
