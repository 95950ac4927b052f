/*
 * Checks that the document service saves, loads, re-saves and removes each document type against a
 * test session's data file. Each test opens a TestSession, builds the same fixture, makes
 * documents with document() and lines(), and reads results back through SQL probes: stock
 * balances, the series value, and the stored header, item and payment rows. Refusals are checked
 * two ways: reasonOf() strings compare the failure, and footprint() shows the data file unchanged
 * before and after.
 */
#include "data/Convert.h"
#include "data/Sql.h"
#include "documents/DocumentService.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"

#include <QtTest>

using documents::DocType;
using documents::Document;
using documents::DocumentService;
using documents::Reason;
using testing::rows;
using testing::scalar;

namespace {

// Any result of zero or below, meaning nothing changed or an error, counts as a broken fixture and
// fails the test.
void exec(const QString& sql) {
    if (data::ExecuteSql(sql, true) <= 0)
        QFAIL(qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql));
}

// A customer C1, products P1 and P2 with 10 each in HK1, and a second warehouse W2.
void fixture() {
    exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E) values ('C1', 'CU', 'Customer')");
    exec("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('W2', 'Second')");
    for (const char* p : {"P1", "P2"}) {
        exec(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values ('%1', 'x', '0001')")
                 .arg(QLatin1String(p)));
        exec(QStringLiteral("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY, CBA_LAST_UPDATE) "
                            "values ('%1', 'HK1', 10, '2000-01-01 00:00:00')")
                 .arg(QLatin1String(p)));
    }
}

// "P1:3,P2:2", all in HK1 at 1.50 each.
documents::DocumentLines lines(const QString& written) {
    // Each comma-separated "code:quantity" entry becomes one line, and empty entries are skipped.
    // For example, "P1:3,P2:2" gives P1 with quantity 3 and P2 with quantity 2, both in HK1 at
    // 1.50.
    documents::DocumentLines out;
    for (const QString& l : written.split(u',', Qt::SkipEmptyParts))
        out.append({l.section(u':', 0, 0), QStringLiteral("HK1"), l.section(u':', 1).toLongLong(),
                    data::Money::fromText(QStringLiteral("1.50")), {}});
    return out;
}

// The remark holds an apostrophe so that quoting of text values is exercised. The net total is
// fixed text, 7.50, which is 3 × 1.50 + 2 × 1.50 for the usual "P1:3,P2:2".
Document document(DocType type, const QString& code, const QString& written) {
    Document d;
    d.type = type;
    d.header.code = code;
    d.header.date = data::ShowDate(QDate(2026, 3, 4));
    d.header.remark = QStringLiteral("it's noted");
    d.lines = lines(written);
    if (documents::kind(type) == documents::Kind::Trading) {
        d.header.party = QStringLiteral("C1");
        d.header.user = QStringLiteral("ADMIN");
        d.header.netTotal = QStringLiteral("7.50");
        // One amount per line, unit price times quantity: 4.50 for P1:3 and 3.00 for P2:2.
        for (const documents::DocumentLine& l : d.lines)
            d.amounts.append(l.unitPrice * data::Money::fromInteger(l.quantity));
    }
    // The portions are given as 40 and 60 and are recomputed against the 7.50 net total. The load
    // check later expects the second portion to be 4.50.
    if (documents::hasSchedule(type)) {
        d.schedule = {{QStringLiteral("Deposit"), data::Money::fromInteger(40), {}, QStringLiteral("N"), {}},
                      {QStringLiteral("Balance"), data::Money::fromInteger(60), {}, QStringLiteral("N"), {}}};
        if (!documents::RecalcSchedule(data::Money::fromText(d.header.netTotal), d.schedule))
            qFatal("the fixture's schedule cannot be computed");
    }
    return d;
}

// Gives one text such as "P1=10,P2=10", ordered by product, so a single comparison covers every
// balance.
QString balances() {
    return rows("select PRO_CODE || '=' || CBA_QTY from CURRENT_BALANCE order by PRO_CODE").join(u',');
}

