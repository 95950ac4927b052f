#include "app/CommandLine.h"
#include "app/NewDataFile.h"
#include "data/Convert.h"
#include "data/Database.h"
#include "data/ProgramValues.h"
#include "data/Schema.h"
#include "data/ServerDatabase.h"
#include "data/Settings.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"
#include "support/PdfText.h"
#include "support/SqlProbe.h"
#include "support/TestDataFile.h"
#include "support/TestServer.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

// The data floor on a PostgreSQL server. QUEL_TEST_PG names a database these tests may empty
// and fill (a connection URI); without it the server cases are skipped.
namespace {

// With the fixtures on a server, QUEL_TEST_PG is that server's maintenance database, which no
// case may empty: these cases run on a spare database of their own (scripts/test.sh).
QString serverUri() {
    return testing::onServer() ? QString() : qEnvironmentVariable("QUEL_TEST_PG");
}

#define REQUIRE_SERVER()                                                                                      \
    do {                                                                                                      \
        if (serverUri().isEmpty())                                                                            \
            QSKIP("no spare PostgreSQL database to test on (QUEL_TEST_PG without QUEL_TEST_BACKEND)");        \
    } while (false)


// The columns of each of the program's tables and views, upper-cased, on either backend.
QMap<QString, QStringList> tablesOf(data::Database& db) {
    QMap<QString, QStringList> tables;
    if (db.isServer()) {
        data::Cursor c = db.query(QStringLiteral(
            "select upper(table_name), upper(column_name) from information_schema.columns "
            "where table_schema = current_schema() order by 1, ordinal_position"));
        for (; !c.eof(); c.next())
            tables[c.field(0).toString()] << c.field(1).toString();
        return tables;
    }
    for (data::Cursor t = db.query(QStringLiteral("select upper(name) from sqlite_master where type in "
                                                  "('table', 'view') and name not like 'sqlite%' order by 1"));
         !t.eof(); t.next()) {
        const QString table = t.field(0).toString();
        for (data::Cursor c = db.query(QStringLiteral("pragma table_info(%1)").arg(table)); !c.eof(); c.next())
            tables[table] << c.field(QStringLiteral("name")).toString().toUpper();
    }
    return tables;
}

// A few parties whose names differ in case, hold LIKE's own characters and sort differently
// by case, with amounts that binary fractions cannot hold and dates either side of a year's end.
void addParties(data::Database& db) {
    using data::SqlField;
    struct Party {
        const char* code;
        const char* name;
        const char* amount;
        const char* date;
    };
    const Party parties[] = {
        {"C00001", "alpha Trading", "0.10", "2025-12-31"}, {"C00002", "ALPHA trading", "0.20", "2026-01-01"},
        {"C00003", "Beta 50% Off", "0.30", "2026-06-30"},  {"C00004", "beta_50 Ltd", "1234567.89", "2026-12-31"},
        {"C00005", "[bracket]", "-0.60", "2027-01-01"},
    };
    for (const Party& p : parties) {
        QVERIFY2(db.execute(QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E) values (?, 'CU', ?)"),
                            {SqlField::text(QString::fromUtf8(p.code)), SqlField::text(QString::fromUtf8(p.name))}) == 1,
                 qPrintable(db.lastError()));
        QVERIFY2(db.execute(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, "
                                           "TMA_NET_TOTAL) values (?, 'ST', ?, ?, ?)"),
                            {SqlField::text(QStringLiteral("T") + QString::fromUtf8(p.code)),
                             SqlField::date(QString::fromUtf8(p.date)), SqlField::text(QString::fromUtf8(p.code)),
                             SqlField::text(QString::fromUtf8(p.amount))}) == 1,
                 qPrintable(db.lastError()));
    }
}

} // namespace

class tst_Server : public QObject {
    Q_OBJECT

    // A fresh, empty database for each case: whatever the last one made goes.
    std::unique_ptr<data::Database> emptyServer() {
        QString error;
        std::unique_ptr<data::Database> db = testing::emptySpareDatabase(serverUri(), &error);
        if (!db)
            qFatal("could not empty the test database %s: %s", qPrintable(serverUri()), qPrintable(error));
        return db;
    }
    // The demo data set made on the emptied database, as --new-data-file URI --demo makes it.
    static void makeDemoServer() {
        app::NewDataFileOptions options;
        options.demo = true;
        options.adminPassword = QStringLiteral("ADMINPW");
        QString error;
        if (!app::CreateDataFile(serverUri(), {}, options, &error))
            qFatal("could not make the demo database: %s", qPrintable(error));
    }

