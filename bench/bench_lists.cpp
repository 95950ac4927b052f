// Finders and lists on a data file of N customers and N products (each with 5 stock rows) and
// 10,000 categories: each figure beside the same select stepped raw through the SQLCipher C
// API, and the memory the program holds. Every measurement runs in a process of its own, so a
// "first time" starts with an empty page cache and memory figures do not mix.
//
//   bench_lists [N] [--file PATH] [--server URI] [--plain]   N = 10000, 100000 (default), 1000000 ...
//
// With --file the data file is kept there and used again by a later run with the same N. With a
// server (--server URI or QUEL_BENCH_PG) the program's figures are measured again on a copy of
// the data file there and shown beside the file's.
#include "app/NewDataFile.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "masters/frmCompanyFind.h"
#include "masters/frmMAST01.h"
#include "masters/frmMasterFind.h"
#include "masters/frmProductFind.h"
#include "support/BenchSupport.h"
#include "widgets/Grid.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

namespace {

// The key for the data file, also passed to the server copy.
const QString Password = QStringLiteral("bench-key");
// How many times each single-row search is repeated; the fastest is kept.
constexpr int SearchRepeats = 5;
constexpr int Categories = 10000;

using bench::statusKiB;

// One key=value line on stdout; measureOnce in the parent parses these lines.
void report(const char* key, double value) {
    std::printf("%s=%.3f\n", key, value);
    std::fflush(stdout);
}

// Milliseconds with fractions, taken from the nanosecond count.
double msSince(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// Points the program values at the file and key, then connects; the error text goes to stderr,
// which the parent forwards.
bool connect(const QString& path) {
    data::ProgramValues& p = data::program();
    p.DataFilePath = path;
    p.DataPassword = Password;
    QString error;
    if (!data::ConnectDatabase(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Any negative result from execute counts as refused; the error and the statement are printed so a
// failed build shows which insert failed.
bool run(const QString& sql) {
    if (data::program().Db->execute(sql) < 0) {
        std::fprintf(stderr, "refused: %s\n%s\n", qPrintable(data::program().Db->lastError()),
                     qPrintable(sql));
        return false;
    }
    return true;
}

// Set-based inserts in one transaction: a million products with five stock rows each take a
// minute or two, not an hour.
bool makeDataFile(const QString& path, int n) {
    app::NewDataFileOptions options;
    options.adminPassword = QStringLiteral("BENCH");
    QString error;
    if (!app::CreateDataFile(path, Password, options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    if (!connect(path))
        return false;
    // A recursive CTE counting 1 to %1; each set-based insert below selects from it.
    const QString numbers =
        QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ");
    // One vendor per 20 customers, at least one: N = 100,000 gives 5,000.
    const int vendors = qMax(n / 20, 1);
    // A01 .. A05 sort before the new file's own warehouse, so the product finder opens on A01.
    const bool ok =
        run(QStringLiteral("BEGIN IMMEDIATE")) &&
        run(QStringLiteral(
            "insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('A01', 'Central'), "
            "('A02', 'Kowloon Bay'), ('A03', 'Kwai Chung'), ('A04', 'Tsuen Wan'), ('A05', 'Airport')")) &&
        run(numbers.arg(Categories - 2) +
            QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) select printf('%04d', i + 1), "
                           "'Category ' || (i + 1) from n")) &&
        run(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('X000', 'Other')")) &&
        run(numbers.arg(n) +
            QStringLiteral(
                "insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_TEL, "
                "COM_ENABLED, COM_STAMP) select printf('C%07d', i), 'CU', 'Customer number ' || i, "
                "'客戶 ' || i, printf('2%07d', i), '1', 0 from n")) &&
        run(numbers.arg(vendors) +
            QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ENABLED, "
                           "COM_STAMP) select printf('V%07d', i), 'VE', 'Vendor ' || i, '商戶 ' || i, '1', 0 "
                           "from n")) &&
        run(numbers.arg(n) +
            QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, PRO_UNIT_PRICE, "
                           "CAT_CODE, PRO_ENABLED, PRO_STAMP) select printf('P%07d', i), 'Product ' || i || "
                           "' 貨品', 'Brand ' || (i % 50), 'M-' || (i % 997), (i % 4000) / 4.0, "
                           "printf('%04d', 1 + i % 9999), '1', 0 from n")) &&
        run(QStringLiteral(
            "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY, CBA_LAST_UPDATE) "
            "select p.PRO_CODE, w.WAR_CODE, (p.rowid * 7 + length(w.WAR_DESC)) % 500, "
            "'2026-12-01 09:00:00' from PRODUCT p, WAREHOUSE w where w.WAR_CODE like 'A0_'")) &&
        run(QStringLiteral("COMMIT")) && run(QStringLiteral("ANALYZE"));
    // The parent drops its connection once the file is built, so no connection of the parent's
    // stays open while the children measure.
    data::program().Db.reset();
    return ok;
}

// ---- the measurements, each in a child process ----

// Steps the select through the C API, reading the text of every column as a list would, and
// keeps the texts in one buffer as the smallest program that shows them would.
struct RawResult {
    double ms = 0;
    qint64 rows = 0;
};

// Times prepare, every step and the reading of every column as text. When prepare fails it returns
// 0 ms and 0 rows after printing the error. NULL columns give a null pointer and size 0, so
// nothing is kept for them.
RawResult stepRaw(const QString& sql, QByteArray* keep = nullptr) {
    sqlite3* db = data::program().Db->handle();
    QElapsedTimer timer;
    timer.start();
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    RawResult result;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "refused: %s\n", sqlite3_errmsg(db));
        return result;
    }
    // The column count is read once from the prepared statement; it does not change between rows.
    const int columns = sqlite3_column_count(statement);
    qint64 bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++result.rows;
        for (int c = 0; c < columns; ++c) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            const int size = sqlite3_column_bytes(statement, c);
            bytes += size;
            if (keep && value)
                keep->append(value, size);
        }
    }
    sqlite3_finalize(statement);
    result.ms = msSince(timer);
    if (bytes < 0)
        std::puts(""); // keeps the reads
    return result;
}

