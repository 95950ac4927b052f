/*
 * Checks the data file a new company starts from: its tables and views, its encryption on disk,
 * its starting rows and administrator, how passwords are hashed and checked, which new files are
 * refused, the keys and references its tables enforce, the rows its two views return, and the
 * consistency of the demo data set. Most cases make their own TestDataFile, open it through
 * openFile and read it with rows and scalar. These flatten each result to "|"-joined texts, so it
 * can be compared directly with an expected list. Only the constraints case shares one file across
 * its data rows; it keeps that file in members, released by cleanupTestCase, and isolates each row
 * in a rolled-back transaction.
 */
#include "data/Database.h"
#include "data/Money.h"
#include "app/NewDataFile.h"
#include "security/PasswordHash.h"
#include "support/TestDataFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using data::Database;
using data::Money;
using testing::TestDataFile;

namespace {

// Each row of a result as its columns' stored texts joined by "|".
QStringList rows(Database& db, const QString& sql) {
    // A failed query only logs a warning. The list that results then fails the caller's
    // comparison, with the statement and its error in the log.
    data::Cursor c = db.query(sql);
    if (!c.ok())
        qWarning("%s: %s", qPrintable(sql), qPrintable(c.error()));
    QStringList result;
    for (; !c.eof(); c.next()) {
        QStringList columns;
        for (int i = 0; i < c.fieldCount(); ++i)
            columns << c.field(i).toString();
        result << columns.join(QLatin1Char('|'));
    }
    return result;
}

QString scalar(Database& db, const QString& sql) {
    const QStringList all = rows(db, sql);
    // "<no row>" can never equal an expected count or value, so a query that finds nothing fails
    // the comparison instead of passing as an empty text.
    return all.isEmpty() ? QStringLiteral("<no row>") : all.first();
}

std::unique_ptr<Database> openFile(const TestDataFile& file) {
    // Opens the test file as a second Database, owned by the caller.
    return file.openSecond();
}

bool runAll(Database& db, const QStringList& statements) {
    for (const QString& sql : statements) {
        // Stops at the first statement that execute reports as failed with a negative count. It
        // logs that statement with the engine's error and returns false, leaving every earlier
        // statement applied.
        if (db.execute(sql) < 0) {
            qWarning("%s: %s", qPrintable(sql), qPrintable(db.lastError()));
            return false;
        }
    }
    return true;
}

} // namespace

// The data tables keep one row a line.
// clang-format off
class tst_Schema : public QObject {
    Q_OBJECT

private slots:
    void tablesAndViews();
    void encryptedOnDisk();
    void startingRows();
    void adminUserAndCase();
    void verifyPassword_data();
    void verifyPassword();
    void generatedAdminPassword();
    void refusedFiles();
    void constraints_data();
    void constraints();
    void savedQueries();
    void demoDataSet();
    void cleanupTestCase() {
        // The connection is released before the file it was opened on.
        m_constraintDb.reset();
        m_constraintFile.reset();
    }

private:
    // Made by the first constraints row and shared by all later rows.
    std::unique_ptr<TestDataFile> m_constraintFile;
    // Open on m_constraintFile, holding the fixture rows that constraints inserts.
    std::unique_ptr<Database> m_constraintDb;
};

void tst_Schema::tablesAndViews() {
    TestDataFile file;
    auto db = openFile(file);
    // The server lists tables through information_schema, upper-cases their names and maps its
    // table type to view or table. The file lists them from sqlite_master, without SQLite's own
    // sqlite_ tables. Both sort by type and then name, so one expected list serves either engine.
    QCOMPARE(rows(*db, db->isServer() ? "select case table_type when 'VIEW' then 'view' else 'table' end, "
                                        "upper(table_name) from information_schema.tables where table_schema = "
                                        "current_schema() order by 1, 2"
                                      : "select type, name from sqlite_master where type in ('table', 'view') "
                                        "and name not like 'sqlite_%' order by type, name"),
             QStringList({"table|CATEGORY", "table|COMPANY", "table|COUNTRY", "table|CURRENCY_RATE",
                          "table|CURRENT_BALANCE", "table|PAYMENT_MASTER", "table|PAY_METHOD", "table|PAY_TERM",
                          "table|PEOPLE", "table|PRODUCT", "table|SYS_PARAM", "table|TRANS_ITEM",
                          "table|TRANS_MASTER", "table|TRANS_PAYMENT_ITEM", "table|USER_MASTER", "table|VIP",
                          "table|WAREHOUSE", "view|PRODUCT_MOVEMENT_QRY", "view|TRANS_PAYMENT_ITEM_QRY"}));
    // The file is analysed when made, so the first queries get index plans.
    if (!db->isServer())
        QVERIFY(scalar(*db, "select count(*) from sqlite_master where name = 'sqlite_stat1'") == "1");
}

