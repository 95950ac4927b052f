/*
 * Tests the data layer's conversions between typed text, stored SQL fields and SQL literals, along
 * with date parsing and display and the fixed-point Money type. Each data slot fills a table whose
 * rows QtTest feeds, one at a time, to the slot of the same name without the suffix, which fetches
 * the columns and compares. The one piece of shared state is data::program().DateFormat: init puts
 * it back to day-first before each run, and rows that need month-first set it themselves. Money is
 * counted in units of one ten-thousandth, so 12.5 is held as 125000.
 */
#include "data/Convert.h"
#include "data/Money.h"
#include "data/ProgramValues.h"

#include <QLocale>
#include <QTest>

#include <limits>

using data::Money;
using data::SqlField;

// Registers SqlField with Qt's meta-type system so it can be a column type in the test tables and
// be read back with QFETCH.
Q_DECLARE_METATYPE(data::SqlField)

namespace {
// Used both as the value set into DateFormat and as the expected result of DateFormatOf.
const QString DayFirst = QStringLiteral("dd/MM/yyyy");
const QString MonthFirst = QStringLiteral("MM/dd/yyyy");
// Out-of-range amounts stick at these ends rather than wrapping: 922337203685477.5807 is the
// largest amount, that is qint64 max divided by 10000.
constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();
constexpr qint64 MinUnits = std::numeric_limits<qint64>::min();
} // namespace

// The data tables keep one row a line.
// clang-format off
class tst_Convert : public QObject {
    Q_OBJECT

private slots:
    // The format is program-wide, so without this reset a month-first row, or showDate's switch,
    // would carry over into the next run.
    void init() { data::program().DateFormat = DayFirst; }
    // Leaves the global format at day-first once the whole test case has run.
    void cleanupTestCase() { data::program().DateFormat = DayFirst; }

    // Each slot ending in _data builds the rows that the following slot runs against.
    void numericText_data();
    void numericText();
    void quoting_data();
    void quoting();
    void sqlValue_data();
    void sqlValue();
    void fieldValue_data();
    void fieldValue();
    void loadedValuesSaveUnchanged_data();
    void loadedValuesSaveUnchanged();

    void parseDate_data();
    void parseDate();
    void showDate();
    void dateFormatOf_data();
    void dateFormatOf();

    void moneyFromText_data();
    void moneyFromText();
    void moneyFromDouble_data();
    void moneyFromDouble();
    void moneyFromField();
    void moneyText_data();
    void moneyText();
    void moneyArithmetic_data();
    void moneyArithmetic();
};

// The numeric rule drops blanks wherever they are, takes one leading sign, then digits with one
// point, and stops at the first other character. It then drops leading zeros and trailing fraction
// zeros, so "-0.00" gives "0".
void tst_Convert::numericText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << "" << "0";
    QTest::newRow("blanks") << "   " << "0";
    QTest::newRow("letters") << "abc" << "0";
    QTest::newRow("integer") << "42" << "42";
    // A grouping comma ends the scan, so "1,234.50" reads as 1 and not 1234.5.
    QTest::newRow("comma ends it") << "1,234.50" << "1";
    QTest::newRow("letters end it") << "12abc" << "12";
    QTest::newRow("leading point") << ".5" << "0.5";
    QTest::newRow("blanks anywhere") << " 1 2 . 5 " << "12.5";
    QTest::newRow("tab and newline") << "\t1\n2" << "12";
    QTest::newRow("negative") << "-3" << "-3";
    QTest::newRow("sign after blanks") << "  - 3.25" << "-3.25";
    QTest::newRow("plus") << "+7" << "7";
    // The second minus ends the scan before any digit has been read, which leaves no number, and
    // so "0".
    QTest::newRow("second sign ends it") << "--3" << "0";
    QTest::newRow("sign after digits ends it") << "3-2" << "3";
    QTest::newRow("leading zeros") << "007" << "7";
    QTest::newRow("zero") << "000" << "0";
    QTest::newRow("negative zero") << "-0.00" << "0";
    QTest::newRow("trailing point") << "1." << "1";
    QTest::newRow("trailing fraction zeros") << "1.500" << "1.5";
    QTest::newRow("lone point") << "." << "0";
    QTest::newRow("lone sign") << "-" << "0";
    QTest::newRow("negative fraction") << "-.5" << "-0.5";
    QTest::newRow("second point ends it") << "1.2.3" << "1.2";
    QTest::newRow("no exponent") << "1e5" << "1";
    // The digits are kept as text, never passed through a double, so nothing past double precision
    // is lost.
    QTest::newRow("long digits kept exactly") << "123456789012345678901.000000000000000001"
                                              << "123456789012345678901.000000000000000001";
    // Only ASCII digits count: a fullwidth one ends the scan at once.
    QTest::newRow("fullwidth digit is no digit") << QString::fromUtf8("１2") << "0";
}

