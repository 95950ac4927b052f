/*
 * Turns stored field values into printed text under spreadsheet-style format strings. formatValue
 * routes each value by null, empty format, date format or number format. Number formats are split
 * into sections by sectionsOf, each section is taken apart by parseNumber and applied by digitsOf
 * to a non-negative amount in ten-thousandths, and formatMoney chooses the positive, negative or
 * zero section. Date formats are read by formatDate one run of letters at a time, after
 * parseStored has read the stored ISO text.
 */
#include "printing/OutputFormat.h"

#include "data/Convert.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace printing {

namespace {

// The parts of a format between unquoted semicolons.
QStringList sectionsOf(const QString& format) {
    // A backslash carries its next character along untouched, so an escaped semicolon or quote
    // neither splits the format nor opens quoting; "$#,##0.00;($#,##0.00)" gives two sections.
    QStringList sections;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == u'\\' && i + 1 < format.size()) {
            current += c;
            current += format.at(++i);
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        if (c == u';' && !quoted) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// One section of a number format taken apart.
struct NumberPattern {
    QString prefix, suffix;
    int integerZeros = 0;  // "0" placeholders before the point: the least integer digits
    int fractionZeros = 0; // "0" after the point: decimals always shown
    int fractionAll = 0;   // "0" and "#" after the point: decimals at most
    bool grouping = false;
    bool percent = false;
    bool hasDigits = false;
};

// Example: "$#,##0.00" gives prefix "$", grouping, one integer zero and two decimals, both
// required; "0.0#" requires one decimal and allows two.
NumberPattern parseNumber(const QString& section) {
    NumberPattern p;
    bool pointSeen = false;
    QString pending; // literal text seen since the last placeholder
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        if (c == u'0' || c == u'#') {
            if (!p.hasDigits)
                p.prefix = pending;
            pending.clear();
            p.hasDigits = true;
            if (pointSeen) {
                ++p.fractionAll;
                // fractionZeros becomes the place of the last '0', so "0.#0" requires two
                // decimals.
                if (c == u'0')
                    p.fractionZeros = p.fractionAll;
            } else if (c == u'0') {
                ++p.integerZeros;
            }
        } else if (c == u'.' && !pointSeen) {
            if (!p.hasDigits)
                p.prefix = pending, pending.clear();
            pointSeen = true;
            p.hasDigits = true;
        } else if (c == u',') {
            // A comma groups only after an integer placeholder; before any digits or after the
            // point it is literal text.
            if (p.hasDigits && !pointSeen)
                p.grouping = true;
            else
                pending += c;
        } else if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            // Text in quotes is copied without its quotes; an unclosed quote takes the rest of the
            // section.
            pending += section.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? section.size() : end;
        } else if (c == u'\\' && i + 1 < section.size()) {
            pending += section.at(++i);
        } else {
            if (c == u'%')
                p.percent = true;
            pending += c;
        }
    }
    // Literal text after the last placeholder is the suffix; a section without placeholders is all
    // prefix and prints as it stands.
    if (p.hasDigits)
        p.suffix = pending;
    else
        p.prefix = pending;
    return p;
}

// units (ten-thousandths, not negative) rounded to the given decimals, halves away from zero.
QString digitsOf(qint64 units, int decimals, const NumberPattern& p) {
    // Example: 12350 (1.235) under two decimals gives step 100 and rounded (12350 + 50) / 100 *
    // 100 = 12400, so whole 1 and fraction "24". Decimals past four are filled with zeros.
    const int kept = std::min(decimals, 4);
    qint64 step = 1;
    for (int i = kept; i < 4; ++i)
        step *= 10;
    // Rounding near the 64-bit end may overflow; keep the value as it is there.
    qint64 rounded = units;
    if (step > 1 && units <= std::numeric_limits<qint64>::max() - step)
        rounded = (units + step / 2) / step * step;
    const qint64 whole = rounded / data::Money::Scale;
    QString fraction = QString::number(rounded % data::Money::Scale).rightJustified(4, u'0').left(kept);
    fraction += QString(decimals - kept, u'0');
    // Trailing zeros are dropped down to the required count, so 1.5 under "0.0#" prints "1.5"
    // rather than "1.50".
    while (fraction.size() > p.fractionZeros && fraction.endsWith(u'0'))
        fraction.chop(1);

    // A zero whole part prints no digits unless "0" placeholders ask for them: 0.5 under "#.00"
    // prints ".50".
    QString integer = whole == 0 ? QString() : QString::number(whole);
    if (integer.size() < p.integerZeros)
        integer = QString(p.integerZeros - integer.size(), u'0') + integer;
    // Commas go every three digits from the right, so 1234567 becomes 1,234,567.
    if (p.grouping)
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, u',');
    return fraction.isEmpty() ? integer : integer + u'.' + fraction;
}

