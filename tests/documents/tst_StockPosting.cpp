#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/DocumentService.h"
#include "documents/StockPosting.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"

#include <QtTest>
#include <functional>

using documents::PostingResult;
using testing::scalar;

namespace {

void exec(const QString& sql) {
    if (data::ExecuteSql(sql, true) <= 0)
        QFAIL(qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql));
}

// Products P1..P3 (and one whose code holds a quote), warehouses HK1 and W2, and the given
// balances "P1@HK1=10,P2@W2=5" ("null" for an empty quantity).
void fixture(const QString& balances) {
    exec("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('W2', 'Second')");
    for (const char* code : {"P1", "P2", "P3", "O'K"})
        exec(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values (%1, 'x', '0001')")
                 .arg(data::SqlText(QString::fromUtf8(code))));
    for (const QString& b : balances.split(u',', Qt::SkipEmptyParts)) {
        const QStringList pw = b.section(u'=', 0, 0).split(u'@');
        exec(QStringLiteral("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY, CBA_LAST_UPDATE) "
                            "values (%1, %2, %3, '2000-01-01 00:00:00')")
                 .arg(data::SqlText(pw[0]), data::SqlText(pw[1]), b.section(u'=', 1)));
    }
}

// "P1@HK1:4,P2@W2:-5"
documents::DocumentLines lines(const QString& written) {
    documents::DocumentLines out;
    for (const QString& l : written.split(u',', Qt::SkipEmptyParts)) {
        const QStringList pw = l.section(u':', 0, 0).split(u'@');
        out.append(documents::DocumentLine{pw[0], pw[1], l.section(u':', 1).toLongLong(), {}, {}});
    }
    return out;
}

documents::StockLines stockLines(const QString& written) {
    return documents::toStockLines(lines(written));
}

// "P1@HK1=6" for each pair named, "-" when it has no row.
QString balances(const QString& pairs) {
    QStringList out;
    for (const QString& p : pairs.split(u',', Qt::SkipEmptyParts)) {
        const QStringList pw = p.section(u'=', 0, 0).split(u'@');
        const QString qty =
            scalar(QStringLiteral("select CBA_QTY from CURRENT_BALANCE where PRO_CODE = %1 and "
                                  "WAR_CODE = %2")
                       .arg(data::SqlText(pw[0]), data::SqlText(pw[1])));
        out << p.section(u'=', 0, 0) + u'=' + (qty == QLatin1String("<none>") ? QStringLiteral("-") : qty);
    }
    return out.join(u',');
}

// A document stored earlier with these lines, whatever its posting did to the balances.
void storeDocument(const QString& type, const QString& code, const QString& written) {
    exec(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_STAMP) values ('%1', '%2', 0)")
             .arg(code, type));
    const documents::DocumentLines ls = lines(written);
    for (int r = 0; r < ls.size(); ++r)
        exec(QStringLiteral(
                 "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY) values "
                 "('%1', '%2', %3, %4, %5)")
                 .arg(code, QString::number(r + 1).rightJustified(3, u'0'), data::SqlText(ls[r].productCode),
                      data::SqlText(ls[r].warehouseCode), QString::number(ls[r].quantity)));
}

// The message a refused save or delete shows for the stock: a balance refusal by its message's
// name, anything else by its reason and text.
QString messageOf(const std::optional<documents::Failure>& f) {
    if (!f)
        return {};
    switch (f->reason) {
    case documents::Reason::BalanceNotEnough:
        return QStringLiteral("MsgBalanceNotEnough");
    case documents::Reason::BalanceNotEnoughToModify:
        return QStringLiteral("MsgBalanceNotEnoughToModify");
    default:
        return QStringLiteral("reason %1: %2 %3").arg(int(f->reason)).arg(f->text, f->fault.text);
    }
}

PostingResult inTransaction(const std::function<PostingResult()>& post) {
    data::BeginTrans();
    const PostingResult r = post();
    data::RollbackTrans();
    return r;
}

} // namespace

class tst_StockPosting : public QObject {
    Q_OBJECT

private slots:
    void postingTable_data();
    void postingTable();
    void sequentialChecksWithinOneList();
    void codesCompareWithoutCaseAndQuotesAreLiteral();
    void emptyQuantityCountsAsZero();
    void unknownProductOrWarehouseIsRefused();
    void touchedRowsGetTheTime();
    void refusedOutsideATransaction();
};

