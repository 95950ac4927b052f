/*
 * Tests the document totals arithmetic on Money. RecalcTotals takes the lines, a percent off and a
 * shipment charge, and returns the line amounts, the gross and the net with an ok flag, plus
 * failedLine when the result is refused. Line amounts keep four decimals and are only rounded to
 * cents when shown, while the net is rounded to cents. The tests also cover LineAmount on a single
 * line, WholeNumber's parsing of quantity text, and the checked Money operations, which return an
 * empty optional where the plain ones clamp.
 */
#include "data/Money.h"
#include "trading/DocumentTotals.h"

#include <QtTest>

using data::Money;
using trading::DocumentLine;
using trading::DocumentLines;

namespace {

Money m(const char* text) {
    // Parses decimal text with four decimals kept, so m("12.50") equals m("12.5").
    return Money::fromText(QString::fromLatin1(text));
}

DocumentLine line(qint64 qty, const char* price, const char* discount = "0") {
    // Product and warehouse are fixed, and the discount is a percent that defaults to none.
    return DocumentLine{QStringLiteral("P1"), QStringLiteral("HK1"), qty, m(price), m(discount)};
}

QStringList shown(const QList<Money>& amounts) {
    // toString shows each amount rounded to two decimals, so 0.125 reads 0.13.
    QStringList out;
    for (const Money& a : amounts)
        out << a.toString();
    return out;
}

} // namespace

class tst_DocumentTotals : public QObject {
    Q_OBJECT

private slots:
    void workedExamples();
    void totals_data();
    void totals();
    void outOfRangeIsRefused_data();
    void outOfRangeIsRefused();
    void wholeNumber_data();
    void wholeNumber();
    void checkedMoney();
};

void tst_DocumentTotals::workedExamples() {
    // 3 at 12.50 less 10 % is 33.75; 5 % off and 20 shipment make 52.0625, shown 52.06.
    trading::DocumentTotals t = trading::RecalcTotals({line(3, "12.50", "10")}, 5, 20);
    QVERIFY(t.ok);
    QCOMPARE(shown(t.amounts), QStringList{"33.75"});
    QCOMPARE(t.gross.toString(), QStringLiteral("33.75"));
    QCOMPARE(t.net.toString(), QStringLiteral("52.06"));
    // The net is stored rounded to cents, so it equals 52.06 as a value, not only in its text.
    QCOMPARE(t.net, m("52.06"));

    // Two lines of 0.125 each show 0.13, but the gross is the sum of the unrounded amounts.
    t = trading::RecalcTotals({line(1, "0.25", "50"), line(1, "0.25", "50")}, 0, 0);
    QVERIFY(t.ok);
    // The line amounts hold the four-decimal values; only their text is rounded.
    QCOMPARE(t.amounts, (QList<Money>{m("0.125"), m("0.125")}));
    QCOMPARE(shown(t.amounts), (QStringList{"0.13", "0.13"}));
    QCOMPARE(t.gross.toString(), QStringLiteral("0.25"));
    QCOMPARE(t.net.toString(), QStringLiteral("0.25"));

    // A line amount keeps four decimals, halves to even: 0.00015 and 0.00005.
    QCOMPARE(trading::LineAmount(line(3, "0.0001", "50")), std::optional<Money>(m("0.0002")));
    QCOMPARE(trading::LineAmount(line(1, "0.0001", "50")), std::optional<Money>(Money()));
}

void tst_DocumentTotals::totals_data() {
    QTest::addColumn<DocumentLines>("lines");
    QTest::addColumn<double>("percentOff");
    QTest::addColumn<double>("shipment");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("gross");
    QTest::addColumn<QString>("net");

    // A zero quantity or price gives a zero amount, and the result still counts as ok.
    QTest::newRow("empty cells count as 0")
        << DocumentLines{line(0, "0"), line(2, "0")} << 0.0 << 0.0 << QStringList{"0.00", "0.00"} << "0.00"
        << "0.00";
    // With no lines the gross is 0, so 50 % off removes nothing, and the net is just the 7.50
    // shipment charge.
    QTest::newRow("no lines, shipment only") << DocumentLines{} << 50.0 << 7.5 << QStringList{} << "0.00"
                                             << "7.50";
    // The net goes to cents with halves away from zero, on either side of zero.
    QTest::newRow("net half up") << DocumentLines{line(1, "0.25", "50")} << 0.0 << 0.0 << QStringList{"0.13"}
                                 << "0.13"
                                 << "0.13";
    // 0.125 less 200 % is -0.125, which rounds away from zero to -0.13.
    QTest::newRow("net half away below zero")
        << DocumentLines{line(1, "0.25", "50")} << 200.0 << 0.0 << QStringList{"0.13"} << "0.13"
        << "-0.13";
    // -2 × 10 = -20, less 25 % is -15, and adding the 1.00 shipment gives -14.00.
    QTest::newRow("negative quantity")
        << DocumentLines{line(-2, "10", "25")} << 0.0 << 1.0 << QStringList{"-15.00"} << "-15.00"
        << "-14.00";
    // 9222 × 99999999.99 = 922,199,999,907.78, which still fits under the range's end of
    // 922,337,203,685,477.5807.
    QTest::newRow("largest grid values on one line") << DocumentLines{line(9222, "99999999.99")} << 0.0 << 0.0
                                                     << QStringList{"922199999907.78"} << "922199999907.78"
                                                     << "922199999907.78";
}

