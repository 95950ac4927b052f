/*
 * Drives the user maintenance editor, its finder, the login form and the main window against a
 * fresh test data file, checking what each action shows, stores and enables. Before each test,
 * init makes a new data file, connects the program to it, makes ADMIN the current user with no
 * language, and grants every right but index 0; cleanup clears the finder hook and drops the file.
 * Helpers outside the class read and write USER_MASTER through SQL, so a stored row can be
 * compared with what the editor shows. ScriptedPrompt records each message the code under test
 * shows and gives scripted answers to its questions. pickInFinder must be called before a Find so
 * that the finder chooses a row on its own.
 */
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "security/PasswordHash.h"
#include "security/frmUser.h"
#include "security/frmUserFind.h"
#include "shell/frmLogin.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDataFile.h"
#include "ui/Messages.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

using security::frmUser;
using security::frmUserFind;

namespace {

// Expected in both password boxes of every new record; a new user saved with it logs in by typing
// it in any case, as "changeme".
const QString DefaultPassword = QStringLiteral("CHANGEME"); // DEFAULT_PASSWORD of a new data file

// Clears every entry of the current rights array, then sets just the listed indices, used as
// given: grantOnly({6}) sets r[6] alone.
void grantOnly(std::initializer_list<int> rights) {
    auto& r = data::program().UserRights;
    r.fill(false);
    for (int n : rights)
        r[size_t(n)] = true;
}

// Index 0 stays false, so every right the tests use, from 1 upward, is granted; init leaves each
// test in this state.
void grantAll() {
    auto& r = data::program().UserRights;
    r.fill(true);
    r[0] = false;
}

// A user row as stored: name, password, the twelve rights ("<null>" for null), stamp.
struct StoredUser {
    bool found = false;
    QString name;
    QString password;
    QStringList rights;
    QString stamp;
};

// db is passed to RunQuery unchanged, so the default reads through whatever connection RunQuery
// uses for null.
StoredUser stored(const QString& code, data::Database* db = nullptr) {
    QString sql = QStringLiteral("select USR_NAME, USR_PASSWORD");
    // The two-digit zero-padded number turns 1 into "01" and 12 into "12", so the columns read are
    // USR_RIGHT01 to USR_RIGHT12 in order.
    for (int n = 1; n <= 12; ++n)
        sql += QStringLiteral(", USR_RIGHT%1").arg(n, 2, 10, QLatin1Char('0'));
    // The code goes through SqlText, so codes holding quotes, such as O'HARA or x');--, are looked
    // up as literal text.
    sql += QStringLiteral(", USR_STAMP from USER_MASTER where USR_CODE = ") + data::SqlText(code);
    data::Cursor c = data::RunQuery(sql, db);
    StoredUser u;
    // No matching row: found stays false and every text field stays empty.
    if (c.eof())
        return u;
    // A null becomes "<null>", so an unset right differs from an empty string in comparisons.
    auto text = [&c](int i) {
        return c.field(i).isNull() ? QStringLiteral("<null>") : c.field(i).toString();
    };
    u.found = true;
    u.name = text(0);
    u.password = text(1);
    // Result columns 2 to 13 are the twelve rights, which leaves the stamp at column 14.
    for (int i = 2; i < 14; ++i)
        u.rights << text(i);
    u.stamp = text(14);
    return u;
}

// A fresh data file holds only ADMIN, so tests expect 1 here before any save and 2 after one.
int userCount() {
    data::Cursor c = data::RunQuery(QStringLiteral("select count(*) from USER_MASTER"));
    return int(c.field(0).toInteger());
}

// Rights 7 to 12 hold a mix the editor must leave alone.
void insertClerk(const QString& password = QStringLiteral("CLERKPW")) {
    // CLERK gets name Clerk, the hash of the given password, rights 1,0,1,0,0,0 for the six boxes
    // the editor shows, the mix '1', null, 'Y', '0', '1', null for 7 to 12, and stamp 0.
    const QString sql =
        QStringLiteral(
            "insert into USER_MASTER(USR_CODE,USR_NAME,USR_PASSWORD,USR_RIGHT01,USR_RIGHT02,USR_RIGHT03,"
            "USR_RIGHT04,USR_RIGHT05,USR_RIGHT06,USR_RIGHT07,USR_RIGHT08,USR_RIGHT09,USR_RIGHT10,"
            "USR_RIGHT11,USR_RIGHT12,USR_STAMP) values('CLERK','Clerk',%1,'1','0','1','0','0','0',"
            "'1',null,'Y','0','1',null,0)")
            .arg(data::SqlText(security::HashPassword(password)));
    // On failure QCOMPARE records it and returns from this helper only; the calling test goes on.
    QCOMPARE(data::ExecuteSql(sql), 1);
}

// Selecting first makes insert replace the old text instead of adding to it; an empty text clears
// the box.
void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
}

