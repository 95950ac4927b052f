/*
 * Computes, reads, writes and deletes a document's payment schedule, its portions as percentages
 * of the net total, held in TRANS_PAYMENT_ITEM. RecalcSchedule fills amounts from percentages.
 * saveSchedule replaces every stored row, carries each paid portion's payment link over to the
 * portion with the same stored sequence number, and refuses to drop a paid one. paidLinks is the
 * shared read behind the paid set, the save and the remove.
 */
#include "documents/Schedule.h"

#include "data/Convert.h"
#include "data/Sql.h"

#include <QHash>
#include <QStringList>

namespace documents {

using data::Money;

SchedulePortions NewSchedule() {
    SchedulePortion full;
    full.remark = QStringLiteral("Full Payment");
    full.percent = Money::fromInteger(100);
    return {full};
}

bool RecalcSchedule(Money netTotal, SchedulePortions& portions, int* failedRow) {
    QList<Money> amounts;
    amounts.reserve(portions.size());
    for (int i = 0; i < portions.size(); ++i) {
        // Each amount goes through double arithmetic, e.g. 1000.00 at 33.33 percent gives about
        // 333.3; an amount that does not fit fails the whole recalculation at that row and leaves
        // the portions untouched.
        const std::optional<Money> amount =
            Money::checkedFromDouble(netTotal.toDouble() * (portions[i].percent.toDouble() / 100.0));
        if (!amount) {
            if (failedRow)
                *failedRow = i + 1;
            return false;
        }
        amounts.append(*amount);
    }
    // Percentages that add up to 100 bill the net total exactly: the portions before the last
    // are whole cents as shown, and the last takes what remains.
    Money percents;
    for (const SchedulePortion& p : portions)
        percents += p.percent;
    // Example: net total 100.00 at 33.33, 33.33 and 33.34 percent gives 33.33, 33.33 and a last
    // portion of 100.00 - 66.66 = 33.34; a single portion, or percentages not adding up to 100,
    // keeps the unrounded products.
    if (portions.size() > 1 && percents == Money::fromInteger(100)) {
        std::optional<Money> rest = netTotal;
        for (int i = 0; rest && i + 1 < portions.size(); ++i) {
            amounts[i] = amounts[i].roundedToCents();
            rest = rest->checkedSub(amounts[i]);
        }
        if (!rest) {
            if (failedRow)
                *failedRow = int(portions.size());
            return false;
        }
        amounts.last() = *rest;
    }
    for (int i = 0; i < portions.size(); ++i) {
        portions[i].amount = amounts[i];
        // Any mark other than 'Y', including an empty one, becomes 'N', so after a recalculation
        // every portion reads Y or N.
        if (portions[i].paid != QLatin1String("Y"))
            portions[i].paid = QStringLiteral("N");
    }
    if (failedRow)
        *failedRow = 0;
    return true;
}

RemoveVerdict CanRemovePortion(const SchedulePortions& portions, int row) {
    // Row 1 and rows outside the list are never removed; a paid row is refused.
    if (row <= 1 || row > portions.size())
        return RemoveVerdict::Ignore;
    if (portions[row - 1].paid == QLatin1String("Y"))
        return RemoveVerdict::PaymentMade;
    return RemoveVerdict::Remove;
}

namespace {

struct StoredLink {
    QString paymentCode, paymentPosition;
};

QString numberText(const data::SqlField& f) {
    return f.isNull() ? QString() : data::FieldValue(f, u'n');
}

// The stored paid portions by TPA_SEQ_NO, with their payment links.
Read<QHash<QString, StoredLink>> paidLinks(const QString& documentCode, data::Database* db) {
    QHash<QString, StoredLink> links;
    data::Cursor c = data::RunQuery(QStringLiteral("select TPA_SEQ_NO, PMA_CODE, PIT_SEQ_NO from "
                                                   "TRANS_PAYMENT_ITEM where TMA_CODE = %1 and TPA_PAID = 'Y'")
                                        .arg(data::SqlText(documentCode)),
                                    db);
    // Keys are trimmed sequence numbers so they match the trimmed storedSeqNo that saveSchedule
    // looks up.
    for (; !c.eof(); c.next())
        links.insert(c.field(0).toString().trimmed(), StoredLink{c.field(1).toString(), c.field(2).toString()});
    if (!c.ok())
        return refusalOf(db, c.error());
    return links;
}

} // namespace

Read<SchedulePortions> loadSchedule(const QString& documentCode, data::Database* db) {
    SchedulePortions out;
    data::Cursor c = data::RunQuery(
        QStringLiteral("select TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, TPA_PORTION_AMOUNT, TPA_PAID "
                       "from TRANS_PAYMENT_ITEM where TMA_CODE = %1 order by TPA_SEQ_NO")
            .arg(data::SqlText(documentCode)),
        db);
    // Portions come in TPA_SEQ_NO order and keep that number as storedSeqNo, the key that ties a
    // paid portion to its payment link on save.
    for (; !c.eof(); c.next()) {
        SchedulePortion p;
        p.storedSeqNo = c.field(0).toString().trimmed();
        p.remark = data::FieldValue(c.field(1), u's');
        p.percent = Money::fromText(numberText(c.field(2)));
        p.amount = Money::fromField(c.field(3));
        p.paid = data::FieldValue(c.field(4), u's');
        out.append(p);
    }
    if (!c.ok())
        return refusalOf(db, c.error());
    return out;
}

Read<QSet<QString>> paidPortions(const QString& documentCode, data::Database* db) {
    Read<QHash<QString, StoredLink>> links = paidLinks(documentCode, db);
    if (!links.ok())
        return *links.failure;
    const QList<QString> keys = links.value.keys();
    return QSet<QString>(keys.cbegin(), keys.cend());
}

Done saveSchedule(const QString& documentCode, const SchedulePortions& portions, data::Database* db) {
    const QString code = data::SqlText(documentCode);
    const Read<QHash<QString, StoredLink>> stored = paidLinks(documentCode, db);
    if (!stored.ok())
        return *stored.failure;
    const QHash<QString, StoredLink>& links = stored.value;
    QSet<QString> kept;
    for (const SchedulePortion& p : portions)
        if (links.contains(p.storedSeqNo.trimmed()))
            kept.insert(p.storedSeqNo.trimmed());
    // A stored paid portion whose sequence number is missing from the new list refuses the save
    // with PaymentMade and that number, before anything is deleted.
    for (auto it = links.cbegin(); it != links.cend(); ++it)
        if (!kept.contains(it.key()))
            return Failure::of(Reason::PaymentMade, 0, it.key());

    // All rows are deleted and written again, renumbered 1, 2, ... by list position; an empty list
    // leaves the document with no schedule.
    const data::Executed cleared =
        data::Execute(QStringLiteral("delete from TRANS_PAYMENT_ITEM where TMA_CODE = %1").arg(code), db);
    if (!cleared.ok())
        return Failure::refused(cleared.fault);
    if (portions.isEmpty())
        return {};

    QStringList values;
    QSet<QString> linked; // a stored link goes to one portion only
    for (int r = 0; r < portions.size(); ++r) {
        const SchedulePortion& p = portions[r];
        const QString seq = p.storedSeqNo.trimmed();
        // A blank mark is stored as null and any other unpaid mark as 'N'; a portion matching a
        // stored paid link becomes 'Y' with that payment's code and position, so the link survives
        // renumbering.
        QString paid = p.paid.trimmed().isEmpty() ? QStringLiteral("null") : QStringLiteral("'N'");
        QString payment = QStringLiteral("null"), position = QStringLiteral("null");
        if (links.contains(seq) && !linked.contains(seq)) {
            linked.insert(seq);
            const StoredLink& link = links[seq];
            paid = QStringLiteral("'Y'");
            payment = data::SqlValue(link.paymentCode, u's');
            position = data::SqlValue(link.paymentPosition, u's');
        }
        // All rows go in one multi-row insert, with amounts in whole cents and percentages as
        // given.
        values << QStringLiteral("(%1,'%2',%3,%4,%5,%6,%7,%8)")
                      .arg(code, QString::number(r + 1), data::SqlValue(p.remark, u's'), p.percent.toSql(),
                           p.amount.roundedToCents().toSql(), paid, payment, position);
    }
    const data::Executed written =
        data::Execute(QStringLiteral("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, "
                                     "TPA_PORTION_PERCENT, TPA_PORTION_AMOUNT, TPA_PAID, PMA_CODE, "
                                     "PIT_SEQ_NO) values ") +
                          values.join(u','),
                      db);
    if (!written.ok())
        return Failure::refused(written.fault);
    if (written.rows != portions.size())
        return refusalOf(db, QStringLiteral("schedule not stored"));
    return {};
}

Done removeSchedule(const QString& documentCode, data::Database* db) {
    // Read inside the delete's transaction: it sees payments another copy made since the load.
    const Read<QHash<QString, StoredLink>> paid = paidLinks(documentCode, db);
    if (!paid.ok())
        return *paid.failure;
    // Any paid portion blocks the delete; the one reported is the first key in the hash's
    // iteration order.
    if (!paid.value.isEmpty())
        return Failure::of(Reason::PaymentMade, 0, paid.value.cbegin().key());
    const data::Executed done = data::Execute(
        QStringLiteral("delete from TRANS_PAYMENT_ITEM where TMA_CODE = %1").arg(data::SqlText(documentCode)), db);
    if (!done.ok())
        return Failure::refused(done.fault);
    return {};
}

} // namespace documents
