/*
 * Tests copying all of the program's tables from one data store to another with the --copy-data
 * tool, between data files and a spare server database. dump turns a table into sorted text rows,
 * reading numeric columns as exact Money units. compareAll applies dump to every table in
 * transfer::ProgramTables(), so a source and its copy can be compared row by row. Server cases
 * take their database from serverUnderTest, skip when it gives none, and empty it with emptyServer
 * before and after use. initTestCase sets QUEL_DATA_PASSWORD, so the tool opens the fixtures with
 * test-key.
 */
#include "app/CommandLine.h"
#include "data/Database.h"
#include "data/Money.h"
#include "support/TestDataFile.h"
#include "support/TestServer.h"
#include "transfer/DataCopy.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using transfer::ProgramTable;

namespace {

// Exit code and the text runTool wrote to its output and error streams.
struct Run {
    int code = -1;
    QString out, err;
};

// Runs the command-line tool in-process, with both streams writing into the returned strings.
Run copyTool(const QStringList& arguments) {
    Run run;
    QTextStream out(&run.out), err(&run.err);
    run.code = app::runTool(arguments, out, err);
    return run;
}

// Opens a location with the fixed password test-key that the fixtures use, logging the error and
// returning null when it fails.
std::unique_ptr<data::Database> openAt(const QString& location) {
    QString error;
    auto db = data::Database::open(location, QStringLiteral("test-key"), &error);
    if (!db)
        qWarning("cannot open %s: %s", qPrintable(location), qPrintable(error));
    return db;
}

// A table's rows, each value by its column's kind: numbers as exact amounts, so a stored 0.1
// and a server's 0.1000 read the same and 0.1 never reads 0.1000000001; sorted, since neither
// side promises an order.
QStringList dump(data::Database& db, const ProgramTable& table) {
    QStringList rows;
    data::Cursor c = db.query(QStringLiteral("select %1 from %2").arg(table.columns.join(u','), table.name));
    for (; c.ok() && !c.eof(); c.next()) {
        QStringList values;
        // Each row becomes its values joined by '|', with SQL nulls shown as <null>, so a null and
        // an empty string never compare equal.
        for (int i = 0; i < table.columns.size(); ++i) {
            const data::SqlField f = c.field(i);
            if (f.isNull())
                values << QStringLiteral("<null>");
            else if (table.numericColumns.contains(table.columns[i]))
                values << QString::number(data::Money::fromField(f).units());
            else
                values << f.toString();
        }
        rows << values.join(u'|');
    }
    // A query the database refuses adds a marker row instead of returning an empty list, so a
    // table missing from the copy is reported as a difference.
    if (!c.ok())
        rows << QStringLiteral("<refused: %1>").arg(c.error());
    rows.sort();
    return rows;
}

void compareAll(data::Database& source, data::Database& copy) {
    // Tables are compared one at a time, and the first one that differs fails the case with both
    // sides listed.
    for (const ProgramTable& table : transfer::ProgramTables()) {
        const QStringList expected = dump(source, table);
        const QStringList actual = dump(copy, table);
        if (actual != expected)
            QFAIL(qPrintable(QStringLiteral("%1 differs:\nsource %2\ncopy   %3")
                                 .arg(table.name, expected.join(QStringLiteral("\n       ")),
                                      actual.join(QStringLiteral("\n       ")))));
    }
}

// Values a careless copy loses: a quote, Chinese text, tenths that are no binary fraction, four
// decimals, a null amount, a negative amount.
void addAwkwardValues(const testing::TestDataFile& file) {
    // Each of these statements must change exactly one row, so a fixture without that row fails
    // here instead of silently testing less.
    auto db = file.openSecond();
    for (const char* sql : {"update COMPANY set COM_REMARK = 'O''Brien 貿易 Ltd' where COM_CODE = "
                            "(select min(COM_CODE) from COMPANY)",
                            "update PRODUCT set PRO_UNIT_PRICE = 0.1, PRO_AVG_COST = 1234.5678, PRO_SAFE_QTY = null "
                            "where PRO_CODE = (select min(PRO_CODE) from PRODUCT)",
                            "update CURRENCY_RATE set CUR_RATE = 7.7512 where CUR_CODE = 'HKD'",
                            "insert into VIP (VIP_CODE) values ('V''1')"})
        QVERIFY2(db->execute(QString::fromUtf8(sql)) == 1, qPrintable(db->lastError()));
    // Only success is required here (>= 0), since the update may match no row in the fixture.
    QVERIFY2(db->execute(QStringLiteral("update TRANS_ITEM set TIT_SUB_TOTAL = -TIT_SUB_TOTAL where TIT_SEQ_NO = "
                                        "'001' and TMA_CODE = (select min(TMA_CODE) from TRANS_MASTER)")) >= 0,
             qPrintable(db->lastError()));
}

// What a server case is given: a database it may fill, emptied again after use.
// With the fixtures on a server, QUEL_TEST_PG is that server's maintenance database, which no
// case may empty: these cases run on a spare database of their own (scripts/test.sh).
QString serverUnderTest() {
    return testing::onServer() ? QString() : qEnvironmentVariable("QUEL_TEST_PG");
}

// Whatever an earlier case made there goes: the database is empty again.
void emptyServer(const QString& uri) {
    // The QVERIFY2 returns only from this helper; callers check QTest::currentTestFailed() to
    // stop.
    QString error;
    QVERIFY2(testing::emptySpareDatabase(uri, &error), qPrintable(error));
}

} // namespace

