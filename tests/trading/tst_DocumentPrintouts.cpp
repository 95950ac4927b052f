/*
 * Tests the printouts built by rptQuotation::build and rptInvoice::build. Each test opens a
 * TestSession, seeds a customer, a vendor, the company profile and three products, and then
 * inserts a document with its lines, plus payment portions for invoices. The built ReportDocument
 * is checked in two ways: through the named draw items on its pages, and through the text read
 * back from a PDF written by ReportOutput::writePdf. A build result tests true on success and
 * otherwise carries a message, which the refusal cases compare against.
 */
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "printing/ReportOutput.h"
#include "support/CompanyProfile.h"
#include "support/PdfText.h"
#include "support/TestSession.h"
#include "trading/rptInvoice.h"
#include "trading/rptQuotation.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using printing::ReportDocument;
using trading::rptInvoice;
using trading::rptQuotation;

namespace {

void exec(const QString& sql) {
    // A statement fails if ExecuteSql returns a negative value or the database reports an error.
    // Because QVERIFY2 only returns from this helper, the failure is recorded but the calling test
    // keeps running.
    QVERIFY2(data::ExecuteSql(sql, false) >= 0 && data::program().Db->lastError().isEmpty(), qPrintable(sql));
}

// A customer and a vendor, the company profile, products 000001 to 000003.
void seed() {
    testing::setCompanyProfile();
    exec(QStringLiteral(
        "insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, COM_ADDR2, "
        "COM_ADDR3, COM_TEL, COM_FAX) values ('C00001', 'CU', 'Golden Dragon Electronics Ltd.', "
        "'金龍電子有限公司', '88 Nathan Road', 'Tsim Sha Tsui', 'Kowloon', '2366 8899', '2366 8800')"));
    exec(
        QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, COM_TEL, "
                       "COM_FAX) values ('V00001', 'VE', 'Shenzhen Bright Star Mfg.', '深圳明星製造廠', "
                       "'Bao An District, Shenzhen', '0755 2345 6789', '0755 2345 6780')"));
    // Each entry is a ready-made pair of SQL literals for code and description, spliced into the
    // VALUES list with category '0001'.
    const QStringList products = {"'000001', 'LED Desk Lamp'", "'000002', 'USB-C Charger 65W'",
                                  "'000003', 'Wireless Mouse'"};
    for (const QString& p : products)
        exec(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values (%1, '0001')").arg(p));
}

// A document with its lines (product, qty, price, discount %, sub total).
struct Line {
    // Price and subTotal are kept as text and spliced verbatim into the SQL, so they must be valid
    // numeric literals.
    const char* product;
    int qty;
    const char* price;
    // A whole percent; zero is expected to print as an empty cell.
    int discount;
    const char* subTotal;
};

// Writes the master and its lines inside one transaction. An empty party becomes SQL null, and
// extra is appended inside the remark's quotes.
void document(const QString& code, const QString& party, const QList<Line>& lines,
              const QString& extra = {}) {
    const QString partyValue = party.isEmpty() ? QStringLiteral("null") : u'\'' + party + u'\'';
    QVERIFY(data::BeginTrans());
    // The document type is the first two characters of the code. The master totals are fixed for
    // every document: 16543.5 less 10 % is 14889.15, plus the 77.77 shipment charge gives the
    // 14966.92 net total.
    exec(QStringLiteral(
             "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_ATTENTION_TO, "
             "TMA_GROSS_TOTAL, TMA_PERCENT_OFF, TMA_SHIPMENT_CHARGE, TMA_NET_TOTAL, TMA_REMARK, TMA_USER) "
             "values ('%1', '%2', '2026-12-12', %3, 'Ms. Wong Mei Ling', 16543.5, 10, 77.77, 14966.92, "
             "'Deliver to the loading bay%4', 'ADMIN')")
             .arg(code, code.left(2), partyValue, extra));
    // Incremented before formatting, so the lines are stored as 001, 002 and so on, in list order.
    int seq = 0;
    for (const Line& l : lines)
        exec(QStringLiteral(
                 "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, "
                 "TIT_DISCOUNT_PERCENT, TIT_SUB_TOTAL) values ('%1', '%2', '%3', 'HK1', %4, %5, %6, %7)")
                 .arg(code, QString::number(++seq).rightJustified(3, u'0'), QString::fromLatin1(l.product))
                 .arg(l.qty)
                 .arg(QString::fromLatin1(l.price))
                 .arg(l.discount)
                 .arg(QString::fromLatin1(l.subTotal)));
    QVERIFY(data::CommitTrans());
}

void portion(const QString& code, int seq, const QString& remark, int percent, const QString& amount) {
    // The sequence number is stored unpadded, and every portion is marked unpaid.
    exec(QStringLiteral(
             "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
             "TPA_PORTION_AMOUNT, TPA_PAID) values ('%1', '%2', '%3', %4, %5, 'N')")
             .arg(code, QString::number(seq), remark)
             .arg(percent)
             .arg(amount));
}

// The first line has no discount (1200 × 12.5 = 15000). The second is 10 × 181.6 = 1816 less 15 %,
// which gives 1543.6.
const QList<Line> TwoLines = {{"000001", 1200, "12.5", 0, "15000"}, {"000002", 10, "181.6", 15, "1543.6"}};

// Writes the printout to a PDF and reads its text back.
QString printed(const ReportDocument& doc, QTemporaryDir& dir,
                const QString& name = QStringLiteral("out.pdf")) {
    // A failed write only logs a warning, so it shows up as missing text in the checks that
    // follow.
    const QString path = dir.filePath(name);
    QString error;
    if (!printing::ReportOutput::writePdf(doc, path, &error))
        qWarning("PDF not written: %s", qPrintable(error));
    return testing::pdfText(path);
}

// The text line of the PDF that holds needle.
QStringList named(const ReportDocument& doc, const QString& name) {
    // Collects the text of every draw item with the given name across all pages, in page and item
    // order, each item's wrapped lines joined by spaces.
    QStringList out;
    for (int p = 0; p < doc.pageCount(); ++p)
        for (const printing::DrawItem& d : doc.pages.at(p).items)
            if (d.name == name)
                out << d.lines.join(QLatin1Char(' '));
    return out;
}

} // namespace

