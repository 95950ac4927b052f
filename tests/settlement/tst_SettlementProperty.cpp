#include "data/Sql.h"
#include "documents/PaymentService.h"
#include "settlement/PaymentSteps.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "support/WriteTraps.h"
#include "documents/Schedule.h"

#include <QMap>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

using testing::rows;
using testing::scalar;

namespace {

void exec(data::Database* db, const QString& sql) {
    if (db->execute(sql) < 0)
        QFAIL(qPrintable(sql + QStringLiteral(": ") + db->lastError()));
}

// Every portion carries a remark of its own, so it can be followed while its document renumbers it.
struct Portion {
    QString remark, reference, holder;
};

QList<Portion> portions() {
    QList<Portion> out;
    for (const QString& row :
         rows("select TPA_REMARK, TMA_CODE || '-' || TPA_SEQ_NO, coalesce(PMA_CODE, '') from "
              "TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO")) {
        const QStringList f = row.split(u'|');
        out.append(Portion{f[0], f[1], f[2]});
    }
    return out;
}

QStringList snapshot() {
    return rows("select * from TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO") +
           rows("select PMA_CODE from PAYMENT_MASTER order by PMA_CODE");
}

// The payment's lines as its editor loads them: references in position order.
QStringList listedBy(const QString& payment) {
    return rows(
        QStringLiteral("select TMA_CODE || '-' || TPA_SEQ_NO from TRANS_PAYMENT_ITEM where PMA_CODE = '%1' "
                       "order by PIT_SEQ_NO")
            .arg(payment));
}

// Whether a save of `payment` listing `references` must go through, from what is stored now; the
// remarks it then holds, in position order.
bool expectSave(const QString& payment, const QStringList& references, bool existing, QStringList* remarks) {
    if (existing && listedBy(payment).isEmpty())
        return false;
    QSet<QString> seen;
    for (const QString& ref : references) {
        const QList<Portion> all = portions();
        const auto it =
            std::find_if(all.begin(), all.end(), [&](const Portion& p) { return p.reference == ref; });
        if (it == all.end() || seen.contains(ref) || !(it->holder.isEmpty() || it->holder == payment))
            return false;
        seen.insert(ref);
        *remarks << it->remark;
    }
    return true;
}

} // namespace

class tst_SettlementProperty : public QObject {
    Q_OBJECT

private slots:
    void everyPaidPortionHasOneOwner();
};

