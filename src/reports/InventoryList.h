#pragma once

#include "printing/Report.h"

#include <QString>
#include <memory>

namespace reports {

// The layout both inventory lists share: the heading, a box with the print date, the chosen
// warehouse (when the report has one) and category, then the products by category with brand,
// model and two figures of their own.
struct InventoryList {
    QString heading;
    bool hasWarehouse = false;
    QString warehouse, category; // as chosen on the screen
    QString firstCaption, secondCaption;
    const char* firstColumn;
    const char* secondColumn;
    const char* secondFormat;
    QString noRows;

    std::unique_ptr<printing::Report> definition() const;
    // The products of the chosen categories (the all-items code: every category) with the two
    // figures, by category and description; condition, when given, narrows them further.
    static QString query(const QString& categoryCode, const char* firstColumn, const char* secondColumn,
                         const QString& condition = {});
};

} // namespace reports
