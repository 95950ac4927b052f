/*
 * Tests backing up and restoring the program's data file, both through transfer::BackupDataFile
 * and RestoreDataFile and through the command-line tool that app::runTool runs in-process. Most
 * cases make a fresh TestDataFile and connect it as the program's database through
 * data::program(). They then check the FileFailure reason, the files left in a temporary folder
 * and the rows that a reopened copy holds. The cleanup slot disconnects the program after every
 * case, so a connection one case made never carries into the next. The last case expects a
 * server-backed fixture to refuse both operations and to leave everything as it was.
 */
#include "app/CommandLine.h"
#include "data/FileInUse.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "support/SqlProbe.h"
#include "support/TestDataFile.h"
#include "transfer/Backup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <atomic>
#include <thread>

using transfer::FileFailure;

namespace {

// Opens a data file with the given password; on failure it logs the error and returns a null
// pointer, so the caller's QVERIFY reports the failure instead of this helper.
std::unique_ptr<data::Database> openCopy(const QString& path, const QString& password) {
    QString error;
    auto db = data::Database::open(path, password, &error);
    if (!db)
        qWarning("cannot open %s: %s", qPrintable(path), qPrintable(error));
    return db;
}

// Points the program's global values at the fixture file and connects, as a started program would;
// a failed QVERIFY2 here only returns from this helper, so the case is marked failed but carries
// on.
void connectAsProgram(const testing::TestDataFile& file) {
    data::ProgramValues& p = data::program();
    p.DataFilePath = file.path();
    p.DataPassword = file.password();
    QString error;
    QVERIFY2(data::ConnectDatabase(&error), qPrintable(error));
}

// Enough rows that the copy takes many steps.
void fillProducts(data::Database& db, int count) {
    // All inserts run in one transaction that is committed at the end; codes are padded to six
    // digits, e.g. i = 7 gives '000007', so each row's code is unique.
    QVERIFY(db.begin());
    for (int i = 0; i < count; ++i)
        QVERIFY(db.execute(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE) values "
                                          "('%1', 'a product described at some length %1', null)")
                               .arg(i, 6, 10, QLatin1Char('0'))) == 1);
    QVERIFY(db.commit());
}

// Returns the file's bytes, or an empty array when it cannot be opened, so a missing file compares
// unequal to any non-empty expected content.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Exit code and the text runTool wrote to its output and error streams.
struct Run {
    int code = -1;
    QString out, err;
};

// Runs the command-line tool in-process, with both streams writing into the returned strings
// instead of the console.
Run tool(const QStringList& arguments) {
    Run run;
    QTextStream out(&run.out), err(&run.err);
    run.code = app::runTool(arguments, out, err);
    return run;
}

} // namespace

class tst_Backup : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { data::DisconnectDatabase(); }

    void backupWhileAnotherCopySaves();
    void backupLeavesAnOpenSaveOut();
    void backupRefusals_data();
    void backupRefusals();
    void restoreReplacesAndKeepsTheOldFile();
    void restoreRefusals_data();
    void restoreRefusals();
    void commandLine();
    void serverDataIsNotCopiedAsAFile();
};

