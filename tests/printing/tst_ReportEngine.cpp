/*
 * Tests the report engine end to end: reports are built from in-memory DataSets, run into whole
 * ReportDocuments or streamed page by page to a sink, and the resulting pages, PDFs, printer
 * output and preview dialog are checked. The anonymous-namespace helpers build a standard listing
 * report (itemRows, listing), run it (run) and collect the text of named draw items on one page
 * (named); most slots start from that listing and change one part of it. RecordingSink stands in
 * for an output device, so the streaming tests can see the announced page count and every page
 * handed over.
 */
#include "printing/FormatContext.h"
#include "printing/Report.h"
#include "printing/ReportLayout.h"
#include "printing/ReportOutput.h"
#include "printing/ReportPreview.h"
#include "support/PdfText.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace printing;
using data::SqlField;

namespace {

// Rows of (party, item, amount): amounts 1.10, 2.20, ... so sums show exact cents.
DataSet itemRows(const QStringList& parties) {
    DataSet rows({QStringLiteral("PARTY"), QStringLiteral("ITEM"), QStringLiteral("AMOUNT")});
    // Only the count and PARTY values come from the list; ITEM is numbered by position from 1, so
    // identical parties still give distinct items "Item 1", "Item 2" and so on.
    for (int i = 0; i < parties.size(); ++i)
        rows.addRow({SqlField::text(parties.at(i)), SqlField::text(QStringLiteral("Item %1").arg(i + 1)),
                     SqlField::real((i + 1) * 1.1)});
    return rows;
}

// A listing: a page header, headings that repeat on every page, one line per row, a total
// at the end and "Page N of M" in the page footer.
std::unique_ptr<Report> listing(DataSet rows) {
    // Each call returns a new, separately owned report, so a test may change bands, groups or
    // events without touching any other test's report.
    auto report = std::make_unique<Report>();
    report->title = QStringLiteral("Listing");
    report->pageHeader.height = 30;
    report->pageHeader.add(
        ReportItem::label(QStringLiteral("lblTitle"), {0, 0, 300, 20}, QStringLiteral("Stock Listing")));
    // The group is added without a break column, so it spans every row: its header repeats on each
    // page and its footer prints once after the last row. Setting breakColumn splits it per value
    // instead, as the table-alias test shows.
    ReportGroup& lines = report->addGroup(QStringLiteral("Lines"));
    lines.repeatHeader = true;
    lines.header.height = 20;
    lines.header.add(ReportItem::label(QStringLiteral("lblItem"), {0, 0, 100, 16}, QStringLiteral("Item")));
    lines.header.add(
        ReportItem::label(QStringLiteral("lblAmount"), {200, 0, 100, 16}, QStringLiteral("Amount")));
    lines.footer.height = 20;
    lines.footer.add(
        ReportItem::label(QStringLiteral("lblTotal"), {0, 0, 100, 16}, QStringLiteral("Total:")));
    // The footer field sums AMOUNT over the group and formats it with a leading dollar sign, so
    // 100 rows print "$5,555.00".
    ReportItem total = ReportItem::field(QStringLiteral("fdTotal"), {200, 0, 100, 16},
                                         QStringLiteral("AMOUNT"), QStringLiteral("$#,##0.00"));
    total.summary = ReportItem::Summary::Sum;
    lines.footer.add(total);
    report->detail.height = 20;
    report->detail.add(ReportItem::field(QStringLiteral("fdItem"), {0, 0, 150, 16}, QStringLiteral("ITEM")));
    // The detail amount uses the same pattern without the dollar sign and is right-aligned inside
    // its 100-wide box.
    report->detail.add(ReportItem::field(QStringLiteral("fdAmount"), {200, 0, 100, 16},
                                         QStringLiteral("AMOUNT"), QStringLiteral("#,##0.00"), {},
                                         Qt::AlignRight));
    report->pageFooter.height = 20;
    // The page-number item fills %1 with the one-based page number and %2 with the final page
    // count, so the count must be known before the first page is drawn.
    report->pageFooter.add(
        ReportItem::pageNumber(QStringLiteral("lblPage"), {0, 4, 523, 14}, QStringLiteral("Page %1 of %2")));
    // The rows are moved in, so the caller's DataSet is not used after this call.
    report->setData(std::move(rows));
    return report;
}

// A failed run only logs a warning and returns whatever the document holds, so the calling test
// fails on its own page checks rather than here.
ReportDocument run(Report& report) {
    ReportDocument doc;
    QString error;
    if (!report.run(&doc, &error))
        qWarning("report failed: %s", qPrintable(error));
    return doc;
}

// One entry is added per instance of the item on that page, with a wrapped item's lines joined by
// newlines. The list's size therefore counts how often the item printed, and an empty list means
// it did not print on that page.
QStringList named(const ReportDocument& doc, int page, const QString& name) {
    QStringList out;
    for (const DrawItem& d : doc.pages.at(page).items)
        if (d.name == name)
            out << d.lines.join(QLatin1Char('\n'));
    return out;
}

} // namespace