class tst_DocumentPrintouts : public QObject {
    Q_OBJECT
private slots:
    // Each test function opens its own TestSession and QTemporaryDir, so no documents or files
    // carry over between tests.
    void quotationShowsTheDocument();
    void quotationTextsByType_data();
    void quotationTextsByType();
    void invoiceOfOnePortion_data();
    void invoiceOfOnePortion();
    void refusedWithAMessage();
    void longInvoicePaginates();
    void longTextsStayInTheirColumns();
    void aFractionalDiscountPrintsAsStored();
};

void tst_DocumentPrintouts::quotationShowsTheDocument() {
    testing::TestSession session;
    QTemporaryDir dir;
    seed();
    // Lines stored out of order print in their sequence.
    document(QStringLiteral("QT000001"), QStringLiteral("C00001"), TwoLines);
    // Moving the first line to sequence 010 puts it after 002, and Field12 then expects "2" then
    // "10": the sequence is printed without its leading zeros.
    exec(QStringLiteral("update TRANS_ITEM set TIT_SEQ_NO = '010' where TIT_SEQ_NO = '001'"));

    const auto doc = rptQuotation::build(QStringLiteral("QT000001"));
    // The message is only meaningful when the build failed.
    QVERIFY2(doc, qPrintable(doc.message()));
    QCOMPARE(doc->title, QStringLiteral("Quel Wholesale 3.0 - Print Quotation"));
    QVERIFY(!doc->icon.isNull());
    QCOMPARE(doc->pageCount(), 1);
    QCOMPARE(named(*doc, QStringLiteral("Field12")), (QStringList{"2", "10"}));
    QCOMPARE(named(*doc, QStringLiteral("fd_discount_percent")), (QStringList{"15", ""}));

    const QString text = printed(*doc, dir);
    // The texts cover the letterhead, the heading with the date written out in words, the party
    // block, the column headings, and totals with thousands separators and two decimals.
    for (const char* expected :
         {"Quelmara Trading Co. Ltd.",
          "Unit 1203, 12/F, Harbour Centre",
          "25 Harbour Road, Wan Chai",
          "Tel:",
          "2511 0001",
          "Fax:",
          "2511 0002",
          "Quotation",
          "Quot. No.:",
          "QT000001",
          "Sales Person:",
          "ADMIN",
          "Date:",
          "12 December, 2026",
          "Customer",
          "Golden Dragon Electronics Ltd.",
          "金龍電子有限公司",
          "88 Nathan Road",
          "2366 8899",
          "Attention:",
          "Ms. Wong Mei Ling",
          "No.",
          "Item Code",
          "Description",
          "Qty",
          "Unit Price",
          "Disc. (%)",
          "Sub Total",
          "Gross Total:",
          "16,543.50",
          "%OFF",
          "Net Total:",
          "$14,966.92",
          "Terms",
          "We reserve the right to charge customers for the outstanding amount overdue",
          "Remarks:",
          "Deliver to the loading bay",
          "Accepted By:",
          "For and On Behalf of",
          "Authorized Signature & Company Chop",
          "Page 1 of 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The line without discount shows an empty cell: the price is followed by the sub total.
    QVERIFY2(QRegularExpression(QStringLiteral("10 000001 LED Desk Lamp 1,200 12.50 \\$15,000.00$"))
                 .match(testing::lineWith(text, QStringLiteral("LED Desk Lamp")))
                 .hasMatch(),
             qPrintable(testing::lineWith(text, QStringLiteral("LED Desk Lamp"))));
    // The discounted line shows 15 between the unit price and the sub total.
    QCOMPARE(testing::lineWith(text, QStringLiteral("USB-C")),
             QStringLiteral("2 000002 USB-C Charger 65W 10 181.60 15 $1,543.60"));
    // The shipment charge is in the net total but not printed.
    QVERIFY(!text.contains(QStringLiteral("77.77")));
    // The Chinese party name needs an embedded UMing font. On failure, the message lists the fonts
    // the PDF does hold.
    QVERIFY2(testing::pdfEmbeds(dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("UMing")),
             qPrintable(testing::pdfFonts(dir.filePath(QStringLiteral("out.pdf")))));
}

// An empty title means the printout has no title of its own. SC prints "Terms:" without the
// customer terms text, and PO names the vendor and prints no terms at all.
void tst_DocumentPrintouts::quotationTextsByType_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("QT") << "QT000002"
                        << "Quel Wholesale 3.0 - Print Quotation"
                        << QStringList{"Quotation", "Customer", "Terms", "interest 2% per month",
                                       "on pro-rata basis."}
                        << QStringList{"Purchase Order", "Vendor"};
    QTest::newRow("SC") << "SC000002"
                        << "" << QStringList{"Quotation", "Customer", "Terms:"}
                        << QStringList{"We reserve", "Vendor"};
    QTest::newRow("PO") << "PO000002"
                        << "Quel Wholesale 3.0 - Print Purchase Order"
                        << QStringList{"Purchase Order", "Vendor", "Shenzhen Bright Star Mfg."}
                        << QStringList{"Terms", "We reserve", "Customer"};
}

void tst_DocumentPrintouts::quotationTextsByType() {
    QFETCH(QString, code);
    QFETCH(QString, title);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, absent);
    testing::TestSession session;
    QTemporaryDir dir;
    seed();
    // Only a purchase order is given the vendor as its party.
    document(code, code.startsWith(QLatin1String("PO")) ? QStringLiteral("V00001") : QStringLiteral("C00001"),
             TwoLines);
    const auto doc = rptQuotation::build(code);
    QVERIFY2(doc, qPrintable(doc.message()));
    // No title of its own: the window is titled with the database's name, as the main window.
    QCOMPARE(doc->title, title.isEmpty() ? data::program().DataFileName : title);
    const QString text = printed(*doc, dir);
    for (const QString& s : shown)
        QVERIFY2(text.contains(s), qPrintable(s));
    for (const QString& s : absent)
        QVERIFY2(!text.contains(s), qPrintable(s));
}

