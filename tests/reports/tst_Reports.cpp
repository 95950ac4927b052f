/*
 * Exercises the report layer end to end. Each test opens a TestSession, seeds tables through the
 * fixture helpers, fills ReportParameters by control name and value, and builds a report through
 * ReportRegistry. It then matches the PDF or plain text taken from the document. The helpers
 * params and run turn "name=value" strings into parameters and a document; they log refusals with
 * qWarning rather than failing, so a refused build shows up as an empty document. Besides printed
 * figures, the tests cover validation messages, per-party statement files with progress and
 * cancel, and that a report run leaves rows, file bytes and transaction state as they were.
 */
#include "ReportFixture.h"

#include "data/Convert.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRegistry.h"
#include "reports/rptList1.h"
#include "reports/rpt_Inv3.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "ui/Messages.h"

#include <QDir>
#include <QRegularExpression>

using reports::ReportParameters;
using reports::ReportRegistry;

namespace {

// Starts from the report's defaults and applies each setting split at its first '='. The control
// name is left of it and the value is the rest, so "txtYearL1=" sets an empty value and a value
// may itself hold '='. A refused setting is only logged and later settings still apply. For a
// string without '=', indexOf gives -1, left(-1) returns the whole string and mid(0) the whole
// string too.
ReportParameters params(const QString& id, const QStringList& settings) {
    ReportParameters p = ReportParameters::forReport(id);
    for (const QString& s : settings) {
        QString error;
        const qsizetype eq = s.indexOf(u'=');
        if (!p.set(s.left(eq), s.mid(eq + 1), &error))
            qWarning("%s", qPrintable(error));
    }
    return p;
}

// Builds the report and hands back its document. When ReportRegistry refuses, the message is
// logged and a default ReportDocument is returned, so a test that expected text fails on its
// content checks rather than here.
printing::ReportDocument run(const QString& id, const QStringList& settings) {
    printing::ReportResult<printing::ReportDocument> doc = ReportRegistry::build(params(id, settings));
    if (!doc)
        qWarning("%s", qPrintable(doc.message()));
    return doc ? *doc : printing::ReportDocument();
}

// The lines of text with runs of blanks made single, for matching whole printed lines.
QString squeeze(const QString& text) {
    // Static, so the pattern is built once for all calls. It matches spaces and tabs only, so
    // newlines and form feeds survive and the text can still be split into lines and pages.
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    // replace works in place, hence the copy of the const input.
    QString out = text;
    return out.replace(blanks, QStringLiteral(" "));
}

// Statements: C1 has 100.00 in February, 250.50 in March, a paid portion and one never filled in
// March; C2 a credit note of 20.00 in February; C3 only lines after March; C4 two lines adding up
// to 5.50.
void statementData() {
    // Categories, warehouse and parties are created before the documents that refer to them.
    fixture::profile();
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Golden Dragon Ltd."),
                   QStringLiteral("金龍有限公司"));
    fixture::party(QStringLiteral("C0002"), QStringLiteral("CU"), QStringLiteral("Harbour Lights"));
    fixture::party(QStringLiteral("C0003"), QStringLiteral("CU"), QStringLiteral("Late Comer"));
    fixture::party(QStringLiteral("C0004"), QStringLiteral("CU"), QStringLiteral("Small Shop"));
    // V0001 is the only vendor. The vendor statement must show it alone, and the customer
    // statement must leave it out, which is why March has four customer pages.
    fixture::party(QStringLiteral("V0001"), QStringLiteral("VE"), QStringLiteral("Bright Star Mfg."));
    // ST0001 falls in February with one open portion of 100, which the March statement brings
    // forward as the previous balance.
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2024-02-10"), QStringLiteral("C0001"));
    fixture::portion(QStringLiteral("ST0001"), 1, QStringLiteral("100"));
    fixture::document(QStringLiteral("ST0002"), QStringLiteral("2024-03-15"), QStringLiteral("C0001"));
    // The three portions of ST0002 are 250.5, open and carrying a remark printed beside the line;
    // 999, marked 'Y' as paid; and 0 with a null flag, never filled. Only the first counts, giving
    // 100 brought forward plus 250.50, which makes 350.50 due.
    fixture::portion(QStringLiteral("ST0002"), 1, QStringLiteral("250.5"), QStringLiteral("'N'"),
                     QStringLiteral("Deposit"));
    fixture::portion(QStringLiteral("ST0002"), 2, QStringLiteral("999"), QStringLiteral("'Y'"));
    fixture::portion(QStringLiteral("ST0002"), 3, QStringLiteral("0"), QStringLiteral("null"),
                     QStringLiteral("Unfilled"));
    // SR0001 is a credit note. Its 20 shows as a negative previous balance for C0002 on the March
    // statement.
    fixture::document(QStringLiteral("SR0001"), QStringLiteral("2024-02-20"), QStringLiteral("C0002"));
    fixture::portion(QStringLiteral("SR0001"), 1, QStringLiteral("20"));
    // C0003's only document is after March. Its page therefore has no previous balance and 0.00
    // due, and statementPerPartyFiles writes no file for it.
    fixture::document(QStringLiteral("ST0003"), QStringLiteral("2024-04-02"), QStringLiteral("C0003"));
    fixture::portion(QStringLiteral("ST0003"), 1, QStringLiteral("70"));
    // ST0004 and ST0005 sit on the first and last day of March. Their total of 2.25 + 3.25 = 5.50
    // proves that both ends of the month are included.
    fixture::document(QStringLiteral("ST0004"), QStringLiteral("2024-03-01"), QStringLiteral("C0004"));
    fixture::portion(QStringLiteral("ST0004"), 1, QStringLiteral("2.25"));
    fixture::document(QStringLiteral("ST0005"), QStringLiteral("2024-03-31"), QStringLiteral("C0004"));
    fixture::portion(QStringLiteral("ST0005"), 1, QStringLiteral("3.25"));
    // PT0001 is a purchase for the vendor. Its 1234.56 is expected as $1,234.56 on the vendor
    // statement only.
    fixture::document(QStringLiteral("PT0001"), QStringLiteral("2024-03-05"), QStringLiteral("V0001"));
    fixture::portion(QStringLiteral("PT0001"), 1, QStringLiteral("1234.56"));
}

} // namespace

// Qt Test runs each private slot as a test in declaration order. A slot named X_data supplies rows
// for slot X, which then runs once per row.
class tst_Reports : public QObject {
    Q_OBJECT
private slots:
    void parametersDefaultsAndClear();
    void parametersRefusedNamingTheField_data();
    void parametersRefusedNamingTheField();
    void statementMarch();
    void statementPerPartyFiles();
    void balanceReport();
    void productSummaries();
    void statisticTopLeastWithTies();
    void inventoryDetail();
    void reorderAlert();
    void movementInAndOut();
    void emptyReportSaysSo();
    void reportLeavesDataFileAsItWas();
    void anotherCopySeesNothing();
    void quotesInCodesAreLiteral();
    void emptyNamesSortFirst();
};