void tst_Schema::encryptedOnDisk() {
    QUEL_FILE_ONLY("the file's encryption");
    TestDataFile file;
    QFile raw(file.path());
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The file must hold more than 4096 bytes, so the searches below cover more than a header.
    QVERIFY(bytes.size() > 4096);
    // A plain SQLite file starts with this header; the encrypted file must not.
    QVERIFY(!bytes.startsWith("SQLite format 3"));
    // None of these texts may appear in clear: a table name, the administrator's name, the company
    // name or the password hash prefix.
    for (const char* clear : {"USER_MASTER", "Administrator", "Quelmara Trading", "$argon2id$"})
        QVERIFY2(!bytes.contains(clear), clear);

    QString error;
    // A wrong key is refused with the engine's "not a database" message, and an empty key is
    // refused as well.
    QVERIFY(!Database::open(file.path(), QStringLiteral("wrong-key"), &error));
    QVERIFY2(error.contains("not a database"), qPrintable(error));
    QVERIFY(!Database::open(file.path(), QString(), &error));

    // The sqlite3 command at this path is a second reader that has no key. The rest of the case is
    // skipped when the command is absent.
    const QString cli = QStringLiteral("/usr/bin/sqlite3");
    if (!QFile::exists(cli))
        QSKIP("no sqlite3 command to try a plain open with");
    QProcess plain;
    plain.start(cli, {file.path(), "select count(*) from sqlite_master;"});
    // Waits up to 10 seconds; the command must then fail and say the file is not a database.
    QVERIFY(plain.waitForFinished(10000));
    QVERIFY(plain.exitCode() != 0);
    QVERIFY2(plain.readAllStandardError().contains("not a database"), "a plain SQLite read the file");
}

void tst_Schema::startingRows() {
    TestDataFile file;
    auto db = openFile(file);
    const QStringList expected = {
        "AD_CODE|000000", "CORP_ADDR1|Unit 1203, 12/F, Harbour Centre", "CORP_ADDR2|25 Harbour Road, Wan Chai",
        "CORP_ADDR3|Hong Kong", "CORP_FAX|2511 3399", "CORP_NAME|Quelmara Trading Co.", "CORP_TEL|2511 3388",
        "CU_CODE|00000", "DEFAULT_PASSWORD|CHANGEME", "LANGUAGE|ENGLISH", "PO_CODE|000000", "PP_CODE|000000",
        "PR_CODE|000000", "PRODUCT_CODE|000000", "PT_CODE|000000", "QT_CODE|000000", "SC_CODE|000000",
        "SP_CODE|000000", "SR_CODE|000000", "ST_CODE|000000", "VE_CODE|00000", "VIP_CODE|00000"};
    // The parameters in SYS_ID order are the company's details, the language, the default password
    // and each code series starting at zeros. CU_CODE, VE_CODE and VIP_CODE have five digits; the
    // rest have six.
    QCOMPARE(rows(*db, "select SYS_ID, SYS_VALUE from SYS_PARAM order by SYS_ID"), expected);

    // One usable row in each code table, nothing else.
    QCOMPARE(rows(*db, "select WAR_CODE, WAR_DESC from WAREHOUSE"), QStringList{"HK1|Main Warehouse"});
    QCOMPARE(rows(*db, "select CAT_CODE, CAT_DESC from CATEGORY"), QStringList{"0001|General"});
    QCOMPARE(rows(*db, "select CUR_CODE, CUR_RATE from CURRENCY_RATE"), QStringList{"HKD|1"});
    for (const char* table : {"COUNTRY", "PAY_METHOD", "PAY_TERM"})
        QVERIFY2(scalar(*db, QStringLiteral("select count(*) from %1").arg(table)) == "1", table);
    // Every table of trading data starts empty.
    for (const char* table : {"COMPANY", "PEOPLE", "PRODUCT", "CURRENT_BALANCE", "TRANS_MASTER", "TRANS_ITEM",
                              "TRANS_PAYMENT_ITEM", "PAYMENT_MASTER", "VIP"})
        QVERIFY2(scalar(*db, QStringLiteral("select count(*) from %1").arg(table)) == "0", table);
}

