// Fills the customer finder with 100,000 customers from a real data file and reports the time
// the search takes and the process's peak memory. Run: build/bench_finder_fill [rows]
#include "data/ProgramValues.h"
#include "app/NewDataFile.h"
#include "data/Sql.h"
#include "masters/frmCompanyFind.h"
#include "widgets/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {

// Returns the peak resident size in KiB from Linux's /proc/self/status. A line such as "VmHWM:
// 81234 kB" becomes "81234 kB" after the label is cut and the text trimmed, and the first word
// gives 81234. The result is -1 if the file cannot be opened or has no VmHWM line.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Set before QApplication is built, so the finder window runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    app::NewDataFileOptions options;
    options.adminPassword = QStringLiteral("BENCH");
    QString error;
    // A new data file in the temporary directory; on failure the error text goes to stderr and the
    // run ends with 1.
    if (!app::CreateDataFile(path, QStringLiteral("bench-key"), options, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    data::ProgramValues& p = data::program();
    p.DataFilePath = path;
    p.DataPassword = QStringLiteral("bench-key");
    if (!data::ConnectDatabase())
        return 1;

    QElapsedTimer timer;
    timer.start();
    // All rows go in one transaction; codes run from C000001 upward with six digits.
    data::BeginTrans();
    for (int i = 1; i <= rows; ++i)
        data::ExecuteSql(
            QStringLiteral("insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_DESC_C,COM_ENABLED,"
                           "COM_STAMP) values('C%1','CU','Customer number %1','客戶 %1','1',0)")
                .arg(i, 6, 10, QLatin1Char('0')));
    data::CommitTrans();
    // Collects statistics after the bulk insert, so the finder's select is planned with the rows
    // known.
    data::ExecuteSql(QStringLiteral("ANALYZE"));
    const qint64 loadMs = timer.elapsed();
    // The peak before any finder exists, the baseline for the later peak.
    const long baseKiB = peakKiB();

    p.CurrentType = QStringLiteral("CU");
    timer.restart();
    masters::frmCompanyFind finder(p.CurrentType); // searches once with empty boxes: every customer
    const qint64 openMs = timer.elapsed();
    finder.show();
    // Processing events lets the shown window paint; shownMs is read from the same timer, so it
    // includes opening as well.
    QApplication::processEvents();
    const qint64 shownMs = timer.elapsed();

    timer.restart();
    finder.search();
    QApplication::processEvents();
    const qint64 searchMs = timer.elapsed();

    QTextStream out(stdout);
    out << "rows listed:            " << finder.grid()->maxRows() << "\n"
        << "insert rows (setup):    " << loadMs << " ms\n"
        << "open finder + search:   " << openMs << " ms\n"
        << "  ... and first paint:  " << shownMs << " ms\n"
        << "search again:           " << searchMs << " ms\n"
        << "peak memory before:     " << baseKiB / 1024 << " MiB\n"
        << "peak memory after:      " << peakKiB() / 1024 << " MiB\n";
    // The exit code is 0 only when the grid lists every inserted customer.
    return finder.grid()->maxRows() == rows ? 0 : 1;
}