// Expected defaults are computed from today's date rather than fixed. The statistic period runs
// from the first to the last day of the current month, formatted through ShowDate, so the test
// passes on any day.
void tst_Reports::parametersDefaultsAndClear() {
    testing::TestSession session;
    // The categories are inserted out of code order, B2 before A1, to show that the combo does not
    // list them in insertion order.
    fixture::category(QStringLiteral("B2"), QStringLiteral("Bulbs"));
    fixture::category(QStringLiteral("A1"), QStringLiteral("Lamps"));
    const QDate today = QDate::currentDate();
    const QString first = data::ShowDate(QDate(today.year(), today.month(), 1));
    const QString last = data::ShowDate(QDate(today.year(), today.month(), today.daysInMonth()));

    ReportParameters stat = ReportParameters::forReport(QStringLiteral("SALES_STATISTIC_REPORT"));
    QCOMPARE(stat.txtDateFromL5, first);
    QCOMPARE(stat.txtDateToL5, last);
    // "All Cateories" first, then the categories by code (a new data file has one of its own).
    QCOMPARE(stat.cmbCatDescL5.items.first(), QStringLiteral("All Cateories"));
    QCOMPARE(stat.cmbCatDescL5.codes.first(), QStringLiteral("%"));
    QCOMPARE(stat.cmbCatDescL5.items.mid(stat.cmbCatDescL5.items.size() - 2),
             QStringList({"Lamps", "Bulbs"}));
    // Items and codes run in parallel: Lamps pairs with A1 and Bulbs with B2. The list is sorted
    // by code, not by name, since by name Bulbs would come first.
    QCOMPARE(stat.cmbCatDescL5.codes.mid(stat.cmbCatDescL5.codes.size() - 2), QStringList({"A1", "B2"}));
    // Index 0 selects the all-categories entry whose code is the '%' wildcard. optL5 0 and count
    // 10 are the other statistic defaults.
    QCOMPARE(stat.cmbCatDescL5.index, 0);
    QCOMPARE(stat.optL5, 0);
    QCOMPARE(stat.txtCountL5, QStringLiteral("10"));

    ReportParameters month = ReportParameters::forReport(QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"));
    // The month combo is zero-based, so today's month minus one selects the current month.
    QCOMPARE(month.cmbMonthL1, today.month() - 1);
    QCOMPARE(month.txtYearL1, QString::number(today.year()));

    // Clear: January and an empty year for the statement, the balance report's month untouched.
    month.cmbMonthL8 = 11;
    month.txtYearL8 = QStringLiteral("2002");
    // txtCountL5 is a field of every ReportParameters. Changing it here shows that clear() also
    // returns the count to its default of 10.
    month.txtCountL5 = QStringLiteral("3");
    month.clear();
    QCOMPARE(month.cmbMonthL1, 0);
    QCOMPARE(month.txtYearL1, QString());
    QCOMPARE(month.cmbMonthL8, 11);
    QCOMPARE(month.txtYearL8, QStringLiteral("2002"));
    QCOMPARE(month.txtCountL5, QStringLiteral("10"));

    ReportParameters inv = ReportParameters::forReport(QStringLiteral("INVENTORY_DETAIL_REPORT"));
    QCOMPARE(inv.cmbWarDesc_Inv1.items.first(), QStringLiteral("All Warehouses"));
    // set picks a combo item without regard to case: 'bulbs' selects the Bulbs entry and with it
    // code B2. A null error pointer is accepted when no message is wanted.
    QVERIFY(inv.set(QStringLiteral("cmbCatDesc_Inv1"), QStringLiteral("bulbs"), nullptr));
    QCOMPARE(inv.cmbCatDesc_Inv1.code(), QStringLiteral("B2"));
    inv.clear();
    // clear puts the category combo back on its first entry, the all-categories one.
    QCOMPARE(inv.cmbCatDesc_Inv1.index, 0);

    // The boxes take no more than they hold; unknown controls and items are refused.
    QVERIFY(month.set(QStringLiteral("txtYearL1"), QStringLiteral("202412"), nullptr));
    QCOMPARE(month.txtYearL1, QStringLiteral("2024"));
    QString error;
    // The field exists on the struct, but set refuses it for a monthly statement. The message
    // mentions cmbMonthL1, a control the statement does have.
    QVERIFY(!month.set(QStringLiteral("txtCountL5"), QStringLiteral("3"), &error));
    QVERIFY2(error.contains(QStringLiteral("cmbMonthL1")), qPrintable(error));
    // An item absent from the list is refused, and the message quotes the field's caption,
    // "Category", rather than the control name.
    QVERIFY(!inv.set(QStringLiteral("cmbCatDesc_Inv1"), QStringLiteral("Nothing"), &error));
    QVERIFY2(error.contains(QStringLiteral("\"Category\"")), qPrintable(error));
}

// Each row holds a report id, its 'name=value' settings and the exact message expected. An empty
// message means the settings must pass both set and validate.
void tst_Reports::parametersRefusedNamingTheField_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("message"); // empty: accepted
    // Every message quotes the caption of the offending field, such as "Year" or "Date From", not
    // the internal control name.
    QTest::newRow("empty year") << "CUSTOMER_MONTHLY_STATEMENT" << QStringList{"txtYearL1="}
                                << "Please enter a valid year (1900 to 9999) in \"Year\".";
    QTest::newRow("year with letters") << "CUSTOMER_BALANCE_REPORT" << QStringList{"txtYearL8=20x4"}
                                       << "Please enter a valid year (1900 to 9999) in \"Year\".";
    QTest::newRow("bad month") << "VENDOR_MONTHLY_STATEMENT" << QStringList{"cmbMonthL1=Smarch"}
                               << "Please choose a month from January to December in \"Month\".";
    QTest::newRow("no date") << "CUSTOMER_PRODUCT_SUMMARY" << QStringList{"txtDateFromL2="}
                             << "Please enter valid date in \"Date From\".";
    // 31/02 has a valid pattern but no such day exists. This shows that dates are checked against
    // the calendar, not only their shape.
    QTest::newRow("31 February") << "VENDOR_PRODUCT_SUMMARY" << QStringList{"txtDateToL2=31/02/2024"}
                                 << "Please enter valid date in \"Date To\".";
    // Both dates are valid on their own; the refusal comes from comparing them, with To before
    // From.
    QTest::newRow("period reversed") << "PRODUCT_MOVEMENT_REPORT"
                                     << QStringList{"txtDateFrom_Inv3=10/03/2024",
                                                    "txtDateTo_Inv3=01/03/2024"}
                                     << "\"Date To\" is before \"Date From\". Please enter the period again.";
    QTest::newRow("statistic to") << "SALES_STATISTIC_REPORT" << QStringList{"txtDateToL5=abc"}
                                  << "Please enter valid date in \"To\".";
    // An empty value, 0 and '5x' all give the same count message: the count must be a whole number
    // of at least 1.
    QTest::newRow("empty count")
        << "SALES_STATISTIC_REPORT" << QStringList{"txtCountL5="}
        << "Please enter how many products to list, a whole number from 1 up, in \"Top / Least\".";
    QTest::newRow("count 0")
        << "PURCHASE_STATISTIC_REPORT" << QStringList{"txtCountL5=0"}
        << "Please enter how many products to list, a whole number from 1 up, in \"Top / Least\".";
    QTest::newRow("count 5x")
        << "PURCHASE_STATISTIC_REPORT" << QStringList{"txtCountL5=5x"}
        << "Please enter how many products to list, a whole number from 1 up, in \"Top / Least\".";
    // Blanks around the number are accepted.
    QTest::newRow("good count") << "SALES_STATISTIC_REPORT" << QStringList{"txtCountL5= 7 "} << "";
    // With no settings at all, the reorder report's defaults must pass validation.
    QTest::newRow("inventory lists") << "REORDER_ALERT_REPORT" << QStringList{} << "";
}