void tst_Backup::backupWhileAnotherCopySaves() {
    QUEL_FILE_ONLY("a backup is a copy of the data file");
    testing::TestDataFile file;
    connectAsProgram(file);
    // 20000 products make the copy long enough to report more than two progress steps, which is
    // checked below.
    fillProducts(*data::program().Db, 20000);

    // Another copy saves pairs of rows, one transaction each, all the time the copy is taken.
    std::atomic<bool> stop = false;
    std::atomic<int> saved = 0, failed = 0;
    // A second connection to the same file, used only by the writer thread while the program's
    // connection takes the backup.
    std::unique_ptr<data::Database> other = file.openSecond();
    // Each pass inserts a CATEGORY and a COUNTRY row with the same code K<i> in one transaction;
    // any failed step rolls back and counts as failed, so a copy holding only one of a pair would
    // show up in the counts below.
    std::thread writer([&] {
        for (int i = 0; !stop; ++i) {
            const QString code = QStringLiteral("K%1").arg(i);
            const bool ok = other->begin() &&
                            other->execute(QStringLiteral("insert into CATEGORY values ('%1', 'x')").arg(code)) == 1 &&
                            other->execute(QStringLiteral("insert into COUNTRY values ('%1', 'x')").arg(code)) == 1 &&
                            other->commit();
            if (!ok) {
                other->rollback();
                ++failed;
            } else {
                ++saved;
            }
        }
    });
    // Waits for 20 committed pairs, so the backup starts while saves are already under way.
    while (saved < 20)
        QThread::msleep(1);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("evening.mdb"));
    int steps = 0;
    const std::optional<FileFailure> bad = transfer::BackupDataFile(
        *data::program().Db, target, file.password(), [&steps](qint64, qint64) { ++steps; });
    // Waiting for 20 more saves after the backup returns shows that the writer was held up at most
    // for the copy, not afterwards.
    const int savedAtCopy = saved;
    while (saved < savedAtCopy + 20)
        QThread::msleep(1);
    // The writer reads stop in its loop condition; joining before the checks means the thread no
    // longer touches 'other' once the verifications run.
    stop = true;
    writer.join();

    QVERIFY2(!bad, bad ? qPrintable(transfer::describe(*bad, false)) : "");
    QVERIFY(steps > 2);
    QCOMPARE(failed.load(), 0); // the saves waited for the copy, none was refused
    // An empty result from CheckDataFile means the check found nothing wrong, hence the negation.
    QVERIFY(!transfer::CheckDataFile(target, file.password()));
    auto copy = openCopy(target, file.password());
    QVERIFY(copy);
    // Complete: every row, and both rows of each save or neither.
    QCOMPARE(testing::scalar("select count(*) from PRODUCT", copy.get()), QStringLiteral("20000"));
    // Equal K counts in the two tables show that no save was cut in half; at least 20 because 20
    // pairs were committed before the copy began.
    const QString categories = testing::scalar("select count(*) from CATEGORY where CAT_CODE like 'K%'", copy.get());
    QCOMPARE(testing::scalar("select count(*) from COUNTRY where COU_CODE like 'K%'", copy.get()), categories);
    QVERIFY(categories.toInt() >= 20);
    // The copy keeps the data password and no other.
    QVERIFY(!data::Database::open(target, QStringLiteral("other-key"), nullptr));
}

void tst_Backup::backupLeavesAnOpenSaveOut() {
    QUEL_FILE_ONLY("a backup is a copy of the data file");
    testing::TestDataFile file;
    connectAsProgram(file);
    std::unique_ptr<data::Database> other = file.openSecond();
    // The second connection opens a transaction and inserts a row but leaves it uncommitted while
    // the backup runs.
    QVERIFY(other->begin());
    QCOMPARE(other->execute("insert into WAREHOUSE values ('NEW', 'not yet saved')"), 1);

    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("copy.mdb"));
    const std::optional<FileFailure> bad = transfer::BackupDataFile(*data::program().Db, target, file.password());
    QVERIFY2(!bad, bad ? qPrintable(transfer::describe(*bad, false)) : "");
    QVERIFY(other->commit()); // the other copy's save goes through afterwards

    auto copy = openCopy(target, file.password());
    // The backup lacks the row that was uncommitted when it was taken, while the live data has it
    // once the commit has gone through.
    QCOMPARE(testing::scalar("select count(*) from WAREHOUSE where WAR_CODE = 'NEW'", copy.get()), QStringLiteral("0"));
    QCOMPARE(testing::scalar("select count(*) from WAREHOUSE where WAR_CODE = 'NEW'"), QStringLiteral("1"));
}

void tst_Backup::backupRefusals_data() {
    // Reasons are stored as int so that the enum can sit in a QTest column.
    QTest::addColumn<QString>("target"); // under a fresh folder holding "taken.mdb"
    QTest::addColumn<int>("reason");
    QTest::newRow("existing file") << "taken.mdb" << int(FileFailure::TargetExists);
    // The nested folders do not exist and the backup is expected not to create them.
    QTest::newRow("missing folder") << "no/such/folder/copy.mdb" << int(FileFailure::CannotWrite);
}

