// The pictures of the printouts: one page of each, written as PDF and rasterised by poppler,
// compared pixel for pixel with the page image kept in tests/reports/pages. A change to the
// engine, the writer or the drawing must leave every printed page as it was.
// QUEL_WRITE_PAGES=1 writes the images anew (only after a change meant to alter the pictures).
#include "ReportFixture.h"

#include "reports/ReportParameters.h"
#include "printing/ReportParts.h"
#include "reports/ReportRegistry.h"
#include "settlement/rptReceipt.h"
#include "support/CompanyProfile.h"
#include "support/TestSession.h"
#include "trading/rptInvoice.h"
#include "trading/rptQuotation.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <functional>
#include <memory>

using reports::ReportParameters;

namespace {

using Build = std::function<printing::ReportResult<printing::ReportDocument>()>;

// Returns a builder rather than a document, so the data rows only hold the id and the settings;
// the report is built inside the test, after initTestCase has seeded the rows. Each setting is
// split at its first '=': "txtYearL1=2024" sets txtYearL1 to "2024". The first setting the
// parameters refuse stops the build with a Parameter failure carrying the refusal text.
Build report(const QString& id, const QStringList& settings) {
    return [id, settings]() -> printing::ReportResult<printing::ReportDocument> {
        ReportParameters p = ReportParameters::forReport(id);
        for (const QString& s : settings) {
            const qsizetype eq = s.indexOf(u'=');
            QString error;
            if (!p.set(s.left(eq), s.mid(eq + 1), &error))
                return printing::ReportFailure{printing::ReportFailure::Reason::Parameter, id, error, {}};
        }
        return reports::ReportRegistry::build(p);
    };
}

// Parties, products with stock, a month of sales, returns, purchases and an adjustment with
// their payment portions, a quotation and a payment: enough for every printout to fill a page.
void seed() {
    // Categories and warehouses go in before the products and stock rows that name them, and
    // products before the lines that use them.
    fixture::profile();
    testing::setCompanyProfile();
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    fixture::category(QStringLiteral("C2"), QStringLiteral("Cables"));
    fixture::warehouse(QStringLiteral("W1"), QStringLiteral("Main"));
    fixture::warehouse(QStringLiteral("W2"), QStringLiteral("Kowloon"));
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Golden Dragon Ltd."),
                   QStringLiteral("金龍有限公司"));
    fixture::party(QStringLiteral("C0002"), QStringLiteral("CU"), QStringLiteral("Harbour Lights"));
    fixture::party(QStringLiteral("V0001"), QStringLiteral("VE"), QStringLiteral("Bright Star Mfg."),
                   QStringLiteral("明星製造廠"));
    // Twelve products, P01 to P12. When i is divisible by 3 (P03, P06, P09, P12) the product goes
    // in C2; the rest go in C1. P03 gets a long description. The safe quantity is i*4 and W1 stock
    // is i*3. For example, P02 has safe quantity 8 and 6 in stock, while P03 has 12 safe against 9
    // in W1 plus 3 in W2.
    for (int i = 1; i <= 12; ++i) {
        const QString code = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
        fixture::product(code,
                         i == 3 ? QStringLiteral("Adjustable Architect Desk Lamp With A Very Long Name")
                                : QStringLiteral("Lamp %1").arg(i),
                         i % 3 ? QStringLiteral("C1") : QStringLiteral("C2"), QStringLiteral(", PRO_SAFE_QTY"),
                         QStringLiteral(", %1").arg(i * 4));
        fixture::stock(code, QStringLiteral("W1"), i * 3);
        // Only odd-numbered products also hold stock in W2, with quantity i.
        if (i % 2)
            fixture::stock(code, QStringLiteral("W2"), i);
    }
    fixture::document(QStringLiteral("PT0001"), QStringLiteral("2024-02-05"), QStringLiteral("V0001"));
    for (int i = 1; i <= 12; ++i)
        fixture::line(QStringLiteral("PT0001"), i, QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0')),
                      QString::number(10 * i), QString::number(i * 123.45, 'f', 2));
    fixture::portion(QStringLiteral("PT0001"), 1, QStringLiteral("1234.56"));
    // ST0001 has a single open portion of 100 and no lines.
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2024-02-10"), QStringLiteral("C0001"));
    fixture::portion(QStringLiteral("ST0001"), 1, QStringLiteral("100"));
    // Eight March sales, ST0002 to ST0009 (d+1 padded to four digits), dated on days 03, 06 and so
    // on up to 24. They go to C0002 when d is 3 or 6 and to C0001 otherwise. Line l uses product
    // (d+l)%12+1, so d=1, l=1 gives P03 with quantity 2 and subtotal 43.00. Each sale has two open
    // portions: Deposit d*64.5 and Balance d*150.25.
    for (int d = 1; d <= 8; ++d) {
        const QString code = QStringLiteral("ST%1").arg(d + 1, 4, 10, QLatin1Char('0'));
        fixture::document(code, QStringLiteral("2024-03-%1").arg(d * 3, 2, 10, QLatin1Char('0')),
                          d % 3 ? QStringLiteral("C0001") : QStringLiteral("C0002"));
        for (int l = 1; l <= 3; ++l)
            fixture::line(code, l, QStringLiteral("P%1").arg((d + l) % 12 + 1, 2, 10, QLatin1Char('0')),
                          QString::number(d + l), QString::number((d + l) * 21.5, 'f', 2));
        fixture::portion(code, 1, QString::number(d * 64.5, 'f', 2), QStringLiteral("'N'"),
                         QStringLiteral("Deposit"));
        fixture::portion(code, 2, QString::number(d * 150.25, 'f', 2), QStringLiteral("'N'"),
                         QStringLiteral("Balance"));
    }
    // A March return for C0001, an adjustment with no party and a quantity of -3 at zero value,
    // and a two-line quotation.
    fixture::document(QStringLiteral("SR0001"), QStringLiteral("2024-03-20"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("SR0001"), 1, QStringLiteral("P02"), QStringLiteral("1"),
                  QStringLiteral("21.50"));
    fixture::portion(QStringLiteral("SR0001"), 1, QStringLiteral("21.5"));
    fixture::document(QStringLiteral("AD0001"), QStringLiteral("2024-03-02"), QString());
    fixture::line(QStringLiteral("AD0001"), 1, QStringLiteral("P01"), QStringLiteral("-3"), QStringLiteral("0"));
    fixture::document(QStringLiteral("QT0001"), QStringLiteral("2024-03-03"), QStringLiteral("C0001"));
    fixture::line(QStringLiteral("QT0001"), 1, QStringLiteral("P03"), QStringLiteral("5"),
                  QStringLiteral("107.50"));
    fixture::line(QStringLiteral("QT0001"), 2, QStringLiteral("P04"), QStringLiteral("12"),
                  QStringLiteral("1288.00"));
    // A payment of 100 from C0001 at rate 1, which the receipt row prints.
    QVERIFY(fixture::exec(QStringLiteral(
        "insert into PAYMENT_MASTER (PMA_CODE, PMA_TYPE, PMA_DATE, COM_CODE, PMA_CHEQUE_NO, PMA_ATTENTION_TO, "
        "PMA_CUR_CODE, PMA_CUR_DESC, PMA_CUR_RATE, PMA_TOTAL, PMA_REMARK, PMA_USER) values ('SP0001', 'SP', "
        "'2024-03-28', 'C0001', 'HSBC 204518', 'Mr. Chan Tai Man', 'HKD', 'Hong Kong Dollar', 1, 100, "
        "'Settlement for February', 'ADMIN')")));
    // Marks ST0001's portion as paid and ties it to payment SP0001 as item 001, so it is no longer
    // left as 'N'.
    QVERIFY(fixture::exec(QStringLiteral("update TRANS_PAYMENT_ITEM set TPA_PAID = 'Y', PMA_CODE = 'SP0001', "
                                         "PIT_SEQ_NO = '001' where TMA_CODE = 'ST0001'")));
}

// The page as poppler draws it at 96 dpi.
QImage rasterise(const printing::ReportDocument& doc, int page, const QString& folder) {
    // Today's date is printed on the reports: leave it out so the picture stays the same.
    printing::ReportDocument one = doc;
    // Keeps only the requested page. The caller has already checked the page count, so value()
    // never falls back to a default page here.
    one.pages = {doc.pages.value(page)};
    // Removes every item whose joined lines contain the printed date text, on that one page only.
    const QString today = printing::ReportParts::printDate();
    QList<printing::DrawItem>& items = one.pages.first().items;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const printing::DrawItem& d) { return d.lines.join(u' ').contains(today); }),
                items.end());
    // pdftoppm with -singlefile writes folder/page.png with no page-number suffix, which is the
    // name read back below.
    const QString pdf = folder + QStringLiteral("/page.pdf");
    QString error;
    if (!printing::ReportOutput::writePdf(one, pdf, &error)) {
        qWarning("%s", qPrintable(error));
        return {};
    }
    QProcess poppler;
    poppler.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                                              QStringLiteral("-singlefile"), pdf, folder + QStringLiteral("/page")});
    // Waits up to 60 seconds. A process that fails to start, times out or exits non-zero gives a
    // null image, which the test reports as no image.
    if (!poppler.waitForFinished(60000) || poppler.exitCode() != 0)
        return {};
    // Both this image and the reference are converted to RGB32, so the pixel loop compares them in
    // the same layout.
    return QImage(folder + QStringLiteral("/page.png")).convertToFormat(QImage::Format_RGB32);
}

