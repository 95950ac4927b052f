/*
 * Tests the printed receipt for a sales payment. seed() stores the company profile, one customer
 * and two sales documents in a committed transaction, and payment() adds a payment header with its
 * settled schedule lines. Each slot then calls rptReceipt::build and checks either the text of the
 * PDF it writes or the message it refuses with. Every slot opens its own TestSession before
 * seeding, so its rows land in that session's database.
 */
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "printing/ReportOutput.h"
#include "settlement/rptReceipt.h"
#include "support/CompanyProfile.h"
#include "support/PdfText.h"
#include "support/TestSession.h"

#include <QTemporaryDir>
#include <QtTest>

using settlement::rptReceipt;

namespace {

// Checks both the returned count and the connection's last error, and fails with the SQL as the
// message; QVERIFY2 returns only from this helper, so the calling test goes on after recording the
// failure.
void exec(const QString& sql) {
    QVERIFY2(data::ExecuteSql(sql, false) >= 0 && data::program().Db->lastError().isEmpty(), qPrintable(sql));
}

// A customer with two sales transactions in different currencies, and the company profile.
void seed() {
    testing::setCompanyProfile();
    QVERIFY(data::BeginTrans());
    exec(QStringLiteral(
        "insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, COM_TEL, COM_FAX) "
        "values ('C00001', 'CU', 'Golden Dragon Electronics Ltd.', '金龍電子有限公司', "
        "'88 Nathan Road', '2366 8899', '2366 8800')"));
    // The two documents differ only in their codes, sharing customer, date, currency and net
    // total.
    for (const char* doc : {"ST000001", "ST000002"})
        exec(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_CUR_CODE, "
                            "TMA_NET_TOTAL) values ('%1', 'ST', '2026-11-02', 'C00001', 'HKD', 20000)")
                 .arg(QString::fromLatin1(doc)));
    QVERIFY(data::CommitTrans());
}

// A sales payment settling the given portions in that order: (document, seq, remark, amount).
void payment(const QString& code, const QString& party,
             const QList<std::tuple<const char*, int, const char*, const char*>>& portions) {
    // An empty party becomes SQL null, so the payment is stored without a customer;
    // refusedWithAMessage expects such a payment to be refused.
    const QString partyValue = party.isEmpty() ? QStringLiteral("null") : u'\'' + party + u'\'';
    exec(QStringLiteral(
             "insert into PAYMENT_MASTER (PMA_CODE, PMA_TYPE, PMA_DATE, COM_CODE, PMA_CHEQUE_NO, "
             "PMA_ATTENTION_TO, PMA_CUR_CODE, PMA_CUR_DESC, PMA_CUR_RATE, PMA_TOTAL, PMA_REMARK, PMA_USER) "
             "values ('%1', 'SP', '2026-12-01', %2, 'HSBC 204518', 'Mr. Chan Tai Man', 'HKD', "
             "'Hong Kong Dollar', 1, 12345.6, 'Final settlement for November', 'MARY')")
             .arg(code, partyValue));
    // Each portion's PIT_SEQ_NO is its place in the list, counted from 1 and padded to three
    // digits, so the third portion gets '003'. One document may appear twice under different seq
    // numbers.
    int position = 0;
    for (const auto& [doc, seq, remark, amount] : portions)
        exec(QStringLiteral(
                 "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
                 "TPA_PORTION_AMOUNT, TPA_PAID, PMA_CODE, PIT_SEQ_NO) values ('%1', '%2', '%3', 50, %4, "
                 "'Y', '%5', '%6')")
                 .arg(QString::fromLatin1(doc), QString::number(seq), QString::fromLatin1(remark),
                      QString::fromLatin1(amount), code,
                      QString::number(++position).rightJustified(3, u'0')));
}

} // namespace

class tst_Receipt : public QObject {
    Q_OBJECT
private slots:
    void printsThePaymentAndItsLines();
    void refusedWithAMessage();
};