// Only the sales invoice (ST) is expected to print the payment instructions.
void tst_DocumentPrintouts::invoiceOfOnePortion_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<bool>("instructions");
    QTest::newRow("ST") << "ST000015"
                        << QStringList{"Sales Invoice", "Invoice No.:", "Customer", "Unit Price",
                                       "Sales Total:"}
                        << true;
    QTest::newRow("SR") << "SR000015"
                        << QStringList{"Credit Note", "Sales Return No:", "Customer", "Unit Price",
                                       "Sales Return Total"}
                        << false;
    QTest::newRow("PT") << "PT000015"
                        << QStringList{"Purchase Transaction", "Purchase Trans. No:", "Vendor", "Unit Cost",
                                       "Purchase Transaction Total"}
                        << false;
    QTest::newRow("PR") << "PR000015"
                        << QStringList{"Debit Note", "Purchase Return. No:", "Vendor", "Unit Cost",
                                       "Purchase Return Total"}
                        << false;
}

void tst_DocumentPrintouts::invoiceOfOnePortion() {
    QFETCH(QString, code);
    QFETCH(QStringList, shown);
    QFETCH(bool, instructions);
    testing::TestSession session;
    QTemporaryDir dir;
    seed();
    // ST and SR are sales documents with the customer as party; PT and PR take the vendor.
    const bool sales = code.startsWith(u'S');
    document(code, sales ? QStringLiteral("C00001") : QStringLiteral("V00001"), TwoLines);
    // The two portions are 30 % and 70 % of the net: 4490.08 + 10476.84 = 14966.92.
    portion(code, 1, QStringLiteral("Deposit"), 30, QStringLiteral("4490.08"));
    portion(code, 2, QStringLiteral("Balance on delivery"), 70, QStringLiteral("10476.84"));

    // The portion is passed as text and must match TPA_SEQ_NO, which is stored unpadded.
    const auto doc = rptInvoice::build(code, QStringLiteral("2"));
    QVERIFY2(doc, qPrintable(doc.message()));
    QCOMPARE(doc->title, data::program().DataFileName);
    const QString text = printed(*doc, dir);
    for (const QString& s : shown)
        QVERIFY2(text.contains(s), qPrintable(s + QLatin1String("\n") + text));
    // Every line of the document, the net total, and portion 2 only.
    QVERIFY(text.contains(QStringLiteral("LED Desk Lamp")) &&
            text.contains(QStringLiteral("USB-C Charger 65W")));
    // The line with the type's total caption ends with the document's net total, not the portion
    // amount.
    QVERIFY(testing::lineWith(text, shown.last()).endsWith(shown.last() + QStringLiteral(" $14,966.92")));
    QCOMPARE(testing::lineWith(text, QStringLiteral("Balance on delivery")),
             QStringLiteral("Balance on delivery 70 (%)"));
    QCOMPARE(testing::lineWith(text, QStringLiteral("Amount:")), QStringLiteral("Amount: 10,476.84"));
    QVERIFY(!text.contains(QStringLiteral("Deposit")));
    QVERIFY(text.contains(QStringLiteral("Staff:")) && text.contains(QStringLiteral("Remarks:")));
    for (const char* s : {"Payment Method:", "By Cheque - Crossed Cheque should be made payable to:",
                          "and sent to the address:", "Payment should be made within 5 working days"})
        QCOMPARE(text.contains(QString::fromLatin1(s)), instructions);
    // The company's address is printed twice with the instructions (letterhead and cheque address).
    QCOMPARE(text.count(QStringLiteral("25 Harbour Road, Wan Chai")), instructions ? 2 : 1);
}

