#pragma once

#include <QString>
#include <optional>

// The few places where the statements depend on the database engine's dialect. A second
// backend changes these and nothing else.
namespace data::dialect {

// The local date and time at the moment the statement runs.
QString now();
// Appended after a select's order by: at most n rows.
QString limit(int n);
// The character that makes %, _ and itself literal in a LIKE pattern, and the clause naming it.
QChar likeEscapeCharacter();
QString likeEscapeClause();

// An expression for the text of one NUL character, which no literal can hold.
QString nulCharacter();

// Follows a text literal in a comparison so that it ignores ASCII case, as LIKE does, and an
// index on a case-insensitive text column still serves it.
QString caseInsensitive();
// The lowest text above every text that starts with prefix, under that comparison; nothing
// when no text is (an empty prefix, or one of the highest character only). The prefix holds
// whole characters: no NUL, no unpaired surrogate.
std::optional<QString> prefixUpperBound(const QString& prefix);

} // namespace data::dialect
