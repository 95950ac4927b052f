#pragma once

#include "data/Database.h"
#include "data/SqlField.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class QLocale;

// Conversions between what controls show and SQL literals, by column kind:
// 's' text, 'n' number, 'm' money, 'd' date, 'b' flag ('1'/'0').
namespace data {

// Doubles every apostrophe, then trims blanks at both ends. Meant for the inside of a quoted
// literal: a NUL closes the literal there and is joined to the rest as an expression.
QString EscapeQuotes(const QString& text);
// A quoted text literal, apostrophes doubled; trimmed unless trim is false. Never null. A text
// holding a NUL gives a parenthesised concatenation of literals and NUL characters instead,
// so that nothing after the NUL is lost.
QString SqlText(const QString& text, bool trim = true);

// A LIKE pattern that finds the typed text literally: apostrophes doubled, and "%", "_" and
// the escape character escaped, with the Wildcard before and/or after it. The result carries
// its escape clause: SqlLike("C0", false, true) gives 'C0%' escape '\'.
QString SqlLike(const QString& text, bool wildcardBefore, bool wildcardAfter);
// Conditions on a text column that hold for the rows "{column} like SqlLike(text, false, true)"
// (starts with the text) and "{column} like SqlLike(text, false, false)" (is the text) hold
// for, written so that an index on the column serves them: a range and "=", both ignoring
// ASCII case only, as LIKE does. The text is used as given, not trimmed. An empty prefix
// takes every value that is not null; a text no range can stand for (one holding a NUL or a
// broken surrogate pair) keeps the LIKE.
QString SqlPrefix(const QString& column, const QString& text);
QString SqlExact(const QString& column, const QString& text);
// "{column} like SqlLike(text, true, true)": the text anywhere in the column. For an empty text,
// which every value but null holds, "is not null", which costs nothing per row.
QString SqlContains(const QString& column, const QString& text);

// The numeric value of a text: blanks skipped wherever they stand, an optional sign, digits
// with an optional "." and fraction; the first other character ends it. Written in plain
// decimal notation ("12", "0.5", "-3.25"); "0" when the text does not start with a number.
QString NumericText(const QString& text);

// The SQL literal for a control's value of the given kind. Empty text gives null for s and d,
// 0 for n and m. For b the value is the check state: "1" (checked) gives '1', else '0'.
QString SqlValue(const QString& value, QChar kind);
// What a control or grid cell shows for a stored value of the given kind.
QString FieldValue(const SqlField& stored, QChar kind);
// The same text for the cursor's current row at position, as UTF-8, without a QString per
// value where it can: the result views the row's own bytes or scratch, and holds until the
// cursor moves or scratch changes.
QByteArrayView FieldValueUtf8(const Cursor& row, int position, QChar kind, QByteArray& scratch);

// Dates are stored as ISO text; typed and shown in program().DateFormat.
QString SqlDate(const QDate& date);    // 'yyyy-MM-dd'
QString SqlNow();                      // the local date and time, as SQL
QDate ParseDate(const QString& typed); // invalid when the text is no date in DateFormat
// As ParseDate, also reading a time after the date, as FieldValue shows a stored timestamp
// ("12/12/2026 14:03:00"); midnight when none is typed.
QDateTime ParseDateTime(const QString& typed);
QString ShowDate(const QDate& date); // in DateFormat; empty for an invalid date
// The short date order of a locale: "dd/MM/yyyy" when day-first, "MM/dd/yyyy" when
// month-first, nothing when year-first (the program cannot run then).
std::optional<QString> DateFormatOf(const QLocale& locale);

// The text's length as the data file counts it (length()): a character outside the BMP is one.
qsizetype CharacterCount(const QString& text);

} // namespace data
