// Times the inventory detail, the sales statistic and a customer monthly statement on a data
// file of 100,000 products and 1,000,000 document lines: preparation and the first page drawn,
// beside one set-based query that computes the same figures, and the time the preview takes to
// show its first page (rows read, then the layout in the background up to page 1). Speed is
// reported, not asserted.
// With a server (--server URI or QUEL_BENCH_PG) the same again on a copy of the data file there,
// and the two side by side.
// Run: build/bench/bench_reports [products] [lines] [--server URI] [--plain]
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "data/Database.h"
#include "printing/BackgroundLayout.h"
#include "printing/DataSet.h"
#include "printing/PageRenderer.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportWork.h"
#include "reports/rpt_Inv1.h"
#include "support/BenchSupport.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Runs one statement on the program's database. A negative result from execute counts as failure,
// and the statement is printed with the error so the failing one is known.
bool run(const QString& sql) {
    if (data::program().Db->execute(sql) < 0) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(data::program().Db->lastError()));
        return false;
    }
    return true;
}

// Numbers 1..n as a recursive common table expression.
QString numbers(qint64 n) {
    // The seed row 1 always appears, so numbers(3) yields 1, 2, 3 and numbers(0) still yields 1.
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ")
        .arg(n);
}

bool makeData(int products, int lines) {
    // Ten item rows per document: 1000000 lines give 100000 documents. Lines below 10 give 0 here,
    // yet numbers(0) still makes one document.
    const int documents = lines / 10;
    // Order matters: categories, warehouses, companies and products exist before the documents
    // that name them, items are made from the masters, and payments from the ST, SR, PT and PR
    // masters. Customers are fixed at 1000 and vendors at 200. Sales and returns cycle through the
    // customers by document number, purchases through the vendors, and adjustments name no
    // company. Product codes have six digits here.
    const QStringList statements = {
        numbers(20) +
            QStringLiteral(
                "insert or replace into CATEGORY select printf('C%02d', i), 'Category ' || i from n"),
        numbers(3) +
            QStringLiteral("insert or replace into WAREHOUSE select 'W' || i, 'Warehouse ' || i from n"),
        numbers(1000) +
            QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, "
                           "COM_TEL, COM_ENABLED) select printf('C%05d', i), 'CU', 'Customer ' || i, "
                           "'客戶 ' || i, i || ' Nathan Road', '2366 ' || i, '1' from n"),
        numbers(200) + QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_ENABLED) "
                                      "select printf('V%05d', i), 'VE', 'Vendor ' || i, '1' from n"),
        numbers(products) +
            QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, CAT_CODE, "
                           "PRO_UNIT_PRICE, PRO_SAFE_QTY, PRO_ENABLED) select printf('P%06d', i), "
                           "'Product ' || i, 'Brand ' || (i % 97), 'M-' || i, printf('C%02d', 1 + i % 20), "
                           "10 + i % 90, i % 60, '1' from n"),
        numbers(products) + QStringLiteral("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) "
                                           "select printf('P%06d', i), 'W' || w, (i * w) % 50 from n, "
                                           "(select 1 as w union all select 2 union all select 3)"),
        // Half sales transactions, a tenth returns, a quarter purchases, the rest adjustments,
        // over three years.
        numbers(documents) +
            QStringLiteral(
                "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_CUR_CODE, "
                "TMA_CUR_RATE, "
                "TMA_NET_TOTAL) select t || printf('%07d', i), t, date('2022-01-01', '+' || (i % 1095) || ' "
                "days'), "
                "case when t in ('ST', 'SR') then printf('C%05d', 1 + i % 1000) when t in ('PT', 'PR') "
                "then printf('V%05d', 1 + i % 200) end, 'HKD', 1, 0 from (select i, case when i % 20 < 10 "
                "then 'ST' "
                "when i % 20 < 12 then 'SR' when i % 20 < 17 then 'PT' when i % 20 < 18 then 'PR' else 'AD' "
                "end as t from n)"),
        numbers(10) +
            QStringLiteral(
                "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, "
                "TIT_DISCOUNT_PERCENT, TIT_SUB_TOTAL) select m.TMA_CODE, printf('%03d', n.i), "
                "printf('P%06d', 1 + (m.rowid * 7919 + n.i * 104729) % %1), "
                "'W' || (1 + n.i % 3), case when m.TMA_TYPE = 'AD' and n.i % 2 = 0 then -(n.i) else 1 + "
                "(m.rowid + n.i) % 9 end, "
                "12.5, 0, (1 + (m.rowid + n.i) % 9) * 12.35 from TRANS_MASTER m, n")
                .arg(products),
        QStringLiteral(
            "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
            "TPA_PORTION_AMOUNT, TPA_PAID) select TMA_CODE, '1', 'Deposit', 30, 100.15, "
            "case when TMA_DATE < '2024-06-01' then 'Y' else 'N' end from TRANS_MASTER where TMA_TYPE in "
            "('ST','SR','PT','PR') "
            "union all select TMA_CODE, '2', 'Balance', 70, 233.65, 'N' from TRANS_MASTER "
            "where TMA_TYPE in ('ST','SR','PT','PR')"),
    };
    // All inserts share one transaction, and the first failing statement rolls the whole batch
    // back.
    if (!data::BeginTrans())
        return false;
    for (const QString& sql : statements)
        if (!run(sql)) {
            data::RollbackTrans();
            return false;
        }
    // ANALYZE runs only after a successful commit, outside the transaction; && skips it when the
    // commit fails.
    return data::CommitTrans() && run(QStringLiteral("ANALYZE"));
}