class tst_DataCopy : public QObject {
    Q_OBJECT

private slots:
    // The tool reads the data password from this variable for every fixture that this class opens.
    void initTestCase() { qputenv("QUEL_DATA_PASSWORD", "test-key"); }

    void tableListCoversTheDataFile();
    void fileToNewFileKeepsEveryRow();
    void refusals_data();
    void refusals();
    void refusedRowLeavesNoTarget_data();
    void refusedRowLeavesNoTarget();
    void fileToServerAndBack();
    void newDataFileOnServer();
};

// A table may list only tables that come earlier as its references, so copying in list order never
// inserts a row before the row it refers to.
void tst_DataCopy::tableListCoversTheDataFile() {
    const QList<ProgramTable>& tables = transfer::ProgramTables();
    QStringList seen;
    for (const ProgramTable& t : tables) {
        for (const QString& r : t.references)
            QVERIFY2(seen.contains(r), qPrintable(t.name + " before " + r));
        seen << t.name;
    }
    // Every table of a data file, none twice: the copy would otherwise leave one behind.
    const testing::TestDataFile file;
    auto db = openAt(file.path());
    QVERIFY(db);
    QStringList inFile;
    // A server lists its tables through information_schema, upper-cased to match the list's names;
    // a file lists sqlite_master, leaving out SQLite's own tables.
    const QString tableNames =
        db->isServer() ? QStringLiteral("select upper(table_name) from information_schema.tables where table_schema = "
                                        "current_schema() and table_type = 'BASE TABLE' order by 1")
                       : QStringLiteral("select name from sqlite_master where type = 'table' and name not like "
                                        "'sqlite%' order by name");
    for (data::Cursor c = db->query(tableNames);
         !c.eof(); c.next())
        inFile << c.field(0).toString();
    // Both lists are sorted, so the comparison ignores order but catches any table that is missing
    // or appears twice.
    seen.sort();
    QCOMPARE(seen, inFile);
    // The numeric columns the check sums include the money.
    for (const ProgramTable& t : tables)
        if (t.name == QLatin1String("TRANS_MASTER"))
            QVERIFY(t.numericColumns.contains(QStringLiteral("TMA_NET_TOTAL")));
}

