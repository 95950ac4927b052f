#include "data/Convert.h"
#include "data/Database.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/RecordEditor.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "ui/Messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using testing::rows;
using testing::scalar;

namespace {

// A small editor over COMPANY whose hooks record when they run and can be told to fail, so the
// protocol's order, transaction and reporting show.
class ProbeEditor : public forms::RecordEditor {
public:
    ProbeEditor() {
        auto* code = new QLabel(this);
        code->setObjectName(QStringLiteral("lblComCode"));
        name = new QLineEdit(this);
        name->setObjectName(QStringLiteral("txt_fd_0"));
        auto* type = new QLabel(QStringLiteral("CU"), this);
        type->setObjectName(QStringLiteral("lblComType"));
        watch(name);
        using forms::FieldRole;
        declare(forms::EditorDeclaration({
            {"lblComCode", "sCOM_CODE", FieldRole::Key, {}, {}, {}},
            {"txt_fd_0", "sCOM_DESC_E", FieldRole::Field, {}, {}, {}},
            {"lblComType", "sCOM_TYPE", FieldRole::Field, {}, {}, {}},
            {"lbl_stamp", "nCOM_STAMP", FieldRole::Stamp, {}, {}, {}},
        }));
        startNewRecord();
    }

    QLineEdit* name;
    QStringList log;      // hook, and "+tx" when it ran inside a transaction
    QStringList failing;  // hooks that return false
    QStringList failures; // what reportFailedSave / reportFailedDelete received
    bool defaultReports = true;

    void type(const QString& text) {
        name->selectAll();
        name->insert(text);
    }

protected:
    QString table() const override { return QStringLiteral("COMPANY"); }
    std::optional<data::CodeSeries> series() const override {
        return data::seriesForType(QStringLiteral("CU"));
    }
    void clearRecord() override {
        findChild<QLabel*>(QStringLiteral("lblComCode"))->setText(data::ProposeCode(*series()));
        name->clear();
    }
    void openFinder() override {}

    bool step(const QString& hook) {
        log.append(hook + (data::program().Db->inTransaction() ? QStringLiteral("+tx") : QString()));
        return !failing.contains(hook);
    }
    bool replaceChildRows() override { return step(QStringLiteral("replace")); }
    bool writeChildRows() override { return step(QStringLiteral("write")); }
    void afterSave() override {
        // Committed by now: another copy already sees the record.
        step(QStringLiteral("afterSave"));
    }
    bool checkDelete() override { return step(QStringLiteral("checkDelete")); }
    bool deleteChildRows() override { return step(QStringLiteral("deleteChildren")); }
    void reportFailedSave(const forms::SaveFailure& f) override {
        failures.append(QStringLiteral("save:%1%2").arg(int(f.step)).arg(f.fault.isBusy() ? "+busy" : ""));
        if (defaultReports)
            RecordEditor::reportFailedSave(f);
    }
    void reportFailedDelete(const forms::DeleteFailure& f) override {
        failures.append(QStringLiteral("delete:%1").arg(int(f.step)));
        if (defaultReports)
            RecordEditor::reportFailedDelete(f);
    }
};

QString hidden(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

} // namespace

class tst_EditorProtocol : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    void init() { m_session = std::make_unique<testing::TestSession>(QStringLiteral("CU")); }
    void cleanup() {
        data::Database::setBusyTimeoutMs(15000);
        m_session.reset();
    }

