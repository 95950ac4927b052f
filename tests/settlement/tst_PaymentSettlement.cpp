/*
 * Tests payment settlement against a test database: the total of a payment's lines, parsing of
 * line references, the duplicate-line warning, and saving, saving again and deleting payments that
 * settle schedule portions. Each database test opens a TestSession, fills two documents with three
 * open portions each, and takes portions() snapshots, one string per portion showing its paid
 * flag, the payment holding it and that payment's line number. Successful saves are checked
 * against expected snapshots; failed saves must leave the snapshot and PAYMENT_MASTER as they
 * were, whichever row caused the failure.
 */
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "settlement/PaymentSettlement.h"
#include "settlement/PaymentSteps.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"

#include <QtTest>

using data::Money;
using settlement::LineReference;
using settlement::PaymentLine;
using settlement::PaymentTotal;
using testing::rows;
using testing::scalar;

// Lets an optional Money serve as a QTest data column, where an empty optional stands for no
// currency chosen.
Q_DECLARE_METATYPE(std::optional<data::Money>)

namespace {

Money m(const char* text) {
    return Money::fromText(QString::fromLatin1(text));
}

// A fixture insert that reports no changed rows fails the test instead of leaving the fixture
// short.
void exec(const QString& sql) {
    if (data::ExecuteSql(sql, true) <= 0)
        QFAIL(qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql));
}

// ST000001 and ST000002 with three open portions each.
void documents() {
    // Each portion is open: amount 10, TPA_PAID 'N' and no holding payment, so any test can settle
    // it.
    for (const char* code : {"ST000001", "ST000002"}) {
        exec(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE) values ('%1', 'ST')").arg(code));
        for (int seq = 1; seq <= 3; ++seq)
            exec(QStringLiteral(
                     "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_PORTION_AMOUNT, TPA_PAID) "
                     "values ('%1', '%2', 10, 'N')")
                     .arg(code)
                     .arg(seq));
    }
}

// "ST000001-1=Y:SP000001:001" for every portion, in document and sequence order.
QStringList portions(data::Database* db = nullptr) {
    // ifnull turns an unheld portion's holder and line number into empty text, giving entries such
    // as "ST000001-2=N::"; db lets a test read through a second connection.
    return rows(
        "select TMA_CODE || '-' || TPA_SEQ_NO || '=' || TPA_PAID || ':' || ifnull(PMA_CODE, '') || ':' "
        "|| ifnull(PIT_SEQ_NO, '') from TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO",
        db);
}

} // namespace

class tst_PaymentSettlement : public QObject {
    Q_OBJECT

private slots:
    // Keeps a test that switches to Chinese from carrying the language into the next one.
    void cleanup() { data::program().Language.clear(); }

    void paymentTotal_data();
    void paymentTotal();
    void lineReference();
    void duplicateLineWhenChosen();
    void saveResaveAndDelete();
    void failedSaveStoresNothing_data();
    void failedSaveStoresNothing();
    void portionHeldByAnotherPaymentIsNotTaken();
    void anotherCopyTookThePortionFirst();
    void paymentThatLostItsPortions();
};