// QUEL_PAGES_DIR is a build-time string naming the folder that holds the reference images.
QString pagesFolder() {
    return QStringLiteral(QUEL_PAGES_DIR);
}

} // namespace

class tst_PrintedPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageLooksAsBefore_data();
    void pageLooksAsBefore();

private:
    // One session for the whole class, so the seeded rows serve every data row. cleanupTestCase
    // resets it before the application ends.
    std::unique_ptr<testing::TestSession> m_session;
};

// The session must exist before seed runs, because every fixture executes SQL on the program's
// database.
void tst_PrintedPages::initTestCase() {
    m_session = std::make_unique<testing::TestSession>();
    seed();
}

void tst_PrintedPages::cleanupTestCase() {
    m_session.reset();
}

void tst_PrintedPages::pageLooksAsBefore_data() {
    QTest::addColumn<Build>("build");
    QTest::addColumn<int>("page");
    // Setting names carry the panel suffix of the screen control they stand for: L2 for the date
    // range panel, L1 for the month panel.
    const QStringList march = {"txtDateFromL2=01/03/2024", "txtDateToL2=31/03/2024"};
    const QStringList month = {"cmbMonthL1=March", "txtYearL1=2024"};
    QTest::newRow("customer-statement") << report("CUSTOMER_MONTHLY_STATEMENT", month) << 0;
    QTest::newRow("vendor-statement") << report("VENDOR_MONTHLY_STATEMENT", month) << 0;
    QTest::newRow("customer-summary") << report("CUSTOMER_PRODUCT_SUMMARY", march) << 0;
    // Same report and dates as the row above, with the second option of optL2 chosen.
    QTest::newRow("product-summary") << report("CUSTOMER_PRODUCT_SUMMARY", march + QStringList{"optL2=1"})
                                     << 0;
    QTest::newRow("vendor-summary") << report("VENDOR_PRODUCT_SUMMARY",
                                              {"txtDateFromL2=01/01/2024", "txtDateToL2=31/03/2024"})
                                    << 0;
    QTest::newRow("sales-statistic") << report("SALES_STATISTIC_REPORT",
                                               {"txtDateFromL5=01/03/2024", "txtDateToL5=31/03/2024"})
                                     << 0;
    QTest::newRow("purchase-statistic") << report("PURCHASE_STATISTIC_REPORT",
                                                  {"txtDateFromL5=01/01/2024", "txtDateToL5=31/03/2024",
                                                   "optL5=1"})
                                        << 0;
    QTest::newRow("customer-balance") << report("CUSTOMER_BALANCE_REPORT",
                                                {"cmbMonthL8=March", "txtYearL8=2024"})
                                      << 0;
    QTest::newRow("inventory-detail") << report("INVENTORY_DETAIL_REPORT", {}) << 0;
    QTest::newRow("reorder-alert") << report("REORDER_ALERT_REPORT", {}) << 0;
    QTest::newRow("product-movement") << report("PRODUCT_MOVEMENT_REPORT",
                                                {"txtDateFrom_Inv3=01/02/2024", "txtDateTo_Inv3=31/03/2024"})
                                      << 0;
    // These printouts are built directly from one document code each; the invoice is for ST0003,
    // with "2" as its second argument.
    QTest::newRow("quotation") << Build([] { return trading::rptQuotation::build(QStringLiteral("QT0001")); })
                               << 0;
    QTest::newRow("invoice") << Build([] {
        return trading::rptInvoice::build(QStringLiteral("ST0003"), QStringLiteral("2"));
    }) << 0;
    QTest::newRow("receipt") << Build([] { return settlement::rptReceipt::build(QStringLiteral("SP0001")); })
                             << 0;
}

