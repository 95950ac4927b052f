// Saves a sales transaction of 200 lines with its payment schedule through the trading rules, and
// the same inserts and per-line stock updates run raw in one transaction, and prints the times
// and their ratio. Run: build/bench/bench_document_save [lines] [rounds]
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

namespace {

data::Database& db() {
    return *data::program().Db;
}

using bench::run;

QString lineInsert(const QString& code, int r, const trading::DocumentLine& l, data::Money amount) {
    return QStringLiteral("insert into TRANS_ITEM(TIT_SEQ_NO,PRO_CODE,WAR_CODE,TIT_QTY,TIT_UNIT_PRICE,"
                          "TIT_DISCOUNT_PERCENT,TIT_SUB_TOTAL,TMA_CODE) values('%1',%2,%3,%4,%5,%6,%7,%8)")
        .arg(QString::number(r).rightJustified(3, u'0'), data::SqlText(l.productCode),
             data::SqlText(l.warehouseCode), QString::number(l.quantity), l.unitPrice.toSql(),
             l.discountPercent.toSql(), amount.toSql(), data::SqlText(code));
}

void header(const QString& code) {
    run(QStringLiteral(
            "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, TMA_STAMP) values ('%1', 'ST', "
            "'2026-12-13', 0)")
            .arg(code));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int lineCount = argc > 1 ? std::atoi(argv[1]) : 200;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 30;

    const bench::BenchDataFile file;

    // 2,000 products with stock in the warehouse; the document takes lineCount of them.
    db().begin();
    for (int p = 1; p <= 2000; ++p) {
        run(QStringLiteral(
                "insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values ('%1', 'Product %1', '0001')")
                .arg(p, 6, 10, QChar(u'0')));
        run(QStringLiteral(
                "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('%1', 'HK1', 1000000)")
                .arg(p, 6, 10, QChar(u'0')));
    }
    db().commit();
    run(QStringLiteral("ANALYZE"));

    trading::DocumentLines lines;
    for (int i = 0; i < lineCount; ++i)
        lines.append(trading::DocumentLine{
            QStringLiteral("%1").arg(i * 7 % 2000 + 1, 6, 10, QChar(u'0')), QStringLiteral("HK1"), 3,
            data::Money::fromText(QStringLiteral("12.50")), data::Money::fromInteger(10)});
    const trading::DocumentTotals totals = trading::RecalcTotals(lines, 5, 20);
    documents::SchedulePortions schedule{
        documents::SchedulePortion{"Deposit", data::Money::fromInteger(30), {}, {}, {}},
        documents::SchedulePortion{"Balance", data::Money::fromInteger(70), {}, {}, {}}};
    documents::RecalcSchedule(totals.net, schedule);

    // Through the rules: header, lines, stock posting and schedule, as the editor's save runs them.
    const auto viaRules = [&](int i, bool commit) {
        const QString code = QStringLiteral("ST%1").arg(i + (commit ? 500000 : 0), 6, 10, QChar(u'0'));
        db().begin();
        header(code);
        for (int r = 0; r < lines.size(); ++r)
            run(lineInsert(code, r + 1, lines[r], totals.amounts[r]));
        if (!documents::DeductBalance(trading::toStockLines(lines), documents::DeductMode::Check).ok() ||
            !documents::saveSchedule(code, schedule).ok()) {
            bench::fail(QStringLiteral("posting failed"));
        }
        commit ? db().commit() : db().rollback();
    };
    // The same rows written raw: one conditional update per line, then the schedule rows.
    const auto raw = [&](int i, bool commit) {
        const QString code = QStringLiteral("ST%1").arg(i + (commit ? 700000 : 200000), 6, 10, QChar(u'0'));
        db().begin();
        header(code);
        for (int r = 0; r < lines.size(); ++r)
            run(lineInsert(code, r + 1, lines[r], totals.amounts[r]));
        for (const trading::DocumentLine& l : lines)
            run(QStringLiteral(
                    "update CURRENT_BALANCE set CBA_LAST_UPDATE = %1, CBA_QTY = CBA_QTY - %2 where "
                    "PRO_CODE = %3 and WAR_CODE = %4 and CBA_QTY >= %2")
                    .arg(data::SqlNow(), QString::number(l.quantity), data::SqlText(l.productCode),
                         data::SqlText(l.warehouseCode)));
        for (int r = 0; r < schedule.size(); ++r)
            run(QStringLiteral(
                    "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
                    "TPA_PORTION_AMOUNT, TPA_PAID) values ('%1', '%2', %3, %4, %5, 'N')")
                    .arg(code, QString::number(r + 1), data::SqlText(schedule[r].remark),
                         schedule[r].percent.toSql(), schedule[r].amount.roundedToCents().toSql()));
        commit ? db().commit() : db().rollback();
    };
    // Posting alone, rolled back each time.
    const qint64 postOnly = bench::medianMicros(rounds, [&](int) {
        db().begin();
        documents::DeductBalance(trading::toStockLines(lines), documents::DeductMode::Check);
        db().rollback();
    });
    const qint64 postRaw = bench::medianMicros(rounds, [&](int) {
        db().begin();
        for (const trading::DocumentLine& l : lines)
            run(QStringLiteral(
                    "update CURRENT_BALANCE set CBA_LAST_UPDATE = %1, CBA_QTY = CBA_QTY - %2 where "
                    "PRO_CODE = %3 and WAR_CODE = %4 and CBA_QTY >= %2")
                    .arg(data::SqlNow(), QString::number(l.quantity), data::SqlText(l.productCode),
                         data::SqlText(l.warehouseCode)));
        db().rollback();
    });
    const qint64 rulesRolledBack = bench::medianMicros(rounds, [&](int i) { viaRules(i, false); });
    const qint64 rawRolledBack = bench::medianMicros(rounds, [&](int i) { raw(i, false); });
    const qint64 rulesCommitted = bench::medianMicros(rounds, [&](int i) { viaRules(i, true); });
    const qint64 rawCommitted = bench::medianMicros(rounds, [&](int i) { raw(i, true); });

    std::printf("%d lines, median of %d rounds (microseconds)\n", lineCount, rounds);
    std::printf("stock posting only:        rules %7lld   raw per-line updates %7lld   ratio %.2f\n",
                static_cast<long long>(postOnly), static_cast<long long>(postRaw),
                double(postOnly) / double(postRaw));
    std::printf("whole save, rolled back:   rules %7lld   raw %7lld   ratio %.2f\n",
                static_cast<long long>(rulesRolledBack), static_cast<long long>(rawRolledBack),
                double(rulesRolledBack) / double(rawRolledBack));
    std::printf("whole save, committed:     rules %7lld   raw %7lld   ratio %.2f\n",
                static_cast<long long>(rulesCommitted), static_cast<long long>(rawCommitted),
                double(rulesCommitted) / double(rawCommitted));
    return 0;
}