void tst_DocumentTotals::totals() {
    QFETCH(DocumentLines, lines);
    QFETCH(double, percentOff);
    QFETCH(double, shipment);
    QFETCH(QStringList, amounts);
    QFETCH(QString, gross);
    QFETCH(QString, net);
    const trading::DocumentTotals t = trading::RecalcTotals(lines, percentOff, shipment);
    QVERIFY(t.ok);
    QCOMPARE(shown(t.amounts), amounts);
    QCOMPARE(t.gross.toString(), gross);
    QCOMPARE(t.net.toString(), net);
}

// What the grid allows can leave the fixed-point range: such totals are refused, never wrapped
// or stuck at the end of the range.
void tst_DocumentTotals::outOfRangeIsRefused_data() {
    QTest::addColumn<DocumentLines>("lines");
    QTest::addColumn<double>("percentOff");
    QTest::addColumn<double>("shipment");
    QTest::addColumn<int>("failedLine");

    QTest::newRow("quantity x price")
        << DocumentLines{line(1, "1"), line(99999999, "99999999.99")} << 0.0 << 0.0 << 2;
    // The product 99,999,999,000 fits, but a discount of -99999999 % multiplies it by about
    // 1,000,000.
    QTest::newRow("a huge negative discount")
        << DocumentLines{line(99999999, "1000", "-99999999")} << 0.0 << 0.0 << 1;
    QTest::newRow("gross") << DocumentLines{line(9000000, "99999999.99"), line(9000000, "99999999.99")} << 0.0
                           << 0.0 << 2;
    QTest::newRow("net by the shipment charge") << DocumentLines{line(1, "1")} << 0.0 << 1e20 << 0;
    // A -1e6 percent off multiplies the 9e11 gross by about 10,001.
    QTest::newRow("net by the percent off") << DocumentLines{line(9000, "99999999.99")} << -1e6 << 0.0 << 0;
}

void tst_DocumentTotals::outOfRangeIsRefused() {
    QFETCH(DocumentLines, lines);
    QFETCH(double, percentOff);
    QFETCH(double, shipment);
    QFETCH(int, failedLine);
    const trading::DocumentTotals t = trading::RecalcTotals(lines, percentOff, shipment);
    QVERIFY(!t.ok);
    QCOMPARE(t.failedLine, failedLine);
}

// Halves go to the even neighbour and anything above a half rounds up. Parsing stops at a comma,
// blanks are skipped, and text with no digits reads as 0 and still counts as valid. Only a value
// beyond 64 bits yields an empty result.
void tst_DocumentTotals::wholeNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "12" << qint64(12) << true;
    QTest::newRow("half to even down") << "2.5" << qint64(2) << true;
    QTest::newRow("half to even up") << "3.5" << qint64(4) << true;
    QTest::newRow("above half") << "2.50001" << qint64(3) << true;
    QTest::newRow("negative half") << "-2.5" << qint64(-2) << true;
    QTest::newRow("comma ends it") << "1,200" << qint64(1) << true;
    QTest::newRow("blanks skipped") << " 1 2 " << qint64(12) << true;
    QTest::newRow("no number") << "abc" << qint64(0) << true;
    QTest::newRow("empty") << "" << qint64(0) << true;
    QTest::newRow("beyond 64 bits") << "99999999999999999999" << qint64(0) << false;
}

void tst_DocumentTotals::wholeNumber() {
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QFETCH(bool, valid);
    const std::optional<qint64> n = trading::WholeNumber(text);
    QCOMPARE(n.has_value(), valid);
    if (valid)
        QCOMPARE(*n, value);
}

// The checked forms refuse what the plain ones clamp; within the range they agree.
void tst_DocumentTotals::checkedMoney() {
    const Money max = Money::fromUnits(std::numeric_limits<qint64>::max());
    QVERIFY(!max.checkedAdd(Money::fromUnits(1)));
    QVERIFY(!(-max).checkedSub(Money::fromUnits(2)));
    // 1e9 × 1e6 = 1e15, past the end of the range at about 9.22e14; 1e12 / 0.0001 = 1e16 fails the
    // same way.
    QVERIFY(!m("1000000000").checkedMul(m("1000000")));
    QVERIFY(!m("1").checkedDiv(Money()));
    QVERIFY(!m("1000000000000").checkedDiv(m("0.0001")));
    QVERIFY(!Money::checkedFromText(QStringLiteral("99999999999999999999")));
    QVERIFY(!Money::checkedFromDouble(1e300));
    QVERIFY(!Money::checkedFromDouble(std::nan("")));
    QCOMPARE(*Money::checkedFromText(QStringLiteral("922337203685477.5807")), max);
    QCOMPARE(*m("12.5").checkedMul(m("3")), m("12.5") * m("3"));
    // The quotient is cut to four decimals, giving 3.3333.
    QCOMPARE(*m("10").checkedDiv(m("3")), m("3.3333"));
    // A double is converted to the nearest four-decimal value, so 0.1 becomes exactly 0.1.
    QCOMPARE(*Money::checkedFromDouble(0.1), m("0.1"));
    QCOMPARE(m("1000000000") * m("1000000"), max); // the plain product still sticks at the end
}

// The test uses no widgets, so it runs without a GUI application.
QTEST_GUILESS_MAIN(tst_DocumentTotals)
#include "tst_DocumentTotals.moc"
