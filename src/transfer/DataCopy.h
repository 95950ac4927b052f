#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Copying an office's data whole from one data location to another: a data file to a server
// database, a server database to a data file, or a file to a file.
namespace transfer {

// A table of the program as the schema declares it.
struct ProgramTable {
    QString name;
    QStringList columns;        // in the schema's order
    QStringList numericColumns; // amounts, rates, quantities and stamps: summed by the check
    QStringList references;     // the tables its rows refer to
};

// The program's tables, each after every table it refers to, so rows go in in this order and
// come out in the reverse one. Read from the schema the program makes data files with.
const QList<ProgramTable>& ProgramTables();

struct CopyFailure {
    enum Reason {
        SourceUnreadable, // the source does not open or is not the program's data
        TargetExists,     // a file target must be new
        TargetUnusable,   // the target cannot be made or opened (a server database with our tables)
        ReadFailed,       // the source refused a read
        RowRefused,       // the target refused a row
        CheckFailed,      // the copy does not hold what the source holds
        CommitFailed,     // the target could not keep the copy
    };
    Reason reason;
    QString table;  // where it happened, when in a table
    QString detail; // the engine's own words, or what the check found
};

// The failure in words for the command line.
QString describe(const CopyFailure& failure);

struct CopyProgress {
    QString table;
    qint64 rows = 0;   // copied so far in this table
    bool done = false; // the table is complete
};

struct CopySummary {
    int tables = 0;
    qint64 rows = 0;
};

// Copies every row of every program table from `from` to `to` in one transaction on the target,
// reading a consistent snapshot of the source. The target must be a file that does not exist
// yet or a server database without the program's tables; its tables are made by the code that
// makes a new data file, without the starting rows, in the same transaction. After the rows, the row count of every table and the sum of
// every numeric column are compared on both sides. On any failure the target is left as it was
// found (a new file is removed again). The data password opens and encrypts files only.
[[nodiscard]] std::optional<CopyFailure> CopyData(const QString& from, const QString& to,
                                                  const QString& dataPassword, CopySummary* summary = nullptr,
                                                  const std::function<void(const CopyProgress&)>& progress = {});

} // namespace transfer