// Each private slot is one test case and is run by QTest in declaration order, each on its own
// report.
class tst_ReportEngine : public QObject {
    Q_OBJECT
private slots:
    void paginatesWithRepeatedHeadingsAndPageCount();
    void pagesLeaveOneByOneWithTheirCount();
    void pageCountFollowsWhatGrowsOrHides();
    void groupBreaksWithSubtotals();
    void columnsNamedAfterTheirTableAlias();
    void reportHeaderOpensTheFirstPage();
    void formatEventChangesOneInstance();
    void longTextWrapsOrIsCut();
    void subReportRowsFollowTheirParent();
    void pdfIsWrittenWholeWithTheMingFaceEmbedded();
    void pdfToAnUnwritablePathLeavesNothing();
    void printerOutputAndItsFailure();
    void previewNavigatesAndSaves();
};

// 100 rows of 20 points each cannot fit on one page, so headings, page labels and the total must
// be checked across several pages.
void tst_ReportEngine::paginatesWithRepeatedHeadingsAndPageCount() {
    QStringList parties;
    for (int i = 0; i < 100; ++i)
        parties << QStringLiteral("P");
    auto report = listing(itemRows(parties));
    const ReportDocument doc = run(*report);

    QVERIFY(doc.pageCount() >= 3);
    // Bottom of the page less the bottom 36 and the 20-high page footer: every other item must end
    // above this line, or it would overlap the footer band.
    const qreal footerTop = doc.pageSize().height() - 36 - 20;
    QStringList items;
    for (int p = 0; p < doc.pageCount(); ++p) {
        QCOMPARE(named(doc, p, QStringLiteral("lblTitle")), QStringList{QStringLiteral("Stock Listing")});
        QCOMPARE(named(doc, p, QStringLiteral("lblItem")), QStringList{QStringLiteral("Item")});
        QCOMPARE(named(doc, p, QStringLiteral("lblPage")),
                 QStringList{QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount())});
        // Only the page label sits inside the footer band; any other item whose bottom passes
        // footerTop (with 0.01 of rounding slack) fails with its own name as the message.
        for (const DrawItem& d : doc.pages.at(p).items)
            if (d.name != QLatin1String("lblPage"))
                QVERIFY2(d.rect.bottom() <= footerTop + 0.01, qPrintable(d.name));
        items << named(doc, p, QStringLiteral("fdItem"));
        // The total prints once, after the last line.
        QCOMPARE(named(doc, p, QStringLiteral("fdTotal")).size(), p + 1 == doc.pageCount() ? 1 : 0);
    }
    // The items gathered over all pages must be exactly the 100 rows in order, so no row is lost
    // or repeated at a page break.
    QCOMPARE(items.size(), 100);
    QCOMPARE(items.first(), QStringLiteral("Item 1"));
    QCOMPARE(items.last(), QStringLiteral("Item 100"));
    // 1.1 + 2.2 + ... + 110 = 1.1 * 5050, exact.
    QCOMPARE(named(doc, doc.pageCount() - 1, QStringLiteral("fdTotal")),
             QStringList{QStringLiteral("$5,555.00")});

    // No rows: one page with its header and footer, no lines and no total.
    auto empty = listing(itemRows({}));
    const ReportDocument none = run(*empty);
    QCOMPARE(none.pageCount(), 1);
    QCOMPARE(named(none, 0, QStringLiteral("lblPage")), QStringList{QStringLiteral("Page 1 of 1")});
    QVERIFY(named(none, 0, QStringLiteral("fdTotal")).isEmpty());
}

namespace {

// Records what a sink is handed; stops after stopAfter pages when set.
struct RecordingSink : printing::PageSink {
    // -2 marks that begin() was never called, so it cannot be mistaken for any page count the
    // engine could announce.
    int announced = -2;
    QList<int> indexes;
    QStringList pageLabels;
    // A negative value accepts every page; a positive one makes page() refuse once that many pages
    // have arrived.
    int stopAfter = -1;
    bool begin(const ReportDocument&, int pageCount) override {
        announced = pageCount;
        return true;
    }
    // Records the index the engine gives each page and the text of its "lblPage" item, with a
    // wrapped label's lines joined by spaces.
    bool page(printing::ReportPage&& page, int index) override {
        indexes << index;
        for (const DrawItem& d : page.items)
            if (d.name == QLatin1String("lblPage"))
                pageLabels << d.lines.join(u' ');
        // With stopAfter 2, page 0 leaves one recorded index and returns true, and page 1 leaves
        // two and returns false, which asks the engine to stop.
        return stopAfter < 0 || indexes.size() < stopAfter;
    }
};

} // namespace

