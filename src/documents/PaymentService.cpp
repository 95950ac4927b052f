/*
 * Loads, saves and removes payments in PAYMENT_MASTER together with the TRANS_PAYMENT_ITEM
 * portions they settle. save and remove open a transaction and pass their outcome to finish, which
 * commits on success and otherwise picks the fault to report and rolls back. write runs the steps
 * in order: total, header (a numbered insert or a stamp-checked update), currency check, release
 * of the portions held before, then settle each line at its position. A portion's link to a
 * payment is its PMA_CODE, PIT_SEQ_NO and TPA_PAID, which release clears and settle sets.
 */
#include "documents/PaymentService.h"

#include "data/CodeNumbering.h"
#include "data/Convert.h"
#include "data/OpenPortion.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"

#include <QSet>

namespace documents {

using data::Money;
using Reason = PaymentFailure::Reason;
using Stage = PaymentFailure::Stage;

namespace {

PaymentFailure failure(Reason reason, Stage stage, int line = 0, const QString& reference = {}) {
    PaymentFailure f;
    f.reason = reason;
    f.stage = stage;
    f.line = line;
    f.reference = reference;
    return f;
}

QString text(const QString& value) {
    return data::SqlValue(value, u's');
}

QString date(const QDate& value) {
    // An unset date is stored as SQL null rather than as a date literal.
    return value.isValid() ? data::SqlDate(value) : QStringLiteral("null");
}

QDate readDate(const data::SqlField& field) {
    // Only the first ten characters, the yyyy-MM-dd part, are read, so any time after the date is
    // ignored; unreadable text gives an invalid QDate.
    return QDate::fromString(field.toString().left(10), Qt::ISODate);
}

QString trimmed(const data::SqlField& field) {
    return field.toString().trimmed();
}

QString position(int line) {
    return QString::number(line).rightJustified(3, u'0');
}

} // namespace

PaymentService::PaymentService(data::Database* db) : m_db(db) {}

data::Database* PaymentService::conn() const {
    return m_db ? m_db : data::program().Db.get();
}

PaymentFailure PaymentService::refused(Stage stage, int line, const QString& reference) const {
    PaymentFailure f = failure(Reason::Refused, stage, line, reference);
    if (const data::Database* db = conn())
        f.fault = db->lastFault();
    return f;
}

PaymentLoaded PaymentService::load(const QString& code) const {
    PaymentLoaded loaded;
    data::Cursor h = data::RunQuery(
        QStringLiteral("select PMA_CODE, PMA_TYPE, PMA_DATE, COM_CODE, PMA_CHEQUE_NO, PMA_ATTENTION_TO, "
                       "PMA_CUR_DESC, PMA_CUR_RATE, PMA_REMARK, PMA_USER, PMA_STAMP from PAYMENT_MASTER "
                       "where PMA_CODE = %1")
            .arg(data::SqlText(code)),
        conn());
    if (!h.ok()) {
        loaded.failure = refused(Stage::Check);
        return loaded;
    }
    if (h.eof()) {
        loaded.failure = failure(Reason::NotFound, Stage::Check);
        return loaded;
    }
    Payment p;
    p.code = trimmed(h.field(0));
    // A type that does not parse, or parses to a non-payment type, falls back to SP, so a loaded
    // payment always carries a payment type.
    p.type = parseDocType(trimmed(h.field(1))).value_or(DocType::SP);
    if (!isPayment(p.type))
        p.type = DocType::SP;
    p.date = readDate(h.field(2));
    p.party = trimmed(h.field(3));
    p.chequeNo = trimmed(h.field(4));
    p.attentionTo = trimmed(h.field(5));
    p.currency = trimmed(h.field(6));
    // The rate is assigned from the stored field, so a loaded payment always has a rate; the
    // remark, unlike the other text fields, is kept untrimmed.
    p.rate = Money::fromField(h.field(7));
    p.remark = h.field(8).toString();
    p.user = trimmed(h.field(9));
    loaded.stamp = h.field(10).toInteger();

    // In the payment's own order, so that saving again keeps each line at its position.
    data::Cursor c = data::RunQuery(
        QStringLiteral("select a.TMA_CODE, a.TPA_SEQ_NO, a.TPA_PORTION_AMOUNT, b.TMA_CUR_RATE, b.TMA_DATE, "
                       "a.TPA_REMARK, b.TMA_CUR_DESC from TRANS_PAYMENT_ITEM a, TRANS_MASTER b where "
                       "a.TMA_CODE = b.TMA_CODE and a.PMA_CODE = %1 order by a.PIT_SEQ_NO, a.TMA_CODE, "
                       "a.TPA_SEQ_NO")
            .arg(data::SqlText(code)),
        conn());
    // Each reference is rebuilt as document code, hyphen, portion sequence number, the form
    // LineReference::parse takes apart again on save.
    for (; c.ok() && !c.eof(); c.next())
        p.lines.append(PaymentLine{trimmed(c.field(0)) + u'-' + trimmed(c.field(1)), Money::fromField(c.field(2)),
                                   Money::fromField(c.field(3)), readDate(c.field(4)), trimmed(c.field(5)),
                                   trimmed(c.field(6))});
    // A cursor that fails partway refuses the whole load instead of returning some of the lines.
    if (!c.ok()) {
        loaded.failure = refused(Stage::Check);
        return loaded;
    }
    loaded.payment = std::move(p);
    return loaded;
}

PaymentOutcome PaymentService::finish(PaymentOutcome outcome, Stage commitStage) {
    data::Database* db = conn();
    // CommitTrans runs only when every step succeeded; a refused commit turns an ok outcome into
    // Refused at commitStage.
    if (outcome.ok() && data::CommitTrans(db))
        return outcome;
    if (outcome.ok())
        outcome.failure = failure(Reason::Refused, commitStage);
    // A file fault met anywhere in the transaction is the cause; a refusal after it only its
    // consequence.
    if (db) {
        const data::EngineFault& during = db->transactionFault();
        if (during.isFileFault())
            outcome.failure->fault = during;
        else if (outcome.failure->fault.isNone())
            outcome.failure->fault = db->lastFault();
    }
    // Rollback follows both a failed step and a refused commit, so no header or portion change
    // from the transaction stays.
    data::RollbackTrans(db);
    return outcome;
}

PaymentOutcome PaymentService::save(const Payment& payment, std::optional<qint64> expectedStamp) {
    if (!data::BeginTrans(conn()))
        return {refused(Stage::Begin), 0};
    return finish(write(payment, expectedStamp), Stage::Commit);
}

std::optional<PaymentFailure> PaymentService::writeHeader(const Payment& p, const Money& total,
                                                          std::optional<qint64> expectedStamp) {
    // values and columns are parallel lists of ten; the update pairs them by index and the insert
    // lists them in the same order, so a new column must go into both. The rate is dereferenced
    // here because write only gets this far after total() succeeded, which needs a rate.
    const QString values[] = {text(code(p.type)), date(p.date), text(p.party), text(p.chequeNo),
                              text(p.attentionTo), text(p.currency), p.rate->toSql(), total.toSql(),
                              text(p.remark), text(p.user)};
    static const char* const columns[] = {"PMA_TYPE",    "PMA_DATE",     "COM_CODE",   "PMA_CHEQUE_NO",
                                          "PMA_ATTENTION_TO", "PMA_CUR_DESC", "PMA_CUR_RATE", "PMA_TOTAL",
                                          "PMA_REMARK",  "PMA_USER"};
    QString sql;
    // The update matches only a header still carrying the expected stamp and raises that stamp by
    // one, so of two saves made from the same load only the first matches a row.
    if (expectedStamp) {
        QStringList sets;
        for (int i = 0; i < 10; ++i)
            sets << QLatin1String(columns[i]) + u'=' + values[i];
        sql = QStringLiteral("update PAYMENT_MASTER set PMA_STAMP=PMA_STAMP+1, %1 where PMA_STAMP=%2 and "
                             "PMA_CODE=%3")
                  .arg(sets.join(u','), QString::number(*expectedStamp), data::SqlText(p.code));
    } else {
        // The number is stored inside the transaction: a failed save gives it back.
        if (const std::optional<data::CodeSeries> s = data::seriesForType(code(p.type));
            s && !data::StoreCodeNumber(*s, p.code, conn()) && !conn()->lastFault().isNone())
            return refused(Stage::Header);
        // Reached when the type has no series, the number was stored, or storing it failed without
        // an engine fault; the header goes in with PMA_CODE first and stamp 0, which write reports
        // back as the new stamp.
        QStringList names{QStringLiteral("PMA_CODE")};
        for (const char* c : columns)
            names << QLatin1String(c);
        names << QStringLiteral("PMA_STAMP");
        QStringList literals{data::SqlText(p.code)};
        for (const QString& v : values)
            literals << v;
        literals << QStringLiteral("0");
        sql = QStringLiteral("insert into PAYMENT_MASTER(%1) values(%2)")
                  .arg(names.join(u','), literals.join(u','));
    }
    const data::Executed e = data::Execute(sql, conn());
    if (!e.ok())
        return refused(Stage::Header);
    // Zero rows means the update found no header with the expected stamp, because it was changed
    // or deleted since the load.
    if (e.rows == 0)
        return failure(Reason::StampMoved, Stage::Header);
    return std::nullopt;
}

std::optional<PaymentFailure> PaymentService::checkCurrency(const Payment& p) const {
    // An empty currency code skips the check, so a payment whose currency is no longer listed
    // still saves at the rate it carries.
    if (p.currencyCode.isEmpty())
        return std::nullopt;
    data::Cursor c = data::RunQuery(
        QStringLiteral("select CUR_RATE from CURRENCY_RATE where CUR_CODE = %1").arg(data::SqlText(p.currencyCode)),
        conn());
    if (!c.ok())
        return refused(Stage::Header);
    // A code gone from CURRENCY_RATE and a listed rate that differs from the payment's both give
    // CurrencyChanged; the rates are compared as exact Money values.
    if (c.eof() || Money::fromField(c.field(0)) != *p.rate)
        return failure(Reason::CurrencyChanged, Stage::Header);
    return std::nullopt;
}

PaymentOutcome PaymentService::write(const Payment& payment, std::optional<qint64> expectedStamp) {
    const PaymentTotal total = payment.total();
    if (!total.ok()) {
        const Reason r = total.failure == PaymentTotal::Failure::NoCurrency ? Reason::NoCurrency
                         : total.failure == PaymentTotal::Failure::ZeroRate ? Reason::ZeroRate
                                                                            : Reason::OutOfRange;
        return {failure(r, Stage::Check), 0};
    }
    if (std::optional<PaymentFailure> f = writeHeader(payment, total.total, expectedStamp))
        return {std::move(f), 0};
    // The currency written with the header must still be there, at that rate, when it commits.
    if (std::optional<PaymentFailure> f = checkCurrency(payment))
        return {std::move(f), 0};
    // Only a stored payment releases first; releasing before settling turns the portions it held
    // back into open ones, which settle may then take again at their new positions.
    if (expectedStamp) {
        const Released r = release(payment.code);
        if (!r.ok())
            return {r.failure, 0};
        // A stored payment holding no portion at this point is refused with NothingToRelease,
        // naming the payment code.
        if (r.count == 0)
            return {failure(Reason::NothingToRelease, Stage::Lines, 0, payment.code), 0};
    }
    if (std::optional<PaymentFailure> f = settle(payment.code, payment.references()))
        return {std::move(f), 0};
    // The returned stamp is the header's current one: the expected stamp plus one after an update,
    // 0 after an insert.
    return {std::nullopt, expectedStamp ? *expectedStamp + 1 : 0};
}

PaymentOutcome PaymentService::remove(const QString& code, std::optional<qint64> expectedStamp) {
    data::Database* db = conn();
    if (!data::BeginTrans(db))
        return {refused(Stage::Begin), 0};
    PaymentOutcome outcome;
    const Released r = release(code);
    if (!r.ok())
        outcome.failure = r.failure;
    else if (r.count == 0)
        outcome.failure = failure(Reason::NothingToRelease, Stage::Lines, 0, code);
    else {
        QString sql = QStringLiteral("delete from PAYMENT_MASTER where PMA_CODE = %1").arg(data::SqlText(code));
        // Without a stamp the delete is unconditional and zero rows means NotFound; with one, zero
        // rows may be a changed stamp or a missing header, both reported as StampMoved.
        if (expectedStamp)
            sql += QStringLiteral(" and PMA_STAMP = %1").arg(*expectedStamp);
        const data::Executed e = data::Execute(sql, db);
        if (!e.ok())
            outcome.failure = refused(Stage::Header);
        else if (e.rows == 0)
            outcome.failure = failure(expectedStamp ? Reason::StampMoved : Reason::NotFound, Stage::Header);
    }
    return finish(outcome, Stage::Commit);
}

Released PaymentService::release(const QString& paymentCode) {
    // Clears the link of every portion this payment holds in a single statement; rows is the
    // number of portions opened, which write and remove use to detect a payment holding none.
    const data::Executed e =
        data::Execute(QStringLiteral("update TRANS_PAYMENT_ITEM set TPA_PAID = 'N', PMA_CODE = null, "
                                     "PIT_SEQ_NO = null where PMA_CODE = %1")
                          .arg(data::SqlText(paymentCode)),
                      conn());
    if (!e.ok())
        return {0, refused(Stage::Lines)};
    return {e.rows, std::nullopt};
}

PaymentFailure PaymentService::refusal(int line, const QString& reference, const LineReference& ref) const {
    data::Cursor c = data::RunQuery(
        QStringLiteral("select PMA_CODE from TRANS_PAYMENT_ITEM where TMA_CODE = %1 and TPA_SEQ_NO = %2")
            .arg(data::SqlText(ref.documentCode), data::SqlText(ref.seqNo)),
        conn());
    if (!c.ok())
        return refused(Stage::Lines, line, reference);
    if (c.eof())
        return failure(Reason::NoSuchPortion, Stage::Lines, line, reference);
    // The row exists but settle could not take it: with an empty PMA_CODE it was simply not open,
    // so NotSettled; with a payment code there, another payment holds it.
    PaymentFailure f = failure(Reason::NotSettled, Stage::Lines, line, reference);
    f.holder = trimmed(c.field(0));
    if (!f.holder.isEmpty())
        f.reason = Reason::HeldByAnother;
    return f;
}

std::optional<PaymentFailure> PaymentService::settle(const QString& paymentCode, const QStringList& references) {
    const QString code = data::SqlText(paymentCode);
    QSet<QString> settled;
    for (int i = 0; i < references.size(); ++i) {
        const int line = i + 1;
        const QString& reference = references[i];
        const LineReference ref = LineReference::parse(reference);
        if (!ref.valid)
            return failure(Reason::NoReference, Stage::Lines, line, reference);
        // Taken a moment ago by this very save: the second listing would move it, not settle it.
        if (settled.contains(ref.identity()))
            return failure(Reason::ListedTwice, Stage::Lines, line, reference);
        // Only an open portion, or one this payment held before, may be taken: a portion that
        // another payment settled (here or in another copy) stays with it.
        const data::Executed e = data::Execute(
            QStringLiteral("update TRANS_PAYMENT_ITEM set TPA_PAID = 'Y', PMA_CODE = %1, PIT_SEQ_NO = '%2' "
                           "where TMA_CODE = %3 and TPA_SEQ_NO = %4 and (%5 or PMA_CODE = %1)")
                .arg(code, position(line), data::SqlText(ref.documentCode), data::SqlText(ref.seqNo),
                     data::OpenPortion()),
            conn());
        if (!e.ok())
            return refused(Stage::Lines, line, reference);
        // Zero rows means the portion could not be taken; refusal reads the row again to tell a
        // missing portion, one held elsewhere and one not open apart.
        if (e.rows == 0)
            return refusal(line, reference, ref);
        // Kept by identity, which is upper-cased, so "st000015-2" after "ST000015-2" counts as
        // listed twice.
        settled.insert(ref.identity());
    }
    return std::nullopt;
}

} // namespace documents