// What a document leaves in the data file, for "nothing changed" checks.
QStringList footprint() {
    // Nulls are written as '-' so that a payment row gaining or losing a payment code still shows
    // as a difference. The SYS_PARAM rows cover the numbering series.
    return rows("select TMA_CODE || '/' || TMA_STAMP from TRANS_MASTER order by TMA_CODE") +
           rows("select TMA_CODE || PRO_CODE || TIT_QTY from TRANS_ITEM order by 1") +
           rows("select TMA_CODE || TPA_SEQ_NO || coalesce(TPA_PAID, '-') || coalesce(PMA_CODE, '-') from "
                "TRANS_PAYMENT_ITEM order by 1") +
           rows("select SYS_ID || SYS_VALUE from SYS_PARAM where SYS_ID like '%_CODE' order by 1") +
           QStringList{balances()};
}

// Turns a failure into "reason:line:code" and no failure into "ok", so a failed comparison prints
// something readable. The warehouse is not included, so tests that need it check it separately.
QString reasonOf(const std::optional<documents::Failure>& f) {
    return f ? QString::number(int(f->reason)) + u':' + QString::number(f->line) + u':' + f->code
             : QStringLiteral("ok");
}

} // namespace

class tst_DocumentService : public QObject {
    Q_OBJECT
private slots:
    void everyTypeSavesResavesAndGoes_data();
    void everyTypeSavesResavesAndGoes();
    void aMovedStampIsRefused();
    void aTakenNumberIsRefused();
    void refusedStockLeavesNothing();
    void refusedCodesLeaveNothing();
    void paidPortionsKeepTheirPayment();
};

void tst_DocumentService::everyTypeSavesResavesAndGoes_data() {
    QTest::addColumn<DocType>("type");
    // Balances of P1 and P2 (10 each before) after a first save of P1:3,P2:2 and after a re-save
    // as P1:1.
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("resaved");
    // These types leave stock alone. ST and PR take out 3 and 2, leaving 7 and 8, and the re-save
    // as P1:1 leaves 9 and 10. SR, PT and AD add the same amounts instead.
    for (DocType t : {DocType::QT, DocType::SC, DocType::PO})
        QTest::newRow(qPrintable(documents::code(t))) << t << "P1=10,P2=10" << "P1=10,P2=10";
    for (DocType t : {DocType::ST, DocType::PR})
        QTest::newRow(qPrintable(documents::code(t))) << t << "P1=7,P2=8" << "P1=9,P2=10";
    for (DocType t : {DocType::SR, DocType::PT, DocType::AD})
        QTest::newRow(qPrintable(documents::code(t))) << t << "P1=13,P2=12" << "P1=11,P2=10";
}

void tst_DocumentService::everyTypeSavesResavesAndGoes() {
    QFETCH(DocType, type);
    QFETCH(QString, saved);
    QFETCH(QString, resaved);
    testing::TestSession session;
    fixture();
    const DocumentService service;
    // For example, "ST000007". The series is expected to store the number part, "000007", after
    // the first save.
    const QString code = documents::code(type) + QStringLiteral("000007");

    Document d = document(type, code, "P1:3,P2:2");
    // No stamp means a new document. The first save is expected to give stamp 0, and each later
    // save adds one.
    const auto first = service.save(d, std::nullopt);
    QVERIFY2(first.ok(), qPrintable(reasonOf(first.failure)));
    QCOMPARE(first.value.stamp, 0);
    QCOMPARE(balances(), saved);
    QCOMPARE(scalar(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID = '%1'").arg(documents::sysId(type))),
             QStringLiteral("000007"));

    // What was saved loads back as it was given.
    const auto loaded = service.load(code);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded.value.type, type);
    QCOMPARE(loaded.value.header.date, d.header.date);
    QCOMPARE(loaded.value.header.remark, d.header.remark);
    QCOMPARE(loaded.value.header.party, d.header.party);
    QCOMPARE(loaded.value.lines.size(), 2);
    QCOMPARE(loaded.value.lines[0].quantity, 3);
    const auto texts = [](const QList<data::Money>& amounts) {
        QStringList out;
        for (data::Money m : amounts)
            out << m.toString();
        return out;
    };
    QCOMPARE(texts(loaded.value.amounts), texts(d.amounts));
    QCOMPARE(loaded.value.schedule.size(), d.schedule.size());
    if (!d.schedule.isEmpty())
        QCOMPARE(loaded.value.schedule[1].amount.toString(), QStringLiteral("4.50"));

    d = loaded.value;
    d.lines = lines("P1:1");
    // Keeps one amount for the single remaining line of a trading document, and none for the other
    // kinds.
    d.amounts = d.amounts.mid(0, documents::kind(type) == documents::Kind::Trading ? 1 : 0);
    const auto second = service.save(d, loaded.value.stamp);
    QVERIFY2(second.ok(), qPrintable(reasonOf(second.failure)));
    QCOMPARE(second.value.stamp, 1);
    QCOMPARE(balances(), resaved);
    QCOMPARE(scalar(QStringLiteral("select count(*) from TRANS_ITEM where TMA_CODE = '%1'").arg(code)),
             QStringLiteral("1"));

    const documents::Done removed = service.remove(code, second.value.stamp);
    QVERIFY2(removed.ok(), qPrintable(reasonOf(removed.failure)));
    QCOMPARE(balances(), QStringLiteral("P1=10,P2=10"));
    // scalar() returns text, so the three counts are joined as strings. "000" therefore means all
    // three tables are empty.
    QCOMPARE(scalar("select count(*) from TRANS_MASTER") + scalar("select count(*) from TRANS_ITEM") +
                 scalar("select count(*) from TRANS_PAYMENT_ITEM"),
             QStringLiteral("000"));
    QCOMPARE(reasonOf(service.load(code).failure), reasonOf(documents::Failure::of(Reason::Missing, 0, code)));
}