// Each row: a document of `type` saved new, saved again over its stored `old` lines, or deleted,
// from the starting balances; the outcome and the balances after commit or rollback.
// clang-format off
void tst_StockPosting::postingTable_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("after");

    const QString enough = QStringLiteral("MsgBalanceNotEnough");
    const QString modify = QStringLiteral("MsgBalanceNotEnoughToModify");

    // Sales transaction and purchase return take goods out, with the check.
    for (const char* t : {"ST", "PR"}) {
        const QString type = QString::fromLatin1(t);
        QTest::addRow("%s new", t) << type << "new" << "P1@HK1=10" << "" << "P1@HK1:4" << "" << "P1@HK1=6";
        QTest::addRow("%s new, second line short: first undone", t)
            << type << "new" << "P1@HK1=10,P2@HK1=5" << "" << "P1@HK1:4,P2@HK1:20" << enough
            << "P1@HK1=10,P2@HK1=5";
        QTest::addRow("%s new, quantity 0 on a negative balance", t)
            << type << "new" << "P1@HK1=-1" << "" << "P1@HK1:0" << enough << "P1@HK1=-1";
        QTest::addRow("%s new, no balance row", t)
            << type << "new" << "" << "" << "P1@HK1:0" << enough << "P1@HK1=-";
        QTest::addRow("%s resave unchanged after the stock ran out", t)
            << type << "resave" << "P1@HK1=0" << "P1@HK1:10" << "P1@HK1:10" << "" << "P1@HK1=0";
        QTest::addRow("%s resave asks for more than was given back", t)
            << type << "resave" << "P1@HK1=2" << "P1@HK1:3" << "P1@HK1:6" << enough << "P1@HK1=2";
        QTest::addRow("%s resave to another warehouse", t)
            << type << "resave" << "P1@HK1=0,P1@W2=7" << "P1@HK1:5" << "P1@W2:7" << "" << "P1@HK1=5,P1@W2=0";
        QTest::addRow("%s delete gives the goods back", t)
            << type << "delete" << "P1@HK1=1" << "P1@HK1:4" << "" << "" << "P1@HK1=5";
        QTest::addRow("%s delete makes a row that went missing", t)
            << type << "delete" << "" << "P1@HK1:4" << "" << "" << "P1@HK1=4";
    }
    // Purchase transaction and sales return bring goods in.
    for (const char* t : {"PT", "SR"}) {
        const QString type = QString::fromLatin1(t);
        QTest::addRow("%s new, never stocked there", t)
            << type << "new" << "" << "" << "P1@W2:8" << "" << "P1@W2=8";
        QTest::addRow("%s new, stocked", t) << type << "new" << "P1@HK1=2" << "" << "P1@HK1:8" << "" << "P1@HK1=10";
        QTest::addRow("%s resave 10 to 4 with 3 left", t)
            << type << "resave" << "P1@HK1=3" << "P1@HK1:10" << "P1@HK1:4" << modify << "P1@HK1=3";
        QTest::addRow("%s resave 10 to 4 with 7 left", t)
            << type << "resave" << "P1@HK1=7" << "P1@HK1:10" << "P1@HK1:4" << "" << "P1@HK1=1";
        QTest::addRow("%s resave adds a pair without a row", t)
            << type << "resave" << "P1@HK1=5" << "P1@HK1:5" << "P1@HK1:5,P2@W2:3" << "" << "P1@HK1=5,P2@W2=3";
        QTest::addRow("%s resave whose old pair has no row", t)
            << type << "resave" << "" << "P1@HK1:5" << "P1@HK1:5" << enough << "P1@HK1=-";
        // The old line's goods were sold and the line now names another product: the pair the
        // undo left below zero is not covered by any new line, and is refused all the same.
        QTest::addRow("%s resave strands the old pair below zero", t)
            << type << "resave" << "P1@HK1=2" << "P1@HK1:10" << "P2@HK1:10" << modify << "P1@HK1=2,P2@HK1=-";
        QTest::addRow("%s delete", t) << type << "delete" << "P1@HK1=10" << "P1@HK1:4" << "" << "" << "P1@HK1=6";
        QTest::addRow("%s delete after the goods were sold", t)
            << type << "delete" << "P1@HK1=3" << "P1@HK1:4" << "" << enough << "P1@HK1=3";
    }
    // Adjustments add signed quantities; only re-saves and deletes are checked.
    QTest::newRow("AD new -5 with 3 on hand") << "AD" << "new" << "P1@HK1=3" << "" << "P1@HK1:-5" << ""
                                              << "P1@HK1=-2";
    QTest::newRow("AD new +10 without a row") << "AD" << "new" << "" << "" << "P1@W2:10" << "" << "P1@W2=10";
    QTest::newRow("AD resave of the -5 left at -2")
        << "AD" << "resave" << "P1@HK1=-2" << "P1@HK1:-5" << "P1@HK1:-5" << modify << "P1@HK1=-2";
    QTest::newRow("AD resave -5 to -1") << "AD" << "resave" << "P1@HK1=-2" << "P1@HK1:-5" << "P1@HK1:-1" << ""
                                        << "P1@HK1=2";
    QTest::newRow("AD delete +10 after goods left")
        << "AD" << "delete" << "P1@HK1=4" << "P1@HK1:10" << "" << enough << "P1@HK1=4";
    QTest::newRow("AD delete -5 always passes")
        << "AD" << "delete" << "P1@HK1=-2" << "P1@HK1:-5" << "" << "" << "P1@HK1=3";
    // Quotations, contracts and purchase lists never touch stock.
    for (const char* t : {"QT", "SC", "PO"}) {
        const QString type = QString::fromLatin1(t);
        QTest::addRow("%s new", t) << type << "new" << "P1@HK1=1" << "" << "P1@HK1:5,P2@HK1:1" << ""
                                   << "P1@HK1=1,P2@HK1=-";
        QTest::addRow("%s resave", t) << type << "resave" << "P1@HK1=1" << "P1@HK1:5" << "P1@HK1:9" << ""
                                      << "P1@HK1=1";
        QTest::addRow("%s delete", t) << type << "delete" << "P1@HK1=1" << "P1@HK1:5" << "" << "" << "P1@HK1=1";
    }
}
// clang-format on

