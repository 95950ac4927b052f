/*
 * Sets up and measures benchmarks. BenchDataFile makes a temporary data file and installs it as
 * the program's open database. ServerCopy creates a PostgreSQL database holding a copy of a file
 * and drops it when destroyed, and connectProgram switches the program's connection to either one.
 * takeServerOption removes --server and --plain from argv and records the plain flag that
 * plainStatements and the server database layer read. The timing helpers take the median of
 * repeated runs, printBoth prints file-versus-server figures as a Markdown table, and every setup
 * failure goes through fail, which exits with status 1.
 */
#include "support/BenchSupport.h"

#include "app/NewDataFile.h"
#include "data/Database.h"
#include "data/ProgramValues.h"
#include "data/ServerDatabase.h"
#include "data/Sql.h"
#include "transfer/DataCopy.h"
#include "ui/Messages.h"

#include <QCoreApplication>
#include <QUrl>
#include <libpq-fe.h>

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

// m_dir is built before this body runs, so a folder that could not be made is caught first. The
// file is then made with a fixed admin password and opened into the program's shared values, so
// later code finds it as the current database.
BenchDataFile::BenchDataFile(bool demo) {
    if (!m_dir.isValid())
        fail(QStringLiteral("no temporary folder: ") + m_dir.errorString());
    m_path = m_dir.filePath(QStringLiteral("bench.mdb"));
    app::NewDataFileOptions options;
    options.demo = demo;
    options.adminPassword = QStringLiteral("BENCH");
    QString error;
    if (!app::CreateDataFile(m_path, password(), options, &error))
        fail(error);
    data::ProgramValues& p = data::program();
    p.DataFilePath = m_path;
    p.DataPassword = password();
    p.Db = data::Database::open(m_path, password(), &error);
    if (!p.Db)
        fail(error);
    p.Wildcard = QStringLiteral("%");
    p.CurrentUser = QStringLiteral("ADMIN");
    ui::fsb_Message();
}

namespace {

// Written by takeServerOption and read by plainStatements; it stays false unless --plain or a
// nonzero QUEL_BENCH_PLAIN was seen.
bool plain = false;

// Runs one statement on the server's maintenance database, outside any transaction.
bool onServer(const QString& server, const QString& sql, QString* error) {
    PGconn* conn = PQconnectdb(server.toUtf8().constData());
    // The statement runs only on a live connection; otherwise result stays null and the
    // connection's own error message is reported instead.
    PGresult* result = PQstatus(conn) == CONNECTION_OK ? PQexec(conn, sql.toUtf8().constData()) : nullptr;
    const bool done = result && PQresultStatus(result) == PGRES_COMMAND_OK;
    if (!done && error)
        *error = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    // PQclear accepts null, and PQfinish runs even after a failed connect, which releases what
    // PQconnectdb allocated.
    PQclear(result);
    PQfinish(conn);
    return done;
}

} // namespace

QString takeServerOption(int& argc, char** argv) {
    QString server = qEnvironmentVariable("QUEL_BENCH_PG");
    plain = qEnvironmentVariableIntValue("QUEL_BENCH_PLAIN") != 0;
    // kept compacts argv in place: argv[0] stays, consumed options are dropped and the rest shift
    // down. Example: prog --server URI -x leaves argc 2 with argv {prog, -x}.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        // A --server with nothing after it is not consumed and falls through to be kept as an
        // ordinary argument.
        if (qstrcmp(argv[i], "--server") == 0 && i + 1 < argc)
            server = QString::fromLocal8Bit(argv[++i]);
        else if (qstrcmp(argv[i], "--plain") == 0)
            plain = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    // The array only shrank, so the slot at the new argc exists and is reset to null as argv's
    // terminator.
    argv[argc] = nullptr;
    data::ServerDatabase::setPreparing(!plain);
    return server;
}

bool plainStatements() {
    return plain;
}

ServerCopy::ServerCopy(const QString& server, const QString& file, const QString& password) : m_server(server) {
    // The process id plus this object's address in hex keep names distinct across concurrent
    // benchmarks and across several copies in one process.
    m_name = QStringLiteral("quel_bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(quintptr(this), 0, 16);
    QString error;
    if (!onServer(server, QStringLiteral("create database %1").arg(m_name), &error))
        fail(QStringLiteral("cannot make a database on %1: %2").arg(server, error));
    // The new URI keeps the server URI's user, host and query parameters and only replaces the
    // path with the new database's name.
    QUrl url(server);
    url.setPath(QLatin1Char('/') + m_name);
    m_uri = url.toString();
    if (const std::optional<transfer::CopyFailure> failure = transfer::CopyData(file, m_uri, password))
        fail(QStringLiteral("cannot copy the data file to the server: ") + transfer::describe(*failure));
}

ServerCopy::~ServerCopy() {
    // The force option disconnects any sessions still open; the error is not collected because a
    // destructor has nowhere to report it.
    if (!m_name.isEmpty())
        onServer(m_server, QStringLiteral("drop database if exists %1 with (force)").arg(m_name), nullptr);
}

void connectProgram(const QString& location, const QString& password) {
    data::ProgramValues& p = data::program();
    // The previous connection is released first, so ConnectDatabase opens location afresh.
    p.Db.reset();
    p.DataFilePath = location;
    p.DataPassword = password;
    QString error;
    if (!data::ConnectDatabase(&error))
        fail(error);
    p.Wildcard = QStringLiteral("%");
    p.CurrentUser = QStringLiteral("ADMIN");
}

void printBoth(const QString& title, const QList<Figure>& figures) {
    // Two decimals below 10 and one from 10 up: 3.456 prints 3.46 and 12.34 prints 12.3.
    const auto shown = [](double v) { return QString::number(v, 'f', v < 10 ? 2 : 1); };
    std::printf("\n%s\n| what | file | server | server/file |\n|---|---|---|---|\n", qPrintable(title));
    for (const Figure& f : figures) {
        // A negative server figure means none was measured. The ratio also needs a positive file
        // figure to avoid dividing by zero; file 2 and server 5 print 2.50x.
        const bool both = f.server >= 0;
        std::printf("| %s | %s %s | %s | %s |\n", qPrintable(f.what), qPrintable(shown(f.file)), qPrintable(f.unit),
                    both ? qPrintable(shown(f.server) + u' ' + f.unit) : "-",
                    both && f.file > 0 ? qPrintable(QString::number(f.server / f.file, 'f', 2) + u'x') : "-");
    }
    std::fflush(stdout);
}

void run(const QString& sql) {
    data::Database& db = *data::program().Db;
    // A negative result from execute counts as a refusal.
    if (db.execute(sql) < 0)
        fail(sql + QStringLiteral(": ") + db.lastError());
}

void fail(const QString& why) {
    std::fprintf(stderr, "%s\n", qPrintable(why));
    // std::exit does not unwind the stack, so destructors of local objects such as a ServerCopy do
    // not run on this path.
    std::exit(1);
}

// The list is taken by value, so sorting leaves the caller's copy as it was. With an even count
// the upper middle is chosen: {5,1,9,3} sorts to {1,3,5,9} and returns 5.
qint64 median(QList<qint64> times) {
    if (times.isEmpty())
        return 0;
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

qint64 medianMicros(int rounds, const std::function<void(int)>& once) {
    QList<qint64> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        once(i);
        // Each round is timed on its own in nanoseconds and truncated to microseconds; zero or
        // fewer rounds give an empty list and so 0.
        times << t.nsecsElapsed() / 1000;
    }
    return median(times);
}

long statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    return 0;
}

} // namespace bench
