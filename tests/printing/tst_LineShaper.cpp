// Plain ASCII put together from glyphs and pair distances against QTextLayout laying out the
// same line: every glyph, every position and every measure must be the same number.
#include "printing/LineShaper.h"
#include "printing/ReportFont.h"

#include <QImage>
#include <QRandomGenerator>
#include <QtTest>

using namespace printing;

namespace {

// The device and sizes the PDF writer shapes for: 1200 dots an inch.
const QImage& device() {
    // Built once on first call and shared by every row; 1200 / 0.0254 rounds to 47244 dots a
    // metre, which both axes report as 1200 dots an inch.
    static const QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int perMetre = qRound(1200 / 0.0254);
        i.setDotsPerMeterX(perMetre);
        i.setDotsPerMeterY(perMetre);
        return i;
    }();
    return image;
}

QString describe(const LineShaper::Line& line) {
    // Glyph positions are written with 17 significant digits, enough to tell apart any two
    // different doubles, so even the smallest drift makes the two descriptions differ.
    QStringList out{QStringLiteral("a%1 h%2 n%3 w%4").arg(line.ascent).arg(line.height).arg(line.natural).arg(line.advance)};
    for (const LineShaper::Run& run : line.runs) {
        QStringList glyphs;
        // Stops at the shorter of the glyph and position lists, so a run whose lists differ in
        // length cannot index past either.
        for (int i = 0; i < run.glyphs.size() && i < run.positions.size(); ++i)
            glyphs << QStringLiteral("%1@%2,%3").arg(run.glyphs[i]).arg(run.positions[i].x(), 0, 'g', 17).arg(run.positions[i].y(), 0, 'g', 17);
        out << run.font.familyName() + u':' + glyphs.join(u' ');
    }
    return out.join(u' ');
}

} // namespace

class tst_LineShaper : public QObject {
    Q_OBJECT
private slots:
    void sameAsLaidOut_data();
    void sameAsLaidOut();
};

void tst_LineShaper::sameAsLaidOut_data() {
    QTest::addColumn<ReportFont>("face");
    QTest::newRow("8 pt") << ReportFont::sized(8);
    QTest::newRow("9 pt") << ReportFont::sized(9);
    QTest::newRow("10.5 pt bold") << ReportFont::sized(10.5, true);
    ReportFont italic = ReportFont::sized(9);
    italic.italic = true;
    QTest::newRow("9 pt italic") << italic;
    QTest::newRow("13 pt bold") << ReportFont::sized(13, true);
    QTest::newRow("Ming 10.5 pt") << ReportFont::ming(10.5);
}

void tst_LineShaper::sameAsLaidOut() {
    QFETCH(ReportFont, face);
    // The size passed to toFont is the point size times 72/1200; for the 9 pt row that is 9 * 0.06
    // = 0.54.
    LineShaper shaper(face.toFont(face.size * 72.0 / 1200), &device());
    QStringList texts = {QStringLiteral("Quelmara Trading Co. Ltd."), QStringLiteral("$1,234.56"),
                         QStringLiteral("AVAWAV To Ty Yo LT P."), QStringLiteral("fi ff ffi fl"),
                         QStringLiteral("  leading and trailing   "), QStringLiteral(" "),
                         QStringLiteral("Customer 12345 / Nathan Road"), QStringLiteral("(-1,000.00)"),
                         QStringLiteral("金龍 Golden Dragon"), QStringLiteral("Caf\u00e9")};
    // Every pair of characters, and random lines of them.
    for (char16_t a = 0x20; a <= 0x7e; ++a)
        for (char16_t b = 0x20; b <= 0x7e; ++b)
            texts << QString(QChar(a)) + QChar(b);
    // A fixed seed gives the same random lines on every run, so a failing line can be found again.
    QRandomGenerator random(20261213);
    for (int i = 0; i < 3000; ++i) {
        QString line;
        // bounded(40) yields 0 to 39, so each line has 1 to 40 characters, each from space (0x20)
        // to '~' (0x7e).
        for (int n = 1 + random.bounded(40); n > 0; --n)
            line += QChar(char16_t(0x20 + random.bounded(0x5f)));
        texts << line;
    }
    // The common lines are composed, not laid out; other scripts are laid out.
    QVERIFY(shaper.shape(QStringLiteral("Quelmara Trading Co. Ltd.")).composed);
    QVERIFY(shaper.shape(QStringLiteral("$1,234.56")).composed);
    QVERIFY(!shaper.shape(QStringLiteral("金龍 Golden Dragon")).composed);
    int composed = 0;
    for (const QString& text : texts) {
        // The count of composed lines is only reported at the end, never asserted.
        composed += shaper.shape(text).composed;
        const QString quick = describe(shaper.shape(text)), laid = describe(shaper.laidOut(text));
        // Stops at the first line that differs and prints the text with both descriptions.
        if (quick != laid)
            QFAIL(qPrintable(QStringLiteral("\"%1\":\n  composed %2\n  laid out %3").arg(text, quick, laid)));
    }
    qInfo("%d of %lld lines composed", composed, static_cast<long long>(texts.size()));
}

QTEST_MAIN(tst_LineShaper)
#include "tst_LineShaper.moc"