bool roundsToZero(qint64 units, int decimals) {
    // Example: two decimals make half 50, so 49 (0.0049) rounds to zero and 50 does not, matching
    // the away-from-zero rounding in digitsOf. With four or more decimals only an exact zero
    // counts.
    qint64 half = 5000; // half a unit of the last decimal shown, in ten-thousandths
    for (int i = 0; i < std::min(decimals, 4); ++i)
        half /= 10;
    return decimals >= 4 ? units == 0 : (units < half && units > -half);
}

bool startsWithNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // The text needs one optional sign, then an optional point, then a digit: "-3", ".5" and
    // "+.5x" pass; "-" and "x1" do not.
    qsizetype i = 0;
    if (t.at(0) == u'-' || t.at(0) == u'+')
        ++i;
    if (i < t.size() && t.at(i) == u'.')
        ++i;
    return i < t.size() && t.at(i).isDigit();
}

QDateTime parseStored(const QString& stored) {
    const QString text = stored.trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    // The time, if any, starts after the separator that follows the ten-character date; an
    // unreadable time becomes midnight rather than failing the date.
    if (text.size() > 11)
        time = QTime::fromString(text.mid(11), Qt::ISODateWithMs);
    return QDateTime(date, time.isValid() ? time : QTime(0, 0));
}

const char* const MonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                  "July",    "August",   "September", "October", "November", "December"};
const char* const DayNames[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

} // namespace

bool isDateFormat(const QString& format) {
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // Letters are compared lower-cased, so "MMMM" counts as well as "mmmm"; an h outside
        // quotes also marks a date format.
        const QChar c = format.at(i).toLower();
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'd' || c == u'm' || c == u'y' || c == u'h'))
            return true;
    }
    return false;
}

QString formatMoney(data::Money value, const QString& format) {
    const QStringList sections = sectionsOf(format);
    qint64 units = value.units();
    NumberPattern first = parseNumber(sections.at(0));
    // Percent formats show the amount times 100, so 0.125 prints as 12.5 under "0.0%".
    if (first.percent)
        units = (data::Money::fromUnits(units) * data::Money::fromInteger(100)).units();
    const int decimals = first.fractionAll;

    // The third section, when present and non-empty, prints amounts that round to zero at the
    // first section's decimals.
    if (roundsToZero(units, decimals) && sections.size() > 2 && !sections.at(2).isEmpty()) {
        const NumberPattern zero = parseNumber(sections.at(2));
        return zero.hasDigits ? zero.prefix + digitsOf(0, zero.fractionAll, zero) + zero.suffix : zero.prefix;
    }
    // An amount that rounds to zero is never negative, so -0.004 under "0.00" prints "0.00" with
    // no sign.
    const bool negative = units < 0 && !roundsToZero(units, decimals);
    // The lowest qint64 has no positive counterpart, so its magnitude is taken as the highest.
    const qint64 magnitude = units == std::numeric_limits<qint64>::min() ? std::numeric_limits<qint64>::max()
                                                                         : (units < 0 ? -units : units);
    // The negative section is given the magnitude and supplies its own marks: -12.5 under
    // "$#,##0.00;($#,##0.00)" prints "($12.50)". Without that section, a minus goes in front of
    // the first section's text.
    if (negative && sections.size() > 1 && !sections.at(1).isEmpty()) {
        const NumberPattern neg = parseNumber(sections.at(1));
        if (!neg.hasDigits)
            return neg.prefix;
        return neg.prefix + digitsOf(magnitude, neg.fractionAll, neg) + neg.suffix;
    }
    if (!first.hasDigits)
        return first.prefix;
    const QString text = first.prefix + digitsOf(magnitude, decimals, first) + first.suffix;
    return negative ? u'-' + text : text;
}

