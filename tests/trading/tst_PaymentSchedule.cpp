/*
 * Tests the payment schedule of a transaction: how RecalcSchedule turns portion percentages into
 * amounts and paid flags, which portions may be removed, and how schedules are stored and loaded.
 * It also covers how DocumentService treats portions already paid when it saves or deletes. The
 * pure cases build SchedulePortions with portion() and read them back through amounts(). The
 * stored cases run in a fresh TestSession, insert ST000001 with storedDocument(), and compare the
 * TRANS_PAYMENT_ITEM rows before and after. saveWith() reloads that document and saves it again
 * with only its schedule replaced.
 */
#include "data/Sql.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "documents/DocumentService.h"
#include "documents/Schedule.h"

#include <QtTest>

using data::Money;
using testing::rows;
using testing::scalar;
using documents::SchedulePortion;
using documents::SchedulePortions;

namespace {

Money m(const char* text) {
    return Money::fromText(QString::fromLatin1(text));
}

// Sets percent, paid flag, stored position and remark only; amount keeps its default until
// RecalcSchedule fills it.
SchedulePortion portion(const char* percent, const char* paid = "", const char* storedSeqNo = "",
                        const char* remark = "") {
    SchedulePortion p;
    p.remark = QString::fromUtf8(remark);
    p.percent = m(percent);
    p.paid = QString::fromLatin1(paid);
    p.storedSeqNo = QString::fromLatin1(storedSeqNo);
    return p;
}

// Saves the stored ST000001 again, as loaded, with the schedule `ps`.
documents::Read<documents::Saved> saveWith(const SchedulePortions& ps) {
    const documents::DocumentService service;
    // A failed load is handed back as the save's failure; otherwise the save is given the stamp
    // that was just loaded.
    documents::Read<documents::Document> loaded = service.load(QStringLiteral("ST000001"));
    if (!loaded.ok())
        return *loaded.failure;
    loaded.value.schedule = ps;
    return service.save(loaded.value, loaded.value.stamp);
}

// Reason number, code and fault text joined by ':', or "ok" when there is no failure, so one
// QCOMPARE shows both sides on a mismatch.
QString reasonOf(const std::optional<documents::Failure>& f) {
    return f ? QString::number(int(f->reason)) + u':' + f->code + u':' + f->fault.text : QStringLiteral("ok");
}

// Each portion as amount/paid, for example 15.62/N; toString shows two decimals even where the
// amount keeps four.
QStringList amounts(const SchedulePortions& ps) {
    QStringList out;
    for (const SchedulePortion& p : ps)
        out << p.amount.toString() + u'/' + p.paid;
    return out;
}

void exec(const QString& sql) {
    // The count of changed rows must be positive, so a fixture statement that matches nothing
    // marks the test failed.
    if (data::ExecuteSql(sql, true) <= 0)
        QFAIL(qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql));
}

// ST000001 for 52.06 with three stored portions; the second is paid by SP000001 at its position 002.
void storedDocument() {
    exec("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values ('P1', 'x', '0001')");
    // P1 has 10 left at HK1 after the 2 sold on the line below; a delete that returns the goods
    // brings it to 12.
    exec("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('P1', 'HK1', 10)");
    exec("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_NET_TOTAL, TMA_STAMP) values ('ST000001', 'ST', "
         "52.06, 0)");
    exec("insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY) values ('ST000001', "
         "'001', "
         "'P1', 'HK1', 2)");
    exec("insert into PAYMENT_MASTER (PMA_CODE, PMA_TYPE, PMA_STAMP) values ('SP000001', 'SP', 0)");
    // The amounts are 20, 30 and 50 % of 52.06 rounded to cents: 10.412 becomes 10.41, 15.618
    // becomes 15.62, and 26.03. Later inserts fill all the columns in table order.
    exec("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
         "TPA_PORTION_AMOUNT, TPA_PAID) values ('ST000001', '1', 'Deposit', 20, 10.41, 'N')");
    exec("insert into TRANS_PAYMENT_ITEM values ('ST000001', '2', 'Second', 30, 15.62, 'Y', 'SP000001', "
         "'002')");
    exec("insert into TRANS_PAYMENT_ITEM values ('ST000001', '3', 'Rest', 50, 26.03, 'N', null, null)");
}

