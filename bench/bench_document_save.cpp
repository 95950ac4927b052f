// Saves a sales transaction of 200 lines with its payment schedule through the trading rules, and
// the same inserts and per-line stock updates run raw in one transaction, and prints the times
// and their ratio; with a server (--server URI or QUEL_BENCH_PG) the same again on a copy of the
// data file there, beside the file's. Run: build/bench/bench_document_save [lines] [rounds]
// [--server URI] [--plain]
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/StockPosting.h"
#include "support/BenchSupport.h"
#include "trading/DocumentLine.h"
#include "trading/DocumentTotals.h"
#include "documents/Schedule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

data::Database& db() {
    return *data::program().Db;
}

using bench::run;

// Builds one line's insert. r counts from 1 and is padded to three digits (1 gives '001'); the
// text values pass through data::SqlText, and the money values are written with toSql.
QString lineInsert(const QString& code, int r, const trading::DocumentLine& l, data::Money amount) {
    return QStringLiteral("insert into TRANS_ITEM(TIT_SEQ_NO,PRO_CODE,WAR_CODE,TIT_QTY,TIT_UNIT_PRICE,"
                          "TIT_DISCOUNT_PERCENT,TIT_SUB_TOTAL,TMA_CODE) values('%1',%2,%3,%4,%5,%6,%7,%8)")
        .arg(QString::number(r).rightJustified(3, u'0'), data::SqlText(l.productCode),
             data::SqlText(l.warehouseCode), QString::number(l.quantity), l.unitPrice.toSql(),
             l.discountPercent.toSql(), amount.toSql(), data::SqlText(code));
}

// A header with only the code, the type ST, a fixed date and stamp 0; both ways of saving start
// with it.
void header(const QString& code) {
    run(QStringLiteral(
            "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, TMA_STAMP) values ('%1', 'ST', "
            "'2026-12-13', 0)")
            .arg(code));
}

} // namespace