void tst_Convert::numericText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(data::NumericText(text), expected);
}

// EscapeQuotes trims and doubles each apostrophe. SqlText also wraps the result in quotes, and
// with false it keeps the outer blanks.
void tst_Convert::quoting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("sqlText");
    QTest::addColumn<QString>("sqlTextUntrimmed");
    QTest::newRow("plain") << "abc" << "abc" << "'abc'" << "'abc'";
    QTest::newRow("apostrophe") << "O'Neil" << "O''Neil" << "'O''Neil'" << "'O''Neil'";
    QTest::newRow("blanks") << "  a b  " << "a b" << "'a b'" << "'  a b  '";
    QTest::newRow("quotes at the ends") << " 'x' " << "''x''" << "'''x'''" << "' ''x'' '";
    // Doubling the apostrophe keeps the whole input inside one literal, so the semicolon and the
    // comment marker stay text.
    QTest::newRow("injection") << "x'; drop table USER_MASTER; --" << "x''; drop table USER_MASTER; --"
                               << "'x''; drop table USER_MASTER; --'" << "'x''; drop table USER_MASTER; --'";
    // A backslash is no escape character, so only the apostrophe after it is doubled.
    QTest::newRow("backslash is literal") << "a\\'" << "a\\''" << "'a\\'''" << "'a\\'''";
    QTest::newRow("empty") << "" << "" << "''" << "''";
}

void tst_Convert::quoting() {
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QFETCH(QString, sqlText);
    QFETCH(QString, sqlTextUntrimmed);
    QCOMPARE(data::EscapeQuotes(text), escaped);
    QCOMPARE(data::SqlText(text), sqlText);
    QCOMPARE(data::SqlText(text, false), sqlTextUntrimmed);
}

