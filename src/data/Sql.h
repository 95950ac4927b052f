#pragma once

#include "data/Database.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

// The engine's statement operations on the program's one connection (program().Db).
namespace data {

// Opens the configured data file as the program's connection and sets Wildcard. On failure
// the result is false and error holds "Connect database failed - " with the reason; the caller
// shows it and ends the program.
// While connected the program holds a mark that tells a restore the file is in use.
bool ConnectDatabase(QString* error = nullptr);
// Closes the program's connection and gives up its mark.
void DisconnectDatabase();

// Runs one statement that returns no rows; the number of rows it changed. A refusal gives 0,
// and with showError the engine's text goes to the error reporter. db defaults to the
// program's connection.
int ExecuteSql(const QString& sql, bool showError = false, Database* db = nullptr);

// What a statement did: the rows it changed, or the engine's refusal. Unlike ExecuteSql, a
// refused statement is never the same value as one that matched no row.
struct [[nodiscard]] Executed {
    int rows = 0;
    EngineFault fault; // none when the statement ran
    bool ok() const { return fault.isNone(); }
    // Ran and changed at least one row.
    bool changed() const { return ok() && rows > 0; }
};
// Runs one statement that returns no rows; nothing is shown. db defaults to the program's
// connection; without one the result is a refusal.
Executed Execute(const QString& sql, Database* db = nullptr);
Cursor RunQuery(const QString& sql, Database* db = nullptr);

bool BeginTrans(Database* db = nullptr);
bool CommitTrans(Database* db = nullptr);
bool RollbackTrans(Database* db = nullptr);

// The trimmed value of a SYS_PARAM row; empty when the row is missing.
QString GetParam(const QString& sysId, Database* db = nullptr);
// Updates an existing SYS_PARAM row (never inserts); true when a row changed. Both values are
// escaped, so a quote is stored literally.
bool SetParam(const QString& sysId, const QString& value, Database* db = nullptr);

// Every declared reference to table: the referring table and its column, names upper-cased,
// in the order of the referring tables' names. Read from the connected backend's catalogue.
QList<QPair<QString, QString>> ReferencesTo(const QString& table, Database* db = nullptr);

// Where the engine's own error texts go that the user is to see (a refused statement run with
// showError, a failed numbering query). The program shows them in a message box; without a
// reporter they are only logged.
using ErrorReporter = std::function<void(const QString& text)>;
void setErrorReporter(ErrorReporter reporter);
void ReportError(const QString& text);

} // namespace data
