#pragma once

#include "documents/Failure.h"
#include "documents/StockPosting.h"

#include <QString>

// What the document and adjustment editors tell the user beyond the shared message texts, in the
// running language: lines and amounts the program cannot take, codes removed in another copy,
// and the text of a refused stock posting.
namespace trading::messages {

// A line whose quantity, price or discount is outside what its columns take.
QString LineOutOfRange(int line);
// The line's discount is above 100 % or below 0.
QString DiscountOutOfRange(int line);
// A line whose amount, or the totals, would leave the range of money.
QString AmountOutOfRange(int line);
QString TotalOutOfRange();
// A schedule portion whose amount would leave the range of money.
QString PortionOutOfRange(int row);
// A line whose product or warehouse was removed since it was picked.
QString ProductGone(int line, const QString& code);
QString WarehouseGone(int line, const QString& code);
// The shared text a refused posting names, or its technical text.
QString Posting(const documents::PostingResult& result);
// What a refused save or delete of a document tells the user, in the running language: the
// shared texts for the stamp, stock and payment refusals, with the stock on hand for a balance
// refusal; empty for a refusal of the data file, whose report is the general one.
QString describe(const documents::Failure& failure);
// For a balance refusal, the line naming the product, the warehouse and what it holds as the
// data file stands now; empty for any other result.
QString OnHand(const documents::PostingResult& result);

} // namespace trading::messages
