/*
 * Exercises the customer and vendor master form and its finder end to end, checking both what the
 * windows show and what lands in the COMPANY and PEOPLE tables. Each test function, and each data
 * row, gets a fresh TestSession for type CU from init, which cleanup drops again. Tests drive the
 * form through its fields, contact grid, command buttons and record actions, then read the
 * database back with rows and scalar. ScriptedPrompt records every message shown and supplies the
 * Yes or No replies set with answer. Several tests change the data::program() globals CurrentType
 * and Language, which forms built afterwards read.
 */
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "masters/PartyTarget.h"
#include "masters/frmCompany.h"
#include "masters/frmCompanyFind.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "ui/Messages.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QApplication>
#include <QtTest>

using masters::frmCompany;
using masters::frmCompanyFind;

using testing::rows;
using testing::planOf;
using testing::scalar;

namespace {

// The label must exist under that object name, since the findChild result is used without a check.
QString label(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Index is the form's command button position; 2 is Save, as the click in
// aCellStillBeingTypedIsSaved shows.
bool enabled(frmCompany& e, int index) {
    return e.commandButton(index)->isEnabled();
}

// What the user does: replace a box's text as typing would (keyClicks knows no Chinese).
void type(QLineEdit* box, const QString& text) {
    // Selecting everything first makes insert replace the whole text rather than add at the
    // cursor, so an empty text clears the box.
    box->selectAll();
    box->insert(text);
}

// cmdItem_0 appends a row, which is why the cells are written to row maxRows(). Grid columns count
// from 1, so cells[0] goes to column 1. An empty list leaves the new row blank.
void addContact(frmCompany& e, const QStringList& cells) {
    e.findChild<QAbstractButton*>(QStringLiteral("cmdItem_0"))->click();
    widgets::Grid* g = e.contactGrid();
    for (int c = 0; c < cells.size(); ++c)
        g->setCellText(c + 1, g->maxRows(), cells[c]);
}

// Finder answers for the next Find: pick the row with this code, or cancel.
void pickInFinder(const QString& code, QStringList* listed = nullptr) {
    // The hook runs on the FinderDialog that the next Find opens. Both captures are copies, so the
    // QStringList that listed points to must outlive that Find.
    forms::setFinderHook([code, listed](forms::FinderDialog& finder) {
        // Collects column 1 of every listed row, rows 1 through maxRows().
        if (listed)
            for (int r = 1; r <= finder.grid()->maxRows(); ++r)
                listed->append(finder.grid()->cellText(1, r));
        // activateCode is false when no listed row has the code; with no choose the finder ends
        // without a choice.
        if (!code.isEmpty() && finder.activateCode(code))
            finder.choose();
    });
}

} // namespace

class tst_Company : public QObject {
    Q_OBJECT

private:
    // Owns the test database for one test; staleSaveKeepsTheOtherCopysWork opens a second
    // connection to the same file through it.
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    // Qt Test calls init before every test function and before each of its data rows, so no test
    // sees another test's rows.
    void init() { m_session = std::make_unique<testing::TestSession>(QStringLiteral("CU")); }
    void cleanup() { m_session.reset(); }

    // With CU_CODE at 00041 the form proposes C00042: prefix C plus the counter plus one, padded
    // to five digits. The parameter itself moves to 00042 only when the record is saved.
    void newSaveAndSaveAgain() {
        QVERIFY(data::SetParam(QStringLiteral("CU_CODE"), QStringLiteral("00041")));
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        QCOMPARE(e.windowTitle(), QStringLiteral("Customer"));
        QCOMPARE(label(&e, "lblComCode"), QStringLiteral("C00042"));
        QCOMPARE(e.saveMode(), forms::SaveMode::Add);
        // Before anything is typed, buttons 0, 2 and 3 are disabled while 5 is enabled.
        QVERIFY(!enabled(e, 2) && !enabled(e, 0) && !enabled(e, 3) && enabled(e, 5));

        type(e.field(0), QStringLiteral("Harbour View"));
        // fieldChanged reports the unsaved-changes flag as the string "Y" or "N".
        QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
        QVERIFY(enabled(e, 2) && enabled(e, 0) && !enabled(e, 3));
        addContact(e, {QStringLiteral("Al"), QStringLiteral("Boss")});
        // The Save entry of the record menu saves the same way button 2 does.
        e.recordItem(2)->trigger();
        QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
        QCOMPARE(e.saveMode(), forms::SaveMode::Edit);
        QVERIFY(!enabled(e, 2) && enabled(e, 3));
        QCOMPARE(data::GetParam(QStringLiteral("CU_CODE")), QStringLiteral("00042"));
        // A new customer is stored with COM_ENABLED 1 and stamp 0.
        QCOMPARE(rows(QStringLiteral("select COM_TYPE,COM_DESC_E,COM_ENABLED,COM_STAMP from COMPANY")),
                 QStringList{QStringLiteral("CU|Harbour View|1|0")});

        // Saved again twice without a new Find: the stamp rises by two, the number stays.
        type(e.field(5), QStringLiteral("2522 1180"));
        // Each save raises COM_STAMP by one and keeps the form's copy in step, so these two saves
        // take it from 0 to 2.
        e.saveRecord();
        type(e.field(6), QStringLiteral("2522 1181"));
        e.saveRecord();
        QCOMPARE(scalar(QStringLiteral("select COM_STAMP from COMPANY")), QStringLiteral("2"));
        QCOMPARE(e.stamp(), QStringLiteral("2"));
        QCOMPARE(data::GetParam(QStringLiteral("CU_CODE")), QStringLiteral("00042"));
        // The contacts are rewritten on each save, not appended, so the one contact stays one row.
        QCOMPARE(scalar(QStringLiteral("select count(*) from PEOPLE")), QStringLiteral("1"));
    }