    std::unique_ptr<data::Database> madeServer() {
        emptyServer();
        QString error;
        if (!data::CreateDataFile(serverUri(), {}, QStringLiteral("hash"), {}, &error))
            qFatal("could not make the test database: %s", qPrintable(error));
        auto db = data::Database::open(serverUri(), {}, &error);
        if (!db)
            qFatal("could not open the test database: %s", qPrintable(error));
        return db;
    }

private slots:
    void cleanup() {
        data::dialect::setBackend(data::Database::Backend::File);
        data::Database::setBusyTimeoutMs(15000);
        data::Database::setWaitHook({});
        data::program().Db.reset();
        data::program().DataFilePath.clear();
    }

    // A connection the server drops is made anew for the next statement: the session's
    // settings come back, repeated statements are prepared again, and a cursor of the lost
    // connection says its rows ended with the loss instead of seeming to end early.
    void aDroppedConnectionIsMadeAgain() {
        REQUIRE_SERVER();
        std::unique_ptr<data::Database> db = emptyServer();
        const QString repeated = QStringLiteral("select ? + 1");
        // Sent again, a statement is prepared on the server.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(db->query(repeated, {data::SqlField::integer(i)}).field(0).toInteger(), i + 1);
        data::Cursor longRead = db->query(QStringLiteral("select g from generate_series(1, 5000) g"));
        QVERIFY2(longRead.ok(), qPrintable(longRead.error()));

        data::Cursor cut = db->query(QStringLiteral("select pg_terminate_backend(pg_backend_pid())"));
        QVERIFY(!cut.ok());

        QCOMPARE(testing::rows(QStringLiteral("show datestyle"), db.get()), QStringList{QStringLiteral("ISO, YMD")});
        for (int i = 0; i < 3; ++i) {
            data::Cursor c = db->query(repeated, {data::SqlField::integer(i)});
            QVERIFY2(c.ok() && !c.eof() && c.field(0).toInteger() == i + 1, qPrintable(c.error()));
        }
        QVERIFY(db->begin());
        QCOMPARE(testing::rows(QStringLiteral("select 2"), db.get()), QStringList{QStringLiteral("2")});
        QVERIFY(db->commit());

        int read = 0;
        for (; !longRead.eof() && longRead.ok(); longRead.next())
            ++read;
        QVERIFY2(read < 5000, qPrintable(QString::number(read)));
        QVERIFY(!longRead.ok());
    }

    // Which locations name a server, and what the title bar shows for one.
    void locations_data() {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tcp") << "postgresql://quel@db.example:5432/trading" << true << "trading on db.example";
        QTest::newRow("socket") << "postgresql://quel@/trading?host=/run/postgresql&port=5432" << true
                                << "trading on /run/postgresql";
        QTest::newRow("short scheme") << "postgres://h/x?sslmode=require" << true << "x on h";
        QTest::newRow("file") << "/home/a/postgresql/QuelData.mdb" << false << "";
        QTest::newRow("relative file") << "QuelData.mdb" << false << "";
    }
    void locations() {
        QFETCH(QString, location);
        QFETCH(bool, server);
        QFETCH(QString, shown);
        QCOMPARE(data::Database::isServerLocation(location), server);
        if (server)
            QCOMPARE(data::AbsoluteLocation(location), location); // never made a path
        else
            QVERIFY(QFileInfo(data::AbsoluteLocation(location)).isAbsolute());
        if (server)
            QCOMPARE(data::ServerDatabase::describe(location), shown);
    }

    // Only question marks outside literals, quoted names and comments become numbered values.
    void placeholdersAreNumbered() {
        QCOMPARE(data::ServerDatabase::numberedPlaceholders(
                     QStringLiteral("select '?', \"a?\" from T where A = ? and B in (?, ?) -- why?\nand C = ?")),
                 QStringLiteral("select '?', \"a?\" from T where A = $1 and B in ($2, $3) -- why?\nand C = $4"));
        QCOMPARE(data::ServerDatabase::numberedPlaceholders(QStringLiteral("select 'it''s ?', ?")),
                 QStringLiteral("select 'it''s ?', $1"));
    }

