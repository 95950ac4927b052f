// Whole `quel --print-pdf` runs of the inventory detail, the month's customer statements and the
// sales statistic, each beside a process that only steps one set-based SELECT computing the same
// rows. Both are separate processes, run in turns; each one's wall time and peak resident memory
// (ru_maxrss of that child, from wait4) are taken, and its processor time (user and system), which
// a loaded machine disturbs less than the wall clock. Speed is reported, not asserted.
// Run: build/bench/bench_print_pdf [N] [rounds] [--lines L] [--only WORD] [--data PATH]
//      N products and N customers (10k, 100k, 1M; 10k by default), L document lines (10 N by
//      default); --only runs the reports whose name holds WORD; --data keeps the data file at
//      PATH and uses it again when it is there (its sizes then are what it was made with).
#include "data/Database.h"
#include "data/ProgramValues.h"
#include "support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// Declared for posix_spawn, which hands this process's environment, including the QUEL_ variables
// main sets, on to each child.
extern char** environ;

namespace {

// Yields rows n(i) from 1 to n as a recursive common table expression, ending in a space so the
// caller's statement follows directly. The seed row 1 always appears, so numbers(3) gives 1, 2, 3
// and numbers(0) still gives 1.
QString numbers(qint64 n) {
    return QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) ")
        .arg(n);
}

// N products over three warehouses, N customers, 200 vendors and 10 N document lines over three
// years: half sales, a tenth returns, a quarter purchases, the rest adjustments.
void makeData(int products, int customers, qint64 lines) {
    const qint64 documents = std::max<qint64>(lines / 10, 1);
    // Order matters: categories, warehouses, companies and products exist before the documents
    // that name them, items are made from the masters, and payments from the finished masters.
    // Types come from i % 20: 0 to 9 ST, 10 and 11 SR, 12 to 16 PT, 17 PR, 18 and 19 AD. Sales and
    // returns cycle through customers 1 to N, purchases through vendors 1 to 200, and adjustments
    // name no company. Dates step one day per document over 1095 days. Each ST, SR, PT or PR
    // document gets a deposit and a balance payment.
    const QStringList statements = {
        numbers(20) +
            QStringLiteral(
                "insert or replace into CATEGORY select printf('C%02d', i), 'Category ' || i from n"),
        numbers(3) +
            QStringLiteral("insert or replace into WAREHOUSE select 'W' || i, 'Warehouse ' || i from n"),
        numbers(customers) +
            QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, "
                           "COM_TEL, COM_ENABLED) select printf('C%07d', i), 'CU', 'Customer ' || i, "
                           "'客戶 ' || i, i || ' Nathan Road', '2366 ' || i, '1' from n"),
        numbers(200) + QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_ENABLED) "
                                      "select printf('V%05d', i), 'VE', 'Vendor ' || i, '1' from n"),
        numbers(products) +
            QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, CAT_CODE, "
                           "PRO_UNIT_PRICE, PRO_SAFE_QTY, PRO_ENABLED) select printf('P%07d', i), "
                           "'Product ' || i, 'Brand ' || (i % 97), 'M-' || i, printf('C%02d', 1 + i % 20), "
                           "10 + i % 90, i % 60, '1' from n"),
        numbers(products) + QStringLiteral("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) "
                                           "select printf('P%07d', i), 'W' || w, (i * w) % 50 from n, "
                                           "(select 1 as w union all select 2 union all select 3)"),
        numbers(documents) +
            QStringLiteral(
                "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_CUR_CODE, "
                "TMA_CUR_RATE, TMA_NET_TOTAL) select t || printf('%08d', i), t, "
                "date('2022-01-01', '+' || (i % 1095) || ' days'), "
                "case when t in ('ST', 'SR') then printf('C%07d', 1 + i % %1) when t in ('PT', 'PR') "
                "then printf('V%05d', 1 + i % 200) end, 'HKD', 1, 0 from (select i, case when i % 20 < 10 "
                "then 'ST' when i % 20 < 12 then 'SR' when i % 20 < 17 then 'PT' when i % 20 < 18 then 'PR' "
                "else 'AD' end as t from n)")
                .arg(customers),
        numbers(10) +
            QStringLiteral(
                "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, "
                "TIT_DISCOUNT_PERCENT, TIT_SUB_TOTAL) select m.TMA_CODE, printf('%03d', n.i), "
                "printf('P%07d', 1 + (m.rowid * 7919 + n.i * 104729) % %1), "
                "'W' || (1 + n.i % 3), case when m.TMA_TYPE = 'AD' and n.i % 2 = 0 then -(n.i) else 1 + "
                "(m.rowid + n.i) % 9 end, 12.5, 0, (1 + (m.rowid + n.i) % 9) * 12.35 from TRANS_MASTER m, n")
                .arg(products),
        QStringLiteral(
            "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
            "TPA_PORTION_AMOUNT, TPA_PAID) select TMA_CODE, '1', 'Deposit', 30, 100.15, "
            "case when TMA_DATE < '2024-06-01' then 'Y' else 'N' end from TRANS_MASTER where TMA_TYPE in "
            "('ST','SR','PT','PR') union all select TMA_CODE, '2', 'Balance', 70, 233.65, 'N' "
            "from TRANS_MASTER where TMA_TYPE in ('ST','SR','PT','PR')"),
        QStringLiteral("ANALYZE"),
    };
    // Every statement, ANALYZE included, runs in one transaction on the program's database, begun
    // here and committed after the last.
    data::Database& db = *data::program().Db;
    if (!db.begin())
        bench::fail(db.lastError());
    for (const QString& sql : statements)
        bench::run(sql);
    if (!db.commit())
        bench::fail(db.lastError());
}

