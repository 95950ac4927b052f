#pragma once

#include "transfer/Backup.h"
#include "transfer/MasterKinds.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace data {
class Database;
}

// Master data as CSV: a header row of column names, then one record per row. Customers and
// vendors carry their contacts in groups of columns (PEO_DESC:1 ... PEO_EMAIL:1, PEO_DESC:2 ...),
// products their stock in a column per warehouse (CBA_QTY:<warehouse code>, empty where the
// product has no stock row). An import is checked as a whole and written in one transaction:
// one bad row and nothing is written.
namespace transfer {

// The whole file for one kind, byte order mark first, records in code order.
QByteArray ExportMasterCsv(MasterKind kind, data::Database& db);

struct ImportProblem {
    enum Reason {
        Unreadable,       // detail: what the reader found
        Empty,            // no header row
        UnknownColumn,    // detail: the header text
        DuplicateColumn,
        NoCodeColumn,
        NoSuchWarehouse,  // a stock column names a warehouse that does not exist
        TooManyFields,
        TooLong,          // detail: the limit
        NotANumber,
        NotAFlag,
        NotWholeNumber,
        OutOfRange,
        NoSuchCategory,
        CategoryMissing,
        CodeMissing,
        BadCode,          // detail: the form a new code must have
        OtherType,        // a customer code in a vendors file, or the other way round
        DuplicateCode,    // detail: the line that has it first
        WriteRefused,     // detail: the engine's words
    };
    int line = 0;   // from 1, the header being line 1; 0 for the file as a whole
    QString column; // the column's header text; empty for the row or the file
    Reason reason = Unreadable;
    QString detail;
};

QString describe(const ImportProblem& problem, bool chinese);
// "line 4, column PRO_SAFE_QTY: ...", as the command line and the window list them.
QString describeWithPlace(const ImportProblem& problem, bool chinese);

struct ImportRow {
    enum Action { Add, Change, Same };
    int line = 0;
    QString code; // for an added row with an empty code, the code it is given
    Action action = Same;
    QStringList changed; // the columns whose values change (contacts and stock by their group)
};

struct ImportPlan {
    MasterKind kind = MasterKind::Customers;
    QList<ImportRow> rows;
    QList<ImportProblem> problems;
    int count(ImportRow::Action action) const;
    bool ok() const { return problems.isEmpty(); }
};

struct ImportOutcome {
    ImportPlan plan;
    bool written = false; // false for a dry run and whenever a problem was found
};

// Reads the file and checks every row against the data file; writes nothing.
ImportPlan PlanMasterImport(MasterKind kind, const QByteArray& csv, data::Database& db,
                            const Progress& progress = {});
// Plans again inside one write transaction and, when no row is bad and this is no dry run,
// writes every added and changed record; a refusal by the database rolls everything back.
ImportOutcome ImportMasterCsv(MasterKind kind, const QByteArray& csv, data::Database& db, bool dryRun = false,
                              const Progress& progress = {});

} // namespace transfer