void tst_DataCopy::fileToNewFileKeepsEveryRow() {
    testing::TestDataFile source(true);
    addAwkwardValues(source);
    QTemporaryDir dir;
    const QString target = dir.filePath("copy.mdb");

    // The demo source (true) holds rows in every table, with the awkward values added on top.
    const Run run = copyTool({"--copy-data", source.path(), target});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains("agree on both sides"), qPrintable(run.out));
    QVERIFY2(run.out.contains(target), qPrintable(run.out));

    auto from = openAt(source.path());
    auto to = openAt(target);
    QVERIFY(from && to);
    compareAll(*from, *to);
    // One progress line a table, with the rows it holds.
    for (const ProgramTable& t : transfer::ProgramTables()) {
        const qint64 rows = dump(*from, t).size();
        const QRegularExpression line(QStringLiteral("^%1: %2 rows?$").arg(t.name).arg(rows),
                                      QRegularExpression::MultilineOption);
        QVERIFY2(line.match(run.err).hasMatch(), qPrintable(t.name + "\n" + run.err));
    }
}

void tst_DataCopy::refusals_data() {
    // {source} and {dir} are replaced in refusals() once the fixture and the folder exist.
    QTest::addColumn<QStringList>("arguments"); // {source} a demo data file, {dir} a fresh folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("no target") << QStringList{"--copy-data", "{source}"} << 2 << "needs where to copy from";
    QTest::newRow("three places") << QStringList{"--copy-data", "{source}", "{dir}/a.mdb", "{dir}/b.mdb"} << 2
                                  << "needs where to copy from";
    QTest::newRow("unknown option") << QStringList{"--copy-data", "{source}", "{dir}/a.mdb", "--force"} << 2
                                    << "unknown argument '--force'";
    QTest::newRow("target file exists") << QStringList{"--copy-data", "{source}", "{dir}/existing.mdb"} << 1
                                        << "already exists";
    // Given its own source as target: a file target already exists, while a server target already
    // holds the tables.
    QTest::newRow("target is a data file") << QStringList{"--copy-data", "{source}", "{source}"} << 1
                                           << (testing::onServer() ? "already holds this program's data"
                                                                   : "already exists");
    QTest::newRow("source missing") << QStringList{"--copy-data", "{dir}/missing.mdb", "{dir}/a.mdb"} << 1
                                    << "cannot read the source";
    // existing.mdb holds only "keep me", so it cannot be read as a source.
    QTest::newRow("source is no data file") << QStringList{"--copy-data", "{dir}/existing.mdb", "{dir}/a.mdb"} << 1
                                            << "cannot read the source";
}