    // The server's schema is made from the file's: the same tables and views with the same
    // columns, the server's stock rows numbered as the file's engine numbers every row.
    void bothBackendsHaveTheSameTables() {
        REQUIRE_SERVER();
        testing::TestDataFile file;
        auto fileDb = file.openSecond();
        auto server = madeServer();
        QMap<QString, QStringList> serverTables = tablesOf(*server);
        QVERIFY(serverTables[QStringLiteral("CURRENT_BALANCE")].removeOne(QStringLiteral("ROWID")));
        const QMap<QString, QStringList> fileTables = tablesOf(*fileDb);
        QCOMPARE(serverTables.keys(), fileTables.keys());
        for (const QString& table : fileTables.keys())
            QCOMPARE(serverTables[table], fileTables[table]);
        // What a refused delete names as still using a row is read from either catalogue alike.
        for (const char* table : {"COMPANY", "PRODUCT", "WAREHOUSE"})
            QCOMPARE(data::ReferencesTo(QLatin1String(table), server.get()),
                     data::ReferencesTo(QLatin1String(table), fileDb.get()));
        QVERIFY(data::ReferencesTo(QStringLiteral("company"), server.get())
                    .contains(qMakePair(QStringLiteral("TRANS_MASTER"), QStringLiteral("COM_CODE"))));
        QCOMPARE(testing::rows(QStringLiteral("select SYS_ID, SYS_VALUE from SYS_PARAM order by SYS_ID"), server.get()),
                 testing::rows(QStringLiteral("select SYS_ID, SYS_VALUE from SYS_PARAM order by SYS_ID"), fileDb.get()));
    }

    // The demo data set made on a server holds what the demo data file holds: the documents'
    // saves, stock postings and schedules run the same statements on both.
    void demoDataIsTheSame() {
        REQUIRE_SERVER();
        testing::TestDataFile file(true);
        auto fileDb = file.openSecond();
        emptyServer();
        makeDemoServer();
        QString openError;
        auto server = data::Database::open(serverUri(), {}, &openError);
        QVERIFY2(server, qPrintable(openError));
        const QStringList statements = {
            QStringLiteral("select TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_NET_TOTAL, TMA_STAMP from TRANS_MASTER "
                           "order by TMA_CODE"),
            QStringLiteral("select TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_SUB_TOTAL from TRANS_ITEM "
                           "order by TMA_CODE, TIT_SEQ_NO"),
            QStringLiteral("select * from TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO"),
            QStringLiteral("select PMA_CODE, PMA_TYPE, PMA_DATE, COM_CODE, PMA_TOTAL from PAYMENT_MASTER order by PMA_CODE"),
            QStringLiteral("select PRO_CODE, WAR_CODE, CBA_QTY from CURRENT_BALANCE order by PRO_CODE, WAR_CODE"),
            QStringLiteral("select * from PRODUCT order by PRO_CODE"),
            QStringLiteral("select * from COMPANY order by COM_CODE"),
            QStringLiteral("select * from PEOPLE order by COM_CODE, PEO_SEQ_NO"),
            QStringLiteral("select SYS_ID, SYS_VALUE from SYS_PARAM order by SYS_ID"),
            QStringLiteral("select * from TRANS_PAYMENT_ITEM_QRY order by TMA_CODE, TPA_SEQ_NO"),
            QStringLiteral("select * from PRODUCT_MOVEMENT_QRY order by pro_code, tma_date, tma_code, tit_seq_no"),
        };
        for (const QString& sql : statements) {
            const QStringList onFile = testing::rows(sql, fileDb.get());
            QVERIFY2(onFile.size() > 1, qPrintable(sql));
            QCOMPARE(testing::rows(sql, server.get()), onFile);
        }
    }

