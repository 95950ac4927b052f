/*
 * Records which schedule portions (rows of TRANS_PAYMENT_ITEM) a payment settles, and computes a
 * payment's total. SavePaymentLines first releases everything an existing payment held.
 * SettlePortions then takes each listed reference in list order with one guarded update, stopping
 * at the first refusal with its row, reference and a detail in the current language.
 * LineReference::parse and identity turn "code-seq" text into a key compared without case, which
 * the duplicate check and the settle loop both use. CalcPaymentTotal converts each line by its
 * document rate, sums the results and divides by the payment rate, checking every step for range.
 */
#include "settlement/PaymentSettlement.h"

#include "data/Convert.h"
#include "data/OpenPortion.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"

#include <QSet>

namespace settlement {

using data::Money;

namespace {

bool chinese() {
    return data::program().isChinese();
}

// The portion's identity as the data file sees it: codes without case.
QString identity(const LineReference& ref) {
    // For code "ab12" and sequence "003" the key is "AB12-003", whatever mix of case was typed.
    return ref.documentCode.toUpper() + u'-' + ref.seqNo.toUpper();
}

SettleResult failure(int row, const QString& reference, const QString& detail) {
    SettleResult r;
    r.ok = false;
    // Every failure carries the failed-save message, while row and reference say which line is to
    // blame.
    r.messageName = QStringLiteral("MsgSaveFailed");
    r.row = row;
    r.reference = reference;
    r.detail = detail;
    return r;
}

// Why a portion could not be taken, read after the settle statement changed nothing.
QString refusalDetail(const LineReference& ref, const QString& reference, data::Database* db) {
    data::Cursor c =
        data::RunQuery(QStringLiteral("select PMA_CODE from TRANS_PAYMENT_ITEM where TMA_CODE = %1 "
                                      "and TPA_SEQ_NO = %2")
                           .arg(data::SqlText(ref.documentCode), data::SqlText(ref.seqNo)),
                       db);
    // No row at all means the reference names a portion that does not exist.
    if (c.eof())
        return chinese() ? QStringLiteral("付款項目 %1 不存在").arg(reference)
                         : QStringLiteral("Schedule line %1 does not exist.").arg(reference);
    const QString holder = c.field(0).toString().trimmed();
    // The row exists with no holding payment, yet the update still changed nothing, so only the
    // generic refusal can be given.
    if (holder.isEmpty())
        return chinese() ? QStringLiteral("付款項目 %1 未能結算").arg(reference)
                         : QStringLiteral("Schedule line %1 could not be settled.").arg(reference);
    return chinese()
               ? QStringLiteral("付款項目 %1 已由帳目 %2 結算").arg(reference, holder)
               : QStringLiteral("Schedule line %1 is already settled by payment %2.").arg(reference, holder);
}

} // namespace

LineReference LineReference::parse(const QString& reference) {
    LineReference r;
    const QString text = reference.trimmed();
    const qsizetype hyphen = text.indexOf(u'-');
    // The first hyphen splits the text: " AB12 - 003 " gives "AB12" and "003", and "A-B-C" gives
    // "A" and "B-C". With no hyphen, or one at either end, r is returned without valid being set.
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
    // Both rate checks come before any line is read, so even an empty list needs a non-zero
    // payment rate.
    if (paymentRate->isZero()) {
        t.failure = PaymentTotal::Failure::ZeroRate;
        return t;
    }
    Money sum;
    for (const PaymentLine& l : lines) {
        // For example, 100 at document rate 2 and 50 at rate 1 sum to 250, and a payment rate of 2
        // gives a total of 125. An overflow in any product or in the running sum gives OutOfRange.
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

QString DuplicateLineMessage(const QStringList& listed, int row, const QString& reference) {
    const LineReference chosen = LineReference::parse(reference);
    if (!chosen.valid)
        return {};
    for (int i = 0; i < listed.size(); ++i) {
        // row counts from 1, so this skips the chosen row's own entry; entries that fail to parse
        // never match.
        if (i + 1 == row)
            continue;
        const LineReference other = LineReference::parse(listed[i]);
        if (other.valid && identity(other) == identity(chosen))
            return chinese() ? QStringLiteral("此付款項目經已加入,請選擇其他")
                             : QStringLiteral("The line has already been added. Please select another one.");
    }
    return {};
}

int ReleasePortions(const QString& paymentCode, data::Database* db) {
    // Every portion held by the payment goes back to unpaid, with no holder and no line number.
    return data::ExecuteSql(QStringLiteral("update TRANS_PAYMENT_ITEM set TPA_PAID = 'N', PMA_CODE = null, "
                                           "PIT_SEQ_NO = null where PMA_CODE = %1")
                                .arg(data::SqlText(paymentCode)),
                            false, db);
}

SettleResult SettlePortions(const QString& paymentCode, const QStringList& references, data::Database* db) {
    const QString code = data::SqlText(paymentCode);
    QSet<QString> settled;
    for (int i = 0; i < references.size(); ++i) {
        const int row = i + 1;
        const QString& reference = references[i];
        const LineReference ref = LineReference::parse(reference);
        if (!ref.valid)
            return failure(row, reference,
                           chinese() ? QStringLiteral("第 %1 行沒有付款項目").arg(row)
                                     : QStringLiteral("Row %1 names no schedule line.").arg(row));
        // Taken a moment ago by this very save: the second listing would move it, not settle it.
        if (settled.contains(identity(ref)))
            return failure(row, reference,
                           chinese() ? QStringLiteral("付款項目 %1 重複列出").arg(reference)
                                     : QStringLiteral("Schedule line %1 is listed twice.").arg(reference));
        // Only an open portion, or one this payment held before, may be taken: a portion that
        // another payment settled (here or in another copy) stays with it.
        const QString sql =
            QStringLiteral("update TRANS_PAYMENT_ITEM set TPA_PAID = 'Y', PMA_CODE = %1, PIT_SEQ_NO = '%2' "
                           "where TMA_CODE = %3 and TPA_SEQ_NO = %4 and (%5 or PMA_CODE = %1)")
                .arg(code, QString::number(row).rightJustified(3, u'0'), data::SqlText(ref.documentCode),
                     data::SqlText(ref.seqNo), data::OpenPortion());
        // The padded row is the line number stored with the portion, so row 7 becomes "007". When
        // no row changes, the portion is read again to tell whether it is missing, cannot be
        // settled or is held by another payment.
        if (data::ExecuteSql(sql, false, db) <= 0)
            return failure(row, reference, refusalDetail(ref, reference, db));
        // A key is recorded only after its update succeeds, so the duplicate check sees only
        // portions this save has taken.
        settled.insert(identity(ref));
    }
    return {};
}

SettleResult SavePaymentLines(const QString& paymentCode, const QStringList& references, bool existing,
                              data::Database* db) {
    // A new payment has nothing to release; an existing one whose release changes no row is
    // refused before any line is settled.
    if (existing && ReleasePortions(paymentCode, db) <= 0)
        return failure(
            0, {},
            chinese() ? QStringLiteral("帳目 %1 沒有可釋放的付款項目").arg(paymentCode)
                      : QStringLiteral("Payment %1 holds no schedule line to release.").arg(paymentCode));
    // This runs after the release, so the portions this payment held are open again when the loop
    // reaches them.
    return SettlePortions(paymentCode, references, db);
}

} // namespace settlement
