#pragma once

#include "data/Money.h"
#include "stock/StockPosting.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace trading {

// One item line of a document as values: what the item grid's columns 1, 5, 7, 8 and 9 hold.
// An adjustment uses the codes and the quantity only.
struct DocumentLine {
    QString productCode;         // column 1
    QString warehouseCode;       // column 5
    qint64 quantity = 0;         // column 7, a whole number
    data::Money unitPrice;       // column 8: unit price, or unit cost in purchase documents
    data::Money discountPercent; // column 9
};
using DocumentLines = QList<DocumentLine>;

// What stock posting needs of the lines.
inline stock::StockLines toStockLines(const DocumentLines& lines) {
    stock::StockLines out;
    out.reserve(lines.size());
    for (const DocumentLine& l : lines)
        out.append(stock::StockLine{l.productCode, l.warehouseCode, l.quantity});
    return out;
}

} // namespace trading
