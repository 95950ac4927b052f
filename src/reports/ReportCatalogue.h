#pragma once

#include <QList>
#include <QString>

namespace reports {

// The reports the program offers: their ids (what a screen is opened with), groups, captions, the
// parameter screen and panel that serve them.
struct ReportEntry {
    const char* id;
    const char* group;   // "SALES_REPORTS", "PURCHASE_REPORTS" or "INVENTORY_REPORTS"
    const char* english; // the button caption
    const char* chinese;
    int screen;        // 1: frmRpt01, 3: frmRpt03
    const char* panel; // the parameter panel's objectName
};

class ReportCatalogue {
public:
    static const QList<ReportEntry>& entries();
    // The entry of an id, ignoring case; nullptr for an unknown id.
    static const ReportEntry* find(const QString& id);
    // The entries of one group, in button order.
    static QList<ReportEntry> group(const QString& group);
    // The report's own name, as the parameter screen's caption shows it.
    static QString screenCaption(const QString& id, bool chinese);
};

} // namespace reports
