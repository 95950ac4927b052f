#pragma once

#include "data/Database.h"
#include "data/SqlDialect.h"
#include "support/TestServer.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

namespace testing {

// A fresh data file for one test case, made by the same code as the product's, in a folder of
// its own that disappears with the fixture. Data password "test-key"; ADMIN's password "ADMINPW".
// On a test server (onServer()) it is a fresh database there instead, and path() its URI; the
// folder is still made, for the files a case writes beside its data.
class TestDataFile {
public:
    explicit TestDataFile(bool demo = false);
    ~TestDataFile();
    TestDataFile(const TestDataFile&) = delete;
    TestDataFile& operator=(const TestDataFile&) = delete;

    // The data file's path, or the server database's URI: what --data would name.
    QString path() const { return m_path; }
    // The case's own temporary folder.
    QString folder() const { return m_dir.path(); }
    bool onServer() const { return m_server.has_value(); }
    QString password() const { return QStringLiteral("test-key"); }
    QString adminPassword() const { return QStringLiteral("ADMINPW"); }

    // Makes the file the program's connection: DataFilePath, DataPassword, Db and Wildcard.
    void connectProgram();
    // A second, independent connection to the same file, as another copy of the program has.
    std::unique_ptr<data::Database> openSecond() const;

private:
    QTemporaryDir m_dir;
    std::optional<TestServerDatabase> m_server;
    // Statements the helpers build speak the server's dialect while the fixture lives.
    std::optional<data::dialect::Scope> m_dialect;
    QString m_path;
    bool m_connected = false;
};

} // namespace testing
