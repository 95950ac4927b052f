/*
 * Checks printing::formatValue against a table of values, format strings and expected text, and
 * printing::formatMoney on sums held as data::Money. Each row of formats_data gives a SqlField, a
 * format and the text it must become. formats runs once per row, setting the program's date format
 * first, and the rows with an empty format rely on that. exactMoneyRounding builds its amounts
 * from text, so no binary fraction enters the sums it formats.
 */
#include "data/Money.h"
#include "data/ProgramValues.h"
#include "printing/OutputFormat.h"

#include <QtTest>

using data::SqlField;
using printing::formatValue;

// SqlField must be a registered metatype before QTest::addColumn and QFETCH can carry it as a
// column.
Q_DECLARE_METATYPE(data::SqlField)

class tst_OutputFormat : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void exactMoneyRounding();
};

void tst_OutputFormat::formats_data() {
    QTest::addColumn<SqlField>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    const QString money = QStringLiteral("$#,##0.00");
    // The part after ';' is used for negatives, so -1234.5 becomes "($1,234.50)"; with the
    // one-part money format the minus goes before the dollar sign instead, as in "-$42.10".
    const QString signedMoney = QStringLiteral("$#,##0.00;($#,##0.00)");
    const QString longDate = QStringLiteral("dd mmmm, yyyy");
    // clang-format off
    QTest::newRow("0 rounds half away")   << SqlField::real(2.5)          << "0"          << "3";
    QTest::newRow("0 negative half")      << SqlField::real(-2.5)         << "0"          << "-3";
    // Text that reads as a number is formatted as one, so leading zeros go: "001" gives "1".
    QTest::newRow("0 text seq no")        << SqlField::text("001")        << "0"          << "1";
    QTest::newRow("0 text seq 010")       << SqlField::text("010")        << "0"          << "10";
    QTest::newRow("0 zero")               << SqlField::integer(0)         << "0"          << "0";
    QTest::newRow("0 fifteen percent")    << SqlField::real(15)           << "0"          << "15";
    QTest::newRow("#,##0 thousands")      << SqlField::integer(1234567)   << "#,##0"      << "1,234,567";
    QTest::newRow("#,##0 small")          << SqlField::integer(12)        << "#,##0"      << "12";
    QTest::newRow("#,##0 zero")           << SqlField::integer(0)         << "#,##0"      << "0";
    QTest::newRow("#,##0 negative")       << SqlField::integer(-1500)     << "#,##0"      << "-1,500";
    QTest::newRow("#,##0 fraction")       << SqlField::real(999.5)        << "#,##0"      << "1,000";
    QTest::newRow("#,##0.00")             << SqlField::real(1234.5)       << "#,##0.00"   << "1,234.50";
    // 0.125 is exact in binary, so this tests the half-cent rule alone: 0.125 rounds up to 0.13.
    QTest::newRow("#,##0.00 cents round") << SqlField::real(0.125)        << "#,##0.00"   << "0.13";
    // As a double 0.1 + 0.2 is 0.30000000000000004, and it must still show as 0.30.
    QTest::newRow("#,##0.00 exact .1+.2") << SqlField::real(0.1 + 0.2)    << "#,##0.00"   << "0.30";
    QTest::newRow("#,##0.00 million")     << SqlField::text("1000000")    << "#,##0.00"   << "1,000,000.00";
    QTest::newRow("0.00")                 << SqlField::real(1234.567)     << "0.00"       << "1234.57";
    QTest::newRow("$ positive")           << SqlField::real(15200)        << money        << "$15,200.00";
    QTest::newRow("$ zero")               << SqlField::integer(0)         << money        << "$0.00";
    QTest::newRow("$ negative")           << SqlField::real(-42.1)        << money        << "-$42.10";
    // -0.001 rounds to zero cents and must then show no minus sign.
    QTest::newRow("$ tiny negative")      << SqlField::real(-0.001)       << money        << "$0.00";
    QTest::newRow("$;() positive")        << SqlField::real(1234.5)       << signedMoney  << "$1,234.50";
    QTest::newRow("$;() negative")        << SqlField::real(-1234.5)      << signedMoney  << "($1,234.50)";
    QTest::newRow("$;() zero")            << SqlField::integer(0)         << signedMoney  << "$0.00";
    // A percent sign multiplies by 100 before formatting: 0.155 gives 15.5.
    QTest::newRow("percent")              << SqlField::real(0.155)        << "0.0%"       << "15.5%";
    QTest::newRow("quoted literal")       << SqlField::integer(3)         << "0\" pcs\""  << "3 pcs";
    QTest::newRow("optional decimals")    << SqlField::real(2.5)          << "0.##"       << "2.5";
    // Text that is not a number passes through unchanged under a number format.
    QTest::newRow("text not a number")    << SqlField::text("N/A")        << "#,##0.00"   << "N/A";
    // A null value gives empty text under a number format and, in the next row, under a date
    // format.
    QTest::newRow("null number")          << SqlField::null()             << money        << "";
    QTest::newRow("null date")            << SqlField::null()             << longDate     << "";
    QTest::newRow("dd mmmm, yyyy")        << SqlField::date("2003-02-06") << longDate     << "06 February, 2003";
    // A time part on the value is dropped when the format holds only date parts.
    QTest::newRow("date with time")       << SqlField::date("2026-12-12 14:03:00") << longDate << "12 December, 2026";
    QTest::newRow("MMMM dd, yyyy")        << SqlField::date("1999-03-02") << "MMMM dd, yyyy" << "March 02, 1999";
    // Here lowercase "m" is the month and "yy" the last two digits of the year: 5 January 2026
    // gives "5/1/26".
    QTest::newRow("d/m/yy")               << SqlField::date("2026-01-05") << "d/m/yy"     << "5/1/26";
    QTest::newRow("ddd mmm")              << SqlField::date("2026-12-13") << "ddd, mmm d" << "Sun, Dec 13";
    // After "hh", "mm" is read as minutes rather than month: 09:07:05 stays "09:07:05".
    QTest::newRow("hh:mm minutes")        << SqlField::date("2026-12-13 09:07:05") << "hh:mm:ss" << "09:07:05";
    // ISO date text is parsed as a date; text that does not parse, as in the next row, is shown as
    // it is.
    QTest::newRow("date text ISO")        << SqlField::text("2026-07-01") << longDate     << "01 July, 2026";
    QTest::newRow("date text not a date") << SqlField::text("soon")       << longDate     << "soon";
    // With no format a number shows plainly, text is trimmed, and a date follows the program's
    // DateFormat.
    QTest::newRow("no format number")     << SqlField::real(12.5)         << ""           << "12.5";
    QTest::newRow("no format text")       << SqlField::text("  Widget ")  << ""           << "Widget";
    QTest::newRow("no format date")       << SqlField::date("2026-12-13") << ""           << "13/12/2026";
    // clang-format on
}