// The kind letter picks the conversion. s quotes trimmed text and turns empty or blank into null;
// n and m go through the numeric rule unquoted; b gives '1' only for "1"; d parses by DateFormat
// into an ISO literal or null.
void tst_Convert::sqlValue_data() {
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<QString>("expected");
    const QChar s(u's'), n(u'n'), m(u'm'), d(u'd'), b(u'b');

    QTest::newRow("s text") << DayFirst << "abc" << s << "'abc'";
    QTest::newRow("s apostrophe") << DayFirst << "O'Neil" << s << "'O''Neil'";
    QTest::newRow("s trimmed") << DayFirst << "  abc " << s << "'abc'";
    QTest::newRow("s empty") << DayFirst << "" << s << "null";
    QTest::newRow("s blanks") << DayFirst << "   " << s << "null";
    QTest::newRow("s digits stay text") << DayFirst << "007" << s << "'007'";
    // A letter that names no kind falls back to quoted text, apostrophe doubled.
    QTest::newRow("unknown kind quoted as text") << DayFirst << "1'" << QChar(u'x') << "'1'''";

    QTest::newRow("n blanks") << DayFirst << "   " << n << "0";
    QTest::newRow("n empty") << DayFirst << "" << n << "0";
    QTest::newRow("n letters after digits") << DayFirst << "12abc" << n << "12";
    QTest::newRow("n leading point") << DayFirst << ".5" << n << "0.5";
    QTest::newRow("n negative") << DayFirst << "-3.25" << n << "-3.25";
    QTest::newRow("n no number") << DayFirst << "abc" << n << "0";
    QTest::newRow("m comma") << DayFirst << "1,234.50" << m << "1";
    QTest::newRow("m empty") << DayFirst << "" << m << "0";
    // A money literal keeps every digit. Rounding to cents happens only when an amount is shown.
    QTest::newRow("m exact, not rounded") << DayFirst << "12.345678" << m << "12.345678";
    // The apostrophe ends the numeric scan, so the attempt leaves a bare 1 with no quote in the
    // statement.
    QTest::newRow("m quote cannot escape") << DayFirst << "1' or '1'='1" << m << "1";

    QTest::newRow("b checked") << DayFirst << "1" << b << "'1'";
    QTest::newRow("b unchecked") << DayFirst << "0" << b << "'0'";
    // The "2" of a partly checked box is not "1", so it saves as unchecked.
    QTest::newRow("b partly checked") << DayFirst << "2" << b << "'0'";
    QTest::newRow("b empty") << DayFirst << "" << b << "'0'";
    QTest::newRow("b true is no check state") << DayFirst << "true" << b << "'0'";

    QTest::newRow("d day first") << DayFirst << "06/02/2003" << d << "'2003-02-06'";
    QTest::newRow("d month first") << MonthFirst << "02/06/2003" << d << "'2003-02-06'";
    QTest::newRow("d short parts") << DayFirst << " 6/2/03 " << d << "'2003-02-06'";
    // A typed time is kept and written after the ISO date.
    QTest::newRow("d with time") << DayFirst << "12/12/2026 14:03:09" << d << "'2026-12-12 14:03:09'";
    QTest::newRow("d empty") << DayFirst << "" << d << "null";
    QTest::newRow("d blanks") << DayFirst << "  " << d << "null";
    // An impossible day gives null rather than rolling over into March.
    QTest::newRow("d no such day") << DayFirst << "31/02/2026" << d << "null";
    // Text after the date rejects the whole value, so none of it reaches the statement.
    QTest::newRow("d garbage") << DayFirst << "12/12/2026'); --" << d << "null";
}

// Set per row because the d rows read day and month in the order of this format.
void tst_Convert::sqlValue() {
    QFETCH(QString, dateFormat);
    QFETCH(QString, value);
    QFETCH(QChar, kind);
    QFETCH(QString, expected);
    data::program().DateFormat = dateFormat;
    QCOMPARE(data::SqlValue(value, kind), expected);
}

