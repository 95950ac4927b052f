/*
 * Tests frmLogin's login() against a fresh test data file: each outcome with its message, how a
 * stored null password and right flags are read, the configured language, and connection failures.
 * useFile points the program values at a file without opening it, and attempt fills the user and
 * password boxes and calls login. ScriptedPrompt records the messages shown. Tests that insert
 * rows first connect the program to the file with connectProgram, then call useFile so that login
 * opens the file itself.
 */
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "security/PasswordHash.h"
#include "ui/Messages.h"
#include "shell/frmLogin.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDataFile.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using shell::frmLogin;
using Outcome = shell::frmLogin::Outcome;

class tst_Login : public QObject {
    Q_OBJECT

private:
    // Points the program at the file without opening it: the login opens it itself.
    static void useFile(const testing::TestDataFile& file) {
        data::ProgramValues& p = data::program();
        // Db is reset so the login must make its own connection from the path and password.
        p.Db.reset();
        p.DataFilePath = file.path();
        p.DataPassword = file.password();
    }

    static Outcome attempt(const QString& user, const QString& password) {
        frmLogin login;
        login.userIdBox()->setText(user);
        login.passwordBox()->setText(password);
        return login.login();
    }

    // storedPassword and each right go into the SQL text as they are, so callers pass quoted
    // literals or null. Rights fill USR_RIGHT01 upwards, because n=0 is zero-padded to two digits
    // as "01".
    static void addUser(const QString& code, const QString& storedPassword, const QStringList& rights) {
        QStringList columns{QStringLiteral("USR_CODE"), QStringLiteral("USR_NAME"),
                            QStringLiteral("USR_PASSWORD")};
        QStringList values{QLatin1Char('\'') + code + QLatin1Char('\''), QStringLiteral("'Test'"),
                           storedPassword};
        for (int n = 0; n < rights.size(); ++n) {
            columns << QStringLiteral("USR_RIGHT%1").arg(n + 1, 2, 10, QLatin1Char('0'));
            values << rights[n];
        }
        const QString sql = QStringLiteral("insert into USER_MASTER(%1,USR_STAMP) values(%2,0)")
                                .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')));
        // Exactly one inserted row counts as success; any other count fails with the SQL shown.
        QVERIFY2(data::ExecuteSql(sql) == 1, qPrintable(sql));
    }

private slots:
    void outcomes_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("message");
        // These rows show that the user id is trimmed and matched regardless of case, and that
        // "AdMiNpW" matches the same password as "adminpw".
        QTest::newRow("lower case, blanks around") << " admin "
                                                   << "adminpw" << int(Outcome::LoggedIn) << "";
        QTest::newRow("mixed case password") << "Admin"
                                             << "AdMiNpW" << int(Outcome::LoggedIn) << "";
        QTest::newRow("empty user") << "   "
                                    << "x" << int(Outcome::EmptyUserId) << "Please enter User ID.";
        QTest::newRow("unknown user")
            << "NOBODY"
            << "x" << int(Outcome::UnknownUser) << "Wrong User ID. Please try again.";
        // An apostrophe and an SQL fragment in the user id both end as an ordinary unknown user.
        QTest::newRow("apostrophe in user")
            << "O'BR"
            << "x" << int(Outcome::UnknownUser) << "Wrong User ID. Please try again.";
        QTest::newRow("SQL in user") << "' or 1=1"
                                     << "x" << int(Outcome::UnknownUser)
                                     << "Wrong User ID. Please try again.";
        QTest::newRow("wrong password")
            << "ADMIN"
            << "nope" << int(Outcome::WrongPassword) << "Wrong password. Please try again.";
        // An empty password fails when the stored password is not empty.
        QTest::newRow("empty password for a real one")
            << "ADMIN"
            << "" << int(Outcome::WrongPassword) << "Wrong password. Please try again.";
    }

    void outcomes() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        testing::TestDataFile file;
        useFile(file);
        testing::ScriptedPrompt prompt;
        QCOMPARE(int(attempt(user, password)), outcome);
        // Successful rows expect an empty message, because no prompt is shown.
        QCOMPARE(prompt.last(), message);
        if (outcome == int(Outcome::LoggedIn)) {
            QCOMPARE(data::program().CurrentUser, QStringLiteral("ADMIN"));
            for (int n = 1; n <= 12; ++n)
                QVERIFY(data::program().hasRight(n));
        }
    }

    void nullPasswordMeansEmpty_and_onlyOneGrantsARight() {
        testing::TestDataFile file;
        file.connectProgram();
        // Rights 1 to 5 are stored as '1', '0', 'Y', null and '1'.
        addUser(QStringLiteral("CLERK"), QStringLiteral("null"),
                {QStringLiteral("'1'"), QStringLiteral("'0'"), QStringLiteral("'Y'"), QStringLiteral("null"),
                 QStringLiteral("'1'")});
        useFile(file);
        testing::ScriptedPrompt prompt;
        // A null stored password accepts an empty password.
        QCOMPARE(attempt(QStringLiteral("clerk"), QStringLiteral("")), Outcome::LoggedIn);
        // The array is indexed from 1, so index 0 is unused. Only rights 1 and 5 come out true,
        // because only '1' grants a right, not 'Y'.
        const bool expected[] = {false, true,  false, false, false, true, false,
                                 false, false, false, false, false, false};
        for (int n = 1; n <= 12; ++n)
            QCOMPARE(data::program().hasRight(n), expected[n]);
        QCOMPARE(attempt(QStringLiteral("clerk"), QStringLiteral("x")), Outcome::WrongPassword);
    }

    void messagesFollowTheConfiguredLanguage() {
        testing::TestDataFile file;
        file.connectProgram();
        // The parameter is written before useFile resets the connection, so login reads it from
        // the file when it connects.
        QVERIFY(data::SetParam(QStringLiteral("LANGUAGE"), QStringLiteral("CHINESE")));
        useFile(file);
        testing::ScriptedPrompt prompt;
        QCOMPARE(attempt(QStringLiteral("NOBODY"), QString()), Outcome::UnknownUser);
        QCOMPARE(prompt.last(), QStringLiteral("使用者編號不正確"));
        // After the login attempt, Language holds the configured value.
        QCOMPARE(data::program().Language, QStringLiteral("CHINESE"));
    }

    void connectionFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing file") << "missing";
        QTest::newRow("wrong password") << "password";
        QTest::newRow("not a database") << "text";
        QTest::newRow("no such server database") << "server";
    }

    // Each kind breaks the connection a different way: a missing file, a wrong password, a text
    // file or an absent server database.
    void connectionFailures() {
        QFETCH(QString, kind);
        testing::TestDataFile file;
        useFile(file);
        QTemporaryDir dir;
        if (kind == QLatin1String("missing")) {
            data::program().DataFilePath = dir.filePath(QStringLiteral("nowhere.mdb"));
        } else if (kind == QLatin1String("password")) {
            QUEL_FILE_ONLY("a server takes its password from libpq, not from the data password");
            data::program().DataPassword = QStringLiteral("not-the-key");
        } else if (kind == QLatin1String("server")) {
            // The server case is skipped unless a test server is available.
            if (!testing::onServer())
                QSKIP("no test server");
            data::program().DataFilePath = testing::TestServerDatabase::uriOf(QStringLiteral("quel_nowhere"));
        } else {
            // A plain text file with a database extension, which cannot be opened as a database.
            QFile text(dir.filePath(QStringLiteral("notes.mdb")));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("just some text, no database here\n");
            text.close();
            data::program().DataFilePath = text.fileName();
        }
        testing::ScriptedPrompt prompt;
        // Even with valid credentials, the login must report NotConnected.
        QCOMPARE(attempt(QStringLiteral("ADMIN"), QStringLiteral("ADMINPW")), Outcome::NotConnected);
        // Exactly one message is shown, and it must carry a reason after the fixed prefix.
        QCOMPARE(prompt.shown().size(), 1);
        QVERIFY2(prompt.last().startsWith(QStringLiteral("Connect database failed - ")),
                 qPrintable(prompt.last()));
        QVERIFY(prompt.last().size() > QStringLiteral("Connect database failed - ").size());
        QVERIFY(prompt.ended());
        // A failed connection must leave no database handle behind.
        QVERIFY(!data::program().Db);
    }
};

QTEST_MAIN(tst_Login)
#include "tst_Login.moc"
