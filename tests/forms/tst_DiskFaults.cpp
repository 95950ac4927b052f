// A disk that fails during a save: whichever write fails, once or from then on, the save ends
// whole: nothing of it is in the file, the user is told the file could not be written (never
// that another user changed the record), the typed record stays, and the next Save stores it.
#include "trading/EditorDriver.h"

#include "data/Sql.h"
#include "masters/frmCompany.h"
#include "settlement/frmPayment.h"
#include "support/FaultyDisk.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "support/WriteTraps.h"
#include "trading/ItemGrid.h"
#include "trading/frmQuotation.h"
#include "ui/Messages.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QtTest>
#include <QDeadlineTimer>
#include <functional>
#include <memory>
#include <thread>

using testing::FaultyDisk;
using testing::rows;

namespace {

// One record typed into a real editor, and what its save may touch.
struct SaveCase {
    std::function<void()> fixture;
    std::function<std::unique_ptr<forms::RecordEditor>()> typeRecord;
    std::function<QStringList(data::Database*)> snapshot;
};

void answerFinder(const QString& code) {
    forms::setFinderHook([code](forms::FinderDialog& finder) {
        if (finder.activateCode(code))
            finder.choose();
    });
}

std::unique_ptr<forms::RecordEditor> newSalesTransaction() {
    auto e = std::make_unique<trading::frmQuotation>(QStringLiteral("ST"));
    e->putParty({QStringLiteral("C00001"), {}, {}, {}});
    driver::addLine(*e, QStringLiteral("P1"), QStringLiteral("3"));
    driver::addLine(*e, QStringLiteral("P4"), QStringLiteral("2"));
    return e;
}

// The stamp-guarded update of a stored document: its failure is the disk's, not another user's.
std::unique_ptr<forms::RecordEditor> changedSalesTransaction() {
    auto e = std::make_unique<trading::frmQuotation>(QStringLiteral("ST"));
    e->fsb_Find(QStringLiteral("ST000001"));
    driver::typeCell(e->itemGrid(), trading::ItemGrid::Quantity, 1, QStringLiteral("5"));
    return e;
}

void storeSalesTransaction() {
    testing::ScriptedPrompt prompt;
    auto e = newSalesTransaction();
    if (!e->saveRecord())
        qFatal("the fixture's document was not saved: %s", qPrintable(prompt.last()));
}

QStringList documentSnapshot(data::Database* db) {
    return driver::snapshot(db);
}

// An open portion of ST000001 to pay.
void paymentFixture() {
    driver::addFixture();
    driver::exec("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_CUR_DESC, TMA_CUR_RATE) "
                 "values ('ST000001', 'ST', '2026-11-02', 'C00001', 'Hong Kong Dollar', 1)");
    driver::exec("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, "
                 "TPA_PORTION_AMOUNT, TPA_PAID) values ('ST000001', '1', 'Deposit', 100, 250, 'N')");
}

std::unique_ptr<forms::RecordEditor> newSalesPayment() {
    auto e = std::make_unique<settlement::frmPayment>(QStringLiteral("SP"));
    answerFinder(QStringLiteral("C00001"));
    e->chooseParty();
    e->addLine();
    answerFinder(QStringLiteral("ST000001-1"));
    e->chooseLine(e->itemGrid()->maxRows());
    forms::setFinderHook({});
    e->chooseCurrency(0);
    return e;
}

QStringList paymentSnapshot(data::Database* db) {
    return rows("select * from PAYMENT_MASTER order by PMA_CODE", db) +
           rows("select * from PAYMENT_ITEM order by PMA_CODE, PIT_SEQ_NO", db) +
           rows("select * from TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO", db) +
           rows("select * from SYS_PARAM order by SYS_ID", db);
}

std::unique_ptr<forms::RecordEditor> newCustomer() {
    auto e = std::make_unique<masters::frmCompany>(QStringLiteral("CU"));
    driver::type(e->field(0), QStringLiteral("Harbour View"));
    e->findChild<QAbstractButton*>(QStringLiteral("cmdItem_0"))->click();
    e->contactGrid()->setCellText(1, e->contactGrid()->maxRows(), QStringLiteral("Mr. Chan"));
    return e;
}

QStringList customerSnapshot(data::Database* db) {
    return rows("select * from COMPANY order by COM_CODE", db) +
           rows("select * from PEOPLE order by COM_CODE, PEO_SEQ_NO", db) +
           rows("select * from SYS_PARAM order by SYS_ID", db);
}

QString diskMessagePrefix() {
    return ui::messages().MsgDataFileNotWritten.section(QStringLiteral("%1"), 0, 0);
}

} // namespace

