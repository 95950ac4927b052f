// A copy of the program killed in the middle of a save leaves the data file as it was before the
// save. The test runs itself as that copy: a second process saves a document through the editor
// and is killed by SIGKILL once the header, the lines, the stock posting and the schedule are
// written, before the commit. On a server the copy cannot watch its own commit: a trigger holds
// it while it writes the schedule, and the test kills it there.
#include "EditorDriver.h"

#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "support/WriteTraps.h"
#include "trading/ItemGrid.h"
#include "data/SqlDialect.h"
#include "trading/frmQuotation.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <sqlite3.h>
#include <QtTest>

#include <csignal>
#include <unistd.h>

namespace {

const char* const FileVariable = "QUEL_KILLED_SAVE_FILE";
const char* const ModeVariable = "QUEL_KILLED_SAVE_MODE";
// The lock the test holds on a server while the copy is to be stopped in its save.
const qint64 HoldKey = 7104;

// The tables written since the last commit. The copy dies at the commit that would store the
// header, the lines, the stock and the schedule together; any earlier commit goes through, so a
// save split over several transactions leaves its first part behind.
QSet<QString> g_written;

void noteWrite(void*, int, const char*, const char* table, sqlite3_int64) {
    g_written.insert(QString::fromLatin1(table));
}

int dieAtCommit(void*) {
    if (g_written.contains(QSet<QString>{"TRANS_MASTER", "TRANS_ITEM", "CURRENT_BALANCE", "TRANS_PAYMENT_ITEM"})) {
        std::fflush(nullptr);
        ::kill(::getpid(), SIGKILL);
    }
    g_written.clear();
    return 0;
}

// The copy that is killed: "new" saves a new sales transaction, "edit" changes ST000001.
int runDyingCopy(int argc, char** argv) {
    QApplication app(argc, argv);
    data::ProgramValues& p = data::program();
    QString error;
    p.Db = data::Database::open(qEnvironmentVariable(FileVariable), QStringLiteral("test-key"), &error);
    if (!p.Db) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    data::dialect::setBackend(p.Db->backend());
    p.Wildcard = QStringLiteral("%");
    p.CurrentUser = QStringLiteral("ADMIN");
    ui::fsb_Message();
    testing::ScriptedPrompt prompt;
    trading::frmQuotation e(QStringLiteral("ST"));
    if (qEnvironmentVariable(ModeVariable) == QLatin1String("edit")) {
        e.fsb_Find(QStringLiteral("ST000001"));
        driver::typeCell(e.itemGrid(), trading::ItemGrid::Quantity, 1, QStringLiteral("9"));
    } else {
        e.putParty({QStringLiteral("C00002"), {}, {}, {}});
        driver::click(e, "cmdItem_0");
        e.putProduct(masters::ProductChoice{"P4", "Paper", "", "", "HK1", "7", "40"});
        driver::typeCell(e.itemGrid(), trading::ItemGrid::Quantity, 1, QStringLiteral("3"));
    }
    if (!p.Db->isServer()) {
        sqlite3_update_hook(p.Db->handle(), noteWrite, nullptr);
        sqlite3_commit_hook(p.Db->handle(), dieAtCommit, nullptr);
    }
    e.saveRecord();
    std::fprintf(stderr, "the save ended without the kill: %s\n", qPrintable(prompt.shown().join(u'/')));
    return 3;
}

} // namespace

class tst_KilledSave : public QObject {
    Q_OBJECT

private slots:
    void killedSaveLeavesTheFileAsBefore();
};

void tst_KilledSave::killedSaveLeavesTheFileAsBefore() {
    testing::TestSession session;
    data::program().CurrentUser = QStringLiteral("ADMIN");
    driver::addFixture();
    {
        testing::ScriptedPrompt prompt;
        trading::frmQuotation e(QStringLiteral("ST"));
        e.putParty({QStringLiteral("C00001"), {}, {}, {}});
        driver::click(e, "cmdItem_0");
        e.putProduct(masters::ProductChoice{"P1", "Blue Pen", "", "", "HK1", "20", "12.5"});
        driver::typeCell(e.itemGrid(), trading::ItemGrid::Quantity, 1, QStringLiteral("2"));
        QVERIFY(e.saveRecord());
    }
    const QStringList before = driver::snapshot();
    QCOMPARE(driver::qty("P1"), QStringLiteral("18"));
    const bool server = session.file().onServer();
    std::unique_ptr<data::Database> gate;
    if (server) {
        QString error;
        QVERIFY2(testing::holdWritesOn(QStringLiteral("TRANS_PAYMENT_ITEM"), HoldKey, nullptr, &error),
                 qPrintable(error));
        gate = session.file().openSecond();
    }

    for (const char* mode : {"edit", "new"}) {
        if (gate)
            testing::scalar(QStringLiteral("select pg_advisory_lock(%1)").arg(HoldKey), gate.get());
        QProcess copy;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(FileVariable), session.file().path());
        env.insert(QString::fromLatin1(ModeVariable), QString::fromLatin1(mode));
        copy.setProcessEnvironment(env);
        copy.start(QCoreApplication::applicationFilePath(), {});
        if (gate) {
            // Killed once it waits in the schedule's trigger, then the lock goes for the next one.
            const QString waiting = QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' "
                                                   "and objid = %1 and not granted")
                                        .arg(HoldKey);
            const QDeadlineTimer deadline(60000);
            while (testing::scalar(waiting, gate.get()) != QLatin1String("1") && !deadline.hasExpired() &&
                   !copy.waitForFinished(20)) {
            }
            QVERIFY2(copy.state() == QProcess::Running,
                     qPrintable(QString::fromLocal8Bit(copy.readAllStandardError())));
            copy.kill();
        }
        QVERIFY(copy.waitForFinished(60000));
        if (gate)
            testing::scalar(QStringLiteral("select pg_advisory_unlock(%1)").arg(HoldKey), gate.get());
        QVERIFY2(copy.exitStatus() == QProcess::CrashExit,
                 qPrintable(QString::fromLocal8Bit(copy.readAllStandardError())));

        // Another copy opening the file now finds it as it was, and whole.
        std::unique_ptr<data::Database> fresh = session.file().openSecond();
        if (!server)
            QCOMPARE(testing::scalar("PRAGMA integrity_check", fresh.get()), QStringLiteral("ok"));
        QCOMPARE(driver::snapshot(), before);
        QCOMPARE(driver::qty("P4", "HK1", fresh.get()), QStringLiteral("7"));
    }

    // And the file takes the next save.
    testing::ScriptedPrompt prompt;
    trading::frmQuotation e(QStringLiteral("ST"));
    e.fsb_Find(QStringLiteral("ST000001"));
    driver::typeCell(e.itemGrid(), trading::ItemGrid::Quantity, 1, QStringLiteral("9"));
    QVERIFY(e.saveRecord());
    QCOMPARE(driver::qty("P1"), QStringLiteral("11"));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet(FileVariable))
        return runDyingCopy(argc, argv);
    QApplication app(argc, argv);
    tst_KilledSave test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_KilledSave.moc"
