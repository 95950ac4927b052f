#pragma once

#include "data/Database.h"
#include "documents/Payment.h"

#include <QString>
#include <QStringList>
#include <optional>

// Storing payments: the header, and the schedule portions each one settles. A save or a remove is
// one transaction; a refused one leaves nothing behind. Besides the documents' schedule store,
// this is the only writer of TRANS_PAYMENT_ITEM.
namespace documents {

// Why a payment could not be read, stored or removed. No text: the windows describe it.
struct PaymentFailure {
    enum class Reason {
        Refused,          // the engine refused a statement (see fault)
        NotFound,         // no payment under the code
        StampMoved,       // stored meanwhile under another stamp, or gone
        NoCurrency,       // the rate rule has no rate to divide by
        ZeroRate,         // the payment currency's rate is 0
        OutOfRange,       // the total does not fit
        CurrencyGone,     // the payment's currency is no longer listed
        CurrencyChanged,  // the currency's rate is no longer the one the payment carries
        NoReference,      // a line names no portion
        ListedTwice,      // a second line for a portion listed above
        NoSuchPortion,    // the portion does not exist
        HeldByAnother,    // another payment settled it (holder)
        NotSettled,       // the portion exists but is not open (a portion never filled)
        NothingToRelease, // a stored payment holds no portion any more
    };
    // Where it stopped: before anything was written, at the header, at the lines, at the end.
    enum class Stage { Check, Begin, Header, Lines, Commit };
    Reason reason = Reason::Refused;
    Stage stage = Stage::Check;
    int line = 0;      // the failing line (from 1), 0 when no line is to blame
    QString reference; // that line's reference
    QString holder;    // for HeldByAnother, the payment that holds the portion
    data::EngineFault fault;
};

struct [[nodiscard]] PaymentLoaded {
    std::optional<Payment> payment;
    qint64 stamp = 0;
    std::optional<PaymentFailure> failure;
    bool ok() const { return !failure; }
};

// A save or remove: the stamp the header carries now, or the failure.
struct [[nodiscard]] PaymentOutcome {
    std::optional<PaymentFailure> failure;
    qint64 stamp = 0;
    bool ok() const { return !failure; }
};

// Portions opened again: how many, or the refusal.
struct [[nodiscard]] Released {
    int count = 0;
    std::optional<PaymentFailure> failure;
    bool ok() const { return !failure; }
};

class PaymentService {
public:
    // db defaults to the program's connection.
    explicit PaymentService(data::Database* db = nullptr);

    // The stored payment with its lines in position order.
    PaymentLoaded load(const QString& code) const;

    // Stores the payment in one transaction. Without expectedStamp it is new: its series takes the
    // number and the header is inserted. With it the stored header must still carry that stamp;
    // the portions it held are released first (it must hold at least one). Then every line's
    // portion is settled at its position "001", "002", ...: only an open portion or one this
    // payment held may be taken.
    PaymentOutcome save(const Payment& payment, std::optional<qint64> expectedStamp);
    // The same steps inside the caller's transaction, which it ends (on failure, by rolling back).
    PaymentOutcome write(const Payment& payment, std::optional<qint64> expectedStamp);

    // Releases the payment's portions and deletes its header, in one transaction. With a stamp
    // the header must still carry it. A payment that holds no portion is not removed.
    PaymentOutcome remove(const QString& code, std::optional<qint64> expectedStamp = std::nullopt);

    // Marks each listed portion paid by the payment, in list order; inside the caller's
    // transaction.
    std::optional<PaymentFailure> settle(const QString& paymentCode, const QStringList& references);
    // Opens every portion the payment holds ('N', no payment code or position); inside the
    // caller's transaction.
    Released release(const QString& paymentCode);

private:
    data::Database* conn() const;
    PaymentFailure refused(PaymentFailure::Stage stage, int line = 0, const QString& reference = {}) const;
    // Why a portion could not be taken, read after the settle statement changed nothing.
    PaymentFailure refusal(int line, const QString& reference, const LineReference& ref) const;
    std::optional<PaymentFailure> writeHeader(const Payment& payment, const data::Money& total,
                                              std::optional<qint64> expectedStamp);
    std::optional<PaymentFailure> checkCurrency(const Payment& payment) const;
    PaymentOutcome finish(PaymentOutcome outcome, PaymentFailure::Stage commitStage);

    data::Database* m_db;
};

} // namespace documents
