/*
 * Finds a section's item by name in either const form by scanning the items in order: the first
 * item with that name is returned, or nullptr when none matches.
 */
#include "printing/ReportSection.h"

namespace printing {

ReportItem* ReportSection::item(const QString& itemName) {
    for (ReportItem& i : items)
        if (i.name == itemName)
            return &i;
    return nullptr;
}

const ReportItem* ReportSection::item(const QString& itemName) const {
    for (const ReportItem& i : items)
        if (i.name == itemName)
            return &i;
    return nullptr;
}

} // namespace printing