// One report measured two ways: the program's --print-pdf arguments, and a single SELECT yielding
// the same rows. The name is what --only matches and the first column of the table.
struct Case {
    const char* name;
    QStringList printArgs; // after --print-pdf
    QString select;        // the same rows, set-based
};

// Position matters: main passes a case's index to the --select child, which builds this list again
// and takes that entry, so both processes must see the same list in the same order. The inventory
// value is on-hand times net purchase amount over net purchase quantity, left empty when that
// quantity is not above zero. The sales query keeps every product whose quantity reaches the tenth
// largest, so products tied with the tenth all appear.
QList<Case> cases() {
    return {
        {"inventory detail",
         {QStringLiteral("INVENTORY_DETAIL_REPORT")},
         QStringLiteral(
             "select c.CAT_CODE, c.CAT_DESC, p.PRO_CODE, p.PRO_DESC, p.PRO_BRAND, p.PRO_MODEL, "
             "coalesce(s.QTY, 0), case when u.QTY > 0 then round(u.AMOUNT * coalesce(s.QTY, 0) / u.QTY, 2) end "
             "from CATEGORY c, PRODUCT p left join (select PRO_CODE, sum(CBA_QTY) as QTY from CURRENT_BALANCE "
             "group by PRO_CODE) s on s.PRO_CODE = p.PRO_CODE left join (select i.PRO_CODE as PRO_CODE, "
             "sum(case when m.TMA_TYPE = 'PT' then i.TIT_QTY else -i.TIT_QTY end) as QTY, "
             "sum(case when m.TMA_TYPE = 'PT' then i.TIT_SUB_TOTAL else -i.TIT_SUB_TOTAL end) as AMOUNT "
             "from TRANS_MASTER m, TRANS_ITEM i where i.TMA_CODE = m.TMA_CODE and m.TMA_TYPE in ('PT', 'PR') "
             "group by i.PRO_CODE) u on u.PRO_CODE = p.PRO_CODE where c.CAT_CODE = p.CAT_CODE "
             "order by c.CAT_DESC, p.PRO_DESC")},
        {"customer statements, one month",
         {QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"), QStringLiteral("cmbMonthL1=March"),
          QStringLiteral("txtYearL1=2024")},
         QStringLiteral(
             "select a.COM_CODE, a.COM_DESC_E, a.COM_ADDR1, c.TMA_CODE, c.TPA_SEQ_NO, c.TMA_DATE, "
             "c.TPA_PORTION_AMOUNT, (select sum(b.TPA_PORTION_AMOUNT) from TRANS_PAYMENT_ITEM_QRY b "
             "where b.COM_CODE = a.COM_CODE and b.TMA_TYPE in ('ST', 'SR') and b.TMA_DATE < '2024-03-01') "
             "from COMPANY a left join TRANS_PAYMENT_ITEM_QRY c on c.COM_CODE = a.COM_CODE "
             "and c.TMA_TYPE in ('ST', 'SR') and c.TMA_DATE between '2024-03-01' and '2024-03-31' "
             "where a.COM_TYPE = 'CU' and exists (select 1 from TRANS_PAYMENT_ITEM_QRY x where "
             "x.COM_CODE = a.COM_CODE and x.TMA_TYPE in ('ST', 'SR')) order by a.COM_CODE, c.TMA_DATE")},
        {"sales statistic, top 10",
         {QStringLiteral("SALES_STATISTIC_REPORT"), QStringLiteral("txtDateFromL5=01/03/2024"),
          QStringLiteral("txtDateToL5=31/03/2024")},
         QStringLiteral(
             "with q as (select p.PRO_CODE, p.PRO_DESC, p.PRO_BRAND, p.PRO_MODEL, "
             "coalesce(s.QTY, 0) as QTY from PRODUCT p left join (select d.PRO_CODE as PRO_CODE, "
             "sum(d.TIT_QTY) as QTY from TRANS_MASTER c, TRANS_ITEM d where c.TMA_CODE = d.TMA_CODE "
             "and c.TMA_TYPE = 'ST' and c.TMA_DATE between '2024-03-01' and '2024-03-31' "
             "group by d.PRO_CODE) s on s.PRO_CODE = p.PRO_CODE) select * from q where QTY >= "
             "(select QTY from q order by QTY desc limit 1 offset 9) order by QTY desc, PRO_DESC")},
    };
}