void tst_ReportEngine::pagesLeaveOneByOneWithTheirCount() {
    QStringList parties;
    for (int i = 0; i < 100; ++i)
        parties << QStringLiteral("P");
    auto report = listing(itemRows(parties));
    const ReportDocument whole = run(*report);

    // The count is known before the first page leaves, and every page says it.
    RecordingSink sink;
    QString error;
    // The sink overload of run streams pages as they are laid out instead of filling a
    // ReportDocument.
    QVERIFY2(report->run(sink, &error), qPrintable(error));
    // begin() must receive the same total as the fully laid-out document before any page is handed
    // over.
    QCOMPARE(sink.announced, whole.pageCount());
    QCOMPARE(sink.indexes.size(), whole.pageCount());
    for (int p = 0; p < whole.pageCount(); ++p) {
        QCOMPARE(sink.indexes.at(p), p);
        QCOMPARE(sink.pageLabels.at(p), QStringLiteral("Page %1 of %2").arg(p + 1).arg(whole.pageCount()));
    }

    // A sink that refuses a page stops the layout there.
    RecordingSink stopping;
    stopping.stopAfter = 2;
    // The return value is ignored here; only the pages the sink received matter.
    report->run(stopping, &error);
    QCOMPARE(stopping.indexes, QList<int>({0, 1}));

    // Streamed straight to PDF: the same text as the pages laid out first.
    QTemporaryDir dir;
    int pages = 0;
    // This overload lays out the report and writes it to the PDF in one pass, reporting the number
    // of pages written through the last argument.
    QVERIFY2(printing::ReportOutput::writePdf(*report, dir.filePath(QStringLiteral("s.pdf")), &error, &pages),
             qPrintable(error));
    QCOMPARE(pages, whole.pageCount());
    // The second file is written from the already laid-out document, so comparing the two texts
    // shows that streaming changes nothing on the page.
    QVERIFY(printing::ReportOutput::writePdf(whole, dir.filePath(QStringLiteral("w.pdf")), &error));
    const QString streamed = testing::pdfText(dir.filePath(QStringLiteral("s.pdf")));
    QVERIFY(streamed.contains(QStringLiteral("Page 3 of %1").arg(whole.pageCount())));
    QCOMPARE(streamed, testing::pdfText(dir.filePath(QStringLiteral("w.pdf"))));
}

void tst_ReportEngine::pageCountFollowsWhatGrowsOrHides() {
    // Pages are counted before any is drawn; whatever changes a band's height on the way must
    // change the count too, while bands no value can change are counted by their height.
    struct Shape {
        // Case name, passed to QVERIFY2 as the failure message.
        const char* name;
        // Change applied to a fresh listing before it runs; the first case changes nothing and
        // sets the baseline.
        std::function<void(Report&)> change;
    };
    const QList<Shape> shapes = {
        {"fixed bands", [](Report&) {}},
        {"text that grows",
         [](Report& r) {
             ReportItem* item = r.detail.item(QStringLiteral("fdItem"));
             item->rect.setWidth(20); // "Item 12" takes two lines
             item->canGrow = true;
         }},
        {"rows hidden by the format event",
         [](Report& r) {
             r.detail.onFormat = [](FormatContext& c) {
                 // Row indexes are zero-based, so of the 90 rows only 0, 3, 6 and so on (30 rows)
                 // stay shown.
                 if (c.row().index() % 3 != 0)
                     c.hideSection();
             };
         }},
        {"a band made taller by the format event",
         [](Report& r) {
             r.detail.onFormat = [](FormatContext& c) {
                 // Even-indexed rows get a 45-point detail band instead of the listing's 20
                 // points, so fewer rows fit on each page.
                 if (c.row().index() % 2 == 0)
                     c.section().height = 45;
             };
         }},
        {"a new page after each group",
         [](Report& r) {
             // Breaks on PARTY inside the all-rows Lines group. The 90 rows give parties P0 to
             // P12, and each party footer starts a new page, so the report needs at least 13
             // pages.
             ReportGroup& party = r.addGroup(QStringLiteral("Party"), QStringLiteral("PARTY"));
             party.footer.height = 10;
             party.footer.newPageAfter = true;
             party.footer.add(ReportItem::label(QStringLiteral("lblEnd"), {0, 0, 100, 10}, QStringLiteral("End")));
         }},
    };
    QStringList parties;
    for (int i = 0; i < 90; ++i)
        parties << QStringLiteral("P%1").arg(i / 7);
    // Holds the page count of the first, unchanged shape. Every later shape must differ from it,
    // or the test could pass while the change never reached pagination.
    int plain = 0;
    for (const Shape& shape : shapes) {
        auto report = listing(itemRows(parties));
        shape.change(*report);
        const ReportDocument doc = run(*report);
        if (plain == 0)
            plain = doc.pageCount();
        else
            QVERIFY2(doc.pageCount() != plain, shape.name); // the change does move the pages
        // Each page's label must quote the final count, which shows that the count computed before
        // drawing matched the pages the layout actually produced.
        for (int p = 0; p < doc.pageCount(); ++p)
            QVERIFY2(named(doc, p, QStringLiteral("lblPage")) ==
                         QStringList{QStringLiteral("Page %1 of %2").arg(p + 1).arg(doc.pageCount())},
                     qPrintable(QStringLiteral("%1, page %2: %3")
                                    .arg(QLatin1String(shape.name))
                                    .arg(p + 1)
                                    .arg(named(doc, p, QStringLiteral("lblPage")).join(u','))));
    }
}

