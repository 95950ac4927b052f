#pragma once

// A payment saved and deleted the way its editor does it, without the window: through the payment
// service, a new one or one stored again under the stamp it carries now.

#include "data/Convert.h"
#include "data/Database.h"
#include "data/ProgramValues.h"
#include "documents/PaymentService.h"
#include "settlement/PaymentMessages.h"

#include <QString>
#include <QStringList>

namespace paysteps {

struct Saved {
    bool ok = false;
    documents::PaymentFailure failure;
    int row = 0;       // the failing line (from 1)
    QString reference; // its reference
    QString detail;    // the line under "Failed to Save Record."
};

inline documents::Payment payment(const QString& code, const QStringList& references) {
    documents::Payment p;
    p.type = documents::DocType::SP;
    p.code = code;
    p.rate = data::Money::fromInteger(1);
    for (const QString& r : references)
        p.lines.append(documents::PaymentLine{r, {}, data::Money::fromInteger(1)});
    return p;
}

inline Saved savePayment(const QString& code, const QStringList& references, bool existing,
                         data::Database* db = nullptr) {
    data::Database* c = db ? db : data::program().Db.get();
    std::optional<qint64> stamp;
    if (existing) {
        data::Cursor row =
            c->query(QStringLiteral("select PMA_STAMP from PAYMENT_MASTER where PMA_CODE = %1").arg(data::SqlText(code)));
        stamp = row.eof() ? -1 : row.field(0).toInteger();
    }
    const documents::PaymentOutcome r = documents::PaymentService(db).save(payment(code, references), stamp);
    Saved s;
    s.ok = r.ok();
    if (r.failure) {
        s.failure = *r.failure;
        s.row = r.failure->line;
        s.reference = r.failure->reference;
        s.detail = settlement::describeDetail(*r.failure);
    }
    return s;
}

// Delete: false (MsgDeleteFailed) when nothing was released or the header could not go.
inline bool deletePayment(const QString& code, data::Database* db = nullptr) {
    return documents::PaymentService(db).remove(code).ok();
}

} // namespace paysteps
