// The preview of a long report: the first page shows while the rest is laid out in the
// background, navigation waits only for the page it needs, closing the window stops the layout,
// and the pages in the end are those of a layout done at once.
#include "printing/FormatContext.h"
#include "printing/Report.h"
#include "printing/ReportPreview.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>

using namespace printing;
using data::SqlField;

namespace {

constexpr int WaitMs = 20000; // only a hung worker takes this long

// Holds the layout when it reaches a row, until the test lets it go.
struct Gate {
    explicit Gate(int row) : row(row) {}
    int row;
    QSemaphore reached, open;
    std::atomic<bool> opened{false};
    void let() {
        opened = true;
        open.release();
    }
};

struct Progress {
    std::atomic<int> lastRow{-1};
};

// A listing of numbered lines, about 35 to a page, with "Page N of M" at the foot of each.
std::unique_ptr<Report> listing(int rows, const std::vector<std::shared_ptr<Gate>>& gates = {},
                                std::shared_ptr<Progress> progress = {}) {
    auto report = std::make_unique<Report>();
    report->title = QStringLiteral("Listing");
    report->pageHeader.height = 30;
    report->pageHeader.add(
        ReportItem::label(QStringLiteral("lblTitle"), {0, 0, 300, 20}, QStringLiteral("Stock Listing")));
    report->detail.height = 20;
    report->detail.add(ReportItem::field(QStringLiteral("fdItem"), {0, 0, 150, 16}, QStringLiteral("ITEM")));
    report->detail.add(ReportItem::field(QStringLiteral("fdAmount"), {200, 0, 100, 16}, QStringLiteral("AMOUNT"),
                                         QStringLiteral("#,##0.00"), {}, Qt::AlignRight));
    report->detail.onFormat = [gates, progress](FormatContext& c) {
        const int row = c.row().index();
        if (progress)
            progress->lastRow = row;
        for (const auto& gate : gates)
            if (gate->row == row) {
                gate->reached.release();
                gate->open.acquire();
            }
    };
    report->pageFooter.height = 20;
    report->pageFooter.add(
        ReportItem::pageNumber(QStringLiteral("lblPage"), {0, 4, 523, 14}, QStringLiteral("Page %1 of %2")));
    DataSet data({QStringLiteral("ITEM"), QStringLiteral("AMOUNT")});
    for (int i = 0; i < rows; ++i)
        data.addRow({SqlField::text(QStringLiteral("Item %1").arg(i + 1)), SqlField::real((i + 1) * 1.1)});
    report->setData(std::move(data));
    return report;
}

ReportDocument laidOut(int rows) {
    ReportDocument doc;
    QString error;
    if (!listing(rows)->run(&doc, &error))
        qWarning("report failed: %s", qPrintable(error));
    return doc;
}

// The page (from 0) on which the row's line is printed.
int pageOfRow(const ReportDocument& doc, int row) {
    const QString text = QStringLiteral("Item %1").arg(row + 1);
    for (int p = 0; p < doc.pageCount(); ++p)
        if (doc.texts(p).contains(text))
            return p;
    return -1;
}

// Empty when the pages are the same item for item, else where they first differ.
QString difference(const ReportDocument& shown, const ReportDocument& expected) {
    if (shown.pageCount() != expected.pageCount())
        return QStringLiteral("%1 pages, expected %2").arg(shown.pageCount()).arg(expected.pageCount());
    for (int p = 0; p < expected.pageCount(); ++p) {
        const QList<DrawItem>& a = shown.pages.at(p).items;
        const QList<DrawItem>& b = expected.pages.at(p).items;
        if (a.size() != b.size())
            return QStringLiteral("page %1: %2 items, expected %3").arg(p + 1).arg(a.size()).arg(b.size());
        for (int i = 0; i < a.size(); ++i) {
            const DrawItem &x = a.at(i), &y = b.at(i);
            if (x.kind != y.kind || x.name != y.name || x.rect != y.rect || x.lines != y.lines ||
                x.lineRects != y.lineRects || x.alignment != y.alignment || x.clip != y.clip ||
                x.font.size != y.font.size || x.font.bold != y.font.bold || x.font.family != y.font.family)
                return QStringLiteral("page %1, item %2 (%3): \"%4\", expected \"%5\"")
                    .arg(p + 1)
                    .arg(i)
                    .arg(y.name, x.lines.join(u'|'), y.lines.join(u'|'));
        }
    }
    return {};
}

QString label(const ReportPreview& preview) {
    return preview.findChild<QLabel*>(QStringLiteral("lblPage"))->text();
}

// Lets the gate go after a pause that lets the window act first, unless the test did already.
std::jthread letGoLater(std::shared_ptr<Gate> gate, int pauseMs) {
    return std::jthread([gate, pauseMs] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(pauseMs);
        while (!gate->opened && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!gate->opened)
            gate->let();
    });
}

// Opens the gates when the test ends, passed or failed, so the window can stop its worker.
struct OpenOnExit {
    std::vector<std::shared_ptr<Gate>> gates;
    ~OpenOnExit() {
        for (const auto& gate : gates)
            if (!gate->opened)
                gate->let();
    }
};

} // namespace

class tst_Preview : public QObject {
    Q_OBJECT
private slots:
    void firstPageBeforeTheRestAndOnlyTheNeededPageAwaited();
    void closingMidLayoutStopsTheWorker();
    void savingWaitsForEveryPage();
};