void tst_Schema::adminUserAndCase() {
    TestDataFile file;
    auto db = openFile(file);
    // Looked up as the login does, in whatever case it was typed: text ignores case.
    data::Cursor admin = db->query("select * from USER_MASTER where USR_CODE = 'admin'");
    QVERIFY(!admin.eof());
    // The row found with 'admin' holds ADMIN. This shows that the comparison ignores case, not
    // that the stored text does.
    QCOMPARE(admin.field("USR_CODE").toString(), QStringLiteral("ADMIN"));
    QCOMPARE(admin.field("USR_NAME").toString(), QStringLiteral("Administrator"));
    QCOMPARE(admin.field("USR_STAMP").toString(), QStringLiteral("0"));
    // Rights USR_RIGHT01 to USR_RIGHT12, numbered with two digits, are all granted with "1".
    for (int n = 1; n <= 12; ++n)
        QCOMPARE(admin.field(QStringLiteral("USR_RIGHT%1").arg(n, 2, 10, QLatin1Char('0'))).toString(),
                 QStringLiteral("1"));

    const QString stored = admin.field("USR_PASSWORD").toString();
    // The password is stored only as an argon2id hash, never as its clear text in either case.
    QVERIFY2(stored.startsWith("$argon2id$"), qPrintable(stored));
    QVERIFY(!stored.contains("ADMINPW", Qt::CaseInsensitive));
    // The check itself is case-sensitive on the typed text. "adminPW" passes only once
    // upper-cased, as callers do, and the shorter "ADMINP" fails.
    QVERIFY(security::VerifyPassword(stored, "ADMINPW"));
    QVERIFY(security::VerifyPassword(stored, QStringLiteral("adminPW").toUpper()));
    QVERIFY(!security::VerifyPassword(stored, "ADMINP"));

    // SYS_ID, LIKE and CAT_DESC comparisons ignore case too: 'corp_name' finds CORP_NAME and
    // 'GENERAL' finds General.
    QCOMPARE(scalar(*db, "select SYS_VALUE from SYS_PARAM where SYS_ID = 'corp_name'"),
             QStringLiteral("Quelmara Trading Co."));
    QCOMPARE(scalar(*db, "select count(*) from USER_MASTER where USR_CODE like 'adm%'"), QStringLiteral("1"));
    QCOMPARE(scalar(*db, "select CAT_CODE from CATEGORY where CAT_DESC = 'GENERAL'"), QStringLiteral("0001"));
}

void tst_Schema::verifyPassword_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");

    // Two fresh hashes, of SECRET and of the empty text, serve every row that needs a hash; the
    // other rows store texts that are no hash.
    const QString hash = security::HashPassword("SECRET");
    const QString emptyHash = security::HashPassword(QString());
    QTest::newRow("hash, same text") << hash << "SECRET" << true;
    QTest::newRow("hash, other case") << hash << "secret" << false; // callers upper-case
    QTest::newRow("hash, other text") << hash << "SECRET2" << false;
    QTest::newRow("hash, empty") << hash << "" << false;
    // Blanks around a stored hash are ignored.
    QTest::newRow("hash with blanks around") << "  " + hash + " " << "SECRET" << true;
    QTest::newRow("hash cut short") << hash.left(hash.size() - 4) << "SECRET" << false;
    // A null or blank stored value counts as no password: only an empty typed text matches it.
    QTest::newRow("null is the empty password") << QString() << "" << true;
    QTest::newRow("null, something typed") << QString() << "SECRET" << false;
    QTest::newRow("blank is the empty password") << "   " << "" << true;
    // A stored clear text is never compared as text, so typing it does not match.
    QTest::newRow("clear text never matches") << "SECRET" << "SECRET" << false;
    // Only argon2id is accepted; this argon2i string fails whatever it holds.
    QTest::newRow("argon2i is not accepted") << "$argon2i$v=19$m=32,t=2,p=1$c29tZXNhbHQ$aGFzaA" << "SECRET"
                                             << false;
    QTest::newRow("hashed empty, empty") << emptyHash << "" << true;
    QTest::newRow("hashed empty, something") << emptyHash << "X" << false;
}

void tst_Schema::verifyPassword() {
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    QCOMPARE(security::VerifyPassword(stored, typed), matches);
}

void tst_Schema::generatedAdminPassword() {
    QTemporaryDir dir;
    QStringList passwords;
    // Each of the two files is made with default options, so CreateDataFile generates its
    // administrator password and returns it in options.adminPassword.
    for (const char* name : {"a.mdb", "b.mdb"}) {
        app::NewDataFileOptions options; // no password: one is made
        QString error;
        QVERIFY2(app::CreateDataFile(dir.filePath(name), "k", options, &error), qPrintable(error));
        const QString password = options.adminPassword;
        // The length is exactly MaxPasswordLength, and every character must be one of the listed
        // capitals and digits.
        QCOMPARE(password.size(), security::MaxPasswordLength); // the login box takes no more
        for (QChar c : password)
            QVERIFY2(QStringLiteral("ABCDEFGHJKMNPQRSTUVWXYZ23456789").contains(c), qPrintable(password));
        // Reopening the file with key "k" shows that the stored hash accepts the returned
        // password.
        auto db = Database::open(dir.filePath(name), "k", &error);
        QVERIFY(db);
        QVERIFY(security::VerifyPassword(scalar(*db, "select USR_PASSWORD from USER_MASTER"), password));
        passwords << password;
    }
    // Two files made one after the other get different passwords.
    QVERIFY(passwords[0] != passwords[1]);
}