// Whatever the refusal, taken.mdb keeps its bytes and no other file appears in the folder, so a
// refused backup leaves no partial target behind.
void tst_Backup::backupRefusals() {
    QUEL_FILE_ONLY("a backup is a copy of the data file");
    QFETCH(QString, target);
    QFETCH(int, reason);
    testing::TestDataFile file;
    connectAsProgram(file);
    QTemporaryDir dir;
    QFile taken(dir.filePath(QStringLiteral("taken.mdb")));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("keep me");
    taken.close();

    const std::optional<FileFailure> bad =
        transfer::BackupDataFile(*data::program().Db, dir.filePath(target), file.password());
    QVERIFY(bad);
    QCOMPARE(int(bad->reason), reason);
    QCOMPARE(contents(dir.filePath(QStringLiteral("taken.mdb"))), QByteArray("keep me"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"taken.mdb"});
}

void tst_Backup::restoreReplacesAndKeepsTheOldFile() {
    QUEL_FILE_ONLY("a backup is a copy of the data file");
    testing::TestDataFile file;
    connectAsProgram(file);
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("backup.mdb"));
    // The backup is taken before the AFT row exists; the program disconnects before restoring,
    // since a connected copy makes the restore refuse with InUse (see restoreRefusals).
    QVERIFY(!transfer::BackupDataFile(*data::program().Db, backup, file.password()));
    QCOMPARE(data::ExecuteSql("insert into WAREHOUSE values ('AFT', 'after the backup')"), 1);
    data::DisconnectDatabase();

    transfer::Restored restored;
    const std::optional<FileFailure> bad =
        transfer::RestoreDataFile(backup, file.path(), file.password(), &restored);
    QVERIFY2(!bad, bad ? qPrintable(transfer::describe(*bad, false)) : "");

    // The file being replaced is kept beside the data file, under a name that starts with its path
    // followed by ".replaced-".
    QVERIFY(restored.keptAs.startsWith(file.path() + ".replaced-"));
    auto now = openCopy(file.path(), file.password());
    auto kept = openCopy(restored.keptAs, file.password());
    QVERIFY(now && kept);
    // The restored file lacks the AFT row, while the kept file still has it.
    QCOMPARE(testing::scalar("select count(*) from WAREHOUSE where WAR_CODE = 'AFT'", now.get()), QStringLiteral("0"));
    QCOMPARE(testing::scalar("select count(*) from WAREHOUSE where WAR_CODE = 'AFT'", kept.get()), QStringLiteral("1"));
    QVERIFY(QFileInfo::exists(backup)); // the backup itself stays as it was
}

void tst_Backup::restoreRefusals_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<int>("reason");
    QTest::newRow("a copy is connected") << "connected" << int(FileFailure::InUse);
    // Here the file is open for saving through a plain second connection, without the program
    // being connected.
    QTest::newRow("a copy is saving without a mark") << "saving" << int(FileFailure::InUse);
    QTest::newRow("backup is no data file") << "garbage" << int(FileFailure::NotADataFile);
    QTest::newRow("backup has another password") << "other password" << int(FileFailure::NotADataFile);
    QTest::newRow("backup is the data file") << "same" << int(FileFailure::SameFile);
}

void tst_Backup::restoreRefusals() {
    QUEL_FILE_ONLY("a backup is a copy of the data file");
    QFETCH(QString, situation);
    QFETCH(int, reason);
    testing::TestDataFile file;
    QTemporaryDir dir;
    QString backup = dir.filePath(QStringLiteral("backup.mdb"));
    {
        auto source = file.openSecond();
        QVERIFY(!transfer::BackupDataFile(*source, backup, file.password()));
    }
    std::unique_ptr<data::Database> saving;
    if (situation == "connected") {
        connectAsProgram(file);
    } else if (situation == "saving") {
        saving = file.openSecond();
        QVERIFY(saving->begin());
        QCOMPARE(saving->execute("insert into WAREHOUSE values ('NEW', 'x')"), 1);
    } else if (situation == "garbage") {
        QFile::remove(backup);
        QFile f(backup);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 8192 'x' bytes, which are no database at all.
        f.write(QByteArray(8192, 'x'));
    } else if (situation == "other password") {
        QFile::remove(backup);
        // A real database with another password, holding a SYS_PARAM table, which the restore
        // still refuses as NotADataFile.
        auto other = data::Database::create(backup, QStringLiteral("other-key"), nullptr);
        QVERIFY(other && other->execute("create table SYS_PARAM (SYS_ID text)") >= 0);
    } else if (situation == "same") {
        // Restoring the data file onto itself must be refused as SameFile.
        backup = file.path();
    }
    const QByteArray before = contents(file.path());

    const std::optional<FileFailure> bad = transfer::RestoreDataFile(backup, file.path(), file.password());
    QVERIFY(bad);
    QCOMPARE(int(bad->reason), reason);
    QVERIFY(!transfer::describe(*bad, false).isEmpty());
    // With a save in progress the file may change when it commits, so the bytes are compared only
    // when nothing was saving; the commit must still succeed after the refused restore.
    if (saving)
        QVERIFY(saving->commit());
    else
        QCOMPARE(contents(file.path()), before);
    // No ".replaced-" or ".restoring" file is left beside the data file after any refusal.
    QCOMPARE(QDir(QFileInfo(file.path()).path()).entryList({"*.replaced-*", "*.restoring"}), QStringList());
}