void tst_Receipt::printsThePaymentAndItsLines() {
    testing::TestSession session;
    QTemporaryDir dir;
    seed();
    // The portions add up to 10000 + 2000.5 + 345.1 = 12345.6, the PMA_TOTAL that payment()
    // stores.
    payment(QStringLiteral("SP000001"), QStringLiteral("C00001"),
            {{"ST000001", 1, "Deposit", "10000"},
             {"ST000002", 2, "Balance", "2000.5"},
             {"ST000001", 2, "Freight", "345.1"}});
    // Stored in another order than the payment's: the receipt follows the payment.
    exec(
        QStringLiteral("update TRANS_PAYMENT_ITEM set PIT_SEQ_NO = '00' || (4 - cast(PIT_SEQ_NO as integer)) "
                       "where PMA_CODE = 'SP000001'"));

    // The update above maps each position n to 4 - n, so Freight becomes '001', Balance '002' and
    // Deposit '003', the reverse of the insert order.
    const auto doc = rptReceipt::build(QStringLiteral("SP000001"));
    // On a refusal, the failure message carries the reason build gave.
    QVERIFY2(doc, qPrintable(doc.message()));
    QCOMPARE(doc->title, QStringLiteral("Quel Wholesale 3.0 - Print Receipt"));
    QVERIFY(!doc->icon.isNull());
    const QString path = dir.filePath(QStringLiteral("receipt.pdf"));
    QString error;
    // writePdf returns false on failure and fills error, which becomes the failure message.
    QVERIFY2(printing::ReportOutput::writePdf(*doc, path, &error), qPrintable(error));
    const QString text = testing::pdfText(path);
    for (const char* expected : {"Quelmara Trading Co. Ltd.",
                                 "Unit 1203, 12/F, Harbour Centre",
                                 "Hong Kong",
                                 "2511 0001",
                                 "2511 0002",
                                 "Receipt",
                                 "Customer",
                                 "Golden Dragon Electronics Ltd.",
                                 "金龍電子有限公司",
                                 "88 Nathan Road",
                                 "2366 8899",
                                 "Attention:",
                                 "Mr. Chan Tai Man",
                                 "Receipt No.:",
                                 "SP000001",
                                 "Date:",
                                 "01 December, 2026",
                                 "Sales Person:",
                                 "MARY",
                                 "No.",
                                 "Invoice No.",
                                 "Description",
                                 "Amount",
                                 "Remarks:",
                                 "Final settlement for November",
                                 "Thank You!",
                                 "For and On Behalf of",
                                 "Authorized Signature & Company Chop",
                                 "Page 1 of 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // One line per settled portion numbered 1, 2, 3 in the payment's order, amounts without "$".
    QCOMPARE(testing::lineWith(text, QStringLiteral("Freight")),
             QStringLiteral("1 ST000001-2 Freight 345.10"));
    QCOMPARE(testing::lineWith(text, QStringLiteral("Balance")),
             QStringLiteral("2 ST000002-2 Balance 2,000.50"));
    QCOMPARE(testing::lineWith(text, QStringLiteral("Deposit")),
             QStringLiteral("3 ST000001-1 Deposit 10,000.00"));
    // The line checks match whole lines but not their order; these index checks confirm Freight,
    // Balance and Deposit appear in that order in the extracted text.
    QVERIFY(text.indexOf(QStringLiteral("Freight")) < text.indexOf(QStringLiteral("Balance")));
    QVERIFY(text.indexOf(QStringLiteral("Balance")) < text.indexOf(QStringLiteral("Deposit")));
    // One total, with "$" and thousands separators whatever the currency.
    QCOMPARE(testing::lineWith(text, QStringLiteral("Total Amount Paid:")),
             QStringLiteral("Total Amount Paid: $12,345.60"));
    // Counting the label confirms the total is printed once for the whole receipt, not once per
    // line.
    QCOMPARE(text.count(QStringLiteral("Total Amount Paid:")), 1);
    QCOMPARE(testing::lineWith(text, QStringLiteral("Paid By Cheque:")),
             QStringLiteral("Paid By Cheque: HSBC 204518"));
    // On failure, the message lists the fonts the PDF does embed.
    QVERIFY2(testing::pdfEmbeds(path, QStringLiteral("UMing")), qPrintable(testing::pdfFonts(path)));
}

void tst_Receipt::refusedWithAMessage() {
    testing::TestSession session;
    seed();
    // SP000002 has a settled portion but no customer, while SP000003 has a customer but settles
    // nothing.
    payment(QStringLiteral("SP000002"), QString(), {{"ST000001", 1, "Deposit", "10000"}});
    payment(QStringLiteral("SP000003"), QStringLiteral("C00001"), {});
    // The last code holds quotes; it must come back as not found, showing that the code is matched
    // as a value and not run as part of the query.
    const QList<std::pair<const char*, const char*>> cases = {
        {"SP999999", "Payment SP999999 was not found. It may have been deleted by another user."},
        {"SP000002", "Payment SP000002 has no customer and cannot be printed."},
        {"SP000003", "Payment SP000003 settles no schedule lines; there is nothing to print."},
        {"SP0' or '1'='1", "Payment SP0' or '1'='1 was not found."},
    };
    for (const auto& [code, message] : cases) {
        const QString error = rptReceipt::build(QString::fromLatin1(code)).message();
        // startsWith lets the message carry more text after the expected sentence, as the first
        // case's second sentence shows.
        QVERIFY2(error.startsWith(QString::fromLatin1(message)), qPrintable(error));
    }
}

QTEST_MAIN(tst_Receipt)
#include "tst_Receipt.moc"