    // The demo data printed from a server reads as printed from the demo file: the printouts'
    // and reports' statements mean the same on both engines (ordering, sums, whole-number sums).
    void demoPrintsTheSame() {
        REQUIRE_SERVER();
        testing::TestDataFile file(true);
        emptyServer();
        makeDemoServer();

        QTemporaryDir dir;
        auto print = [&](const QString& location, const QStringList& what, const QString& name) {
            data::DisconnectDatabase();
            data::ProgramValues& p = data::program();
            p.DataPassword = location == serverUri() ? QString() : file.password();
            QString out, err;
            QTextStream o(&out), e(&err);
            const QString pdf = dir.filePath(name);
            const int code = app::runTool(
                QStringList{QStringLiteral("--print-pdf")} + what +
                    QStringList{QStringLiteral("--out"), pdf, QStringLiteral("--data"), location},
                o, e);
            data::DisconnectDatabase();
            e.flush();
            return code == 0 ? testing::pdfText(pdf) : QStringLiteral("refused: ") + err;
        };
        const QList<QStringList> printouts = {
            {QStringLiteral("rptQuotation"), QStringLiteral("QT000001")},
            {QStringLiteral("rptInvoice"), QStringLiteral("ST000001"), QStringLiteral("1")},
            {QStringLiteral("rptReceipt"), QStringLiteral("SP000001")},
            {QStringLiteral("CUSTOMER_MONTHLY_STATEMENT")},
            {QStringLiteral("VENDOR_MONTHLY_STATEMENT")},
            {QStringLiteral("CUSTOMER_PRODUCT_SUMMARY")},
            {QStringLiteral("CUSTOMER_BALANCE_REPORT")},
            {QStringLiteral("SALES_STATISTIC_REPORT")},
            {QStringLiteral("PURCHASE_STATISTIC_REPORT")},
            {QStringLiteral("INVENTORY_DETAIL_REPORT")},
            {QStringLiteral("REORDER_ALERT_REPORT")},
            {QStringLiteral("PRODUCT_MOVEMENT_REPORT")},
        };
        for (const QStringList& what : printouts) {
            const QString onFile = print(file.path(), what, what.first() + QStringLiteral("-file.pdf"));
            QVERIFY2(!onFile.trimmed().isEmpty() && !onFile.startsWith(QStringLiteral("refused")),
                     qPrintable(what.first() + QLatin1Char(' ') + onFile));
            QCOMPARE(print(serverUri(), what, what.first() + QStringLiteral("-server.pdf")), onFile);
        }
    }

