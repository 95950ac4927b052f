#pragma once

#include <QString>

namespace data {

// One value read from a result column, with the storage kind the conversions need.
class SqlField {
public:
    enum class Kind { Null, Integer, Real, Text, Date };

    SqlField() = default;
    static SqlField null() { return {}; }
    static SqlField integer(qint64 v);
    static SqlField real(double v);
    static SqlField text(const QString& v);
    static SqlField date(const QString& isoText);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Real; }
    qint64 toInteger() const;
    double toReal() const;
    // The raw stored text: numbers in plain decimal notation, dates in ISO form, null empty.
    QString toString() const;

private:
    Kind m_kind = Kind::Null;
    qint64 m_integer = 0;
    double m_real = 0;
    QString m_text;
};

} // namespace data