void tst_Schema::refusedFiles() {
    QTemporaryDir dir;
    QString error;

    // A file that already exists is refused, and its bytes are left as they were.
    const QString existing = dir.filePath("existing.mdb");
    {
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // This content is read back afterwards to prove the file was not rewritten.
        f.write("precious");
    }
    app::NewDataFileOptions options;
    QVERIFY(!app::CreateDataFile(existing, "k", options, &error));
    QVERIFY2(error.contains("already exists"), qPrintable(error));
    QFile f(existing);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("precious"));

    // Refused before anything is written: no file is left behind.
    const QString fresh = dir.filePath("fresh.mdb");
    app::NewDataFileOptions tooLong;
    // Nine characters is over the limit the message names.
    tooLong.adminPassword = "123456789";
    QVERIFY(!app::CreateDataFile(fresh, "k", tooLong, &error));
    QVERIFY2(error.contains("at most 8"), qPrintable(error));
    // An empty key and a path in a missing folder are refused as well.
    app::NewDataFileOptions noKey;
    QVERIFY(!app::CreateDataFile(fresh, QString(), noKey, &error));
    QVERIFY(!app::CreateDataFile(dir.filePath("missing/folder.mdb"), "k", noKey, &error));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"existing.mdb"});
}

void tst_Schema::constraints_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("refusal"); // part of the engine's text; empty: accepted

    // Each engine in its own words.
    const bool server = testing::onServer();
    // Each message is matched as a substring of the engine's error.
    const QString unique = server ? "violates unique constraint" : "UNIQUE constraint failed";
    const QString foreign = server ? "violates foreign key constraint" : "FOREIGN KEY constraint failed";
    const QString notNull = server ? "violates not-null constraint" : "NOT NULL constraint failed";
    QTest::newRow("duplicate warehouse") << "insert into WAREHOUSE (WAR_CODE) values ('HK1')" << unique;
    // The code column ignores case, so 'hk1' collides with the stored HK1.
    QTest::newRow("duplicate in other case") << "insert into WAREHOUSE (WAR_CODE) values ('hk1')" << unique;
    // CURRENT_BALANCE allows one row per product and warehouse, and the fixture already holds
    // 000001 in HK1.
    QTest::newRow("second balance row for a pair")
        << "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('000001', 'HK1', 1)" << unique;
    QTest::newRow("duplicate document line")
        << "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO) values ('ST000001', '001')" << unique;
    QTest::newRow("duplicate parameter") << "insert into SYS_PARAM (SYS_ID) values ('LANGUAGE')" << unique;
    QTest::newRow("null key") << "insert into CATEGORY (CAT_CODE) values (null)" << notNull;

    // HK1 is used by the fixture's stock row and document line, so deleting or renaming it is
    // refused. The fixture's KL1 is used by nothing and may be deleted or renamed.
    QTest::newRow("delete referenced warehouse") << "delete from WAREHOUSE where WAR_CODE = 'HK1'" << foreign;
    QTest::newRow("re-code referenced warehouse") << "update WAREHOUSE set WAR_CODE = 'HK9' where WAR_CODE = 'HK1'"
                                                  << foreign;
    QTest::newRow("delete unused warehouse") << "delete from WAREHOUSE where WAR_CODE = 'KL1'" << "";
    QTest::newRow("re-code unused warehouse") << "update WAREHOUSE set WAR_CODE = 'KL2' where WAR_CODE = 'KL1'"
                                              << "";
    QTest::newRow("delete referenced category") << "delete from CATEGORY where CAT_CODE = '0001'" << foreign;
    // No where clause: the only category, 0001, is referenced by product 000001.
    QTest::newRow("re-code referenced category") << "update CATEGORY set CAT_CODE = '0009'" << foreign;
    QTest::newRow("delete stocked product") << "delete from PRODUCT where PRO_CODE = '000001'" << foreign;
    // C00001 is the party of ST000001, C00002 has a contact and C00003 has a payment; each of
    // these references blocks the delete.
    QTest::newRow("delete company with contacts") << "delete from COMPANY where COM_CODE = 'C00002'" << foreign;
    QTest::newRow("delete company with a payment") << "delete from COMPANY where COM_CODE = 'C00003'" << foreign;
    QTest::newRow("delete party of a document") << "delete from COMPANY where COM_CODE = 'C00001'" << foreign;
    // ST000001 has a line and SR000001 has a schedule row, so both are kept. PT000001 has neither
    // and is deleted.
    QTest::newRow("delete document with lines") << "delete from TRANS_MASTER where TMA_CODE = 'ST000001'"
                                                << foreign;
    QTest::newRow("delete document with a schedule") << "delete from TRANS_MASTER where TMA_CODE = 'SR000001'"
                                                     << foreign;
    QTest::newRow("delete document without lines")
        << "delete from TRANS_MASTER where TMA_CODE = 'PT000001'" << "";

    // Stock rows outlive their product: a deleted product's rows stay where they are.
    QTest::newRow("stock of a product not (or no longer) in PRODUCT")
        << "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE) values ('999999', 'HK1')" << "";
    QTest::newRow("stock in an unknown warehouse")
        << "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE) values ('000001', 'ZZZ')" << foreign;
    QTest::newRow("line in an unknown warehouse")
        << "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, WAR_CODE) values ('ST000001', '009', 'ZZZ')" << foreign;
    QTest::newRow("line of an unknown product")
        << "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE) values ('ST000001', '009', '999999')" << foreign;
    QTest::newRow("line of an unknown document")
        << "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO) values ('ST999999', '001')" << foreign;
    // References are checked only when a value is given: a line with no product or warehouse, and
    // a document with no party, are accepted.
    QTest::newRow("line without product or warehouse")
        << "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO) values ('ST000001', '009')" << "";
    QTest::newRow("document of an unknown party")
        << "insert into TRANS_MASTER (TMA_CODE, COM_CODE) values ('ST000002', 'C99999')" << foreign;
    QTest::newRow("document without a party") << "insert into TRANS_MASTER (TMA_CODE) values ('AD000001')" << "";
    QTest::newRow("schedule of an unknown document")
        << "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO) values ('ST999999', '1')" << foreign;
    QTest::newRow("payment of an unknown party")
        << "insert into PAYMENT_MASTER (PMA_CODE, COM_CODE) values ('SP000002', 'C99999')" << foreign;
    QTest::newRow("contact of an unknown company")
        << "insert into PEOPLE (COM_CODE, PEO_SEQ_NO) values ('C99999', '001')" << foreign;
    QTest::newRow("product of an unknown category")
        << "insert into PRODUCT (PRO_CODE, CAT_CODE) values ('000002', '9999')" << foreign;
    // Origins, terms, methods and currencies are kept by description: anything typed is stored.
    QTest::newRow("origin as typed")
        << "insert into PRODUCT (PRO_CODE, CAT_CODE, COU_DESC) values ('000002', '0001', 'Atlantis')" << "";
    QTest::newRow("pay term as typed")
        << "update TRANS_MASTER set TMA_PAY_TERM = 'Whenever', TMA_CUR_CODE = 'XXX' where TMA_CODE = 'ST000001'"
        << "";
}