    // A database that already holds the program's tables is refused and left as it was; one
    // that is reachable but empty is no data file to open.
    void makingRefusesADatabaseInUse() {
        REQUIRE_SERVER();
        emptyServer();
        QString error;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: .*sys_param")));
        QVERIFY(!data::Database::open(serverUri(), {}, &error));
        QVERIFY2(error.contains(QStringLiteral("is not a data file of this program")), qPrintable(error));

        auto db = madeServer();
        QVERIFY(db->execute(QStringLiteral("update SYS_PARAM set SYS_VALUE = 'kept' where SYS_ID = 'CORP_NAME'")) == 1);
        QVERIFY(!data::CreateDataFile(serverUri(), {}, QStringLiteral("hash"), {}, &error));
        QVERIFY2(error.contains(QStringLiteral("already holds")), qPrintable(error));
        QCOMPARE(testing::rows(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID = 'CORP_NAME'"), db.get()),
                 QStringList{QStringLiteral("kept")});
    }

    // A failure while making leaves the database as empty as it was.
    void aFailedMakeLeavesNothing() {
        REQUIRE_SERVER();
        auto db = emptyServer();
        QString error;
        const auto refuse = [](data::DataFileWriter& w) { w.run(QStringLiteral("insert into NO_TABLE values (1)")); };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: .*no_table")));
        QVERIFY(!data::CreateDataFile(serverUri(), {}, QStringLiteral("hash"), refuse, &error));
        QVERIFY2(error.contains(QStringLiteral("no_table")), qPrintable(error));
        QCOMPARE(testing::rows(QStringLiteral("select count(*) from information_schema.tables where table_schema = "
                                            "current_schema()"), db.get()),
                 QStringList{QStringLiteral("0")});
    }

    // The same statements, built by the dialect helpers for each engine, give the same rows.
    void dialectCases_data() {
        QTest::addColumn<QString>("helper");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("columns");
        const QString code = QStringLiteral("COM_CODE");
        QTest::newRow("equality ignores case") << "exact" << "Alpha TRADING" << code << code;
        QTest::newRow("prefix ignores case") << "prefix" << "BETA" << code << code;
        QTest::newRow("prefix with underscore") << "prefix" << "beta_" << code << code;
        QTest::newRow("like percent literal") << "contains" << "50%" << code << code;
        QTest::newRow("like underscore literal") << "contains" << "a_5" << code << code;
        QTest::newRow("like bracket literal") << "contains" << "[b" << code << code;
        QTest::newRow("order ignores case") << "" << "" << "COM_DESC_E, COM_CODE" << "COM_DESC_E";
        QTest::newRow("descending") << "" << "" << "COM_DESC_E desc, COM_CODE" << code;
    }
    void dialectCases() {
        REQUIRE_SERVER();
        QFETCH(QString, helper);
        QFETCH(QString, text);
        QFETCH(QString, order);
        QFETCH(QString, columns);
        const auto statement = [&] {
            const QString column = QStringLiteral("COM_DESC_E");
            const QString where = helper == QLatin1String("exact")      ? data::SqlExact(column, text)
                                  : helper == QLatin1String("prefix")   ? data::SqlPrefix(column, text)
                                  : helper == QLatin1String("contains") ? data::SqlContains(column, text)
                                                                        : QStringLiteral("1 = 1");
            return QStringLiteral("select %1 from COMPANY where %2 order by %3").arg(columns, where, order);
        };
        testing::TestDataFile file;
        auto fileDb = file.openSecond();
        auto server = madeServer();
        addParties(*fileDb);
        addParties(*server);
        const QStringList onFile = testing::rows(statement(), fileDb.get());
        QVERIFY2(!onFile.isEmpty(), qPrintable(statement()));
        data::dialect::Scope speaking(data::Database::Backend::Server);
        QCOMPARE(testing::rows(statement(), server.get()), onFile);
    }

    // Money sums are exact, dates compare with ISO literals and come back as ISO dates, and
    // "now" is a date and time on both.
    void numbersAndDates() {
        REQUIRE_SERVER();
        testing::TestDataFile file;
        auto fileDb = file.openSecond();
        auto server = madeServer();
        addParties(*fileDb);
        addParties(*server);
        const QStringList statements = {
            QStringLiteral("select sum(cast(round(TMA_NET_TOTAL * 10000) as bigint)) from TRANS_MASTER where "
                           "TMA_DATE between '2026-01-01' and '2026-12-31'"),
            QStringLiteral("select TMA_CODE, TMA_DATE from TRANS_MASTER where TMA_DATE >= '2026-12-31' order by "
                           "TMA_DATE"),
            QStringLiteral("select count(*) from TRANS_MASTER where TMA_NET_TOTAL = 0.3"),
            QStringLiteral("select min(TMA_DATE), max(TMA_NET_TOTAL) from TRANS_MASTER"),
        };
        for (const QString& sql : statements)
            QCOMPARE(testing::rows(sql, server.get()), testing::rows(sql, fileDb.get()));
        QCOMPARE(testing::rows(statements[0], server.get()), QStringList{QStringLiteral("12345683900")});

        data::Cursor date = server->query(QStringLiteral("select TMA_DATE from TRANS_MASTER where TMA_CODE = 'TC00001'"));
        QCOMPARE(date.field(0).kind(), data::SqlField::Kind::Date);
        QCOMPARE(date.field(0).toString(), QStringLiteral("2025-12-31"));

        data::dialect::Scope speaking(data::Database::Backend::Server);
        data::Cursor now = server->query(QStringLiteral("select ") + data::SqlNow());
        QVERIFY(QDateTime::fromString(now.field(0).toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    }

    // A text with a NUL in it: the statement still says what it means; the server keeps the
    // text around the NUL, which it cannot store.
    void nulInText() {
        REQUIRE_SERVER();
        auto server = madeServer();
        data::dialect::Scope speaking(data::Database::Backend::Server);
        const QString typed = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b' or '1'='1");
        QCOMPARE(server->execute(QStringLiteral("update SYS_PARAM set SYS_VALUE = %1 where SYS_ID = 'CORP_NAME'")
                                     .arg(data::SqlText(typed))),
                 1);
        QCOMPARE(server->execute(QStringLiteral("update SYS_PARAM set SYS_VALUE = ? where SYS_ID = 'CORP_FAX'"),
                                 {data::SqlField::text(typed)}),
                 1);
        QCOMPARE(testing::rows(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID in ('CORP_NAME', "
                                                "'CORP_FAX') order by SYS_ID"), server.get()),
                 QStringList(2, QStringLiteral("ab' or '1'='1")));
    }

    // Bound values of every kind go in as they are and come back with the kind the file gives.
    void boundValues() {
        REQUIRE_SERVER();
        auto server = madeServer();
        using data::SqlField;
        QCOMPARE(server->execute(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_UNIT_PRICE, "
                                                "PRO_SAFE_QTY, PRO_ENABLED) values (?, ?, ?, ?, ?)"),
                                 {SqlField::text(QStringLiteral("P'1")), SqlField::null(), SqlField::real(0.1),
                                  SqlField::integer(7), SqlField::text(QStringLiteral("1"))}),
                 1);
        data::Cursor c = server->query(
            QStringLiteral("select PRO_CODE, PRO_DESC, PRO_UNIT_PRICE, PRO_SAFE_QTY, '?' from PRODUCT where PRO_CODE = ?"),
            {SqlField::text(QStringLiteral("p'1"))});
        QVERIFY2(!c.eof(), qPrintable(c.error()));
        QCOMPARE(c.field(0).toString(), QStringLiteral("P'1"));
        QVERIFY(c.field(1).isNull());
        QCOMPARE(c.field(2).kind(), SqlField::Kind::Real);
        QCOMPARE(c.field(2).toReal(), 0.1);
        QCOMPARE(c.field(3).kind(), SqlField::Kind::Integer);
        QCOMPARE(c.field(3).toInteger(), qint64(7));
        QCOMPARE(c.field(4).toString(), QStringLiteral("?"));
        QCOMPARE(c.field(QStringLiteral("pro_code")).toString(), QStringLiteral("P'1"));
    }

    // A long select comes a helping at a time, and other statements run while it is open,
    // inside a transaction and outside one.
    void longSelectsStreamBesideOthers() {
        REQUIRE_SERVER();
        auto server = madeServer();
        QVERIFY(server->execute(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) select 'K' || "
                                               "lpad(n::text, 5, '0'), 'n' || n from generate_series(1, 5000) n")) ==
                5000);
        for (const bool inTransaction : {false, true}) {
            if (inTransaction)
                QVERIFY(server->begin());
            int rows = 0;
            qint64 sum = 0;
            for (data::Cursor c = server->query(QStringLiteral("select CAT_CODE from CATEGORY where CAT_CODE like "
                                                               "'K%' order by CAT_CODE"));
                 !c.eof(); c.next()) {
                ++rows;
                if (rows % 1000 == 0) {
                    data::Cursor inner = server->query(QStringLiteral("select count(*) from CATEGORY"));
                    sum += inner.field(0).toInteger();
                    QVERIFY(server->execute(QStringLiteral("update SYS_PARAM set SYS_VALUE = ? where SYS_ID = "
                                                           "'CORP_TEL'"),
                                            {data::SqlField::integer(rows)}) == 1);
                }
            }
            QCOMPARE(rows, 5000);
            QCOMPARE(sum, qint64(5 * 5001));
            if (inTransaction)
                QVERIFY(server->commit());
        }
        // A cursor left half read across its transaction's end troubles neither the next
        // transaction nor the statements after it.
        QVERIFY(server->begin());
        auto halfRead = std::make_unique<data::Cursor>(server->query(QStringLiteral("select CAT_CODE from CATEGORY")));
        QVERIFY(!halfRead->eof());
        QVERIFY(server->commit());
        QVERIFY(server->begin());
        halfRead.reset();
        QCOMPARE(server->execute(QStringLiteral("delete from CATEGORY where CAT_CODE = 'K00001'")), 1);
        QVERIFY(server->commit());
        QCOMPARE(testing::rows(QStringLiteral("select count(*) from CATEGORY"), server.get()), QStringList{QStringLiteral("5000")});
    }