void tst_ReportEngine::groupBreaksWithSubtotals() {
    // Two levels: region, then party; rows arrive sorted as a query would order them.
    DataSet rows({QStringLiteral("REGION"), QStringLiteral("PARTY"), QStringLiteral("AMOUNT")});
    // Rows are already ordered by region and then party, because breaks happen whenever the break
    // column's value changes from one row to the next.
    const QList<std::tuple<const char*, const char*, double>> data = {{"East", "A", 1.5}, {"East", "A", 2.25},
                                                                      {"East", "B", 10},  {"West", "B", 4},
                                                                      {"West", "C", 0.1}, {"West", "C", 0.2}};
    for (const auto& [region, party, amount] : data)
        rows.addRow({SqlField::text(QString::fromLatin1(region)), SqlField::text(QString::fromLatin1(party)),
                     SqlField::real(amount)});
    Report report;
    ReportGroup& region = report.addGroup(QStringLiteral("Region"), QStringLiteral("REGION"));
    region.header.height = 12;
    region.header.add(
        ReportItem::field(QStringLiteral("fdRegion"), {0, 0, 100, 12}, QStringLiteral("REGION")));
    region.footer.height = 12;
    ReportItem regionSum = ReportItem::field(QStringLiteral("fdRegionSum"), {0, 0, 100, 12},
                                             QStringLiteral("AMOUNT"), QStringLiteral("0.00"));
    regionSum.summary = ReportItem::Summary::Sum;
    region.footer.add(regionSum);
    ReportGroup& party = report.addGroup(QStringLiteral("Party"), QStringLiteral("PARTY"));
    party.header.height = 12;
    party.header.add(ReportItem::field(QStringLiteral("fdParty"), {0, 0, 100, 12}, QStringLiteral("PARTY")));
    party.footer.height = 12;
    // A copy keeps the sum, the format and the box; only the name changes. Placed in the party
    // footer, it sums each party: East A gives 1.50 + 2.25 = 3.75.
    ReportItem partySum = regionSum;
    partySum.name = QStringLiteral("fdPartySum");
    party.footer.add(partySum);
    ReportItem count =
        ReportItem::field(QStringLiteral("fdCount"), {100, 0, 50, 12}, QStringLiteral("AMOUNT"));
    // Counts the rows of the group, printed without a format: "2" for East A and "1" for East B.
    count.summary = ReportItem::Summary::Count;
    party.footer.add(count);
    report.detail.height = 12;
    ReportItem running = regionSum;
    running.name = QStringLiteral("fdRunning");
    // A running sum shows the total so far on every detail line and starts again at each Region
    // break, so West's first line shows 4.00, not 17.75.
    running.runningSummary = true;
    running.summaryGroup = QStringLiteral("Region");
    report.detail.add(running);
    ReportItem grand = regionSum;
    grand.name = QStringLiteral("fdGrand");
    // Report scope sums every row whatever group it sits in: 1.5 + 2.25 + 10 + 4 + 0.1 + 0.2 =
    // 18.05.
    grand.summaryScope = ReportItem::SummaryScope::Report;
    report.reportFooter.height = 12;
    report.reportFooter.add(grand);
    report.setData(rows);

    const ReportDocument doc = run(report);
    QCOMPARE(doc.pageCount(), 1);
    const QStringList expected = {"East",  "A",    "1.50",  "3.75", "3.75", "2",    "B",    "13.75",
                                  "10.00", "1",    "13.75", "West", "B",    "4.00", "4.00", "1",
                                  "C",     "4.10", "4.30",  "0.30", "2",    "4.30", "18.05"};
    // Traced: East, A, running 1.50 and 3.75, A footer 3.75 and 2, B, running 13.75, B footer
    // 10.00 and 1, East footer 13.75, then the same for West ending with 4.30, and the grand total
    // 18.05.
    QCOMPARE(doc.texts(0), expected);
}

void tst_ReportEngine::columnsNamedAfterTheirTableAlias() {
    // Rows whose columns the database named "a.PARTY": groups, fields and sums still find them.
    DataSet rows({QStringLiteral("a.PARTY"), QStringLiteral("b.ITEM"), QStringLiteral("b.AMOUNT")});
    rows.addRow({SqlField::text(QStringLiteral("P1")), SqlField::text(QStringLiteral("Item 1")),
                 SqlField::real(1.1)});
    rows.addRow({SqlField::text(QStringLiteral("P2")), SqlField::text(QStringLiteral("Item 2")),
                 SqlField::real(2.2)});
    // Lookup ignores case and also matches the part after a table alias, so "party" finds
    // "a.PARTY"; "MOUNT" is only a tail of "AMOUNT" and finds nothing.
    QCOMPARE(rows.columnIndex(QStringLiteral("party")), 0);
    QCOMPARE(rows.columnIndex(QStringLiteral("b.amount")), 2);
    QCOMPARE(rows.columnIndex(QStringLiteral("MOUNT")), -1);
    auto report = listing(rows);
    // Breaking the Lines group on PARTY turns its single total into one total per party: $1.10 for
    // P1 and $2.20 for P2.
    report->groups.first().breakColumn = QStringLiteral("PARTY");
    const ReportDocument doc = run(*report);
    QCOMPARE(named(doc, 0, QStringLiteral("fdItem")), QStringList({"Item 1", "Item 2"}));
    QCOMPARE(named(doc, 0, QStringLiteral("fdTotal")), QStringList({"$1.10", "$2.20"}));
}

