/*
 * Turns a stock posting's outcome, or a connection's last refusal, into a Failure value: the two
 * shortage kinds keep their own reasons, and every other posting failure becomes CannotPost with
 * its technical text.
 */
#include "documents/Failure.h"

#include "data/ProgramValues.h"

namespace documents {

std::optional<Failure> Failure::of(const documents::PostingResult& posting) {
    using P = documents::PostingResult::Failure;
    if (posting.ok())
        return std::nullopt;
    Failure f;
    switch (posting.failure) {
    case P::BalanceNotEnough:
        f.reason = Reason::BalanceNotEnough;
        break;
    case P::BalanceNotEnoughToModify:
        f.reason = Reason::BalanceNotEnoughToModify;
        break;
    default:
        f.reason = Reason::CannotPost;
        f.text = posting.technicalText;
        break;
    }
    f.line = posting.line;
    f.code = posting.productCode;
    f.warehouse = posting.warehouseCode;
    return f;
}

Failure refusalOf(data::Database* db, const QString& text) {
    data::Database* c = db ? db : data::program().Db.get();
    data::EngineFault fault;
    if (c)
        fault = c->lastFault();
    // With no connection, or one that reported nothing, the caller's text stands in as a Refused
    // fault, so a failed read never comes back without a fault.
    if (fault.isNone()) {
        fault.kind = data::EngineFault::Kind::Refused;
        fault.text = text;
    }
    return Failure::refused(fault);
}

} // namespace documents
