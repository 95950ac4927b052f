// Fills a shown Grid with a finder-sized result (100,000 rows x 6 columns by default) and prints the
// time of each way of filling and the process's peak memory. No database: this is the grid alone.
//
//   bench_grid_fill [rows]

#include "support/BenchSupport.h"
#include "widgets/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <cstdio>

namespace {

using bench::statusKiB;

void report(const char* step, qint64 ms) {
    std::printf("%-44s %7lld ms   VmRSS %7ld kB   VmHWM %7ld kB\n", step, static_cast<long long>(ms),
                statusKiB("VmRSS"), statusKiB("VmHWM"));
    std::fflush(stdout);
}

// Draws what is on screen now, as the user would see it after the fill.
void paint(widgets::Grid& grid) {
    grid.viewport()->repaint();
    QCoreApplication::processEvents();
}

// Rows as the product finder lists them: code, description, brand, model, stock, unit price.
QVector<QStringList> productRows(int count) {
    QVector<QStringList> rows;
    rows.reserve(count);
    for (int i = 1; i <= count; ++i) {
        rows.append({QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Stainless steel fitting type %1").arg(i % 977),
                     QStringLiteral("Brand %1").arg(i % 41), QStringLiteral("M-%1").arg(i % 5003),
                     QString::number(i % 1000),
                     QStringLiteral("%1.%2").arg(i % 5000).arg(i % 100, 2, 10, QLatin1Char('0'))});
    }
    return rows;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;

    widgets::Grid grid;
    grid.setObjectName(QStringLiteral("grd_find"));
    grid.setMaxCols(6);
    grid.setReadOnly(true);
    grid.setRowSelect(true);
    for (int col = 1; col <= 6; ++col)
        grid.setColWidthChars(col, col == 2 ? 30 : 10);
    grid.resize(900, 600);
    grid.show();
    QCoreApplication::processEvents();
    report("start (empty grid shown)", 0);

    QElapsedTimer timer;
    timer.start();
    const QVector<QStringList> rows = productRows(count);
    report("source rows built (not the grid's work)", timer.elapsed());

    // The finder's way when it has the whole result: one reset.
    timer.restart();
    grid.setRows(rows);
    paint(grid);
    report("setRows + first paint", timer.elapsed());

    timer.restart();
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->maximum());
    paint(grid);
    report("scroll to the last row + paint", timer.elapsed());

    timer.restart();
    grid.setRows(rows);
    paint(grid);
    report("setRows again over a full grid", timer.elapsed());

    // The binder's way: empty, then append and write cell by cell inside a bulk load.
    timer.restart();
    grid.beginBulkLoad();
    grid.setMaxRows(0);
    for (int r = 0; r < count; ++r) {
        grid.appendRow();
        grid.setRow(r + 1);
        const QStringList& texts = rows.at(r);
        for (int c = 0; c < 6; ++c) {
            grid.setCol(c + 1);
            grid.setText(texts.at(c));
        }
    }
    grid.endBulkLoad();
    paint(grid);
    report("bulk load row by row + paint", timer.elapsed());

    // Without the bulk path each appended row notifies the view: the cost the bulk path avoids.
    const int slowCount = std::min(count, 20000);
    timer.restart();
    grid.setMaxRows(0);
    for (int r = 0; r < slowCount; ++r) {
        grid.appendRow();
        for (int c = 0; c < 6; ++c)
            grid.setCellText(c + 1, r + 1, rows.at(r).at(c));
    }
    paint(grid);
    std::printf("(next line: %d rows without the bulk path)\n", slowCount);
    report("row by row with per-row notifications", timer.elapsed());

    if (grid.maxRows() != slowCount || grid.cellText(1, slowCount) != rows.at(slowCount - 1).at(0)) {
        std::fprintf(stderr, "grid content is wrong\n");
        return 1;
    }
    return 0;
}
