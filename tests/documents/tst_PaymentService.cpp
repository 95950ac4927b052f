/*
 * Exercises the payment service and its total calculation against a test session's database.
 * Helpers seed two sales documents, each with three open portions of 10. Another helper builds a
 * payment listing portion references, and others read back the portions, payment headers and the
 * SP_CODE counter as text rows. The data-driven pair feeds lines and rates straight to
 * CalcPaymentTotal. The other slots save, load, resave and remove payments through PaymentService,
 * checking which portions end up paid by which payment and line, and the stamp each save leaves.
 * Every refused save or remove must leave the snapshot unchanged with no transaction open, and
 * some tests act as a second copy through a second connection to the same data file.
 */
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/PaymentService.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "support/WriteTraps.h"

#include <QtTest>

using data::Money;
using documents::DocType;
using documents::LineReference;
using documents::Payment;
using documents::PaymentFailure;
using documents::PaymentLine;
using documents::PaymentService;
using documents::PaymentTotal;
using Reason = PaymentFailure::Reason;
using testing::rows;
using testing::scalar;

// Lets QTest columns carry std::optional<Money>, so rateRule's rate column can hold an empty
// optional for a payment without a currency.
Q_DECLARE_METATYPE(std::optional<data::Money>)

namespace {

// Reads a decimal such as "7.8" into Money, so test tables state exact amounts and rates as text.
Money m(const char* text) {
    return Money::fromText(QString::fromLatin1(text));
}

// Runs a fixture statement on the given database, or the default one when none is passed, and
// fails the test with the statement and its fault text when no row changed.
void exec(const QString& sql, data::Database* db = nullptr) {
    const data::Executed e = data::Execute(sql, db);
    if (!e.changed())
        QFAIL(qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql + u' ' + e.fault.text));
}

// Customer C00001's ST000001 (rate 7.8, dated 3 Dec 2026) and ST000002 (rate 1) with three open
// portions of 10 each.
void twoSales() {
    // C00001 is the party every payment() names.
    exec("insert into COMPANY (COM_CODE, COM_TYPE) values ('C00001', 'CU')");
    // ST000001's rate of 7.8 is the document rate payment() gives its lines; ST000002 is already
    // in the payment's own currency at rate 1.
    exec("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, TMA_CUR_DESC, TMA_CUR_RATE) values "
         "('ST000001', 'ST', '2026-12-03', 'US Dollar', 7.8), ('ST000002', 'ST', '2026-12-04', 'Hong Kong "
         "Dollar', 1)");
    // Six portions, sequence 1 to 3 under each sale, stored unpaid ('N') with an amount of 10.
    for (const char* code : {"ST000001", "ST000002"})
        for (int seq = 1; seq <= 3; ++seq)
            exec(QStringLiteral("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, "
                                "TPA_PORTION_AMOUNT, TPA_PAID) values ('%1', '%2', 'Part %2', 10, 'N')")
                     .arg(code)
                     .arg(seq));
}

// Builds an HKD payment at rate 1 for C00001, dated 13 Dec 2026, with one line of 10 per
// reference. The line's document rate is 7.8 for ST000001 references and 1 otherwise, matching
// twoSales.
Payment payment(const QString& code, const QStringList& references) {
    Payment p;
    p.code = code;
    p.date = QDate(2026, 12, 13);
    p.party = QStringLiteral("C00001");
    p.currency = QStringLiteral("Hong Kong Dollar");
    p.currencyCode = QStringLiteral("HKD");
    p.rate = Money::fromInteger(1);
    p.user = QStringLiteral("ADMIN");
    // startsWith is case-sensitive here, so a lowercase "st000001-1" line gets document rate 1.
    for (const QString& r : references)
        p.lines.append(PaymentLine{r, Money::fromInteger(10), r.startsWith(QLatin1String("ST000001")) ? m("7.8")
                                                                                                   : m("1")});
    return p;
}

// "ST000001-1=Y:SP000001:001" for every portion, in document and sequence order.
QStringList portions(data::Database* db = nullptr) {
    // coalesce turns a missing payment code or line number into an empty text, so an open portion
    // reads "ST000001-2=N::".
    return rows(
        "select TMA_CODE || '-' || TPA_SEQ_NO || '=' || TPA_PAID || ':' || coalesce(PMA_CODE, '') || ':' "
        "|| coalesce(PIT_SEQ_NO, '') from TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO",
        db);
}