void tst_PaymentSettlement::paymentTotal_data() {
    QTest::addColumn<QList<PaymentLine>>("lines");
    QTest::addColumn<std::optional<Money>>("rate");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("text");

    // Each line is a reference, an amount and that line's rate; the total is the sum of amount
    // times line rate, divided by the payment's rate.
    const QList<PaymentLine> two{{"ST000001-1", m("100.00"), m("7.8")},
                                 {"ST000001-2", m("100.00"), m("7.8")}};
    // 100.00 × 7.8 = 780 per line, 1560 for both, divided by 1 gives 1560.00; divided by 7.8 it
    // gives 200.00.
    QTest::newRow("into the base currency") << two << std::optional(m("1")) << 0 << "1560.00";
    QTest::newRow("into the document's currency") << two << std::optional(m("7.8")) << 0 << "200.00";
    // An empty list is not a failure; it totals 0.00.
    QTest::newRow("no lines") << QList<PaymentLine>{} << std::optional(m("1")) << 0 << "0.00";
    // Each product is rounded to four decimals (0.00005 to 0) before the sum; summed unrounded
    // and divided by 0.0001 they would make 1.50.
    QTest::newRow("products rounded first") << QList<PaymentLine>{{"a-1", m("0.0001"), m("0.5")},
                                                                  {"a-2", m("0.0001"), m("0.5")},
                                                                  {"a-3", m("0.0001"), m("0.5")}}
                                            << std::optional(m("0.0001")) << 0 << "0.00";
    QTest::newRow("no currency") << two << std::optional<Money>() << int(PaymentTotal::Failure::NoCurrency)
                                 << "";
    // A default Money counts as a zero rate.
    QTest::newRow("rate 0") << two << std::optional(Money()) << int(PaymentTotal::Failure::ZeroRate) << "";
    // 9000000000000 × 1000 = 9×10^15 already fails on the products; the next row reaches the same
    // size only through the division, 900000000000 ÷ 0.0001.
    QTest::newRow("beyond the range")
        << QList<PaymentLine>{{"a-1", m("9000000000000"), m("1000")}} << std::optional(m("1"))
        << int(PaymentTotal::Failure::OutOfRange) << "";
    QTest::newRow("beyond the range by the division")
        << QList<PaymentLine>{{"a-1", m("900000000000"), m("1")}} << std::optional(m("0.0001"))
        << int(PaymentTotal::Failure::OutOfRange) << "";
}

void tst_PaymentSettlement::paymentTotal() {
    QFETCH(QList<PaymentLine>, lines);
    QFETCH(std::optional<Money>, rate);
    QFETCH(int, failure);
    QFETCH(QString, text);
    // A failure of 0 means the total is usable; every failed row expects empty text.
    const PaymentTotal t = settlement::CalcPaymentTotal(lines, rate);
    QCOMPARE(int(t.failure), failure);
    QCOMPARE(t.ok(), failure == 0);
    QCOMPARE(t.text(), text);
}

void tst_PaymentSettlement::lineReference() {
    // Surrounding spaces are trimmed before the reference is split.
    LineReference r = LineReference::parse(QStringLiteral(" ST000015-2 "));
    QVERIFY(r.valid);
    QCOMPARE(r.documentCode, QStringLiteral("ST000015"));
    QCOMPARE(r.seqNo, QStringLiteral("2"));
    // The split is at the first hyphen, so the rest, hyphens included, is the sequence number.
    r = LineReference::parse(QStringLiteral("ST1-2-3"));
    QCOMPARE(r.seqNo, QStringLiteral("2-3"));
    // Rejected: empty text, no hyphen, nothing before it, or nothing after it.
    for (const char* bad : {"", "ST000015", "-2", "ST000015-"})
        QVERIFY2(!LineReference::parse(QString::fromLatin1(bad)).valid, bad);
}

void tst_PaymentSettlement::duplicateLineWhenChosen() {
    const QStringList listed{"ST000001-1", "ST000001-2", ""};
    // The comparison ignores case: "st000001-2" matches row 2's "ST000001-2".
    QCOMPARE(settlement::DuplicateLineMessage(listed, 3, "st000001-2"),
             QStringLiteral("The line has already been added. Please select another one."));
    QVERIFY(settlement::DuplicateLineMessage(listed, 2, "ST000001-2").isEmpty()); // the same row again
    QVERIFY(settlement::DuplicateLineMessage(listed, 3, "ST000001-3").isEmpty());
    // The whole reference is compared, so "ST000001-12" does not match "ST000001-1".
    QVERIFY(settlement::DuplicateLineMessage(listed, 3, "ST000001-12").isEmpty());
    data::program().Language = QStringLiteral("CHINESE");
    QCOMPARE(settlement::DuplicateLineMessage(listed, 3, "ST000001-1"),
             QStringLiteral("此付款項目經已加入,請選擇其他"));
}

