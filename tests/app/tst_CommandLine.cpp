/*
 * Tests the command-line front end in two ways. runProgram starts the built program as a child
 * process with the display variables removed, and runInProcess calls app::runTool with its streams
 * writing into strings. The checks cover help and version output against app's own help texts,
 * that each tool's usage, summary, description and option help appears in the README once plain()
 * has normalised both, that wrong command lines exit with code 2 and a message followed by the
 * usage, and that readWindowArguments accepts --data with a file and refuses other forms.
 */
#include "app/CommandLine.h"
#include "app/DataTool.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTextStream>

namespace {

struct Run {
    // The code stays -1 when the program times out or does not exit normally, so any comparison of
    // codes fails.
    int code = -1;
    QString out, err;
};

// The program itself, on a machine without a display.
Run runProgram(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these removed, no platform is forced from the environment either.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUEL_PROGRAM), arguments);
    Run run;
    // The program gets one minute (60000 ms) to finish.
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = program.exitCode();
    run.out = QString::fromLocal8Bit(program.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(program.readAllStandardError());
    return run;
}

Run runInProcess(const QStringList& arguments) {
    Run run;
    QTextStream out(&run.out), err(&run.err);
    run.code = app::runTool(arguments, out, err);
    return run;
}

// Text as the README and the help both say it: blanks run together, no Markdown code marks.
QString plain(QString text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // For example, "a  `b`\n c" becomes "a b c".
    return text.remove(u'`').replace(blanks, QStringLiteral(" "));
}

} // namespace

class tst_CommandLine : public QObject {
    Q_OBJECT

private slots:
    void helpAndVersionNeedNoDisplay();
    void everyToolSaysWhatTheReadmeSays();
    void readingATool_data();
    void readingATool();
    void readingTheWindowsArguments();
};

void tst_CommandLine::helpAndVersionNeedNoDisplay() {
    Run run = runProgram({QStringLiteral("--help")});
    QCOMPARE(run.code, 0);
    // Standard output must equal programHelp exactly, and it must also name every tool.
    QCOMPARE(run.out, app::programHelp());
    for (const app::Tool* tool : app::tools())
        QVERIFY2(run.out.contains(tool->name), qPrintable(tool->name));

    run = runProgram({QStringLiteral("--version")});
    QCOMPARE(run.code, 0);
    // The version line must be exactly "quel", three dot-separated numbers and a newline.
    QVERIFY2(QRegularExpression(QStringLiteral("^quel \\d+\\.\\d+\\.\\d+\n$")).match(run.out).hasMatch(),
             qPrintable(run.out));

    for (const app::Tool* tool : app::tools()) {
        run = runProgram({tool->name, QStringLiteral("--help")});
        QCOMPARE(run.code, 0);
        QCOMPARE(run.out, tool->help());
    }
    // A tool's wrong command line is told without a display too.
    run = runProgram({QStringLiteral("--restore")});
    // Code 2 marks a wrong command line, here a tool given without its file.
    QCOMPARE(run.code, 2);
    QVERIFY2(
        run.err.startsWith(QStringLiteral("quel: --restore needs a file.\nUsage: quel --restore BACKUP")),
        qPrintable(run.err));
}

void tst_CommandLine::everyToolSaysWhatTheReadmeSays() {
    QFile file(QStringLiteral(QUEL_README));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString readme = plain(QString::fromUtf8(file.readAll()));
    QStringList said;
    for (const app::Tool* tool : app::tools()) {
        // Every text a tool can print about itself must appear in the README word for word, blanks
        // aside.
        said << tool->usageLines() << tool->name + u' ' + tool->summary << tool->description;
        for (const app::Option& option : tool->options)
            said << option.help;
    }
    for (const app::Option& option : app::programOptions())
        said << option.help;
    for (const QString& words : said)
        QVERIFY2(readme.contains(plain(words)), qPrintable(QStringLiteral("not in the README: ") + words));
}

void tst_CommandLine::readingATool_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("said"); // on standard error, before the usage

    // Every row is a wrong command line, so each one expects code 2.
    QTest::newRow("two tools") << QStringList{"--backup", "a.bak", "--restore", "b.bak"} << 2
                               << "--backup and --restore cannot be combined.";
    QTest::newRow("a tool twice") << QStringList{"--copy-data", "a", "--copy-data", "b"} << 2
                                  << "--copy-data is given twice.";
    QTest::newRow("a shared option without its value")
        << QStringList{"--export-csv", "customers", "c.csv", "--data"} << 2 << "--data needs a file name.";
    QTest::newRow("another tool's option") << QStringList{"--export-csv", "customers", "c.csv", "--dry-run"}
                                           << 2 << "unknown argument '--dry-run'.";
    QTest::newRow("a tool named after an option")
        << QStringList{"--data", "x.mdb", "--print-pdf"} << 2 << "--print-pdf needs a report.";
    QTest::newRow("no tool") << QStringList{"--data", "x.mdb"} << 2 << "no tool is named.";
}

void tst_CommandLine::readingATool() {
    QFETCH(QStringList, arguments);
    QFETCH(int, code);
    QFETCH(QString, said);
    const Run run = runInProcess(arguments);
    QCOMPARE(run.code, code);
    // The message comes straight after "quel: ", and the usage line follows it directly.
    QVERIFY2(run.err.startsWith(QStringLiteral("quel: ") + said + QStringLiteral("\nUsage: quel ")),
             qPrintable(run.err));
    // A refused command line writes nothing to standard output.
    QCOMPARE(run.out, QString());

    // --help anywhere answers instead, however wrong the rest.
    const Run help = runInProcess(arguments + QStringList{QStringLiteral("--help")});
    const app::Tool* tool = app::toolIn(arguments);
    // The test expects --help to answer with a tool's help and code 0 when toolIn finds a tool;
    // otherwise, as in the "no tool" row, it expects code 2 and no output.
    QCOMPARE(help.code, tool ? 0 : 2);
    QCOMPARE(help.out, tool ? tool->help() : QString());
}

void tst_CommandLine::readingTheWindowsArguments() {
    QString said;
    QTextStream err(&said);
    const std::optional<app::Arguments> given =
        app::readWindowArguments({QStringLiteral("--data"), QStringLiteral("x.mdb")}, err);
    QVERIFY(given);
    QCOMPARE(given->value(app::DataOption.name), QStringLiteral("x.mdb"));
    // Three forms must each be refused with a message and the window's usage: a bare file name,
    // --data without a value, and an unknown option.
    for (const QStringList& wrong : {QStringList{"x.mdb"}, QStringList{"--data"}, QStringList{"--demo"}}) {
        said.clear();
        QVERIFY(!app::readWindowArguments(wrong, err));
        QVERIFY2(said.startsWith(QStringLiteral("quel: ")) &&
                     said.contains(QStringLiteral("Usage: quel [--data FILE]")),
                 qPrintable(said));
    }
}

QTEST_GUILESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