QStringList storedSchedule() {
    // Ordered by number, so position 10 would follow 9 here, unlike loadSchedule's text order.
    return rows("select TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, TPA_PORTION_AMOUNT, TPA_PAID, PMA_CODE, "
                "PIT_SEQ_NO from TRANS_PAYMENT_ITEM where TMA_CODE = 'ST000001' order by cast(TPA_SEQ_NO as "
                "integer)");
}

} // namespace

class tst_PaymentSchedule : public QObject {
    Q_OBJECT

private slots:
    void workedExamples();
    void newScheduleAndFlags();
    void removeRules();
    void outOfRangeLeavesPortionsAsTheyWere();
    void loadOrderAndRenumbering();
    void paidPortionsKeepTheirPaymentThroughASave();
    void paidPortionMissingFromTheGridIsRefused();
    void deleteWithAPaidPortionIsRefused();
};

void tst_PaymentSchedule::workedExamples() {
    SchedulePortions ps{portion("30"), portion("70")};
    QVERIFY(documents::RecalcSchedule(m("52.06"), ps));
    // 30 % of 52.06 is 15.618, shown as 15.62; 70 % is 36.442, shown as 36.44.
    QCOMPARE(amounts(ps), (QStringList{"15.62/N", "36.44/N"}));

    // Not balanced against the net total: three of 33.33 % make 52.05.
    ps = {portion("33.33"), portion("33.33"), portion("33.33")};
    QVERIFY(documents::RecalcSchedule(m("52.06"), ps));
    // 33.33 % of 52.06 is 17.351598, kept as 17.3516; three shown at 17.35 make 52.05.
    QCOMPARE(amounts(ps), (QStringList{"17.35/N", "17.35/N", "17.35/N"}));
    QCOMPARE(ps[0].amount, m("17.3516")); // four decimals kept until shown

    // Percentages adding up to 100 bill the net total to the cent: the last takes the remainder.
    ps = {portion("50"), portion("50")};
    QVERIFY(documents::RecalcSchedule(m("3685.75"), ps));
    // Half of 3685.75 is 1842.875. When the percentages total 100 it is rounded to 1842.88, and
    // the last portion takes 3685.75 - 1842.88 = 1842.87.
    QCOMPARE(amounts(ps), (QStringList{"1842.88/N", "1842.87/N"}));
    QCOMPARE(ps[0].amount + ps[1].amount, m("3685.75"));
    ps = {portion("33.33"), portion("33.33"), portion("33.34")};
    QVERIFY(documents::RecalcSchedule(m("52.06"), ps));
    // The first two are rounded to 17.35 each, and the last takes 52.06 - 34.70 = 17.36 exactly.
    QCOMPARE(amounts(ps), (QStringList{"17.35/N", "17.35/N", "17.36/N"}));
    QCOMPARE(ps[2].amount, m("17.36"));
    // Not adding up to 100 (this one to 100.01): each portion on its own again.
    ps = {portion("50"), portion("50.01")};
    QVERIFY(documents::RecalcSchedule(m("3685.75"), ps));
    // With a total of 100.01 there is no remainder rule, so the first portion keeps its unrounded
    // 1842.875.
    QCOMPARE(ps[0].amount, m("1842.875"));
}

void tst_PaymentSchedule::newScheduleAndFlags() {
    // A new schedule is one Full Payment portion at 100 %, with an empty paid flag until it is
    // recalculated.
    SchedulePortions ps = documents::NewSchedule();
    QCOMPARE(ps.size(), 1);
    QCOMPARE(ps[0].remark, QStringLiteral("Full Payment"));
    QCOMPARE(ps[0].percent, m("100"));
    QVERIFY(ps[0].paid.isEmpty());
    // Paid stays paid; anything else becomes open.
    ps << portion("0", "Y") << portion("0", "N") << portion("0", "x");
    QVERIFY(documents::RecalcSchedule(m("52.06"), ps));
    // The 0 % portions make the total exactly 100, and the first portion's 100 % gives the whole
    // 52.06.
    QCOMPARE(amounts(ps), (QStringList{"52.06/N", "0.00/Y", "0.00/N", "0.00/N"}));
}