void tst_DataCopy::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    testing::TestDataFile source(true);
    QTemporaryDir dir;
    QFile existing(dir.filePath("existing.mdb"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // The source's bytes before the run, compared at the end to show that a refused copy left the
    // source unchanged.
    const QByteArray sourceBefore = [&] {
        QFile f(source.path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    arguments.replaceInStrings("{dir}", dir.path());
    arguments.replaceInStrings("{source}", source.path());

    const Run run = copyTool(arguments);
    QCOMPARE(run.code, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // A refusal creates no file in the folder and leaves existing.mdb as it was.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"existing.mdb"});
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep me"));
    if (source.onServer())
        return; // a server database is no file to compare
    QFile after(source.path());
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), sourceBefore);
}

void tst_DataCopy::refusedRowLeavesNoTarget_data() {
    QTest::addColumn<bool>("toServer");
    QTest::newRow("new file") << false;
    QTest::newRow("empty server database") << true;
}

void tst_DataCopy::refusedRowLeavesNoTarget() {
    QFETCH(bool, toServer);
    QUEL_FILE_ONLY("a server source keeps its references: it holds no row the target would refuse");
    const QString server = serverUnderTest();
    if (toServer && server.isEmpty())
        QSKIP("no spare server database to copy to (QUEL_TEST_PG without QUEL_TEST_BACKEND).");
    if (toServer)
        emptyServer(server);
    // A contact person of a customer that is gone: the source let it in without its relationships
    // checked, the target refuses it after the tables before it were copied.
    testing::TestDataFile source(true);
    {
        auto db = source.openSecond();
        // Foreign keys are turned off on this connection only, so the orphan PEOPLE row can be
        // stored in the source.
        QVERIFY(db->execute(QStringLiteral("PRAGMA foreign_keys = OFF")) >= 0);
        QVERIFY2(db->execute(QStringLiteral("insert into PEOPLE (COM_CODE, PEO_SEQ_NO, PEO_DESC) values "
                                            "('NOBODY', '001', 'Orphan')")) == 1,
                 qPrintable(db->lastError()));
    }
    QTemporaryDir dir;
    const QString target = toServer ? server : dir.filePath("copy.mdb");
    const Run run = copyTool({"--copy-data", source.path(), target});
    QCOMPARE(run.code, 1);
    // The error names the table and the refused row, and COMPANY's progress line shows that
    // earlier tables had been copied before the refusal.
    QVERIFY2(run.err.contains("refused a row in PEOPLE") && run.err.contains("NOBODY"), qPrintable(run.err));
    QVERIFY2(run.err.contains("COMPANY: "), qPrintable(run.err)); // it did get that far
    QVERIFY(run.out.isEmpty());
    // Hidden files are listed too, so no leftover of the new target may remain either.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    if (toServer) {
        // Not even the tables stayed: the database takes a copy again.
        QString error;
        // Opening the server as the program's data must fail, showing the copy left no tables
        // behind; creating it then must succeed.
        QVERIFY(!data::Database::open(server, QString(), &error));
        QVERIFY2(data::Database::create(server, QString(), &error), qPrintable(error));
    }
}

void tst_DataCopy::fileToServerAndBack() {
    const QString server = serverUnderTest();
    if (server.isEmpty())
        QSKIP("no spare server database to copy to (QUEL_TEST_PG without QUEL_TEST_BACKEND).");
    emptyServer(server);
    // emptyServer's QVERIFY2 returns only from the helper, so a failed emptying has to end the
    // case here.
    if (QTest::currentTestFailed())
        return;
    testing::TestDataFile source(true);
    addAwkwardValues(source);
    QTemporaryDir dir;
    const QString back = dir.filePath("back.mdb");

    const Run there = copyTool({"--copy-data", source.path(), server});
    QCOMPARE(there.code, 0);
    QVERIFY2(there.out.contains("agree on both sides"), qPrintable(there.out));
    // A second copy to the same database finds the tables and leaves them as they are.
    const Run again = copyTool({"--copy-data", source.path(), server});
    QCOMPARE(again.code, 1);
    QVERIFY2(again.err.contains("already holds this program's data"), qPrintable(again.err));

    // Copies from the server back into a new file, so the source, the server and the returned file
    // can all be compared.
    const Run home = copyTool({"--copy-data", server, back});
    QCOMPARE(home.code, 0);

    auto from = openAt(source.path());
    QString error;
    // The server is opened with an empty password, as the tool's server targets are.
    auto onServer = data::Database::open(server, QString(), &error);
    QVERIFY2(onServer, qPrintable(error));
    auto returned = openAt(back);
    QVERIFY(from && returned);
    compareAll(*from, *onServer);
    compareAll(*from, *returned);
    // Closes this connection before the database is emptied.
    onServer.reset();
    emptyServer(server);
}

void tst_DataCopy::newDataFileOnServer() {
    const QString server = serverUnderTest();
    if (server.isEmpty())
        QSKIP("no spare server database to set up (QUEL_TEST_PG without QUEL_TEST_BACKEND).");
    emptyServer(server);
    if (QTest::currentTestFailed())
        return;
    // Runs the tool in-process, just as copyTool does.
    auto run = [](const QStringList& arguments) {
        Run r;
        QTextStream out(&r.out), err(&r.err);
        r.code = app::runTool(arguments, out, err);
        return r;
    };
    const Run made = run({"--new-data-file", server, "--admin-password", "pw"});
    QCOMPARE(made.code, 0);
    // Named as given, never as a file beside the working folder.
    QVERIFY2(made.out.startsWith("Database: " + server + "\n"), qPrintable(made.out));
    const Run twice = run({"--new-data-file", server});
    QCOMPARE(twice.code, 1);
    QVERIFY2(twice.err.contains("already holds this program's data"), qPrintable(twice.err));
    // No file named after the server location's scheme appears in the working folder, so the
    // location was not taken as a relative file path.
    QVERIFY(!QFileInfo::exists(QDir::current().filePath("postgresql:")));
    emptyServer(server);
}

// The tests use no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(tst_DataCopy)
#include "tst_DataCopy.moc"