// The customer finder's own searchSql, so the raw figure steps the same select the finder runs.
QString customerSql(const QString& code = QString()) {
    return masters::frmCompanyFind::searchSql(false, code, QString(), QString());
}

// The product finder's own searchSql for warehouse A01, the warehouse the finder opens on with
// this data.
QString productSql(const QString& code = QString()) {
    return masters::frmProductFind::searchSql(code, QString(), QStringLiteral("A01"));
}

// The select the raw category-editor figure is compared against.
QString categorySql() {
    return QStringLiteral("select CAT_CODE,CAT_DESC from CATEGORY order by CAT_CODE");
}

// The select the raw code-finder figure is compared against.
QString codeFinderSql() {
    return QStringLiteral("select CAT_CODE,CAT_DESC from CATEGORY where CAT_CODE is not null and CAT_DESC is "
                          "not null order by CAT_CODE");
}

// One product code or customer code in the middle of the list, as a user would type it.
QString middle(const char* prefix, int n) {
    // N / 2 + 1, padded to seven digits: N = 100,000 gives C0050001 or P0050001. For any N of 1 or
    // more the code lies between 1 and N, so it names a row that exists.
    return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n / 2 + 1, 7, 10, QLatin1Char('0'));
}

// A finder opens from a running program, whose windows have loaded fonts and styles already:
// a window like it is made and thrown away first. It reads nothing from the data file.
void warmUpWindows() {
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Code"), &window));
    layout->addWidget(new QLineEdit(&window));
    layout->addWidget(new QPushButton(QStringLiteral("&Find"), &window));
    // A small Grid filled once with setRows and once through fill, so the grid's own code is run
    // before any timing.
    auto* grid = new widgets::Grid(&window);
    grid->setMaxCols(2);
    grid->setRows({{QStringLiteral("C1"), QStringLiteral("Customer")}});
    widgets::GridModel* model = grid->gridModel();
    // The callback adds one row, sets its first cell and returns false.
    grid->fill([model](int) {
        model->appendLoadedRow();
        model->setLoadedText(0, "C2");
        return false;
    });
    grid->maxRows();
    layout->addWidget(grid);
    window.adjustSize();
    // The main window shows the hourglass while it opens a window.
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    QApplication::restoreOverrideCursor();
}