void tst_PaymentSettlement::saveResaveAndDelete() {
    testing::TestSession session;
    documents();
    QVERIFY(paysteps::savePayment("SP000001", {"ST000001-1", "ST000002-3", "ST000001-3"}, false).ok);
    QCOMPARE(portions(),
             (QStringList{"ST000001-1=Y:SP000001:001", "ST000001-2=N::", "ST000001-3=Y:SP000001:003",
                          "ST000002-1=N::", "ST000002-2=N::", "ST000002-3=Y:SP000001:002"}));

    // Saved again without its second line: that one opens, the third moves up.
    QVERIFY(paysteps::savePayment("SP000001", {"ST000001-1", "ST000001-3"}, true).ok);
    QCOMPARE(portions(),
             (QStringList{"ST000001-1=Y:SP000001:001", "ST000001-2=N::", "ST000001-3=Y:SP000001:002",
                          "ST000002-1=N::", "ST000002-2=N::", "ST000002-3=N::"}));

    // Deleting releases every held portion to unpaid with no holder and removes the header.
    QVERIFY(paysteps::deletePayment("SP000001"));
    QCOMPARE(scalar("select count(*) from TRANS_PAYMENT_ITEM where TPA_PAID = 'Y' or PMA_CODE is not null or "
                    "PIT_SEQ_NO is not null"),
             QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from PAYMENT_MASTER"), QStringLiteral("0"));
}

// Any listed line that cannot be taken fails the whole save: header, earlier lines and release.
void tst_PaymentSettlement::failedSaveStoresNothing_data() {
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("detail");
    // row is the 1-based list position reported as at fault.
    QTest::newRow("a row left empty")
        << QStringList{"ST000001-1", ""} << 2 << "Row 2 names no schedule line.";
    QTest::newRow("a portion that does not exist")
        << QStringList{"ST000001-1", "ST000001-9"} << 2 << "Schedule line ST000001-9 does not exist.";
    // The quote stays part of the reference, which is looked up as given and reported verbatim as
    // missing.
    QTest::newRow("a quote in the reference") << QStringList{"ST000001-1", "ST000001-1' or '1'='1"} << 2
                                              << "Schedule line ST000001-1' or '1'='1 does not exist.";
    // Matching ignores case; the third row is reported with the reference as it was typed.
    QTest::newRow("the same portion twice") << QStringList{"ST000001-1", "ST000002-1", "st000001-1"} << 3
                                            << "Schedule line st000001-1 is listed twice.";
    // ST000001-4 exists but is the remark-only portion the test inserts, so it cannot be settled.
    QTest::newRow("a portion never filled") << QStringList{"ST000001-1", "ST000001-4"} << 2
                                            << "Schedule line ST000001-4 could not be settled.";
}

void tst_PaymentSettlement::failedSaveStoresNothing() {
    QFETCH(QStringList, references);
    QFETCH(int, row);
    QFETCH(QString, detail);
    testing::TestSession session;
    documents();
    // The remark-only portion has amount 0 and no TPA_PAID value.
    exec("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_AMOUNT) values "
         "('ST000001', '4', 'Remark only', 0)");
    // SP000001 already holds ST000002-2, so the save-again case has a hold to release that must
    // survive the failure.
    QVERIFY(paysteps::savePayment("SP000001", {"ST000002-2"}, false).ok);
    const QStringList before = portions();

    // The same list fails both as the new payment SP000002 and as a new save of SP000001, with the
    // same row, detail and message name.
    for (bool existing : {false, true}) {
        const settlement::SettleResult r =
            paysteps::savePayment(existing ? "SP000001" : "SP000002", references, existing);
        QVERIFY(!r.ok);
        QCOMPARE(r.messageName, QStringLiteral("MsgSaveFailed"));
        QCOMPARE(r.row, row);
        QCOMPARE(r.detail, detail);
        QCOMPARE(portions(), before);
    }
    // Only SP000001's header remains: the failed new save stored none and the failed save again
    // kept the old one.
    QCOMPARE(scalar("select count(*) from PAYMENT_MASTER"), QStringLiteral("1"));
}

// A portion settled by one payment is not taken over by another listing it.
void tst_PaymentSettlement::portionHeldByAnotherPaymentIsNotTaken() {
    testing::TestSession session;
    documents();
    QVERIFY(paysteps::savePayment("SP000001", {"ST000001-1", "ST000001-2"}, false).ok);
    const QStringList before = portions();

    // Row 2 is reported along with its reference, and ST000002-1 from row 1 stays open.
    settlement::SettleResult r = paysteps::savePayment("SP000002", {"ST000002-1", "ST000001-2"}, false);
    QVERIFY(!r.ok);
    QCOMPARE(r.row, 2);
    QCOMPARE(r.reference, QStringLiteral("ST000001-2"));
    QCOMPARE(r.detail, QStringLiteral("Schedule line ST000001-2 is already settled by payment SP000001."));
    QCOMPARE(portions(), before);

    // The Chinese detail comes back with only the language set.
    data::program().Language = QStringLiteral("CHINESE");
    r = paysteps::savePayment("SP000002", {"ST000001-1"}, false);
    QCOMPARE(r.detail, QStringLiteral("付款項目 ST000001-1 已由帳目 SP000001 結算"));

    // The payment that holds it may list it again, at another position.
    QVERIFY(paysteps::savePayment("SP000001", {"ST000001-2", "ST000001-1"}, true).ok);
    // Listed in swapped order, the two portions swap line numbers.
    QCOMPARE(portions().mid(0, 2), (QStringList{"ST000001-1=Y:SP000001:002", "ST000001-2=Y:SP000001:001"}));
}

// Two copies list the same open portion; the one that saves second fails instead of taking it.
void tst_PaymentSettlement::anotherCopyTookThePortionFirst() {
    testing::TestSession session;
    documents();
    // A second connection to the same database stands for another copy of the program.
    auto other = session.file().openSecond();
    // Both copies saw ST000001-2 open when their payments were made up.
    QVERIFY(paysteps::savePayment("SP000009", {"ST000001-2"}, false, other.get()).ok);
    // The first connection fails because ST000001-2 is already held by SP000009.
    const settlement::SettleResult r = paysteps::savePayment("SP000001", {"ST000001-1", "ST000001-2"}, false);
    QVERIFY(!r.ok);
    QCOMPARE(r.detail, QStringLiteral("Schedule line ST000001-2 is already settled by payment SP000009."));
    // Read through the second connection: ST000001-1 stays open, so the failed save kept none of
    // its lines.
    QCOMPARE(portions(other.get()).mid(0, 2), (QStringList{"ST000001-1=N::", "ST000001-2=Y:SP000009:001"}));
    QCOMPARE(scalar("select group_concat(PMA_CODE) from PAYMENT_MASTER"), QStringLiteral("SP000009"));
}

// Nothing left to release: neither saved again nor deleted.
void tst_PaymentSettlement::paymentThatLostItsPortions() {
    testing::TestSession session;
    documents();
    QVERIFY(paysteps::savePayment("SP000001", {"ST000001-1"}, false).ok);
    // The holder is cleared but TPA_PAID stays 'Y', so the portion is neither open nor held by
    // SP000001.
    exec("update TRANS_PAYMENT_ITEM set PMA_CODE = null, PIT_SEQ_NO = null where PMA_CODE = 'SP000001'");
    const settlement::SettleResult r = paysteps::savePayment("SP000001", {"ST000001-1"}, true);
    QVERIFY(!r.ok);
    // Row 0: the failure belongs to the payment, not to any listed row.
    QCOMPARE(r.row, 0);
    QCOMPARE(r.detail, QStringLiteral("Payment SP000001 holds no schedule line to release."));
    // Deleting fails too and leaves the header in place.
    QVERIFY(!paysteps::deletePayment("SP000001"));
    QCOMPARE(scalar("select count(*) from PAYMENT_MASTER"), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(tst_PaymentSettlement)
#include "tst_PaymentSettlement.moc"