class tst_DiskFaults : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FaultyDisk> m_disk;
    std::unique_ptr<testing::TestSession> m_session;
    QString m_baseline;

    // Puts the file back as it was before the save under test, with a new program connection.
    void restoreBaseline() {
        data::program().Db.reset();
        const QString path = m_session->file().path();
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        QVERIFY(QFile::copy(m_baseline, path));
        m_session->file().connectProgram();
    }

private slots:
    void initTestCase() {
        // Before any connection: every file opened from now on is on this disk.
        m_disk = std::make_unique<FaultyDisk>();
        data::Database::setBusyTimeoutMs(2000);
    }
    void init() {
        m_session = std::make_unique<testing::TestSession>(QStringLiteral("ST"));
        data::program().CurrentUser = QStringLiteral("ADMIN");
    }
    void cleanup() {
        forms::setFinderHook({});
        m_disk->countOnly();
        m_session.reset();
    }
    void cleanupTestCase() { m_disk.reset(); }

    void everyWriteOfASaveMayFail_data() {
        QTest::addColumn<int>("which");
        QTest::newRow("new sales transaction") << 0;
        QTest::newRow("stored sales transaction saved again") << 1;
        QTest::newRow("new sales payment") << 2;
        QTest::newRow("new customer with a contact") << 3;
    }

    void everyWriteOfASaveMayFail() {
        QUEL_FILE_ONLY("the faults are injected into the data file's own writes");
        QFETCH(int, which);
        const SaveCase cases[] = {
            {driver::addFixture, newSalesTransaction, documentSnapshot},
            {[] {
                 driver::addFixture();
                 storeSalesTransaction();
             },
             changedSalesTransaction, documentSnapshot},
            {paymentFixture, newSalesPayment, paymentSnapshot},
            {[] {}, newCustomer, customerSnapshot},
        };
        const SaveCase& c = cases[which];
        c.fixture();
        data::program().Db.reset();
        m_baseline = m_session->file().path() + QStringLiteral(".before");
        QVERIFY(QFile::copy(m_session->file().path(), m_baseline));
        m_session->file().connectProgram();
        const QStringList before = c.snapshot(nullptr);

        // A clean save: how many writes it makes, and what the file holds after it.
        int writes = 0;
        QStringList after;
        {
            testing::ScriptedPrompt prompt;
            auto e = c.typeRecord();
            m_disk->countOnly();
            QVERIFY2(e->saveRecord(), qPrintable(prompt.last()));
            writes = m_disk->writes();
            after = c.snapshot(nullptr);
        }
        QVERIFY(writes > 2);
        QVERIFY(after != before);

        struct Mode {
            const char* name;
            FaultyDisk::Fault fault;
            bool onward;
        };
        const Mode modes[] = {{"I/O error once", FaultyDisk::Fault::IoError, false},
                              {"disk full once", FaultyDisk::Fault::DiskFull, false},
                              {"I/O error from then on", FaultyDisk::Fault::IoError, true}};
        for (const Mode& mode : modes) {
            for (int n = 1; n <= writes; ++n) {
                const QString where = QStringLiteral("%1 at write %2 of %3").arg(QLatin1String(mode.name)).arg(n).arg(writes);
                restoreBaseline();
                testing::ScriptedPrompt prompt;
                auto e = c.typeRecord();
                m_disk->failAt(n, mode.fault, mode.onward);
                const bool saved = e->saveRecord();
                const bool hit = m_disk->failed();
                m_disk->countOnly();

                // Read by this copy (which mends what its failed save left) and by a new one.
                const QStringList mine = c.snapshot(nullptr);
                auto other = m_session->file().openSecond();
                QCOMPARE(testing::scalar(QStringLiteral("PRAGMA integrity_check"), other.get()), QStringLiteral("ok"));
                const QStringList theirs = c.snapshot(other.get());
                if (saved) {
                    // The engine could do without the write (it came after the commit point):
                    // then the save is all there.
                    QVERIFY2(mine == after && theirs == after, qPrintable(where));
                    continue;
                }
                QVERIFY2(hit, qPrintable(where));
                QVERIFY2(mine == before, qPrintable(where + QStringLiteral(": this copy reads a partial save")));
                QVERIFY2(theirs == before, qPrintable(where + QStringLiteral(": the file holds a partial save")));
                QVERIFY2(prompt.shown().size() == 1 && prompt.last().startsWith(diskMessagePrefix()),
                         qPrintable(where + QStringLiteral(": ") + prompt.shown().join(u'/')));
                other.reset();

                // The disk well again, the same Save stores the typed record whole.
                QVERIFY2(e->saveRecord(), qPrintable(where + QStringLiteral(": ") + prompt.last()));
                QVERIFY2(c.snapshot(nullptr) == after, qPrintable(where + QStringLiteral(": second save")));
            }
        }
    }

    // On a server the connection stands for the disk: lost in the middle of a save, the save
    // ends whole as on a file, and the same Save again, on the program's own connection made
    // anew, stores the typed record.
    void aLostConnectionLeavesTheSaveOut() {
        if (!m_session->file().onServer())
            QSKIP("needs a server; a data file's writes fail above");
        const qint64 key = 7105;
        driver::addFixture();
        const QStringList before = documentSnapshot(nullptr);
        QString error;
        QVERIFY2(testing::holdWritesOn(QStringLiteral("TRANS_ITEM"), key, nullptr, &error), qPrintable(error));
        auto gate = m_session->file().openSecond();
        testing::scalar(QStringLiteral("select pg_advisory_lock(%1)").arg(key), gate.get());

        testing::ScriptedPrompt prompt;
        auto e = newSalesTransaction();
        bool cut = false;
        // The save waits in its lines' trigger, with the header written: there its connection goes.
        std::thread cutter([&] {
            const QString waiting = QStringLiteral("select pid from pg_locks where locktype = 'advisory' and "
                                                   "objid = %1 and not granted")
                                        .arg(key);
            for (QDeadlineTimer deadline(30000); !deadline.hasExpired(); QThread::msleep(10)) {
                const QString pid = testing::scalar(waiting, gate.get());
                if (pid != QLatin1String("<none>")) {
                    cut = testing::scalar(QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(pid),
                                          gate.get()) != QLatin1String("<none>");
                    break;
                }
            }
            testing::scalar(QStringLiteral("select pg_advisory_unlock(%1)").arg(key), gate.get());
        });
        const bool saved = e->saveRecord();
        cutter.join();
        QVERIFY(cut);
        QVERIFY(!saved);
        QVERIFY2(prompt.shown().size() == 1 && prompt.last().startsWith(diskMessagePrefix()),
                 qPrintable(prompt.shown().join(u'/')));
        QCOMPARE(documentSnapshot(gate.get()), before);

        QVERIFY2(e->saveRecord(), qPrintable(prompt.last()));
        QCOMPARE(driver::qty("P1", QStringLiteral("HK1"), gate.get()), QStringLiteral("17"));
    }

    // The reason the system gave is named in the message, in the user's language.
    void theMessageNamesTheReason() {
        data::EngineFault full;
        full.kind = data::EngineFault::Kind::Disk;
        full.disk = data::EngineFault::Disk::Full;
        QCOMPARE(ui::describe(full),
                 QStringLiteral("The data file could not be written: the disk is full. Nothing was saved; "
                                "please try again once the cause is removed."));
        data::EngineFault io = full;
        io.disk = data::EngineFault::Disk::IoError;
        io.systemError = EIO;
        QVERIFY(ui::describe(io).contains(QString::fromLocal8Bit(std::strerror(EIO))));
        data::EngineFault refused;
        refused.kind = data::EngineFault::Kind::Refused;
        QVERIFY(ui::describe(refused).isEmpty());
    }

    // Single-statement writes (a code table row, a password) name the disk too; on a server the
    // connection stands for the disk, and a lost one is told alike.
    void aCodeTableRowNamesTheDisk() {
        testing::ScriptedPrompt prompt;
        auto other = m_session->file().openSecond();
        if (m_session->file().onServer()) {
            const QString pid = testing::scalar(QStringLiteral("select pg_backend_pid()"));
            testing::scalar(QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(pid), other.get());
        } else {
            m_disk->failAt(1, FaultyDisk::Fault::DiskFull, true);
        }
        QCOMPARE(data::ExecuteSql(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('0009', 'Ink')")), 0);
        m_disk->countOnly();
        QVERIFY(ui::reportLastFileFault());
        QVERIFY2(prompt.last().startsWith(diskMessagePrefix()), qPrintable(prompt.last()));
        QCOMPARE(testing::scalar(QStringLiteral("select count(*) from CATEGORY where CAT_CODE = '0009'"), other.get()),
                 QStringLiteral("0"));
        // Once the disk (or the server) is back, the same row goes in without a restart.
        QCOMPARE(data::ExecuteSql(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('0009', 'Ink')")), 1);
        QCOMPARE(testing::scalar(QStringLiteral("select count(*) from CATEGORY where CAT_CODE = '0009'"), other.get()),
                 QStringLiteral("1"));
    }
};

QTEST_MAIN(tst_DiskFaults)
#include "tst_DiskFaults.moc"