void tst_DocumentService::aMovedStampIsRefused() {
    testing::TestSession session;
    fixture();
    const DocumentService service;
    Document d = document(DocType::ST, "ST000001", "P1:3");
    QVERIFY(service.save(d, std::nullopt).ok());
    // The stored stamp no longer matches the 0 this copy holds, so the save and the removal below
    // must both be refused as Changed.
    exec("update TRANS_MASTER set TMA_STAMP = 5"); // another copy saved it meanwhile
    const QStringList before = footprint();

    d.lines = lines("P1:9");
    QCOMPARE(reasonOf(service.save(d, 0).failure), reasonOf(documents::Failure::of(Reason::Changed, 0, "ST000001")));
    QCOMPARE(reasonOf(service.remove("ST000001", 0).failure),
             reasonOf(documents::Failure::of(Reason::Changed, 0, "ST000001")));
    QCOMPARE(footprint(), before);
    // Saved over knowingly under the stamp stored now.
    QVERIFY(service.save(d, 5).ok());
    // Saving over at stamp 5 replaces the earlier 3 taken out with 9, so 10 − 9 leaves 1.
    QCOMPARE(balances(), QStringLiteral("P1=1,P2=10"));
}

void tst_DocumentService::aTakenNumberIsRefused() {
    testing::TestSession session;
    fixture();
    const DocumentService service;
    QVERIFY(service.save(document(DocType::QT, "QT000001", "P1:1"), std::nullopt).ok());
    const QStringList before = footprint();
    // A new save with no stamp, under a code already stored, is refused even though its lines
    // differ.
    const auto again = service.save(document(DocType::QT, "QT000001", "P2:1"), std::nullopt);
    QCOMPARE(reasonOf(again.failure), reasonOf(documents::Failure::of(Reason::NumberTaken, 0, "QT000001")));
    QCOMPARE(footprint(), before);
}

// A save or delete the stock refuses leaves the header, the lines, the schedule, the series and
// every balance as they were.
void tst_DocumentService::refusedStockLeavesNothing() {
    testing::TestSession session;
    fixture();
    const DocumentService service;
    QStringList before = footprint();
    auto sale = service.save(document(DocType::ST, "ST000001", "P2:1,P1:11"), std::nullopt);
    QVERIFY(!sale.ok());
    QCOMPARE(sale.failure->reason, Reason::BalanceNotEnough);
    QCOMPARE(sale.failure->line, 2);
    QCOMPARE(sale.failure->code + u'@' + sale.failure->warehouse, QStringLiteral("P1@HK1"));
    QCOMPARE(footprint(), before);

    // Bought 5, 14 of the 15 on hand sold: the purchase can neither go nor shrink by more than one.
    QVERIFY(service.save(document(DocType::PT, "PT000001", "P1:5"), std::nullopt).ok());
    QVERIFY(service.save(document(DocType::ST, "ST000001", "P1:14"), std::nullopt).ok());
    before = footprint();
    QCOMPARE(reasonOf(service.remove("PT000001", 0).failure),
             reasonOf(documents::Failure::of(Reason::BalanceNotEnough, 1, "P1")));
    Document smaller = service.load("PT000001").value;
    // Shrinking from 5 to 3 takes 2 back out, giving −1, which is refused with the separate reason
    // for a modification.
    smaller.lines = lines("P1:3");
    QCOMPARE(reasonOf(service.save(smaller, 0).failure),
             reasonOf(documents::Failure::of(Reason::BalanceNotEnoughToModify, 1, "P1")));
    QCOMPARE(footprint(), before);
}

