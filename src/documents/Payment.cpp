/*
 * Splits payment line references, totals a payment's lines by the rate rule, and finds a portion
 * listed on two rows. total() passes the lines and the payment's rate to CalcPaymentTotal and
 * rounds only the final quotient to cents, so the sum in between keeps full precision.
 */
#include "documents/Payment.h"

namespace documents {

using data::Money;

LineReference LineReference::parse(const QString& reference) {
    LineReference r;
    const QString text = reference.trimmed();
    const qsizetype hyphen = text.indexOf(u'-');
    // A missing hyphen, a leading one or a trailing one leaves the reference invalid;
    // "ST000015-2-3" splits at the first hyphen into "ST000015" and "2-3".
    if (hyphen <= 0 || hyphen == text.size() - 1)
        return r;
    r.documentCode = text.left(hyphen).trimmed();
    r.seqNo = text.mid(hyphen + 1).trimmed();
    r.valid = !r.documentCode.isEmpty() && !r.seqNo.isEmpty();
    return r;
}

PaymentTotal CalcPaymentTotal(const QList<PaymentLine>& lines, std::optional<Money> paymentRate) {
    PaymentTotal t;
    if (!paymentRate) {
        t.failure = PaymentTotal::Failure::NoCurrency;
        return t;
    }
    if (paymentRate->isZero()) {
        t.failure = PaymentTotal::Failure::ZeroRate;
        return t;
    }
    Money sum;
    for (const PaymentLine& l : lines) {
        // A product or sum that does not fit ends in OutOfRange rather than a wrong total; e.g.
        // 100 at rate 2 plus 50 at rate 1 sums 250, and a payment rate of 2 gives 125.
        const std::optional<Money> converted = l.amount.checkedMul(l.documentRate);
        const std::optional<Money> next = converted ? sum.checkedAdd(*converted) : std::nullopt;
        if (!next) {
            t.failure = PaymentTotal::Failure::OutOfRange;
            return t;
        }
        sum = *next;
    }
    const std::optional<Money> total = sum.checkedDiv(*paymentRate);
    if (!total) {
        t.failure = PaymentTotal::Failure::OutOfRange;
        return t;
    }
    t.total = *total;
    return t;
}

int ListedElsewhere(const QStringList& references, int row, const QString& reference) {
    const LineReference chosen = LineReference::parse(reference);
    if (!chosen.valid)
        return 0;
    for (int i = 0; i < references.size(); ++i) {
        // Rows count from 1, so index i is row i + 1; the edited row is skipped so it never
        // matches itself.
        if (i + 1 == row)
            continue;
        const LineReference other = LineReference::parse(references[i]);
        if (other.valid && other.identity() == chosen.identity())
            return i + 1;
    }
    return 0;
}

QStringList Payment::references() const {
    QStringList refs;
    for (const PaymentLine& l : lines)
        refs << l.reference;
    return refs;
}

PaymentTotal Payment::total() const {
    PaymentTotal t = CalcPaymentTotal(lines, rate);
    if (t.ok())
        t.total = t.total.roundedToCents();
    return t;
}

} // namespace documents
