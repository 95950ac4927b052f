#pragma once

#include <QString>
#include <memory>

namespace data {
class Database;
}

namespace testing {

// Whether the fixtures make their databases on a test server: QUEL_TEST_BACKEND=server, with
// QUEL_TEST_PG the URI of the server's maintenance database (scripts/pg-server.sh prints one).
bool onServer();

// A fresh database on the test server for one test case, copied from a template database that
// holds what a new data file holds (the demo set too, when asked). The templates are made once,
// by whichever process needs one first; a case's database is dropped with the fixture.
class TestServerDatabase {
public:
    explicit TestServerDatabase(bool demo);
    ~TestServerDatabase();
    TestServerDatabase(const TestServerDatabase&) = delete;
    TestServerDatabase& operator=(const TestServerDatabase&) = delete;

    QString name() const { return m_name; }
    // The connection URI of this database, as --data or QUEL_DATA_FILE would name it.
    QString uri() const;

    // The URI of another database on the same server.
    static QString uriOf(const QString& database);

private:
    QString m_name;
};

// Connects to uri, a spare database a test may empty (QUEL_TEST_PG when the backend's own tests
// run), and drops everything an earlier case made there; nullptr and the reason when it cannot.
std::unique_ptr<data::Database> emptySpareDatabase(const QString& uri, QString* error);

} // namespace testing

// Skips a case that is about the data file itself (its key, its disk, its copies) when the
// fixtures are on a server.
#define QUEL_FILE_ONLY(why)                                                                        \
    do {                                                                                           \
        if (testing::onServer())                                                                   \
            QSKIP(why);                                                                            \
    } while (false)
