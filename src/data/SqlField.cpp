/*
 * Builds result values through one factory per kind and converts them back, each conversion
 * switching on the stored kind; a date keeps its ISO text in the same string that a text value
 * uses.
 */
#include "data/SqlField.h"

namespace data {

SqlField SqlField::integer(qint64 v) {
    SqlField f;
    f.m_kind = Kind::Integer;
    f.m_integer = v;
    return f;
}

SqlField SqlField::real(double v) {
    SqlField f;
    f.m_kind = Kind::Real;
    f.m_real = v;
    return f;
}

SqlField SqlField::text(const QString& v) {
    SqlField f;
    f.m_kind = Kind::Text;
    f.m_text = v;
    return f;
}

SqlField SqlField::date(const QString& isoText) {
    SqlField f;
    f.m_kind = Kind::Date;
    f.m_text = isoText;
    return f;
}

qint64 SqlField::toInteger() const {
    switch (m_kind) {
    case Kind::Integer:
        return m_integer;
    case Kind::Real:
        // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return qint64(m_real);
    case Kind::Text:
        // Spaces are trimmed first; text that is not a whole number, such as "2.5", yields 0, as
        // do a date and null.
        return m_text.trimmed().toLongLong();
    default:
        return 0;
    }
}

double SqlField::toReal() const {
    switch (m_kind) {
    case Kind::Integer:
        return double(m_integer);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        return m_text.trimmed().toDouble();
    default:
        return 0;
    }
}

QString SqlField::toString() const {
    switch (m_kind) {
    case Kind::Integer:
        return QString::number(m_integer);
    case Kind::Real: {
        // Plain decimal notation, never an exponent; ten places hide binary noise (0.1 + 0.2).
        QString s = QString::number(m_real, 'f', 10);
        // Worked: 2.5 formats as "2.5000000000" and loses its trailing zeros; 3.0 loses them and
        // then the bare point, giving "3".
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    case Kind::Text:
    case Kind::Date:
        return m_text;
    default:
        return {};
    }
}

} // namespace data
