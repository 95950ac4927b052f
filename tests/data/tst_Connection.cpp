#include "data/Database.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "support/TestDataFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The data floor on its own: no window, no prompt service; what it reports goes up as results,
// through the error reporter and to the log.
class tst_Connection : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        data::setErrorReporter({});
        data::program().Db.reset();
        data::program().DataFilePath.clear();
        data::program().DataPassword.clear();
    }

    // An empty file opens as an empty database: without this program's tables it is no data file.
    void anEmptyFileIsRefused() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Empty.mdb"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();

        QString error;
        QVERIFY(!data::Database::open(path, QStringLiteral("k"), &error));
        QVERIFY2(error.contains(QStringLiteral("not a data file")), qPrintable(error));

        data::program().DataFilePath = path;
        data::program().DataPassword = QStringLiteral("k");
        QString failure;
        QVERIFY(!data::ConnectDatabase(&failure));
        QVERIFY2(failure.startsWith(QStringLiteral("Connect database failed - ")), qPrintable(failure));
        QVERIFY(!data::program().Db);
        QCOMPARE(QFileInfo(path).size(), qint64(0)); // opening wrote nothing
    }

    // A refused statement is logged for developers with its literals blanked; only a statement
    // run with showError reaches the reporter that shows users the engine's text.
    void refusalsAreLoggedAndReported() {
        testing::TestDataFile file;
        file.connectProgram();
        QStringList reported;
        data::setErrorReporter([&reported](const QString& text) { reported.append(text); });

        // The engine's words, and nothing of the statement's values (a server's text would quote
        // its line).
        const QString refusal = data::program().Db->isServer()
                                    ? QStringLiteral("ERROR:  relation \"no_table\" does not exist")
                                    : QStringLiteral("no such table: NO_TABLE");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^refused: ") + refusal +
                                                              QStringLiteral(" in update NO_TABLE "
                                                                             "set X='\\?' where Y='\\?'$")));
        QCOMPARE(data::ExecuteSql(QStringLiteral("update NO_TABLE set X='secret' where Y='it''s'"), true), 0);
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported.first().contains(QStringLiteral("NO_TABLE"), Qt::CaseInsensitive));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: .*NO_TABLE")));
        QCOMPARE(data::ExecuteSql(QStringLiteral("update NO_TABLE set X=1")), 0);
        QCOMPARE(reported.size(), 1); // without showError nobody is told but the log
    }

    // Execute tells a refusal from a statement that matched nothing, which ExecuteSql cannot.
    void executeTellsRefusedFromNothing() {
        testing::TestDataFile file;
        file.connectProgram();
        const data::Executed nothing =
            data::Execute(QStringLiteral("update SYS_PARAM set SYS_VALUE = 'x' where SYS_ID = 'NONE'"));
        QVERIFY(nothing.ok());
        QCOMPARE(nothing.rows, 0);
        QVERIFY(!nothing.changed());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: .*NO_TABLE")));
        const data::Executed refused = data::Execute(QStringLiteral("delete from NO_TABLE"));
        QVERIFY(!refused.ok());
        QCOMPARE(refused.fault.kind, data::EngineFault::Kind::Refused);
        QVERIFY(refused.fault.text.contains(QStringLiteral("NO_TABLE")));
    }

    void literalsAreBlankedInTheLog_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("logged");
        QTest::newRow("plain") << "select 1"
                               << "select 1";
        QTest::newRow("literals") << "insert into T values('a', 2, 'b')"
                                  << "insert into T values('?', 2, '?')";
        QTest::newRow("doubled quote") << "where P = 'it''s' and Q = ''"
                                       << "where P = '?' and Q = '?'";
        QTest::newRow("unterminated") << "where P = 'abc"
                                      << "where P = '?'";
    }

    void literalsAreBlankedInTheLog() {
        QFETCH(QString, sql);
        QFETCH(QString, logged);
        QCOMPARE(data::RedactedSql(sql), logged);
    }
};

QTEST_MAIN(tst_Connection)
#include "tst_Connection.moc"
