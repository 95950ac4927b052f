#pragma once

// The payment editor's save and delete sequences without the window: the header is written with
// plain SQL, the portions are settled and released through the rules under test, in one
// transaction, committed or rolled back as the editor does.

#include "data/Convert.h"
#include "data/Database.h"
#include "data/ProgramValues.h"
#include "settlement/PaymentSettlement.h"

#include <QString>
#include <QStringList>

namespace paysteps {

inline data::Database* conn(data::Database* db) {
    return db ? db : data::program().Db.get();
}

// Save: "" when committed, otherwise the failure's detail line (MsgSaveFailed is shown above it).
inline settlement::SettleResult savePayment(const QString& code, const QStringList& references, bool existing,
                                            data::Database* db = nullptr) {
    data::Database* c = conn(db);
    settlement::SettleResult failed;
    failed.ok = false;
    failed.messageName = QStringLiteral("MsgSaveFailed");
    if (!c->begin())
        return failed;
    const QString header =
        existing ? QStringLiteral("update PAYMENT_MASTER set PMA_STAMP = PMA_STAMP + 1 where PMA_CODE = %1")
                 : QStringLiteral(
                       "insert into PAYMENT_MASTER (PMA_CODE, PMA_TYPE, PMA_STAMP) values (%1, 'SP', 0)");
    if (c->execute(header.arg(data::SqlText(code))) <= 0) {
        c->rollback();
        return failed;
    }
    const settlement::SettleResult r = settlement::SavePaymentLines(code, references, existing, db);
    if (r.ok)
        c->commit();
    else
        c->rollback();
    return r;
}

// Delete: false (MsgDeleteFailed) when nothing was released or the header could not go.
inline bool deletePayment(const QString& code, data::Database* db = nullptr) {
    data::Database* c = conn(db);
    if (!c->begin())
        return false;
    if (settlement::ReleasePortions(code, db) <= 0 ||
        c->execute(
            QStringLiteral("delete from PAYMENT_MASTER where PMA_CODE = %1").arg(data::SqlText(code))) <= 0) {
        c->rollback();
        return false;
    }
    c->commit();
    return true;
}

} // namespace paysteps
