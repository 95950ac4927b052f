#pragma once

#include "data/SqlField.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class QLocale;

// Conversions between what controls show and SQL literals, by column kind:
// 's' text, 'n' number, 'm' money, 'd' date, 'b' flag ('1'/'0').
namespace data {

// Doubles every apostrophe, then trims blanks at both ends.
QString EscapeQuotes(const QString& text);
// A quoted text literal, apostrophes doubled; trimmed unless trim is false. Never null.
QString SqlText(const QString& text, bool trim = true);

// A LIKE pattern that finds the typed text literally: apostrophes doubled, and "%", "_" and
// the escape character escaped, with the Wildcard before and/or after it. The result carries
// its escape clause: SqlLike("C0", false, true) gives 'C0%' escape '\'.
QString SqlLike(const QString& text, bool wildcardBefore, bool wildcardAfter);

// The numeric value of a text: blanks skipped wherever they stand, an optional sign, digits
// with an optional "." and fraction; the first other character ends it. Written in plain
// decimal notation ("12", "0.5", "-3.25"); "0" when the text does not start with a number.
QString NumericText(const QString& text);

// The SQL literal for a control's value of the given kind. Empty text gives null for s and d,
// 0 for n and m. For b the value is the check state: "1" (checked) gives '1', else '0'.
QString SqlValue(const QString& value, QChar kind);
// What a control or grid cell shows for a stored value of the given kind.
QString FieldValue(const SqlField& stored, QChar kind);

// Dates are stored as ISO text; typed and shown in program().DateFormat.
QString SqlDate(const QDate& date);          // 'yyyy-MM-dd'
QString SqlNow();                            // the local date and time, as SQL
QDate ParseDate(const QString& typed);       // invalid when the text is no date in DateFormat
// As ParseDate, also reading a time after the date, as FieldValue shows a stored timestamp
// ("12/12/2026 14:03:00"); midnight when none is typed.
QDateTime ParseDateTime(const QString& typed);
QString ShowDate(const QDate& date);         // in DateFormat; empty for an invalid date
// The short date order of a locale: "dd/MM/yyyy" when day-first, "MM/dd/yyyy" when
// month-first, nothing when year-first (the program cannot run then).
std::optional<QString> DateFormatOf(const QLocale& locale);

} // namespace data