// Settings go through set first, stopping at the first refusal and keeping its message. Only when
// every set succeeds does validate run, and its empty optional means accepted. When validate
// refuses, build must refuse with the same message, so the two checks agree.
void tst_Reports::parametersRefusedNamingTheField() {
    QFETCH(QString, report);
    QFETCH(QStringList, settings);
    QFETCH(QString, message);
    testing::TestSession session;
    ReportParameters p = ReportParameters::forReport(report);
    QString error;
    bool picked = true; // a list refuses an item it does not hold as it is picked
    for (const QString& s : settings) {
        const qsizetype eq = s.indexOf(u'=');
        // The assignment inside the condition keeps the last result in picked, so the code below
        // knows whether validate should run.
        if (!(picked = p.set(s.left(eq), s.mid(eq + 1), &error)))
            break;
    }
    if (picked)
        error = p.validate().value_or(QString());
    QCOMPARE(error, message);
    // Build is tried only for rows refused by validate; a refusal from set leaves nothing
    // meaningful to build.
    if (picked && !message.isEmpty()) {
        // The report refuses the same way, and prints nothing.
        const printing::ReportResult<printing::ReportDocument> refused = ReportRegistry::build(p);
        QVERIFY(!refused);
        QCOMPARE(refused.message(), message);
    }
}