// The kinds column lists every kind that must show the same text, and fieldValue checks each one.
// Money goes through Money and shows two decimals, half away from zero: the double 1.005 becomes
// 10050 units, and then "1.01".
void tst_Convert::fieldValue_data() {
    using F = SqlField;
    const QString dm = DayFirst, md = MonthFirst;
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<SqlField>("stored");
    QTest::addColumn<QString>("kinds"); // the kinds that show the same text
    QTest::addColumn<QString>("expected");

    // Null shows 0 under number kinds and nothing under text kinds.
    QTest::newRow("null as number") << dm << F::null() << "nmb" << "0";
    QTest::newRow("null as text") << dm << F::null() << "sd" << "";

    QTest::newRow("integer n") << dm << F::integer(3) << "n" << "3";
    QTest::newRow("integer m") << dm << F::integer(3) << "m" << "3.00";
    QTest::newRow("negative integer m") << dm << F::integer(-1234) << "m" << "-1234.00";
    QTest::newRow("real n") << dm << F::real(12.5) << "n" << "12.5";
    QTest::newRow("real m") << dm << F::real(12.5) << "m" << "12.50";
    QTest::newRow("real m noise") << dm << F::real(0.1 + 0.2) << "m" << "0.30";
    QTest::newRow("real m half cent up") << dm << F::real(1.005) << "m" << "1.01";
    QTest::newRow("real m half cent away from zero") << dm << F::real(-1.005) << "m" << "-1.01";
    // A number stored where text, a date or a flag is expected shows as empty.
    QTest::newRow("number as text kinds") << dm << F::real(12.5) << "sdb" << "";

    QTest::newRow("date") << dm << F::date("2026-12-01") << "nmsdb" << "01/12/2026";
    QTest::newRow("date month first") << md << F::date("2026-12-01") << "nmsdb" << "12/01/2026";
    // A midnight time is dropped and only the date is shown.
    QTest::newRow("date midnight") << dm << F::date("2026-12-01 00:00:00") << "d" << "01/12/2026";
    QTest::newRow("timestamp") << dm << F::date("2026-12-01 14:03:09") << "dn" << "01/12/2026 14:03:09";
    // A T separator is accepted, and missing seconds show as :00.
    QTest::newRow("timestamp T") << dm << F::date("2026-12-01T14:03") << "d" << "01/12/2026 14:03:00";
    // A date that is not ISO is shown as stored, only trimmed.
    QTest::newRow("date not ISO") << dm << F::date(" someday ") << "d" << "someday";

    QTest::newRow("text") << dm << F::text("  abc  ") << "nmsd" << "abc";
    // Stored text under m is not reformatted to two decimals.
    QTest::newRow("text m not reformatted") << dm << F::text("12.5") << "m" << "12.5";
    QTest::newRow("text flag 1") << dm << F::text("1") << "b" << "1";
    QTest::newRow("text flag 1 padded") << dm << F::text(" 1 ") << "b" << "1";
    QTest::newRow("text flag 0") << dm << F::text("0") << "b" << "0";
    // Only a trimmed "1" shows as a set flag; "Y" and empty show 0.
    QTest::newRow("text flag Y") << dm << F::text("Y") << "b" << "0";
    QTest::newRow("text flag empty") << dm << F::text("") << "b" << "0";
}

// The message names the kind whose text differs, since one row covers several kinds.
void tst_Convert::fieldValue() {
    QFETCH(QString, dateFormat);
    QFETCH(SqlField, stored);
    QFETCH(QString, kinds);
    QFETCH(QString, expected);
    data::program().DateFormat = dateFormat;
    for (const QChar kind : kinds) {
        const QString shown = data::FieldValue(stored, kind);
        QVERIFY2(shown == expected, qPrintable(QStringLiteral("kind %1 shows \"%2\"").arg(kind).arg(shown)));
    }
}

// What a control shows for a stored value must write the same value back when saved unchanged.
void tst_Convert::loadedValuesSaveUnchanged_data() {
    using F = SqlField;
    // A money trace: -12.5 shows as "-12.50", and the numeric rule then drops the trailing zero
    // back to -12.5.
    const QString dm = DayFirst, md = MonthFirst;
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<SqlField>("stored");
    QTest::addColumn<QChar>("kind");
    QTest::addColumn<QString>("literal");
    QTest::newRow("date") << dm << F::date("2026-02-03") << QChar(u'd') << "'2026-02-03'";
    QTest::newRow("date month first") << md << F::date("2026-02-03") << QChar(u'd') << "'2026-02-03'";
    QTest::newRow("timestamp") << md << F::date("2026-02-03 23:59:59") << QChar(u'd')
                               << "'2026-02-03 23:59:59'";
    QTest::newRow("no date") << dm << F::null() << QChar(u'd') << "null";
    QTest::newRow("money") << dm << F::real(-12.5) << QChar(u'm') << "-12.5";
    QTest::newRow("number") << dm << F::real(0.1) << QChar(u'n') << "0.1";
    QTest::newRow("text") << dm << F::text("O'Neil") << QChar(u's') << "'O''Neil'";
    QTest::newRow("flag") << dm << F::text("1") << QChar(u'b') << "'1'";
}

