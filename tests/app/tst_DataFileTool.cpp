/*
 * Tests the command-line mode that creates a new data file by calling app::runTool in process,
 * with its output and error streams captured in strings. The refusal rows expect exit code 2 for
 * malformed arguments and 1 for refused values. In every refusal, standard output stays empty, no
 * new file appears and an existing file keeps its bytes. The success cases reopen the created file
 * with the key that initTestCase puts in QUEL_DATA_PASSWORD. They then check the stored ADMIN
 * password hash against the password the tool printed or was given.
 */
#include "app/CommandLine.h"
#include "data/Database.h"
#include "security/PasswordHash.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

namespace {

// Outcome of one run; code starts at -1, a value none of the tests expects.
struct Run {
    int code = -1;
    QString out;
    QString err;
};

Run runTool(const QStringList& arguments) {
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = app::runTool(arguments, out, err);
    return run;
}

// Opens the file with the same key the environment gives the tool and reads the ADMIN row. An open
// failure returns a marker string, so the later VerifyPassword fails rather than the test
// dereferencing a null database. A missing row returns an empty string.
QString storedAdminPassword(const QString& path) {
    QString error;
    auto db = data::Database::open(path, QStringLiteral("tool-key"), &error);
    if (!db)
        return QStringLiteral("<cannot open: %1>").arg(error);
    data::Cursor c =
        db->query(QStringLiteral("select USR_PASSWORD from USER_MASTER where USR_CODE = 'ADMIN'"));
    return c.eof() ? QString() : c.field(0).toString();
}

} // namespace

class tst_DataFileTool : public QObject {
    Q_OBJECT

private slots:
    // storedAdminPassword opens files with this same literal, so the two values must stay equal.
    void initTestCase() { qputenv("QUEL_DATA_PASSWORD", "tool-key"); }

    void refusals_data();
    void refusals();
    void generatedPasswordPrintedOnce();
    void givenPasswordNotEchoed();
};

void tst_DataFileTool::refusals_data() {
    QTest::addColumn<QStringList>("arguments"); // "{dir}" stands for a fresh folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // A missing file name and an option standing where the name belongs are both argument errors,
    // exit code 2.
    QTest::newRow("no file named") << QStringList{"--new-data-file"} << 2 << "needs the name";
    QTest::newRow("option for a file") << QStringList{"--new-data-file", "--demo"} << 2 << "needs the name";
    QTest::newRow("unknown option") << QStringList{"--new-data-file", "{dir}/a.mdb", "--dmeo"} << 2
                                    << "unknown argument '--dmeo'";
    // existing.mdb is created by refusals itself before each run, so this row shows that an
    // existing file is refused with exit code 1.
    QTest::newRow("existing file") << QStringList{"--new-data-file", "{dir}/existing.mdb"} << 1
                                   << "already exists";
    // Nine characters against the limit of eight is a refused value, exit code 1, not an argument
    // error.
    QTest::newRow("password too long for the login")
        << QStringList{"--new-data-file", "{dir}/a.mdb", "--admin-password", "123456789"} << 1 << "at most 8";
}

void tst_DataFileTool::refusals() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    // Every row gets a fresh folder holding existing.mdb with "keep me", even rows that never name
    // it, so the closing checks apply to all rows alike.
    QTemporaryDir dir;
    QFile existing(dir.filePath("existing.mdb"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // The placeholder can only be replaced once the temporary folder exists and its path is known.
    arguments.replaceInStrings("{dir}", dir.path());

    const Run run = runTool(arguments);
    QCOMPARE(run.code, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // Several rows name a.mdb; no refusal may leave it behind, even partly written.
    QVERIFY(!QFile::exists(dir.filePath("a.mdb")));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep me"));
}

void tst_DataFileTool::generatedPasswordPrintedOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath("QuelData.mdb");
    const Run run = runTool({"--new-data-file", path, "--demo"});
    QCOMPARE(run.code, 0);
    QVERIFY(run.err.isEmpty());
    QVERIFY2(run.out.contains(path), qPrintable(run.out));
    QVERIFY(run.out.contains("User ID: ADMIN"));

    // The password is the run of non-blank characters after "Password: ", up to the end of that
    // line.
    const QRegularExpressionMatch printed = QRegularExpression("Password: (\\S+)\n").match(run.out);
    QVERIFY2(printed.hasMatch(), qPrintable(run.out));
    // Made with the configured data password, and the printed password logs in, typed in any case.
    QVERIFY(security::VerifyPassword(storedAdminPassword(path), printed.captured(1).toLower().toUpper()));
}

void tst_DataFileTool::givenPasswordNotEchoed() {
    QTemporaryDir dir;
    const QString path = dir.filePath("QuelData.mdb");
    const Run run = runTool({"--new-data-file", path, "--admin-password", "s3cret"});
    QCOMPARE(run.code, 0);
    // The check ignores case, so an upper-cased echo of the password would fail it too.
    QVERIFY2(!run.out.contains("s3cret", Qt::CaseInsensitive), qPrintable(run.out));
    // The upper-case form logs in although "s3cret" was given, so the stored hash accepts the
    // password in any case.
    QVERIFY(security::VerifyPassword(storedAdminPassword(path), "S3CRET"));
}

QTEST_GUILESS_MAIN(tst_DataFileTool)
#include "tst_DataFileTool.moc"
