#pragma once

#include "data/Money.h"
#include "data/SqlField.h"

#include <QDateTime>
#include <QString>

// Output formats of report fields, written as the report definitions have always written them:
// number formats ("0", "#,##0", "#,##0.00", "$#,##0.00", "$#,##0.00;($#,##0.00)") and date
// formats ("dd mmmm, yyyy", "MMMM dd, yyyy"). One place, so every report prints alike.
namespace printing {

// The text of a stored value under a format. Null prints empty. A number format applied to a
// text that starts with a number formats that number ("001" under "0" is "1"); other texts are
// printed as they are. An empty format prints numbers in plain decimal form and dates in the
// program's date format.
QString formatValue(const data::SqlField& value, const QString& format);
// An exact amount under a number format (sums of money fields).
QString formatMoney(data::Money value, const QString& format);
// A date under a date format; empty for an invalid date.
QString formatDate(const QDateTime& value, const QString& format);

// Whether a format is a date format (holds d, m or y outside quotes) rather than a number one.
bool isDateFormat(const QString& format);

} // namespace printing