// Feeds FieldValue's text straight into SqlValue with the same kind and format, as a save of an
// untouched control would.
void tst_Convert::loadedValuesSaveUnchanged() {
    QFETCH(QString, dateFormat);
    QFETCH(SqlField, stored);
    QFETCH(QChar, kind);
    QFETCH(QString, literal);
    data::program().DateFormat = dateFormat;
    QCOMPARE(data::SqlValue(data::FieldValue(stored, kind), kind), literal);
}

// Day and month order follows DateFormat. Parts may have one digit, and a two-digit year lands in
// the 2000s (26 gives 2026). / - and . all separate, and a time after a blank is checked but
// dropped. A calendar-invalid date, a year-first order or a month name gives no date.
void tst_Convert::parseDate_data() {
    QTest::addColumn<QString>("dateFormat");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("expected"); // invalid: no date
    QTest::newRow("day first") << DayFirst << "03/02/1999" << QDate(1999, 2, 3);
    QTest::newRow("month first") << MonthFirst << "03/02/1999" << QDate(1999, 3, 2);
    QTest::newRow("one digit parts") << DayFirst << "3/2/1999" << QDate(1999, 2, 3);
    QTest::newRow("two digit year") << DayFirst << "3/2/26" << QDate(2026, 2, 3);
    QTest::newRow("dashes") << DayFirst << "3-2-2026" << QDate(2026, 2, 3);
    QTest::newRow("dots") << MonthFirst << "12.31.2026" << QDate(2026, 12, 31);
    QTest::newRow("blanks around") << DayFirst << "  3/2/2026 " << QDate(2026, 2, 3);
    QTest::newRow("time ignored") << DayFirst << "3/2/2026 14:03" << QDate(2026, 2, 3);
    QTest::newRow("leap day") << DayFirst << "29/02/2024" << QDate(2024, 2, 29);
    QTest::newRow("no leap day") << DayFirst << "29/02/2026" << QDate();
    QTest::newRow("31 February") << DayFirst << "31/02/2026" << QDate();
    QTest::newRow("month 13") << DayFirst << "01/13/2026" << QDate();
    // Month-first reads 31 as the month, which refuses the date.
    QTest::newRow("month first refuses day first") << MonthFirst << "31/12/2026" << QDate();
    QTest::newRow("day zero") << DayFirst << "0/12/2026" << QDate();
    QTest::newRow("three digit year") << DayFirst << "1/1/202" << QDate();
    QTest::newRow("year first") << DayFirst << "2026/12/01" << QDate();
    // The time is dropped from the result, yet a bad one still refuses the whole value.
    QTest::newRow("bad time") << DayFirst << "3/2/2026 25:00" << QDate();
    QTest::newRow("trailing text") << DayFirst << "3/2/2026x" << QDate();
    QTest::newRow("month name") << DayFirst << "3 Feb 2026" << QDate();
    QTest::newRow("empty") << DayFirst << "" << QDate();
}

void tst_Convert::parseDate() {
    QFETCH(QString, dateFormat);
    QFETCH(QString, typed);
    QFETCH(QDate, expected);
    data::program().DateFormat = dateFormat;
    QCOMPARE(data::ParseDate(typed), expected);
}

// ShowDate pads day and month in the current format, and ParseDate reads the same text back. An
// invalid date shows empty, SqlDate quotes ISO form, and SqlNow is SQLite's local-time expression.
// The switch to month-first is undone by init.
void tst_Convert::showDate() {
    const QDate date(2026, 2, 3);
    QCOMPARE(data::ShowDate(date), QStringLiteral("03/02/2026"));
    QCOMPARE(data::ParseDate(data::ShowDate(date)), date);
    data::program().DateFormat = MonthFirst;
    QCOMPARE(data::ShowDate(date), QStringLiteral("02/03/2026"));
    QCOMPARE(data::ParseDate(data::ShowDate(date)), date);
    QCOMPARE(data::ShowDate(QDate()), QString());
    QCOMPARE(data::SqlDate(QDate(2026, 12, 12)), QStringLiteral("'2026-12-12'"));
    QCOMPARE(data::SqlNow(), QStringLiteral("datetime('now','localtime')"));
}