void tst_Schema::constraints() {
    QFETCH(QString, statement);
    QFETCH(QString, refusal);

    // One file for all rows: each statement runs in a transaction that is rolled back.
    if (!m_constraintFile) {
        // Built on the first row: KL1, a product with stock in HK1, three customers, a contact, a
        // payment, three documents, a line and a schedule row. Each refusal row relies on one of
        // these.
        m_constraintFile = std::make_unique<TestDataFile>();
        m_constraintDb = openFile(*m_constraintFile);
        QVERIFY(runAll(*m_constraintDb, {
            "insert into WAREHOUSE (WAR_CODE) values ('KL1')",
            "insert into PRODUCT (PRO_CODE, CAT_CODE) values ('000001', '0001')",
            "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('000001', 'HK1', 5)",
            "insert into COMPANY (COM_CODE, COM_TYPE) values ('C00001', 'CU')",
            "insert into COMPANY (COM_CODE, COM_TYPE) values ('C00002', 'CU')",
            "insert into COMPANY (COM_CODE, COM_TYPE) values ('C00003', 'CU')",
            "insert into PEOPLE (COM_CODE, PEO_SEQ_NO) values ('C00002', '001')",
            "insert into PAYMENT_MASTER (PMA_CODE, COM_CODE) values ('SP000001', 'C00003')",
            "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, COM_CODE) values ('ST000001', 'ST', 'C00001')",
            "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE) values ('SR000001', 'SR')",
            "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE) values ('PT000001', 'PT')",
            "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE) values ('ST000001', '001', '000001', 'HK1')",
            "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO) values ('SR000001', '1')",
        }));
    }
    Database& db = *m_constraintDb;
    QVERIFY(db.begin());
    const int changed = db.execute(statement);
    // The error is read before rollback, so it is the statement's own.
    const QString error = db.lastError();
    QVERIFY(db.rollback());
    // An accepted statement must change at least one row, so a delete or update whose where clause
    // matches nothing fails the case. A refused statement must return -1 together with the
    // expected message.
    if (refusal.isEmpty()) {
        QVERIFY2(changed > 0, qPrintable(error));
    } else {
        QCOMPARE(changed, -1);
        QVERIFY2(error.contains(refusal), qPrintable(error));
    }
}

