// Prints the invoice of a 500-line sales transaction to PDF from a real data file and reports the
// time of the query and layout, of writing the PDF, and the process's peak memory.
// Run: build/bench/bench_print_invoice [lines] [--chinese] [--keep FILE.pdf]
// --chinese gives the party and the products Chinese names; --keep leaves the PDF at FILE.pdf.
#include "data/Convert.h"
#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "printing/ReportOutput.h"
#include "support/BenchSupport.h"
#include "trading/rptInvoice.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <vector>

namespace {

using bench::run;

// VmHWM is the peak resident set size that Linux reports in /proc for the process, read here in
// KiB.
long peakKiB() {
    return bench::statusKiB("VmHWM");
}

} // namespace

int main(int argc, char* argv[]) {
    // Always offscreen, so the PDF can be produced without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int lines = 500;
    bool chinese = false;
    QString keep;
    // Any argument other than the two flags is read as the line count; a non-number gives 0, and
    // the last such argument wins.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--chinese"))
            chinese = true;
        else if (arg == QLatin1String("--keep") && i + 1 < argc)
            keep = QString::fromLocal8Bit(argv[++i]);
        else
            lines = arg.toInt();
    }

    const bench::BenchDataFile file;
    // The company name, address and phone fields of the shared program values are filled in before
    // the invoice is built.
    data::ProgramValues& p = data::program();
    p.CorpName = QStringLiteral("Quelmara Trading Co. Ltd.");
    p.CorpAddr1 = QStringLiteral("Unit 1203, 12/F, Harbour Centre");
    p.CorpAddr2 = QStringLiteral("25 Harbour Road, Wan Chai");
    p.CorpAddr3 = QStringLiteral("Hong Kong");
    p.CorpTel = QStringLiteral("2511 0001");
    p.CorpFax = QStringLiteral("2511 0002");

    // All setup rows go into one transaction, committed before timing starts.
    data::BeginTrans();
    // Only the Chinese variant fills COM_DESC_C and gives a Chinese address; the English one
    // leaves COM_DESC_C empty.
    run(chinese ? QStringLiteral(
                      "insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, "
                      "COM_ADDR2, COM_ADDR3, COM_TEL, COM_FAX) values ('C00001', 'CU', 'Tai Hing Trading "
                      "Co.', '大興貿易有限公司', '香港九龍旺角彌敦道 688 號', '旺角中心 15 樓', '九龍', "
                      "'2388 1234', '2388 5678')")
                : QStringLiteral(
                      "insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, "
                      "COM_ADDR2, COM_ADDR3, COM_TEL, COM_FAX) values ('C00001', 'CU', 'Golden Dragon "
                      "Electronics Ltd.', '', '88 Nathan Road', 'Tsim Sha Tsui', 'Kowloon', '2366 8899', "
                      "'2366 8800')"));
    const char* const names[] = {"LED Desk Lamp", "USB-C Charger 65W", "Wireless Mouse",
                                 "Mechanical Keyboard",
                                 "27-inch Monitor with height adjustable stand and built-in speakers"};
    const char* const chineseNames[] = {"LED 檯燈", "USB-C 65W 充電器", "無線滑鼠", "機械鍵盤",
                                        "27 吋顯示器(可調高度支架及內置喇叭)"};
    // Products are coded 000001 to 000005; SqlText quotes each name, and the fifth name is much
    // longer than the others.
    for (int i = 0; i < 5; ++i)
        run(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values ('%1', %2, '0001')")
                .arg(i + 1, 6, 10, QLatin1Char('0'))
                .arg(data::SqlText(QString::fromUtf8(chinese ? chineseNames[i] : names[i]))));
    struct Line {
        data::Money price, amount;
        int qty, discount;
    };
    std::vector<Line> items;
    data::Money gross;
    for (int i = 1; i <= lines; ++i) {
        Line l;
        // Prices cycle from 10.5 to 99.5: i = 1 gives 11.5, i = 89 gives 99.5 and i = 90 wraps to
        // 10.5.
        l.price = data::Money::fromText(QString::number(10 + i % 90) + QStringLiteral(".5"));
        // Quantities cycle from 1 to 40.
        l.qty = 1 + i % 40;
        // Every seventh line gets 10 percent off.
        l.discount = i % 7 == 0 ? 10 : 0;
        // For i = 7: price 17.5 × quantity 8 = 140.00; the 10 percent discount gives 140 × 90 /
        // 100 = 126.00.
        l.amount = l.price * data::Money::fromInteger(l.qty);
        if (l.discount)
            l.amount = l.amount * data::Money::fromInteger(100 - l.discount) / data::Money::fromInteger(100);
        // Each amount is rounded before it is added, so the gross equals the sum of the stored
        // line amounts.
        l.amount = l.amount.roundedToCents();
        gross += l.amount;
        items.push_back(l);
    }
    // Percent off and shipment charge are zero, so the net total is written as the gross.
    run(QStringLiteral(
            "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_ATTENTION_TO, "
            "TMA_GROSS_TOTAL, TMA_PERCENT_OFF, TMA_SHIPMENT_CHARGE, TMA_NET_TOTAL, TMA_REMARK, TMA_USER) "
            "values ('ST000001', 'ST', '2026-12-12', 'C00001', %1, %2, 0, 0, %2, %3, 'ADMIN')")
            .arg(data::SqlText(chinese ? QStringLiteral("陳大文先生") : QStringLiteral("Mr. Chan Tai Man")),
                 gross.toSql(),
                 data::SqlText(chinese ? QStringLiteral("請於星期五前送貨。")
                                       : QStringLiteral("Deliver by Friday."))));
    for (int i = 1; i <= lines; ++i) {
        const Line& l = items[size_t(i - 1)];
        run(QStringLiteral(
                "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, "
                "TIT_DISCOUNT_PERCENT, TIT_SUB_TOTAL) values ('ST000001', '%1', '%2', 'HK1', %3, %4, %5, %6)")
                .arg(i, 3, 10, QLatin1Char('0'))
                .arg(1 + i % 5, 6, 10, QLatin1Char('0'))
                .arg(l.qty)
                .arg(l.price.toSql())
                .arg(l.discount)
                .arg(l.amount.toSql()));
    }
    // A single unpaid deposit portion of 30 percent of the gross, rounded to cents.
    run(QStringLiteral(
            "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
            "TPA_PORTION_AMOUNT, TPA_PAID) values ('ST000001', '1', 'Deposit', 30, %1, 'N')")
            .arg((gross * data::Money::fromInteger(30) / data::Money::fromInteger(100))
                     .roundedToCents()
                     .toSql()));
    data::CommitTrans();
    data::ExecuteSql(QStringLiteral("ANALYZE"));
    // Taken before printing, so the final line can show how much of the peak the build and the PDF
    // added.
    const long setupKiB = peakKiB();

    QString error;
    QElapsedTimer timer;
    timer.start();
    // The timer started just before this call, so layoutMs covers both the query and the layout.
    const auto doc = trading::rptInvoice::build(QStringLiteral("ST000001"), QStringLiteral("1"));
    if (!doc) {
        std::fprintf(stderr, "%s\n", qPrintable(doc.message()));
        return 1;
    }
    const qint64 layoutMs = timer.elapsed();
    // Without --keep, the PDF is written as invoice.pdf in the data file's directory.
    const QString pdf = keep.isEmpty() ? QFileInfo(file.path()).dir().filePath(QStringLiteral("invoice.pdf")) : keep;
    if (!printing::ReportOutput::writePdf(*doc, pdf, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // The PDF time is this total minus layoutMs.
    const qint64 totalMs = timer.elapsed();
    std::printf("invoice of %d lines: %d pages; query and layout %lld ms, PDF %lld ms, total %lld ms "
                "(goal: under 1000 ms); PDF %lld KiB\n",
                lines, doc->pageCount(), layoutMs, totalMs - layoutMs, totalMs, QFile(pdf).size() / 1024);
    std::printf("peak memory (VmHWM): %ld KiB, of which %ld KiB before printing\n", peakKiB(), setupKiB);
    return 0;
}
