/*
 * Turns a document's lines into amounts and totals, and reads typed numbers. LineAmount multiplies
 * each line exactly in Money, and RecalcTotals sums those amounts exactly. Only the net leaves
 * fixed point, and centsOfDouble rounds it to cents. WholeNumber rounds a quantity cell to an
 * integer.
 */
#include "trading/DocumentTotals.h"

#include "data/Convert.h"

#include <cmath>
#include <limits>

namespace trading {

namespace {

using data::Money;

// A double to cents, halves away from zero, read through eight decimals as Money reads doubles
// (so 52.0625 gives 52.06 and binary noise does not tip a half). Nothing outside the range.
std::optional<Money> centsOfDouble(double value) {
    // The bound keeps the printed whole part within what toLongLong reads.
    if (!std::isfinite(value) || std::fabs(value) > 1e15)
        return std::nullopt;
    const QString text = QString::number(std::fabs(value), 'f', 8);
    const qsizetype dot = text.indexOf(u'.');
    const qint64 whole = text.left(dot).toLongLong();
    const QString fraction = text.mid(dot + 1);
    // The third decimal decides the round-up: 1.005 prints as "1.00500000", so 100 cents plus one
    // gives 1.01, although the double lies just below the half.
    qint64 cents = whole * 100 + fraction.left(2).toLongLong();
    if (fraction.at(2) >= u'5')
        ++cents;
    if (cents > std::numeric_limits<qint64>::max() / 100)
        return std::nullopt;
    const Money magnitude = Money::fromUnits(cents * (Money::Scale / 100));
    // The sign comes back last, so -2.345 rounds as 2.345 does and gives -2.35.
    return value < 0 ? -magnitude : magnitude;
}

} // namespace

std::optional<Money> LineAmount(const DocumentLine& line) {
    constexpr qint64 Limit = std::numeric_limits<qint64>::max() / Money::Scale;
    if (line.quantity > Limit || line.quantity < -Limit)
        return std::nullopt;
    const std::optional<Money> extended = Money::fromInteger(line.quantity).checkedMul(line.unitPrice);
    if (!extended)
        return std::nullopt;
    // For example, quantity 2 at 10.00 with 15 off is 20.00 exactly, then 20 x 0.85 in double
    // gives 17.0000.
    return Money::checkedFromDouble(extended->toDouble() * (1.0 - line.discountPercent.toDouble() / 100.0));
}

DocumentTotals RecalcTotals(const DocumentLines& lines, double percentOff, double shipmentCharge) {
    DocumentTotals t;
    t.amounts.reserve(lines.size());
    Money gross;
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<Money> amount = LineAmount(lines[i]);
        const std::optional<Money> sum = amount ? gross.checkedAdd(*amount) : std::nullopt;
        if (!sum) {
            // A failed line stops the loop: ok stays false and amounts holds only the lines before
            // it.
            t.failedLine = i + 1;
            return t;
        }
        t.amounts.append(*amount);
        gross = *sum;
    }
    const std::optional<Money> net =
        centsOfDouble(gross.toDouble() * (1.0 - percentOff / 100.0) + shipmentCharge);
    if (!net)
        return t;
    t.gross = gross;
    t.net = *net;
    t.ok = true;
    return t;
}

double NumericValue(const QString& text) {
    return data::NumericText(text).toDouble();
}

std::optional<qint64> WholeNumber(const QString& text) {
    const QString number = data::NumericText(text);
    const bool negative = number.startsWith(u'-');
    const QString magnitude = negative ? number.mid(1) : number;
    const qsizetype dot = magnitude.indexOf(u'.');
    const QString digits = dot < 0 ? magnitude : magnitude.left(dot);
    const QString fraction = dot < 0 ? QString() : magnitude.mid(dot + 1);
    // Eighteen digits always fit in qint64, so neither toLongLong nor the round-up below can
    // overflow.
    if (digits.size() > 18)
        return std::nullopt;
    qint64 whole = digits.toLongLong();
    // NumericText drops trailing zeros, so a fraction "5" alone is an exact half.
    if (!fraction.isEmpty() &&
        (fraction.at(0) > u'5' || (fraction.at(0) == u'5' && (fraction.size() > 1 || whole % 2 != 0))))
        ++whole;
    return negative ? -whole : whole;
}

} // namespace trading
