#pragma once

#include "data/Money.h"
#include "documents/DocType.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A sales or purchase payment as a value: the PAYMENT_MASTER header and the schedule portions it
// settles, one per line, in the order the payment lists them.
namespace documents {

// One listed portion: which one, its amount and its document's currency rate; the rest
// describes the portion to the reader and is never written.
struct PaymentLine {
    QString reference;        // "ST000015-2": document code, a hyphen, schedule sequence number
    data::Money amount;       // the portion's amount, in the document's currency
    data::Money documentRate; // the document's currency rate
    QDate documentDate{};
    QString remark{};
    QString currency{}; // the document's currency description
};

// A line reference taken apart at its first hyphen; invalid without one.
struct LineReference {
    QString documentCode, seqNo;
    bool valid = false;
    static LineReference parse(const QString& reference);
    // The portion's identity as the data file compares it: codes without case.
    QString identity() const { return documentCode.toUpper() + u'-' + seqNo.toUpper(); }
};

struct PaymentTotal {
    enum class Failure { None, NoCurrency, ZeroRate, OutOfRange };
    Failure failure = Failure::None;
    data::Money total;
    bool ok() const { return failure == Failure::None; }
    // "0.00" form when ok, empty otherwise.
    QString text() const { return ok() ? total.toString() : QString(); }
};

// Sum of amount x document rate (each product rounded to four decimals), divided by the payment
// currency's rate. No currency (nullopt) or a rate of 0 divides by nothing and fails.
PaymentTotal CalcPaymentTotal(const QList<PaymentLine>& lines, std::optional<data::Money> paymentRate);

// The row (from 1) of `references` other than `row` that already lists the portion `reference`
// names; 0 when there is none or the reference is unreadable.
int ListedElsewhere(const QStringList& references, int row, const QString& reference);

struct Payment {
    DocType type = DocType::SP;
    QString code;
    QDate date;
    QString party; // COM_CODE
    QString chequeNo;
    QString attentionTo;
    QString currency;     // the currency's description, as stored with the payment
    QString currencyCode; // checked against CURRENCY_RATE when saved; empty for a currency no longer listed
    std::optional<data::Money> rate; // nothing while no currency is chosen
    QString remark;
    QString user;
    QList<PaymentLine> lines;

    QStringList references() const;
    // The total the payment stores: its lines by the rate rule, in whole cents.
    PaymentTotal total() const;
};

} // namespace documents
