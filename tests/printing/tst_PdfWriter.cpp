// The program's PDF writer against Qt's engine drawing the same pages through the painter: the
// pages must rasterise to the same pixels and read as the same text.
#include "printing/ReportOutput.h"
#include "support/PdfText.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace printing;

namespace {

// A text item as layout makes one: its lines stacked from the box's top, each lineHeight high.
DrawItem text(const QRectF& box, const QStringList& lines, const ReportFont& font = {},
              Qt::Alignment alignment = Qt::AlignLeft, bool clip = false, qreal lineHeight = 12) {
    // Each line's rect comes from the box: line i starts at top + i * lineHeight, so the box at
    // 140 with two lines gives line rects starting at 140 and 152.
    DrawItem d;
    d.kind = DrawItem::Kind::Text;
    d.rect = box;
    d.lines = lines;
    for (int i = 0; i < lines.size(); ++i)
        d.lineRects << QRectF(box.left(), box.top() + i * lineHeight, box.width(), lineHeight);
    d.font = font;
    d.alignment = alignment;
    d.clip = clip;
    return d;
}

// Takes the item by value and returns the changed copy, so a text(...) call can be wrapped inline.
DrawItem named(DrawItem item, const QString& name) {
    item.name = name;
    return item;
}

DrawItem stroke(DrawItem::Kind kind, const QRectF& rect, qreal width) {
    // Only kind, rect and line width are set; the font, lines and alignment keep their defaults.
    DrawItem d;
    d.kind = kind;
    d.rect = rect;
    d.lineWidth = width;
    return d;
}

ReportFont face(qreal size, bool bold = false, bool italic = false, bool ming = false) {
    // Italic is applied after either constructor, so any face can be made italic.
    ReportFont f = ming ? ReportFont::ming(size, bold) : ReportFont::sized(size, bold);
    f.italic = italic;
    return f;
}

ReportDocument document(const QList<QList<DrawItem>>& pages,
                        QPageLayout::Orientation orientation = QPageLayout::Portrait) {
    ReportDocument doc;
    doc.title = QStringLiteral("Pages");
    // Every page is A4 with margins of 20 on each side; only the orientation varies between rows.
    doc.layout = QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(20, 20, 20, 20));
    for (const QList<DrawItem>& items : pages)
        doc.pages << ReportPage{items};
    return doc;
}

QImage rasterise(const QString& pdf, int page, int dpi) {
    // The output name carries the page and dpi, so rasterisations in one directory do not
    // overwrite each other.
    const QString out = pdf + QStringLiteral("-%1-%2").arg(page).arg(dpi);
    QProcess poppler;
    // -f and -l name the same page, so only that page is rendered; -singlefile writes out + ".png"
    // without a page suffix.
    poppler.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                   QStringLiteral("-l"), QString::number(page), QStringLiteral("-png"),
                   QStringLiteral("-singlefile"), pdf, out});
    // A timeout of 60 seconds or a nonzero exit gives a null image; a null image of ours then
    // fails the size check in differing.
    if (!poppler.waitForFinished(60000) || poppler.exitCode() != 0)
        return {};
    // Both rasterisations are converted to RGB32, so pixels compare in one format whatever the PNG
    // held.
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Different sizes give -1 rather than a count, so any result but 0 fails the caller's check.
int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class tst_PdfWriter : public QObject {
    Q_OBJECT
private slots:
    void pagesLookAsQtDrawsThem_data();
    void pagesLookAsQtDrawsThem();
    void textReadsBackWithFontsEmbedded();
    void unwritableFileFailsAndLeavesNothing();
};