QString formatDate(const QDateTime& value, const QString& format) {
    if (!value.isValid())
        return {};
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    bool afterHour = false; // "m" right after an hour means minutes
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format.at(i);
        const QChar lower = c.toLower();
        if (c == u'"') {
            const qsizetype end = format.indexOf(u'"', i + 1);
            out += format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < format.size()) {
            out += format.at(i + 1);
            i += 2;
            continue;
        }
        // Consecutive copies of the same letter, in either case, form one run whose length picks
        // the field's form, as in "dd" or "mmmm".
        qsizetype run = 1;
        while (i + run < format.size() && format.at(i + run).toLower() == lower)
            ++run;
        if (lower == u'd') {
            if (run == 1)
                out += QString::number(d.day());
            else if (run == 2)
                out += QString::number(d.day()).rightJustified(2, u'0');
            else if (run == 3)
                out += QString::fromLatin1(DayNames[d.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(DayNames[d.dayOfWeek() - 1]);
        } else if (lower == u'm' && (afterHour && run <= 2)) {
            // An "m" run of one or two directly after an hour, with only colons or spaces between,
            // is minutes, as in "hh:mm"; a longer run stays a month.
            out +=
                run == 1 ? QString::number(t.minute()) : QString::number(t.minute()).rightJustified(2, u'0');
        } else if (lower == u'm') {
            if (run == 1)
                out += QString::number(d.month());
            else if (run == 2)
                out += QString::number(d.month()).rightJustified(2, u'0');
            else if (run == 3)
                out += QString::fromLatin1(MonthNames[d.month() - 1]).left(3);
            else
                out += QString::fromLatin1(MonthNames[d.month() - 1]);
        } else if (lower == u'y') {
            // One or two y print the year's last two digits, padded; three or more print the whole
            // year.
            out += run <= 2 ? QString::number(d.year() % 100).rightJustified(2, u'0')
                            : QString::number(d.year());
        } else if (lower == u'h') {
            out += run == 1 ? QString::number(t.hour()) : QString::number(t.hour()).rightJustified(2, u'0');
        } else if (lower == u'n') {
            out +=
                run == 1 ? QString::number(t.minute()) : QString::number(t.minute()).rightJustified(2, u'0');
        } else if (lower == u's') {
            out +=
                run == 1 ? QString::number(t.second()) : QString::number(t.second()).rightJustified(2, u'0');
        } else {
            // Any other character, such as a separator, is copied as the run it forms.
            out += format.mid(i, run);
        }
        // Colons and spaces keep afterHour set, so "h mm" and "hh:mm" both read minutes; any other
        // run clears it.
        if (lower == u'h')
            afterHour = true;
        else if (lower != u':' && lower != u' ')
            afterHour = false;
        i += run;
    }
    return out;
}

QString formatValue(const data::SqlField& value, const QString& format) {
    using Kind = data::SqlField::Kind;
    if (value.isNull())
        return {};
    // With no format, numbers and dates go through the program's own plain forms, and other kinds
    // print as trimmed text.
    if (format.isEmpty()) {
        switch (value.kind()) {
        case Kind::Integer:
        case Kind::Real:
            return data::FieldValue(value, u'n');
        case Kind::Date:
            return data::FieldValue(value, u'd');
        default:
            return value.toString().trimmed();
        }
    }
    if (isDateFormat(format)) {
        // Date and text values are parsed from their stored ISO form, and text that is not a date
        // prints as it stands; numbers print in plain form.
        if (value.kind() == Kind::Date || value.kind() == Kind::Text) {
            const QDateTime when = parseStored(value.toString());
            return when.isValid() ? formatDate(when, format) : value.toString().trimmed();
        }
        return data::FieldValue(value, u'n');
    }
    switch (value.kind()) {
    case Kind::Integer:
    case Kind::Real:
        return formatMoney(data::Money::fromField(value), format);
    case Kind::Date:
        return data::FieldValue(value, u'd');
    default: {
        const QString text = value.toString();
        return startsWithNumber(text) ? formatMoney(data::Money::fromText(text), format) : text.trimmed();
    }
    }
}

} // namespace printing
