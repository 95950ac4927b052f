#pragma once

#include "data/Money.h"
#include "trading/DocumentLine.h"

#include <QList>
#include <QString>
#include <optional>

namespace trading {

// The amounts of a document's lines and its totals, as the bottom bar shows and stores them.
struct DocumentTotals {
    // False when a line amount or a total would leave the fixed-point range: nothing else is
    // then valid and the document must not be saved with it. failedLine names the line (from
    // 1), or is 0 when the gross or net total is the one out of range.
    bool ok = false;
    int failedLine = 0;
    QList<data::Money> amounts; // each line's amount, four decimals; shown and stored as toString()
    data::Money gross;          // the exact sum of the amounts; shown and stored as toString()
    data::Money net;            // already rounded to cents: shown and stored as toString()
};

// A line's amount: quantity x unit price exactly, then less the discount in double precision,
// rounded to four decimals (halves to even). Nothing when it leaves the fixed-point range.
std::optional<data::Money> LineAmount(const DocumentLine& line);

// The amounts, gross = their exact sum, net = gross x (1 - percentOff / 100) + shipmentCharge in
// double precision, to cents with halves away from zero.
DocumentTotals RecalcTotals(const DocumentLines& lines, double percentOff, double shipmentCharge);

// The numeric value of a typed text ("1,200.50" is 1, "abc" is 0) as a double: how the percent
// off and the shipment charge enter the net total.
double NumericValue(const QString& text);
// The numeric value of a cell as a whole number, halves to even ("2.5" is 2, "3.5" is 4);
// nothing beyond the 64-bit range. How a quantity cell is read.
std::optional<qint64> WholeNumber(const QString& text);

} // namespace trading
