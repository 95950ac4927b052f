/*
 * The document type code picks which steps run: stock posting for ST, SR, PT, PR and AD, and a
 * schedule for all of these except AD. Every step after begin returns through refuse, which rolls
 * back on the same connection, so callers get one Outcome and nothing half-written. saveDocument
 * first undoes the stored lines' stock, then posts the new lines. storedLines reads a saved
 * document back in the shape saveDocument takes as its stored copy.
 */
#pragma once

// The document editor's save and delete sequences without the window: the header and the lines
// are written with plain SQL, everything about stock and the schedule goes through the rules
// under test, in one transaction, committed or rolled back as the editor does.

#include "data/Convert.h"
#include "data/Database.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "stock/StockPosting.h"
#include "trading/DocumentLine.h"
#include "documents/Schedule.h"

#include <QString>
#include <QStringList>

namespace steps {

inline bool movesStock(const QString& type) {
    return QStringList{"ST", "SR", "PT", "PR", "AD"}.contains(type);
}
// ST and PR take stock out: saving deducts and undoing adds back. The other stock-moving types
// work the other way round.
inline bool takesOut(const QString& type) {
    return type == QLatin1String("ST") || type == QLatin1String("PR");
}
inline bool hasSchedule(const QString& type) {
    return QStringList{"ST", "SR", "PT", "PR"}.contains(type);
}

// What the save or delete ended with: "" when it committed, otherwise the message to show
// (a message name, or a technical text).
struct Outcome {
    // Defaults to success, so a bare {} is the committed result.
    bool ok = true;
    QString message;
};

// Falls back to the technical text only when the result carries no message name.
inline QString messageOf(const stock::PostingResult& r) {
    return r.messageName().isEmpty() ? r.technicalText : r.messageName();
}

inline data::Database* conn(data::Database* db) {
    return db ? db : data::program().Db.get();
}

// Resolves the connection again from the caller's db, so it rolls back the same transaction the
// caller began.
inline Outcome refuse(data::Database* db, const QString& message) {
    conn(db)->rollback();
    return {false, message};
}

// SaveDocument: `stored` is the lines as last loaded (the hidden copy of the grid), null for a
// new document. failLast makes the last step fail after everything else went through.
inline Outcome saveDocument(const QString& type, const QString& code, const trading::DocumentLines& lines,
                            const trading::DocumentLines* stored,
                            const trading::SchedulePortions& schedule = {}, data::Database* db = nullptr,
                            bool failLast = false) {
    data::Database* c = conn(db);
    // No transaction is open yet, so a refused begin returns without a rollback.
    if (!c->begin())
        return {false, QStringLiteral("begin refused")};
    const QString key = data::SqlText(code);
    // An edit bumps the stamp and replaces all lines. An update touching no row means the header
    // is gone. A delete touching no line is allowed, since the stored document may have none.
    if (stored) {
        if (c->execute(QStringLiteral("update TRANS_MASTER set TMA_STAMP = TMA_STAMP + 1 where TMA_CODE = %1")
                           .arg(key)) <= 0 ||
            c->execute(QStringLiteral("delete from TRANS_ITEM where TMA_CODE = %1").arg(key)) < 0)
            return refuse(db, QStringLiteral("header"));
        // The stored lines' effect is reversed before the new lines post, so only the net change
        // remains. A stored ST line of 5 adds 5 back here, then the new quantity is deducted with
        // the check. In-types are taken back out with NoCheck, leaving the check to the posting
        // below.
        if (movesStock(type)) {
            const stock::PostingResult undo =
                takesOut(type)
                    ? stock::AddBalance(trading::toStockLines(*stored), stock::AddVariant::Document, db)
                    : stock::DeductBalance(trading::toStockLines(*stored), stock::DeductMode::NoCheck, db);
            if (!undo.ok())
                return refuse(db, messageOf(undo));
        }
    } else if (c->execute(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, TMA_STAMP) "
                                         "values (%1, %2, '2026-01-02', 0)")
                              .arg(key, data::SqlText(type))) <= 0) {
        return refuse(db, QStringLiteral("header"));
    }
    // Sequence numbers run 001, 002, … in grid order: r = 0 gives "1" padded to "001". An insert
    // that touches no row is refused.
    for (int r = 0; r < lines.size(); ++r) {
        const trading::DocumentLine& l = lines[r];
        if (c->execute(
                QStringLiteral("insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY) "
                               "values (%1, '%2', %3, %4, %5)")
                    .arg(key, QString::number(r + 1).rightJustified(3, u'0'), data::SqlText(l.productCode),
                         data::SqlText(l.warehouseCode), QString::number(l.quantity))) <= 0)
            return refuse(db, QStringLiteral("line"));
    }
    // Out-types deduct with the check. An edited in-type posts through AddBalanceChecked, which is
    // given both the new and the stored lines. A new in-type adds, with the Adjustment variant
    // only for AD.
    if (movesStock(type)) {
        const stock::StockLines now = trading::toStockLines(lines);
        stock::PostingResult post;
        if (takesOut(type))
            post = stock::DeductBalance(now, stock::DeductMode::Check, db);
        else if (stored)
            post = stock::AddBalanceChecked(now, trading::toStockLines(*stored), db);
        else
            post = stock::AddBalance(now,
                                     type == QLatin1String("AD") ? stock::AddVariant::Adjustment
                                                                 : stock::AddVariant::Document,
                                     db);
        if (!post.ok())
            return refuse(db, messageOf(post));
    }
    // A PaymentMade failure maps to the MsgPaymentMade name. Any other schedule failure maps to
    // the plain "schedule" text.
    if (hasSchedule(type)) {
        const documents::Done s = documents::saveSchedule(code, schedule, db);
        if (!s.ok())
            return refuse(db, s.failure->reason == documents::Reason::PaymentMade ? QStringLiteral("MsgPaymentMade")
                                                                                  : QStringLiteral("schedule"));
    }
    // Every step has succeeded when this is reached, so a test can check that a rollback at the
    // very end leaves nothing behind.
    if (failLast)
        return refuse(db, QStringLiteral("failed last step"));
    c->commit();
    return {};
}