void tst_StockPosting::postingTable() {
    QFETCH(QString, type);
    QFETCH(QString, op);
    QFETCH(QString, start);
    QFETCH(QString, old);
    QFETCH(QString, now);
    QFETCH(QString, message);
    QFETCH(QString, after);

    testing::TestSession session;
    fixture(start);
    const QString code = type + QStringLiteral("000001");
    if (op != QLatin1String("new"))
        storeDocument(type, code, old);
    const documents::DocumentLines stored = lines(old);

    documents::Document d;
    d.type = *documents::parseDocType(type);
    d.header.code = code;
    d.header.date = data::ShowDate(QDate(2026, 1, 2));
    d.lines = lines(now);
    const documents::DocumentService service;
    std::optional<documents::Failure> failure;
    if (op == QLatin1String("new"))
        failure = service.save(d, std::nullopt).failure;
    else if (op == QLatin1String("resave"))
        failure = service.save(d, 0).failure;
    else
        failure = service.remove(code, 0).failure;
    const struct {
        bool ok;
        QString message;
    } outcome{!failure, messageOf(failure)};

    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.ok, message.isEmpty());
    QCOMPARE(balances(after), after);
    QVERIFY(!data::program().Db->inTransaction());
    // A refused step leaves the document as it was; a delete that went through removes it.
    const QString storedCount =
        scalar(QStringLiteral("select count(*) from TRANS_ITEM where TMA_CODE = '%1'").arg(code));
    if (!outcome.ok)
        QCOMPARE(storedCount, QString::number(op == QLatin1String("new") ? 0 : stored.size()));
    else if (op == QLatin1String("delete"))
        QCOMPARE(storedCount, QStringLiteral("0"));
}

// The check sees what the earlier lines of the same list left, and only the first failure counts.
void tst_StockPosting::sequentialChecksWithinOneList() {
    testing::TestSession session;
    fixture("P1@HK1=10,P2@HK1=0");
    PostingResult r = inTransaction([] {
        return documents::DeductBalance(stockLines("P1@HK1:6,P1@HK1:4,P1@HK1:1,P2@HK1:5"),
                                    documents::DeductMode::Check);
    });
    QCOMPARE(r.failure, PostingResult::Failure::BalanceNotEnough);
    QCOMPARE(r.line, 3);
    QCOMPARE(r.productCode, QStringLiteral("P1"));
    QCOMPARE(r.messageName(), QStringLiteral("MsgBalanceNotEnough"));

    // Without the check a line may go below zero, but never past a missing row.
    data::BeginTrans();
    r = documents::DeductBalance(stockLines("P1@HK1:6,P1@HK1:6"), documents::DeductMode::NoCheck);
    QVERIFY(r.ok());
    QCOMPARE(balances("P1@HK1"), QStringLiteral("P1@HK1=-2"));
    r = documents::DeductBalance(stockLines("P1@HK1:1,P3@HK1:0"), documents::DeductMode::NoCheck);
    QCOMPARE(r.line, 2);
    QCOMPARE(r.warehouseCode, QStringLiteral("HK1"));
    data::RollbackTrans();

    // The read-back of a checked add: the dip at line 1 is refused although line 2 would mend it.
    r = inTransaction([] { return documents::AddBalanceChecked(stockLines("P2@HK1:-3,P2@HK1:5")); });
    QCOMPARE(r.failure, PostingResult::Failure::BalanceNotEnoughToModify);
    QCOMPARE(r.line, 1);
    QCOMPARE(balances("P1@HK1,P2@HK1"), QStringLiteral("P1@HK1=10,P2@HK1=0"));
}