// Runs one named measurement in this child process and prints its figures as key=value lines. An
// unknown name returns 2 before anything is reported.
int child(const QString& what, const QString& path, int n) {
    if (!connect(path))
        return 1;
    // Raw runs and the empty program skip the warm-up, so their time and memory hold no window
    // work.
    if (!what.endsWith(QLatin1String("-raw")) && what != QLatin1String("empty"))
        warmUpWindows();
    data::ProgramValues& p = data::program();
    QElapsedTimer timer;
    if (what == QLatin1String("customer")) {
        p.CurrentType = QStringLiteral("CU");
        timer.start();
        // Opening is timed from the constructor; open is read after maxRows, so it covers the
        // finder until its row count is known.
        masters::frmCompanyFind finder(p.CurrentType);
        const int rows = finder.grid()->maxRows();
        report("open", msSince(timer));
        report("rows", rows);
        // Set BENCH_REPEAT to list again that many times (for a profiler); the last is reported.
        for (int i = qMax(qEnvironmentVariableIntValue("BENCH_REPEAT"), 1); i > 0; --i) {
            timer.restart();
            finder.search();
            finder.grid()->maxRows();
        }
        report("again", msSince(timer));
        // A search is typed again and again: the least of a few, for ours and raw alike.
        finder.findBox(0)->setText(middle("C", n));
        double one = 1e9;
        for (int i = 0; i < SearchRepeats; ++i) {
            timer.restart();
            finder.search();
            one = qMin(one, msSince(timer));
        }
        report("one", one);
        report("onerows", finder.grid()->maxRows());
    } else if (what == QLatin1String("customer-raw")) {
        report("open", stepRaw(customerSql()).ms);
        const RawResult again = stepRaw(customerSql());
        report("again", again.ms);
        report("rows", double(again.rows));
        RawResult one{1e9, 0};
        for (int i = 0; i < SearchRepeats; ++i) {
            const RawResult r = stepRaw(customerSql(middle("C", n)));
            // Keeps the least time together with the row count of the latest run.
            one = {qMin(one.ms, r.ms), r.rows};
        }
        report("one", one.ms);
        report("onerows", double(one.rows));
    } else if (what == QLatin1String("product")) {
        p.CurrentType = QStringLiteral("PRODUCT");
        timer.start();
        masters::frmProductFind finder(p.CurrentType);
        // Read before maxRows, so "first" and "open" differ by the time spent after the first
        // slice.
        report("first", msSince(timer)); // the first slice is on the screen
        const int rows = finder.grid()->maxRows();
        report("open", msSince(timer));
        report("rows", rows);
        // Resident size and SQLite's own allocation, both in MiB, taken after the full list has
        // been read.
        report("rss", double(statusKiB("VmRSS")) / 1024);
        report("sqlite", double(sqlite3_memory_used()) / (1024 * 1024));
        finder.findBox(0)->setText(middle("P", n));
        double one = 1e9;
        for (int i = 0; i < SearchRepeats; ++i) {
            timer.restart();
            finder.search();
            one = qMin(one, msSince(timer));
        }
        report("one", one);
        report("onerows", finder.grid()->maxRows());
        report("peak", double(statusKiB("VmHWM")) / 1024);
    } else if (what == QLatin1String("product-raw")) {
        QByteArray texts;
        // The raw run keeps every text in one buffer, so its memory figures hold the listed data.
        const RawResult all = stepRaw(productSql(), &texts);
        report("open", all.ms);
        report("rows", double(all.rows));
        report("rss", double(statusKiB("VmRSS")) / 1024);
        report("sqlite", double(sqlite3_memory_used()) / (1024 * 1024));
        RawResult one{1e9, 0};
        for (int i = 0; i < SearchRepeats; ++i) {
            const RawResult r = stepRaw(productSql(middle("P", n)));
            one = {qMin(one.ms, r.ms), r.rows};
        }
        report("one", one.ms);
        report("onerows", double(one.rows));
    } else if (what == QLatin1String("product-shown")) {
        // As the user sees it: the finder shown, the rest of the list read between events.
        // The longest wait of a zero timer is how long a key press could have waited.
        p.CurrentType = QStringLiteral("PRODUCT");
        timer.start();
        masters::frmProductFind finder(p.CurrentType);
        finder.show();
        QElapsedTimer gap;
        // Started before the probe, so the first gap also counts the time until the event loop
        // first runs.
        gap.start();
        double longest = 0;
        QTimer probe;
        probe.setInterval(0);
        // Each timeout records the time since the previous one and starts counting again; the
        // longest such gap is reported.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            longest = qMax(longest, msSince(gap));
            gap.restart();
        });
        probe.start();
        // Events are handled until the grid reports that filling has ended, so "open" is the time
        // until the last row is in.
        while (finder.grid()->isFilling())
            QApplication::processEvents(QEventLoop::AllEvents);
        report("open", msSince(timer));
        report("gap", longest);
        report("rows", finder.grid()->gridModel()->rowCount());
    } else if (what == QLatin1String("codes")) {
        // The code finder opens empty; its first search lists every category, and again.
        p.CurrentType = QStringLiteral("CATEGORY");
        // Built before the timer starts, because the code finder opens empty and only its first
        // search lists the categories.
        masters::frmMasterFind finder(p.CurrentType);
        timer.start();
        finder.search();
        const int rows = finder.grid()->maxRows();
        report("open", msSince(timer));
        report("rows", rows);
        timer.restart();
        finder.search();
        finder.grid()->maxRows();
        report("again", msSince(timer));
    } else if (what == QLatin1String("codes-raw")) {
        const RawResult all = stepRaw(codeFinderSql());
        report("open", all.ms);
        report("rows", double(all.rows));
        report("again", stepRaw(codeFinderSql()).ms);
    } else if (what == QLatin1String("category")) {
        timer.start();
        // Opening the category editor, which lists every category in its grid, is timed up to the
        // point its row count is known.
        masters::frmMAST01 editor(QStringLiteral("CATEGORY"));
        const int rows = editor.grid()->maxRows();
        report("open", msSince(timer));
        report("rows", rows);
    } else if (what == QLatin1String("category-raw")) {
        const RawResult all = stepRaw(categorySql());
        report("open", all.ms);
        report("rows", double(all.rows));
    } else if (what == QLatin1String("empty")) {
        // Only the resident size with QApplication built and the connection open: the baseline for
        // the other memory figures.
        report("rss", double(statusKiB("VmRSS")) / 1024);
    } else {
        return 2;
    }
    // Every measurement ends with its peak resident size, in MiB.
    report("peak", double(statusKiB("VmHWM")) / 1024);
    return 0;
}