void tst_ReportEngine::reportHeaderOpensTheFirstPage() {
    QStringList parties;
    for (int i = 0; i < 60; ++i)
        parties << QStringLiteral("P");
    auto report = listing(itemRows(parties));
    report->reportHeader.height = 40;
    report->reportHeader.add(
        ReportItem::label(QStringLiteral("lblHeading"), {0, 0, 300, 20}, QStringLiteral("Heading")));
    const ReportDocument doc = run(*report);
    QVERIFY(doc.pageCount() > 1);
    const DrawItem* heading = doc.find(0, QStringLiteral("lblHeading"));
    const DrawItem* title = doc.find(0, QStringLiteral("lblTitle"));
    QVERIFY(heading && title);
    // The report header takes the top of the first page, pushing the page header down by its
    // 40-point height; from page 2 onward the page header sits at the top margin again.
    QCOMPARE(heading->rect.top(), report->margins.top());
    QCOMPARE(title->rect.top(), report->margins.top() + 40);
    QVERIFY(!doc.find(1, QStringLiteral("lblHeading")));
    QCOMPARE(doc.find(1, QStringLiteral("lblTitle"))->rect.top(), report->margins.top());
}

void tst_ReportEngine::formatEventChangesOneInstance() {
    auto report = listing(itemRows({"A", "A", "A", "A"}));
    // Empty the amount of even lines, hide the third line altogether.
    report->detail.onFormat = [](FormatContext& c) {
        // Indexes are zero-based, so rows 1 and 3 (Item 2 and Item 4) lose their amount, while row
        // 2 (Item 3) is hidden.
        if (c.row().index() % 2 == 1)
            c.setText(QStringLiteral("fdAmount"), QString());
        if (c.row().index() == 2)
            c.hideSection();
    };
    const ReportDocument doc = run(*report);
    QCOMPARE(named(doc, 0, QStringLiteral("fdItem")), (QStringList{"Item 1", "Item 2", "Item 4"}));
    QCOMPARE(named(doc, 0, QStringLiteral("fdAmount")), (QStringList{"1.10", "", ""}));
    // A summary still counts every row, shown or not.
    QCOMPARE(named(doc, 0, QStringLiteral("fdTotal")), QStringList{QStringLiteral("$11.00")});
}

void tst_ReportEngine::longTextWrapsOrIsCut() {
    const QString longText =
        QStringLiteral("A very long description of a product that cannot possibly fit in one line "
                       "of a narrow column, repeated: ")
            .repeated(3);
    DataSet rows({QStringLiteral("DESC"), QStringLiteral("NOTE")});
    rows.addRow({SqlField::text(longText), SqlField::text(longText)});
    rows.addRow({SqlField::text(QStringLiteral("Short")), SqlField::text(QStringLiteral("Short"))});
    Report report;
    report.detail.height = 14;
    ReportItem grow = ReportItem::field(QStringLiteral("fdDesc"), {0, 0, 150, 14}, QStringLiteral("DESC"));
    grow.canGrow = true;
    report.detail.add(grow);
    // Starts 2 points below fdDesc's box, a gap the layout must keep when fdDesc grows.
    report.detail.add(
        ReportItem::label(QStringLiteral("lblBelow"), {0, 16, 150, 12}, QStringLiteral("below")));
    // Overrides the 14 set above: the detail band is 30 high, enough for fdNote's 28-high box.
    report.detail.height = 30;
    // Fixed 28-point box without canGrow: text that does not fit is cut and the last line kept is
    // elided.
    ReportItem cut = ReportItem::field(QStringLiteral("fdNote"), {160, 0, 150, 28}, QStringLiteral("NOTE"));
    report.detail.add(cut);
    ReportItem single =
        ReportItem::field(QStringLiteral("fdSingle"), {320, 0, 80, 14}, QStringLiteral("NOTE"));
    // Without word wrap the text stays on one line and is elided to the 80-point width.
    single.wordWrap = false;
    report.detail.add(single);
    report.setData(rows);
    const ReportDocument doc = run(report);

    const auto items = doc.pages.at(0).items;
    QList<const DrawItem*> desc, note, one, below;
    // Sorts the draw items into lists by name; any item not named here, which leaves only
    // fdSingle, goes to one.
    for (const DrawItem& d : items)
        (d.name == QLatin1String("fdDesc")     ? desc
         : d.name == QLatin1String("fdNote")   ? note
         : d.name == QLatin1String("lblBelow") ? below
                                               : one)
            << &d;
    QCOMPARE(desc.size(), 2);
    // Growing: every word is there, over several lines, and the next line starts below it.
    QVERIFY(desc[0]->lines.size() > 3);
    QCOMPARE(desc[0]->lines.join(QLatin1Char(' ')).simplified(), longText.simplified());
    // What lies below a growing text moves down with it, and so does the next line.
    QVERIFY(below[0]->rect.top() >= desc[0]->lineRects.last().bottom() + 2 - 0.01);
    QVERIFY(desc[1]->rect.top() >= below[0]->rect.bottom() - 0.01);
    // The short row does not grow, so lblBelow keeps its 16-point offset from the row's top.
    QCOMPARE(below[1]->rect.top() - desc[1]->rect.top(), 16.0);
    QCOMPARE(desc[1]->lines, QStringList{QStringLiteral("Short")});
    // Cut: only the lines that fit the box, the last one marked, nothing below the box.
    QCOMPARE(note[0]->rect.height(), 28.0);
    // At most two lines of the default font fit in 28 points.
    QVERIFY(note[0]->lines.size() >= 1 && note[0]->lines.size() <= 2);
    QVERIFY(note[0]->lines.last().endsWith(QChar(0x2026)));
    QVERIFY(note[0]->lineRects.last().bottom() <= note[0]->rect.bottom() + 0.01);
    QVERIFY(one[0]->lines.size() == 1 && one[0]->lines[0].endsWith(QChar(0x2026)));
    // Re-eliding each line to 150 leaves it unchanged, so no kept line is wider than that width at
    // the default font.
    for (const QString& line : note[0]->lines + one[0]->lines)
        QVERIFY(ReportLayout::elide(line, ReportFont(), 150) == line);
}

