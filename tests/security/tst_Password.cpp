/*
 * Qt Test cases for the password-change window and the user store beneath it. Before each test,
 * init gives a fresh data file with one user, CLERK, whose stored hash is of OLDPW, and logs that
 * user in through frmLogin. A ScriptedPrompt records every message shown during a test. The change
 * helper types into the three boxes and calls changePassword, and stored reads the USER_MASTER row
 * so that a test can prove whether a write happened. Other tests use a second connection from
 * openSecond to alter the row between the check and the write, and cover the open user editor, the
 * MDI menu, captions in each language and the Enter key.
 */
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "security/PasswordHash.h"
#include "security/UserStore.h"
#include "security/frmPassword.h"
#include "security/frmUser.h"
#include "shell/frmLogin.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDataFile.h"
#include "ui/Messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QtTest>

using security::frmPassword;
using Outcome = security::frmPassword::Outcome;

namespace {

// The three USER_MASTER columns as text, so the state before and after an action can be compared
// field by field.
struct Row {
    QString password;
    QString stamp;
    QString name;
};

Row stored(const QString& code) {
    data::Cursor c = data::RunQuery(
        QStringLiteral("select USR_PASSWORD, USR_STAMP, USR_NAME from USER_MASTER where USR_CODE = ") +
        data::SqlText(code));
    if (c.eof())
        return {QStringLiteral("<none>"), QStringLiteral("<none>"), QStringLiteral("<none>")};
    return {c.field(0).toString(), c.field(1).toString(), c.field(2).toString()};
}

// Selects everything and then inserts, so the box ends up holding only the given text even when a
// reused window still holds earlier input.
void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
}

// Uses a fresh login window each time and returns its outcome. loginAsClerk signs in with
// "clerk"/"oldpw" against a hash of "OLDPW", which shows that login ignores case in both the code
// and the password.
shell::frmLogin::Outcome login(const QString& user, const QString& password) {
    shell::frmLogin window;
    window.userIdBox()->setText(user);
    window.passwordBox()->setText(password);
    return window.login();
}

} // namespace

class tst_Password : public QObject {
    Q_OBJECT

private:
    // Owns the test data file for one test. init creates it and cleanup destroys it.
    std::unique_ptr<testing::TestDataFile> m_file;
    // Message texts. init sets this after logging in, and the tests use it to predict exactly what
    // the prompt shows.
    const ui::MessageTexts* m = nullptr;

    // Logged in as CLERK, whose password is OLDPW, with no rights at all.
    void loginAsClerk() {
        // The password is stored hashed and USR_STAMP starts at 0. Later tests expect each
        // successful change to raise the stamp by one.
        const QString sql =
            QStringLiteral("insert into USER_MASTER(USR_CODE,USR_NAME,USR_PASSWORD,USR_STAMP) "
                           "values('CLERK','Clerk',%1,0)")
                .arg(data::SqlText(security::HashPassword(QStringLiteral("OLDPW"))));
        // ExecuteSql returns the number of affected rows, so 1 confirms that exactly one user
        // exists.
        QCOMPARE(data::ExecuteSql(sql), 1);
        testing::ScriptedPrompt prompt;
        QCOMPARE(login(QStringLiteral("clerk"), QStringLiteral("oldpw")), shell::frmLogin::Outcome::LoggedIn);
    }

    // Fills the old, new and confirm boxes in that order and calls changePassword directly instead
    // of clicking OK, so the returned Outcome can be checked.
    static Outcome change(frmPassword& window, const QString& oldPassword, const QString& newPassword,
                          const QString& confirmation) {
        type(window.oldBox(), oldPassword);
        type(window.newBox(), newPassword);
        type(window.confirmBox(), confirmation);
        return window.changePassword();
    }

private slots:
    // Runs before every test. Clearing CurrentType and then logging in means every test starts as
    // CLERK with stamp 0 and no rights.
    void init() {
        m_file = std::make_unique<testing::TestDataFile>();
        m_file->connectProgram();
        data::program().CurrentType.clear();
        loginAsClerk();
        m = &ui::messages();
    }

    // Removes the finder hook that openUserEditorCannotSaveOverAChangedPassword installs, so no
    // later test gets an automatic choice. It then drops the data file.
    void cleanup() {
        forms::setFinderHook(nullptr);
        m_file.reset();
    }