// Runs this same program with --child and the measurement's name, the path and N, passing --plain
// on when plain statements are set. It waits without a time limit and reads key=value lines from
// the child's stdout; lines with no '=' or starting with '=' are skipped. A child that exits with
// a non-zero code is reported, and whatever it printed is still returned.
QMap<QString, double> measureOnce(const QString& what, const QString& path, int n) {
    QProcess process;
    // The child's stderr goes straight to this process's stderr, so its error messages show up
    // while stdout stays for figures.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral("--child"), what, path, QString::number(n)};
    if (bench::plainStatements())
        arguments << QStringLiteral("--plain");
    process.start(QCoreApplication::applicationFilePath(), arguments);
    process.waitForFinished(-1);
    QMap<QString, double> values;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            values[QString::fromUtf8(line.left(eq))] = line.mid(eq + 1).toDouble();
    }
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s ended with %d\n", qPrintable(what), process.exitCode());
    return values;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString server = bench::takeServerOption(argc, argv);
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    // A child is recognised by --child as the first argument followed by name, path and N; it
    // measures and exits without building anything.
    if (args.size() >= 5 && args.at(1) == QLatin1String("--child"))
        return child(args.at(2), args.at(3), args.at(4).toInt());

    int n = 100000;
    QString path;
    // --file takes the next argument as the path; any other argument is read as N through toInt.
    for (int i = 1; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--file") && i + 1 < args.size())
            path = args.at(++i);
        else
            n = args.at(i).toInt();
    }
    // Lives until main returns; without --file the data file is made inside it and goes away with
    // it.
    QTemporaryDir dir;
    if (path.isEmpty())
        path = dir.filePath(QStringLiteral("bench.mdb"));
    QTextStream out(stdout);
    // An existing file is used as it stands, so a kept file is only comparable with a run using
    // the N it was built with.
    if (!QFileInfo::exists(path)) {
        QElapsedTimer timer;
        timer.start();
        if (!makeDataFile(path, n))
            return 1;
        out << "data file: " << n << " customers, " << n << " products with 5 stock rows each, " << Categories
            << " categories; made in " << timer.elapsed() / 1000.0 << " s, "
            << QFileInfo(path).size() / (1024 * 1024) << " MiB\n";
    } else {
        out << "data file: " << path << " (kept from an earlier run)\n";
    }
    out.flush();
    std::unique_ptr<bench::ServerCopy> copy;
    // The server copy is made once from the finished file; the children then connect to it by its
    // URI.
    if (!server.isEmpty()) {
        QElapsedTimer timer;
        timer.start();
        copy = std::make_unique<bench::ServerCopy>(server, path, Password);
        out << "server database: copied from the data file in " << timer.elapsed() / 1000.0 << " s\n";
        out.flush();
    }

    // Ours and raw alternate, so a busy moment of the machine touches both alike; the server's
    // own (no raw select there) follow in the same round.
    const int runs = n >= 1000000 ? 2 : 9;
    const QStringList names{"customer", "customer-raw", "product",  "product-raw",  "product-shown",
                            "codes",    "codes-raw",    "category", "category-raw", "empty"};
    QMap<QString, QMap<QString, double>> best;
    for (int run = 0; run < runs; ++run) {
        for (const QString& name : names) {
            // Runs one child and keeps, for each key, the least value seen so far: an open of 12.3
            // ms and then one of 11.8 ms leaves 11.8. Row counts and memory figures are kept the
            // same way.
            const auto measured = [&](const QString& key, const QString& location) {
                const QMap<QString, double> values = measureOnce(name, location, n);
                QMap<QString, double>& kept = best[key];
                for (auto it = values.begin(); it != values.end(); ++it)
                    if (!kept.contains(it.key()) || it.value() < kept.value(it.key()))
                        kept[it.key()] = it.value();
            };
            measured(name, path);
            // Server figures are stored under "server-" plus the name; raw selects are measured on
            // the file only.
            if (copy && !name.endsWith(QLatin1String("-raw")))
                measured(QStringLiteral("server-") + name, copy->uri());
        }
    }
    const auto customer = best.value("customer"), customerRaw = best.value("customer-raw");
    const auto product = best.value("product"), productRaw = best.value("product-raw");
    const auto shown = best.value("product-shown");
    const auto codes = best.value("codes"), codesRaw = best.value("codes-raw");
    const auto category = best.value("category"), categoryRaw = best.value("category-raw");
    const auto empty = best.value("empty");

    // Values below 10 show two decimals and larger ones one, so 3.456 prints as 3.46 and 123.44 as
    // 123.4. The ratio is ours over raw; a missing raw value reads as 0 and prints "-".
    const auto line = [&out](const QString& what, double ours, double raw, const char* unit = "ms") {
        const auto shown = [](double v) { return QString::number(v, 'f', v < 10 ? 2 : 1); };
        out << "| " << what << " | " << shown(ours) << ' ' << unit << " | " << shown(raw) << ' ' << unit
            << " | " << (raw > 0 ? QString::number(ours / raw, 'f', 2) + u'x' : QStringLiteral("-"))
            << " |\n";
    };
    out << "\neach figure the least of " << runs
        << " runs\n| what | ours | raw | ratio |\n|---|---|---|---|\n";
    line(QStringLiteral("customer finder opening, listing all %1, first time")
             .arg(qint64(customer.value("rows"))),
         customer.value("open"), customerRaw.value("open"));
    line(QStringLiteral("customer finder, list all again"), customer.value("again"),
         customerRaw.value("again"));
    line(QStringLiteral("customer search matching %1 row").arg(qint64(customer.value("onerows"))),
         customer.value("one"), customerRaw.value("one"));
    line(QStringLiteral("product finder opening, listing all %1").arg(qint64(product.value("rows"))),
         product.value("open"), productRaw.value("open"));
    line(QStringLiteral("product search matching %1 row").arg(qint64(product.value("onerows"))),
         product.value("one"), productRaw.value("one"));
    line(QStringLiteral("code finder, first search listing all %1 categories")
             .arg(qint64(codes.value("rows"))),
         codes.value("open"), codesRaw.value("open"));
    line(QStringLiteral("code finder, list all again"), codes.value("again"), codesRaw.value("again"));
    line(QStringLiteral("category editor with %1 rows").arg(qint64(category.value("rows"))),
         category.value("open"), categoryRaw.value("open"));
    line(QStringLiteral("memory after the product finder opened (VmRSS)"), product.value("rss"),
         productRaw.value("rss"), "MiB");
    line(QStringLiteral("  of which SQLite's own (page cache, sorter)"), product.value("sqlite"),
         productRaw.value("sqlite"), "MiB");
    out << "\nproduct finder, first rows on the screen: " << product.value("first") << " ms\n"
        << "product finder shown, list filled between events: " << shown.value("open") << " ms for "
        << qint64(shown.value("rows")) << " rows; longest wait for an event: " << shown.value("gap")
        << " ms\n"
        << "empty program (QApplication, connection open): " << empty.value("rss") << " MiB\n"
        << "peak memory (VmHWM): customer finder " << customer.value("peak") << " MiB, product finder "
        << product.value("peak") << " MiB, product finder shown " << shown.value("peak")
        << " MiB, category editor " << category.value("peak") << " MiB\n";
    out.flush();
    if (!copy)
        return 0;

    // The figures a child measured on the server, under the "server-" key.
    const auto onServer = [&best](const char* name) { return best.value(QStringLiteral("server-") + QLatin1String(name)); };
    // Pairs the file's value with the server's; a server figure that is missing comes out as -1.
    const auto both = [&](const QString& what, const char* name, const char* key, const QString& unit = QStringLiteral("ms")) {
        return bench::Figure{what, best.value(QLatin1String(name)).value(QLatin1String(key)),
                             onServer(name).value(QLatin1String(key), -1), unit};
    };
    // The heading says whether statements ran plain or prepared, as bench::plainStatements
    // reports.
    bench::printBoth(
        QStringLiteral("the program on the data file and on the server (statements %1), each figure the least of %2 runs")
            .arg(bench::plainStatements() ? QStringLiteral("plain") : QStringLiteral("prepared"))
            .arg(runs),
        {both(QStringLiteral("customer finder opening, listing all %1, first time").arg(qint64(customer.value("rows"))),
              "customer", "open"),
         both(QStringLiteral("customer finder, list all again"), "customer", "again"),
         both(QStringLiteral("customer search matching %1 row").arg(qint64(customer.value("onerows"))), "customer",
              "one"),
         both(QStringLiteral("product finder, first rows on the screen"), "product", "first"),
         both(QStringLiteral("product finder opening, listing all %1").arg(qint64(product.value("rows"))), "product",
              "open"),
         both(QStringLiteral("product search matching %1 row").arg(qint64(product.value("onerows"))), "product", "one"),
         both(QStringLiteral("product finder shown, list filled between events"), "product-shown", "open"),
         both(QStringLiteral("  longest wait for an event meanwhile"), "product-shown", "gap"),
         both(QStringLiteral("code finder, first search listing all %1 categories").arg(qint64(codes.value("rows"))),
              "codes", "open"),
         both(QStringLiteral("code finder, list all again"), "codes", "again"),
         both(QStringLiteral("category editor with %1 rows").arg(qint64(category.value("rows"))), "category", "open"),
         both(QStringLiteral("memory after the product finder opened (VmRSS)"), "product", "rss", QStringLiteral("MiB")),
         both(QStringLiteral("empty program (connection open, VmRSS)"), "empty", "rss", QStringLiteral("MiB")),
         both(QStringLiteral("peak memory, product finder shown"), "product-shown", "peak", QStringLiteral("MiB"))});
    return 0;
}
