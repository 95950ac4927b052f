#include "data/Convert.h"

#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/SqlDialect.h"

#include <QLocale>
#include <QRegularExpression>

namespace data {

QString EscapeQuotes(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    return escaped.trimmed();
}

QString SqlText(const QString& text, bool trim) {
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    if (trim)
        escaped = escaped.trimmed();
    return u'\'' + escaped + u'\'';
}

QString NumericText(const QString& text) {
    // Read the way a typed amount has always been read: blanks anywhere are ignored, so
    // "1 200" is 1200; a thousands comma ends the number, so "1,200" is 1.
    QString digits; // integer digits without leading zeros
    QString fraction;
    bool negative = false;
    bool signSeen = false, digitSeen = false, dotSeen = false;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if (c >= u'0' && c <= u'9') {
            digitSeen = true;
            if (dotSeen)
                fraction += c;
            else if (!digits.isEmpty() || c != u'0')
                digits += c;
        } else if (c == u'.' && !dotSeen) {
            dotSeen = true;
        } else if ((c == u'-' || c == u'+') && !signSeen && !digitSeen && !dotSeen) {
            signSeen = true;
            negative = c == u'-';
        } else {
            break;
        }
    }
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (digits.isEmpty() && fraction.isEmpty())
        return QStringLiteral("0");
    QString number = digits.isEmpty() ? QStringLiteral("0") : digits;
    if (!fraction.isEmpty())
        number += u'.' + fraction;
    return negative ? u'-' + number : number;
}

namespace {

// A stored ISO date or timestamp ("2026-12-12", "2026-12-12 14:03:00", also with "T").
QDateTime parseIso(const QString& stored) {
    const QString text = stored.trimmed();
    const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
    if (!date.isValid())
        return {};
    if (text.size() == 10)
        return QDateTime(date, QTime(0, 0));
    if (text.at(10) != u' ' && text.at(10) != u'T')
        return {};
    const QTime time = QTime::fromString(text.mid(11), Qt::ISODateWithMs);
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

QString showDateTime(const QDateTime& value) {
    QString shown = ShowDate(value.date());
    const QTime time = value.time();
    if (time.hour() || time.minute() || time.second())
        shown += u' ' + time.toString(QStringLiteral("HH:mm:ss"));
    return shown;
}

} // namespace

QDateTime ParseDateTime(const QString& typed) {
    // Day and month of one or two digits, a two- or four-digit year, "/", "-" or "." between;
    // a time may follow, as a stored timestamp is shown.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*([0-9]{1,2})[/.-]([0-9]{1,2})[/.-]([0-9]{4}|[0-9]{2}))"
                       R"((?:\s+([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(typed);
    if (!m.hasMatch())
        return {};
    const bool monthFirst = program().DateFormat.startsWith(u'M');
    const int first = m.captured(1).toInt(), second = m.captured(2).toInt();
    int year = m.captured(3).toInt();
    if (m.capturedLength(3) == 2)
        year += 2000;
    const QDate date(year, monthFirst ? first : second, monthFirst ? second : first);
    if (!date.isValid())
        return {};
    QTime time(0, 0);
    if (m.hasCaptured(4)) {
        time = QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            return {};
    }
    return QDateTime(date, time);
}

QString SqlValue(const QString& value, QChar kind) {
    const QString trimmed = value.trimmed();
    switch (kind.unicode()) {
    case u'n':
    case u'm':
        return trimmed.isEmpty() ? QStringLiteral("0") : NumericText(trimmed);
    case u'b':
        return trimmed == QLatin1String("1") ? QStringLiteral("'1'") : QStringLiteral("'0'");
    case u'd': {
        const QDateTime when = ParseDateTime(trimmed);
        if (!when.isValid())
            return QStringLiteral("null");
        if (when.time() == QTime(0, 0))
            return SqlDate(when.date());
        return u'\'' + when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
    }
    default: // 's', and anything unknown is safest as quoted text
        return trimmed.isEmpty() ? QStringLiteral("null") : SqlText(value);
    }
}

QString FieldValue(const SqlField& stored, QChar kind) {
    const bool flag = kind == u'b';
    const bool numeric = kind == u'n' || kind == u'm';
    switch (stored.kind()) {
    case SqlField::Kind::Null:
        return flag || numeric ? QStringLiteral("0") : QString();
    case SqlField::Kind::Integer:
    case SqlField::Kind::Real:
        if (kind == u'n')
            return stored.toString();
        if (kind == u'm')
            return Money::fromField(stored).toString();
        return QString();
    case SqlField::Kind::Date: {
        const QDateTime when = parseIso(stored.toString());
        // Whatever else sits in a date column is shown as it is.
        return when.isValid() ? showDateTime(when) : stored.toString().trimmed();
    }
    case SqlField::Kind::Text: {
        const QString text = stored.toString().trimmed();
        if (flag)
            return text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
        return text;
    }
    }
    return QString();
}

QString SqlDate(const QDate& date) {
    return u'\'' + date.toString(Qt::ISODate) + u'\'';
}

QString SqlNow() {
    return dialect::now();
}

QDate ParseDate(const QString& typed) {
    return ParseDateTime(typed).date();
}

QString ShowDate(const QDate& date) {
    return date.isValid() ? date.toString(program().DateFormat) : QString();
}

std::optional<QString> DateFormatOf(const QLocale& locale) {
    // The position of day, month and year in the short pattern; quoted literals and day names
    // ("ddd", "dddd") say nothing about the order.
    const QString pattern = locale.dateFormat(QLocale::ShortFormat);
    qsizetype day = -1, month = -1, year = -1;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        if (c == u'd' && run <= 2 && day < 0)
            day = i;
        else if (c == u'M' && month < 0)
            month = i;
        else if (c == u'y' && year < 0)
            year = i;
        i += run - 1;
    }
    if (day < 0 || month < 0)
        return std::nullopt;
    if (year >= 0 && year < day && year < month)
        return std::nullopt;
    return day < month ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy");
}

QString SqlLike(const QString& text, bool wildcardBefore, bool wildcardAfter) {
    const QString wildcard = program().Wildcard.isEmpty() ? QStringLiteral("%") : program().Wildcard;
    const QChar escape = dialect::likeEscapeCharacter();
    QString escaped;
    escaped.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == escape || c == u'%' || c == u'_')
            escaped += escape;
        escaped += c;
    }
    QString pattern =
        (wildcardBefore ? wildcard : QString()) + escaped + (wildcardAfter ? wildcard : QString());
    return SqlText(pattern, false) + dialect::likeEscapeClause();
}

} // namespace data