void tst_Backup::commandLine() {
    QUEL_FILE_ONLY("a backup is a copy of the data file");
    testing::TestDataFile file;
    // The tool takes the password from QUEL_DATA_PASSWORD; clearing the program's stored password
    // keeps the run from relying on it.
    qputenv("QUEL_DATA_PASSWORD", file.password().toUtf8());
    data::program().DataPassword.clear();
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("b.mdb"));

    // A first backup to a new path succeeds and reports an integrity check; the same command again
    // fails with code 1 because the target exists.
    Run run = tool({"--backup", backup, "--data", file.path()});
    QCOMPARE(run.code, 0);
    QVERIFY(run.out.contains("integrity check"));
    run = tool({"--backup", backup, "--data", file.path()});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("already exists"), qPrintable(run.err));

    {
        // Another copy of the program logged in: the restore says so and changes nothing.
        const auto mark = data::FileInUse::share(file.path());
        QVERIFY(mark);
        run = tool({"--restore", backup, "--data", file.path()});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("open in another copy"), qPrintable(run.err));
    }
    run = tool({"--restore", backup, "--data", file.path()});
    QCOMPARE(run.code, 0);
    QVERIFY2(run.out.contains("kept as " + file.path() + ".replaced-"), qPrintable(run.out));

    // Code 2 is for arguments the tool does not accept, as opposed to 1 for an operation it
    // refused.
    QCOMPARE(tool({"--backup"}).code, 2);
    QCOMPARE(tool({"--restore", backup, "--dry-run"}).code, 2);
    qunsetenv("QUEL_DATA_PASSWORD");
}

// A server's database is backed up by the server's tools: a backup or a restore says so, and
// leaves the data and the target folder as they were.
void tst_Backup::serverDataIsNotCopiedAsAFile() {
    testing::TestDataFile file;
    if (!file.onServer())
        QSKIP("needs a server database");
    connectAsProgram(file);
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("b.mdb"));
    const QString why = QStringLiteral("(the data is on a server, not in a file)");
    // SYS_PARAM rows are recorded first, so that the end of the case can show the server data was
    // not touched.
    const QStringList stored = testing::rows("select * from SYS_PARAM order by SYS_ID");
    QVERIFY(!stored.isEmpty());

    // The library refuses with CopyFailed, and its message ends with the reason in 'why'.
    std::optional<FileFailure> bad = transfer::BackupDataFile(*data::program().Db, backup, file.password());
    QVERIFY(bad);
    QCOMPARE(int(bad->reason), int(FileFailure::CopyFailed));
    QVERIFY2(transfer::describe(*bad, false).endsWith(why), qPrintable(transfer::describe(*bad, false)));
    bad = transfer::RestoreDataFile(backup, file.path(), file.password());
    QVERIFY(bad);
    QCOMPARE(int(bad->reason), int(FileFailure::ReplaceFailed));
    // Disconnects before the tool runs, so the tool opens the data on its own.
    data::DisconnectDatabase();

    Run run = tool({"--backup", backup, "--data", file.path()});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("could not be copied") && run.err.contains(why), qPrintable(run.err));
    run = tool({"--restore", backup, "--data", file.path()});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("could not be replaced") && run.err.contains(why), qPrintable(run.err));
    // Neither refusal leaves a file in the target folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    auto data = file.openSecond();
    QCOMPARE(testing::rows("select * from SYS_PARAM order by SYS_ID", data.get()), stored);
}

// The tests use no widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(tst_Backup)
#include "tst_Backup.moc"