// The child that only computes the rows: opens the data file and steps the SELECT, reading
// every value as it goes.
int stepSelect(int which) {
    // Rebuilt here because the child shares no memory with the parent. An index outside the list
    // exits with 2, which spawn in the parent treats as a failed child.
    const QList<Case> all = cases();
    if (which < 0 || which >= all.size())
        return 2;
    QString error;
    // Location and password come from the environment main sets before spawning, not from
    // arguments.
    auto db = data::Database::open(qEnvironmentVariable("QUEL_DATA_FILE"),
                                   qEnvironmentVariable("QUEL_DATA_PASSWORD"), &error);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    data::Cursor rows = db->query(all[which].select);
    // Errors go to standard error, which spawn has joined to the kept output file, so they show in
    // the parent's failure message.
    if (!rows.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(rows.error()));
        return 1;
    }
    // count is the rows stepped, touched the total text length of every field. Summing the lengths
    // makes each value be read, not only each row stepped. For 3 rows of 8 fields of 5 characters,
    // touched is 120.
    qint64 count = 0, touched = 0;
    for (; !rows.eof(); rows.next(), ++count)
        for (int i = 0; i < rows.fieldCount(); ++i)
            touched += rows.rawField(i).text.size();
    // The line lands in the output file, and main keeps it in Run::out but reads no figure from
    // it.
    std::printf("%lld rows (%lld bytes)\n", static_cast<long long>(count), static_cast<long long>(touched));
    return 0;
}

// The child that makes the data file at path.
int makeFile(int n, qint64 lines, const QString& path) {
    // The data file lives as long as this object; makeData writes through data::program().Db.
    const bench::BenchDataFile file;
    makeData(n, n, lines);
    // The program's database is released before the file is copied.
    data::program().Db.reset();
    // QFile::copy does not overwrite, so an existing file at path makes this fail; main only asks
    // for a file where none exists.
    if (!QFile::copy(file.path(), path))
        bench::fail(QStringLiteral("cannot keep the data file"));
    std::printf("data file: %d products, %d customers, %lld document lines", n, n,
                static_cast<long long>(lines));
    return 0;
}

// Figures of one finished child. ms stays -1 until the wall time is set. cpuMs is user plus system
// time. peakKiB is ru_maxrss, which Linux gives in kibibytes. out is the child's trimmed output.
struct Run {
    qint64 ms = -1;
    qint64 cpuMs = 0;
    long peakKiB = 0;
    QString out;
};