    // The typed state and what the hidden labels, read by other windows, show of it.
    void stateIsMirroredInTheLabels() {
        testing::ScriptedPrompt prompt;
        ProbeEditor e;
        QCOMPARE(e.saveMode(), forms::SaveMode::Add);
        QCOMPARE(hidden(&e, "lbl_save_mode"), QStringLiteral("ADD"));
        QCOMPARE(hidden(&e, "lbl_field_changed"), QStringLiteral("N"));
        e.type(QStringLiteral("Acme"));
        QVERIFY(e.isChanged());
        QCOMPARE(hidden(&e, "lbl_field_changed"), QStringLiteral("Y"));
        QCOMPARE(hidden(&e, "lbl_save_mode"), QStringLiteral("ADD")); // a change keeps the mode
        QVERIFY(e.saveRecord());
        QCOMPARE(hidden(&e, "lbl_save_mode"), QStringLiteral("EDIT"));
        QCOMPARE(hidden(&e, "lbl_field_changed"), QStringLiteral("N"));
        e.SetSaveMode(QStringLiteral("AFTER_SOMETHING")); // unknown events change nothing
        QCOMPARE(e.saveMode(), forms::SaveMode::Edit);
        e.SetSaveMode(QStringLiteral("AFTER_NEW"));
        QCOMPARE(hidden(&e, "lbl_save_mode"), QStringLiteral("ADD"));
    }

    // Child steps run inside the transaction, in order; afterSave runs once it is committed.
    void saveStepsRunInOrder() {
        testing::ScriptedPrompt prompt;
        ProbeEditor e;
        e.type(QStringLiteral("Acme"));
        QVERIFY(e.saveRecord());
        QCOMPARE(e.log, (QStringList{"write+tx", "afterSave"})); // a new record replaces nothing
        e.log.clear();
        e.type(QStringLiteral("Acme Ltd"));
        QVERIFY(e.saveRecord());
        QCOMPARE(e.log, (QStringList{"replace+tx", "write+tx", "afterSave"}));
        QCOMPARE(prompt.shown(), (QStringList{ui::messages().MsgSaveOk, ui::messages().MsgSaveOk}));
        QCOMPARE(scalar(QStringLiteral("select COM_DESC_E || '|' || COM_STAMP from COMPANY")),
                 QStringLiteral("Acme Ltd|1"));
    }

    // A failing step rolls everything back, numbering included, restores the stamp and says
    // which step failed; the typed record stays, ready to be saved again.
    void aFailedStepRollsBackAndIsReported_data() {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("step");
        QTest::newRow("new: children") << false << "write" << int(forms::SaveStep::WriteChildren);
        QTest::newRow("stored: replacing") << true << "replace" << int(forms::SaveStep::ReplaceChildren);
        QTest::newRow("stored: children") << true << "write" << int(forms::SaveStep::WriteChildren);
    }