// A locale's short date format maps to the day-first or month-first pattern, always with padded
// parts and a four-digit year; the row names carry the locale's own pattern. Year-first locales
// get no pattern.
void tst_Convert::dateFormatOf_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected"); // empty: the program cannot run
    QTest::newRow("en_GB dd/MM/yyyy") << "en_GB" << DayFirst;
    QTest::newRow("en_US M/d/yy") << "en_US" << MonthFirst;
    QTest::newRow("C d MMM yyyy") << "C" << DayFirst;
    QTest::newRow("de_DE dd.MM.yy") << "de_DE" << DayFirst;
    QTest::newRow("nl_NL dd-MM-yyyy") << "nl_NL" << DayFirst;
    QTest::newRow("bg_BG d.MM.yy 'г'.") << "bg_BG" << DayFirst;
    QTest::newRow("zh_TW yyyy/M/d") << "zh_TW" << "";
    QTest::newRow("ja_JP yyyy/MM/dd") << "ja_JP" << "";
    QTest::newRow("en_CA yyyy-MM-dd") << "en_CA" << "";
    QTest::newRow("ko_KR yy. M. d.") << "ko_KR" << "";
}

void tst_Convert::dateFormatOf() {
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    // value_or turns the empty optional into an empty string, so a missing pattern compares to "".
    QCOMPARE(data::DateFormatOf(QLocale(locale)).value_or(QString()), expected);
}

void tst_Convert::moneyFromText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("units");
    QTest::newRow("plain") << "12.5" << qint64(125000);
    QTest::newRow("four decimals exact") << "-0.0001" << qint64(-1);
    QTest::newRow("rounds down") << "12.345649" << qint64(123456);
    QTest::newRow("rounds up") << "12.345651" << qint64(123457);
    QTest::newRow("half to even, down") << "12.34565" << qint64(123456);
    QTest::newRow("half to even, up") << "12.34575" << qint64(123458);
    QTest::newRow("just over half") << "12.345650000001" << qint64(123457);
    QTest::newRow("negative half to even") << "-12.34565" << qint64(-123456);
    QTest::newRow("negative half up") << "-12.34575" << qint64(-123458);
    // 9999.5 units rounds to the even 10000, carrying into the whole part.
    QTest::newRow("half carries") << "0.99995" << qint64(10000);
    QTest::newRow("example") << "12.345678" << qint64(123457);
    QTest::newRow("numeric rule") << " 1 2abc" << qint64(120000);
    QTest::newRow("no number") << "abc" << qint64(0);
    QTest::newRow("largest") << "922337203685477.5807" << MaxUnits;
    QTest::newRow("smallest") << "-922337203685477.5808" << MinUnits;
    // 9000000000000001234.5 units keeps the even 1234, which shows the digits are exact near the
    // top of the range.
    QTest::newRow("near 9e14") << "900000000000000.12345" << qint64(9000000000000001234);
    QTest::newRow("too large sticks") << "922337203685477.5808" << MaxUnits;
    // Any text past the range sticks at the matching end, however many digits it has.
    QTest::newRow("far too large sticks") << "99999999999999999999999999999999999999999" << MaxUnits;
    QTest::newRow("far too small sticks") << "-99999999999999999999999999999999999999999" << MinUnits;
}

void tst_Convert::moneyFromText() {
    QFETCH(QString, text);
    QFETCH(qint64, units);
    QCOMPARE(Money::fromText(text).units(), units);
}

