#pragma once

#include "data/SqlField.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace data {

// Exact money: a signed 64-bit count of ten-thousandths. Conversions into it round to four
// decimals with halves to even; display rounds to two decimals with halves away from zero.
// Conversions, products and quotients beyond the 64-bit range (about 9.2e14) stick at its ends;
// the checked forms give nothing instead, for callers that must refuse such a value.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static Money fromInteger(qint64 whole) { return Money(whole * Scale); }
    // The numeric value of a text (see NumericText): "12.345678" -> 12.3457, "abc" -> 0.
    static Money fromText(const QString& text);
    // A stored floating value, read through its decimal text so 0.1 stays 0.1.
    static Money fromDouble(double value);
    static Money fromField(const SqlField& field);
    static std::optional<Money> checkedFromText(const QString& text);
    static std::optional<Money> checkedFromDouble(double value); // also nothing for NaN and infinity

    constexpr qint64 units() const { return m_units; }
    bool isZero() const { return m_units == 0; }

    // "0.00": two decimals, halves away from zero ("-1.50", "1234.57").
    QString toString() const;
    // Plain decimal for SQL, up to four decimals, no trailing zeros ("12.5", "-0.0001", "3").
    QString toSql() const;
    double toDouble() const { return double(m_units) / Scale; }
    // Rounded to whole cents, halves away from zero, as the two-decimal display shows it.
    Money roundedToCents() const;

    Money operator+(Money o) const { return Money(m_units + o.m_units); }
    Money operator-(Money o) const { return Money(m_units - o.m_units); }
    Money operator-() const { return Money(-m_units); }
    Money& operator+=(Money o) { m_units += o.m_units; return *this; }
    Money& operator-=(Money o) { m_units -= o.m_units; return *this; }
    // Products and quotients are exact in 128 bits, then rounded to four decimals, halves to even.
    Money operator*(Money o) const;
    Money operator/(Money o) const; // division by zero gives 0
    std::optional<Money> checkedAdd(Money o) const;
    std::optional<Money> checkedSub(Money o) const;
    std::optional<Money> checkedMul(Money o) const;
    std::optional<Money> checkedDiv(Money o) const; // nothing for division by zero
    auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

} // namespace data