// Milliseconds of the best of three runs.
qint64 best(const std::function<bool()>& work) {
    // A failing run ends the measurement at once with -1. Runs of 120, 95 and 101 ms give 95.
    qint64 fastest = -1;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        if (!work())
            return -1;
        const qint64 ms = t.elapsed();
        fastest = fastest < 0 ? ms : std::min(fastest, ms);
    }
    return fastest;
}

// The best of five runs of each of two pieces of work, taken in turns so that both meet the
// same load on a shared machine.
QPair<qint64, qint64> bestOfBoth(const std::function<bool()>& first, const std::function<bool()>& second) {
    // a holds the fastest time of first, b that of second. In each of five rounds first runs
    // before second, and any failure returns -1 for both.
    qint64 a = -1, b = -1;
    for (int i = 0; i < 5; ++i) {
        for (int which = 0; which < 2; ++which) {
            QElapsedTimer t;
            t.start();
            if (!(which == 0 ? first() : second()))
                return {-1, -1};
            qint64& fastest = which == 0 ? a : b;
            fastest = fastest < 0 ? t.elapsed() : std::min(fastest, t.elapsed());
        }
    }
    return {a, b};
}

bool query(const QString& sql, int* rows) {
    // Only the row count leaves this function; the filled DataSet is dropped on return.
    printing::DataSet set;
    QString error;
    if (!printing::DataSet::fromQuery(sql, &set, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    *rows = set.rowCount();
    return true;
}

bool report(const reports::ReportParameters& p, int* pages) {
    // The document is built in full and its page count read afterwards, so the timing holds the
    // build as well as drawing page 0.
    const printing::ReportResult<printing::ReportDocument> doc = reports::ReportRegistry::build(p);
    if (!doc) {
        std::fprintf(stderr, "%s\n", qPrintable(doc.message()));
        return false;
    }
    // The first page as the preview draws it.
    QImage page(620, 880, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    printing::PageRenderer::beginPoints(painter);
    printing::PageRenderer::render(painter, *doc, 0);
    *pages = doc->pageCount();
    return true;
}

// What the preview does before its first page shows: the report prepared and its rows read on
// this thread, the layout started on a worker, the first page received and drawn.
bool previewFirstPage(const reports::ReportParameters& p) {
    reports::Prepared report = reports::ReportRegistry::prepare(p);
    QString error;
    if (!report || !printing::BackgroundLayout::readRows(**report, &error)) {
        // The message comes from the prepared result when preparing failed, and from readRows when
        // reading did.
        std::fprintf(stderr, "%s\n", qPrintable(report ? error : report.message()));
        return false;
    }
    // The prepared report moves into the layout and is not touched after this.
    printing::BackgroundLayout layout(std::move(*report));
    QEventLoop wait;
    printing::ReportPage first;
    bool got = false;
    // Keeps the first page delivered and stops waiting. finished also stops the wait, so a layout
    // that gives no page returns false instead of waiting forever.
    QObject::connect(&layout, &printing::BackgroundLayout::pageReady, &wait,
                     [&](const printing::ReportPage& page, int) {
                         if (!got)
                             first = page;
                         got = true;
                         wait.quit();
                     });
    QObject::connect(&layout, &printing::BackgroundLayout::finished, &wait, [&] { wait.quit(); });
    layout.start();
    wait.exec();
    if (!got)
        return false;
    // The received page is drawn as the preview would draw it, and that drawing is part of the
    // timed work.
    QImage image(620, 880, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    printing::PageRenderer::beginPoints(painter);
    printing::PageRenderer::render(painter, first);
    return true; // the layout stops with the object
}

void reportPreview(QTextStream& out, const char* name, const reports::ReportParameters& p,
                   const std::function<bool()>& query) {
    // The query is first in the pair, so select is its time and preview the preview's. The ratio
    // is preview over query, with the query counted as at least 1 ms.
    const auto [select, preview] = bestOfBoth(query, [&] { return previewFirstPage(p); });
    out << name << "preview's first page " << preview << " ms, query " << select << " ms, ratio "
        << QString::number(double(preview) / std::max<qint64>(select, 1), 'f', 2) << "\n";
    out.flush();
}


using Figures = QList<QPair<QString, double>>;

// Every measurement on the program's connection to location; the figures in milliseconds.
Figures measureAll(QTextStream& out, const QString& location) {
    // Figures are appended in a fixed order. main pairs data-file and server results by position,
    // so both calls must add the same labels in the same sequence.
    Figures figures;
    {
        // What a worker with a connection of its own would pay before reading a row.
        const qint64 open = best([&] {
            QString error;
            // The new connection is a temporary dropped at the end of the expression, so releasing
            // it falls inside the timing.
            return data::Database::open(location, bench::BenchDataFile::password(), &error) != nullptr;
        });
        out << "a second connection opens in " << open << " ms\n";
        figures << qMakePair(QStringLiteral("a second connection opens"), double(open));
    }
    out.flush();

    // rows and pages are shared with the lambdas below, and each printed count is what the last
    // run to set it left there.
    int rows = 0, pages = 0;
    // Inventory detail, all warehouses and categories: on hand and total cost of every product.
    const reports::ReportParameters inv =
        reports::ReportParameters::forReport(QStringLiteral("INVENTORY_DETAIL_REPORT"));
    // One row per product with its category: on-hand times net purchase amount over net purchase
    // quantity, empty when that quantity is not above zero.
    const std::function<bool()> invQueryWork = ([&] {
        return query(
            QStringLiteral(
                "select c.CAT_CODE, c.CAT_DESC, p.PRO_CODE, p.PRO_DESC, p.PRO_BRAND, p.PRO_MODEL, "
                "coalesce(s.QTY, 0), case when u.QTY > 0 then round(u.AMOUNT * coalesce(s.QTY, 0) / u.QTY, "
                "2) end "
                "from CATEGORY c, PRODUCT p left join (select PRO_CODE, sum(CBA_QTY) as QTY from "
                "CURRENT_BALANCE "
                "group by PRO_CODE) s on s.PRO_CODE = p.PRO_CODE left join (select i.PRO_CODE as PRO_CODE, "
                "sum(case when m.TMA_TYPE = 'PT' then i.TIT_QTY else -i.TIT_QTY end) as QTY, "
                "sum(case when m.TMA_TYPE = 'PT' then i.TIT_SUB_TOTAL else -i.TIT_SUB_TOTAL end) as AMOUNT "
                "from TRANS_MASTER m, TRANS_ITEM i where i.TMA_CODE = m.TMA_CODE and m.TMA_TYPE in ('PT', "
                "'PR') "
                "group by i.PRO_CODE) u on u.PRO_CODE = p.PRO_CODE where c.CAT_CODE = p.CAT_CODE "
                "order by c.CAT_DESC, p.PRO_DESC"),
            &rows);
    });
    // Query and report run in turns five times each; pages ends with the last report's page count.
    const auto [invQuery, invReport] = bestOfBoth(invQueryWork, [&] { return report(inv, &pages); });
    // Of which the rows alone: the work values computed and read back, rolled back.
    const qint64 invRows = best([&] {
        const printing::ReportResult<printing::DataSet> set = reports::ReportWork().read(
            reports::rpt_Inv1::preparation(inv), reports::rpt_Inv1::query(inv));
        rows = set ? set->rowCount() : 0;
        return set.ok();
    });
    out << "inventory detail:   rows of the report (preparation and read) " << invRows << " ms\n";
    {
        // Where the preparation's time goes, statement by statement.
        data::Database* db = data::program().Db.get();
        // The statements run in a transaction rolled back below, so the work values they write do
        // not stay in the data file. Results of execute are not checked here.
        db->begin();
        QElapsedTimer step;
        for (const QString& sql : reports::rpt_Inv1::preparation(inv)) {
            step.start();
            db->execute(sql);
            // Only the first 60 characters of each statement are printed after its time.
            out << "    " << step.elapsed() << " ms  " << sql.left(60) << "...\n";
        }
        step.start();
        printing::DataSet set;
        QString error;
        // Run on db inside the same transaction, so the query sees the work values just written.
        printing::DataSet::fromQuery(reports::rpt_Inv1::query(inv), &set, &error, db);
        out << "    " << step.elapsed() << " ms  the report's query\n";
        step.start();
        db->rollback();
        out << "    " << step.elapsed() << " ms  rollback\n";
    }
    out << "inventory detail:   report " << invReport << " ms (" << pages << " pages), query " << invQuery
        << " ms (" << rows << " rows), ratio "
        << QString::number(double(invReport) / std::max<qint64>(invQuery, 1), 'f', 2) << "\n";
    figures << qMakePair(QStringLiteral("inventory detail, rows of the report"), double(invRows))
            << qMakePair(QStringLiteral("inventory detail, report (%1 pages)").arg(pages), double(invReport))
            << qMakePair(QStringLiteral("inventory detail, one query (%1 rows)").arg(rows), double(invQuery));
    out.flush();
    // The preview is timed against the same query work, so its ratio sits beside the report's.
    reportPreview(out, "inventory detail:   ", inv, invQueryWork);

    // Sales statistic of one month, top 10 of all categories.
    reports::ReportParameters stat =
        reports::ReportParameters::forReport(QStringLiteral("SALES_STATISTIC_REPORT"));
    // Dates are day/month/year text: 01/03/2024 to 31/03/2024 is the March 2024 range the query
    // below uses.
    stat.set(QStringLiteral("txtDateFromL5"), QStringLiteral("01/03/2024"), nullptr);
    stat.set(QStringLiteral("txtDateToL5"), QStringLiteral("31/03/2024"), nullptr);
    const std::function<bool()> statQueryWork = ([&] {
        // The ten largest quantities and every product tied with the tenth, as the report lists them.
        return query(
            QStringLiteral(
                "with q as (select p.PRO_CODE, p.PRO_DESC, p.PRO_BRAND, p.PRO_MODEL, "
                "coalesce(s.QTY, 0) as QTY from PRODUCT p left join (select d.PRO_CODE as PRO_CODE, "
                "sum(d.TIT_QTY) as QTY from TRANS_MASTER c, TRANS_ITEM d where c.TMA_CODE = d.TMA_CODE "
                "and c.TMA_TYPE = 'ST' and c.TMA_DATE between '2024-03-01' and '2024-03-31' "
                "group by d.PRO_CODE) s on s.PRO_CODE = p.PRO_CODE) select * from q where QTY >= "
                "(select QTY from q order by QTY desc limit 1 offset 9) order by QTY desc, PRO_DESC"),
            &rows);
    });
    // Same pairing as the inventory detail, with the query first in each round.
    const auto [statQuery, statReport] = bestOfBoth(statQueryWork, [&] { return report(stat, &pages); });
    out << "sales statistic:    report " << statReport << " ms (" << pages << " pages), query " << statQuery
        << " ms (" << rows << " rows), ratio "
        << QString::number(double(statReport) / std::max<qint64>(statQuery, 1), 'f', 2) << "\n";
    figures << qMakePair(QStringLiteral("sales statistic, report (%1 pages)").arg(pages), double(statReport))
            << qMakePair(QStringLiteral("sales statistic, one query (%1 rows)").arg(rows), double(statQuery));
    out.flush();
    reportPreview(out, "sales statistic:    ", stat, statQueryWork);

    // The customers' statement for March 2024: every customer, brought forward and the month.
    reports::ReportParameters month =
        reports::ReportParameters::forReport(QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"));
    // Month and year match the query's brought-forward cut at 2024-03-01 and its March range.
    month.set(QStringLiteral("cmbMonthL1"), QStringLiteral("March"), nullptr);
    month.set(QStringLiteral("txtYearL1"), QStringLiteral("2024"), nullptr);
    const std::function<bool()> monthQueryWork = ([&] {
        return query(
            QStringLiteral(
                "select a.COM_CODE, a.COM_DESC_E, a.COM_ADDR1, c.TMA_CODE, c.TPA_SEQ_NO, c.TMA_DATE, "
                "c.TPA_PORTION_AMOUNT, (select sum(b.TPA_PORTION_AMOUNT) from TRANS_PAYMENT_ITEM_QRY b "
                "where b.COM_CODE = a.COM_CODE and b.TMA_TYPE in ('ST', 'SR') and b.TMA_DATE < '2024-03-01') "
                "from COMPANY a left join TRANS_PAYMENT_ITEM_QRY c on c.COM_CODE = a.COM_CODE "
                "and c.TMA_TYPE in ('ST', 'SR') and c.TMA_DATE between '2024-03-01' and '2024-03-31' "
                "where a.COM_TYPE = 'CU' and exists (select 1 from TRANS_PAYMENT_ITEM_QRY x where "
                "x.COM_CODE = a.COM_CODE and x.TMA_TYPE in ('ST', 'SR')) order by a.COM_CODE, c.TMA_DATE"),
            &rows);
    });
    const auto [monthQuery, monthReport] = bestOfBoth(monthQueryWork, [&] { return report(month, &pages); });
    out << "monthly statement:  report " << monthReport << " ms (" << pages << " pages), query " << monthQuery
        << " ms (" << rows << " rows), ratio "
        << QString::number(double(monthReport) / std::max<qint64>(monthQuery, 1), 'f', 2) << "\n";
    figures << qMakePair(QStringLiteral("monthly statement, report (%1 pages)").arg(pages), double(monthReport))
            << qMakePair(QStringLiteral("monthly statement, one query (%1 rows)").arg(rows), double(monthQuery));
    reportPreview(out, "monthly statement:  ", month, monthQueryWork);
    out.flush();
    return figures;
}

} // namespace

int main(int argc, char* argv[]) {
    // Set before QGuiApplication is made, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Taken before QGuiApplication is made and before the sizes are read from argv.
    const QString server = bench::takeServerOption(argc, argv);
    QGuiApplication app(argc, argv);
    // Defaults are 100000 products and 1000000 lines; a size that is not a number reads as 0.
    const int products = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int lines = argc > 2 ? std::atoi(argv[2]) : 1000000;

    // The data file, whose path is measured below, lives until main returns.
    const bench::BenchDataFile file;
    QElapsedTimer setup;
    setup.start();
    if (!makeData(products, lines))
        return 1;
    QTextStream out(stdout);
    out << "data file: " << products << " products, " << lines << " document lines, made in "
        << setup.elapsed() << " ms\n";
    std::unique_ptr<bench::ServerCopy> copy;
    // The server copy is made from the finished data file, so both hold the same rows.
    if (!server.isEmpty()) {
        setup.restart();
        copy = std::make_unique<bench::ServerCopy>(server, file.path(), bench::BenchDataFile::password());
        out << "server database: copied from the data file in " << setup.elapsed() << " ms\n";
    }
    out << "\n-- on the data file\n";
    const Figures onFile = measureAll(out, file.path());
    if (!copy)
        return 0;
    out << "\n-- on the server\n";
    // The program's connection is switched to the server copy, so reports and queries in the
    // second pass run there.
    bench::connectProgram(copy->uri(), {});
    const Figures onServer = measureAll(out, copy->uri());
    QList<bench::Figure> both;
    // Each data-file figure is paired with the server figure at the same position, and a missing
    // one shows as -1.
    for (qsizetype i = 0; i < onFile.size(); ++i)
        both << bench::Figure{onFile[i].first, onFile[i].second, i < onServer.size() ? onServer[i].second : -1.0};
    bench::printBoth(QStringLiteral("reports on the data file and on the server (statements %1), best of runs")
                         .arg(bench::plainStatements() ? QStringLiteral("plain") : QStringLiteral("prepared")),
                     both);
    return 0;
}
