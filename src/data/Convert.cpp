#include "data/Convert.h"

#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/SqlDialect.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace data {

namespace {

// A NUL would end the statement's text where it stands, and everything after it would be lost
// or misread: inside a literal it becomes the closing quote, the NUL as an expression, and an
// opening quote, so the literal is the concatenation of its pieces.
QString spliceNul(const QString& escaped) {
    return QString(escaped).replace(QChar(u'\0'),
                                    QStringLiteral("'||") + dialect::nulCharacter() + QStringLiteral("||'"));
}

} // namespace

QString EscapeQuotes(const QString& text) {
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    return spliceNul(escaped.trimmed());
}

QString SqlText(const QString& text, bool trim) {
    QString escaped = text;
    escaped.replace(u'\'', QLatin1String("''"));
    if (trim)
        escaped = escaped.trimmed();
    // In parentheses: one operand wherever a literal may stand.
    if (escaped.contains(QChar(u'\0')))
        return QStringLiteral("('") + spliceNul(escaped) + QStringLiteral("')");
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

namespace data {

namespace {

// Whether no LIKE-free condition can match the text as LIKE does: the engine's case-blind
// comparison stops at a NUL, and half a surrogate pair is no character.
bool wholeCharacters(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            return false;
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return false;
    }
    return true;
}

} // namespace

QString SqlPrefix(const QString& column, const QString& text) {
    if (text.isEmpty())
        return column + QStringLiteral(" is not null"); // like '%' takes every text
    if (!wholeCharacters(text))
        return column + QStringLiteral(" like ") + SqlLike(text, false, true);
    QString range = column + QStringLiteral(" >= ") + SqlText(text, false) + dialect::caseInsensitive();
    if (const std::optional<QString> upper = dialect::prefixUpperBound(text))
        range += QStringLiteral(" and ") + column + QStringLiteral(" < ") + SqlText(*upper, false) +
                 dialect::caseInsensitive();
    // The range is found through the index; the LIKE keeps only what it would have listed.
    if (dialect::comparisonFoldsBeyondAscii())
        range += QStringLiteral(" and ") + column + QStringLiteral(" like ") + SqlLike(text, false, true);
    return range;
}

QString SqlContains(const QString& column, const QString& text) {
    if (text.isEmpty())
        return column + QStringLiteral(" is not null");
    return column + QStringLiteral(" like ") + SqlLike(text, true, true);
}

QString SqlExact(const QString& column, const QString& text) {
    if (!wholeCharacters(text))
        return column + QStringLiteral(" like ") + SqlLike(text, false, false);
    QString equal = column + QStringLiteral(" = ") + SqlText(text, false) + dialect::caseInsensitive();
    if (dialect::comparisonFoldsBeyondAscii())
        equal += QStringLiteral(" and ") + column + QStringLiteral(" like ") + SqlLike(text, false, false);
    return equal;
}

namespace {

bool asciiSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether the character whose UTF-8 sequence this is may be a blank (U+00A0, U+3000 ...);
// true for a broken sequence too, which the caller then reads the slow way.
bool wideSpace(QByteArrayView sequence) {
    const auto byte = [&sequence](qsizetype i) { return uchar(sequence[i]); };
    char32_t c = 0;
    switch (sequence.size()) {
    case 2:
        c = char32_t(byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
        break;
    case 3:
        c = char32_t(byte(0) & 0x0F) << 12 | char32_t(byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        break;
    case 4:
        return false; // every blank lies in the first plane
    default:
        return true;
    }
    for (qsizetype i = 1; i < sequence.size(); ++i)
        if ((byte(i) & 0xC0) != 0x80)
            return true;
    return QChar::isSpace(c) || (c >= 0xD800 && c <= 0xDFFF);
}

// The trimmed bytes, as QString::trimmed() would leave them; nothing when a character beyond
// ASCII at either end is a blank too, or is not whole.
std::optional<QByteArrayView> trimmedAscii(QByteArrayView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && asciiSpace(text[begin]))
        ++begin;
    while (end > begin && asciiSpace(text[end - 1]))
        --end;
    if (begin == end)
        return text.sliced(begin, 0);
    if (uchar(text[begin]) >= 0x80) {
        const uchar lead = uchar(text[begin]);
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (begin + length > end || wideSpace(text.sliced(begin, length)))
            return std::nullopt;
    }
    if (uchar(text[end - 1]) >= 0x80) {
        qsizetype start = end - 1;
        while (start > begin && (uchar(text[start]) & 0xC0) == 0x80)
            --start;
        if (wideSpace(text.sliced(start, end - start)))
            return std::nullopt;
    }
    return text.sliced(begin, end - begin);
}

QByteArrayView store(QByteArray& scratch, const QString& text) {
    scratch = text.toUtf8();
    return scratch;
}

} // namespace

QByteArrayView FieldValueUtf8(const Cursor& row, int position, QChar kind, QByteArray& scratch) {
    const Cursor::RawField raw = row.rawField(position);
    const bool flag = kind == u'b';
    switch (raw.kind) {
    case SqlField::Kind::Null:
        return flag || kind == u'n' || kind == u'm' ? QByteArrayView("0") : QByteArrayView();
    case SqlField::Kind::Integer:
        if (kind == u'n') {
            scratch.resize(24);
            const auto end = std::to_chars(scratch.data(), scratch.data() + scratch.size(), raw.integer).ptr;
            scratch.truncate(end - scratch.constData());
            return scratch;
        }
        return kind == u'm' ? store(scratch, FieldValue(SqlField::integer(raw.integer), kind))
                            : QByteArrayView();
    case SqlField::Kind::Real: {
        if (kind == u'm')
            return store(scratch, FieldValue(SqlField::real(raw.real), kind));
        if (kind != u'n')
            return {};
        // Ten decimals, correctly rounded, as SqlField shows a number. Where the value lies
        // exactly halfway at the tenth decimal (an odd multiple of 2^-11) the two round
        // differently, and SqlField's own text is taken.
        const double halves = raw.real * 2048;
        if (std::abs(raw.real) >= 1e15 || !std::isfinite(raw.real) ||
            (halves == std::trunc(halves) && std::fmod(halves, 2) != 0))
            return store(scratch, SqlField::real(raw.real).toString());
        char digits[48];
        const auto end =
            std::to_chars(digits, digits + sizeof digits, raw.real, std::chars_format::fixed, 10).ptr;
        QByteArrayView number(digits, end - digits);
        while (number.endsWith('0'))
            number.chop(1);
        if (number.endsWith('.'))
            number.chop(1);
        if (number == "-0")
            number = "0";
        scratch.resize(0);
        scratch.append(number);
        return scratch;
    }
    case SqlField::Kind::Text: {
        const std::optional<QByteArrayView> trimmed = trimmedAscii(raw.text);
        if (!trimmed)
            return store(scratch, FieldValue(SqlField::text(QString::fromUtf8(raw.text)), kind));
        if (flag)
            return *trimmed == "1" ? QByteArrayView("1") : QByteArrayView("0");
        return *trimmed;
    }
    case SqlField::Kind::Date:
        return store(scratch, FieldValue(SqlField::date(QString::fromUtf8(raw.text)), kind));
    }
    return {};
}

qsizetype CharacterCount(const QString& text) {
    qsizetype pairs = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        if (text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate())
            ++pairs, ++i;
    return text.size() - pairs;
}

} // namespace data
