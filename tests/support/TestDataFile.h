#pragma once

#include "data/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testing {

// A fresh data file for one test case, made by the same code as the product's, in a folder of
// its own that disappears with the fixture. Data password "test-key"; ADMIN's password "ADMINPW".
class TestDataFile {
public:
    explicit TestDataFile(bool demo = false);
    ~TestDataFile();
    TestDataFile(const TestDataFile&) = delete;
    TestDataFile& operator=(const TestDataFile&) = delete;

    QString path() const { return m_path; }
    QString password() const { return QStringLiteral("test-key"); }
    QString adminPassword() const { return QStringLiteral("ADMINPW"); }

    // Makes the file the program's connection: DataFilePath, DataPassword, Db and Wildcard.
    void connectProgram();
    // A second, independent connection to the same file, as another copy of the program has.
    std::unique_ptr<data::Database> openSecond() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
    bool m_connected = false;
};

} // namespace testing