void tst_Reports::statementMarch() {
    testing::TestSession session;
    statementData();
    const QString text = squeeze(fixture::pdfOf(
        run(QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"), {"cmbMonthL1=March", "txtYearL1=2024"})));
    // The PDF text is split on form feeds, one entry per page. SkipEmptyParts drops the empty part
    // after a final page break.
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // One party a page, by code: C0001 to C0004 all have lines; the vendor none.
    QCOMPARE(pages.size(), 4);
    // Page one is C0001. It carries the heading, the party type, February's 100.00 as previous
    // balance, the open March portion with its remark, and 350.50 due.
    const QString c1 = pages[0];
    QVERIFY2(c1.contains(QStringLiteral("Golden Dragon Ltd.")) && c1.contains(QStringLiteral("Statement")),
             qPrintable(c1));
    QVERIFY(c1.contains(QStringLiteral("Quelmara Trading Co. Ltd.")));
    QVERIFY(c1.contains(QStringLiteral("Customer")));
    QVERIFY2(c1.contains(QStringLiteral("Previous Balance $100.00")), qPrintable(c1));
    QVERIFY2(c1.contains(QStringLiteral("ST0002-1 Deposit 250.50")), qPrintable(c1));
    QVERIFY2(c1.contains(QStringLiteral("Total Amount Due: $350.50")), qPrintable(c1));
    QVERIFY2(!c1.contains(QStringLiteral("999")), "a paid portion is not a statement line");
    QVERIFY2(!c1.contains(QStringLiteral("ST0002-3")), "a portion never filled is owed nowhere");
    QVERIFY2(!c1.contains(QStringLiteral("ST0001-1")), "February's line is brought forward, not listed");
    // A credit brought forward.
    QVERIFY2(pages[1].contains(QStringLiteral("Previous Balance ($20.00)")), qPrintable(pages[1]));
    // The same credit prints in brackets as previous balance but with a leading minus in the
    // total.
    QVERIFY2(pages[1].contains(QStringLiteral("Total Amount Due: -$20.00")), qPrintable(pages[1]));
    // Lines only after the month: a statement with nothing brought forward and nothing due.
    QVERIFY2(pages[2].contains(QStringLiteral("Late Comer")), qPrintable(pages[2]));
    QVERIFY(!pages[2].contains(QStringLiteral("Previous Balance")));
    QVERIFY(!pages[2].contains(QStringLiteral("ST0003")));
    QVERIFY2(pages[2].contains(QStringLiteral("Total Amount Due: $0.00")), qPrintable(pages[2]));
    // The month's first and last day both count.
    QVERIFY2(pages[3].contains(QStringLiteral("ST0004-1")) && pages[3].contains(QStringLiteral("ST0005-1")),
             qPrintable(pages[3]));
    QVERIFY2(pages[3].contains(QStringLiteral("Total Amount Due: $5.50")), qPrintable(pages[3]));

    // The vendors' statement reads purchase documents.
    const QString vendor = squeeze(fixture::textOf(
        run(QStringLiteral("VENDOR_MONTHLY_STATEMENT"), {"cmbMonthL1=March", "txtYearL1=2024"})));
    // The vendor report is read through textOf rather than from the PDF. The purchase amount is
    // printed with a thousands separator.
    QVERIFY2(vendor.contains(QStringLiteral("Bright Star Mfg.")) && vendor.contains(QStringLiteral("Vendor")),
             qPrintable(vendor));
    QVERIFY(vendor.contains(QStringLiteral("$1,234.56")));
    QVERIFY(!vendor.contains(QStringLiteral("Golden Dragon")));
}

// writeStatements writes one PDF per party with something due, named by year, month and party
// code. It reports progress through the callback, returns how many files it wrote, and fills
// written with their paths in order.
void tst_Reports::statementPerPartyFiles() {
    testing::TestSession session;
    statementData();
    const ReportParameters p =
        params(QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"), {"cmbMonthL1=March", "txtYearL1=2024"});
    QTemporaryDir dir;
    QStringList written;
    QList<int> seen;
    const printing::ReportResult<int> count = ReportRegistry::writeStatements(
        p, dir.path(),
        [&](int done, int total) {
            // The callback receives files done and the total; returning true lets writing go on.
            seen << done << total;
            return true;
        },
        &written);
    // C0003 owes nothing at the end of March: no file for it.
    QVERIFY2(count, qPrintable(count.message()));
    // Three files are written: C0001, C0002 with its negative balance, and C0004, while C0003 owes
    // 0.00.
    QCOMPARE(*count, 3);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             QStringList({"Statement-2024-03-C0001.pdf", "Statement-2024-03-C0002.pdf",
                          "Statement-2024-03-C0004.pdf"}));
    // The first progress call reports 0 of 3, before any file is written.
    QCOMPARE(seen.mid(0, 2), QList<int>({0, 3}));
    // Each file holds its own party only, so C0002's name must not appear in C0001's statement.
    const QString one = squeeze(testing::pdfText(written[0]));
    QVERIFY2(one.contains(QStringLiteral("Total Amount Due: $350.50")), qPrintable(one));
    QVERIFY(!one.contains(QStringLiteral("Harbour Lights")));

    // Cancelled after the first file.
    QTemporaryDir other;
    // The callback returns done < 1. It is true when called with 0, so the first file is written,
    // and false when called with 1, so writing stops and exactly one file is left.
    const printing::ReportResult<int> cancelled =
        ReportRegistry::writeStatements(p, other.path(), [](int done, int) { return done < 1; });
    QCOMPARE(*cancelled, 1);
    QCOMPARE(QDir(other.path()).entryList(QDir::Files).size(), 1);

    // Refused before any file: a folder that is not there, a report that is not a statement.
    const QString gone = other.filePath(QStringLiteral("gone"));
    // A missing folder and a report that is not a statement are both refused with a message before
    // any file is written. An empty callback is accepted for these calls.
    QCOMPARE(ReportRegistry::writeStatements(p, gone, {}).message(),
             QStringLiteral("The folder %1 does not exist.").arg(gone));
    const ReportParameters balance =
        params(QStringLiteral("CUSTOMER_BALANCE_REPORT"), {"cmbMonthL8=March", "txtYearL8=2024"});
    QCOMPARE(ReportRegistry::writeStatements(balance, other.path(), {}).message(),
             QStringLiteral("CUSTOMER_BALANCE_REPORT is not a monthly statement."));
    // The folder still holds only the file from the cancelled run.
    QCOMPARE(QDir(other.path()).entryList(QDir::Files).size(), 1);
}

// Lists each customer's open balance up to the last day of a chosen month. Only open portions
// dated on or before that day count, and customers are ordered by name.
void tst_Reports::balanceReport() {
    testing::TestSession session;
    fixture::profile();
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Beta Trading"),
                   QStringLiteral("貝塔"));
    fixture::party(QStringLiteral("C0002"), QStringLiteral("CU"), QStringLiteral("Alpha Supplies"));
    fixture::party(QStringLiteral("C0003"), QStringLiteral("CU"), QStringLiteral("Paid Up Ltd."));
    fixture::party(QStringLiteral("C0004"), QStringLiteral("CU"), QStringLiteral("Cedar Trading"));
    // Beta: 31 December counts, 1 January does not, a return is not deducted, a paid line is out.
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2002-12-31"), QStringLiteral("C0001"));
    // Of C0001's figures only this 1000.10 reaches its total, printed as $1,000.10.
    fixture::portion(QStringLiteral("ST0001"), 1, QStringLiteral("1000.10"));
    fixture::portion(QStringLiteral("ST0001"), 2, QStringLiteral("500"), QStringLiteral("'Y'"));
    fixture::document(QStringLiteral("ST0002"), QStringLiteral("2003-01-01"), QStringLiteral("C0001"));
    fixture::portion(QStringLiteral("ST0002"), 1, QStringLiteral("77"));
    fixture::document(QStringLiteral("SR0001"), QStringLiteral("2002-11-01"), QStringLiteral("C0001"));
    fixture::portion(QStringLiteral("SR0001"), 1, QStringLiteral("50"));
    // Alpha: two open lines, and one never filled beside them.
    fixture::document(QStringLiteral("ST0003"), QStringLiteral("2001-06-30"), QStringLiteral("C0002"));
    // 0.1 + 0.2 must print as 0.30, so the sum is rounded to cents, and the unfilled third portion
    // adds nothing.
    fixture::portion(QStringLiteral("ST0003"), 1, QStringLiteral("0.1"));
    fixture::portion(QStringLiteral("ST0003"), 2, QStringLiteral("0.2"));
    fixture::portion(QStringLiteral("ST0003"), 3, QStringLiteral("0"), QStringLiteral("null"));
    // C0003's only portion is paid, so it has no balance and no line.
    fixture::document(QStringLiteral("ST0004"), QStringLiteral("2002-06-30"), QStringLiteral("C0003"));
    fixture::portion(QStringLiteral("ST0004"), 1, QStringLiteral("10"), QStringLiteral("'Y'"));
    // Cedar: only a portion given a remark and never filled, which is owed nowhere.
    fixture::document(QStringLiteral("ST0005"), QStringLiteral("2002-07-01"), QStringLiteral("C0004"));
    fixture::portion(QStringLiteral("ST0005"), 1, QStringLiteral("0"), QStringLiteral("null"));

    const QString text = squeeze(fixture::pdfOf(
        run(QStringLiteral("CUSTOMER_BALANCE_REPORT"), {"cmbMonthL8=December", "txtYearL8=2002"})));
    QVERIFY2(text.contains(QStringLiteral("Customer Balance Report")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Balance Up To (Month/Year): 2002/December")), qPrintable(text));
    // The heading gives the period as year, a slash, then the month's name.
    QVERIFY2(text.contains(QStringLiteral("Alpha Supplies $0.30")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Beta Trading 貝塔 $1,000.10")), qPrintable(text));
    QVERIFY(text.indexOf(QStringLiteral("Alpha")) < text.indexOf(QStringLiteral("Beta"))); // by name
    QVERIFY(!text.contains(QStringLiteral("Paid Up")));
    QVERIFY2(!text.contains(QStringLiteral("Cedar")), qPrintable(text));
}

// Totals quantity and amount per party and product over a period. C0001's March lines for P1 are 2
// at 20.10 and 3 at 30.20, giving 5 and 50.30, while the April line is left out.
void tst_Reports::productSummaries() {
    testing::TestSession session;
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Zeta Retail"));
    fixture::party(QStringLiteral("C0002"), QStringLiteral("CU"), QStringLiteral("Acme Stores"));
    fixture::product(QStringLiteral("P1"), QStringLiteral("Desk Lamp"), QStringLiteral("C1"));
    fixture::product(QStringLiteral("P2"), QStringLiteral("Floor Lamp"), QStringLiteral("C1"));
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2024-03-01"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("ST0001"), 1, QStringLiteral("P1"), QStringLiteral("2"),
                  QStringLiteral("20.10"));
    fixture::line(QStringLiteral("ST0001"), 2, QStringLiteral("P2"), QStringLiteral("1"),
                  QStringLiteral("99.99"));
    fixture::document(QStringLiteral("ST0002"), QStringLiteral("2024-03-31"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("ST0002"), 1, QStringLiteral("P1"), QStringLiteral("3"),
                  QStringLiteral("30.20"));
    fixture::document(QStringLiteral("ST0003"), QStringLiteral("2024-04-01"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("ST0003"), 1, QStringLiteral("P1"), QStringLiteral("100"),
                  QStringLiteral("1000"));
    // SR0001 returns one P1 inside March, yet the 5 and the 50.30 stay as they are.
    fixture::document(QStringLiteral("SR0001"), QStringLiteral("2024-03-20"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("SR0001"), 1, QStringLiteral("P1"), QStringLiteral("1"),
                  QStringLiteral("10.05"));
    // A large line for C0002 checks thousands separators: 1000 and 12345.6 print as 1,000 and
    // 12,345.60.
    fixture::document(QStringLiteral("ST0004"), QStringLiteral("2024-03-10"), QStringLiteral("C0002"));
    fixture::line(QStringLiteral("ST0004"), 1, QStringLiteral("P1"), QStringLiteral("1000"),
                  QStringLiteral("12345.6"));

    const QStringList march = {"txtDateFromL2=01/03/2024", "txtDateToL2=31/03/2024"};
    const QString byParty = squeeze(fixture::pdfOf(run(QStringLiteral("CUSTOMER_PRODUCT_SUMMARY"), march)));
    QVERIFY2(byParty.contains(QStringLiteral("Customer / Product Summary (By Customer)")),
             qPrintable(byParty));
    // Each party name appears once, as a group heading over its products.
    QCOMPARE(byParty.count(QStringLiteral("Zeta Retail")), 1);
    QVERIFY2(byParty.contains(QStringLiteral("Desk Lamp 5 50.30")),
             qPrintable(byParty)); // the return does not reduce
    QVERIFY(byParty.contains(QStringLiteral("Floor Lamp 1 99.99")));
    QVERIFY(byParty.contains(QStringLiteral("Desk Lamp 1,000 12,345.60")));
    // Parties are ordered by name: C0002 comes first although its code is higher.
    QVERIFY(byParty.indexOf(QStringLiteral("Acme Stores")) < byParty.indexOf(QStringLiteral("Zeta Retail")));
    QVERIFY(byParty.contains(QStringLiteral("From: March 01, 2024 To: March 31, 2024")));

    // optL2=1 groups by product instead, so party names become the detail lines under each
    // product.
    const QString byProduct = squeeze(
        fixture::pdfOf(run(QStringLiteral("CUSTOMER_PRODUCT_SUMMARY"), march + QStringList{"optL2=1"})));
    QVERIFY2(byProduct.contains(QStringLiteral("Customer / Product Summary (By Product)")),
             qPrintable(byProduct));
    QCOMPARE(byProduct.count(QStringLiteral("Desk Lamp")), 1);
    QVERIFY2(byProduct.contains(QStringLiteral("Zeta Retail 5 50.30")), qPrintable(byProduct));
    QVERIFY(byProduct.contains(QStringLiteral("Acme Stores 1,000 12,345.60")));

    // There are no purchase lines in March, so the vendor summary prints its title and the
    // empty-report text.
    const QString vendors = squeeze(fixture::textOf(run(QStringLiteral("VENDOR_PRODUCT_SUMMARY"), march)));
    QVERIFY2(vendors.contains(QStringLiteral("Vendor / Product Summary (By Vendor)")), qPrintable(vendors));
    QVERIFY(vendors.contains(QStringLiteral("Nothing to report")));
}

// Ranks products by quantity sold in a period within one category. The top N keeps every product
// tied with the Nth value, so asking for 2 gives P1 at 50 and both P2 and P3 at 30.
void tst_Reports::statisticTopLeastWithTies() {
    testing::TestSession session;
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    fixture::category(QStringLiteral("C2"), QStringLiteral("Cables"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Zeta Retail"));
    // P6 gets no sale line because its quantity is 0, and P5 is in the other category. seq numbers
    // only the lines actually written.
    const struct {
        const char* code;
        const char* cat;
        int qty;
    } sold[] = {{"P1", "C1", 50}, {"P2", "C1", 30}, {"P3", "C1", 30},
                {"P4", "C1", 10}, {"P5", "C2", 99}, {"P6", "C1", 0}};
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2024-03-05"), QStringLiteral("C0001"));
    int seq = 0;
    for (const auto& s : sold) {
        // Descriptions are 'Item ' plus the code. The brand and model text the checks expect is
        // not given here, so it comes from fixture::product.
        fixture::product(QString::fromLatin1(s.code),
                         QStringLiteral("Item %1").arg(QString::fromLatin1(s.code)),
                         QString::fromLatin1(s.cat));
        if (s.qty)
            fixture::line(QStringLiteral("ST0001"), ++seq, QString::fromLatin1(s.code),
                          QString::number(s.qty), QStringLiteral("1"));
    }
    // Outside the period and a purchase: neither counts for sales in March.
    fixture::document(QStringLiteral("ST0002"), QStringLiteral("2024-04-01"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("ST0002"), 1, QStringLiteral("P4"), QStringLiteral("500"),
                  QStringLiteral("1"));
    // The purchase has an empty party code; for the purchase statistic only its product and
    // quantity matter.
    fixture::document(QStringLiteral("PT0001"), QStringLiteral("2024-03-05"), QStringLiteral(""));
    fixture::line(QStringLiteral("PT0001"), 1, QStringLiteral("P6"), QStringLiteral("700"),
                  QStringLiteral("1"));
    QVERIFY(fixture::exec(
        QStringLiteral("update PRODUCT set PRO_TEMP_QTY = 12345 where PRO_CODE = 'P6'"))); // stale

    const QStringList march = {"txtDateFromL5=01/03/2024", "txtDateToL5=31/03/2024", "cmbCatDescL5=Lamps"};
    const QString top2 = squeeze(
        fixture::pdfOf(run(QStringLiteral("SALES_STATISTIC_REPORT"), march + QStringList{"txtCountL5=2"})));
    // The count setting replaces the default 10 in the title.
    QVERIFY2(top2.contains(QStringLiteral("Top 10")) == false &&
                 top2.contains(QStringLiteral("Top 2 Products Sold")),
             qPrintable(top2));
    QVERIFY(top2.contains(QStringLiteral("Category: Lamps")));
    // 50, then the two tied at 30; nothing else.
    QVERIFY2(top2.contains(QStringLiteral("Item P1 Brand P1 M-P1 50")), qPrintable(top2));
    QVERIFY(top2.contains(QStringLiteral("Item P2 Brand P2 M-P2 30")));
    QVERIFY(top2.contains(QStringLiteral("Item P3 Brand P3 M-P3 30")));
    QVERIFY(!top2.contains(QStringLiteral("Item P4")) && !top2.contains(QStringLiteral("Item P5")));
    QVERIFY(top2.indexOf(QStringLiteral("Item P1")) < top2.indexOf(QStringLiteral("Item P2")));
    // Every listed product fits on a single page.
    QVERIFY(top2.contains(QStringLiteral("1 of 1")));

    // Least: the products outside the category or without sales carry 0 and lead.
    const QString least = squeeze(fixture::pdfOf(
        run(QStringLiteral("SALES_STATISTIC_REPORT"), march + QStringList{"optL5=1", "txtCountL5=1"})));
    QVERIFY2(least.contains(QStringLiteral("Least 1 Products Sold")), qPrintable(least));
    QVERIFY2(least.contains(QStringLiteral("Item P5")) && least.contains(QStringLiteral("Item P6")),
             qPrintable(least));
    QVERIFY(!least.contains(QStringLiteral("Item P4")));
    QVERIFY2(!least.contains(QStringLiteral("12,345")), "a stale work value does not count");

    // The purchase statistic reads purchase transactions.
    const QString bought =
        squeeze(fixture::pdfOf(run(QStringLiteral("PURCHASE_STATISTIC_REPORT"),
                                   {"txtDateFromL5=01/03/2024", "txtDateToL5=31/03/2024", "txtCountL5=1"})));
    QVERIFY2(bought.contains(QStringLiteral("Purchase Statistic Report")) &&
                 bought.contains(QStringLiteral("Top 1 Products Purchased")),
             qPrintable(bought));
    // P6 was bought 700 times in March and is the single top purchased product.
    QVERIFY(bought.contains(QStringLiteral("Item P6")) && bought.contains(QStringLiteral("700")));
    // More asked for than there are products: all of them.
    const QString all =
        fixture::textOf(run(QStringLiteral("SALES_STATISTIC_REPORT"), march + QStringList{"txtCountL5=99"}));
    QCOMPARE(all.count(QStringLiteral("Item P")), 6);
}

// Lists stock on hand per product with a value from the average purchase cost. P1 bought 100 for
// 1000 costs 10 each, and times 30 on hand (20 + 10) that gives 300.00.
void tst_Reports::inventoryDetail() {
    testing::TestSession session;
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    fixture::category(QStringLiteral("C2"), QStringLiteral("Cables"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::warehouse(QStringLiteral("W2"), QStringLiteral("Kowloon"));
    fixture::party(QStringLiteral("V0001"), QStringLiteral("VE"), QStringLiteral("Bright Star"));
    fixture::product(QStringLiteral("P1"), QStringLiteral("Desk Lamp"), QStringLiteral("C1"));
    // P2 has PRO_AVG_COST preset to 777.77 but no purchase. The report must print no value rather
    // than that figure and must leave the column unchanged.
    fixture::product(QStringLiteral("P2"), QStringLiteral("Never Bought"), QStringLiteral("C1"),
                     QStringLiteral(", PRO_AVG_COST"), QStringLiteral(", 777.77"));
    fixture::product(QStringLiteral("P3"), QStringLiteral("Thirds"), QStringLiteral("C2"));
    // P1's stock is split 20 in W1 and 10 in W2, so all warehouses give 30 and W2 alone gives 10.
    fixture::stock(QStringLiteral("P1"), QStringLiteral("W1"), 20);
    fixture::stock(QStringLiteral("P1"), QStringLiteral("W2"), 10);
    fixture::stock(QStringLiteral("P2"), QStringLiteral("W1"), 4);
    fixture::stock(QStringLiteral("P3"), QStringLiteral("W1"), 1);
    fixture::document(QStringLiteral("PT0001"), QStringLiteral("2024-01-05"), QStringLiteral("V0001"));
    fixture::line(QStringLiteral("PT0001"), 1, QStringLiteral("P1"), QStringLiteral("100"),
                  QStringLiteral("1000"));
    fixture::line(QStringLiteral("PT0001"), 2, QStringLiteral("P3"), QStringLiteral("3"),
                  QStringLiteral("1"));
    fixture::document(QStringLiteral("PR0001"), QStringLiteral("2024-02-05"), QStringLiteral("V0001"));
    fixture::line(QStringLiteral("PR0001"), 1, QStringLiteral("P1"), QStringLiteral("20"),
                  QStringLiteral("200"));

    const QString all = squeeze(fixture::pdfOf(run(QStringLiteral("INVENTORY_DETAIL_REPORT"), {})));
    QVERIFY2(all.contains(QStringLiteral("Inventory Detail Report")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("Desk Lamp Brand P1 M-P1 30 300.00")), qPrintable(all));
    // Never bought: its quantity, and no cost rather than what an earlier run left.
    QVERIFY2(all.contains(QStringLiteral("Never Bought Brand P2 M-P2 4\n")), qPrintable(all));
    QVERIFY(!all.contains(QStringLiteral("777.77")));
    // 1.00 for 3, one on hand: 0.3333 rounds to 0.33.
    QVERIFY(all.contains(QStringLiteral("Thirds Brand P3 M-P3 1 0.33")));
    QVERIFY(all.contains(QStringLiteral("Warehouse: All Warehouses")));
    // Categories are ordered by name; by code, C1 Lamps would come before C2 Cables.
    QVERIFY(all.indexOf(QStringLiteral("Cables")) < all.indexOf(QStringLiteral("Lamps")));
    QVERIFY(all.contains(QStringLiteral("1 of 1")));

    // Filtered to one warehouse and one category. In this plain text each field is on its own
    // line, so the checks join the expected fields with newlines.
    const QString one = squeeze(fixture::textOf(run(QStringLiteral("INVENTORY_DETAIL_REPORT"),
                                                    {"cmbWarDesc_Inv1=Kowloon", "cmbCatDesc_Inv1=Lamps"})));
    QVERIFY2(one.contains(QStringLiteral("Desk Lamp\nBrand P1\nM-P1\n10\n100.00")), qPrintable(one));
    // P2 has no stock in W2 yet still appears there with 0.
    QVERIFY2(one.contains(QStringLiteral("Never Bought\nBrand P2\nM-P2\n0")), qPrintable(one));
    QVERIFY(!one.contains(QStringLiteral("Thirds")));
    // The work columns are as they were.
    QCOMPARE(testing::scalar(QStringLiteral("select PRO_AVG_COST from PRODUCT where PRO_CODE = 'P2'")),
             QStringLiteral("777.77"));
    // P1's PRO_TEMP_QTY was never set and is still null after the runs.
    QCOMPARE(testing::scalar(QStringLiteral("select PRO_TEMP_QTY from PRODUCT where PRO_CODE = 'P1'")),
             QStringLiteral("<null>"));
}

// Lists products whose stock summed over all warehouses is below PRO_SAFE_QTY. P1 has no stock
// rows and counts as 0, below 5. P2 has 6 + 4 = 10, which is not below 10. P3 has 9, below 10.
void tst_Reports::reorderAlert() {
    testing::TestSession session;
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    fixture::category(QStringLiteral("C2"), QStringLiteral("Cables"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::warehouse(QStringLiteral("W2"), QStringLiteral("Kowloon"));
    fixture::product(QStringLiteral("P1"), QStringLiteral("No Stock Rows"), QStringLiteral("C1"),
                     QStringLiteral(", PRO_SAFE_QTY, PRO_TEMP_QTY"), QStringLiteral(", 5, 99"));
    fixture::product(QStringLiteral("P2"), QStringLiteral("Enough Overall"), QStringLiteral("C1"),
                     QStringLiteral(", PRO_SAFE_QTY"), QStringLiteral(", 10"));
    fixture::product(QStringLiteral("P3"), QStringLiteral("Short"), QStringLiteral("C2"),
                     QStringLiteral(", PRO_SAFE_QTY"), QStringLiteral(", 10"));
    fixture::stock(QStringLiteral("P2"), QStringLiteral("W1"), 6);
    fixture::stock(QStringLiteral("P2"), QStringLiteral("W2"), 4);
    fixture::stock(QStringLiteral("P3"), QStringLiteral("W1"), 9);
    const QString all = squeeze(fixture::pdfOf(run(QStringLiteral("REORDER_ALERT_REPORT"), {})));
    QVERIFY2(all.contains(QStringLiteral("Re-Order Alert Report")) &&
                 all.contains(QStringLiteral("Safty Qty")),
             qPrintable(all));
    // After the model come the safety quantity and then the stock, so P1 prints 5 then 0.
    QVERIFY2(all.contains(QStringLiteral("No Stock Rows Brand P1 M-P1 5 0")), qPrintable(all));
    QVERIFY(all.contains(QStringLiteral("Short Brand P3 M-P3 10 9")));
    QVERIFY(!all.contains(QStringLiteral("Enough Overall")));
    // lstCatCode_Inv2 selects by category code: C1 keeps P1 and drops P3 of C2.
    const QString lamps =
        fixture::textOf(run(QStringLiteral("REORDER_ALERT_REPORT"), {"lstCatCode_Inv2=C1"}));
    QVERIFY(lamps.contains(QStringLiteral("No Stock Rows")) && !lamps.contains(QStringLiteral("Short")));
    // P1's PRO_TEMP_QTY of 99 is left as it was by the runs.
    QCOMPARE(testing::scalar(QStringLiteral("select PRO_TEMP_QTY from PRODUCT where PRO_CODE = 'P1'")),
             QStringLiteral("99"));
}

void tst_Reports::movementInAndOut() {
    // inOut returns the pair (In, Out) from a document prefix and quantity. ST and PR put it under
    // Out, SR and PT under In, and AD goes by sign: 0 and above under In, below zero under Out
    // without the sign. Any other prefix fills neither, and numbers get thousands separators.
    QCOMPARE(reports::rpt_Inv3::inOut(QStringLiteral("ST"), data::SqlField::integer(4)),
             qMakePair(QString(), QString("4")));
    QCOMPARE(reports::rpt_Inv3::inOut(QStringLiteral("PR"), data::SqlField::integer(1500)),
             qMakePair(QString(), QString("1,500")));
    QCOMPARE(reports::rpt_Inv3::inOut(QStringLiteral("SR"), data::SqlField::integer(2)),
             qMakePair(QString("2"), QString()));
    QCOMPARE(reports::rpt_Inv3::inOut(QStringLiteral("PT"), data::SqlField::integer(7)),
             qMakePair(QString("7"), QString()));
    QCOMPARE(reports::rpt_Inv3::inOut(QStringLiteral("AD"), data::SqlField::integer(0)),
             qMakePair(QString("0"), QString()));
    QCOMPARE(reports::rpt_Inv3::inOut(QStringLiteral("AD"), data::SqlField::integer(-3)),
             qMakePair(QString(), QString("3")));
    QCOMPARE(reports::rpt_Inv3::inOut(QStringLiteral("QT"), data::SqlField::integer(9)),
             qMakePair(QString(), QString()));

    // The printed report follows the same rule. AD0001's -3 shows as 3 under Out and SR0001's 2
    // under In. QT0001 is left out, and P2 only moves in April, so it is absent.
    testing::TestSession session;
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Zeta Retail"));
    fixture::product(QStringLiteral("P1"), QStringLiteral("Desk Lamp"), QStringLiteral("C1"));
    fixture::product(QStringLiteral("P2"), QStringLiteral("Floor Lamp"), QStringLiteral("C1"));
    fixture::document(QStringLiteral("AD0001"), QStringLiteral("2024-03-02"), QString());
    fixture::line(QStringLiteral("AD0001"), 1, QStringLiteral("P1"), QStringLiteral("-3"),
                  QStringLiteral("0"));
    fixture::document(QStringLiteral("SR0001"), QStringLiteral("2024-03-03"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("SR0001"), 1, QStringLiteral("P1"), QStringLiteral("2"),
                  QStringLiteral("0"));
    fixture::document(QStringLiteral("QT0001"), QStringLiteral("2024-03-03"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("QT0001"), 1, QStringLiteral("P1"), QStringLiteral("555"),
                  QStringLiteral("0"));
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2024-04-01"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("ST0001"), 1, QStringLiteral("P2"), QStringLiteral("8"),
                  QStringLiteral("0"));
    const QString text =
        squeeze(fixture::pdfOf(run(QStringLiteral("PRODUCT_MOVEMENT_REPORT"),
                                   {"txtDateFrom_Inv3=01/03/2024", "txtDateTo_Inv3=31/03/2024"})));
    QVERIFY2(text.contains(QStringLiteral("Product Movement Report")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Brand P1 M-P1 Desk Lamp")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Mar 02, 2024 AD0001 3\n")), qPrintable(text)); // under Out
    QVERIFY2(text.contains(QStringLiteral("Mar 03, 2024 SR0001 2\n")), qPrintable(text)); // under In
    QVERIFY(!text.contains(QStringLiteral("QT0001")));
    QVERIFY(!text.contains(QStringLiteral("Floor Lamp")));
    // Which column: the In figure stands left of the Out one.
    const printing::ReportDocument doc = run(QStringLiteral("PRODUCT_MOVEMENT_REPORT"),
                                             {"txtDateFrom_Inv3=01/03/2024", "txtDateTo_Inv3=31/03/2024"});
    // find(0, name) looks up a field on page 0. lines.value(0) gives an empty string when the
    // field has no lines, which is what the In column must hold here.
    QCOMPARE(doc.find(0, QStringLiteral("fdOut"))->lines.value(0), QStringLiteral("3"));
    QCOMPARE(doc.find(0, QStringLiteral("fdIn"))->lines.value(0), QString());
}

void tst_Reports::emptyReportSaysSo() {
    testing::TestSession session;
    // With an empty data file and default parameters, each listed report must still build one page
    // carrying either 'Nothing to report' or 'No customer'.
    const char* const ids[] = {"CUSTOMER_MONTHLY_STATEMENT", "CUSTOMER_PRODUCT_SUMMARY",
                               "CUSTOMER_BALANCE_REPORT",    "SALES_STATISTIC_REPORT",
                               "INVENTORY_DETAIL_REPORT",    "REORDER_ALERT_REPORT",
                               "PRODUCT_MOVEMENT_REPORT"};
    for (const char* id : ids) {
        const printing::ReportDocument doc = run(QString::fromLatin1(id), {});
        QCOMPARE(doc.pageCount(), 1);
        const QString text = fixture::textOf(doc);
        QVERIFY2(text.contains(QStringLiteral("Nothing to report")) ||
                     text.contains(QStringLiteral("No customer")),
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromLatin1(id), text)));
    }
}

// Runs seven reports over seeded data. Before and after each run it compares every row of the
// tables they read and, when the data lives in a file, the file's hash.
void tst_Reports::reportLeavesDataFileAsItWas() {
    testing::TestSession session;
    statementData();
    fixture::product(QStringLiteral("P1"), QStringLiteral("Desk Lamp"), QStringLiteral("C1"),
                     QStringLiteral(", PRO_SAFE_QTY"), QStringLiteral(", 5"));
    fixture::stock(QStringLiteral("P1"), QStringLiteral("W1"), 3);
    fixture::line(QStringLiteral("PT0001"), 1, QStringLiteral("P1"), QStringLiteral("10"),
                  QStringLiteral("123.45"));
    fixture::line(QStringLiteral("ST0002"), 1, QStringLiteral("P1"), QStringLiteral("7"),
                  QStringLiteral("100"));
    // Every row of the tables the reports read and work in; on a file also the file's bytes.
    const auto contents = [] {
        QStringList all;
        for (const char* table :
             {"PRODUCT order by PRO_CODE", "CURRENT_BALANCE order by PRO_CODE, WAR_CODE",
              "TRANS_MASTER order by TMA_CODE", "TRANS_ITEM order by TMA_CODE, TIT_SEQ_NO",
              "TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO", "COMPANY order by COM_CODE"})
            all << testing::rows(QStringLiteral("select * from ") + QLatin1String(table));
        return all;
    };
    // On a server there is no local file to hash, so only the rows are compared.
    const bool onFile = !session.file().onServer();
    const QString path = session.file().path();
    const QByteArray before = onFile ? fixture::fileHash(path) : QByteArray();
    // A file session must produce a hash; an empty one would make the byte comparison pass without
    // checking anything.
    QVERIFY(!onFile || !before.isEmpty());
    const QStringList rowsBefore = contents();
    // The dump must see the seeded product, so an empty dump cannot pass the comparison.
    QVERIFY(rowsBefore.join(u'\n').contains(QStringLiteral("Desk Lamp")));
    for (const char* id : {"INVENTORY_DETAIL_REPORT", "REORDER_ALERT_REPORT", "SALES_STATISTIC_REPORT",
                           "CUSTOMER_MONTHLY_STATEMENT", "CUSTOMER_BALANCE_REPORT", "PRODUCT_MOVEMENT_REPORT",
                           "CUSTOMER_PRODUCT_SUMMARY"}) {
        // Each report runs with its defaults and must give at least one page.
        QVERIFY(run(QString::fromLatin1(id), {}).pageCount() >= 1);
        QCOMPARE(contents(), rowsBefore);
        if (onFile)
            QCOMPARE(fixture::fileHash(path), before);
    }
    // After all runs, no '-journal' file may sit beside the data file and the program's connection
    // must have no open transaction.
    QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
    QVERIFY(!data::program().Db->inTransaction());
}

// Uses a second connection to the same data. First it holds a read transaction while this session
// runs the inventory report. Then it holds uncommitted writes to the work columns, and after the
// shortened wait the report must fail as busy.
void tst_Reports::anotherCopySeesNothing() {
    testing::TestSession session;
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::product(QStringLiteral("P1"), QStringLiteral("Desk Lamp"), QStringLiteral("C1"),
                     QStringLiteral(", PRO_TEMP_QTY, PRO_AVG_COST"), QStringLiteral(", 11, 22"));
    fixture::stock(QStringLiteral("P1"), QStringLiteral("W1"), 30);
    // The other copy is in the middle of reading the product when this one runs its report.
    std::unique_ptr<data::Database> other = session.file().openSecond();
    // begin opens a transaction on the second connection, and the select that follows reads inside
    // it.
    QVERIFY(other->execute(QStringLiteral("begin")) >= 0);
    QCOMPARE(testing::scalar(QStringLiteral("select PRO_TEMP_QTY || '/' || PRO_AVG_COST from PRODUCT"),
                             other.get()),
             QStringLiteral("11/22"));
    const QString text = fixture::textOf(run(QStringLiteral("INVENTORY_DETAIL_REPORT"), {}));
    QVERIFY2(text.contains(QStringLiteral("\n30\n")), qPrintable(text));
    // The other connection still reads 11/22 after the report, so nothing the report did reached
    // the stored columns.
    QCOMPARE(testing::scalar(QStringLiteral("select PRO_TEMP_QTY || '/' || PRO_AVG_COST from PRODUCT"),
                             other.get()),
             QStringLiteral("11/22"));
    QVERIFY(other->execute(QStringLiteral("commit")) >= 0);
    // The other copy in the middle of preparing the same report: this one waits for it (here
    // not long) and says the data file is busy; nothing of the other's work shows.
    const int wait = data::Database::busyTimeoutMs();
    data::Database::setBusyTimeoutMs(300);
    QVERIFY(other->begin());
    // Exactly one product row is changed, still uncommitted when the report is built.
    QCOMPARE(other->execute(QStringLiteral("update PRODUCT set PRO_TEMP_QTY = 999, PRO_AVG_COST = 999")), 1);
    const printing::ReportResult<printing::ReportDocument> busy =
        ReportRegistry::build(params(QStringLiteral("INVENTORY_DETAIL_REPORT"), {}));
    QVERIFY(!busy);
    QCOMPARE(busy.message(), ui::messages().MsgDataFileBusy);
    // The rollback comes before the timeout is restored, so the next run meets no lock and none of
    // the 999s.
    QVERIFY(other->rollback());
    data::Database::setBusyTimeoutMs(wait);
    const QString after = fixture::textOf(run(QStringLiteral("INVENTORY_DETAIL_REPORT"), {}));
    QVERIFY2(after.contains(QStringLiteral("\n30\n")) && !after.contains(QStringLiteral("999")),
             qPrintable(after));
    // Without a connection argument, scalar reads through this session, which must also see 11/22.
    QCOMPARE(testing::scalar(QStringLiteral("select PRO_TEMP_QTY || '/' || PRO_AVG_COST from PRODUCT")),
             QStringLiteral("11/22"));
}

void tst_Reports::quotesInCodesAreLiteral() {
    testing::TestSession session;
    // Raw SQL stores codes with quotes, where '' stands for one quote: category A'1 with a quoted
    // name, and product P'1.
    QVERIFY(fixture::exec(QStringLiteral("insert into CATEGORY values ('A''1', 'O''Brien''s')")));
    fixture::category(QStringLiteral("A_1"), QStringLiteral("Underscore"));
    fixture::category(QStringLiteral("AB1"), QStringLiteral("Plain"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    QVERIFY(fixture::exec(
        QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE, PRO_SAFE_QTY) values "
                       "('P''1', 'Quoted', 'A''1', 5), ('P2', 'Other', 'AB1', 5)")));
    // Choosing that category by its quoted name must match it exactly and no other.
    const QString text =
        fixture::textOf(run(QStringLiteral("REORDER_ALERT_REPORT"), {"cmbCatDesc_Inv2=O'Brien's"}));
    QVERIFY2(text.contains(QStringLiteral("Quoted")) && !text.contains(QStringLiteral("Other")),
             qPrintable(text));
    // "_" in a code is a character, not any character.
    const QString under =
        fixture::textOf(run(QStringLiteral("REORDER_ALERT_REPORT"), {"lstCatCode_Inv2=A_1"}));
    QVERIFY2(!under.contains(QStringLiteral("Other")) && under.contains(QStringLiteral("Nothing to report")),
             qPrintable(under));
}

// A category, party or product without a name (or brand) sorts before the named ones, on a
// server as on the data file.
void tst_Reports::emptyNamesSortFirst() {
    testing::TestSession session;
    // C9 has no description, P2 only a model, and C0002 only a second name. In each case below the
    // listed texts must appear in that order.
    fixture::profile();
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    QVERIFY(fixture::exec(QStringLiteral("insert into CATEGORY (CAT_CODE) values ('C9')")));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Zeta Retail"));
    QVERIFY(fixture::exec(QStringLiteral(
        "insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_C) values ('C0002', 'CU', '無名商店')")));
    fixture::product(QStringLiteral("P1"), QStringLiteral("Desk Lamp"), QStringLiteral("C1"));
    QVERIFY(fixture::exec(
        QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_MODEL, CAT_CODE) values ('P2', 'M-P2', 'C1')")));
    fixture::product(QStringLiteral("P3"), QStringLiteral("Cable"), QStringLiteral("C9"));
    for (const char* p : {"P1", "P2", "P3"})
        fixture::stock(QString::fromLatin1(p), QStringLiteral("W1"), 10);
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2024-03-05"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("ST0001"), 1, QStringLiteral("P1"), QStringLiteral("7"), QStringLiteral("70"));
    fixture::line(QStringLiteral("ST0001"), 2, QStringLiteral("P2"), QStringLiteral("5"), QStringLiteral("50"));
    fixture::line(QStringLiteral("ST0001"), 3, QStringLiteral("P3"), QStringLiteral("5"), QStringLiteral("50"));
    // C0001 is owed 170 (70 + 50 + 50) and C0002 12.34, the figures the balance report sorts.
    fixture::portion(QStringLiteral("ST0001"), 1, QStringLiteral("170"));
    fixture::document(QStringLiteral("ST0002"), QStringLiteral("2024-03-06"), QStringLiteral("C0002"));
    fixture::line(QStringLiteral("ST0002"), 1, QStringLiteral("P1"), QStringLiteral("1"), QStringLiteral("12.34"));
    fixture::portion(QStringLiteral("ST0002"), 1, QStringLiteral("12.34"));

    const QStringList march = {"txtDateFromL2=01/03/2024", "txtDateToL2=31/03/2024"};
    // Each case gives a report, its settings, and texts that must be found at increasing
    // positions.
    const struct {
        const char* report;
        QStringList settings;
        QStringList order;
    } cases[] = {
        {"INVENTORY_DETAIL_REPORT", {}, {"Cable", "M-P2", "Desk Lamp"}},
        {"CUSTOMER_PRODUCT_SUMMARY", march, {"12.34", "Zeta Retail"}}, // the unnamed one's line
        {"CUSTOMER_PRODUCT_SUMMARY", march + QStringList{"optL2=1"}, {"M-P2", "Desk Lamp"}},
        {"CUSTOMER_BALANCE_REPORT", {"cmbMonthL8=March", "txtYearL8=2024"}, {"無名商店", "Zeta Retail"}},
        // Tied at 5: the product without a description first.
        {"SALES_STATISTIC_REPORT",
         {"txtDateFromL5=01/03/2024", "txtDateToL5=31/03/2024", "txtCountL5=99"},
         {"Desk Lamp", "M-P2", "Cable"}},
    };
    for (const auto& c : cases) {
        const QString text = fixture::textOf(run(QString::fromLatin1(c.report), c.settings));
        // Starting at -1 lets the first text sit at position 0.
        qsizetype at = -1;
        for (const QString& s : c.order) {
            // Each text must be found after the previous one. A missing text gives -1 and also
            // fails.
            const qsizetype next = text.indexOf(s);
            QVERIFY2(next > at, qPrintable(QStringLiteral("%1: %2 out of order\n%3")
                                               .arg(QString::fromLatin1(c.report), s, text)));
            at = next;
        }
    }
}

// QTEST_MAIN creates the application object and runs every slot of tst_Reports. The moc include
// supplies the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(tst_Reports)
#include "tst_Reports.moc"