    // The rows fix the order of the checks: empty old, empty new, confirmation mismatch, wrong
    // old, then unchanged password. Each row names the box that must get focus.
    void checksInOrder_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("focus");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << int(Outcome::EmptyOld) << "txt_old_pwd";
        // Blanks alone count as empty. An old password of two spaces stops at EmptyOld before the
        // mismatched confirmation "x" is looked at.
        QTest::newRow("blank old, before the rest") << "  "
                                                    << ""
                                                    << "x" << int(Outcome::EmptyOld) << "txt_old_pwd";
        QTest::newRow("blank new") << "oldpw"
                                   << "   "
                                   << "" << int(Outcome::EmptyNew) << "txt_new_pwd";
        QTest::newRow("not confirmed") << "oldpw"
                                       << "new1"
                                       << "new2" << int(Outcome::NotConfirmed) << "txt_confirm";
        // The confirmation is checked before the old password is verified, so a wrong old password
        // with an empty confirmation reports NotConfirmed.
        QTest::newRow("confirmation before a wrong old one")
            << "wrong"
            << "new1"
            << "" << int(Outcome::NotConfirmed) << "txt_confirm";
        // "new1" against "NEW1" passes confirmation, which shows that confirmation ignores case.
        // The run then reaches the old-password check.
        QTest::newRow("wrong old") << "wrong"
                                   << "new1"
                                   << "NEW1" << int(Outcome::OldWrong) << "txt_old_pwd";
        // "OldPw", "oldpw" and " OLDPW " all match: case and surrounding blanks are ignored, so
        // this counts as the same password.
        QTest::newRow("same in another case") << "OldPw"
                                              << "oldpw"
                                              << " OLDPW " << int(Outcome::Same) << "txt_old_pwd";
    }

    // Each failure row must show exactly its one message and move focus to the named box. The
    // stored hash and stamp must stay as they were.
    void checksInOrder() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(int, outcome);
        QFETCH(QString, focus);
        const QHash<int, QString> texts{{int(Outcome::EmptyOld), m->MsgEnterOldPassword},
                                        {int(Outcome::EmptyNew), m->MsgEnterNewPassword},
                                        {int(Outcome::NotConfirmed), m->MsgConfirmNewPasswordFailed},
                                        {int(Outcome::OldWrong), m->MsgOldPasswordWrong},
                                        {int(Outcome::Same), m->MsgPasswordSame}};
        const Row before = stored(QStringLiteral("CLERK"));
        testing::ScriptedPrompt prompt;
        frmPassword window;
        // The column is int, so the returned Outcome is cast to int before it is compared.
        QCOMPARE(int(change(window, oldPassword, newPassword, confirmation)), outcome);
        QCOMPARE(prompt.shown(), QStringList{texts.value(outcome)});
        QCOMPARE(window.focusWidget()->objectName(), focus);
        const Row after = stored(QStringLiteral("CLERK"));
        QCOMPARE(after.password, before.password);
        QCOMPARE(after.stamp, before.stamp);
    }

    void changedPasswordIsTheOnlyOneThatLogsIn() {
        testing::ScriptedPrompt prompt;
        frmPassword window;
        window.show();
        // The label shows the stored upper-case code even though the login typed "clerk".
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lbl_current_user"))->text(),
                 QStringLiteral("CLERK"));
        // Old typed in small letters, new with blanks around and a quote, confirmation in another case.
        QCOMPARE(change(window, QStringLiteral("oldpw"), QStringLiteral(" it's "), QStringLiteral("IT'S")),
                 Outcome::Changed);
        QCOMPARE(prompt.shown(), QStringList{m->MsgPasswordChanged});
        QVERIFY(!window.isVisible()); // a successful change closes the window
        const Row row = stored(QStringLiteral("CLERK"));
        // The stored value is an argon2id-encoded hash, not the typed text. A failure prints what
        // was stored.
        QVERIFY2(row.password.startsWith(QStringLiteral("$argon2id$")), qPrintable(row.password));
        // The stamp goes from 0 to 1 on success.
        QCOMPARE(row.stamp, QStringLiteral("1"));

        // A second change in the same run starts from the new password.
        frmPassword again;
        // Clears the recorded messages so the next comparison covers only the second window.
        prompt.clear();
        // "oldpw" is no longer accepted once the first change has been saved.
        QCOMPARE(change(again, QStringLiteral("oldpw"), QStringLiteral("third"), QStringLiteral("third")),
                 Outcome::OldWrong);
        // "It'S" matches " it's ", so the new password was kept without its surrounding blanks and
        // is compared without regard to case.
        QCOMPARE(change(again, QStringLiteral("It'S"), QStringLiteral("third"), QStringLiteral("third")),
                 Outcome::Changed);
        QCOMPARE(prompt.shown(), (QStringList{m->MsgOldPasswordWrong, m->MsgPasswordChanged}));
        // A second success raises the stamp from 1 to 2.
        QCOMPARE(stored(QStringLiteral("CLERK")).stamp, QStringLiteral("2"));

        using L = shell::frmLogin::Outcome;
        // Neither of the earlier passwords logs in any more. Only "third", in any case, does.
        QCOMPARE(login(QStringLiteral("CLERK"), QStringLiteral("oldpw")), L::WrongPassword);
        QCOMPARE(login(QStringLiteral("CLERK"), QStringLiteral("it's")), L::WrongPassword);
        QCOMPARE(login(QStringLiteral("CLERK"), QStringLiteral("ThIrD")), L::LoggedIn);
    }

    // The old password is checked against what is stored now, not against the one typed at login.
    void storedPasswordChangedMeanwhile_data() {
        QTest::addColumn<QString>("meanwhile");
        // The password is replaced and the stamp raised, as a save from the user editor would do.
        QTest::newRow("password set in the user editor")
            << QStringLiteral("update USER_MASTER set USR_PASSWORD = '%1', USR_STAMP = USR_STAMP + 1 "
                              "where USR_CODE = 'CLERK'")
                   .arg(security::HashPassword(QStringLiteral("OTHER")));
        QTest::newRow("user deleted") << QStringLiteral("delete from USER_MASTER where USR_CODE = 'CLERK'");
        // The plain text OLDPW stored without hashing is not accepted as matching "oldpw". The
        // result is still OldWrong.
        QTest::newRow("password left in the clear")
            << QStringLiteral("update USER_MASTER set USR_PASSWORD = 'OLDPW' where USR_CODE = 'CLERK'");
    }

    void storedPasswordChangedMeanwhile() {
        QFETCH(QString, meanwhile);
        // A second connection to the same file stands for another session changing the row while
        // this window is in use.
        auto other = m_file->openSecond();
        QCOMPARE(other->execute(meanwhile), 1);
        const Row before = stored(QStringLiteral("CLERK"));
        testing::ScriptedPrompt prompt;
        frmPassword window;
        QCOMPARE(change(window, QStringLiteral("oldpw"), QStringLiteral("newpw"), QStringLiteral("newpw")),
                 Outcome::OldWrong);
        QCOMPARE(prompt.shown(), QStringList{m->MsgOldPasswordWrong});
        // After the refusal, focus returns to the old-password box while the other boxes keep
        // their input.
        QCOMPARE(window.focusWidget(), static_cast<QWidget*>(window.oldBox()));
        QCOMPARE(window.newBox()->text(), QStringLiteral("newpw")); // what was typed stays
        const Row after = stored(QStringLiteral("CLERK"));
        QCOMPARE(after.password, before.password);
        QCOMPARE(after.stamp, before.stamp);
    }

    // The row read for the check guards the write: a change made between the two wins.
    void changeMadeAfterTheCheckWins_data() {
        QTest::addColumn<QString>("meanwhile");
        // Only the name changes here, but the stamp is raised, so the guarded write must be
        // refused.
        QTest::newRow("saved in the user editor")
            << QStringLiteral("update USER_MASTER set USR_NAME = 'Renamed', USR_STAMP = USR_STAMP + 1 "
                              "where USR_CODE = 'CLERK'");
        // The stamp is left alone here. The write is still refused, so the guard does not rest on
        // the stamp alone.
        QTest::newRow("password set elsewhere, same stamp")
            << QStringLiteral("update USER_MASTER set USR_PASSWORD = '%1' where USR_CODE = 'CLERK'")
                   .arg(security::HashPassword(QStringLiteral("OTHER")));
    }

    void changeMadeAfterTheCheckWins() {
        QFETCH(QString, meanwhile);
        // find accepts the code in lower case, and accepts checks the password given in upper
        // case.
        const std::optional<security::StoredUser> user = security::UserStore::find(QStringLiteral("clerk"));
        QVERIFY(user && user->accepts(QStringLiteral("OLDPW")));
        QCOMPARE(m_file->openSecond()->execute(meanwhile), 1);
        const Row before = stored(QStringLiteral("CLERK"));
        // changePassword returns false and writes nothing when the row differs from the one that
        // was read.
        QVERIFY(!security::UserStore::changePassword(*user, QStringLiteral("NEWPW")));
        const Row after = stored(QStringLiteral("CLERK"));
        QCOMPARE(after.password, before.password);
        QCOMPARE(after.stamp, before.stamp);
        // Read anew, the change goes through.
        const std::optional<security::StoredUser> again = security::UserStore::find(QStringLiteral("CLERK"));
        // A row read after the outside change passes the guard. VerifyPassword then confirms the
        // new hash.
        QVERIFY(again && security::UserStore::changePassword(*again, QStringLiteral("NEWPW")));
        QVERIFY(security::VerifyPassword(stored(QStringLiteral("CLERK")).password, QStringLiteral("NEWPW")));
    }

    // An editor that loaded CLERK at stamp 0 must not save over a password changed after it
    // loaded.
    void openUserEditorCannotSaveOverAChangedPassword() {
        testing::ScriptedPrompt prompt;
        data::program().UserRights[6] = true; // only to open the editor
        std::unique_ptr<security::frmUser> editor(security::frmUser::open());
        QVERIFY(editor);
        editor->fsb_Find(QStringLiteral("CLERK"));
        // The editor remembers the stamp it loaded the row with.
        QCOMPARE(editor->stamp(), QStringLiteral("0"));

        frmPassword window;
        QCOMPARE(change(window, QStringLiteral("oldpw"), QStringLiteral("newpw"), QStringLiteral("newpw")),
                 Outcome::Changed);
        const Row changed = stored(QStringLiteral("CLERK"));
        QCOMPARE(changed.stamp, QStringLiteral("1"));

        prompt.clear();
        type(editor->field(1), QStringLiteral("Renamed"));
        type(editor->field(2), QStringLiteral("editor"));
        type(editor->field(3), QStringLiteral("editor"));
        // The button at index 2 tries the save. It fails with MsgSaveFailed because the row's
        // stamp is now 1.
        editor->commandButton(2)->click();
        QCOMPARE(prompt.shown(), QStringList{m->MsgSaveFailed});
        const Row after = stored(QStringLiteral("CLERK"));
        QCOMPARE(after.name, QStringLiteral("Clerk"));
        QCOMPARE(after.password, changed.password);
        QCOMPARE(after.stamp, QStringLiteral("1"));
        // After the failed save the editor keeps its stale stamp, and its change flag stays "Y",
        // so the edit is still pending.
        QCOMPARE(editor->stamp(), QStringLiteral("0"));
        QCOMPARE(editor->fieldChanged(), QStringLiteral("Y"));

        // Found anew, the same change goes through.
        prompt.clear();
        // Makes the finder choose CLERK on its own as soon as it opens.
        forms::setFinderHook([](forms::FinderDialog& finder) {
            if (finder.activateCode(QStringLiteral("CLERK")))
                finder.choose();
        });
        prompt.answer(true); // discard the unsaved edit
        // Button 5 opens the finder. Because an edit is pending, MsgNotSavedCloseAnyway is asked
        // first, and the scripted yes discards the edit.
        editor->commandButton(5)->click();
        type(editor->field(1), QStringLiteral("Renamed"));
        type(editor->field(2), QStringLiteral("editor"));
        type(editor->field(3), QStringLiteral("editor"));
        editor->commandButton(2)->click();
        // Reloaded at the current stamp, the same edit saves with MsgSaveOk.
        QCOMPARE(prompt.shown(), (QStringList{m->MsgNotSavedCloseAnyway, m->MsgSaveOk}));
        QCOMPARE(stored(QStringLiteral("CLERK")).name, QStringLiteral("Renamed"));
    }

    // Even a user without right 6 can open the window from the File menu. It opens as exactly one
    // MDI child.
    void openedFromFileForEveryUser() {
        testing::ScriptedPrompt prompt;
        QVERIFY(!data::program().hasRight(6)); // CLERK has no rights at all
        shell::frmMDI main;
        // startUp must succeed before applyRights and show, which set up the menus that are
        // triggered next.
        QVERIFY(main.startUp());
        main.applyRights();
        main.show();
        main.item(QStringLiteral("mnu_file"), 0)->trigger();
        const QList<frmPassword*> opened = main.mdiArea()->findChildren<frmPassword*>();
        QCOMPARE(opened.size(), 1);
        auto* sub = qobject_cast<QMdiSubWindow*>(opened.first()->parentWidget());
        QVERIFY(sub->isVisible());
        // At 15 twips per pixel, 5985/15 = 399 and 3600/15 = 240.
        QCOMPARE(sub->geometry(), QRect(0, 0, 399, 240)); // 5985 x 3600 twips at the top left
        QVERIFY(!(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // The main panel stays hidden while the child is open. Closing the child with Cancel
        // brings it back.
        QVERIFY(!main.panel()->isVisibleTo(&main));
        // The child supplies its own menus, and the first one is mnu_file.
        QCOMPARE(opened.first()->ownMenus().first()->objectName(), QStringLiteral("mnu_file"));

        opened.first()->findChild<QAbstractButton*>(QStringLiteral("cmd_cancel"))->click();
        QVERIFY(main.panel()->isVisibleTo(&main));
        // Cancel writes nothing and shows no message.
        QCOMPARE(stored(QStringLiteral("CLERK")).stamp, QStringLiteral("0"));
        QVERIFY(prompt.shown().isEmpty());
    }

    void namesAndCaptions_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("captions"); // title, labels, buttons, menu, quit
        QTest::newRow("English") << "ENGLISH"
                                 << QStringList{"Change Password", "Current User", "Old Password",
                                                "New Password",    "Confirm",      "&OK",
                                                "&Cancel",         "&File",        "&Quit"};
        QTest::newRow("Chinese") << "CHINESE"
                                 << QStringList{"更改密碼", "使用者", "舊密碼",   "新密碼", "確認",
                                                "確定",     "取消",   "檔案(&F)", "離開"};
    }

    // Language is set before the window is built, because the captions are read when it is
    // constructed.
    void namesAndCaptions() {
        QFETCH(QString, language);
        QFETCH(QStringList, captions);
        data::program().Language = language;
        frmPassword window;
        QCOMPARE(window.objectName(), QStringLiteral("frmPassword"));
        QCOMPARE(window.windowTitle(), captions[0]);
        const char* const labels[] = {"lbl2_current_user", "lbl2_old_password", "lbl2_new_password",
                                      "lbl2_confirm"};
        // The four labels take captions[1] to captions[4], in the order the data row lists them.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(window.findChild<QLabel*>(QString::fromLatin1(labels[i]))->text(), captions[1 + i]);
        QCOMPARE(window.findChild<QAbstractButton*>(QStringLiteral("cmd_ok"))->text(), captions[5]);
        QCOMPARE(window.findChild<QAbstractButton*>(QStringLiteral("cmd_cancel"))->text(), captions[6]);
        QCOMPARE(window.findChild<QMenu*>(QStringLiteral("mnu_file"))->title(), captions[7]);
        QCOMPARE(window.findChild<QAction*>(QStringLiteral("itm_file_0"))->text(), captions[8]);
        // Each password box is limited to 8 characters and shows its text masked.
        for (const char* name : {"txt_old_pwd", "txt_new_pwd", "txt_confirm"}) {
            auto* box = window.findChild<QLineEdit*>(QString::fromLatin1(name));
            QCOMPARE(widgets::textLimit(box), 8);
            QCOMPARE(box->echoMode(), QLineEdit::Password);
        }
        // Only the Chinese captions come with their own button font.
        if (language == QLatin1String("CHINESE"))
            QCOMPARE(window.findChild<QAbstractButton*>(QStringLiteral("cmd_ok"))->font().family(),
                     QStringLiteral("新細明體"));
    }

    // Return in the confirm box acts like OK. With all boxes empty it gives only the
    // empty-old-password message.
    void enterInABoxPressesOk() {
        testing::ScriptedPrompt prompt;
        frmPassword window;
        QTest::keyClick(window.confirmBox(), Qt::Key_Return);
        QCOMPARE(prompt.shown(), QStringList{m->MsgEnterOldPassword});
    }
};

// Builds the application object and runs each private slot as a test, with init before it and
// cleanup after it.
QTEST_MAIN(tst_Password)
#include "tst_Password.moc"
#include "widgets/TextInput.h"