// Doubles are rounded to four decimals, so 0.30000000000000004 gives 3000 units.
void tst_Convert::moneyFromDouble_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("units");
    QTest::newRow("tenth") << 0.1 << qint64(1000);
    QTest::newRow("sum noise") << 0.1 + 0.2 << qint64(3000);
    // 1.00005 is taken as exactly half a unit past 10000, and half to even keeps 10000.
    QTest::newRow("binary noise dropped, half to even") << 1.00005 << qint64(10000);
    QTest::newRow("half to even, down") << 12.34565 << qint64(123456);
    QTest::newRow("half to even, up") << 12.34575 << qint64(123458);
    QTest::newRow("negative") << -1234.5678 << qint64(-12345678);
    QTest::newRow("large") << 900000000000000.0 << qint64(9000000000000000000);
    QTest::newRow("too large") << 1e300 << MaxUnits;
    // Not-a-number and infinity both give zero, not an end of the range.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << qint64(0);
}

void tst_Convert::moneyFromDouble() {
    QFETCH(double, value);
    QFETCH(qint64, units);
    QCOMPARE(Money::fromDouble(value).units(), units);
}

// An integer field counts whole amounts, a real goes through fromDouble, and text through the
// numeric rule. Null and dates give zero; qint64 max as a whole amount overflows and sticks at
// MaxUnits.
void tst_Convert::moneyFromField() {
    QCOMPARE(Money::fromField(SqlField::integer(-7)), Money::fromInteger(-7));
    QCOMPARE(Money::fromField(SqlField::real(2.25)), Money::fromUnits(22500));
    QCOMPARE(Money::fromField(SqlField::text(" 3.5x")), Money::fromUnits(35000));
    QCOMPARE(Money::fromField(SqlField::null()), Money());
    QCOMPARE(Money::fromField(SqlField::date("2026-12-12")), Money());
    QCOMPARE(Money::fromField(SqlField::integer(std::numeric_limits<qint64>::max())).units(), MaxUnits);
}

// toString shows two decimals, rounded half away from zero, with no grouping and no minus on a
// zero. toSql writes the exact units with trailing zeros dropped. roundedToCents rounds to whole
// hundreds of units.
void tst_Convert::moneyText_data() {
    QTest::addColumn<qint64>("units");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<qint64>("cents"); // roundedToCents, in units
    QTest::newRow("zero") << qint64(0) << "0.00" << "0" << qint64(0);
    QTest::newRow("whole") << qint64(30000) << "3.00" << "3" << qint64(30000);
    QTest::newRow("half") << qint64(125000) << "12.50" << "12.5" << qint64(125000);
    QTest::newRow("half cent up") << qint64(10050) << "1.01" << "1.005" << qint64(10100);
    QTest::newRow("half cent away from zero") << qint64(-10050) << "-1.01" << "-1.005" << qint64(-10100);
    // Cents round half away from zero, not half to even, so 10250 units goes up to 1.03.
    QTest::newRow("even half cent up too") << qint64(10250) << "1.03" << "1.025" << qint64(10300);
    QTest::newRow("below half cent") << qint64(10049) << "1.00" << "1.0049" << qint64(10000);
    QTest::newRow("tiny positive") << qint64(40) << "0.00" << "0.004" << qint64(0);
    // -40 units rounds to zero cents, shown without a sign.
    QTest::newRow("tiny negative, no minus zero") << qint64(-40) << "0.00" << "-0.004" << qint64(0);
    QTest::newRow("one unit") << qint64(-1) << "0.00" << "-0.0001" << qint64(0);
    QTest::newRow("minus half") << qint64(-15000) << "-1.50" << "-1.5" << qint64(-15000);
    QTest::newRow("no digit grouping") << qint64(12345678) << "1234.57" << "1234.5678" << qint64(12345700);
    QTest::newRow("near 9e14") << qint64(9000000000000004999) << "900000000000000.50"
                               << "900000000000000.4999" << qint64(9000000000000005000);
    // The last two units, 07, are below half a cent, so the cents value drops to ...800 without
    // overflowing.
    QTest::newRow("largest") << MaxUnits << "922337203685477.58" << "922337203685477.5807"
                              << qint64(9223372036854775800);
    QTest::newRow("smallest") << MinUnits << "-922337203685477.58" << "-922337203685477.5808"
                               << qint64(-9223372036854775800);
}