void tst_DocumentPrintouts::refusedWithAMessage() {
    testing::TestSession session;
    seed();
    // The four documents give one refusal each: no party, no lines, a type rptQuotation does not
    // print, and a missing portion.
    document(QStringLiteral("QT000003"), QString(), TwoLines);          // saved without a party
    document(QStringLiteral("QT000004"), QStringLiteral("C00001"), {}); // no lines
    document(QStringLiteral("ST000003"), QStringLiteral("C00001"), TwoLines);
    portion(QStringLiteral("ST000003"), 1, QStringLiteral("All"), 100, QStringLiteral("14966.92"));
    struct Case {
        std::function<printing::ReportResult<ReportDocument>()> print;
        const char* message;
    };
    // Each message is compared as a prefix, so text may follow it. The quoted codes must be
    // treated as plain values that match no row.
    const QList<Case> cases = {
        {[] { return rptQuotation::build(QStringLiteral("QT999999")); },
         "Document QT999999 was not found. It may have been deleted by another user."},
        {[] { return rptQuotation::build(QStringLiteral("QT000003")); },
         "Document QT000003 has no customer or vendor and cannot be printed."},
        {[] { return rptQuotation::build(QStringLiteral("QT000004")); },
         "Document QT000004 has no item lines to print."},
        {[] { return rptQuotation::build(QStringLiteral("ST000003")); },
         "Document ST000003 cannot be printed here."},
        {[] { return rptInvoice::build(QStringLiteral("QT000004"), QStringLiteral("1")); },
         "Document QT000004 cannot be printed here."},
        {[] { return rptInvoice::build(QStringLiteral("ST000003"), QStringLiteral("2")); },
         "Portion 2 of document ST000003 is not stored."},
        // A quote in a code is looked up literally and finds nothing.
        {[] { return rptQuotation::build(QStringLiteral("QT0' or '1'='1")); },
         "Document QT0' or '1'='1 was not found."},
        {[] {
             return rptInvoice::build(QStringLiteral("ST000003"), QStringLiteral("1' or '1'='1"));
         },
         "Portion 1' or '1'='1 of document ST000003 is not stored."},
    };
    for (const Case& c : cases) {
        const QString error = c.print().message();
        // The printed error names the case that did not start with its expected message.
        QVERIFY2(error.startsWith(QString::fromLatin1(c.message)), qPrintable(error));
    }
    // Language is cleared again afterwards, so the last check runs with the default language.
    data::program().Language = QStringLiteral("CHINESE");
    const QString error = rptQuotation::build(QStringLiteral("QT000003")).message();
    QVERIFY2(error.contains(QStringLiteral("沒有客戶或商戶")), qPrintable(error));
    data::program().Language.clear();
    // Portion 1 of ST000003 exists, so this build must succeed.
    QVERIFY(rptInvoice::build(QStringLiteral("ST000003"), QStringLiteral("1")));
}

