#include "support/TestServer.h"

#include "app/NewDataFile.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QUrl>
#include <QtGlobal>

#include <libpq-fe.h>

namespace testing {

namespace {

QString maintenanceUri() {
    return qEnvironmentVariable("QUEL_TEST_PG");
}

// The connection this process makes and drops databases on; kept open for the whole run.
PGconn* maintenance() {
    static PGconn* conn = [] {
        const QByteArray uri = maintenanceUri().toUtf8();
        if (uri.isEmpty())
            qFatal("QUEL_TEST_BACKEND=server needs QUEL_TEST_PG, the test server's URI");
        PGconn* c = PQconnectdb(uri.constData());
        if (PQstatus(c) != CONNECTION_OK)
            qFatal("Cannot reach the test server %s: %s", uri.constData(), PQerrorMessage(c));
        // "does not exist, skipping" after every case says nothing.
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
        return c;
    }();
    return conn;
}

// Runs one statement outside a transaction (CREATE and DROP DATABASE refuse one); the first
// field of the first row, if any.
QString run(const QString& sql, bool mustWork = true) {
    PGresult* r = PQexec(maintenance(), sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(r);
    QString value;
    if (status == PGRES_TUPLES_OK && PQntuples(r) > 0)
        value = QString::fromUtf8(PQgetvalue(r, 0, 0));
    const bool ok = status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
    const QByteArray error = PQresultErrorMessage(r);
    PQclear(r);
    if (!ok && mustWork)
        qFatal("Test server refused \"%s\": %s", qPrintable(sql), error.constData());
    return value;
}

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The template of one kind of new data file. Processes that start together take turns on an
// advisory lock; a template is built under another name and renamed when whole, so a process
// that died half-way leaves nothing that looks finished.
QString templateFor(bool demo) {
    const QString name = demo ? QStringLiteral("quel_template_demo") : QStringLiteral("quel_template");
    static bool known[2] = {false, false};
    if (known[demo])
        return name;
    run(QStringLiteral("select pg_advisory_lock(hashtext('quel test templates'))"));
    if (run(QStringLiteral("select count(*) from pg_database where datname = '%1'").arg(name)) == "0") {
        const QString building = name + QStringLiteral("_building");
        run(QStringLiteral("drop database if exists %1 with (force)").arg(quoted(building)));
        run(QStringLiteral("create database %1").arg(quoted(building)));
        app::NewDataFileOptions options;
        options.demo = demo;
        options.adminPassword = QStringLiteral("ADMINPW");
        QString error;
        if (!app::CreateDataFile(TestServerDatabase::uriOf(building), QStringLiteral("test-key"), options,
                                 &error))
            qFatal("Cannot make the test template %s: %s", qPrintable(building), qPrintable(error));
        run(QStringLiteral("alter database %1 rename to %2").arg(quoted(building), quoted(name)));
        // Nobody connects to a template: CREATE DATABASE would refuse to copy it meanwhile.
        run(QStringLiteral("alter database %1 with allow_connections false").arg(quoted(name)));
    }
    run(QStringLiteral("select pg_advisory_unlock(hashtext('quel test templates'))"));
    known[demo] = true;
    return name;
}

} // namespace

bool onServer() {
    static const bool server = qEnvironmentVariable("QUEL_TEST_BACKEND") == QLatin1String("server");
    return server;
}

TestServerDatabase::TestServerDatabase(bool demo) {
    static int made = 0;
    const QString source = templateFor(demo);
    m_name = QStringLiteral("quel_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
    run(QStringLiteral("drop database if exists %1 with (force)").arg(quoted(m_name)));
    // Copying the template's files beats logging every page of it on a server without fsync.
    run(QStringLiteral("create database %1 template %2 strategy file_copy").arg(quoted(m_name), quoted(source)));
}

TestServerDatabase::~TestServerDatabase() {
    // With force: a connection the case left open must not keep its database alive.
    run(QStringLiteral("drop database if exists %1 with (force)").arg(quoted(m_name)), false);
}

QString TestServerDatabase::uri() const {
    return uriOf(m_name);
}

QString TestServerDatabase::uriOf(const QString& database) {
    QUrl url(maintenanceUri());
    url.setPath(QLatin1Char('/') + database);
    return url.toString();
}

std::unique_ptr<data::Database> emptySpareDatabase(const QString& uri, QString* error) {
    // open() wants the program's tables, create() a database without them: whichever fits.
    std::unique_ptr<data::Database> db = data::Database::open(uri, QString(), error);
    if (!db)
        db = data::Database::create(uri, QString(), error);
    if (!db)
        return nullptr;
    if (!db->executeScript(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE; CREATE SCHEMA public"))) {
        *error = db->lastError();
        return nullptr;
    }
    return db;
}

} // namespace testing
