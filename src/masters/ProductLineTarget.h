#pragma once

#include <QString>
#include <optional>

namespace masters {

// A product chosen in the product finder for a document or adjustment line.
struct ProductChoice {
    QString code;
    QString description;
    QString brand;
    QString model;
    QString warehouse; // the warehouse the finder listed
    QString stockQty;  // its quantity on hand there, as the finder showed it
    // The selling price as a plain number, for sales documents; purchases and adjustments
    // keep the price of their own line.
    std::optional<QString> unitPrice;
};

// A window with item lines: the product finder opened from it puts the chosen product into
// the line the user is on.
class ProductLineTarget {
public:
    virtual ~ProductLineTarget() = default;
    // Whether a line already holds the product (it may be on a document once).
    virtual bool holdsProduct(const QString& code) const = 0;
    // Fills the active line with the product (quantity and amount emptied); false when there
    // is no active line to fill.
    virtual bool putProduct(const ProductChoice& product) = 0;
};

} // namespace masters
