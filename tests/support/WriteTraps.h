#pragma once

#include "data/Database.h"

#include <QString>

namespace testing {

// Fixture statements that only the engines' own dialects can say, spoken in the dialect of the
// connection they run on. Each returns false, with the engine's text in *error, when refused.

// Thousands of commits to come and the disk not under test: the connection stops waiting for
// each commit to reach the disk.
bool skipCommitSyncs(data::Database* db = nullptr, QString* error = nullptr);

// Makes the engine refuse a write, as a trigger does: before each row of `table` written by
// `event` ("insert", "update of COLUMN", "delete") for which `condition` holds (SQL over the
// row's new. or old. columns), the statement fails with `message`. With `thisConnectionOnly`
// other connections write as before.
struct WriteRefusal {
    QString name;
    QString table;
    QString event;
    QString condition;
    QString message;
    bool thisConnectionOnly = false;
};
bool refuseWrites(const WriteRefusal& refusal, data::Database* db = nullptr, QString* error = nullptr);

// Server only: every statement that writes `table` first waits, inside its transaction, for the
// session advisory lock `key`. A case holding that lock on another connection stops any writer
// of the table in the middle of its transaction; pg_locks shows the writer waiting.
bool holdWritesOn(const QString& table, qint64 key, data::Database* db = nullptr, QString* error = nullptr);

} // namespace testing