void tst_PaymentSchedule::removeRules() {
    using documents::RemoveVerdict;
    const SchedulePortions ps{portion("50", "Y"), portion("25", "N"), portion("25", "Y")};
    // Positions are 1-based. An open later portion is removed, a paid one is refused with
    // PaymentMade, and a position past the end is ignored.
    QCOMPARE(documents::CanRemovePortion(ps, 1), RemoveVerdict::Ignore); // the first, even paid
    QCOMPARE(documents::CanRemovePortion(ps, 2), RemoveVerdict::Remove);
    QCOMPARE(documents::CanRemovePortion(ps, 3), RemoveVerdict::PaymentMade);
    QCOMPARE(documents::CanRemovePortion(ps, 4), RemoveVerdict::Ignore);
    QCOMPARE(documents::CanRemovePortion({portion("100")}, 1), RemoveVerdict::Ignore);
}

void tst_PaymentSchedule::outOfRangeLeavesPortionsAsTheyWere() {
    // 999999999999 % of 900000000 lies outside Money's range, so the recalculation reports portion
    // 2 (1-based). Both portions are left as they were: the first keeps 1.23 and the empty paid
    // flags stay empty, even though the first portion alone would compute.
    SchedulePortions ps{portion("10"), portion("999999999999")};
    ps[0].amount = m("1.23");
    int failed = -1;
    QVERIFY(!documents::RecalcSchedule(m("900000000"), ps, &failed));
    QCOMPARE(failed, 2);
    QCOMPARE(amounts(ps), (QStringList{"1.23/", "0.00/"}));
}

// Loaded in text order (10 and 11 between 1 and 2); saved again, numbered in that order.
void tst_PaymentSchedule::loadOrderAndRenumbering() {
    testing::TestSession session;
    exec("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE) values ('ST000001', 'ST')");
    SchedulePortions ps;
    for (int i = 1; i <= 11; ++i)
        ps << portion("1", "N", "", QString::number(i).toLatin1().constData());
    // saveSchedule writes inside the caller's transaction, so the test opens and commits one
    // around it.
    data::BeginTrans();
    QVERIFY(documents::saveSchedule(QStringLiteral("ST000001"), ps).ok());
    data::CommitTrans();

    const SchedulePortions loaded = documents::loadSchedule(QStringLiteral("ST000001")).value;
    QStringList order;
    for (const SchedulePortion& p : loaded)
        order << p.storedSeqNo + u':' + p.remark;
    // Stored positions are read back in text order, so '10' and '11' come between '1' and '2'.
    QCOMPARE(order.mid(0, 4), (QStringList{"1:1", "10:10", "11:11", "2:2"}));

    data::BeginTrans();
    QVERIFY(documents::saveSchedule(QStringLiteral("ST000001"), loaded).ok());
    data::CommitTrans();
    // The second save numbers the portions by their loaded order, so positions 2, 3 and 4 now hold
    // the remarks 10, 11 and 2.
    QCOMPARE(rows("select TPA_REMARK from TRANS_PAYMENT_ITEM where TPA_SEQ_NO in ('2', '3', '4') order by "
                  "TPA_SEQ_NO"),
             (QStringList{"10", "11", "2"}));
}

// A document saved again keeps the payment of its paid portion (code and position), whatever the
// grid shows; the stored rows decide, so a payment or release made meanwhile by another copy counts.
void tst_PaymentSchedule::paidPortionsKeepTheirPaymentThroughASave() {
    testing::TestSession session;
    storedDocument();
    SchedulePortions ps = documents::loadSchedule(QStringLiteral("ST000001")).value;
    QCOMPARE(amounts(ps), (QStringList{"10.41/N", "15.62/Y", "26.03/N"}));

    // Another copy settles portion 1 and releases portion 2 after this copy loaded the document.
    {
        // The other connection is closed at the end of this block, before this copy saves.
        auto other = session.file().openSecond();
        QVERIFY(
            other->execute("update TRANS_PAYMENT_ITEM set TPA_PAID = 'N', PMA_CODE = null, PIT_SEQ_NO = null "
                           "where TMA_CODE = 'ST000001' and TPA_SEQ_NO = '2'") == 1);
        QVERIFY(
            other->execute("update TRANS_PAYMENT_ITEM set TPA_PAID = 'Y', PMA_CODE = 'SP000001', PIT_SEQ_NO "
                           "= '001' where TMA_CODE = 'ST000001' and TPA_SEQ_NO = '1'") == 1);
    }
    // This copy removes the open third portion, adds one with a quoted remark and one never computed.
    ps.removeAt(2);
    ps << portion("50", "N", "", "Balance 'final'") << portion("0", "", "", "");
    // 35 % of 52.06 is 18.221, stored as 18.22. The percentages total 105, so each portion is
    // computed on its own.
    ps[1].percent = m("35");
    QVERIFY(documents::RecalcSchedule(m("52.06"), ps));
    // Cleared after the recalculation, so position 4 is stored with a null paid flag, as the last
    // expected row shows.
    ps[3].paid.clear();

    const documents::Read<documents::Saved> saved = saveWith(ps);
    QVERIFY2(saved.ok(), qPrintable(reasonOf(saved.failure)));
    // Position 1 is stored as paid and position 2 as released, following the other copy's rows
    // rather than what was loaded; the quoted remark comes back intact.
    QCOMPARE(
        storedSchedule(),
        (QStringList{"1|Deposit|20|10.41|Y|SP000001|001", "2|Second|35|18.22|N|<null>|<null>",
                     "3|Balance 'final'|50|26.03|N|<null>|<null>", "4|<null>|0|0|<null>|<null>|<null>"}));
}