// The next Find picks the row with this code.
void pickInFinder(const QString& code) {
    // The hook is handed the finder when a Find opens it; it chooses only when activateCode finds
    // the code, so an unknown code leaves the finder unchosen. The code is captured by value
    // because the hook outlives this call.
    forms::setFinderHook([code](forms::FinderDialog& finder) {
        if (finder.activateCode(code))
            finder.choose();
    });
}

// Grid rows and columns count from 1; column 1 holds the codes, and an empty grid gives an empty
// list.
QStringList listed(const widgets::Grid* grid) {
    QStringList codes;
    for (int r = 1; r <= grid->maxRows(); ++r)
        codes << grid->cellText(1, r);
    return codes;
}

} // namespace

// Qt Test runs each private slot as a test, with init before and cleanup after it; a slot with a
// _data twin runs once per row.
class tst_UserEditor : public QObject {
    Q_OBJECT

private:
    // Owns the data file for one test; reset in cleanup, then replaced by the next init.
    std::unique_ptr<testing::TestDataFile> m_file;
    // Points at the current message texts, so prompts are compared with the texts for the language
    // set in init.
    const ui::MessageTexts* m = nullptr;

    // qFatal stops the whole run instead of letting a test go on with a null editor.
    std::unique_ptr<frmUser> openEditor() {
        std::unique_ptr<frmUser> editor(frmUser::open());
        if (!editor)
            qFatal("the user editor did not open");
        return editor;
    }

private slots:
    void init() {
        m_file = std::make_unique<testing::TestDataFile>();
        m_file->connectProgram();
        data::ProgramValues& p = data::program();
        p.Language.clear();
        p.CurrentUser = QStringLiteral("ADMIN");
        p.CurrentType.clear();
        grantAll();
        // fsb_Message is called before the texts are read, and after the language is cleared.
        ui::fsb_Message();
        m = &ui::messages();
    }

    void cleanup() {
        // Cleared first, so a hook left by one test cannot choose a row in the next.
        forms::setFinderHook(nullptr);
        m_file.reset();
    }