int main(int argc, char* argv[]) {
    const QString server = bench::takeServerOption(argc, argv);
    QCoreApplication app(argc, argv);
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 30;

    const bench::BenchDataFile file;

    // 2,000 products with stock in the warehouse; the document takes lineCount of them.
    db().begin();
    // Six-digit codes 000001 to 002000, each with 1,000,000 in HK1. Each committed save takes 3
    // from every product it names, so 30 rounds of two committed kinds take 180, far below the
    // balance.
    for (int p = 1; p <= 2000; ++p) {
        run(QStringLiteral(
                "insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values ('%1', 'Product %1', '0001')")
                .arg(p, 6, 10, QChar(u'0')));
        run(QStringLiteral(
                "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('%1', 'HK1', 1000000)")
                .arg(p, 6, 10, QChar(u'0')));
    }
    db().commit();
    // Collects table statistics after the bulk insert, so the timed statements are planned with
    // the 2,000 products known.
    run(QStringLiteral("ANALYZE"));
    // The server starts from the same rows the file has before the first round.
    std::unique_ptr<bench::ServerCopy> copy;
    if (!server.isEmpty())
        copy = std::make_unique<bench::ServerCopy>(server, file.path(), bench::BenchDataFile::password());

    trading::DocumentLines lines;
    // Line i names product i * 7 % 2000 + 1, so 0 gives 000001 and 1 gives 000008; up to 2,000
    // lines never share a product. Each line is 3 at 12.50 with 10% off.
    for (int i = 0; i < lineCount; ++i)
        lines.append(trading::DocumentLine{
            QStringLiteral("%1").arg(i * 7 % 2000 + 1, 6, 10, QChar(u'0')), QStringLiteral("HK1"), 3,
            data::Money::fromText(QStringLiteral("12.50")), data::Money::fromInteger(10)});
    // totals.amounts gives each line's sub-total for TIT_SUB_TOTAL, and totals.net feeds the
    // schedule.
    const trading::DocumentTotals totals = trading::RecalcTotals(lines, 5, 20);
    documents::SchedulePortions schedule{
        documents::SchedulePortion{"Deposit", data::Money::fromInteger(30), {}, {}, {}},
        documents::SchedulePortion{"Balance", data::Money::fromInteger(70), {}, {}, {}}};
    // Fills each portion's amount from the net total and its percentage, 30 and 70.
    documents::RecalcSchedule(totals.net, schedule);

    // Through the rules: header, lines, stock posting and schedule, as the editor's save runs them.
    const auto viaRules = [&](int i, bool commit) {
        // Committed saves use 500000 + i, so i = 3 gives ST500003; rolled-back ones use i alone,
        // which may repeat because nothing stays. The raw side uses 700000 and 200000, so
        // committed codes of the two kinds never meet while rounds stay below 200,000.
        const QString code = QStringLiteral("ST%1").arg(i + (commit ? 500000 : 0), 6, 10, QChar(u'0'));
        db().begin();
        header(code);
        for (int r = 0; r < lines.size(); ++r)
            run(lineInsert(code, r + 1, lines[r], totals.amounts[r]));
        // A posting or schedule that does not report ok stops the benchmark through bench::fail.
        if (!documents::DeductBalance(trading::toStockLines(lines), documents::DeductMode::Check).ok() ||
            !documents::saveSchedule(code, schedule).ok()) {
            bench::fail(QStringLiteral("posting failed"));
        }
        // Rolled back, the figure leaves out the commit's cost; committed, it includes it.
        commit ? db().commit() : db().rollback();
    };
    // A line's stock taken off by hand: the conditional update the rules stand for.
    const auto deductRaw = [&](const trading::DocumentLine& l) {
        // Takes the quantity off only while the balance holds at least that much, so a short
        // balance updates no row.
        run(QStringLiteral("update CURRENT_BALANCE set CBA_LAST_UPDATE = %1, CBA_QTY = CBA_QTY - %2 where "
                           "PRO_CODE = %3 and WAR_CODE = %4 and CBA_QTY >= %2")
                .arg(data::SqlNow(), QString::number(l.quantity), data::SqlText(l.productCode),
                     data::SqlText(l.warehouseCode)));
    };
    // The same rows written raw: one conditional update per line, then the schedule rows.
    const auto raw = [&](int i, bool commit) {
        const QString code = QStringLiteral("ST%1").arg(i + (commit ? 700000 : 200000), 6, 10, QChar(u'0'));
        db().begin();
        header(code);
        for (int r = 0; r < lines.size(); ++r)
            run(lineInsert(code, r + 1, lines[r], totals.amounts[r]));
        for (const trading::DocumentLine& l : lines)
            deductRaw(l);
        // Portion numbers start at 1, and each amount is rounded to cents before it is written.
        for (int r = 0; r < schedule.size(); ++r)
            run(QStringLiteral(
                    "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
                    "TPA_PORTION_AMOUNT, TPA_PAID) values ('%1', '%2', %3, %4, %5, 'N')")
                    .arg(code, QString::number(r + 1), data::SqlText(schedule[r].remark),
                         schedule[r].percent.toSql(), schedule[r].amount.roundedToCents().toSql()));
        commit ? db().commit() : db().rollback();
    };
    // The six medians, in microseconds, of one pass of measure.
    struct Times {
        qint64 postOnly, postRaw, rulesRolledBack, rawRolledBack, rulesCommitted, rawCommitted;
    };
    // The same six measurements in a fixed order; it runs once on the file and, when there is a
    // server copy, once more on the server.
    const auto measure = [&] {
        Times t{};
        // Posting alone, rolled back each time.
        t.postOnly = bench::medianMicros(rounds, [&](int) {
            db().begin();
            documents::DeductBalance(trading::toStockLines(lines), documents::DeductMode::Check);
            db().rollback();
        });
        // The raw counterpart: one conditional update per line, also rolled back.
        t.postRaw = bench::medianMicros(rounds, [&](int) {
            db().begin();
            for (const trading::DocumentLine& l : lines)
                deductRaw(l);
            db().rollback();
        });
        t.rulesRolledBack = bench::medianMicros(rounds, [&](int i) { viaRules(i, false); });
        t.rawRolledBack = bench::medianMicros(rounds, [&](int i) { raw(i, false); });
        // Committed runs come last, so the rolled-back ones are measured on balances no committed
        // save has changed yet.
        t.rulesCommitted = bench::medianMicros(rounds, [&](int i) { viaRules(i, true); });
        t.rawCommitted = bench::medianMicros(rounds, [&](int i) { raw(i, true); });
        return t;
    };
    const Times onFile = measure();

    std::printf("%d lines, median of %d rounds (microseconds)\n", lineCount, rounds);
    // Each ratio is rules over raw, so a value above 1 means the rules took longer.
    std::printf("stock posting only:        rules %7lld   raw per-line updates %7lld   ratio %.2f\n",
                static_cast<long long>(onFile.postOnly), static_cast<long long>(onFile.postRaw),
                double(onFile.postOnly) / double(onFile.postRaw));
    std::printf("whole save, rolled back:   rules %7lld   raw %7lld   ratio %.2f\n",
                static_cast<long long>(onFile.rulesRolledBack), static_cast<long long>(onFile.rawRolledBack),
                double(onFile.rulesRolledBack) / double(onFile.rawRolledBack));
    std::printf("whole save, committed:     rules %7lld   raw %7lld   ratio %.2f\n",
                static_cast<long long>(onFile.rulesCommitted), static_cast<long long>(onFile.rawCommitted),
                double(onFile.rulesCommitted) / double(onFile.rawCommitted));
    // Without a server the file's figures are the whole output.
    if (!copy)
        return 0;

    // After connecting the program to the copy's URI, the same measure runs on the server, with
    // its statistics gathered first.
    bench::connectProgram(copy->uri(), {});
    run(QStringLiteral("ANALYZE"));
    const Times onServer = measure();
    // Turns microseconds into milliseconds for the side-by-side table.
    const auto figure = [](const char* what, qint64 file, qint64 server) {
        return bench::Figure{QString::fromLatin1(what), double(file) / 1000, double(server) / 1000};
    };
    // The heading says whether statements ran plain or prepared, as bench::plainStatements
    // reports.
    bench::printBoth(QStringLiteral("%1 lines, median of %2 rounds, statements %3")
                         .arg(lineCount)
                         .arg(rounds)
                         .arg(bench::plainStatements() ? QStringLiteral("plain") : QStringLiteral("prepared")),
                     {figure("stock posting only, rules", onFile.postOnly, onServer.postOnly),
                      figure("stock posting only, raw per-line updates", onFile.postRaw, onServer.postRaw),
                      figure("whole save rolled back, rules", onFile.rulesRolledBack, onServer.rulesRolledBack),
                      figure("whole save rolled back, raw", onFile.rawRolledBack, onServer.rawRolledBack),
                      figure("whole save committed, rules", onFile.rulesCommitted, onServer.rulesCommitted),
                      figure("whole save committed, raw", onFile.rawCommitted, onServer.rawCommitted)});
    return 0;
}