void tst_Schema::savedQueries() {
    TestDataFile file;
    auto db = openFile(file);
    // Documents of eight types for one customer and one vendor, the adjustment with no party, and
    // payment portions that are paid, open with 'N' or 'n', or never flagged.
    QVERIFY(runAll(*db, {
        "insert into COMPANY (COM_CODE, COM_TYPE) values ('C00001', 'CU'), ('V00001', 'VE')",
        "insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, CAT_CODE) values "
        "('000001', 'Pen', 'Pilot', 'BP-1', '0001'), ('000002', 'Paper', 'Double A', 'A4', '0001')",
        "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE) values "
        "('ST000001', 'ST', '2026-01-10', 'C00001'), ('SR000001', 'SR', '2026-01-12', 'C00001'), "
        "('PT000001', 'PT', '2026-01-05', 'V00001'), ('PR000001', 'PR', '2026-01-20', 'V00001'), "
        "('QT000001', 'QT', '2026-01-08', 'C00001'), ('SC000001', 'SC', '2026-01-09', 'C00001'), "
        "('PO000001', 'PO', '2026-01-03', 'V00001'), ('AD000001', 'AD', '2026-01-15', null)",
        "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY) values "
        "('ST000001', '002', '000002', 'HK1', 2), ('ST000001', '001', '000001', 'HK1', 5), "
        "('SR000001', '001', '000001', 'HK1', 1), ('PT000001', '001', '000001', 'HK1', 20), "
        "('PR000001', '001', '000002', 'HK1', 3), ('QT000001', '001', '000001', 'HK1', 7), "
        "('SC000001', '001', '000001', 'HK1', 8), ('PO000001', '001', '000001', 'HK1', 9), "
        "('AD000001', '001', '000001', 'HK1', -4)",
        "insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_AMOUNT, TPA_PAID, PMA_CODE) "
        "values ('ST000001', '1', 'Deposit', 100.5, 'Y', 'SP000001'), "
        "('ST000001', '2', 'Balance', 200.25, 'N', null), ('ST000001', '3', 'Extra', 10, null, null), "
        "('SR000001', '1', 'Credit', 30.75, 'N', null), ('PT000001', '1', 'Full', 500, 'N', null), "
        "('PR000001', '1', 'Refund', 20, 'n', null), ('QT000001', '1', 'Quote', 70, 'N', null), "
        "('SC000001', '1', 'Contract', 80, 'N', null)",
    }));

    // Open portions (flag 'N', in any case) of transactions and returns only; a return's amount is
    // a credit. A portion never filled (no flag) and a paid one are owed nowhere.
    QStringList statement;
    data::Cursor c = db->query("select TMA_CODE, TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_AMOUNT, TMA_TYPE, COM_CODE, "
                               "TMA_DATE from TRANS_PAYMENT_ITEM_QRY order by TMA_CODE, TPA_SEQ_NO");
    for (; !c.eof(); c.next()) {
        // The view's TMA_DATE must come back as a date field, not as text.
        QCOMPARE(c.field("TMA_DATE").kind(), data::SqlField::Kind::Date);
        // Each amount is rendered through Money, so 100.5 would read 100.50.
        statement << QStringList{c.field(0).toString(), c.field(1).toString(), c.field(2).toString(),
                                 Money::fromField(c.field(3)).toString(), c.field(4).toString(),
                                 c.field(5).toString(), c.field(6).toString()}
                         .join('|');
    }
    QVERIFY2(c.ok(), qPrintable(c.error()));
    // Only ST, SR, PT and PR portions appear. QT000001 and SC000001 are also open with 'N' but are
    // left out, PR's lower-case 'n' counts, and the returns SR and PR show negated, e.g. 30.75 as
    // -30.75. For C00001 the view then gives 200.25 for ST000001 and -30.75 for SR000001, which
    // sum to 169.50.
    QCOMPARE(statement, QStringList({"PR000001|1|Refund|-20.00|PR|V00001|2026-01-20",
                                     "PT000001|1|Full|500.00|PT|V00001|2026-01-05",
                                     "SR000001|1|Credit|-30.75|SR|C00001|2026-01-12",
                                     "ST000001|2|Balance|200.25|ST|C00001|2026-01-10"}));
    // A customer's amount due, summed the way the statement does.
    QCOMPARE(Money::fromText(scalar(*db, "select sum(b.tpa_portion_amount) from trans_master a, "
                                         "trans_payment_item_qry b where a.tma_code = b.tma_code and "
                                         "a.com_code = 'C00001' and (a.TMA_TYPE = 'ST' or a.TMA_TYPE = 'SR') "
                                         "group by a.com_code"))
                 .toString(),
             QStringLiteral("169.50"));

    // Every line of the stock-moving documents, one product's rows together, by date.
    QCOMPARE(rows(*db, "select pro_code, pro_desc, pro_brand, pro_model, tma_code, tma_type, war_code, tit_qty "
                       "from PRODUCT_MOVEMENT_QRY"),
             QStringList({"000001|Pen|Pilot|BP-1|PT000001|PT|HK1|20", "000001|Pen|Pilot|BP-1|ST000001|ST|HK1|5",
                          "000001|Pen|Pilot|BP-1|SR000001|SR|HK1|1", "000001|Pen|Pilot|BP-1|AD000001|AD|HK1|-4",
                          "000002|Paper|Double A|A4|ST000001|ST|HK1|2",
                          "000002|Paper|Double A|A4|PR000001|PR|HK1|3"}));
    // The view holds the PT, ST, SR, AD and PR lines but not QT, SC or PO, with quantities as
    // stored, so the adjustment shows -4. Dates from 01-10 to 01-15 keep ST000001, SR000001 and
    // AD000001 for product 000001, then ST000001 again for 000002, in the view's own order.
    data::Cursor m = db->query("select tma_code, tma_date from PRODUCT_MOVEMENT_QRY "
                               "where tma_date between '2026-01-10' and '2026-01-15'");
    QStringList inRange;
    for (; !m.eof(); m.next()) {
        // Dates stay date fields after a between filter on the view.
        QCOMPARE(m.field("tma_date").kind(), data::SqlField::Kind::Date);
        inRange << m.field(0).toString();
    }
    // ST000001 appears twice, once for each of its product lines.
    QCOMPARE(inRange, QStringList({"ST000001", "SR000001", "AD000001", "ST000001"}));
}