// One child process, its standard output kept in a file; wall time and its own peak memory.
Run spawn(const QString& program, const QStringList& args, const QString& outFile) {
    // argv points into the byte arrays held by owned, so owned must outlive the posix_spawn call.
    // argv[0] is the program path itself, and posix_spawn does not search PATH, so program must be
    // an existing path.
    std::vector<QByteArray> owned{program.toLocal8Bit()};
    for (const QString& a : args)
        owned.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // In the child, descriptor 1 is opened on outFile, truncated each time, and descriptor 2 made
    // a copy of it. Error text thus lands in the same file and reaches the failure message below.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = outFile.toLocal8Bit();
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);

    // The child's peak starts from this process's own; bring that down to what it holds now.
    if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly))
        clear.write("5");

    Run run;
    QElapsedTimer clock;
    // The clock starts before posix_spawn, so wall time includes starting and loading the process.
    clock.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        bench::fail(QStringLiteral("cannot start ") + program);
    int status = 0;
    // wait4 blocks until this one child ends and fills usage for that child alone.
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        bench::fail(QStringLiteral("lost the child ") + program);
    run.ms = clock.elapsed();
    run.peakKiB = usage.ru_maxrss;
    // Seconds and microseconds are summed separately before conversion: user 1.2 s plus system 0.3
    // s gives (1 + 0) × 1000 + (200000 + 300000) / 1000 = 1500 ms.
    run.cpuMs = (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    // The output is read before the exit status is checked, so a failing child's text goes into
    // the message.
    QFile text(outFile);
    if (text.open(QIODevice::ReadOnly))
        run.out = QString::fromLocal8Bit(text.readAll()).trimmed();
    // A child ended by a signal, or exiting with any non-zero status, counts as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        bench::fail(QStringLiteral("%1 %2 failed: %3").arg(program, args.join(u' '), run.out));
    return run;
}

// Reads a count with an optional k or m suffix in either case: "10k" gives 10000, "1M" gives
// 1000000, "250" gives 250. Text that is not a whole number, or is zero or negative, is refused,
// and the message shows it with the suffix removed.
int sizeOf(QString text) {
    text = text.trimmed().toLower();
    int factor = 1;
    if (text.endsWith(u'k'))
        factor = 1000;
    else if (text.endsWith(u'm'))
        factor = 1000000;
    if (factor > 1)
        text.chop(1);
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok || n <= 0)
        bench::fail(QStringLiteral("not a size: ") + text);
    return n * factor;
}

// Kibibytes to mebibytes with one decimal: 153600 gives 150.0.
QString mib(long kib) {
    return QString::number(double(kib) / 1024.0, 'f', 1);
}

} // namespace