void tst_ReportEngine::subReportRowsFollowTheirParent() {
    // Parties, each with its own lines from a sub-report whose rows depend on the party.
    DataSet parties({QStringLiteral("PARTY")});
    for (const char* p : {"A", "B", "C"})
        parties.addRow({SqlField::text(QString::fromLatin1(p))});
    // Shared, because the item keeps the sub-report and runs it again for every parent row.
    auto sub = std::make_shared<Report>();
    sub->detail.height = 12;
    sub->detail.add(ReportItem::field(QStringLiteral("fdLine"), {0, 0, 200, 12}, QStringLiteral("LINE")));
    sub->reportFooter.height = 12;
    ReportItem subTotal = ReportItem::field(QStringLiteral("fdSubTotal"), {0, 0, 200, 12},
                                            QStringLiteral("AMOUNT"), QStringLiteral("0.00"));
    subTotal.summary = ReportItem::Summary::Sum;
    subTotal.summaryScope = ReportItem::SummaryScope::Report;
    sub->reportFooter.add(subTotal);

    Report report;
    report.detail.height = 40;
    report.detail.add(ReportItem::field(QStringLiteral("fdParty"), {0, 0, 100, 12}, QStringLiteral("PARTY")));
    report.detail.add(ReportItem::subReportAt(
        QStringLiteral("subLines"), {20, 12, 300, 16}, sub, [](Report& s, const RowView& parent) {
            const QString party = parent.value(QStringLiteral("PARTY")).toString();
            DataSet lines({QStringLiteral("LINE"), QStringLiteral("AMOUNT")});
            const int n = party == QLatin1String("B") ? 0 : 30;
            for (int i = 1; i <= n; ++i)
                lines.addRow({SqlField::text(party + QString::number(i)), SqlField::integer(i)});
            s.setData(lines);
        }));
    // Sits below the 16-high sub-report box, so it prints only after every sub-report line, even
    // when those lines run onto a following page.
    report.detail.add(ReportItem::label(QStringLiteral("lblEnd"), {0, 28, 100, 12}, QStringLiteral("end")));
    report.setData(parties);
    const ReportDocument doc = run(report);

    QStringList all;
    for (int p = 0; p < doc.pageCount(); ++p)
        all << doc.texts(p);
    QVERIFY(doc.pageCount() >= 2); // 60 sub-report lines do not fit one page
    QStringList expected{"A"};
    for (int i = 1; i <= 30; ++i)
        expected << QStringLiteral("A%1").arg(i);
    expected << "465.00"
             << "end"
             << "B"
             << "0.00"
             << "end"
             << "C";
    for (int i = 1; i <= 30; ++i)
        expected << QStringLiteral("C%1").arg(i);
    expected << "465.00"
             << "end";
    QCOMPARE(all, expected);
    const DrawItem* line = doc.find(0, QStringLiteral("fdLine"));
    // Sub-report items are placed relative to the sub-report's box: 20 to the right of the
    // detail's left edge at 36.
    QVERIFY(line && qFuzzyCompare(line->rect.left(), 36.0 + 20));
}

void tst_ReportEngine::pdfIsWrittenWholeWithTheMingFaceEmbedded() {
    QTemporaryDir dir;
    auto report = listing(itemRows({"A"}));
    report->pageHeader.add(ReportItem::label(QStringLiteral("lblChinese"), {300, 0, 200, 20},
                                             QStringLiteral("大興貿易有限公司"), ReportFont::ming(12)));
    const ReportDocument doc = run(*report);
    const QString path = dir.filePath(QStringLiteral("listing.pdf"));
    // A file with other content already sits at the target, and writePdf must replace it.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an older file");
    old.close();
    QString error;
    QVERIFY2(ReportOutput::writePdf(doc, path, &error), qPrintable(error));
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // Every PDF starts with this signature, so the old content must be fully gone.
    QVERIFY(pdf.read(5) == "%PDF-");
    const QString text = testing::pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Stock Listing")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("大興貿易有限公司")));
    QVERIFY(text.contains(QStringLiteral("Page 1 of 1")));
    QVERIFY(text.contains(QStringLiteral("$1.10")));
    // The Ming font must be embedded, under a font name containing "UMing"; on failure the message
    // lists the fonts the file does embed.
    QVERIFY2(testing::pdfEmbeds(path, QStringLiteral("UMing")), qPrintable(testing::pdfFonts(path)));
    // Only the target file remains in the folder, so nothing else written during the save is left
    // behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("listing.pdf")});
}