void tst_PdfWriter::pagesLookAsQtDrawsThem_data() {
    QTest::addColumn<ReportDocument>("doc");
    // Latin and CJK in one line, so one line is drawn with more than one font.
    const QString mixed = QStringLiteral("Golden Dragon 金龍有限公司 Ltd.");
    QTest::newRow("aligned faces") << document({{
        text({36, 40, 300, 24}, {QStringLiteral("Quelmara Trading Co. Ltd.")}, face(13, true), Qt::AlignRight, false, 24),
        text({36, 70, 200, 12}, {QStringLiteral("Left 0123456789")}),
        text({36, 82, 200, 12}, {QStringLiteral("Right $1,234.56")}, face(9), Qt::AlignRight),
        text({36, 94, 200, 12}, {QStringLiteral("Centred")}, face(8.5, true), Qt::AlignHCenter),
        text({36, 106, 200, 12}, {QStringLiteral("Note in italics, fi ff")}, face(9, false, true)),
        text({36.3, 118.7, 177.1, 12.4}, {QStringLiteral("Off the grid")}, face(10.5), Qt::AlignRight),
        text({36, 140, 200, 36}, {QStringLiteral("Two lines"), QStringLiteral("of text")}, face(9), Qt::AlignLeft),
    }});
    QTest::newRow("mixed scripts") << document({{
        text({36, 40, 300, 14}, {mixed}, face(10.5)),
        text({36, 54, 300, 14}, {QStringLiteral("明星製造廠")}, face(10.5, false, false, true)),
        text({36, 68, 300, 14}, {mixed}, face(9, true), Qt::AlignRight),
        text({36, 82, 300, 14}, {mixed}, face(9, false, true), Qt::AlignHCenter),
        text({36, 96, 300, 14}, {mixed}, face(10.5, true, true, true)),
    }});
    // Lines higher than their box, wider than their box, and a page number that may reach out.
    QTest::newRow("clipped") << document({{
        text({36, 40, 120, 6}, {QStringLiteral("Lower than a line")}, face(9), Qt::AlignLeft, true),
        text({36, 60, 50, 12}, {QStringLiteral("Much wider than the box")}, face(9), Qt::AlignRight),
        text({36, 80, 50, 12}, {QStringLiteral("Much wider than the box")}, face(9), Qt::AlignHCenter),
        text({200, 800, 195, 12}, {QStringLiteral("Page 1 of 3")}, face(8), Qt::AlignHCenter, true),
        stroke(DrawItem::Kind::Line, {36, 100, 300, 0}, 0.75),
        text({36, 104, 300, 12}, {QStringLiteral("After a clip the pen is set again")}),
        stroke(DrawItem::Kind::Line, {36, 118, 300, 0}, 0.75),
    }});
    // The underline is set on the font, not drawn as a stroke.
    ReportFont underlined = face(9);
    underlined.underline = true;
    QTest::newRow("underlined") << document({{
        text({36, 40, 200, 24}, {QStringLiteral("Underlined"), QStringLiteral("twice 金龍")}, underlined),
        text({36, 70, 200, 12}, {QStringLiteral("Right")}, underlined, Qt::AlignRight),
        stroke(DrawItem::Kind::Line, {36, 90, 300, 90}, 0.75),
    }});
    QTest::newRow("spaces and empty lines") << document({{
        text({36, 40, 200, 12}, {QStringLiteral("Trailing   ")}, face(9), Qt::AlignRight),
        text({36, 52, 200, 12}, {QStringLiteral("   Leading")}, face(9), Qt::AlignHCenter),
        text({36, 64, 200, 36}, {QString(), QStringLiteral("   "), QStringLiteral("After\rreturn")}),
    }});
    QTest::newRow("strokes") << document({{
        stroke(DrawItem::Kind::Box, {36, 36, 250, 124}, 0.75),
        stroke(DrawItem::Kind::Line, {36.5, 170.25, 520, 170.25}, 0.5),
        stroke(DrawItem::Kind::Line, {36, 180, 36, 300}, 2),
        stroke(DrawItem::Kind::Box, {100.1, 200.2, 30.3, 40.4}, 1.25),
        stroke(DrawItem::Kind::Line, {410, 183, 486, 183}, 0.5),
        stroke(DrawItem::Kind::Line, {410, 186, 486, 186}, 0.5),
    }});
    // A named text met again as it was is copied from its last drawing; a copied clip still
    // resets the pen, and the same name elsewhere or with other text is drawn anew.
    const QList<DrawItem> repeated = {
        stroke(DrawItem::Kind::Line, {36, 36, 300, 36}, 2),
        named(text({36, 40, 120, 6}, {QStringLiteral("Lower than a line")}, face(9), Qt::AlignLeft, true),
              QStringLiteral("lblNote")),
        stroke(DrawItem::Kind::Line, {36, 50, 300, 50}, 2),
        named(text({36, 60, 200, 12}, {QStringLiteral("Customer")}, face(9), Qt::AlignRight),
              QStringLiteral("lblCustomer")),
        stroke(DrawItem::Kind::Line, {36, 74, 300, 74}, 0.5),
    };
    // Every row has the same name; on page two, "Golden Dragon" at another height and "Harbour
    // Lamps" at 104 test the same name elsewhere and with other text.
    const auto row = [](qreal y, const QString& value) {
        return named(text({36, y, 200, 12}, {value}, face(9)), QStringLiteral("txtName"));
    };
    // Page two starts with page one's items as they were, so those are the ones met again.
    QTest::newRow("pages repeating items") << document(
        {repeated + QList<DrawItem>{row(80, QStringLiteral("Golden Dragon"))},
         repeated + QList<DrawItem>{row(80, QStringLiteral("Golden Dragon")), row(92, QStringLiteral("Golden Dragon")),
                                    row(104, QStringLiteral("Harbour Lamps")),
                                    stroke(DrawItem::Kind::Line, {36, 118, 300, 118}, 0.75)}});
    QTest::newRow("pages, landscape") << document(
        {{text({36, 40, 300, 12}, {QStringLiteral("First page")})},
         {},
         {text({700, 540, 100, 12}, {QStringLiteral("Third page 金")}, face(9), Qt::AlignRight),
          stroke(DrawItem::Kind::Line, {36, 550, 806, 550}, 0.75)}},
        QPageLayout::Landscape);
}