// Portions, payment headers and the SP_CODE counter together; equal snapshots before and after a
// refused step show that it wrote nothing.
QStringList everything() {
    return portions() + rows("select * from PAYMENT_MASTER order by PMA_CODE") +
           rows("select * from SYS_PARAM where SYS_ID = 'SP_CODE'");
}

} // namespace

class tst_PaymentService : public QObject {
    Q_OBJECT

private slots:
    void rateRule_data();
    void rateRule();
    void lineReferences();
    void saveLoadResaveRemove();
    void refusedLineStoresNothing_data();
    void refusedLineStoresNothing();
    void portionHeldByAnotherPayment();
    void anotherCopyTookThePortionFirst();
    void staleStampIsRefused();
    void paymentThatLostItsPortions();
    void currencyChangedMeanwhile();
    void refusalIsNotNothing();
};

// Expected failure is held as an int with 0 for none; text is the formatted total, empty whenever
// the calculation fails.
void tst_PaymentService::rateRule_data() {
    QTest::addColumn<QList<PaymentLine>>("lines");
    QTest::addColumn<std::optional<Money>>("rate");
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("text");

    // Each line gives 100 × 7.8 = 780, so 1560 in total: at rate 1 that stays 1560.00, and at rate
    // 7.8 it is 1560 / 7.8 = 200.00.
    const QList<PaymentLine> two{{"ST000001-1", m("100.00"), m("7.8")}, {"ST000001-2", m("100.00"), m("7.8")}};
    QTest::newRow("into the base currency") << two << std::optional(m("1")) << 0 << "1560.00";
    QTest::newRow("into the document's currency") << two << std::optional(m("7.8")) << 0 << "200.00";
    QTest::newRow("no lines") << QList<PaymentLine>{} << std::optional(m("1")) << 0 << "0.00";
    // Each product is rounded to four decimals (0.00005 to 0) before the sum; summed unrounded
    // and divided by 0.0001 they would make 1.50.
    QTest::newRow("products rounded first") << QList<PaymentLine>{{"a-1", m("0.0001"), m("0.5")},
                                                                  {"a-2", m("0.0001"), m("0.5")},
                                                                  {"a-3", m("0.0001"), m("0.5")}}
                                            << std::optional(m("0.0001")) << 0 << "0.00";
    // An empty optional rate means no currency was chosen, which is a failure of its own, distinct
    // from a zero rate.
    QTest::newRow("no currency") << two << std::optional<Money>() << int(PaymentTotal::Failure::NoCurrency) << "";
    QTest::newRow("rate 0") << two << std::optional(Money()) << int(PaymentTotal::Failure::ZeroRate) << "";
    // 9,000,000,000,000 × 1000 = 9 × 10^15 as a single product is expected to be reported as out
    // of range.
    QTest::newRow("beyond the range") << QList<PaymentLine>{{"a-1", m("9000000000000"), m("1000")}}
                                      << std::optional(m("1")) << int(PaymentTotal::Failure::OutOfRange) << "";
    // 900,000,000,000 is accepted as a product, but dividing it by 0.0001 again reaches 9 × 10^15,
    // so the range is also checked after the division.
    QTest::newRow("beyond the range by the division")
        << QList<PaymentLine>{{"a-1", m("900000000000"), m("1")}} << std::optional(m("0.0001"))
        << int(PaymentTotal::Failure::OutOfRange) << "";
}

void tst_PaymentService::rateRule() {
    QFETCH(QList<PaymentLine>, lines);
    QFETCH(std::optional<Money>, rate);
    QFETCH(int, failure);
    QFETCH(QString, text);
    // The failure, the ok flag and the text are compared together, so a failed total must also
    // report empty text.
    const PaymentTotal t = documents::CalcPaymentTotal(lines, rate);
    QCOMPARE(int(t.failure), failure);
    QCOMPARE(t.ok(), failure == 0);
    QCOMPARE(t.text(), text);
}