void tst_StockPosting::codesCompareWithoutCaseAndQuotesAreLiteral() {
    testing::TestSession session;
    fixture("P1@HK1=10,O'K@HK1=2");
    data::BeginTrans();
    QVERIFY(documents::DeductBalance(stockLines("p1@hk1:4"), documents::DeductMode::Check).ok());
    QVERIFY(documents::AddBalance(stockLines("O'K@HK1:3,O'K@W2:1")).ok());
    // A quote in a code is a character, not the end of a value.
    QCOMPARE(documents::DeductBalance(stockLines("P1' or '1'='1@HK1:1"), documents::DeductMode::NoCheck).failure,
             PostingResult::Failure::BalanceNotEnough);
    data::CommitTrans();
    QCOMPARE(balances("P1@HK1,O'K@HK1,O'K@W2"), QStringLiteral("P1@HK1=6,O'K@HK1=5,O'K@W2=1"));
    QCOMPARE(scalar("select count(*) from CURRENT_BALANCE"), QStringLiteral("3"));
    // The stored spelling of a code is kept.
    QCOMPARE(scalar("select PRO_CODE from CURRENT_BALANCE where PRO_CODE = 'p1'"), QStringLiteral("P1"));
}

// An empty stock quantity is 0: an add gives the quantity, not an empty value again.
void tst_StockPosting::emptyQuantityCountsAsZero() {
    testing::TestSession session;
    fixture("P1@HK1=null,P2@HK1=null");
    data::BeginTrans();
    QVERIFY(documents::AddBalance(stockLines("P1@HK1:4")).ok());
    QCOMPARE(documents::DeductBalance(stockLines("P2@HK1:1"), documents::DeductMode::Check).failure,
             PostingResult::Failure::BalanceNotEnough);
    QVERIFY(documents::DeductBalance(stockLines("P2@HK1:0"), documents::DeductMode::Check).ok());
    data::CommitTrans();
    QCOMPARE(balances("P1@HK1,P2@HK1"), QStringLiteral("P1@HK1=4,P2@HK1=0"));
}

// A row that can be neither made nor changed is a failure, not a silent success.
void tst_StockPosting::unknownProductOrWarehouseIsRefused() {
    testing::TestSession session;
    fixture("P1@HK1=1");
    for (const QString& written : {QStringLiteral("P1@HK1:1,NOPE@HK1:2"), QStringLiteral("P1@HK1:1,P2@XX9:2"),
                                   QStringLiteral("P1@HK1:1,@:2")}) {
        for (int checked = 0; checked < 2; ++checked) {
            const PostingResult r = inTransaction([&] {
                return checked ? documents::AddBalanceChecked(stockLines(written))
                               : documents::AddBalance(stockLines(written), documents::AddVariant::Adjustment);
            });
            QCOMPARE(r.failure, PostingResult::Failure::CannotAddUp);
            QCOMPARE(r.line, 2);
            QVERIFY(r.messageName().isEmpty());
            QVERIFY2(
                r.technicalText.endsWith(" - Cannot Add Up Current Balance. Please Find Technical Help."),
                qPrintable(r.technicalText));
            QVERIFY2(r.technicalText.contains(QLatin1String("foreign key"), Qt::CaseInsensitive), qPrintable(r.technicalText));
        }
    }
    QCOMPARE(balances("P1@HK1"), QStringLiteral("P1@HK1=1"));
}

void tst_StockPosting::touchedRowsGetTheTime() {
    testing::TestSession session;
    fixture("P1@HK1=1,P2@HK1=1");
    data::BeginTrans();
    QVERIFY(documents::AddBalanceChecked(stockLines("P1@HK1:0")).ok());
    data::CommitTrans();
    QVERIFY(scalar("select CBA_LAST_UPDATE from CURRENT_BALANCE where PRO_CODE = 'P1'") >
            QStringLiteral("2001"));
    // Untouched: still the fixture's time (a server reads a midnight as the day alone).
    QCOMPARE(scalar("select count(*) from CURRENT_BALANCE where PRO_CODE = 'P2' and "
                    "CBA_LAST_UPDATE = '2000-01-01 00:00:00'"),
             QStringLiteral("1"));
}

// The checks are only sound while the caller's transaction keeps other copies out.
void tst_StockPosting::refusedOutsideATransaction() {
    testing::TestSession session;
    fixture("P1@HK1=10");
    const PostingResult r = documents::DeductBalance(stockLines("P1@HK1:1"), documents::DeductMode::Check);
    QCOMPARE(r.failure, PostingResult::Failure::CannotDeduct);
    QVERIFY(r.technicalText.endsWith(" - Cannot Deduct Current Balance. Please Find Technical Help."));
    QCOMPARE(balances("P1@HK1"), QStringLiteral("P1@HK1=10"));
}

QTEST_GUILESS_MAIN(tst_StockPosting)
#include "tst_StockPosting.moc"