void tst_DocumentService::refusedCodesLeaveNothing() {
    testing::TestSession session;
    fixture();
    const DocumentService service;
    const QStringList before = footprint();
    Document d = document(DocType::PT, "PT000001", "P1:1,GONE:1");
    QCOMPARE(reasonOf(service.save(d, std::nullopt).failure),
             reasonOf(documents::Failure::of(Reason::ProductMissing, 2, "GONE")));
    d = document(DocType::PT, "PT000001", "P1:1");
    d.lines[0].warehouseCode = QStringLiteral("W9");
    QCOMPARE(reasonOf(service.save(d, std::nullopt).failure),
             reasonOf(documents::Failure::of(Reason::WarehouseMissing, 1, "W9")));
    d = document(DocType::QT, "QT000001", "P1:1");
    d.header.party = QStringLiteral("C9");
    QCOMPARE(reasonOf(service.save(d, std::nullopt).failure),
             reasonOf(documents::Failure::of(Reason::PartyMissing, 0, "C9")));
    QCOMPARE(footprint(), before);
}

// A paid portion keeps its payment through a re-save, may not leave the schedule, and keeps the
// document from being deleted.
void tst_DocumentService::paidPortionsKeepTheirPayment() {
    testing::TestSession session;
    fixture();
    const DocumentService service;
    QVERIFY(service.save(document(DocType::ST, "ST000001", "P1:5"), std::nullopt).ok());
    // After the first save the portions are stored as 1 Deposit and 2 Balance. This marks Balance
    // as paid by a payment, as the payment side would.
    exec("update TRANS_PAYMENT_ITEM set TPA_PAID = 'Y', PMA_CODE = 'SP000001', PIT_SEQ_NO = '001' "
         "where TPA_SEQ_NO = '2'");

    Document d = service.load("ST000001").value;
    QCOMPARE(d.schedule[1].paid, QStringLiteral("Y"));
    // The grid shows the paid portion first now, and a new one after it.
    d.schedule = {d.schedule[1], d.schedule[0],
                  {QStringLiteral("Extra"), data::Money::fromInteger(0), {}, QString(), {}}};
    const auto saved = service.save(d, d.stamp);
    QVERIFY2(saved.ok(), qPrintable(reasonOf(saved.failure)));
    QCOMPARE(rows("select TPA_SEQ_NO || TPA_REMARK || coalesce(TPA_PAID, '-') || coalesce(PMA_CODE, '-') || "
                  "coalesce(PIT_SEQ_NO, '-') from TRANS_PAYMENT_ITEM order by TPA_SEQ_NO"),
             (QStringList{"1BalanceYSP000001001", "2DepositN--", "3Extra---"}));

    const QStringList before = footprint();
    d = service.load("ST000001").value;
    // Drops the paid Balance portion, which is now sequence 1. Both the save and the removal are
    // refused as PaymentMade, naming "1".
    d.schedule.removeFirst();
    QCOMPARE(reasonOf(service.save(d, d.stamp).failure),
             reasonOf(documents::Failure::of(Reason::PaymentMade, 0, "1")));
    QCOMPARE(reasonOf(service.remove("ST000001", d.stamp).failure),
             reasonOf(documents::Failure::of(Reason::PaymentMade, 0, "1")));
    QCOMPARE(footprint(), before);
}

// The service needs no GUI, so only a core application is created.
QTEST_GUILESS_MAIN(tst_DocumentService)
#include "tst_DocumentService.moc"