void tst_PaymentService::lineReferences() {
    // Surrounding spaces are trimmed and the split is at the first hyphen, which is why "ST1-2-3"
    // gives sequence "2-3".
    LineReference r = LineReference::parse(QStringLiteral(" ST000015-2 "));
    QVERIFY(r.valid);
    QCOMPARE(r.documentCode, QStringLiteral("ST000015"));
    QCOMPARE(r.seqNo, QStringLiteral("2"));
    r = LineReference::parse(QStringLiteral("ST1-2-3"));
    QCOMPARE(r.seqNo, QStringLiteral("2-3"));
    // An empty text, or a missing document code or sequence on either side of the hyphen, is
    // invalid.
    for (const char* bad : {"", "ST000015", "-2", "ST000015-"})
        QVERIFY2(!LineReference::parse(QString::fromLatin1(bad)).valid, bad);

    const QStringList listed{"ST000001-1", "ST000001-2", ""};
    // Row 3 asking about "st000001-2" gets 2, the 1-based row that already lists it, matched
    // without regard to case.
    QCOMPARE(documents::ListedElsewhere(listed, 3, "st000001-2"), 2);
    QCOMPARE(documents::ListedElsewhere(listed, 2, "ST000001-2"), 0); // the same row again
    // Matching is on the whole reference, so "ST000001-12" does not match "ST000001-1" or
    // "ST000001-2".
    QCOMPARE(documents::ListedElsewhere(listed, 3, "ST000001-12"), 0);
    // An empty reference is never reported, even though row 3 itself is empty.
    QCOMPARE(documents::ListedElsewhere(listed, 3, ""), 0);
}

void tst_PaymentService::saveLoadResaveRemove() {
    testing::TestSession session;
    twoSales();
    PaymentService service;
    Payment p = payment("SP000007", {"ST000001-1", "ST000002-3", "ST000001-3"});
    // The quote in the cheque number must be stored and read back as a literal character.
    p.chequeNo = QStringLiteral("HSBC 1'2");
    p.remark = QStringLiteral("Two parts");
    p.rate = m("7.8");
    p.currencyCode.clear(); // a currency no longer listed keeps the rate it was stored with
    // No stamp means a new payment; its first save leaves stamp 0.
    documents::PaymentOutcome saved = service.save(p, std::nullopt);
    QVERIFY(saved.ok());
    QCOMPARE(saved.stamp, qint64(0));
    // Lines are numbered 001, 002, 003 in the order listed, not in document order, so ST000002-3
    // gets 002.
    QCOMPARE(portions(), (QStringList{"ST000001-1=Y:SP000007:001", "ST000001-2=N::", "ST000001-3=Y:SP000007:003",
                                      "ST000002-1=N::", "ST000002-2=N::", "ST000002-3=Y:SP000007:002"}));
    // 2 x 10 x 7.8 + 10 x 1 = 166, at 7.8 makes 21.2820...: stored in whole cents.
    // The date is read as a value: spelled as text, a server's date column also carries the time.
    QCOMPARE(scalar("select PMA_DATE from PAYMENT_MASTER"), QStringLiteral("2026-12-13"));
    // The header is stored as type SP, with the payment's own rate and stamp 0.
    QCOMPARE(scalar("select PMA_TYPE || '|' || PMA_TOTAL || '|' || PMA_CUR_RATE || '|' || "
                    "PMA_CHEQUE_NO || '|' || PMA_STAMP from PAYMENT_MASTER"),
             QStringLiteral("SP|21.28|7.8|HSBC 1'2|0"));
    // The counter keeps the numeric part of the code just saved.
    QCOMPARE(scalar("select SYS_VALUE from SYS_PARAM where SYS_ID = 'SP_CODE'"), QStringLiteral("000007"));

    // The code is given in lowercase and still found.
    const documents::PaymentLoaded loaded = service.load("sp000007");
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.stamp, qint64(0));
    Payment back = *loaded.payment;
    QVERIFY(back.type == DocType::SP);
    QCOMPARE(back.date, p.date);
    QCOMPARE(back.chequeNo, p.chequeNo);
    QCOMPARE(back.remark, p.remark);
    QVERIFY(back.rate == m("7.8"));
    QCOMPARE(back.references(), (QStringList{"ST000001-1", "ST000002-3", "ST000001-3"}));
    const PaymentLine& first = back.lines.first();
    QCOMPARE(first.amount, Money::fromInteger(10));
    QCOMPARE(first.documentRate, m("7.8"));
    // Date, remark and currency come from the sales document and portion, not from the payment.
    QCOMPARE(first.documentDate, QDate(2026, 12, 3));
    QCOMPARE(first.remark, QStringLiteral("Part 1"));
    QCOMPARE(first.currency, QStringLiteral("US Dollar"));

    // Saved again without its second line: that one opens, the third moves up.
    back.lines.removeAt(1);
    // Resaving with the loaded stamp is accepted and moves the stamp from 0 to 1.
    saved = service.save(back, loaded.stamp);
    QVERIFY(saved.ok());
    QCOMPARE(saved.stamp, qint64(1));
    QCOMPARE(portions(), (QStringList{"ST000001-1=Y:SP000007:001", "ST000001-2=N::", "ST000001-3=Y:SP000007:002",
                                      "ST000002-1=N::", "ST000002-2=N::", "ST000002-3=N::"}));
    // Two lines of 10 × 7.8 make 156, and 156 / 7.8 = 20.
    QCOMPARE(scalar("select PMA_TOTAL || '|' || PMA_STAMP from PAYMENT_MASTER"), QStringLiteral("20|1"));

    // Removing at stamp 1 must clear the paid flag, payment code and line number of every portion
    // it held, and delete the header.
    QVERIFY(service.remove("SP000007", 1).ok());
    QCOMPARE(scalar("select count(*) from TRANS_PAYMENT_ITEM where TPA_PAID = 'Y' or PMA_CODE is not null or "
                    "PIT_SEQ_NO is not null"),
             QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from PAYMENT_MASTER"), QStringLiteral("0"));
    const documents::PaymentLoaded gone = service.load("SP000007");
    QVERIFY(!gone.ok());
    QCOMPARE(int(gone.failure->reason), int(Reason::NotFound));
}