// DeleteDocument, with the lines as loaded.
inline Outcome deleteDocument(const QString& type, const QString& code, const trading::DocumentLines& lines,
                              data::Database* db = nullptr) {
    // Lines go first, then stock, then the schedule, then the header. A document with no stored
    // lines is refused as "lines", because the delete must touch at least one row.
    data::Database* c = conn(db);
    if (!c->begin())
        return {false, QStringLiteral("begin refused")};
    const QString key = data::SqlText(code);
    if (c->execute(QStringLiteral("delete from TRANS_ITEM where TMA_CODE = %1").arg(key)) <= 0)
        return refuse(db, QStringLiteral("lines"));
    // Undoes the loaded lines: out-types add their quantities back. In-types are deducted in Check
    // mode, unlike the NoCheck undo in saveDocument.
    if (movesStock(type)) {
        const stock::StockLines now = trading::toStockLines(lines);
        const stock::PostingResult undo = takesOut(type)
                                              ? stock::AddBalance(now, stock::AddVariant::Document, db)
                                              : stock::DeductBalance(now, stock::DeductMode::Check, db);
        if (!undo.ok())
            return refuse(db, messageOf(undo));
    }
    if (hasSchedule(type)) {
        const documents::Done s = documents::removeSchedule(code, db);
        if (!s.ok())
            return refuse(db, s.failure->reason == documents::Reason::PaymentMade ? QStringLiteral("MsgPaymentMade")
                                                                                  : QStringLiteral("schedule"));
    }
    if (c->execute(QStringLiteral("delete from TRANS_MASTER where TMA_CODE = %1").arg(key)) <= 0)
        return refuse(db, QStringLiteral("header"));
    c->commit();
    return {};
}

// The lines of a stored document, as the editor loads them (by product code).
inline trading::DocumentLines storedLines(const QString& code, data::Database* db = nullptr) {
    // Ordered by product code rather than by sequence number, as the editor loads them. The two
    // trailing fields of each line are left empty.
    trading::DocumentLines out;
    for (data::Cursor c = data::RunQuery(QStringLiteral("select PRO_CODE, WAR_CODE, TIT_QTY from TRANS_ITEM "
                                                        "where TMA_CODE = %1 order by PRO_CODE")
                                             .arg(data::SqlText(code)),
                                         db);
         !c.eof(); c.next())
        out.append(trading::DocumentLine{
            c.field(0).toString(), c.field(1).toString(), c.field(2).toInteger(), {}, {}});
    return out;
}

} // namespace steps
