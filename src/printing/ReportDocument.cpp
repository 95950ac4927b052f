/*
 * Reads a laid-out document back: the texts of one page in reading order, or the first item of a
 * name; a page outside the document gives an empty list or nullptr.
 */
#include "printing/ReportDocument.h"

#include <algorithm>

namespace printing {

QStringList ReportDocument::texts(int page) const {
    if (page < 0 || page >= pages.size())
        return {};
    QList<const DrawItem*> items;
    for (const DrawItem& item : pages.at(page).items)
        if (item.kind == DrawItem::Kind::Text && !item.lines.isEmpty())
            items << &item;
    std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
        // One is added to both tops so that tops at or near zero still compare as equal under
        // qFuzzyCompare; items on one row go left to right.
        if (!qFuzzyCompare(a->rect.top() + 1, b->rect.top() + 1))
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const DrawItem* item : items)
        out << item->lines.join(QLatin1Char('\n'));
    return out;
}

const DrawItem* ReportDocument::find(int page, const QString& name) const {
    if (page < 0 || page >= pages.size())
        return nullptr;
    for (const DrawItem& item : pages.at(page).items)
        if (item.name == name)
            return &item;
    return nullptr;
}

} // namespace printing