void tst_PdfWriter::pagesLookAsQtDrawsThem() {
    QFETCH(ReportDocument, doc);
    // The temporary directory holds both PDFs and their PNGs and is removed when the test ends.
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.pdf")), qt = dir.filePath(QStringLiteral("qt.pdf"));
    QString error;
    QVERIFY2(ReportOutput::writePdf(doc, ours, &error), qPrintable(error));
    // The same document is written a second time with PdfEngine::Qt, whose output is the
    // reference.
    QVERIFY2(ReportOutput::writePdf(doc, qt, &error, PdfEngine::Qt), qPrintable(error));
    // Pages are counted from 1, as pdftoppm counts them, and each is compared at both 96 and 300
    // dpi.
    for (int page = 1; page <= doc.pageCount(); ++page)
        for (int dpi : {96, 300}) {
            const QImage expected = rasterise(qt, page, dpi);
            QVERIFY(!expected.isNull());
            const int n = differing(rasterise(ours, page, dpi), expected);
            QVERIFY2(n == 0, qPrintable(QStringLiteral("page %1 at %2 dpi: %3 pixels differ").arg(page).arg(dpi).arg(n)));
        }
    // The extracted text must match too, not just the pixels.
    QCOMPARE(testing::pdfText(ours), testing::pdfText(qt));
}

void tst_PdfWriter::textReadsBackWithFontsEmbedded() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    ReportDocument doc = document({{text({36, 40, 300, 14}, {QStringLiteral("Golden Dragon 金龍有限公司")}, face(10.5))},
                                   {text({36, 40, 300, 14}, {QStringLiteral("(Page two) 100%")})}});
    // pdfinfo is expected to give this subject as the Title, not the document's title "Pages".
    doc.subject = QStringLiteral("ST000123");
    QString error;
    QVERIFY2(ReportOutput::writePdf(doc, path, &error), qPrintable(error));
    const QString text = testing::pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Golden Dragon 金龍有限公司")), qPrintable(text));
    // pdfText separates pages with form feeds; value(1) is page two, or empty if there is only one
    // page.
    QCOMPARE(text.split(u'\f').value(1).trimmed(), QStringLiteral("(Page two) 100%"));
    // Each font is matched by part of its name; on failure the message lists the fonts that were
    // embedded.
    QVERIFY2(testing::pdfEmbeds(path, QStringLiteral("UMing")), qPrintable(testing::pdfFonts(path)));
    QVERIFY2(testing::pdfEmbeds(path, QStringLiteral("DejaVuSans")), qPrintable(testing::pdfFonts(path)));
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    QVERIFY(info.waitForFinished());
    const QString said = QString::fromUtf8(info.readAllStandardOutput());
    QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Title:\\s+ST000123\n"))), qPrintable(said));
    QVERIFY2(said.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\n"))), qPrintable(said));
    // 595 x 842 points is A4.
    QVERIFY2(said.contains(QStringLiteral("595 x 842 pts")), qPrintable(said));
}

void tst_PdfWriter::unwritableFileFailsAndLeavesNothing() {
    QTemporaryDir dir;
    // The "missing" directory is never created, so the file cannot be opened.
    const QString path = dir.filePath(QStringLiteral("missing/out.pdf"));
    QString error;
    QVERIFY(!ReportOutput::writePdf(document({{text({36, 40, 300, 12}, {QStringLiteral("x")})}}), path, &error));
    QVERIFY2(error.contains(QStringLiteral("cannot be written")), qPrintable(error));
    // The failed write must leave no partial file behind.
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(tst_PdfWriter)
#include "tst_PdfWriter.moc"