void tst_ReportEngine::pdfToAnUnwritablePathLeavesNothing() {
    QTemporaryDir dir;
    auto report = listing(itemRows({"A"}));
    const ReportDocument doc = run(*report);
    QString error;
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/folder/out.pdf"));
    // Missing folders are not created; the write fails and reports why through the error string.
    QVERIFY(!ReportOutput::writePdf(doc, missingFolder, &error));
    QVERIFY(error.contains(QStringLiteral("cannot be written")));
    QVERIFY(!QFile::exists(missingFolder));
    // A folder in the way: refused, and the folder is left as it was.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
    error.clear();
    QVERIFY(!ReportOutput::writePdf(doc, dir.filePath(QStringLiteral("taken.pdf")), &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("taken.pdf")});

    // Streamed, the failure says which side failed: the file, or the report's own rows.
    using Reason = printing::ReportFailure::Reason;
    // streamPdf returns a result that converts to false on failure and carries a failure reason
    // and a message instead of an out-parameter.
    const printing::ReportResult<int> unwritable = ReportOutput::streamPdf(*report, missingFolder);
    QVERIFY(!unwritable);
    QCOMPARE(unwritable.failure().reason, Reason::WriteFailed);
    QVERIFY2(unwritable.message().contains(QStringLiteral("cannot be written")), qPrintable(unwritable.message()));
    auto unread = listing({});
    unread->setQuery(QStringLiteral("select * from NO_SUCH_TABLE")); // no data file is open here
    const QString never = dir.filePath(QStringLiteral("never.pdf"));
    const printing::ReportResult<int> refused = ReportOutput::streamPdf(*unread, never);
    QVERIFY(!refused);
    // The rows could not be read, so the report itself refused before any file was touched.
    QCOMPARE(refused.failure().reason, Reason::ReportRefused);
    QVERIFY2(refused.message().startsWith(QStringLiteral("The report cannot be prepared: ")),
             qPrintable(refused.message()));
    QVERIFY(!QFile::exists(never));
}

void tst_ReportEngine::printerOutputAndItsFailure() {
    QTemporaryDir dir;
    auto report = listing(itemRows({"A", "B"}));
    const ReportDocument doc = run(*report);
    // A printer that writes a file stands in for a real one.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printed.pdf")));
    QString error;
    QVERIFY2(ReportOutput::print(doc, printer, &error), qPrintable(error));
    const QString text = testing::pdfText(dir.filePath(QStringLiteral("printed.pdf")));
    // $3.30 is the listing total of 1.10 + 2.20, so the whole document, including its last line,
    // reached the printer.
    QVERIFY2(text.contains(QStringLiteral("Item 2")) && text.contains(QStringLiteral("$3.30")),
             qPrintable(text));

    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/printed.pdf")));
    // A file printer whose output folder does not exist cannot start, and print reports it with
    // this exact message.
    QVERIFY(!ReportOutput::print(doc, broken, &error));
    QCOMPARE(error, QStringLiteral("The printer could not be started."));
}

