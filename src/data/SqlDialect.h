#pragma once

#include "data/Database.h"

#include <QString>
#include <optional>

// The few places where the statements depend on the database engine's dialect. The dialect
// follows the backend of the program's connection (or of a data file being made); every other
// statement is written so that both engines read it alike.
namespace data::dialect {

// The backend whose dialect the helpers speak; the file's until a server is connected.
Database::Backend backend();
void setBackend(Database::Backend backend);
// Speaks a backend's dialect for as long as it lives, then the one before again.
class Scope {
public:
    explicit Scope(Database::Backend backend) : m_before(dialect::backend()) { setBackend(backend); }
    ~Scope() { setBackend(m_before); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Database::Backend m_before;
};

// The local date and time at the moment the statement runs, to the second.
QString now();
// Appended after a select's order by: at most n rows.
QString limit(int n);
// Follows an ascending order by key that may be null: empty values sort first, as the file
// sorts them (a server would put them last).
QString nullsFirst();
// The character that makes %, _ and itself literal in a LIKE pattern, and the clause naming it.
QChar likeEscapeCharacter();
QString likeEscapeClause();

// An expression for the text of one NUL character, which no literal can hold. A server's text
// holds none: there it is the empty text, so the rest of the text is kept.
QString nulCharacter();

// Follows a text literal in a comparison so that it ignores ASCII case, as LIKE does, and an
// index on a case-insensitive text column still serves it.
QString caseInsensitive();
// Whether that comparison may fold more than ASCII letters, so a LIKE must confirm its rows: a
// server's citext folds case by the database's character type, while LIKE on its "C" columns
// folds ASCII letters only, as the file's engine does everywhere.
bool comparisonFoldsBeyondAscii();
// The lowest text above every text that starts with prefix, under that comparison; nothing
// when no text is (an empty prefix, or one of the highest character only). The prefix holds
// whole characters: no NUL, no unpaired surrogate.
std::optional<QString> prefixUpperBound(const QString& prefix);

// The column type of text that ignores case, for tables a statement makes (temporary ones).
QString caseInsensitiveText();
// A temporary table's name where a statement must say it is the temporary one.
QString temporaryTable(const QString& name);

// A select whose one row and column is the engine's version as the engine tells it: SQLite's
// library version on a file, the server's version on a server.
QString engineVersionQuery();

} // namespace data::dialect
