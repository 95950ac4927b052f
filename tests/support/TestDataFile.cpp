/*
 * Makes a fresh data store for one test case. With onServer() it is a server database copied from
 * a template, with statements speaking the server dialect while the fixture lives. Otherwise it is
 * a data file made by app::CreateDataFile in the fixture's temporary folder. connectProgram() then
 * makes it the program's connection, which the destructor drops again, and openSecond() adds an
 * independent connection.
 */
#include "support/TestDataFile.h"

#include "app/NewDataFile.h"
#include "data/ProgramValues.h"

#include <QtGlobal>

namespace testing {

TestDataFile::TestDataFile(bool demo) {
    // The folder is needed in both modes, so a missing one stops the whole run.
    if (!m_dir.isValid())
        qFatal("TestDataFile: no temporary folder: %s", qPrintable(m_dir.errorString()));
    if (testing::onServer()) {
        m_server.emplace(demo);
        m_path = m_server->uri();
        // The dialect scope lives as long as the fixture, so helper statements built during the
        // case use the server's syntax.
        m_dialect.emplace(data::Database::Backend::Server);
        return;
    }
    m_path = m_dir.filePath(QStringLiteral("QuelData.mdb"));
    app::NewDataFileOptions options;
    options.demo = demo;
    options.adminPassword = adminPassword();
    QString error;
    if (!app::CreateDataFile(m_path, password(), options, &error))
        qFatal("TestDataFile: could not make %s: %s", qPrintable(m_path), qPrintable(error));
}

TestDataFile::~TestDataFile() {
    // The program's connection is dropped only if this fixture made it, before the folder or
    // server database it points at goes away.
    if (m_connected)
        data::program().Db.reset();
}

void TestDataFile::connectProgram() {
    data::ProgramValues& p = data::program();
    p.DataFilePath = m_path;
    p.DataPassword = password();
    // Tests expect "%" as the pattern wildcard in the statements they build.
    p.Wildcard = QStringLiteral("%");
    QString error;
    p.Db = data::Database::open(m_path, password(), &error);
    if (!p.Db)
        qFatal("TestDataFile: could not open %s: %s", qPrintable(m_path), qPrintable(error));
    // The title bar's name, as connecting does; a file fixture keeps the default it matches.
    if (m_server)
        p.DataFileName = p.Db->displayName();
    m_connected = true;
}

std::unique_ptr<data::Database> TestDataFile::openSecond() const {
    QString error;
    auto db = data::Database::open(m_path, password(), &error);
    if (!db)
        qFatal("TestDataFile: could not open a second connection: %s", qPrintable(error));
    return db;
}

} // namespace testing