void tst_ReportEngine::previewNavigatesAndSaves() {
    QStringList parties;
    for (int i = 0; i < 100; ++i)
        parties << QStringLiteral("P");
    auto report = listing(itemRows(parties));
    report->title = QStringLiteral("Quel Wholesale 3.0 - Print Quotation");
    QStringList messages;
    // The callback collects every message the preview would show the user, so the test can count
    // errors.
    ReportPreview preview(run(*report), [&](const QString& m) { messages << m; });
    QCOMPARE(preview.windowTitle(), QStringLiteral("Quel Wholesale 3.0 - Print Quotation"));
    QVERIFY(preview.isModal());
    const int pages = preview.pageCount();
    QVERIFY(pages >= 3);
    // Controls are found by object name, so renaming them in the preview breaks these lookups.
    auto* next = preview.findChild<QPushButton*>(QStringLiteral("cmdNextPage"));
    auto* last = preview.findChild<QPushButton*>(QStringLiteral("cmdLastPage"));
    auto* label = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
    QVERIFY(next && last && label);
    next->click();
    QCOMPARE(preview.currentPage(), 1);
    QCOMPARE(label->text(), QStringLiteral("Page 2 of %1").arg(pages));
    last->click();
    QCOMPARE(preview.currentPage(), pages - 1);
    QVERIFY(!next->isEnabled());
    // A page past the end is clamped to the last page rather than refused.
    preview.setPage(pages + 5);
    QCOMPARE(preview.currentPage(), pages - 1);
    const QSize small = preview.findChild<QWidget*>(QStringLiteral("pageView"))->size();
    // Zoom scales the page widget: doubling it doubles its width, within one pixel of rounding.
    preview.setZoom(2.0);
    QVERIFY(qAbs(preview.findChild<QWidget*>(QStringLiteral("pageView"))->size().width() -
                 small.width() * 2) <= 1);

    // Keys, whatever has the focus: PgUp/PgDn, Home/End, Ctrl+plus/minus; the fits follow the window.
    preview.resize(700, 600);
    preview.show();
    QApplication::setActiveWindow(&preview);
    QVERIFY(QTest::qWaitForWindowActive(&preview));
    QTest::keyClick(&preview, Qt::Key_Home);
    QCOMPARE(preview.currentPage(), 0);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QTest::keyClick(&preview, Qt::Key_PageDown);
    QTest::keyClick(&preview, Qt::Key_PageUp);
    QCOMPARE(preview.currentPage(), 1);
    QTest::keyClick(&preview, Qt::Key_End);
    QCOMPARE(preview.currentPage(), pages - 1);
    preview.setZoom(1.0);
    QTest::keyClick(&preview, Qt::Key_Plus, Qt::ControlModifier);
    // Each Ctrl+plus or Ctrl+minus steps the zoom by 0.25: 1.0 goes to 1.25, and two steps down
    // give 0.75.
    QCOMPARE(preview.zoom(), 1.25);
    QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(&preview, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(preview.zoom(), 0.75);
    auto* scroll = preview.findChild<QScrollArea*>(QStringLiteral("scrPage"));
    QWidget* page = preview.findChild<QWidget*>(QStringLiteral("pageView"));
    preview.fitWidth();
    // Fit-width fills the viewport's width, leaving less than 40 pixels unused.
    QVERIFY(page->width() <= scroll->viewport()->width() && page->width() > scroll->viewport()->width() - 40);
    preview.fitPage();
    QVERIFY(page->height() <= scroll->viewport()->height() && page->width() <= scroll->viewport()->width());
    const int fitted = page->height();
    // Fit-page stays in force after the call, so a taller window gives a taller page without
    // calling fitPage again.
    preview.resize(700, 900);
    QVERIFY(page->height() > fitted);
    preview.hide();

    // The proposal: the subject (else the title) and the date, in the folder last saved to.
    QTemporaryDir dir;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // With no subject, the title is used with its spaces replaced by underscores, followed by
    // today's date and ".pdf".
    QCOMPARE(QFileInfo(preview.proposedPdfPath()).fileName(),
             QStringLiteral("Quel_Wholesale_3.0_-_Print_Quotation-%1.pdf").arg(today));
    QString offered;
    preview.setPdfPathChooser([&](const QString& proposed) {
        offered = proposed;
        // Returns a path without an extension; the test later reads "saved.pdf", so the extension
        // is added on save.
        return dir.filePath(QStringLiteral("saved"));
    });
    QVERIFY(preview.savePdf());
    // After a save, the proposed folder becomes the one last saved to.
    QCOMPARE(QFileInfo(preview.proposedPdfPath()).absolutePath(), QFileInfo(dir.filePath("x")).absolutePath());
    auto subject = listing(itemRows({QStringLiteral("P")}));
    subject->title = QStringLiteral("QuelData.mdb");
    subject->subject = QStringLiteral("QT000012");
    ReportPreview second(run(*subject), {});
    // A new preview proposes in the same folder and names the file after the subject, not the
    // title.
    QCOMPARE(second.proposedPdfPath(), dir.filePath(QStringLiteral("QT000012-%1.pdf").arg(today)));
    second.setPdfPathChooser([](const QString& proposed) { return proposed; });
    QVERIFY(second.savePdf());
    QProcess info;
    // pdfinfo must be installed for this check; the PDF's Title metadata must be the subject.
    info.start(QStringLiteral("pdfinfo"), {second.proposedPdfPath()});
    QVERIFY(info.waitForFinished());
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Title:\\s+QT000012\n")));
    QVERIFY(testing::pdfText(dir.filePath(QStringLiteral("saved.pdf")))
                .contains(QStringLiteral("Page %1 of %1").arg(pages)));
    QVERIFY(messages.isEmpty());
    preview.setPdfPathChooser([&](const QString&) { return dir.filePath(QStringLiteral("missing/x.pdf")); });
    // An unwritable path fails and reports exactly one message, which says the file cannot be
    // written.
    QVERIFY(!preview.savePdf());
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().contains(QStringLiteral("cannot be written")));
    // Cancelling the chooser or the print dialog does nothing and says nothing.
    preview.setPdfPathChooser([](const QString&) { return QString(); });
    QVERIFY(!preview.savePdf());
    // A dialog returning false stands for the user cancelling it.
    preview.setPrinterDialog([](QPrinter&) { return false; });
    QVERIFY(!preview.printDocument());
    QCOMPARE(messages.size(), 1);
}

// QTEST_MAIN creates the application object the preview's widgets need before the tests run.
QTEST_MAIN(tst_ReportEngine)
#include "tst_ReportEngine.moc"