// Any listed line that cannot be taken fails the whole save: header, number, earlier lines and release.
void tst_PaymentService::refusedLineStoresNothing_data() {
    // line is the 1-based position of the refused line; reference must echo the text listed at
    // that position.
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<int>("reason");
    QTest::addColumn<int>("line");
    QTest::newRow("a row left empty") << QStringList{"ST000001-1", ""} << int(Reason::NoReference) << 2;
    QTest::newRow("a portion that does not exist")
        << QStringList{"ST000001-1", "ST000001-9"} << int(Reason::NoSuchPortion) << 2;
    // The quote is compared as part of the text, so it only fails to match a portion.
    QTest::newRow("a quote in the reference")
        << QStringList{"ST000001-1", "ST000001-1' or '1'='1"} << int(Reason::NoSuchPortion) << 2;
    QTest::newRow("the same portion twice")
        << QStringList{"ST000001-1", "ST000002-1", "st000001-1"} << int(Reason::ListedTwice) << 3;
    // ST000001-4 is the portion the test adds with an amount of 0 and no paid flag.
    QTest::newRow("a portion never filled")
        << QStringList{"ST000001-1", "ST000001-4"} << int(Reason::NotSettled) << 2;
}

void tst_PaymentService::refusedLineStoresNothing() {
    QFETCH(QStringList, references);
    QFETCH(int, reason);
    QFETCH(int, line);
    testing::TestSession session;
    twoSales();
    exec("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_AMOUNT) values "
         "('ST000001', '4', 'Remark only', 0)");
    PaymentService service;
    // SP000001 holds ST000002-2, so the stamped resave below has a portion to release, and that
    // release must also be undone.
    QVERIFY(service.save(payment("SP000001", {"ST000002-2"}), std::nullopt).ok());
    const QStringList before = everything();

    // Each row is tried both as a new payment SP000002 and as a resave of SP000001 at stamp 0.
    // Both must fail at the lines stage without a database fault.
    for (const std::optional<qint64> stamp : {std::optional<qint64>(), std::optional<qint64>(0)}) {
        const documents::PaymentOutcome r = service.save(payment(stamp ? "SP000001" : "SP000002", references), stamp);
        QVERIFY(!r.ok());
        QCOMPARE(int(r.failure->reason), reason);
        QCOMPARE(int(r.failure->stage), int(PaymentFailure::Stage::Lines));
        QCOMPARE(r.failure->line, line);
        QCOMPARE(r.failure->reference, references[line - 1]);
        QVERIFY(r.failure->fault.isNone());
        QCOMPARE(everything(), before);
        QVERIFY(!data::program().Db->inTransaction());
    }
}