void tst_Convert::moneyText() {
    QFETCH(qint64, units);
    QFETCH(QString, shown);
    QFETCH(QString, sql);
    QFETCH(qint64, cents);
    const Money money = Money::fromUnits(units);
    QCOMPARE(money.toString(), shown);
    QCOMPARE(money.toSql(), sql);
    QCOMPARE(money.roundedToCents().units(), cents);
    // fromText of toSql gives back the same amount, including at both ends of the range.
    QCOMPARE(Money::fromText(money.toSql()), money);
}

// Product and quotient are rounded to four decimals half to even and stick at the range ends. For
// 0.0005 times 0.5, 2.5 units gives 2; for 0.0015 times 0.5, 7.5 units gives 8.
void tst_Convert::moneyArithmetic_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("quotient");
    QTest::newRow("plain") << "12.5" << "4" << "50" << "3.125";
    QTest::newRow("product rounds half to even, down") << "0.0005" << "0.5" << "0.0002" << "0.001";
    QTest::newRow("product rounds half to even, up") << "0.0015" << "0.5" << "0.0008" << "0.003";
    QTest::newRow("quotient rounds") << "1" << "3" << "3" << "0.3333";
    QTest::newRow("quotient rounds up") << "2" << "3" << "6" << "0.6667";
    // 0.0001 divided by 2 is half a unit, which goes to the even 0.
    QTest::newRow("quotient half to even") << "0.0001" << "2" << "0.0002" << "0";
    QTest::newRow("quotient half to even, up") << "0.0003" << "2" << "0.0006" << "0.0002";
    QTest::newRow("negative quotient half") << "-0.0003" << "2" << "-0.0006" << "-0.0002";
    QTest::newRow("negative divisor") << "0.0003" << "-2" << "-0.0006" << "-0.0002";
    QTest::newRow("both negative") << "-7" << "-0.25" << "1.75" << "28";
    QTest::newRow("price times quantity") << "19.99" << "3" << "59.97" << "6.6633";
    QTest::newRow("discount") << "1234.5678" << "0.15" << "185.1852" << "8230.452";
    // The product is exact, but 900000000000000 divided by 0.0001 is past the range, so the
    // quotient sticks at the largest amount.
    QTest::newRow("large exact") << "900000000000000" << "0.0001" << "90000000000"
                                 << "922337203685477.5807";
    QTest::newRow("large product") << "300000000000000.1234" << "3" << "900000000000000.3702"
                                   << "100000000000000.0411";
    QTest::newRow("product beyond range sticks") << "900000000000000" << "2" << "922337203685477.5807"
                                                 << "450000000000000";
    QTest::newRow("quotient beyond range sticks") << "900000000000000" << "0.5" << "450000000000000"
                                                  << "922337203685477.5807";
    // Dividing by zero gives zero.
    QTest::newRow("division by zero") << "5" << "0" << "0" << "0";
}

void tst_Convert::moneyArithmetic() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, product);
    QFETCH(QString, quotient);
    const Money x = Money::fromText(a), y = Money::fromText(b);
    // Both orders are checked, so the product's rounding does not depend on operand order.
    QCOMPARE((x * y).toSql(), product);
    QCOMPARE((y * x).toSql(), product);
    QCOMPARE((x / y).toSql(), quotient);
}

// Runs without a widget application, since no test here needs a window.
QTEST_GUILESS_MAIN(tst_Convert)
#include "tst_Convert.moc"