    // A vendor takes its number from VE_CODE and its prefix from V; 00007 gives V00008.
    void vendorsUseTheirOwnSeries() {
        data::program().CurrentType = QStringLiteral("VE");
        QVERIFY(data::SetParam(QStringLiteral("VE_CODE"), QStringLiteral("00007")));
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        QCOMPARE(e.windowTitle(), QStringLiteral("Vendor"));
        QCOMPARE(label(&e, "lbl2_company_code"), QStringLiteral("Vendor ID"));
        QCOMPARE(label(&e, "lblComCode"), QStringLiteral("V00008"));
        // The form keeps the type it was built with, so changing the global afterwards must not
        // move the save to the CU series.
        data::program().CurrentType = QStringLiteral("CU"); // another window opened since
        type(e.field(0), QStringLiteral("Supplier"));
        e.saveRecord();
        QCOMPARE(scalar(QStringLiteral("select COM_TYPE from COMPANY where COM_CODE='V00008'")),
                 QStringLiteral("VE"));
        QCOMPARE(data::GetParam(QStringLiteral("VE_CODE")), QStringLiteral("00008"));
        // The CU counter starts the session at 00000 and is left untouched by a vendor save.
        QCOMPARE(data::GetParam(QStringLiteral("CU_CODE")), QStringLiteral("00000"));
    }

    // Proposing a number for a new record does not reserve it: discarding the record leaves the
    // counter where it was.
    void unsavedNewRecordKeepsItsNumber() {
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        type(e.field(0), QStringLiteral("Never saved"));
        // No to the discard question keeps the typed text and the record.
        prompt.answer(false);
        e.newRecord(); // No: everything stays
        QCOMPARE(e.field(0)->text(), QStringLiteral("Never saved"));
        QCOMPARE(prompt.last(), QStringLiteral("Record has not been saved. Close anyway?"));
        prompt.answer(true);
        e.newRecord();
        QCOMPARE(e.field(0)->text(), QString());
        // The new blank record proposes C00001 again, because CU_CODE never moved from 00000.
        QCOMPARE(label(&e, "lblComCode"), QStringLiteral("C00001"));
        QCOMPARE(e.fieldChanged(), QStringLiteral("N"));
        QCOMPARE(data::GetParam(QStringLiteral("CU_CODE")), QStringLiteral("00000"));
    }

    // Quotes, a percent sign, underscores, a statement-like text and Chinese must be stored and
    // read back unchanged, then matched as plain text by the finder.
    void textsAreStoredAndFoundLiterally() {
        testing::ScriptedPrompt prompt;
        const QStringList texts{QStringLiteral("O'Neil's \"Best\""),
                                QStringLiteral("100% _real_; drop table COMPANY;--"),
                                QStringLiteral("環太平洋零售有限公司")};
        frmCompany e(data::program().CurrentType);
        for (int i = 0; i < texts.size(); ++i)
            type(e.field(i), texts[i]);
        // The remarks keep their line break and apostrophes through the round trip.
        e.remarks()->setPlainText(QStringLiteral("line 1\nline 'two'"));
        // Contact columns 2 to 4 stay empty; column 5 carries LIKE wildcard characters.
        addContact(e, {QStringLiteral("D'Arcy"), QString(), QString(), QString(), QStringLiteral("a_b%c@x")});
        e.saveRecord();
        QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));

