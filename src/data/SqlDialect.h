#pragma once

#include <QString>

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

} // namespace data::dialect