    void aFailedStepRollsBackAndIsReported() {
        QFETCH(bool, stored);
        QFETCH(QString, failing);
        QFETCH(int, step);
        testing::ScriptedPrompt prompt;
        ProbeEditor e;
        e.type(QStringLiteral("Acme"));
        if (stored)
            QVERIFY(e.saveRecord());
        const QString before =
            scalar(QStringLiteral("select group_concat(COM_DESC_E || COM_STAMP) from COMPANY"));
        const QString param =
            scalar(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID='CU_CODE'"));
        const QString stamp = e.stamp();
        prompt.clear();
        e.log.clear();
        e.failing = {failing};
        e.type(QStringLiteral("Changed"));
        QVERIFY(!e.saveRecord());
        QCOMPARE(e.failures, QStringList{QStringLiteral("save:%1").arg(step)});
        QCOMPARE(prompt.shown(), QStringList{ui::messages().MsgSaveFailed});
        QVERIFY(!e.log.contains(QStringLiteral("afterSave")));
        QCOMPARE(scalar(QStringLiteral("select group_concat(COM_DESC_E || COM_STAMP) from COMPANY")), before);
        QCOMPARE(scalar(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID='CU_CODE'")), param);
        QCOMPARE(e.stamp(), stamp);
        QCOMPARE(e.name->text(), QStringLiteral("Changed"));
        QVERIFY(e.isChanged());

        e.failing.clear();
        QVERIFY(e.saveRecord()); // corrected, it saves under the same stamp
    }

    // Another copy saved first: the header step fails, which the document editors turn into
    // "changed by another user".
    void aStaleStampFailsTheHeaderStep() {
        testing::ScriptedPrompt prompt;
        ProbeEditor e;
        e.type(QStringLiteral("Acme"));
        QVERIFY(e.saveRecord());
        auto other = m_session->file().openSecond();
        QCOMPARE(other->execute(QStringLiteral("update COMPANY set COM_STAMP = COM_STAMP + 1")), 1);
        e.log.clear();
        e.type(QStringLiteral("Mine"));
        QVERIFY(!e.saveRecord());
        QCOMPARE(e.failures, QStringList{QStringLiteral("save:%1").arg(int(forms::SaveStep::Header))});
        QVERIFY(e.log.isEmpty()); // no child step after a refused header
    }

    // The question comes first, then the check, then the children and the header in one
    // transaction; a failing child step keeps the header.
    void deleteStepsRunInOrder() {
        testing::ScriptedPrompt prompt;
        ProbeEditor e;
        e.type(QStringLiteral("Acme"));
        QVERIFY(e.saveRecord());
        e.log.clear();
        prompt.clear();

        QVERIFY(!e.deleteRecord()); // answered No
        QCOMPARE(prompt.shown(), QStringList{ui::messages().MsgConfirmDelete});
        QVERIFY(e.log.isEmpty());

        prompt.answer(true);
        e.failing = {QStringLiteral("checkDelete")};
        QVERIFY(!e.deleteRecord());
        QCOMPARE(e.log, QStringList{"checkDelete"}); // outside any transaction, nothing written
        QVERIFY(e.failures.isEmpty());               // a refused check shows its own message

        e.log.clear();
        prompt.answer(true);
        e.failing = {QStringLiteral("deleteChildren")};
        QVERIFY(!e.deleteRecord());
        QCOMPARE(e.log, (QStringList{"checkDelete", "deleteChildren+tx"}));
        QCOMPARE(e.failures, QStringList{QStringLiteral("delete:%1").arg(int(forms::DeleteStep::Children))});
        QCOMPARE(prompt.last(), ui::messages().MsgDeleteFailed);
        QCOMPARE(scalar(QStringLiteral("select count(*) from COMPANY")), QStringLiteral("1"));

        prompt.answer(true);
        e.failing.clear();
        QVERIFY(e.deleteRecord());
        QCOMPARE(scalar(QStringLiteral("select count(*) from COMPANY")), QStringLiteral("0"));
        QCOMPARE(e.saveMode(), forms::SaveMode::Add);
    }

    // Another copy holds the write lock longer than a statement waits: the save says the data
    // file is busy, the windows were kept painted meanwhile, and the typed record stays.
    void aLockedDataFileIsReportedAsBusy() {
        testing::ScriptedPrompt prompt;
        ProbeEditor e;
        e.type(QStringLiteral("Acme"));
        auto other = m_session->file().openSecond();
        QVERIFY(other->begin());
        QCOMPARE(other->execute(
                     QStringLiteral("update SYS_PARAM set SYS_VALUE = SYS_VALUE where SYS_ID = 'CU_CODE'")),
                 1);
        data::Database::setBusyTimeoutMs(300);
        int waits = 0;
        data::Database::setWaitHook([&waits] { ++waits; });
        QVERIFY(!e.saveRecord());
        data::Database::setWaitHook({});
        QVERIFY(other->rollback());
        QVERIFY(waits > 0);
        // A lock is no fault of the record: the editor's own report is not asked.
        QVERIFY(e.failures.isEmpty());
        QCOMPARE(prompt.shown(), QStringList{ui::messages().MsgDataFileBusy});
        QCOMPARE(e.name->text(), QStringLiteral("Acme"));
        QVERIFY(e.saveRecord()); // the lock gone, the same record saves
    }
};

QTEST_MAIN(tst_EditorProtocol)
#include "tst_EditorProtocol.moc"