void tst_Schema::demoDataSet() {
    // With true, the file holds the data set whose contents the checks below expect.
    TestDataFile file(true);
    auto db = openFile(file);

    QCOMPARE(rows(*db, "PRAGMA foreign_key_check"), QStringList());
    // The demo must hold at least 24 products, exactly three warehouses, and at least three
    // customers and three vendors. The count of companies that have a contact must equal the count
    // of all companies.
    QVERIFY(scalar(*db, "select count(*) from PRODUCT").toInt() >= 24);
    QCOMPARE(scalar(*db, "select count(*) from WAREHOUSE"), QStringLiteral("3"));
    QVERIFY(scalar(*db, "select count(*) from COMPANY where COM_TYPE = 'CU'").toInt() >= 3);
    QVERIFY(scalar(*db, "select count(*) from COMPANY where COM_TYPE = 'VE'").toInt() >= 3);
    QVERIFY(scalar(*db, "select count(*) from COMPANY c where exists "
                        "(select 1 from PEOPLE p where p.COM_CODE = c.COM_CODE)") ==
            scalar(*db, "select count(*) from COMPANY"));
    // The Chinese company name must start at or above U+4E00, where the common CJK ideographs
    // begin.
    const QString chinese = scalar(*db, "select COM_DESC_C from COMPANY where COM_CODE = 'C00001'");
    QVERIFY2(!chinese.isEmpty() && chinese.at(0).unicode() >= 0x4E00, qPrintable(chinese));

    // A stock row for every product in every warehouse, holding what the documents moved.
    QCOMPARE(scalar(*db, "select count(*) from CURRENT_BALANCE"),
             scalar(*db, "select count(*) from PRODUCT, WAREHOUSE"));
    // Counts the stock rows that are negative or that differ from their movements, where ST and PR
    // lines subtract and all other movement lines add; for example, 20 bought by PT and 5 sold by
    // ST leave 15. A product never moved in a warehouse must hold 0.
    QCOMPARE(scalar(*db, "select count(*) from CURRENT_BALANCE b where b.CBA_QTY < 0 or b.CBA_QTY <> "
                         "(select coalesce(sum(case when m.tma_type in ('ST', 'PR') then -m.tit_qty "
                         "else m.tit_qty end), 0) from PRODUCT_MOVEMENT_QRY m "
                         "where m.pro_code = b.PRO_CODE and m.war_code = b.WAR_CODE)"),
             QStringLiteral("0"));
    QVERIFY(scalar(*db, "select count(*) from TRANS_MASTER where TMA_TYPE in ('ST', 'PT')").toInt() >= 2);
    QVERIFY(scalar(*db, "select count(*) from TRANS_PAYMENT_ITEM_QRY").toInt() >= 2);

    // Each series holds the last number its table uses, so new codes never collide.
    struct Series { const char* id; const char* table; const char* column; const char* prefix; int width; };
    // Each entry names a SYS_PARAM series, the table and column holding its codes, the code
    // prefix, and the width of the number kept in the parameter.
    const Series series[] = {
        {"CU_CODE", "COMPANY", "COM_CODE", "C", 5},       {"VE_CODE", "COMPANY", "COM_CODE", "V", 5},
        {"QT_CODE", "TRANS_MASTER", "TMA_CODE", "QT", 6}, {"SC_CODE", "TRANS_MASTER", "TMA_CODE", "SC", 6},
        {"ST_CODE", "TRANS_MASTER", "TMA_CODE", "ST", 6}, {"SR_CODE", "TRANS_MASTER", "TMA_CODE", "SR", 6},
        {"PO_CODE", "TRANS_MASTER", "TMA_CODE", "PO", 6}, {"PT_CODE", "TRANS_MASTER", "TMA_CODE", "PT", 6},
        {"PR_CODE", "TRANS_MASTER", "TMA_CODE", "PR", 6}, {"AD_CODE", "TRANS_MASTER", "TMA_CODE", "AD", 6},
        {"SP_CODE", "PAYMENT_MASTER", "PMA_CODE", "SP", 6}, {"PP_CODE", "PAYMENT_MASTER", "PMA_CODE", "PP", 6},
        {"PRODUCT_CODE", "PRODUCT", "PRO_CODE", "", 6},  {"VIP_CODE", "VIP", "VIP_CODE", "", 5}};
    for (const Series& s : series) {
        // Finds the highest code that starts with the prefix. An empty prefix, as for PRODUCT_CODE
        // and VIP_CODE, matches every code.
        const QString last = scalar(*db, QStringLiteral("select max(%1) from %2 where %1 like '%3%'")
                                             .arg(s.column, s.table, s.prefix));
        const QString param = scalar(*db, QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID = '%1'")
                                              .arg(s.id));
        QVERIFY2(!last.isEmpty(), s.id); // the demo uses every series
        // The parameter must equal the last width characters of that code; a highest code of
        // ST000012, for example, must leave 000012 in ST_CODE.
        QCOMPARE(param, last.right(s.width));
    }

    // Stored totals agree with their parts, to the cent.
    data::Cursor d = db->query("select m.TMA_CODE, m.TMA_GROSS_TOTAL, sum(i.TIT_SUB_TOTAL) from TRANS_MASTER m "
                               "inner join TRANS_ITEM i on i.TMA_CODE = m.TMA_CODE where m.TMA_TYPE <> 'AD' "
                               "group by m.TMA_CODE, m.TMA_GROSS_TOTAL");
    // Only documents with at least one line are joined, and adjustments are left out. Each gross
    // total must equal the sum of its lines' subtotals once both are read as Money.
    int documents = 0;
    for (; !d.eof(); d.next(), ++documents)
        QCOMPARE(Money::fromField(d.field(1)).toString(), Money::fromField(d.field(2)).toString());
    QVERIFY(documents >= 5);
    // Sums, for each payment, only the portions that point at it and are marked paid with 'Y'.
    data::Cursor p = db->query("select a.PMA_CODE, a.PMA_TOTAL, sum(b.TPA_PORTION_AMOUNT), count(*) from "
                               "PAYMENT_MASTER a inner join TRANS_PAYMENT_ITEM b on b.PMA_CODE = a.PMA_CODE and "
                               "b.TPA_PAID = 'Y' group by a.PMA_CODE, a.PMA_TOTAL");
    int payments = 0;
    for (; !p.eof(); p.next(), ++payments)
        QCOMPARE(Money::fromField(p.field(1)).toString(), Money::fromField(p.field(2)).toString());
    // Every payment must appear in the grouped result, so each has at least one paid portion.
    QCOMPARE(QString::number(payments), scalar(*db, "select count(*) from PAYMENT_MASTER"));
}

QTEST_GUILESS_MAIN(tst_Schema)
#include "tst_Schema.moc"