// A portion settled by one payment is not taken over by another listing it.
void tst_PaymentService::portionHeldByAnotherPayment() {
    testing::TestSession session;
    twoSales();
    PaymentService service;
    QVERIFY(service.save(payment("SP000001", {"ST000001-1", "ST000001-2"}), std::nullopt).ok());
    const QStringList before = everything();

    const documents::PaymentOutcome r = service.save(payment("SP000002", {"ST000002-1", "ST000001-2"}), std::nullopt);
    QVERIFY(!r.ok());
    QCOMPARE(int(r.failure->reason), int(Reason::HeldByAnother));
    QCOMPARE(r.failure->line, 2);
    QCOMPARE(r.failure->reference, QStringLiteral("ST000001-2"));
    QCOMPARE(r.failure->holder, QStringLiteral("SP000001"));
    QCOMPARE(everything(), before);

    // The payment that holds it may list it again, at another position.
    QVERIFY(service.save(payment("SP000001", {"ST000001-2", "ST000001-1"}), 0).ok());
    // Listed in swapped order, the two portions swap their line numbers.
    QCOMPARE(portions().mid(0, 2), (QStringList{"ST000001-1=Y:SP000001:002", "ST000001-2=Y:SP000001:001"}));
}

// Two copies list the same open portion; the one that saves second fails instead of taking it.
void tst_PaymentService::anotherCopyTookThePortionFirst() {
    testing::TestSession session;
    twoSales();
    // A second connection to the same data file, standing for another copy of the program.
    auto other = session.file().openSecond();
    // The other copy takes ST000001-2 first.
    QVERIFY(PaymentService(other.get()).save(payment("SP000009", {"ST000001-2"}), std::nullopt).ok());
    const documents::PaymentOutcome r = PaymentService().save(payment("SP000001", {"ST000001-1", "ST000001-2"}),
                                                              std::nullopt);
    QVERIFY(!r.ok());
    QCOMPARE(r.failure->holder, QStringLiteral("SP000009"));
    // Read through the second connection, ST000001-1 is still open, so the refused save kept none
    // of its lines.
    QCOMPARE(portions(other.get()).mid(0, 2), (QStringList{"ST000001-1=N::", "ST000001-2=Y:SP000009:001"}));
    QCOMPARE(rows("select PMA_CODE from PAYMENT_MASTER"), QStringList{"SP000009"});
}

// Saved or removed by another copy since it was read: neither a save nor a remove goes through.
void tst_PaymentService::staleStampIsRefused() {
    testing::TestSession session;
    twoSales();
    PaymentService service;
    QVERIFY(service.save(payment("SP000001", {"ST000001-1"}), std::nullopt).ok());
    auto other = session.file().openSecond();
    // The other copy resaves at stamp 0, which moves the stored stamp to 1.
    QVERIFY(PaymentService(other.get()).save(payment("SP000001", {"ST000001-2"}), 0).ok());
    const QStringList before = everything();

    // This copy still holds stamp 0, so both its save and its remove are refused at the header
    // stage.
    const documents::PaymentOutcome saved = service.save(payment("SP000001", {"ST000001-3"}), 0);
    QVERIFY(!saved.ok());
    QCOMPARE(int(saved.failure->reason), int(Reason::StampMoved));
    QCOMPARE(int(saved.failure->stage), int(PaymentFailure::Stage::Header));
    const documents::PaymentOutcome removed = service.remove("SP000001", 0);
    QVERIFY(!removed.ok());
    QCOMPARE(int(removed.failure->reason), int(Reason::StampMoved));
    QCOMPARE(everything(), before);

    // A new payment under a number another copy stored is refused by the data file.
    const documents::PaymentOutcome taken = service.save(payment("SP000001", {"ST000001-3"}), std::nullopt);
    QVERIFY(!taken.ok());
    // This refusal comes from the engine, so it carries a non-empty fault, unlike the stamp checks
    // above.
    QCOMPARE(int(taken.failure->reason), int(Reason::Refused));
    QCOMPARE(int(taken.failure->stage), int(PaymentFailure::Stage::Header));
    QVERIFY(!taken.failure->fault.isNone());
    QCOMPARE(everything(), before);
}