// A paid portion may not leave the schedule (nor may the document be saved without it).
void tst_PaymentSchedule::paidPortionMissingFromTheGridIsRefused() {
    testing::TestSession session;
    storedDocument();
    SchedulePortions ps = documents::loadSchedule(QStringLiteral("ST000001")).value;
    const QStringList before = storedSchedule();
    // Drops the portion paid by SP000001; the refusal names its stored position "2".
    ps.removeAt(1);
    const documents::Read<documents::Saved> saved = saveWith(ps);
    QCOMPARE(reasonOf(saved.failure), reasonOf(documents::Failure::of(documents::Reason::PaymentMade, 0, "2")));
    QCOMPARE(storedSchedule(), before);
    // The refused save left the stock posting alone as well as the schedule.
    QCOMPARE(scalar("select CBA_QTY from CURRENT_BALANCE"), QStringLiteral("10"));

    data::BeginTrans();
    // Calling saveSchedule directly refuses the same schedule, and the rollback discards anything
    // it might have written.
    const documents::Done r = documents::saveSchedule(QStringLiteral("ST000001"), ps);
    data::RollbackTrans();
    QVERIFY(!r.ok());
    QCOMPARE(r.failure->reason, documents::Reason::PaymentMade);
    QCOMPARE(r.failure->code, QStringLiteral("2"));
}

void tst_PaymentSchedule::deleteWithAPaidPortionIsRefused() {
    testing::TestSession session;
    storedDocument();
    // The stored positions of the paid portions, here only "2".
    QCOMPARE(documents::paidPortions(QStringLiteral("ST000001")).value, QSet<QString>{QStringLiteral("2")});
    const QStringList before = storedSchedule();
    const documents::DocumentService service;
    // The stamp passed is 0, the one storedDocument wrote.
    const documents::Done deleted = service.remove(QStringLiteral("ST000001"), 0);
    QCOMPARE(reasonOf(deleted.failure), reasonOf(documents::Failure::of(documents::Reason::PaymentMade, 0, "2")));
    QCOMPARE(storedSchedule(), before);
    QCOMPARE(scalar("select count(*) from TRANS_ITEM"), QStringLiteral("1"));
    QCOMPARE(scalar("select CBA_QTY from CURRENT_BALANCE"), QStringLiteral("10"));

    // Once released, it goes, and the goods come back.
    exec("update TRANS_PAYMENT_ITEM set TPA_PAID = 'N', PMA_CODE = null, PIT_SEQ_NO = null");
    QVERIFY(documents::paidPortions(QStringLiteral("ST000001")).value.isEmpty());
    QVERIFY(service.remove(QStringLiteral("ST000001"), 0).ok());
    QCOMPARE(scalar("select count(*) from TRANS_PAYMENT_ITEM"), QStringLiteral("0"));
    // The delete removed the schedule and put back the 2 sold, so 10 becomes 12.
    QCOMPARE(scalar("select CBA_QTY from CURRENT_BALANCE"), QStringLiteral("12"));
}

QTEST_GUILESS_MAIN(tst_PaymentSchedule)
#include "tst_PaymentSchedule.moc"