    // A duplicate key and a missing reference are refusals of the data; inside a transaction
    // they end neither it nor what it did before.
    void refusalsKeepTheTransaction() {
        REQUIRE_SERVER();
        auto server = madeServer();
        QVERIFY(server->begin());
        QCOMPARE(server->execute(QStringLiteral("insert into CATEGORY (CAT_CODE) values ('NEW')")), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: .*duplicate key")));
        QCOMPARE(server->execute(QStringLiteral("insert into CATEGORY (CAT_CODE) values ('new')")), -1);
        QCOMPARE(server->lastFault().kind, data::EngineFault::Kind::Refused);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: .*foreign key")));
        QCOMPARE(server->execute(QStringLiteral("insert into PEOPLE (COM_CODE, PEO_SEQ_NO) values ('NOBODY', '1')")),
                 -1);
        QCOMPARE(server->lastFault().kind, data::EngineFault::Kind::Refused);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: .*division by zero")));
        QVERIFY(!server->query(QStringLiteral("select 1 / (count(*) - count(*)) from CATEGORY")).ok());
        QCOMPARE(server->execute(QStringLiteral("update CATEGORY set CAT_DESC = 'x' where CAT_CODE = 'new'")), 1);
        QVERIFY(server->commit());
        QCOMPARE(testing::rows(QStringLiteral("select CAT_CODE, CAT_DESC from CATEGORY where CAT_CODE = 'NEW'"), server.get()),
                 QStringList{QStringLiteral("NEW|x")});
    }

    // A second writer waits for the first at begin(), keeping windows painted, and gives up as
    // busy with the file's message once the wait is over; the first one's work is untouched.
    void aHeldWriteLockIsBusy() {
        REQUIRE_SERVER();
        auto first = madeServer();
        QString error;
        auto second = data::Database::open(serverUri(), {}, &error);
        QVERIFY2(second, qPrintable(error));
        QVERIFY(first->begin());
        QCOMPARE(first->execute(QStringLiteral("update SYS_PARAM set SYS_VALUE = '1' where SYS_ID = 'CORP_TEL'")), 1);

        data::Database::setBusyTimeoutMs(300);
        int waits = 0;
        data::Database::setWaitHook([&waits] { ++waits; });
        QElapsedTimer waited;
        waited.start();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused: database is locked")));
        QVERIFY(!second->begin());
        QVERIFY(waited.elapsed() >= 250);
        QVERIFY(second->lastErrorWasBusy());
        QCOMPARE(second->lastError(), QStringLiteral("database is locked"));
        QVERIFY(waits > 0);
        QVERIFY(!second->inTransaction());

        // A reader is not held up, and sees what is committed.
        QCOMPARE(testing::rows(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID = 'CORP_TEL'"), second.get()),
                 QStringList{QStringLiteral("2511 3388")});
        QVERIFY(first->commit());
        QVERIFY(second->begin());
        QVERIFY(second->rollback());
    }

    // The program's connection names a server by its URI: no mark, the title shows the
    // database, the dialect follows, and a failure reads as for a file.
    void connectingTheProgram() {
        REQUIRE_SERVER();
        madeServer();
        data::program().DataFilePath = serverUri();
        QString failure;
        QVERIFY2(data::ConnectDatabase(&failure), qPrintable(failure));
        QCOMPARE(data::program().DataFileName, data::ServerDatabase::describe(serverUri()));
        QCOMPARE(data::dialect::backend(), data::Database::Backend::Server);
        QCOMPARE(data::GetParam(QStringLiteral("corp_tel")), QStringLiteral("2511 3388"));
        data::DisconnectDatabase();

        QUrl missing(serverUri());
        missing.setPath(QStringLiteral("/quel_no_such_database"));
        data::program().DataFilePath = missing.toString();
        QVERIFY(!data::ConnectDatabase(&failure));
        QVERIFY2(failure.startsWith(QStringLiteral("Connect database failed - ")), qPrintable(failure));
        QVERIFY2(failure.contains(QStringLiteral("quel_no_such_database")), qPrintable(failure));
    }
};

QTEST_MAIN(tst_Server)
#include "tst_Server.moc"