void tst_OutputFormat::formats() {
    QFETCH(SqlField, value);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    // data::program() holds the shared setting, so it is set on every row; the "no format date"
    // row expects this dd/MM/yyyy form.
    data::program().DateFormat = QStringLiteral("dd/MM/yyyy");
    QCOMPARE(formatValue(value, format), expected);
}

void tst_OutputFormat::exactMoneyRounding() {
    // Sums of money are exact; a half cent rounds away from zero as the amounts are shown.
    data::Money sum;
    // Ten additions of 0.1 in doubles give 0.9999999999999999; as Money they must add to exactly
    // 1.00.
    for (int i = 0; i < 10; ++i)
        sum += data::Money::fromText(QStringLiteral("0.1"));
    QCOMPARE(printing::formatMoney(sum, QStringLiteral("#,##0.00")), QStringLiteral("1.00"));
    // Parsed from text, 2.005 is an exact half cent and rounds up to 2.01, where the double 2.005
    // lies just below the half.
    QCOMPARE(printing::formatMoney(data::Money::fromText(QStringLiteral("2.005")), QStringLiteral("0.00")),
             QStringLiteral("2.01"));
    QCOMPARE(
        printing::formatMoney(data::Money::fromText(QStringLiteral("-2.005")), QStringLiteral("$#,##0.00")),
        QStringLiteral("-$2.01"));
    // Fourteen significant digits with three group separators must come out whole, with no digit
    // lost to rounding.
    QCOMPARE(printing::formatMoney(data::Money::fromText(QStringLiteral("123456789012.34")),
                                   QStringLiteral("$#,##0.00")),
             QStringLiteral("$123,456,789,012.34"));
}

QTEST_GUILESS_MAIN(tst_OutputFormat)
#include "tst_OutputFormat.moc"
