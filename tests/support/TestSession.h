#pragma once

#include "support/TestDataFile.h"

#include <QString>

namespace testing {

// One test case's program: a fresh data file as the connection, English messages, the given
// CurrentType and no finder hook. Destroying it clears the hook and closes the file.
class TestSession {
public:
    explicit TestSession(const QString& currentType = QString());
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    TestDataFile& file() { return m_file; }

private:
    TestDataFile m_file;
};

} // namespace testing