// Nothing left to release: neither saved again nor removed.
void tst_PaymentService::paymentThatLostItsPortions() {
    testing::TestSession session;
    twoSales();
    PaymentService service;
    QVERIFY(service.save(payment("SP000001", {"ST000001-1"}), std::nullopt).ok());
    // Detaches the portions from the payment while leaving the header and the paid flags.
    exec("update TRANS_PAYMENT_ITEM set PMA_CODE = null, PIT_SEQ_NO = null where PMA_CODE = 'SP000001'");
    const documents::PaymentOutcome r = service.save(payment("SP000001", {"ST000001-1"}), 0);
    QVERIFY(!r.ok());
    QCOMPARE(int(r.failure->reason), int(Reason::NothingToRelease));
    QCOMPARE(r.failure->line, 0);
    QCOMPARE(r.failure->reference, QStringLiteral("SP000001"));
    QCOMPARE(int(service.remove("SP000001").failure->reason), int(Reason::NothingToRelease));
    // Stamp still 0: neither the resave nor the remove went through.
    QCOMPARE(scalar("select PMA_STAMP from PAYMENT_MASTER"), QStringLiteral("0"));
}

// The rate the payment was computed with must still be its currency's when it commits.
void tst_PaymentService::currencyChangedMeanwhile() {
    testing::TestSession session;
    twoSales();
    // The payment still carries rate 1, so the changed rate for HKD must refuse it.
    exec("update CURRENCY_RATE set CUR_RATE = 1.01 where CUR_CODE = 'HKD'");
    const documents::PaymentOutcome r = PaymentService().save(payment("SP000001", {"ST000001-1"}), std::nullopt);
    QVERIFY(!r.ok());
    QCOMPARE(int(r.failure->reason), int(Reason::CurrencyChanged));
    QCOMPARE(scalar("select count(*) from PAYMENT_MASTER"), QStringLiteral("0"));

    Payment noRate = payment("SP000001", {"ST000001-1"});
    // A zero rate and an empty rate reach the service as the same two failures the total
    // calculation reports.
    noRate.rate = Money();
    QCOMPARE(int(PaymentService().save(noRate, std::nullopt).failure->reason), int(Reason::ZeroRate));
    noRate.rate.reset();
    QCOMPARE(int(PaymentService().save(noRate, std::nullopt).failure->reason), int(Reason::NoCurrency));
    QCOMPARE(scalar("select count(*) from PAYMENT_MASTER"), QStringLiteral("0"));
}

// A statement the engine refuses is told apart from one that found nothing to change.
void tst_PaymentService::refusalIsNotNothing() {
    testing::TestSession session;
    twoSales();
    PaymentService service;
    QVERIFY(service.save(payment("SP000001", {"ST000001-1"}), std::nullopt).ok());
    QString error;
    // Asks the data file to refuse any update that sets TPA_PAID back to 'N', with the message
    // "portions are frozen".
    QVERIFY2(testing::refuseWrites({"NO_RELEASE", "TRANS_PAYMENT_ITEM", "update of TPA_PAID", "new.TPA_PAID = 'N'",
                                    "portions are frozen"},
                                   nullptr, &error),
             qPrintable(error));
    const QStringList before = everything();

    // Releasing portions is refused by the engine, so the reason must be Refused with the engine's
    // text, not NothingToRelease.
    const documents::PaymentOutcome removed = service.remove("SP000001");
    QVERIFY(!removed.ok());
    QCOMPARE(int(removed.failure->reason), int(Reason::Refused));
    QVERIFY(removed.failure->fault.text.contains(QLatin1String("portions are frozen")));
    // The resave fails at the lines stage, where it releases the old portions.
    const documents::PaymentOutcome saved = service.save(payment("SP000001", {"ST000001-2"}), 0);
    QCOMPARE(int(saved.failure->reason), int(Reason::Refused));
    QCOMPARE(int(saved.failure->stage), int(PaymentFailure::Stage::Lines));
    QCOMPARE(everything(), before);
}

QTEST_GUILESS_MAIN(tst_PaymentService)
#include "tst_PaymentService.moc"