int main(int argc, char* argv[]) {
    // The select child returns before any QCoreApplication is made, so its figures hold only
    // opening the file and stepping the query.
    if (argc == 3 && qstrcmp(argv[1], "--select") == 0)
        return stepSelect(std::atoi(argv[2]));
    QCoreApplication app(argc, argv);
    // The make child takes N, lines and path in that order, the order main's own spawn passes
    // them.
    if (argc == 5 && qstrcmp(argv[1], "--make") == 0)
        return makeFile(std::atoi(argv[2]), std::atoll(argv[3]), QString::fromLocal8Bit(argv[4]));

    QStringList positional;
    QString only, kept;
    qint64 lines = -1;
    const QStringList args = app.arguments().mid(1);
    // A flag counts only when a value follows it. A trailing --lines, --only or --data, and any
    // other word, goes into positional.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--lines") && hasValue)
            lines = sizeOf(args.at(++i));
        else if (a == QLatin1String("--only") && hasValue)
            only = args.at(++i);
        else if (a == QLatin1String("--data") && hasValue)
            kept = args.at(++i);
        else
            positional << a;
    }
    // N defaults to 10000. Rounds default to three, or one at a million and above. A given round
    // count below 1, or one that is not a number, becomes 1.
    const int n = !positional.isEmpty() ? sizeOf(positional.at(0)) : 10000;
    const int rounds = positional.size() > 1 ? std::max(1, positional.at(1).toInt()) : (n >= 1000000 ? 1 : 3);
    // Ten document lines per product by default: N of 100000 gives 1000000.
    if (lines < 0)
        lines = qint64(n) * 10;
    // QUEL_PROGRAM comes from the build, and the benchmark stops if that file is absent.
    const QString quel = QStringLiteral(QUEL_PROGRAM);
    if (!QFile::exists(quel))
        bench::fail(QStringLiteral("build the program first: ") + quel);

    QTextStream out(stdout);
    QTemporaryDir work;
    // Without --data the file sits in the temporary directory and goes with it; with --data it
    // stays at the given path.
    const QString path = kept.isEmpty() ? work.filePath(QStringLiteral("bench.mdb")) : kept;
    const QString self = QCoreApplication::applicationFilePath();
    const QString log = work.filePath(QStringLiteral("child.txt"));
    // A kept file that already exists is used as it is, so N and --lines then change only the
    // default round count, not the data.
    if (kept.isEmpty() || !QFile::exists(path)) {
        // The data are made by a child too: a child started from a large process would begin
        // with that process's peak as its own.
        const Run made =
            spawn(self, {QStringLiteral("--make"), QString::number(n), QString::number(lines), path}, log);
        out << made.out << ", made in " << made.ms << " ms\n";
    } else {
        out << "data file " << path << " used again\n";
    }
    out.flush();

    // Set after the data are made and before any measured run; every later child inherits them
    // through environ. The select child opens its file from the first two.
    qputenv("QUEL_DATA_FILE", path.toLocal8Bit());
    qputenv("QUEL_DATA_PASSWORD", bench::BenchDataFile::password().toLocal8Bit());
    qputenv("QUEL_SETTINGS_FILE", work.filePath(QStringLiteral("quel.ini")).toLocal8Bit());
    // Offscreen lets the program draw with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Dates on the command line are typed as on a dd/MM/yyyy desktop.
    qputenv("LC_ALL", "en_GB.UTF-8");
    qputenv("LANG", "en_GB.UTF-8");

    // Every print run writes the same PDF path, replacing the last.
    const QString pdf = work.filePath(QStringLiteral("report.pdf"));
    // The page count is taken from the program's own output; if no run prints it, the column stays
    // "?".
    static const QRegularExpression wrote(QStringLiteral("Wrote (\\d+) page"));

    // A negative width in arg pads on the right, so report names are left-aligned in 32 columns
    // and the other columns right-aligned.
    out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8\n")
               .arg(QStringLiteral("report"), -32)
               .arg(QStringLiteral("pages"), 7)
               .arg(QStringLiteral("print ms"), 9)
               .arg(QStringLiteral("SELECT ms"), 9)
               .arg(QStringLiteral("ratio"), 6)
               .arg(QStringLiteral("cpu ms print / SELECT, ratio"), 28)
               .arg(QStringLiteral("peak MiB print / SELECT"), 23)
               .arg(QStringLiteral("ratio"), 5);
    const QList<Case> all = cases();
    for (int c = 0; c < all.size(); ++c) {
        // --only matches any part of the name, ignoring case: "stat" selects the sales statistic
        // alone.
        if (!only.isEmpty() && !QString::fromLatin1(all[c].name).contains(only, Qt::CaseInsensitive))
            continue;
        QList<qint64> printTimes, selectTimes, printCpu, selectCpu;
        // Peaks keep the highest over rounds, while wall and processor times are reduced to their
        // medians.
        long printPeak = 0, selectPeak = 0;
        QString pages = QStringLiteral("?");
        for (int r = 0; r < rounds; ++r) {
            // In turns, so that both meet the same load on a shared machine.
            const Run printed = spawn(quel,
                                      QStringList{QStringLiteral("--print-pdf")} + all[c].printArgs +
                                          QStringList{QStringLiteral("--out"), pdf},
                                      log);
            const Run selected =
                spawn(self, {QStringLiteral("--select"), QString::number(c)}, log);
            printTimes << printed.ms;
            selectTimes << selected.ms;
            printCpu << printed.cpuMs;
            selectCpu << selected.cpuMs;
            printPeak = std::max(printPeak, printed.peakKiB);
            selectPeak = std::max(selectPeak, selected.peakKiB);
            // pages keeps the count from the last round whose output matched.
            if (const auto m = wrote.match(printed.out); m.hasMatch())
                pages = m.captured(1);
        }
        const qint64 printMs = bench::median(printTimes), selectMs = bench::median(selectTimes);
        const qint64 printCpuMs = bench::median(printCpu), selectCpuMs = bench::median(selectCpu);
        out << QStringLiteral("%1 | %2 | %3 | %4 | %5 | %6 | %7 | %8\n")
                   .arg(QString::fromLatin1(all[c].name), -32)
                   .arg(pages, 7)
                   .arg(printMs, 9)
                   .arg(selectMs, 9)
                   .arg(QString::number(double(printMs) / std::max<qint64>(selectMs, 1), 'f', 2) + u'x', 6)
                   .arg(QStringLiteral("%1 / %2, %3x")
                            .arg(printCpuMs)
                            .arg(selectCpuMs)
                            .arg(QString::number(double(printCpuMs) / std::max<qint64>(selectCpuMs, 1), 'f', 2)),
                        28)
                   .arg(mib(printPeak) + QStringLiteral(" / ") + mib(selectPeak), 23)
                   .arg(QString::number(double(printPeak) / std::max(selectPeak, 1L), 'f', 1) + u'x', 5);
        out.flush();
    }
    out << "(median of " << rounds << (rounds == 1 ? " run" : " runs") << " each, peak the highest; this "
           "process holds " << mib(bench::statusKiB("VmRSS")) << " MiB, below which no child peak reads)\n";
    return 0;
}