// The data tag names the reference file, so the "invoice" row compares against pages/invoice.png.
void tst_PrintedPages::pageLooksAsBefore() {
    QFETCH(Build, build);
    QFETCH(int, page);
    const printing::ReportResult<printing::ReportDocument> doc = build();
    QVERIFY2(doc, qPrintable(doc.message()));
    QVERIFY(doc->pageCount() > page);
    QTemporaryDir dir;
    const QImage image = rasterise(*doc, page, dir.path());
    QVERIFY2(!image.isNull(), "pdftoppm gave no image");
    const QString reference = pagesFolder() + u'/' + QString::fromLatin1(QTest::currentDataTag()) + ".png";
    // Any non-zero integer in QUEL_WRITE_PAGES saves the new image as the reference and skips the
    // comparison. A non-numeric value reads as 0.
    if (qEnvironmentVariableIntValue("QUEL_WRITE_PAGES")) {
        QDir().mkpath(pagesFolder());
        QVERIFY(image.save(reference));
        return;
    }
    const QImage before = QImage(reference).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!before.isNull(), qPrintable(reference + " is missing"));
    // The sizes must match before the scan lines are read side by side, since the loop indexes
    // both images by this image's width and height.
    QCOMPARE(image.size(), before.size());
    int differing = 0;
    QPoint first(-1, -1);
    // Counts every differing pixel and remembers the first one in row-major order, for the failure
    // message.
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (a[x] != b[x] && ++differing == 1)
                first = QPoint(x, y);
    }
    if (differing) {
        // The new picture is kept in the temp folder as "<tag>-now.png", so it can be inspected or
        // copied over the reference.
        const QString kept = QDir::temp().filePath(QString::fromLatin1(QTest::currentDataTag()) + "-now.png");
        image.save(kept);
        QFAIL(qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3); the page now: %4")
                             .arg(differing)
                             .arg(first.x())
                             .arg(first.y())
                             .arg(kept)));
    }
}

// Expands to a main function that creates the application object Qt Test needs and runs every
// private slot in order.
QTEST_MAIN(tst_PrintedPages)
#include "tst_PrintedPages.moc"
