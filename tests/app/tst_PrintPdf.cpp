/*
 * Tests the --print-pdf mode of app::runTool against the database of a testing::TestSession. Each
 * run passes a report or document name, then either control assignments of the form name=value or
 * positional document arguments, then --out and a file. The test extracts the PDF's text and
 * checks figures in it. seed supplies a company profile and one customer with two unpaid sales
 * transactions, dated February and March 2024. Exit code 0 means printed, 1 means the report
 * refused a value or found nothing, with its message on the error stream and no file written, and
 * 2 means a malformed command line.
 */
#include "app/CommandLine.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "support/PdfText.h"
#include "support/TestSession.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

// Any count of zero or more is success, so an update that matches no row still passes.
bool exec(const QString& sql) {
    return data::program().Db->execute(sql) >= 0;
}

struct Outcome {
    int code;
    QString out, err;
};

// Adds --print-pdf itself, so callers give only the report's own arguments.
Outcome print(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = app::runTool(QStringList{QStringLiteral("--print-pdf")} + args, o, e);
    return {code, out, err};
}

// Collapses each run of spaces and tabs into one space, so checks can match cell text laid out
// with gaps; newlines are left as they are.
QString squeeze(QString text) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    return text.replace(blanks, QStringLiteral(" "));
}

// The company profile and a customer with a sales transaction of two portions, one in
// February and one in March.
void seed() {
    // Only updates CORP_NAME, so that SYS_PARAM row must already exist; exec accepts zero rows,
    // and a missing row would only show later in the company-name check.
    QVERIFY(exec(QStringLiteral(
        "update SYS_PARAM set SYS_VALUE = 'Quelmara Trading Co. Ltd.' where SYS_ID = 'CORP_NAME'")));
    QVERIFY(exec(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('C1', 'Lamps')")));
    QVERIFY(exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('W1', 'Main')")));
    QVERIFY(exec(QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E) values ('C0001', 'CU', "
                                "'Golden Dragon Ltd.')")));
    QVERIFY(exec(QStringLiteral(
        "insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values ('P1', 'Desk Lamp', 'C1')")));
    // The net totals add up to 601, but the statement figures come from the payment portions and
    // the product summary's 350.50 equals the item subtotals 100 + 250.5.
    QVERIFY(exec(QStringLiteral(
        "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_NET_TOTAL, TMA_USER) "
        "values ('ST0001', 'ST', '2024-02-10', 'C0001', 350.5, 'ADMIN'), "
        "('ST0002', 'ST', '2024-03-10', 'C0001', 250.5, 'ADMIN')")));
    QVERIFY(exec(QStringLiteral(
        "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, "
        "TIT_DISCOUNT_PERCENT, TIT_SUB_TOTAL) values ('ST0001', '001', 'P1', 'W1', 1, 100, 0, 100), "
        "('ST0002', '001', 'P1', 'W1', 1, 250.5, 0, 250.5)")));
    // Both portions are unpaid, each 100 percent of its transaction, giving the 100.00 February
    // and 250.50 March amounts; the statement line "ST0002-1" joins the transaction code to this
    // sequence number.
    QVERIFY(exec(QStringLiteral(
        "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
        "TPA_PORTION_AMOUNT, TPA_PAID) values ('ST0001', '1', 'Deposit', 100, 100, 'N'), "
        "('ST0002', '1', 'Balance', 100, 250.5, 'N')")));
}

} // namespace

class tst_PrintPdf : public QObject {
    Q_OBJECT
private slots:
    void reportByControlNames();
    void badParameterWritesNothing();
    void printedDocuments();
    void commandLineErrors();
};

void tst_PrintPdf::reportByControlNames() {
    testing::TestSession session;
    seed();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("march.pdf"));
    // Controls are named by their screen names and take the value as shown, so the month is the
    // word March. February's 100.00 is brought forward and March's 250.50 is added, giving 350.50
    // due.
    const Outcome o = print({QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"), QStringLiteral("cmbMonthL1=March"),
                             QStringLiteral("txtYearL1=2024"), QStringLiteral("--out"), file});
    QCOMPARE(o.err, QString());
    QCOMPARE(o.code, 0);
    const QString text = squeeze(testing::pdfText(file));
    QVERIFY2(text.contains(QStringLiteral("Previous Balance $100.00")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("ST0002-1 Balance 250.50")));
    QVERIFY(text.contains(QStringLiteral("Total Amount Due: $350.50")));
    QVERIFY2(text.contains(QStringLiteral("Quelmara Trading Co. Ltd.")),
             "the company profile is read as at login");

    // Unnamed controls keep the screen's defaults: this month's statement has everything brought forward.
    const QString now = dir.filePath(QStringLiteral("now.pdf"));
    QCOMPARE(print({QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"), QStringLiteral("--out"), now}).code, 0);
    // 350.50 is 100 + 250.50: both portions fall before the current month.
    QVERIFY(squeeze(testing::pdfText(now)).contains(QStringLiteral("Previous Balance $350.50")));

    const QString summary = dir.filePath(QStringLiteral("summary.pdf"));
    // optL2=1 picks the by-product layout, as the "(By Product)" check shows. Dates are
    // day/month/year, so the range covers both transactions.
    QCOMPARE(print({QStringLiteral("CUSTOMER_PRODUCT_SUMMARY"), QStringLiteral("optL2=1"),
                    QStringLiteral("txtDateFromL2=01/02/2024"), QStringLiteral("txtDateToL2=31/03/2024"),
                    QStringLiteral("--out"), summary})
                 .code,
             0);
    const QString s = squeeze(testing::pdfText(summary));
    QVERIFY2(s.contains(QStringLiteral("(By Product)")) &&
                 s.contains(QStringLiteral("Golden Dragon Ltd. 2 350.50")),
             qPrintable(s));
}

void tst_PrintPdf::badParameterWritesNothing() {
    testing::TestSession session;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bad.pdf"));
    // Each case sets one control of one report to a value its validation refuses. The error must
    // match exactly, caption in quotes and trailing newline included, while the control itself is
    // named by its internal name.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"SALES_STATISTIC_REPORT", "txtCountL5=many"},
         "Please enter how many products to list, a whole number from 1 up, in \"Top / Least\".\n"},
        {{"CUSTOMER_BALANCE_REPORT", "txtYearL8="},
         "Please enter a valid year (1900 to 9999) in \"Year\".\n"},
        {{"PRODUCT_MOVEMENT_REPORT", "txtDateFrom_Inv3=yesterday"},
         "Please enter valid date in \"Date From\".\n"},
        {{"INVENTORY_DETAIL_REPORT", "cmbWarDesc_Inv1=Nowhere"},
         "Please choose one of the items of the list in \"Warehouse\".\n"},
    };
    // All cases share one output path, so the absence check holds only because no case may create
    // the file.
    for (const auto& c : cases) {
        const Outcome o = print(c.args + QStringList{QStringLiteral("--out"), file});
        QCOMPARE(o.code, 1);
        QCOMPARE(o.err, QString::fromUtf8(c.message));
        QVERIFY(!QFile::exists(file));
    }
}

void tst_PrintPdf::printedDocuments() {
    testing::TestSession session;
    seed();
    QTemporaryDir dir;
    const QString invoice = dir.filePath(QStringLiteral("invoice.pdf"));
    // Documents take positional arguments after the name; here the transaction code and "1". The
    // same document given only the code is an argument error with exit code 2, as
    // commandLineErrors shows.
    QCOMPARE(print({QStringLiteral("rptInvoice"), QStringLiteral("ST0002"), QStringLiteral("1"),
                    QStringLiteral("--out"), invoice})
                 .code,
             0);
    const QString text = testing::pdfText(invoice);
    QVERIFY2(text.contains(QStringLiteral("Sales Invoice")) && text.contains(QStringLiteral("ST0002")),
             qPrintable(text));
    // A document that is not stored: the printout's own message, and no file.
    const QString missing = dir.filePath(QStringLiteral("missing.pdf"));
    // QT9999 is never seeded, so the quotation has nothing to print.
    const Outcome o =
        print({QStringLiteral("rptQuotation"), QStringLiteral("QT9999"), QStringLiteral("--out"), missing});
    QCOMPARE(o.code, 1);
    QVERIFY2(o.err.contains(QStringLiteral("QT9999")), qPrintable(o.err));
    QVERIFY(!QFile::exists(missing));
}

void tst_PrintPdf::commandLineErrors() {
    testing::TestSession session;
    // A missing --out, an unknown name and a document short of its arguments are all exit code 2.
    QCOMPARE(print({QStringLiteral("CUSTOMER_BALANCE_REPORT")}).code, 2); // no --out
    QCOMPARE(print({QStringLiteral("NO_SUCH_REPORT"), QStringLiteral("--out"), QStringLiteral("x.pdf")}).code,
             2);
    QCOMPARE(print({QStringLiteral("rptInvoice"), QStringLiteral("ST0001"), QStringLiteral("--out"),
                    QStringLiteral("x.pdf")})
                 .code,
             2);
    // txtCountL5 appears elsewhere as a SALES_STATISTIC_REPORT control; naming it for the balance
    // report is exit code 1, and the message must mention cmbMonthL8.
    const Outcome o = print({QStringLiteral("CUSTOMER_BALANCE_REPORT"), QStringLiteral("txtCountL5=3"),
                             QStringLiteral("--out"), QStringLiteral("x.pdf")});
    QCOMPARE(o.code, 1);
    QVERIFY2(o.err.contains(QStringLiteral("cmbMonthL8")), qPrintable(o.err));
    // x.pdf is a relative path, so this looks in the current working directory.
    QVERIFY(!QFile::exists(QStringLiteral("x.pdf")));
}

QTEST_MAIN(tst_PrintPdf)
#include "tst_PrintPdf.moc"
