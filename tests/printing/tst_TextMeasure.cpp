#include "printing/ReportFont.h"
#include "printing/ReportLayout.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

using namespace printing;

namespace {

// Qt's own width of the text in points, shaped whole, as a report line is drawn: the face at
// eight times its size on a 72 dpi device, scaled back.
qreal shapedWidth(const QString& text, const ReportFont& face) {
    QImage device(1, 1, QImage::Format_ARGB32);
    device.setDotsPerMeterX(2835);
    device.setDotsPerMeterY(2835);
    return QFontMetricsF(face.toFont(face.size * 8 * 72.0 / device.logicalDpiY()), &device)
               .horizontalAdvance(text) /
           8;
}

} // namespace

class tst_TextMeasure : public QObject {
    Q_OBJECT
private slots:
    void figuresFitExactlyAsShaped_data();
    void figuresFitExactlyAsShaped();
    void wrappedLinesStayInsideTheirBox();
};

void tst_TextMeasure::figuresFitExactlyAsShaped_data() {
    QTest::addColumn<ReportFont>("face");
    QTest::newRow("latin 9") << ReportFont();
    QTest::newRow("latin 7 bold") << ReportFont::sized(7, true);
    QTest::newRow("latin 11.5") << ReportFont::sized(11.5);
    QTest::newRow("ming 10") << ReportFont::ming(10);
    QTest::newRow("ming 12 bold") << ReportFont::ming(12, true);
}

// Amounts, dates, counts and Latin names are measured a character at a time; a box exactly as
// wide as Qt shapes the text must hold it, and one a hair narrower must not.
void tst_TextMeasure::figuresFitExactlyAsShaped() {
    QFETCH(ReportFont, face);
    QStringList texts{QStringLiteral("0"), QStringLiteral("1,234,567.89"), QStringLiteral("(12.50)"),
                      QStringLiteral("-0.01"), QStringLiteral("31/03/2024"), QStringLiteral("12:30"),
                      QStringLiteral("100 %"), QStringLiteral("+ 7"),
                      // Names and codes are added up a character at a time as well: pairs a
                      // kerning or ligature table would change must not.
                      QStringLiteral("Product 12345"), QStringLiteral("AVATAR Wave Tower"),
                      QStringLiteral("office fluff"), QStringLiteral("M-1234/B"), QStringLiteral("Ltd. & Co. [HK]"),
                      QStringLiteral("~_|{}@#$^*=\\\"'`;<>?!")};
    QRandomGenerator random(42);
    for (int i = 0; i < 200; ++i)
        texts << QLocale(QLocale::English).toString(random.bounded(100000000) / 100.0, 'f', 2);
    for (const QString& text : texts) {
        const qreal width = shapedWidth(text, face);
        const ReportLayout::TextLines exact = ReportLayout::breakText(text, face, width, true);
        QVERIFY2(exact.fits && exact.lines == QStringList{text}, qPrintable(text));
        const ReportLayout::TextLines narrow = ReportLayout::breakText(text, face, width - 0.002, true);
        QVERIFY2(!(narrow.fits && narrow.lines == QStringList{text}), qPrintable(text));
        QCOMPARE(ReportLayout::elide(text, face, width), text);
        QVERIFY(ReportLayout::elide(text, face, width - 0.002).endsWith(QChar(0x2026)));
    }
}

// Lines broken by the shaper are said to fit only when each one does, so an over-long word
// still comes out elided rather than drawn across the next column.
void tst_TextMeasure::wrappedLinesStayInsideTheirBox() {
    const ReportFont face;
    const QString address = QStringLiteral("Flat 12B, 88 Nathan Road, Tsim Sha Tsui, Kowloon, Hong Kong");
    const ReportLayout::TextLines wrapped = ReportLayout::breakText(address, face, 95, true);
    QVERIFY(wrapped.lines.size() > 2);
    QVERIFY(wrapped.fits);
    QCOMPARE(wrapped.lines.join(u' '), address);
    for (const QString& line : wrapped.lines)
        QVERIFY2(shapedWidth(line, face) <= 95, qPrintable(line));

    const ReportLayout::TextLines second = ReportLayout::breakText(address, face, 95, true);
    QCOMPARE(second.lines, wrapped.lines);

    const ReportLayout::TextLines tight = ReportLayout::breakText(QStringLiteral("W\nW"), face, 2, true);
    QVERIFY(!tight.fits);
}

QTEST_MAIN(tst_TextMeasure)
#include "tst_TextMeasure.moc"