void tst_DocumentPrintouts::longInvoicePaginates() {
    testing::TestSession session;
    QTemporaryDir dir;
    seed();
    QList<Line> lines;
    // 500 lines of one unit at 10, alternating between products 000001 and 000002.
    for (int i = 0; i < 500; ++i)
        lines << Line{i % 2 ? "000002" : "000001", 1, "10", 0, "10"};
    document(QStringLiteral("ST000500"), QStringLiteral("C00001"), lines);
    portion(QStringLiteral("ST000500"), 1, QStringLiteral("Full payment"), 100, QStringLiteral("5000"));
    const auto doc = rptInvoice::build(QStringLiteral("ST000500"), QStringLiteral("1"));
    QVERIFY2(doc, qPrintable(doc.message()));
    const int pages = doc->pageCount();
    QVERIFY(pages >= 10);
    QStringList numbers;
    // Every page repeats the letterhead, the headings and a "Page p of n" label, and only the last
    // page carries the sales total.
    for (int p = 0; p < pages; ++p) {
        QVERIFY(doc->find(p, QStringLiteral("lblCorpName")));
        QVERIFY(doc->find(p, QStringLiteral("Label11"))); // the headings
        QCOMPARE(doc->find(p, QStringLiteral("lblPageNumber"))->lines.first(),
                 QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        QCOMPARE(bool(doc->find(p, QStringLiteral("lbl2SalesTotal"))), p == pages - 1);
        for (const printing::DrawItem& d : doc->pages.at(p).items)
            if (d.name == QLatin1String("Field12"))
                numbers << d.lines.first();
    }
    // Collecting Field12 across pages must give 1 to 500 in order, so no line is lost or repeated
    // at a page break.
    QCOMPARE(numbers.size(), 500);
    for (int i = 0; i < 500; ++i)
        QCOMPARE(numbers.at(i), QString::number(i + 1));
    const QString text = printed(*doc, dir);
    // The text read back holds one form feed per page, and the column headings appear once per
    // page.
    QCOMPARE(text.count(QLatin1Char('\f')), pages);
    QCOMPARE(text.count(QStringLiteral("Item Code")), pages);
    QCOMPARE(text.count(QStringLiteral("Sales Total:")), 1);
}

void tst_DocumentPrintouts::longTextsStayInTheirColumns() {
    testing::TestSession session;
    seed();
    const QString longDesc =
        QStringLiteral("Professional grade adjustable LED desk lamp with wireless charging base, "
                       "touch dimmer and USB port");
    // The description is longer than its column, and the customer name is longer than its box.
    exec(QStringLiteral("update PRODUCT set PRO_DESC = '%1' where PRO_CODE = '000001'").arg(longDesc));
    exec(QStringLiteral("update COMPANY set COM_DESC_E = 'An Extraordinarily Long Customer Name Trading "
                        "Company Limited of Kowloon and the New Territories' where COM_CODE = 'C00001'"));
    document(QStringLiteral("QT000005"), QStringLiteral("C00001"), TwoLines);
    // The remark repeats one sentence 20 times so that it needs several wrapped lines.
    exec(QStringLiteral("update TRANS_MASTER set TMA_REMARK = '%1' where TMA_CODE = 'QT000005'")
             .arg(QStringLiteral("A remark that runs on. ").repeated(20)));
    const auto doc = rptQuotation::build(QStringLiteral("QT000005"));
    QVERIFY2(doc, qPrintable(doc.message()));
    // The description wraps inside its column and the next line starts below it.
    const printing::DrawItem* desc = doc->find(0, QStringLiteral("Field14"));
    QVERIFY(desc->lines.size() >= 2);
    // Joining the wrapped lines with spaces gives back the whole description, so wrapping drops no
    // words.
    QCOMPARE(desc->lines.join(QLatin1Char(' ')), longDesc);
    const printing::DrawItem* qty = doc->find(0, QStringLiteral("Field15"));
    QVERIFY(desc->rect.right() <= qty->rect.left());
    const auto& items = doc->pages.at(0).items;
    qreal secondLineTop = 0;
    // Finds the second line's description, the one starting with USB-C, to check that the first
    // line's wrapped rows do not overlap it.
    for (const printing::DrawItem& d : items)
        if (d.name == QLatin1String("Field14") && d.lines.first().startsWith(QLatin1String("USB-C")))
            secondLineTop = d.rect.top();
    QVERIFY(secondLineTop >= desc->lineRects.last().bottom());
    // The party's name is cut at its box, visibly.
    const printing::DrawItem* name = doc->find(0, QStringLiteral("Field5"));
    QCOMPARE(name->lines.size(), 1);
    // The name is cut to one line ending with a horizontal ellipsis, U+2026.
    QVERIFY(name->lines.first().endsWith(QChar(0x2026)));
    // The remark wraps in full below everything else of the totals.
    const printing::DrawItem* remark = doc->find(0, QStringLiteral("Field24"));
    QVERIFY(remark->lines.size() >= 3);
    QVERIFY(remark->rect.top() >= doc->find(0, QStringLiteral("lblTerms"))->lineRects.last().bottom());
    // The remark's last line must end at least 36 + 84 = 120 points above the bottom of the page.
    QVERIFY(remark->lineRects.last().bottom() <= doc->pageSize().height() - 36 - 84);
}

// A discount of 12.5 % prints as 12.5, not rounded to a percent the amount was not computed with.
void tst_DocumentPrintouts::aFractionalDiscountPrintsAsStored() {
    testing::TestSession session;
    seed();
    document(QStringLiteral("QT000006"), QStringLiteral("C00001"), TwoLines);
    // Only the second line has a 15 % discount, so only it becomes 12.5; the first line's zero
    // discount still prints empty.
    exec(QStringLiteral("update TRANS_ITEM set TIT_DISCOUNT_PERCENT = 12.5 where TIT_DISCOUNT_PERCENT = 15"));
    const auto doc = rptQuotation::build(QStringLiteral("QT000006"));
    QVERIFY2(doc, qPrintable(doc.message()));
    QCOMPARE(named(*doc, QStringLiteral("fd_discount_percent")), (QStringList{"", "12.5"}));
}

QTEST_MAIN(tst_DocumentPrintouts)
#include "tst_DocumentPrintouts.moc"
