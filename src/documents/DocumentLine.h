#pragma once

#include "data/Money.h"
#include "documents/StockPosting.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace documents {

// One item line of a document as values: product, warehouse, a whole quantity, and for priced
// documents the unit price (unit cost on the purchase side) and the discount percent. An
// adjustment uses the codes and the quantity only.
struct DocumentLine {
    QString productCode;
    QString warehouseCode;
    qint64 quantity = 0;
    data::Money unitPrice;
    data::Money discountPercent;
};
using DocumentLines = QList<DocumentLine>;

// What stock posting needs of the lines.
inline documents::StockLines toStockLines(const DocumentLines& lines) {
    documents::StockLines out;
    out.reserve(lines.size());
    for (const DocumentLine& l : lines)
        out.append(documents::StockLine{l.productCode, l.warehouseCode, l.quantity});
    return out;
}

} // namespace documents
