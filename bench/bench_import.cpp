// Imports N new products (100,000 by default) with a stock column from a CSV file through the
// checked, all-or-nothing import, and beside it inserts the same rows raw: one transaction of
// prepared inserts into PRODUCT and CURRENT_BALANCE, no checks. Prints both times and peak memory.
//
//   bench_import [rows]

#include "data/Database.h"
#include "data/ProgramValues.h"
#include "support/BenchSupport.h"
#include "transfer/Csv.h"
#include "transfer/MasterTransfer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <sqlite3.h>

namespace {

// One product's CSV fields. The code is left empty here, and the raw insert fills it in itself.
// Price and stock vary with i: i = 123 gives price "123.23" and stock "123", and i = 5 gives
// "5.05" and "5".
QStringList productFields(int i) {
    return {QString(), QStringLiteral("Stainless steel fitting type %1").arg(i % 977),
            QStringLiteral("Brand %1").arg(i % 41), QStringLiteral("M-%1").arg(i % 5003), QStringLiteral("0001"),
            QStringLiteral("%1.%2").arg(i % 5000).arg(i % 100, 2, 10, QLatin1Char('0')), QString::number(i % 1000)};
}

// Prints the step's time with the process's peak resident size, flushing so each line shows as
// soon as its step ends.
void report(const char* step, qint64 ms) {
    std::printf("%-46s %7lld ms   VmHWM %7ld kB\n", step, static_cast<long long>(ms), bench::statusKiB("VmHWM"));
    std::fflush(stdout);
}

// The lowest warehouse code in the file, or an empty text when the query returns no row; the stock
// column and the raw stock rows both use it.
QString warehouse() {
    data::Cursor c = data::program().Db->query(QStringLiteral("select min(WAR_CODE) from WAREHOUSE"));
    return c.eof() ? QString() : c.field(0).toString();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;

    QByteArray csv;
    {
        bench::BenchDataFile file;
        const QString war = warehouse();
        // The header names the columns; "CBA_QTY:" followed by the warehouse code marks the stock
        // column for that warehouse.
        csv = transfer::CsvBom() + transfer::CsvLine({"PRO_CODE", "PRO_DESC", "PRO_BRAND", "PRO_MODEL", "CAT_CODE",
                                                      "PRO_UNIT_PRICE", "CBA_QTY:" + war});
        for (int i = 1; i <= count; ++i)
            csv += transfer::CsvLine(productFields(i));
        std::printf("%d products, %.1f MB of CSV\n", count, csv.size() / 1e6);

        QElapsedTimer timer;
        timer.start();
        const transfer::ImportOutcome outcome =
            transfer::ImportMasterCsv(transfer::MasterKind::Products, csv, *data::program().Db);
        // An outcome that wrote nothing stops the benchmark, so a refused import is never reported
        // as a time.
        if (!outcome.written)
            bench::fail(QStringLiteral("the import wrote nothing"));
        report("checked import (plan, write, commit, analyze)", timer.elapsed());
    }
    {
        bench::BenchDataFile file;
        const QString war = warehouse();
        sqlite3* db = data::program().Db->handle();
        QElapsedTimer timer;
        timer.start();
        // BEGIN IMMEDIATE takes SQLite's write lock at the start, and every row below goes into
        // this one transaction.
        bench::run(QStringLiteral("BEGIN IMMEDIATE"));
        sqlite3_stmt* product = nullptr;
        sqlite3_stmt* stock = nullptr;
        // Both inserts are prepared once and reused for every row, with reset between rows.
        sqlite3_prepare_v2(db,
                           "insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, CAT_CODE, PRO_UNIT_PRICE, "
                           "PRO_STAMP) values (?,?,?,?,?,?,0)",
                           -1, &product, nullptr);
        sqlite3_prepare_v2(db,
                           "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY, CBA_LAST_UPDATE) values "
                           "(?,?,?,datetime('now','localtime'))",
                           -1, &stock, nullptr);
        const QByteArray warehouseCode = war.toUtf8();
        for (int i = 1; i <= count; ++i) {
            // Field 0 becomes the six-digit code, so i = 42 gives "000042".
            QStringList f = productFields(i);
            f[0] = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
            QList<QByteArray> bytes;
            for (const QString& s : f)
                bytes << s.toUtf8();
            // Fields 0 to 5 fill the product insert's six parameters; field 6, the stock, goes to
            // the balance insert. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
            // because `bytes` is destroyed at the end of each pass.
            for (int c = 0; c < 6; ++c)
                sqlite3_bind_text(product, c + 1, bytes[c].constData(), int(bytes[c].size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stock, 1, bytes[0].constData(), int(bytes[0].size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stock, 2, warehouseCode.constData(), int(warehouseCode.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stock, 3, bytes[6].constData(), int(bytes[6].size()), SQLITE_TRANSIENT);
            // A step that does not finish the insert stops the run with SQLite's error text.
            if (sqlite3_step(product) != SQLITE_DONE || sqlite3_step(stock) != SQLITE_DONE)
                bench::fail(QString::fromUtf8(sqlite3_errmsg(db)));
            // Resetting lets each statement run again; the next row's binds replace these.
            sqlite3_reset(product);
            sqlite3_reset(stock);
        }
        sqlite3_finalize(product);
        sqlite3_finalize(stock);
        bench::run(QStringLiteral("COMMIT"));
        report("raw bulk insert (same rows, no checks)", timer.elapsed());
    }
    return 0;
}