void tst_Preview::firstPageBeforeTheRestAndOnlyTheNeededPageAwaited() {
    const int rows = 1200;
    const ReportDocument expected = laidOut(rows);
    QVERIFY(expected.pageCount() > 20);
    // Held on page 6, then on page 15.
    auto first = std::make_shared<Gate>(5 * 35 + 10);
    auto second = std::make_shared<Gate>(14 * 35 + 10);
    const int firstHeld = pageOfRow(expected, first->row), secondHeld = pageOfRow(expected, second->row);
    QVERIFY(firstHeld >= 3 && secondHeld > firstHeld + 3);

    ReportPreview preview(listing(rows, {first, second}), {});
    const OpenOnExit opened{{first, second}};
    QCOMPARE(preview.windowTitle(), QStringLiteral("Listing"));
    QVERIFY(first->reached.tryAcquire(1, WaitMs));
    // The pages before the one held arrive; the window shows the first with the count open.
    QTRY_COMPARE(preview.pageCount(), firstHeld);
    QVERIFY(!preview.isComplete());
    QCOMPARE(preview.currentPage(), 0);
    QCOMPARE(label(preview), QStringLiteral("Page 1 of %1+").arg(firstHeld));
    QVERIFY(preview.findChild<QPushButton*>(QStringLiteral("cmdNextPage"))->isEnabled());
    QVERIFY(preview.findChild<QPushButton*>(QStringLiteral("cmdLastPage"))->isEnabled());
    QCOMPARE(preview.document().pages.at(0).items.size(), expected.pages.at(0).items.size());
    QCOMPARE(preview.document().texts(0).first(), QStringLiteral("Stock Listing"));
    // A page already made needs no wait.
    preview.setPage(firstHeld - 1);
    QCOMPARE(preview.currentPage(), firstHeld - 1);

    // A page beyond the first hold: it comes while the layout is still held at the second.
    std::jthread release = letGoLater(first, 50);
    std::jthread safety = letGoLater(second, 15000); // only if the page waited for the end
    const int wanted = firstHeld + 3;
    preview.setPage(wanted);
    const bool waitedForTheEnd = second->opened;
    QCOMPARE(preview.currentPage(), wanted);
    QVERIFY(!preview.isComplete());
    QVERIFY2(!waitedForTheEnd, "the page waited for the layout to end");
    QVERIFY(preview.pageCount() > wanted && preview.pageCount() <= secondHeld);
    QCOMPARE(label(preview), QStringLiteral("Page %1 of %2+").arg(wanted + 1).arg(preview.pageCount()));
    second->let();
    release.join();
    safety.join();

    // The last page waits for the end; then the count is known and written into every page.
    preview.lastPage();
    QVERIFY(preview.isComplete());
    QCOMPARE(preview.currentPage(), expected.pageCount() - 1);
    QCOMPARE(label(preview),
             QStringLiteral("Page %1 of %1").arg(expected.pageCount()));
    QVERIFY(!preview.findChild<QPushButton*>(QStringLiteral("cmdNextPage"))->isEnabled());
    const QString differs = difference(preview.document(), expected);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
    QVERIFY(preview.document().texts(0).contains(QStringLiteral("Page 1 of %1").arg(expected.pageCount())));
}

void tst_Preview::closingMidLayoutStopsTheWorker() {
    const int rows = 20000;
    auto gate = std::make_shared<Gate>(100);
    auto progress = std::make_shared<Progress>();
    auto preview = std::make_unique<ReportPreview>(listing(rows, {gate}, progress), ReportPreview::MessageFn{});
    const OpenOnExit opened{{gate}};
    preview->show();
    QVERIFY(gate->reached.tryAcquire(1, WaitMs));
    QTRY_VERIFY(preview->pageCount() > 0);
    // The worker is let go only after the window began to close.
    std::jthread release = letGoLater(gate, 200);
    preview->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    release.join();
    QVERIFY(!preview->isVisible());
    QVERIFY(!preview->isComplete());
    QVERIFY2(progress->lastRow < 1000, qPrintable(QString::number(progress->lastRow)));
    // Pages handed over before the stop are not delivered to the closed window.
    const int shown = preview->pageCount();
    QCoreApplication::processEvents();
    QCOMPARE(preview->pageCount(), shown);
    QVERIFY(!preview->waitForPage(shown + 5));
    preview.reset();

    // Destroyed while laying out, without closing first.
    auto running = std::make_unique<ReportPreview>(listing(rows, {}, progress), ReportPreview::MessageFn{});
    QTRY_VERIFY(running->pageCount() > 0);
    running.reset();
    QVERIFY(progress->lastRow < rows - 1);
}

void tst_Preview::savingWaitsForEveryPage() {
    const int rows = 600;
    const ReportDocument expected = laidOut(rows);
    auto gate = std::make_shared<Gate>(3 * 35);
    ReportPreview preview(listing(rows, {gate}), {});
    const OpenOnExit opened{{gate}};
    std::jthread release = letGoLater(gate, 50);
    QTemporaryDir dir;
    preview.setPdfPathChooser([&](const QString&) { return dir.filePath(QStringLiteral("listing.pdf")); });
    QVERIFY(preview.savePdf());
    release.join();
    QVERIFY(preview.isComplete());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {dir.filePath(QStringLiteral("listing.pdf"))});
    QVERIFY(info.waitForFinished());
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput())
                .contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(expected.pageCount()))));
    const QString text = testing::pdfText(dir.filePath(QStringLiteral("listing.pdf")));
    QVERIFY(text.contains(QStringLiteral("Page 1 of %1").arg(expected.pageCount())));
    QVERIFY(text.contains(QStringLiteral("Item %1").arg(rows)));
}

QTEST_MAIN(tst_Preview)
#include "tst_Preview.moc"