    void onlyTheSystemRightOpensTheEditor() {
        testing::ScriptedPrompt prompt;
        // Every right except 6 is granted, and the editor refuses to open both directly and from
        // the main window.
        grantOnly({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12});
        QVERIFY(!frmUser::open());
        shell::frmMDI main;
        QVERIFY(main.startUp());
        // applyRights is called after each change of rights, before the menu call is made.
        main.applyRights();
        main.fsb_system(0); // a stray call, as a shortcut would make
        QCOMPARE(main.mdiArea()->findChildren<frmUser*>().size(), 0);
        QVERIFY(main.panel()->isVisibleTo(&main));

        // With right 6 alone, the same call opens exactly one editor and hides the panel.
        grantOnly({6});
        main.applyRights();
        main.fsb_system(0);
        const QList<frmUser*> opened = main.mdiArea()->findChildren<frmUser*>();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first()->objectName(), QStringLiteral("frmUser"));
        // The editor's parent is the subwindow the MDI area wraps it in, whose geometry is
        // checked.
        auto* sub = qobject_cast<QMdiSubWindow*>(opened.first()->parentWidget());
        QCOMPARE(sub->geometry(), QRect(0, 0, 480, 367)); // 7200 x 5500 twips at the top left
        QVERIFY(!main.panel()->isVisibleTo(&main));
    }

    void newUserWithOnlyReportsLogsInAndSeesReports() {
        testing::ScriptedPrompt prompt;
        auto editor = openEditor();
        QCOMPARE(editor->field(2)->text(), DefaultPassword);
        QCOMPARE(editor->field(3)->text(), DefaultPassword);
        QCOMPARE(editor->saveMode(), forms::SaveMode::Add);
        QVERIFY(!editor->field(0)->isReadOnly());
        // The save button stays disabled until something is typed.
        QVERIFY(!editor->commandButton(2)->isEnabled());

        type(editor->field(0), QStringLiteral("REPORTER"));
        type(editor->field(1), QStringLiteral("Rita O'Neil"));
        // right(3) is the fourth box, Reports in the English captions, stored as USR_RIGHT04 = "1"
        // below.
        editor->right(3)->setChecked(true);
        editor->commandButton(2)->click();
        QCOMPARE(prompt.shown(), QStringList{m->MsgSaveOk});
        QCOMPARE(editor->saveMode(), forms::SaveMode::Edit);
        // A successful save resets the changed flag to "N", switches to Edit and locks the ID.
        QCOMPARE(editor->fieldChanged(), QStringLiteral("N"));
        QVERIFY(editor->field(0)->isReadOnly());
        QVERIFY(!editor->commandButton(2)->isEnabled());

        const StoredUser u = stored(QStringLiteral("REPORTER"));
        QVERIFY(u.found);
        QCOMPARE(u.name, QStringLiteral("Rita O'Neil"));
        // The stored value is printed if it does not carry the argon2id prefix.
        QVERIFY2(u.password.startsWith(QStringLiteral("$argon2id$")), qPrintable(u.password));
        QVERIFY(security::VerifyPassword(u.password, DefaultPassword));
        // Rights 7 to 12 are not written: they keep what the database gives a new row.
        QCOMPARE(u.rights, (QStringList{"0", "0", "0", "1", "0", "0", "<null>", "<null>", "<null>", "<null>",
                                        "<null>", "<null>"}));
        // A new row starts at stamp 0; each later save raises it by one, as the Find test shows.
        QCOMPARE(u.stamp, QStringLiteral("0"));

        // The new user logs in with the proposed password, in any case, and sees File, Reports, About.
        editor.reset();
        shell::frmLogin login;
        login.userIdBox()->setText(QStringLiteral("reporter"));
        login.passwordBox()->setText(QStringLiteral("changeme"));
        // Login accepts the lower-case ID and password for the upper-case stored ones.
        QCOMPARE(login.login(), shell::frmLogin::Outcome::LoggedIn);
        shell::frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        // With only Reports granted, just File, Reports and Help may be enabled; every other menu
        // must be disabled.
        for (const char* name : {"mnu_file", "mnu_sales", "mnu_purchase", "mnu_inv", "mnu_rpt", "mnu_master",
                                 "mnu_system", "mnu_help"}) {
            const QString menu = QString::fromLatin1(name);
            const bool expected = menu == QLatin1String("mnu_file") || menu == QLatin1String("mnu_rpt") ||
                                  menu == QLatin1String("mnu_help");
            QVERIFY2(main.menu(menu)->isEnabled() == expected, name);
        }
    }

    // message names a key mapped to its text in saveChecks; focus is the object name of the box
    // expected to hold focus. The rows show the order of checks: ID first, then password, then
    // confirmation.
    void saveChecks_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message"); // the one message shown; empty: saved
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank ID") << "   "
                                  << "pw"
                                  << "pw"
                                  << "MsgEnterUserId"
                                  << "txt_fd_0";
        QTest::newRow("empty ID before empty password") << ""
                                                        << ""
                                                        << "x"
                                                        << "MsgEnterUserId"
                                                        << "txt_fd_0";
        QTest::newRow("blank password") << "NEW"
                                        << "   "
                                        << "   "
                                        << "MsgEnterPassword"
                                        << "txt_fd_2";
        QTest::newRow("empty password before confirmation") << "NEW"
                                                            << ""
                                                            << "x"
                                                            << "MsgEnterPassword"
                                                            << "txt_fd_2";
        QTest::newRow("confirmation differs") << "NEW"
                                              << "abc"
                                              << "abd"
                                              << "MsgConfirmPassword"
                                              << "txt_fd_2";
        QTest::newRow("confirmation empty") << "NEW"
                                            << "abc"
                                            << ""
                                            << "MsgConfirmPassword"
                                            << "txt_fd_2";
        // Passwords are compared and stored upper-cased: "abc" confirmed by "ABC" saves, and the
        // hash then verifies "ABC" but not "abc".
        QTest::newRow("case differs only") << "NEW"
                                           << "abc"
                                           << "ABC"
                                           << ""
                                           << "";
        QTest::newRow("quotes stored literally") << "O'HARA"
                                                 << "it's"
                                                 << "IT'S"
                                                 << ""
                                                 << "";
        // An ID made of SQL punctuation is saved and found again as plain text.
        QTest::newRow("statement in the ID") << "x');--"
                                             << "p%_'"
                                             << "P%_'"
                                             << ""
                                             << "";
    }

    void saveChecks() {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        testing::ScriptedPrompt prompt;
        auto editor = openEditor();
        type(editor->field(0), id);
        type(editor->field(1), QStringLiteral("Someone"));
        type(editor->field(2), password);
        type(editor->field(3), confirmation);
        editor->saveRecord();

        const QHash<QString, QString> texts{{QStringLiteral("MsgEnterUserId"), m->MsgEnterUserId},
                                            {QStringLiteral("MsgEnterPassword"), m->MsgEnterPassword},
                                            {QStringLiteral("MsgConfirmPassword"), m->MsgConfirmPassword}};
        // A refused save shows one message, moves focus, stores nothing (ADMIN alone remains) and
        // stays in Add.
        if (!message.isEmpty()) {
            QCOMPARE(prompt.shown(), QStringList{texts.value(message)});
            QCOMPARE(editor->focusWidget()->objectName(), focus);
            QCOMPARE(userCount(), 1);
            QCOMPARE(editor->saveMode(), forms::SaveMode::Add);
            return;
        }
        QCOMPARE(prompt.shown(), QStringList{m->MsgSaveOk});
        QCOMPARE(userCount(), 2);
        // The row is looked up by the trimmed ID; every successful row's ID is already trimmed.
        const StoredUser u = stored(id.trimmed());
        QVERIFY(u.found);
        // Trimmed and upper-cased, as stored: "p%_'" must verify as "P%_'" and fail as typed.
        QVERIFY(security::VerifyPassword(u.password, password.trimmed().toUpper()));
        QVERIFY(!security::VerifyPassword(u.password, password.trimmed()));
    }

    void findLoadsEverythingButThePassword() {
        insertClerk();
        testing::ScriptedPrompt prompt;
        auto editor = openEditor();
        pickInFinder(QStringLiteral("CLERK"));
        // commandButton(5) is Find; the hook set just before chooses CLERK.
        editor->commandButton(5)->click();
        QCOMPARE(editor->field(0)->text(), QStringLiteral("CLERK"));
        QVERIFY(editor->field(0)->isReadOnly());
        QCOMPARE(editor->field(1)->text(), QStringLiteral("Clerk"));
        // A found user's password is never shown: both boxes come up empty.
        QCOMPARE(editor->field(2)->text(), QString());
        QCOMPARE(editor->field(3)->text(), QString());
        // The six boxes mirror CLERK's first six stored rights, 1,0,1,0,0,0.
        const bool rights[] = {true, false, true, false, false, false};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(editor->right(i)->isChecked(), rights[i]);
        QCOMPARE(editor->saveMode(), forms::SaveMode::Edit);
        QCOMPARE(editor->fieldChanged(), QStringLiteral("N"));
        QVERIFY(editor->commandButton(3)->isEnabled());
        QVERIFY(!editor->commandButton(2)->isEnabled());

        editor->right(5)->setChecked(true);
        QCOMPARE(editor->fieldChanged(), QStringLiteral("N")); // a right alone marks nothing
        type(editor->field(1), QStringLiteral("Chief Clerk"));
        // Name changed, both password boxes empty: MsgEnterPassword. Then a password without
        // confirmation: MsgConfirmPassword. Neither saves, so the stored name is still Clerk.
        editor->commandButton(2)->click();
        type(editor->field(2), QStringLiteral("secret"));
        editor->commandButton(2)->click();
        QCOMPARE(prompt.shown(), (QStringList{m->MsgEnterPassword, m->MsgConfirmPassword}));
        QCOMPARE(stored(QStringLiteral("CLERK")).name, QStringLiteral("Clerk"));

        prompt.clear();
        // "SECRET" confirms "secret" because case is ignored, so this save goes through.
        type(editor->field(3), QStringLiteral("SECRET"));
        editor->commandButton(2)->click();
        type(editor->field(1), QStringLiteral("Head Clerk"));
        editor->commandButton(2)->click(); // saved again without finding it anew
        QCOMPARE(prompt.shown(), (QStringList{m->MsgSaveOk, m->MsgSaveOk}));
        const StoredUser u = stored(QStringLiteral("CLERK"));
        QCOMPARE(u.name, QStringLiteral("Head Clerk"));
        QVERIFY(security::VerifyPassword(u.password, QStringLiteral("SECRET")));
        // Right 6 is now "1", while rights 7 to 12 keep the mix insertClerk wrote, nulls included.
        QCOMPARE(u.rights,
                 (QStringList{"1", "0", "1", "0", "0", "1", "1", "<null>", "Y", "0", "1", "<null>"}));
        // Two saves raised the stamp from 0 to 2, and the editor carries the same stamp, so the
        // second save did not need a new Find.
        QCOMPARE(u.stamp, QStringLiteral("2"));
        QCOMPARE(editor->stamp(), QStringLiteral("2"));

        // A code that is gone leaves a new record, with the proposed password again.
        editor->fsb_Find(QStringLiteral("NOBODY"));
        QCOMPARE(editor->saveMode(), forms::SaveMode::Add);
        QCOMPARE(editor->field(0)->text(), QString());
        QVERIFY(!editor->field(0)->isReadOnly());
        QCOMPARE(editor->field(2)->text(), DefaultPassword);
    }

    // Saving a new user whose ID matches ADMIN in any case shows MsgSaveFailed, leaves ADMIN's row
    // as it was, and keeps the typed values in Add mode.
    void duplicateIdFailsAndChangesNothing() {
        testing::ScriptedPrompt prompt;
        auto editor = openEditor();
        const StoredUser before = stored(QStringLiteral("ADMIN"));
        type(editor->field(0), QStringLiteral("admin")); // IDs compare without case
        type(editor->field(1), QStringLiteral("Intruder"));
        editor->commandButton(2)->click();
        QCOMPARE(prompt.shown(), QStringList{m->MsgSaveFailed});
        const StoredUser after = stored(QStringLiteral("ADMIN"));
        QCOMPARE(after.name, before.name);
        QCOMPARE(after.password, before.password);
        QCOMPARE(userCount(), 1);
        QCOMPARE(editor->saveMode(), forms::SaveMode::Add);
        QVERIFY(!editor->field(0)->isReadOnly());
        QCOMPARE(editor->field(1)->text(), QStringLiteral("Intruder"));
    }

    void deleteAsksAndReports() {
        testing::ScriptedPrompt prompt;
        auto editor = openEditor();
        // A user never stored: the question, then nothing, whatever the answer.
        type(editor->field(0), QStringLiteral("ADMIN"));
        // The yes answer is queued before the question is asked.
        prompt.answer(true);
        // The editor is still in Add mode, so the delete only asks; the stored ADMIN and the typed
        // ID both remain.
        editor->deleteRecord();
        QCOMPARE(prompt.shown(), QStringList{m->MsgConfirmDelete});
        QVERIFY(stored(QStringLiteral("ADMIN")).found);
        QCOMPARE(editor->saveMode(), forms::SaveMode::Add);
        QCOMPARE(editor->field(0)->text(), QStringLiteral("ADMIN"));

        prompt.clear();
        // The typed ID marked the form changed, so newRecord asks first; the queued yes lets it
        // clear, and that question is then cleared unchecked.
        QCOMPARE(editor->fieldChanged(), QStringLiteral("Y"));
        prompt.answer(true);
        editor->newRecord();
        prompt.clear();
        // Nothing stops deleting the user who is logged in.
        pickInFinder(QStringLiteral("ADMIN"));
        editor->findRecord();
        // Answering no keeps the row; only the question is shown.
        prompt.answer(false);
        editor->commandButton(3)->click();
        QCOMPARE(prompt.shown(), QStringList{m->MsgConfirmDelete});
        QVERIFY(stored(QStringLiteral("ADMIN")).found);

        prompt.clear();
        prompt.answer(true);
        editor->commandButton(3)->click();
        // Yes deletes: question, then MsgDeleteOk, the row is gone and the editor is a new record
        // with the proposed password.
        QCOMPARE(prompt.shown(), (QStringList{m->MsgConfirmDelete, m->MsgDeleteOk}));
        QVERIFY(!stored(QStringLiteral("ADMIN")).found);
        QCOMPARE(editor->saveMode(), forms::SaveMode::Add);
        QCOMPARE(editor->field(2)->text(), DefaultPassword);

        // A user removed by another copy meanwhile.
        insertClerk();
        pickInFinder(QStringLiteral("CLERK"));
        editor->findRecord();
        // A second connection removes CLERK after the editor has loaded it.
        auto other = m_file->openSecond();
        QCOMPARE(other->execute(QStringLiteral("delete from USER_MASTER where USR_CODE = 'CLERK'")), 1);
        prompt.clear();
        prompt.answer(true);
        editor->commandButton(3)->click();
        // The delete still asks, then reports MsgDeleteFailed because no row was removed.
        QCOMPARE(prompt.shown(), (QStringList{m->MsgConfirmDelete, m->MsgDeleteFailed}));
    }

    // Expected codes are listed in the order the grid shows them; ADMIN is always present from the
    // data file.
    void finderMatchesTheStartLiterally_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("empty lists all")
            << "" << QStringList{"A%D", "A'B", "A_C", "AB", "ABC", "ADMIN", "XA"};
        // The typed text is trimmed and upper-cased before matching the start of the code.
        QTest::newRow("start, any case") << " ab " << QStringList{"AB", "ABC"};
        QTest::newRow("apostrophe") << "a'" << QStringList{"A'B"};
        // _ and % match only themselves, so "A_" finds A_C alone and "A%" finds A%D alone.
        QTest::newRow("underscore is no wildcard") << "A_" << QStringList{"A_C"};
        QTest::newRow("percent is no wildcard") << "A%" << QStringList{"A%D"};
        QTest::newRow("no match") << "Z" << QStringList{};
    }

    void finderMatchesTheStartLiterally() {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        // Six extra codes are inserted with only code, name and stamp.
        for (const char* code : {"AB", "A'B", "A_C", "A%D", "ABC", "XA"})
            QCOMPARE(data::ExecuteSql(QStringLiteral("insert into USER_MASTER(USR_CODE,USR_NAME,USR_STAMP) "
                                                     "values(%1,'n',0)")
                                          .arg(data::SqlText(QString::fromLatin1(code)))),
                     1);
        frmUserFind finder;
        finder.findBox()->setText(typed);
        finder.search();
        QCOMPARE(listed(finder.grid()), codes);
    }

    void finderOpensListingAllAndAnswersItsEditor() {
        insertClerk();
        testing::ScriptedPrompt prompt;
        auto editor = openEditor();
        frmUserFind finder;
        // The finder lists every user on opening, before any search.
        QCOMPARE(listed(finder.grid()), (QStringList{"ADMIN", "CLERK"}));
        // Column 2 of row 2 is CLERK's name.
        QCOMPARE(finder.grid()->cellText(2, 2), QStringLiteral("Clerk"));
        finder.fsbSetParentForm(editor.get());
        QVERIFY(finder.activateCode(QStringLiteral("CLERK")));
        // Enter on CLERK's row accepts the dialog and writes the code into the editor's ID box.
        emit finder.grid()->enterPressed(1, 2);
        QCOMPARE(finder.result(), int(QDialog::Accepted));
        QCOMPARE(editor->field(0)->text(), QStringLiteral("CLERK"));

        // Nothing to choose: the finder closes and the editor stays as it was.
        frmUserFind empty;
        empty.fsbSetParentForm(editor.get());
        empty.findBox()->setText(QStringLiteral("none"));
        empty.search();
        // Choosing with no rows still accepts, leaves the editor unchanged and shows no message.
        empty.choose();
        QCOMPARE(empty.result(), int(QDialog::Accepted));
        QCOMPARE(editor->field(0)->text(), QStringLiteral("CLERK"));
        QVERIFY(prompt.shown().isEmpty());
    }

    // Each row gives the expected captions for one language: window title, the six rights, the
    // confirm label, the Find item, the record menu and the finder's two column headers.
    void namesAndCaptions_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("confirmLabel");
        QTest::addColumn<QString>("findItem");
        QTest::addColumn<QString>("recordMenu");
        QTest::addColumn<QStringList>("finderHeaders");
        QTest::newRow("English") << "ENGLISH"
                                 << "User Maintenance" << QStringList{"Sales",   "Purchase",    "Inventory",
                                                                      "Reports", "Master Data", "System"}
                                 << "Confirm Password "
                                 << "&Find Record"
                                 << "&Record" << QStringList{"User Code", "User Name"};
        QTest::newRow("Chinese") << "CHINESE"
                                 << "使用者"
                                 << QStringList{"銷售", "採購", "倉務", "報表", "基本資料", "系統"} << "確認"
                                 << "尋找(&F)"
                                 << "記錄(&Q)" << QStringList{"使用者編號", "使用者名稱"};
    }

    void namesAndCaptions() {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QStringList, rights);
        QFETCH(QString, confirmLabel);
        QFETCH(QString, findItem);
        QFETCH(QString, recordMenu);
        QFETCH(QStringList, finderHeaders);
        // The language is set before the editor opens, so its captions follow it.
        data::program().Language = language;
        auto editor = openEditor();
        QCOMPARE(editor->windowTitle(), title);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(editor->findChild<QCheckBox*>(QStringLiteral("chk_fd_%1").arg(i))->text(), rights[i]);
        auto* confirm = editor->findChild<QLabel*>(QStringLiteral("lbl_confirm"));
        QCOMPARE(confirm->text(), confirmLabel);
        QCOMPARE(editor->findChild<QAction*>(QStringLiteral("itm_record_5"))->text(), findItem);
        QCOMPARE(editor->findChild<QMenu*>(QStringLiteral("mnu_record"))->title(), recordMenu);
        // Text limits for the ID, name, password and confirmation boxes, in that order.
        const int limits[] = {13, 30, 8, 8};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(widgets::textLimit(editor->findChild<QLineEdit*>(QStringLiteral("txt_fd_%1").arg(i))),
                     limits[i]);
        QCOMPARE(editor->field(2)->echoMode(), QLineEdit::Password);
        QCOMPARE(editor->field(3)->echoMode(), QLineEdit::Password);
        for (const char* name : {"lbl_user_id", "lbl_name", "lbl_password", "lbl2_access_right",
                                 "lbl_save_mode", "lbl_field_changed", "lbl_stamp"})
            QVERIFY2(editor->findChild<QLabel*>(QString::fromLatin1(name)), name);
        if (language == QLatin1String("CHINESE")) {
            // In Chinese the confirm label uses an 11-point font, not bold.
            QCOMPARE(confirm->font().pointSize(), 11);
            QVERIFY(!confirm->font().bold());
        }

        frmUserFind finder;
        // The finder's headers follow the same language as the editor.
        QCOMPARE(finder.grid()->columnHeader(1), finderHeaders[0]);
        QCOMPARE(finder.grid()->columnHeader(2), finderHeaders[1]);
        QVERIFY(finder.findChild<QLineEdit*>(QStringLiteral("txt_find_0")));
        QVERIFY(finder.findChild<QAbstractButton*>(QStringLiteral("cmd_find")));
        QVERIFY(finder.findChild<QAbstractButton*>(QStringLiteral("cmd_cancel")));
    }
};

QTEST_MAIN(tst_UserEditor)
#include "tst_UserEditor.moc"
#include "widgets/TextInput.h"