// Random payment saves (new and again, some from a window whose view another copy made stale),
// payment deletes and document saves that rewrite schedules, from two connections. After every
// step each paid portion is owned by exactly one stored payment, at the position that payment
// lists it, open portions carry no payment, and every outcome is the one the stored rows call for.
void tst_SettlementProperty::everyPaidPortionHasOneOwner() {
    const quint32 seed = qEnvironmentVariableIsSet("QUEL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("QUEL_SEED"))
                             : 20261213u;
    QRandomGenerator rng(seed);
    qInfo("seed %u", seed);
    testing::TestSession session;
    data::Database* mine = data::program().Db.get();
    const auto other = session.file().openSecond();
    for (data::Database* db : {mine, other.get()}) {
        QString error;
        QVERIFY2(testing::skipCommitSyncs(db, &error), qPrintable(error));
    }

    int remarkNo = 0;
    const QStringList documents{"ST000001", "ST000002", "PT000001"};
    for (const QString& d : documents) {
        exec(mine, QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE) values ('%1', '%2')")
                       .arg(d, d.left(2)));
        ::documents::SchedulePortions ps;
        for (int i = 0; i < 4; ++i)
            ps << ::documents::SchedulePortion{
                QStringLiteral("R%1").arg(++remarkNo), data::Money::fromInteger(25), {}, "N", {}};
        mine->begin();
        QVERIFY(::documents::saveSchedule(d, ps).ok());
        mine->commit();
    }

    QMap<QString, QStringList> owned; // payment -> remarks of its portions, in position order
    int nextPayment = 1, saved = 0, refused = 0;
    const auto pick = [&](const QList<Portion>& from) { return from[int(rng.bounded(from.size()))]; };

    // One step by one copy; `what` describes it for a failure message.
    const auto step = [&](data::Database* db, QString* what) {
        const QList<Portion> all = portions();
        QList<Portion> open;
        for (const Portion& p : all)
            if (p.holder.isEmpty())
                open << p;
        int action = int(rng.bounded(10));
        if (owned.isEmpty() && action >= 5 && action <= 8)
            action = 3;                  // nothing to load yet: a new payment
        if (action < 3 || action == 9) { // a document saved again: an open portion goes, one may come
            const QString doc = documents[int(rng.bounded(documents.size()))];
            ::documents::SchedulePortions ps = ::documents::loadSchedule(doc, db).value;
            const int row = 1 + int(rng.bounded(ps.size()));
            const ::documents::RemoveVerdict verdict = ::documents::CanRemovePortion(ps, row);
            const bool forced = action == 9 && verdict == ::documents::RemoveVerdict::PaymentMade;
            if (verdict == ::documents::RemoveVerdict::Remove || forced)
                ps.removeAt(row - 1);
            if (rng.bounded(2))
                ps << ::documents::SchedulePortion{
                    QStringLiteral("R%1").arg(++remarkNo), data::Money::fromInteger(10), {}, "N", {}};
            *what = QStringLiteral("document %1 saved, row %2 %3")
                        .arg(doc)
                        .arg(row)
                        .arg(forced ? "forced out" : "");
            const QStringList before = snapshot();
            db->begin();
            const ::documents::Done r = ::documents::saveSchedule(doc, ps, db);
            r.ok() ? db->commit() : db->rollback();
            if (forced != !r.ok())
                return false;
            return r.ok() || (r.failure->reason == ::documents::Reason::PaymentMade && snapshot() == before);
        }
        QString payment;
        QStringList refs;
        bool existing = false;
        if (action < 5 || open.isEmpty()) { // a new payment
            payment = QStringLiteral("SP%1").arg(nextPayment++, 6, 10, QChar(u'0'));
        } else { // one loaded again
            existing = true;
            payment = owned.keys()[int(rng.bounded(owned.size()))];
            refs = listedBy(payment);
            if (action == 8) { // deleted
                const bool expected = !refs.isEmpty();
                *what = QStringLiteral("delete %1").arg(payment);
                const bool ok = paysteps::deletePayment(payment, db);
                if (ok)
                    owned.remove(payment);
                ok ? ++saved : ++refused;
                return ok == expected;
            }
            if (refs.size() > 1 && rng.bounded(2))
                refs.removeAt(int(rng.bounded(refs.size())));
        }
        // The window lists more lines: mostly open ones, now and then one another payment holds, a
        // line it already lists, or a row left empty.
        const int more = (refs.isEmpty() ? 1 : 0) + int(rng.bounded(3));
        for (int i = 0; i < more; ++i) {
            const int kind = int(rng.bounded(12));
            if (kind == 0)
                refs << QString();
            else if (kind == 1 && !refs.isEmpty())
                refs << refs[int(rng.bounded(refs.size()))];
            else if (kind == 2 || open.isEmpty())
                refs << pick(all).reference;
            else
                refs << pick(open).reference;
        }
        // Meanwhile the other copy may have saved a document, renumbering what this window shows.
        if (existing && rng.bounded(4) == 0) {
            data::Database* elsewhere = db == mine ? other.get() : mine;
            const QString doc = documents[int(rng.bounded(documents.size()))];
            ::documents::SchedulePortions ps = ::documents::loadSchedule(doc, elsewhere).value;
            if (::documents::CanRemovePortion(ps, 2) == ::documents::RemoveVerdict::Remove)
                ps.removeAt(1);
            elsewhere->begin();
            ::documents::saveSchedule(doc, ps, elsewhere).ok() ? elsewhere->commit() : elsewhere->rollback();
        }
        QStringList remarks;
        const bool expected = expectSave(payment, refs, existing, &remarks);
        const QStringList before = snapshot();
        const paysteps::Saved r = paysteps::savePayment(payment, refs, existing, db);
        *what = QStringLiteral("save %1 [%2] -> %3")
                    .arg(payment, refs.join(u','), r.ok ? QString("saved") : r.detail);
        if (r.ok) {
            owned[payment] = remarks;
            ++saved;
        } else {
            ++refused;
            if (snapshot() != before)
                return false;
        }
        return r.ok == expected;
    };

    for (int i = 0; i < 400; ++i) {
        QString what;
        data::Database* db = rng.bounded(3) == 0 ? other.get() : mine;
        const bool asExpected = step(db, &what);
        const QString where = QStringLiteral("seed %1, step %2: %3").arg(seed).arg(i).arg(what);
        QVERIFY2(asExpected, qPrintable(where));
        QVERIFY2(!mine->inTransaction() && !other->inTransaction(), qPrintable(where));
        QVERIFY2(rows("select TMA_CODE, TPA_SEQ_NO from TRANS_PAYMENT_ITEM where (TPA_PAID = 'Y' and "
                      "(PIT_SEQ_NO is "
                      "null or PMA_CODE is null or PMA_CODE not in (select PMA_CODE from PAYMENT_MASTER))) "
                      "or ((TPA_PAID is null or "
                      "TPA_PAID <> 'Y') and (PMA_CODE is not null or PIT_SEQ_NO is not null))")
                     .isEmpty(),
                 qPrintable(where));
        QCOMPARE(rows("select PMA_CODE from PAYMENT_MASTER order by PMA_CODE"), QStringList(owned.keys()));
        for (auto it = owned.cbegin(); it != owned.cend(); ++it) {
            QStringList expected;
            for (int p = 0; p < it.value().size(); ++p)
                expected << it.value()[p] + u'|' + QString::number(p + 1).rightJustified(3, u'0');
            QCOMPARE(rows(QStringLiteral(
                              "select TPA_REMARK, PIT_SEQ_NO from TRANS_PAYMENT_ITEM where PMA_CODE = '%1' "
                              "order by PIT_SEQ_NO")
                              .arg(it.key())),
                     expected);
        }
    }
    qInfo("%d payment steps went through, %d were refused", saved, refused);
    QVERIFY(saved > 100 && refused > 30); // the mix reached both outcomes often
}

QTEST_GUILESS_MAIN(tst_SettlementProperty)
#include "tst_SettlementProperty.moc"