        // A second form loads the saved record through Find, using the hook set just before.
        frmCompany again(data::program().CurrentType);
        pickInFinder(QStringLiteral("C00001"));
        again.findRecord();
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(again.field(i)->text(), texts[i]);
        QCOMPARE(again.remarks()->toPlainText(), QStringLiteral("line 1\nline 'two'"));
        QCOMPARE(again.contactGrid()->cellText(1, 1), QStringLiteral("D'Arcy"));
        QCOMPARE(again.contactGrid()->cellText(5, 1), QStringLiteral("a_b%c@x"));
        QCOMPARE(again.saveMode(), forms::SaveMode::Edit);
        QCOMPARE(again.fieldChanged(), QStringLiteral("N"));

        // The finder's boxes take the same texts literally.
        data::program().CurrentType = QStringLiteral("CU");
        frmCompanyFind finder(data::program().CurrentType);
        // Box 2 searches the third text from its start: "100% _r" is a literal prefix of the
        // stored "100% _real_...", so one row is listed.
        finder.findBox(2)->setText(QStringLiteral("100% _r"));
        finder.search();
        QCOMPARE(finder.grid()->maxRows(), 1);
        // As a LIKE pattern "100_" would match "100%", because _ stands for any one character;
        // taken literally it matches nothing.
        finder.findBox(2)->setText(QStringLiteral("100_"));
        finder.search();
        QCOMPARE(finder.grid()->maxRows(), 0);
        finder.findBox(2)->clear();
        finder.findBox(1)->setText(QStringLiteral("O'Neil's"));
        finder.search();
        QCOMPARE(finder.grid()->maxRows(), 1);
        finder.findBox(1)->clear();
        // A text shaped like a SQL condition is only a code to look for, and no code starts with
        // it.
        finder.findBox(0)->setText(QStringLiteral("' or '1'='1"));
        finder.search();
        QCOMPARE(finder.grid()->maxRows(), 0);
        // The save's success message is the only prompt in the whole test: neither Find nor any
        // search showed one.
        QVERIFY(prompt.shown().size() == 1);
    }

    // Deleting contacts and saving again rewrites PEOPLE with sequence numbers closed up from 001.
    void contactsAreRewrittenAndRenumbered() {
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        type(e.field(0), QStringLiteral("Five contacts"));
        for (const char* name : {"A", "B", "C", "D", "E"})
            addContact(e, {QString::fromLatin1(name)});
        e.saveRecord();
        QCOMPARE(scalar(QStringLiteral("select count(*) from PEOPLE")), QStringLiteral("5"));
        // The first contact column holds at most 60 characters.
        QCOMPARE(e.contactGrid()->columnFormat(1).maxLength, 60);

        widgets::Grid* g = e.contactGrid();
        // Row 4 is removed before row 2 so that row 2 still names B. Removing D and then B leaves
        // A, C and E, which the save stores as 001, 002 and 003.
        for (int r : {4, 2}) {
            g->setActiveRow(r);
            e.findChild<QAbstractButton*>(QStringLiteral("cmdItem_1"))->click();
        }
        QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
        // The blank contact added after them is stored as 004 with a null PEO_DESC.
        addContact(e, {}); // an empty row is a contact whose texts are all null
        e.saveRecord();
        QCOMPARE(rows(QStringLiteral("select PEO_SEQ_NO,PEO_DESC from PEOPLE order by PEO_SEQ_NO")),
                 (QStringList{QStringLiteral("001|A"), QStringLiteral("002|C"), QStringLiteral("003|E"),
                              QStringLiteral("004|<null>")}));
    }

    // The form is built on the heap and shown so that the grid can open a real cell editor.
    void aCellStillBeingTypedIsSaved() {
        testing::ScriptedPrompt prompt;
        auto* e = new frmCompany(data::program().CurrentType);
        e->show();
        type(e->field(0), QStringLiteral("Typing in the grid"));
        addContact(*e, {QStringLiteral("Old")});
        widgets::Grid* g = e->contactGrid();
        g->setActiveCell(1, 1);
        // Grid cell (1, 1) is model index (0, 0): the grid counts rows and columns from 1, the
        // model from 0.
        g->edit(g->model()->index(0, 0));
        QVERIFY(g->isEditing());
        QWidget* cellEditor = g->indexWidget(g->model()->index(0, 0));
        QVERIFY(cellEditor);
        // Ctrl+A selects the editor's text, so the typed "New" replaces "Old" instead of adding to
        // it.
        QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cellEditor, QStringLiteral("New"));
        e->commandButton(2)->click(); // the toolbar takes no focus: the open cell must still count
        QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
        // The text still open in the editor is what gets saved; the "Old" that was committed to
        // the cell is gone.
        QCOMPARE(rows(QStringLiteral("select PEO_DESC from PEOPLE")), QStringList{QStringLiteral("New")});
        delete e;
    }

    // After this form's first save, both it and the database hold stamp 0.
    void staleSaveKeepsTheOtherCopysWork() {
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        type(e.field(0), QStringLiteral("Original"));
        addContact(e, {QStringLiteral("Mine")});
        e.saveRecord();

        // The other copy saves the same customer first: new name, its own contacts.
        auto other = m_session->file().openSecond();
        QVERIFY(data::BeginTrans(other.get()));
        // ExecuteSql returns the number of rows affected: the one company, whose stamp goes from 0
        // to 1.
        QCOMPARE(
            data::ExecuteSql(QStringLiteral("update COMPANY set COM_STAMP=COM_STAMP+1, COM_DESC_E='Theirs'"),
                             false, other.get()),
            1);
        // Only the one contact saved above is there to delete.
        QCOMPARE(data::ExecuteSql(QStringLiteral("delete from PEOPLE"), false, other.get()), 1);
        QCOMPARE(data::ExecuteSql(QStringLiteral("insert into PEOPLE(COM_CODE,PEO_SEQ_NO,PEO_DESC) "
                                                 "values('C00001','001','Their contact')"),
                                  false, other.get()),
                 1);
        QVERIFY(data::CommitTrans(other.get()));

        type(e.field(0), QStringLiteral("Typed here"));
        addContact(e, {QStringLiteral("Also mine")});
        // This save still carries stamp 0 while the database has 1, so it is refused.
        e.saveRecord();
        QCOMPARE(prompt.last(), QStringLiteral("Failed to Save Record."));
        // A refused save keeps what was typed, keeps the changed flag and does not take over the
        // newer stamp.
        QCOMPARE(e.field(0)->text(), QStringLiteral("Typed here"));
        QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
        QCOMPARE(e.stamp(), QStringLiteral("0"));
        // Neither the company nor its contacts hold anything from this form: the other copy's
        // name, stamp and contact stay.
        QCOMPARE(rows(QStringLiteral("select COM_DESC_E,COM_STAMP from COMPANY")),
                 QStringList{QStringLiteral("Theirs|1")});
        QCOMPARE(rows(QStringLiteral("select PEO_DESC from PEOPLE")),
                 QStringList{QStringLiteral("Their contact")});
    }

    // Another copy took the proposed code in the meantime: nothing is written, the taken number
    // is named, and the next Save stores the typed customer under the next free one.
    void takenNumberGoesToTheNextFree() {
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        // The row is written on the session's own connection after the form has already proposed
        // C00001.
        QCOMPARE(
            data::ExecuteSql(QStringLiteral("insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_STAMP) "
                                            "values('C00001','CU','Other copy',0)")),
            1);
        type(e.field(0), QStringLiteral("Mine"));
        addContact(e, {QStringLiteral("Kept")});
        // saveRecord returns false when nothing was written.
        QVERIFY(!e.saveRecord());
        // The message names the taken number and the number proposed in its place.
        QCOMPARE(prompt.shown(), QStringList{ui::messages().MsgNumberTaken.arg("C00001", "C00002")});
        QCOMPARE(e.saveMode(), forms::SaveMode::Add);
        QCOMPARE(label(&e, "lblComCode"), QStringLiteral("C00002"));
        // CU_CODE stays 00000 and no contact is written while the save fails.
        QCOMPARE(data::GetParam(QStringLiteral("CU_CODE")), QStringLiteral("00000"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from PEOPLE")), QStringLiteral("0"));
        QCOMPARE(scalar(QStringLiteral("select COM_DESC_E from COMPANY")), QStringLiteral("Other copy"));

        // The retry stores the typed customer under C00002 and moves CU_CODE to 00002.
        QVERIFY(e.saveRecord());
        QCOMPARE(rows(QStringLiteral("select COM_CODE, COM_DESC_E from COMPANY order by COM_CODE")),
                 (QStringList{"C00001|Other copy", "C00002|Mine"}));
        QCOMPARE(rows(QStringLiteral("select COM_CODE, PEO_DESC from PEOPLE")), QStringList{"C00002|Kept"});
        QCOMPARE(data::GetParam(QStringLiteral("CU_CODE")), QStringLiteral("00002"));
    }

    void deleteAsksAndRunsInOneTransaction() {
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        type(e.field(0), QStringLiteral("To delete"));
        addContact(e, {QStringLiteral("Contact")});
        e.saveRecord();

        // No to the delete question leaves the record in place.
        prompt.answer(false);
        e.deleteRecord();
        QCOMPARE(prompt.last(), QStringLiteral("Are you sure to delete current record?"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from COMPANY")), QStringLiteral("1"));

        // A document still refers to the company: the delete is refused and the contacts stay.
        QCOMPARE(
            data::ExecuteSql(QStringLiteral("insert into TRANS_MASTER(TMA_CODE,TMA_TYPE,COM_CODE,TMA_STAMP) "
                                            "values('QT000001','QT','C00001',0)")),
            1);
        prompt.answer(true);
        e.deleteRecord();
        // What keeps it is named; its own contacts, which would go with it, are not.
        QCOMPARE(prompt.last(),
                 QStringLiteral("Failed to Delete Record.\nIt is still used by documents (1)."));
        QCOMPARE(scalar(QStringLiteral("select count(*) from PEOPLE")), QStringLiteral("1"));
        // After a refused delete the form still shows C00001.
        QCOMPARE(label(&e, "lblComCode"), QStringLiteral("C00001"));

        QCOMPARE(data::ExecuteSql(QStringLiteral("delete from TRANS_MASTER")), 1);
        prompt.answer(true);
        e.deleteRecord();
        // A delete that goes through removes the company and its contacts together, and the form
        // turns to a new blank record.
        QCOMPARE(prompt.last(), QStringLiteral("Delete Record(s) Sucessfully."));
        QCOMPARE(scalar(QStringLiteral("select count(*) from COMPANY")), QStringLiteral("0"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from PEOPLE")), QStringLiteral("0"));
        QCOMPARE(e.saveMode(), forms::SaveMode::Add);
        QCOMPARE(e.field(0)->text(), QString());

        prompt.answer(true);
        // Finding a code that is no longer stored leaves the form on a new record.
        e.fsb_Find(QStringLiteral("C00001")); // already gone: a new record shows
        QCOMPARE(e.saveMode(), forms::SaveMode::Add);
    }

    void finderListsOneSideEnabledOnly() {
        // Two enabled customers, one disabled customer and one enabled vendor.
        for (const char* sql : {"insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_ENABLED,COM_STAMP) "
                                "values('C00001','CU','On','1',0)",
                                "insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_ENABLED,COM_STAMP) "
                                "values('C00002','CU','Off','0',0)",
                                "insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_ENABLED,COM_STAMP) "
                                "values('C10003','CU','Ten','1',0)",
                                "insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_ENABLED,COM_STAMP) "
                                "values('V00001','VE','Ven','1',0)"})
            QCOMPARE(data::ExecuteSql(QString::fromLatin1(sql)), 1);
        // Each finder type lists one side: CU, ST, SP and SR list customers, PT, PP and PR list
        // vendors. The disabled C00002 appears in none of them.
        const QList<QPair<QString, QStringList>> cases{
            {QStringLiteral("CU"), {QStringLiteral("C00001"), QStringLiteral("C10003")}},
            {QStringLiteral("ST"), {QStringLiteral("C00001"), QStringLiteral("C10003")}},
            {QStringLiteral("SP"), {QStringLiteral("C00001"), QStringLiteral("C10003")}},
            {QStringLiteral("PT"), {QStringLiteral("V00001")}},
            {QStringLiteral("PP"), {QStringLiteral("V00001")}},
            {QStringLiteral("SR"), {QStringLiteral("C00001"), QStringLiteral("C10003")}},
            {QStringLiteral("PR"), {QStringLiteral("V00001")}},
        };
        data::program().CurrentType = QStringLiteral("VE"); // the finder goes by its own context
        for (const auto& [type, expected] : cases) {
            // The finder fills its grid when it is built, so the list is read without a search.
            frmCompanyFind finder(type);
            QStringList listed;
            for (int r = 1; r <= finder.grid()->maxRows(); ++r)
                listed << finder.grid()->cellText(1, r);
            QCOMPARE(listed, expected);
            // The title follows the side that is listed.
            QCOMPARE(finder.windowTitle(), expected.first().startsWith(u'V')
                                               ? QStringLiteral("Find Vendor")
                                               : QStringLiteral("Find Customer"));
        }
        data::program().CurrentType = QStringLiteral("CU");
        frmCompanyFind finder(data::program().CurrentType);
        // " C0 " is trimmed to the prefix C0, which matches C00001 but not C10003.
        finder.findBox(0)->setText(QStringLiteral(" C0 "));
        finder.search();
        QCOMPARE(finder.grid()->maxRows(), 1);
        // clear empties both the list and the search boxes.
        finder.clear();
        QCOMPARE(finder.grid()->maxRows(), 0);
        QCOMPARE(finder.findBox(0)->text(), QString());
    }

    // The finder's boxes list the rows the LIKE search it had before listed, and a code prefix
    // is found through the code's index. The statement has no ordering clause: the rows come
    // in the order of whatever the database reads them by, so the lists are compared sorted.
    void finderListsWhatItsLikeSearchListed_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("otherName");
        QTest::addColumn<int>("listed");
        // Seven enabled customers are listed: C00009 is disabled and V00001 is a vendor.
        QTest::newRow("empty boxes") << "" << "" << "" << 7;
        // "c0" finds C00001, c00002, C0_3 and C0%4: codes are matched without regard to ASCII
        // case.
        QTest::newRow("code in either case") << "c0" << "" << "" << 4;
        QTest::newRow("underscore in the code") << "C0_" << "" << "" << 1;
        QTest::newRow("percent in the code") << "C0%" << "" << "" << 1;
        QTest::newRow("backslash in the code") << "C\\" << "" << "" << 1;
        // " C00 " trimmed to C00 finds C00001 and c00002.
        QTest::newRow("code trimmed") << " C00 " << "" << "" << 2;
        QTest::newRow("statement typed") << "' or '1'='1" << "" << "" << 0;
        QTest::newRow("apostrophe in the name") << "" << "o'n" << "" << 1;
        QTest::newRow("percent in the name") << "" << "100%" << "" << 1;
        QTest::newRow("underscore in the name") << "" << "a_" << "" << 1;
        // "ü" does not find "Ünïcode": only ASCII case is folded.
        QTest::newRow("case beyond ASCII is kept") << "" << "ü" << "" << 0;
        QTest::newRow("Chinese") << "" << "" << "客戶" << 2;
        // Code prefix c and name prefix acme leave C00001 and CX, and both of their Chinese names
        // start with the third box's text.
        QTest::newRow("all three boxes") << "c" << "acme" << "亞" << 2;
    }

    void finderListsWhatItsLikeSearchListed() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, otherName);
        QFETCH(int, listed);
        // Each row: code, type, English name, Chinese name, enabled flag.
        const char* const companies[][5] = {
            {"C00001", "CU", "Acme", "亞克美", "1"},      {"c00002", "CU", "O'Neil's", "客戶甲", "1"},
            {"C0_3", "CU", "100% Cotton", "客戶乙", "1"}, {"C0%4", "CU", "a_b", "丙", "1"},
            {"C\\5", "CU", "Ünïcode", "丁", "1"},          {"CX", "CU", "Acme Two", "亞洲", "1"},
            {"D1", "CU", "Delta", "戊", "1"},              {"C00009", "CU", "Off", "己", "0"},
            {"V00001", "VE", "Acme Vendor", "亞克美", "1"}};
        // Each value is quoted with SqlText, so apostrophes and backslashes go in as plain text.
        for (const auto& c : companies)
            QCOMPARE(data::ExecuteSql(QStringLiteral("insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_DESC_C,"
                                                     "COM_ENABLED,COM_STAMP) values(%1,%2,%3,%4,%5,0)")
                                          .arg(data::SqlText(QString::fromUtf8(c[0])),
                                               data::SqlText(QString::fromUtf8(c[1])),
                                               data::SqlText(QString::fromUtf8(c[2])),
                                               data::SqlText(QString::fromUtf8(c[3])),
                                               data::SqlText(QString::fromUtf8(c[4])))),
                     1);
        // The statement the finder ran before: LIKE patterns from the start of each box.
        QString before = QStringLiteral("select COM_CODE, COM_DESC_E, COM_DESC_C from COMPANY where COM_CODE like ") +
                         data::SqlLike(code.trimmed(), false, true) +
                         QStringLiteral(" and COM_TYPE = 'CU' and COM_ENABLED = '1'");
        if (!name.trimmed().isEmpty())
            before += QStringLiteral(" and COM_DESC_E like ") + data::SqlLike(name.trimmed(), false, true);
        if (!otherName.trimmed().isEmpty())
            before += QStringLiteral(" and COM_DESC_C like ") + data::SqlLike(otherName.trimmed(), false, true);
        // The old statement's row count must match the data column too, which checks the table's
        // cases themselves.
        QStringList expected = rows(before);
        QCOMPARE(expected.size(), listed);
        expected.sort();

        frmCompanyFind finder(data::program().CurrentType);
        finder.findBox(0)->setText(code);
        finder.findBox(1)->setText(name);
        finder.findBox(2)->setText(otherName);
        finder.search();
        QStringList shown;
        for (int r = 1; r <= finder.grid()->maxRows(); ++r)
            shown << QStringList{finder.grid()->cellText(1, r), finder.grid()->cellText(2, r),
                                 finder.grid()->cellText(3, r)}
                         .join(u'|');
        shown.sort();
        QCOMPARE(shown, expected);

        // searchSql builds the finder's statement, and planOf returns the database's plan for it.
        const QString plan = planOf(frmCompanyFind::searchSql(false, QStringLiteral("C0"), QString(), QString()));
        if (data::program().Db->isServer()) {
            // Keeps only the rest of the line after "Index Cond: ".
            const QString cond = plan.section(QStringLiteral("Index Cond: "), 1, 1).section(u'\n', 0, 0);
            // On a server database the code prefix C0 becomes the index range com_code >= 'C0' and
            // com_code < 'c1'.
            QVERIFY2(cond.contains(QStringLiteral("(com_code >= 'C0'::citext) AND (com_code < 'c1'::citext)")),
                     qPrintable(plan));
        } else {
            // Other databases show the same prefix as a range on COM_CODE with two bound values.
            QVERIFY2(plan.contains(QStringLiteral("COM_CODE>? AND COM_CODE<?")), qPrintable(plan));
        }
    }

    // A long list comes in while the finder is open: its first rows at once, the rest between
    // events under the busy cursor, and Esc closes the finder in the middle of it.
    void escClosesTheFinderWhileItsListComesIn() {
        // The recursive query makes 400000 customers. The code is C plus the last seven digits of
        // 10000000 + i, so i = 1 gives C0000001 and i = 400000 gives C0400000.
        QVERIFY(data::program().Db->execute(QStringLiteral(
                    "insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_ENABLED,COM_STAMP) "
                    "with recursive n(i) as (select 1 union all select i + 1 from n where i < 400000) "
                    "select 'C' || substr(cast(10000000 + i as text), 2), 'CU', 'Customer ' || i, '1', 0 from n")) > 0);
        frmCompanyFind finder(data::program().CurrentType);
        finder.show();
        widgets::Grid* g = finder.grid();
        // Straight after show the grid is still filling, with its first rows already in the model.
        QVERIFY(g->isFilling());
        const int first = g->model()->rowCount();
        QVERIFY(first > 0);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        // QTRY_VERIFY spins the event loop until further rows arrive between events.
        QTRY_VERIFY(g->model()->rowCount() > first);
        QTest::keyClick(finder.findBox(0), Qt::Key_Escape);
        QVERIFY(!finder.isVisible());
        QCOMPARE(finder.result(), int(QDialog::Rejected));
        // Closing the finder also removes the busy cursor it set.
        QVERIFY(!QApplication::overrideCursor());
        // What the program reads of the list is still all of it.
        QCOMPARE(g->maxRows(), 400000);
        QCOMPARE(g->cellText(1, 400000), QStringLiteral("C0400000"));
    }

    // where picks the grid or a search box, key is the key pressed there, and loaded says whether
    // the form should end up with the record.
    void finderKeys_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("Enter in the grid chooses") << "grid" << int(Qt::Key_Return) << true;
        QTest::newRow("Esc in the grid cancels") << "grid" << int(Qt::Key_Escape) << false;
        QTest::newRow("Esc in a search box cancels") << "box" << int(Qt::Key_Escape) << false;
    }

    void finderKeys() {
        QFETCH(QString, where);
        QFETCH(int, key);
        QFETCH(bool, loaded);
        QCOMPARE(data::ExecuteSql(
                     QStringLiteral("insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_ENABLED,COM_STAMP) "
                                    "values('C00001','CU','Acme','1',0)")),
                 1);
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        frmCompanyFind finder(data::program().CurrentType);
        // With the form set as parent, choosing a row loads that record into it.
        finder.fsbSetParentForm(&e);
        finder.show();
        // The row is made current first, so Enter has a row to choose.
        QVERIFY(finder.activateCode(QStringLiteral("C00001")));
        // The cast gives both branches of the conditional the same QWidget pointer type.
        QWidget* target =
            where == QLatin1String("grid") ? static_cast<QWidget*>(finder.grid()) : finder.findBox(1);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(!finder.isVisible());
        QCOMPARE(finder.result(), int(loaded ? QDialog::Accepted : QDialog::Rejected));
        // A chosen row fills the form and puts it in Edit mode; a cancel leaves it blank in Add
        // mode.
        QCOMPARE(e.field(0)->text(), loaded ? QStringLiteral("Acme") : QString());
        QCOMPARE(e.saveMode(), loaded ? forms::SaveMode::Edit : forms::SaveMode::Add);
    }

    void finderFillsADocumentsPartyControls() {
        for (const char* sql :
             {"insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_DESC_C,COM_ENABLED,COM_STAMP) "
              "values('C00001','CU','Acme','亞克美','1',0)",
              "insert into PEOPLE(COM_CODE,PEO_SEQ_NO,PEO_DESC) values('C00001','001','Ann')",
              "insert into PEOPLE(COM_CODE,PEO_SEQ_NO,PEO_DESC) values('C00001','002','Ben')"})
            QCOMPARE(data::ExecuteSql(QString::fromUtf8(sql)), 1);
        struct Document : QWidget, masters::PartyTarget {
            QList<masters::PartyChoice> put;
            void putParty(const masters::PartyChoice& party) override { put.append(party); }
        } document;

        data::program().CurrentType = QStringLiteral("QT");
        frmCompanyFind finder(data::program().CurrentType);
        // With a PartyTarget as parent, choosing hands over a PartyChoice instead of loading a
        // master form.
        finder.fsbSetParentForm(&document);
        QVERIFY(finder.activateCode(QStringLiteral("C00001")));
        finder.choose();
        QCOMPARE(document.put.size(), 1);
        const masters::PartyChoice& party = document.put.first();
        QCOMPARE((QStringList{party.code, party.nameEnglish, party.nameChinese}),
                 (QStringList{"C00001", "Acme", "亞克美"}));
        // The contacts come in sequence-number order.
        QCOMPARE(party.contacts, (QStringList{"Ann", "Ben"}));

        // A party removed by another copy after it was listed is handed to nobody.
        QCOMPARE(data::ExecuteSql(QStringLiteral("delete from PEOPLE")), 2);
        QCOMPARE(data::ExecuteSql(QStringLiteral("delete from COMPANY")), 1);
        finder.choose(); // still on the row listed before
        QCOMPARE(document.put.size(), 1);
    }

    // Closing asks only when something has changed; No keeps the window open, and the same
    // question guards Find.
    void closeAsksWhenChanged() {
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        e.show();
        // close returns true without asking when nothing changed.
        QVERIFY(e.close()); // nothing changed: no question
        QVERIFY(prompt.shown().isEmpty());
        frmCompany changed(data::program().CurrentType);
        changed.show();
        type(changed.field(0), QStringLiteral("x"));
        prompt.answer(false);
        // No to the question makes close return false, and the window stays visible.
        QVERIFY(!changed.close());
        QVERIFY(changed.isVisible());
        prompt.answer(false);
        pickInFinder(QStringLiteral("C00001"));
        // The second No answers Find's question, so the hook never runs and the typed text stays.
        changed.findRecord(); // No: the finder is not opened, the record stays
        QCOMPARE(changed.field(0)->text(), QStringLiteral("x"));
        QCOMPARE(prompt.shown().size(), 2);
        // Yes lets the close go through.
        prompt.answer(true);
        QVERIFY(changed.close());
    }

    // A contact still being typed in its cell is a change: closing asks, No keeps the typing.
    void closeAsksWhileAContactIsTyped() {
        testing::ScriptedPrompt prompt;
        frmCompany e(data::program().CurrentType);
        e.show();
        type(e.field(0), QStringLiteral("Saved"));
        addContact(e, {QStringLiteral("Old")});
        QVERIFY(e.saveRecord());
        widgets::Grid* g = e.contactGrid();
        g->setActiveCell(1, 1);
        g->edit(g->model()->index(0, 0));
        QWidget* cellEditor = g->indexWidget(g->model()->index(0, 0));
        QVERIFY(cellEditor);
        QTest::keyClick(cellEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(cellEditor, QStringLiteral("New"));
        // Clearing the recorded messages drops the save's success message, so only what close
        // shows is compared.
        prompt.clear();
        QVERIFY(!e.close());
        QCOMPARE(prompt.shown(), QStringList{ui::messages().MsgNotSavedCloseAnyway});
        // Refusing the close keeps the text typed in the cell.
        QCOMPARE(g->cellText(1, 1), QStringLiteral("New"));
        // The open editor's text is saved as the contact.
        QVERIFY(e.saveRecord());
        QCOMPARE(rows(QStringLiteral("select PEO_DESC from PEOPLE")), QStringList{QStringLiteral("New")});
    }

    // With Language set to CHINESE and type VE, the form and its finder take their captions from
    // the Chinese vendor texts.
    void chineseCaptions() {
        data::program().Language = QStringLiteral("CHINESE");
        data::program().CurrentType = QStringLiteral("VE");
        frmCompany e(data::program().CurrentType);
        QCOMPARE(e.windowTitle(), QStringLiteral("商戶"));
        QCOMPARE(label(&e, "lbl2_company_code"), QStringLiteral("商戶編號"));
        QCOMPARE(e.commandButton(2)->text(), QStringLiteral("存儲(&S)"));
        QCOMPARE(e.recordItem(5)->text(), QStringLiteral("尋找(&F)"));
        QCOMPARE(e.findChild<QCheckBox*>(QStringLiteral("chkEnabled"))->text(), QStringLiteral("應用中"));
        QCOMPARE(e.contactGrid()->columnHeader(4), QStringLiteral("手提電話"));
        frmCompanyFind finder(data::program().CurrentType);
        QCOMPARE(finder.windowTitle(), QStringLiteral("尋找商戶"));
        QCOMPARE(finder.grid()->columnHeader(1), QStringLiteral("商戶編號"));
    }
};

// QTEST_MAIN creates the QApplication and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(tst_Company)
#include "tst_Company.moc"
