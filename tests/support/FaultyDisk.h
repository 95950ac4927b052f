#pragma once

#include <QtGlobal>

namespace testing {

// A disk that fails on request: while it lives, every connection opened after it reads and
// writes the data file and its journal through it. It counts the writes (write, truncate, sync
// and the journal's delete) and makes a chosen one fail as a failing disk does: with an I/O
// error or a full disk, once or for every write from it on.
class FaultyDisk {
public:
    enum class Fault { IoError, DiskFull };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // Counts from 0 and fails nothing.
    void countOnly();
    // The n-th write from now (1 = the next) fails; with onward, every later one too.
    void failAt(int n, Fault fault, bool onward = false);
    int writes() const;
    // Whether a write was made to fail since countOnly() or failAt().
    bool failed() const;
};

} // namespace testing
