#pragma once

#include "data/Money.h"
#include "documents/DocType.h"
#include "trading/DocumentLine.h"
#include "widgets/Grid.h"

#include <QList>
#include <QString>
#include <optional>

namespace masters {
struct ProductChoice;
}

namespace trading {

// The item lines of a document or an adjustment (grdItem, and its hidden copy grdItem2): code,
// description, brand, model, warehouse, the "..." button, quantity, unit price or cost,
// discount, amount and the stock on hand when the product was picked. An adjustment keeps the
// same columns with price, discount and amount hidden and takes signed quantities.
//
// The rules never read these cells: lineAt() turns a row into a value line first.
class ItemGrid : public widgets::Grid {
    Q_OBJECT
public:
    enum Column {
        Code = 1,
        Description,
        Brand,
        Model,
        Warehouse,
        Pick,
        Quantity,
        UnitPrice,
        Discount,
        Amount,
        Current,
    };

    // The type decides the price heading and the limits of the quantity.
    explicit ItemGrid(documents::DocType type, QWidget* parent = nullptr);

    bool isAdjustment() const { return m_adjustment; }
    void applyChineseHeaders();

    // The row as a value line; nothing when a number in it is beyond what money can hold.
    std::optional<DocumentLine> lineAt(int row) const;
    // Every row as a value line; false with *badRow set (from 1) at the first that cannot be.
    bool readLines(DocumentLines* lines, int* badRow = nullptr) const;
    // Whether the line stays within what the columns take: quantity 0 to 99,999,999 (an
    // adjustment from -99,999,999), price 0 to 99,999,999.99, discount 0 to 100 percent.
    bool withinLimits(const DocumentLine& line) const;
    static bool discountWithinLimits(const DocumentLine& line);
    // The first row (from 1) whose product cell is empty; 0 when every row has one.
    int firstRowWithoutProduct() const;

    bool holdsProduct(const QString& code) const;
    // Writes the product into the active row as the product finder hands it over; false when
    // there is no active row.
    bool putProduct(const masters::ProductChoice& product);
    // The line amounts in column 10, two decimals.
    void showAmounts(const QList<data::Money>& amounts);

    // The stored lines of a document or adjustment, ordered by product code, replacing every row;
    // the rows' texts, for a copy.
    QVector<QStringList> loadDocument(const QString& code);

    static constexpr qint64 MaxQuantity = 99999999;

private:
    bool m_adjustment;
};

} // namespace trading
