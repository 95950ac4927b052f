#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace data {
class Database;
}

// Copies of the whole data file: a backup taken while other copies work, and a restore that
// puts one back in place only when nobody has the file open.
namespace transfer {

// Called as the work goes on with what is done of the total (pages or bytes).
using Progress = std::function<void(qint64 done, qint64 total)>;

struct FileFailure {
    enum Reason {
        TargetExists,   // a backup never overwrites a file
        CannotWrite,    // the target cannot be made or written
        CopyFailed,     // the engine refused the copy
        CheckFailed,    // the copy or the backup does not pass the integrity check
        NotADataFile,   // the backup does not open with the data password, or is no data file
        SameFile,       // the backup is the data file itself
        InUse,          // another copy of the program has the data file open
        ReplaceFailed,  // the data file could not be put in place (it is left as it was)
    };
    Reason reason;
    QString path;
    QString detail; // the engine's or the system's own words, when there are any
};

// The failure in the program's language.
QString describe(const FileFailure& failure, bool chinese);

// Writes a consistent copy of the open data file to target, encrypted with the same password,
// and checks it. Other copies may go on working: their saves wait for the copy (which takes
// a moment) instead of making it inconsistent. Nothing is left behind on failure.
[[nodiscard]] std::optional<FileFailure> BackupDataFile(data::Database& source, const QString& target,
                                          const QString& password, const Progress& progress = {});

// Whether the file opens with the password, holds this program's tables and passes
// PRAGMA integrity_check.
[[nodiscard]] std::optional<FileFailure> CheckDataFile(const QString& path, const QString& password);

struct Restored {
    QString keptAs; // where the replaced data file now is; empty when there was none
};

// Checks the backup, then replaces the data file with it while no copy of the program has the
// data file open (the caller has closed its own connection). The replaced file is kept beside
// it under a name with the date and time.
[[nodiscard]] std::optional<FileFailure> RestoreDataFile(const QString& backup, const QString& dataFile,
                                           const QString& password, Restored* restored = nullptr,
                                           const Progress& progress = {});

} // namespace transfer
