#include "data/Money.h"

#include "data/Convert.h"

#include <cmath>
#include <limits>

namespace data {

namespace {

// __extension__: -Wpedantic knows __int128 is not standard; GCC and Clang both have it.
__extension__ typedef __int128 Wide;

constexpr qint64 MaxUnits = std::numeric_limits<qint64>::max();
constexpr qint64 MinUnits = std::numeric_limits<qint64>::min();

// Amounts beyond the 64-bit range stick at its ends rather than wrapping round to nonsense.
qint64 clamped(Wide v) {
    if (v > Wide(MaxUnits))
        return MaxUnits;
    if (v < Wide(MinUnits))
        return MinUnits;
    return qint64(v);
}

// num / den rounded to the nearest integer, halves to even; den > 0.
Wide divideHalfEven(Wide num, Wide den) {
    const bool negative = num < 0;
    const Wide magnitude = negative ? -num : num;
    Wide q = magnitude / den;
    const Wide twiceRest = (magnitude % den) * 2;
    if (twiceRest > den || (twiceRest == den && (q & 1)))
        ++q;
    return negative ? -q : q;
}

// num / den rounded to the nearest integer, halves away from zero; den > 0.
Wide divideHalfAway(Wide num, Wide den) {
    const bool negative = num < 0;
    const Wide magnitude = negative ? -num : num;
    Wide q = magnitude / den;
    if ((magnitude % den) * 2 >= den)
        ++q;
    return negative ? -q : q;
}

// Units of a plain decimal text ("-12.34567"), rounded to four decimals with halves to even;
// nothing when they leave the 64-bit range.
std::optional<qint64> checkedUnitsOfDecimal(const QString& text) {
    const bool negative = text.startsWith(u'-');
    const qsizetype dot = text.indexOf(u'.');
    const qsizetype start = negative ? 1 : 0;
    const qsizetype intEnd = dot < 0 ? text.size() : dot;

    // Past this the value is far outside the 64-bit range anyway; stop before __int128 overflows.
    constexpr Wide Ceiling = Wide(MaxUnits) * 4;
    Wide units = 0;
    for (qsizetype i = start; i < intEnd; ++i) {
        units = units * 10 + (text.at(i).unicode() - u'0');
        if (units > Ceiling)
            return std::nullopt;
    }
    units *= Money::Scale;

    const QString fraction = dot < 0 ? QString() : text.mid(dot + 1);
    Wide scale = Money::Scale / 10;
    for (qsizetype i = 0; i < fraction.size() && i < 4; ++i, scale /= 10)
        units += Wide(fraction.at(i).unicode() - u'0') * scale;
    if (fraction.size() > 4) {
        const int first = fraction.at(4).unicode() - u'0';
        bool beyond = false;
        for (qsizetype i = 5; i < fraction.size() && !beyond; ++i)
            beyond = fraction.at(i) != u'0';
        if (first > 5 || (first == 5 && (beyond || (units & 1))))
            ++units;
    }
    const Wide signedUnits = negative ? -units : units;
    if (signedUnits > Wide(MaxUnits) || signedUnits < Wide(MinUnits))
        return std::nullopt;
    return qint64(signedUnits);
}

qint64 unitsOfDecimal(const QString& text) {
    if (const std::optional<qint64> units = checkedUnitsOfDecimal(text))
        return *units;
    return text.startsWith(u'-') ? MinUnits : MaxUnits;
}

std::optional<Money> checkedMoney(Wide units) {
    if (units > Wide(MaxUnits) || units < Wide(MinUnits))
        return std::nullopt;
    return Money::fromUnits(qint64(units));
}

// The decimal text a double is read through: eight places, enough to round the fourth
// correctly, few enough to drop binary noise.
QString decimalOf(double value) {
    return QString::number(value, 'f', 8);
}

} // namespace

Money Money::fromText(const QString& text) {
    return Money(unitsOfDecimal(NumericText(text)));
}

Money Money::fromDouble(double value) {
    if (!std::isfinite(value))
        return Money();
    return Money(unitsOfDecimal(decimalOf(value)));
}

std::optional<Money> Money::checkedFromText(const QString& text) {
    if (const std::optional<qint64> units = checkedUnitsOfDecimal(NumericText(text)))
        return Money(*units);
    return std::nullopt;
}

std::optional<Money> Money::checkedFromDouble(double value) {
    // Far beyond the range the decimal text would be long for nothing.
    if (!std::isfinite(value) || std::fabs(value) > 1e16)
        return std::nullopt;
    if (const std::optional<qint64> units = checkedUnitsOfDecimal(decimalOf(value)))
        return Money(*units);
    return std::nullopt;
}

Money Money::fromField(const SqlField& field) {
    switch (field.kind()) {
    case SqlField::Kind::Integer:
        return Money(clamped(Wide(field.toInteger()) * Scale));
    case SqlField::Kind::Real:
        return fromDouble(field.toReal());
    case SqlField::Kind::Text:
        return fromText(field.toString());
    default:
        return Money();
    }
}

QString Money::toString() const {
    const Wide cents = divideHalfAway(m_units, Scale / 100);
    const bool negative = cents < 0;
    const Wide magnitude = negative ? -cents : cents;
    const auto whole = quint64(magnitude / 100);
    const int rest = int(magnitude % 100);
    QString s = QString::number(whole) + u'.' + QString::number(rest).rightJustified(2, u'0');
    return negative ? u'-' + s : s;
}

QString Money::toSql() const {
    const bool negative = m_units < 0;
    const Wide magnitude = negative ? -Wide(m_units) : Wide(m_units);
    QString s = QString::number(quint64(magnitude / Scale));
    const int rest = int(magnitude % Scale);
    if (rest != 0) {
        QString fraction = QString::number(rest).rightJustified(4, u'0');
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        s += u'.' + fraction;
    }
    return negative ? u'-' + s : s;
}

Money Money::roundedToCents() const {
    return Money(clamped(divideHalfAway(m_units, Scale / 100) * (Scale / 100)));
}

Money Money::operator*(Money o) const {
    // Both factors carry four decimals, so the product carries eight: drop four, halves to even.
    // |product| < 2^126, so it cannot overflow.
    return Money(clamped(divideHalfEven(Wide(m_units) * Wide(o.m_units), Scale)));
}

Money Money::operator/(Money o) const {
    if (o.m_units == 0)
        return Money();
    Wide num = Wide(m_units) * Scale;
    Wide den = o.m_units;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return Money(clamped(divideHalfEven(num, den)));
}

std::optional<Money> Money::checkedAdd(Money o) const {
    return checkedMoney(Wide(m_units) + Wide(o.m_units));
}

std::optional<Money> Money::checkedSub(Money o) const {
    return checkedMoney(Wide(m_units) - Wide(o.m_units));
}

std::optional<Money> Money::checkedMul(Money o) const {
    return checkedMoney(divideHalfEven(Wide(m_units) * Wide(o.m_units), Scale));
}

std::optional<Money> Money::checkedDiv(Money o) const {
    if (o.m_units == 0)
        return std::nullopt;
    Wide num = Wide(m_units) * Scale;
    Wide den = o.m_units;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return checkedMoney(divideHalfEven(num, den));
}

} // namespace data
