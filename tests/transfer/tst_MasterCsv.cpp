/*
 * Tests the CSV import and export of master records: the CSV reader and writer, the checks an
 * import applies to each row, how an import adds, changes and numbers records, product stock rows,
 * the editors' column limits and the transfer window. An import builds an ImportPlan of rows and
 * problems; twoBadRowsChangeNothing and rowChecks show that a plan with problems writes nothing,
 * and a dry run builds the plan without writing. Cases run both through transfer::ImportMasterCsv
 * on the program's database and through the command-line tool with --import-csv and --export-csv.
 * QUEL_DATA_PASSWORD is set for the whole run so that the tool can open the fixtures.
 */
#include "app/CommandLine.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "masters/CodeTableEditor.h"
#include "masters/frmProduct.h"
#include "shell/frmMDI.h"
#include "shell/frmTransfer.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestDataFile.h"
#include "support/TestSession.h"
#include "transfer/Csv.h"
#include "transfer/MasterTransfer.h"
#include "widgets/TextInput.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using testing::scalar;
using transfer::ImportProblem;
using transfer::ImportRow;
using transfer::MasterKind;

namespace {

// Code tables first: the records after them refer to their codes.
const QStringList Kinds{"categories", "origins", "warehouses", "currencies", "pay-terms", "pay-methods",
                        "customers", "vendors", "products"};

// The UTF-8 bytes of the text, as a file on disk would hold them.
QByteArray csv(const QString& text) {
    return text.toUtf8();
}

QString problems(const transfer::ImportPlan& plan) {
    QStringList out;
    for (const ImportProblem& p : plan.problems)
        out << transfer::describeWithPlace(p, false);
    return out.join(u'\n');
}

struct Run {
    int code = -1;
    QString out, err;
};

// Runs the command-line tool in-process, with both streams writing into the returned strings.
Run tool(const QStringList& arguments) {
    Run run;
    QTextStream out(&run.out), err(&run.err);
    run.code = app::runTool(arguments, out, err);
    return run;
}

// A failed open is recorded by QVERIFY, but it only returns from this helper.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class tst_MasterCsv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("QUEL_DATA_PASSWORD", "test-key"); }
    void cleanupTestCase() { qunsetenv("QUEL_DATA_PASSWORD"); }

    void reader_data();
    void reader();
    void writerQuotesWhatNeedsIt();
    void demoRoundTripIsIdentical();
    void twoBadRowsChangeNothing();
    void rowChecks_data();
    void rowChecks();
    void updatesAndNumbering();
    void stockRows();
    void limitsAreTheEditors();
    void windowPreviewsThenImports();
};

void tst_MasterCsv::reader_data() {
    QTest::addColumn<QByteArray>("bytes");
    // A record is its starting line, a colon and its fields joined by '|', e.g. "1:a|b"; records
    // are joined by " / ".
    QTest::addColumn<QString>("records"); // line:field|field, records joined by " / "
    QTest::addColumn<QString>("problem"); // "line: text", empty when readable

    QTest::newRow("plain, CRLF") << QByteArray("a,b\r\nc,d\r\n") << "1:a|b / 2:c|d" << "";
    // The bom row expects the marker to be dropped, and a final line without a break still counts
    // as a record with an empty last field.
    QTest::newRow("bom, LF, no last break") << QByteArray("\xEF\xBB\xBFx,y\nz,") << "1:x|y / 2:z|" << "";
    QTest::newRow("quotes, commas, doubled quote")
        << QByteArray("\"a,1\",\"say \"\"hi\"\"\"\r\n") << "1:a,1|say \"hi\"" << "";
    QTest::newRow("line break inside a field moves the line count")
        << QByteArray("\"one\r\ntwo\",x\r\n\r\nnext,y\r\n") << "1:one\r\ntwo|x / 4:next|y" << "";
    // A quote inside a field that did not start with one is kept as text.
    QTest::newRow("quote inside an unquoted field") << QByteArray("5\" screen,b\n") << "1:5\" screen|b" << "";
    QTest::newRow("Chinese") << QByteArray("名稱,貨品\n") << "1:名稱|貨品" << "";
    QTest::newRow("never closed") << QByteArray("a,b\nc,\"d\ne\n") << "" << "2: a quoted field is never closed";
    QTest::newRow("text after the closing quote") << QByteArray("a\n\"b\"c,d\n") << ""
                                                  << "2: text follows a closing quote";
    QTest::newRow("not UTF-8") << QByteArray("a\nb\xff\n") << "" << "2: the text is not UTF-8";
}

void tst_MasterCsv::reader() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, records);
    QFETCH(QString, problem);
    const transfer::CsvTable table = transfer::ReadCsv(bytes);
    // A table that failed to read is shown as "line: problem" and compared with the expected
    // problem; records are compared only for readable input.
    QCOMPARE(table.ok() ? QString() : QStringLiteral("%1: %2").arg(table.problemLine).arg(table.problem), problem);
    if (!table.ok())
        return;
    QStringList got;
    for (const transfer::CsvRecord& r : table.records)
        got << QStringLiteral("%1:%2").arg(r.line).arg(r.fields.join(u'|'));
    QCOMPARE(got.join(QStringLiteral(" / ")), records);
}

void tst_MasterCsv::writerQuotesWhatNeedsIt() {
    const QStringList fields{"plain", "a,b", "say \"hi\"", "two\nlines", " padded", "", "貨品"};
    // Fields with a comma, a quote, a line break or a leading space are quoted, with inner quotes
    // doubled; an empty field stays bare, and every line ends in CRLF.
    QCOMPARE(transfer::CsvLine(fields),
             QByteArray("plain,\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\" padded\",,貨品\r\n"));
    // Reading the written line back, with the BOM in front, gives the same fields.
    const transfer::CsvTable back = transfer::ReadCsv(transfer::CsvBom() + transfer::CsvLine(fields));
    QVERIFY(back.ok());
    QCOMPARE(back.records.value(0).fields, fields);
}

void tst_MasterCsv::demoRoundTripIsIdentical() {
    testing::TestDataFile demo(true);
    testing::TestDataFile fresh;
    QTemporaryDir dir;
    // Each kind is exported from the demo, imported into a fresh file and exported again, and the
    // two exports must match byte for byte; Kinds lists code tables first, so the later kinds find
    // the codes they refer to.
    for (const QString& kind : Kinds) {
        const QString first = dir.filePath(kind + ".csv");
        const QString second = dir.filePath(kind + "-again.csv");
        Run run = tool({"--export-csv", kind, first, "--data", demo.path()});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // More than one line break means at least one record after the header.
        QVERIFY2(readFile(first).count('\n') > 1, qPrintable(kind + " exported no record"));
        run = tool({"--import-csv", kind, first, "--data", fresh.path()});
        QVERIFY2(run.code == 0, qPrintable(kind + ": " + run.err));
        run = tool({"--export-csv", kind, second, "--data", fresh.path()});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QCOMPARE(readFile(second), readFile(first));

        // The same file into the file it came from changes nothing, stamps included.
        run = tool({"--import-csv", kind, first, "--data", demo.path()});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.contains(" 0 added, 0 changed, "), qPrintable(kind + ": " + run.out));
    }
    auto db = demo.openSecond();
    QCOMPARE(scalar("select count(*) from COMPANY where COM_STAMP <> 0", db.get()),
             scalar("select count(*) from COMPANY where COM_STAMP <> 0", demo.openSecond().get()));
    const QByteArray customers = readFile(dir.filePath("customers.csv"));
    // The export starts with the BOM and then the header, with the code column first.
    QVERIFY(customers.startsWith("\xEF\xBB\xBF" "COM_CODE,COM_DESC_E,"));
}

void tst_MasterCsv::twoBadRowsChangeNothing() {
    testing::TestDataFile file(true);
    QTemporaryDir dir;
    const QString path = dir.filePath("products.csv");
    // The count and the stamp sum together show any added or changed product.
    const QString before = scalar("select count(*) || '/' || sum(PRO_STAMP) from PRODUCT", file.openSecond().get());
    writeFile(path, csv("PRO_CODE,PRO_DESC,CAT_CODE,PRO_SAFE_QTY\r\n"
                        ",A good new product,0001,5\r\n"
                        ",Safe quantity in words,0001,five\r\n"
                        ",Another good one,0001,\r\n"
                        ",No such category,ZZZZ,1\r\n"));
    const Run dry = tool({"--import-csv", "products", path, "--dry-run", "--data", file.path()});
    const Run run = tool({"--import-csv", "products", path, "--data", file.path()});
    QCOMPARE(run.code, 1);
    QVERIFY2(run.err.contains("line 3, column PRO_SAFE_QTY: must be numeric"), qPrintable(run.err));
    QVERIFY2(run.err.contains("line 5, column CAT_CODE: no such category"), qPrintable(run.err));
    // Exactly two problems are reported, one for each bad line.
    QCOMPARE(run.err.count("line "), 2);
    QVERIFY(run.err.contains("nothing was imported"));
    QCOMPARE(dry.code, 1);
    QCOMPARE(scalar("select count(*) || '/' || sum(PRO_STAMP) from PRODUCT", file.openSecond().get()), before);
}

void tst_MasterCsv::rowChecks_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problems");

    QTest::newRow("unknown and doubled columns")
        << "warehouses" << "WAR_CODE,WAR_NAME,war_code\nW9,x,W9\n"
        << "line 1, column WAR_NAME: no such column\nline 1, column war_code: the column appears twice";
    QTest::newRow("no code column") << "origins" << "COU_DESC\nFrance\n"
                                    << "line 1, column COU_CODE: the header has no code column";
    QTest::newRow("empty file") << "origins" << "" << "line 1: the file is empty; it needs a header row of column names";
    QTest::newRow("code-table limits and a missing code")
        << "warehouses" << "WAR_CODE,WAR_DESC\nW123,x\n,y\nW9," + QString(41, 'd') + "\n"
        << "line 2, column WAR_CODE: at most 3 characters\nline 3, column WAR_CODE: Code Missing.\n"
           "line 4, column WAR_DESC: at most 40 characters";
    // An emoji is one character, as the data file counts it.
    QTest::newRow("limits count characters")
        << "warehouses" << "WAR_CODE,WAR_DESC\nW8," + QStringLiteral("\U0001F600").repeated(40) +
               "\nW9," + QStringLiteral("\U0001F600").repeated(41) + "\n"
        << "line 3, column WAR_DESC: at most 40 characters";
    // 100000000 is out of range; the unquoted "1,5" splits into an extra field, while 7.8 passes.
    QTest::newRow("rate range and number")
        << "currencies" << "CUR_CODE,CUR_DESC,CUR_RATE\nAAA,a,100000000\nBBB,b,1,5\nCCC,c,7.8\n"
        << "line 2, column CUR_RATE: out of range (at most 99999999.99 either way)\n"
           "line 3: the row has more fields than the header";
    QTest::newRow("duplicate code, ignoring case")
        << "pay-terms" << "PAT_CODE,PAT_DESC\nNN,one\nnn,two\n" << "line 3, column PAT_CODE: the code is already on line 2";
    // Customer codes have the form C99999, V00001 is the vendor that rowChecks inserts, and a flag
    // must be 1 or 0, not yes.
    QTest::newRow("party codes and flags")
        << "customers" << "COM_CODE,COM_DESC_E,COM_ENABLED\nX1,bad form,1\nV00001,a vendor,1\n,flag,yes\n"
        << "line 2, column COM_CODE: a new code must have the form C99999\n"
           "line 3, column COM_CODE: the code belongs to the other kind of company\n"
           "line 4, column COM_ENABLED: must be 1 or 0";
    // Contact columns are written as NAME:n, the number being the contact's place; each cell has
    // its own limit.
    QTest::newRow("contact cell limit")
        << "vendors" << "COM_CODE,PEO_DESC:1,PEO_EMAIL:2\n," + QString(61, 'n') + ",a@b\n"
        << "line 2, column PEO_DESC:1: at most 60 characters";
    // Only the header problem is reported, although the row has a 101-character description, so
    // rows are not checked once the header is refused.
    QTest::newRow("product fields as the editor checks them")
        << "products"
        << "PRO_CODE,PRO_DESC,PRO_SIZE,PRO_UNIT_PRICE,CAT_CODE,CBA_QTY:NOPE\n"
           ",\"" + QString(101, 'd') + "\",XL,1e3,0001,\n"
        << "line 1, column CBA_QTY:NOPE: there is no warehouse with the code NOPE";
    QTest::newRow("product fields, each wrong")
        << "products"
        << "PRO_CODE,PRO_DESC,PRO_SIZE,PRO_UNIT_PRICE,CAT_CODE\n"
           ",\"" + QString(101, 'd') + "\",XL,\"1,000\",0001\n"
           "12,ok,,12345678901,\n"
        << "line 2, column PRO_DESC: at most 100 characters\nline 2, column PRO_UNIT_PRICE: must be numeric\n"
           "line 3, column PRO_CODE: a new code must have the form 999999\n"
           "line 3, column PRO_UNIT_PRICE: at most 10 characters\n"
           "line 3, column CAT_CODE: Please enter Category first.";
    QTest::newRow("a new product needs its category column")
        << "products" << "PRO_CODE,PRO_DESC\n,no category\n" << "line 2, column CAT_CODE: Please enter Category first.";
}

void tst_MasterCsv::rowChecks() {
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QString, problems);
    testing::TestSession session;
    session.file().connectProgram();
    // A vendor with code V00001 lets the customers row check refuse a code of the other kind.
    QCOMPARE(data::ExecuteSql("insert into COMPANY (COM_CODE, COM_TYPE) values ('V00001', 'VE')"), 1);
    const transfer::ImportOutcome outcome =
        transfer::ImportMasterCsv(transfer::layoutNamed(kind)->kind, csv(text), *data::program().Db);
    // Whatever the problems, nothing is written and no transaction is left open.
    QCOMPARE(::problems(outcome.plan), problems);
    QVERIFY(!outcome.written);
    QVERIFY(!data::program().Db->inTransaction());
}

void tst_MasterCsv::updatesAndNumbering() {
    testing::TestSession session;
    session.file().connectProgram();
    QCOMPARE(data::ExecuteSql("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_STAMP) values "
                              "('C00007', 'CU', 'Old name', 3)"),
             1);
    QCOMPARE(data::ExecuteSql("insert into PEOPLE values ('C00007', '001', 'Gone', null, null, null, null)"), 1);
    // The customer counter stands at 00007, so new customers are numbered from C00008.
    QVERIFY(data::SetParam("CU_CODE", "00007"));
    const QByteArray file = csv("COM_CODE,COM_DESC_E,COM_TEL,PEO_DESC:1,PEO_TITLE:1,PEO_DESC:2\r\n"
                                "c00007,New name,,,,Second\r\n"
                                ",Numbered,123,Ann,Buyer,\r\n"
                                "C00020,Given code,,,,\r\n"
                                ",After the given one,,,,\r\n");

    const transfer::ImportOutcome dry = transfer::ImportMasterCsv(MasterKind::Customers, file, *data::program().Db, true);
    QVERIFY2(dry.plan.ok(), qPrintable(problems(dry.plan)));
    QVERIFY(!dry.written);
    QCOMPARE(scalar("select count(*) from COMPANY"), QStringLiteral("1"));
    QStringList planned;
    for (const ImportRow& r : dry.plan.rows)
        planned << QStringLiteral("%1 %2 %3 %4").arg(r.line).arg(int(r.action)).arg(r.code, r.changed.join(u','));
    QCOMPARE(planned, QStringList({"2 1 C00007 COM_DESC_E,PEOPLE", "3 0 C00008 ", "4 0 C00020 ", "5 0 C00009 "}));

    const transfer::ImportOutcome done = transfer::ImportMasterCsv(MasterKind::Customers, file, *data::program().Db);
    QVERIFY(done.written);
    // The record is written whole, as its editor saves it: a flag never set reads unchecked.
    QCOMPARE(testing::rows("select COM_CODE, COM_TYPE, COM_DESC_E, COM_TEL, COM_ENABLED, COM_STAMP from COMPANY order by 1"),
             QStringList({"C00007|CU|New name|<null>|0|4", "C00008|CU|Numbered|123|1|0",
                          "C00009|CU|After the given one|<null>|1|0", "C00020|CU|Given code|<null>|1|0"}));
    // An empty contact before a named one is kept, as an empty grid row is.
    QCOMPARE(testing::rows("select COM_CODE, PEO_SEQ_NO, PEO_DESC, PEO_TITLE from PEOPLE order by 1, 2"),
             QStringList({"C00007|001|<null>|<null>", "C00007|002|Second|<null>", "C00008|001|Ann|Buyer"}));
    // After the write, the counter holds the highest code used, the given 00020.
    QCOMPARE(data::GetParam("CU_CODE"), QStringLiteral("00020"));

    // Again: nothing left to change, and the stamps stay.
    const transfer::ImportOutcome again = transfer::ImportMasterCsv(MasterKind::Customers, file, *data::program().Db);
    QVERIFY(again.plan.ok());
    QCOMPARE(again.plan.count(ImportRow::Change) + again.plan.count(ImportRow::Add), 2); // the two without a code
    QCOMPARE(scalar("select COM_STAMP from COMPANY where COM_CODE = 'C00007'"), QStringLiteral("4"));
}

// Without stock columns, a new product gets a zero-quantity row in each of the two warehouses,
// shown as "2/0".
void tst_MasterCsv::stockRows() {
    testing::TestSession session;
    session.file().connectProgram();
    QCOMPARE(data::ExecuteSql("insert into WAREHOUSE values ('W2', 'Second')"), 1);
    const QString first = scalar("select min(WAR_CODE) from WAREHOUSE");
    // Without stock columns a new product gets a row in every warehouse, as the editor's first save.
    transfer::ImportOutcome out = transfer::ImportMasterCsv(
        MasterKind::Products, csv("PRO_CODE,CAT_CODE\n,0001\n"), *data::program().Db);
    QVERIFY2(out.written, qPrintable(problems(out.plan)));
    const QString code = out.plan.rows.value(0).code;
    QCOMPARE(code, QStringLiteral("000001"));
    QCOMPARE(scalar("select count(*) || '/' || sum(CBA_QTY) from CURRENT_BALANCE"), QStringLiteral("2/0"));
    // A new product without these columns gets "N/A" in COU_DESC and is enabled.
    QCOMPARE(scalar("select COU_DESC || '/' || PRO_ENABLED from PRODUCT"), QStringLiteral("N/A/1"));

    // Dating both stock rows in the past shows which rows the next import rewrites.
    QCOMPARE(data::ExecuteSql("update CURRENT_BALANCE set CBA_LAST_UPDATE = '2001-01-01'"), 2);
    // Stock columns are named CBA_QTY:<warehouse> and matched ignoring case; an empty cell leaves
    // only the first warehouse's row, now -4 with a newer date.
    out = transfer::ImportMasterCsv(MasterKind::Products,
                                    csv(QStringLiteral("PRO_CODE,CBA_QTY:%1,cba_qty:w2\n000001,-4,\n").arg(first)),
                                    *data::program().Db);
    QVERIFY2(out.written, qPrintable(problems(out.plan)));
    QCOMPARE(testing::rows("select WAR_CODE, CBA_QTY, CBA_LAST_UPDATE > '2001-01-01' from CURRENT_BALANCE"),
             QStringList{first + "|-4|1"});
    // The stock-only change raises the product's stamp from 0 to 1.
    QCOMPARE(scalar("select PRO_STAMP from PRODUCT"), QStringLiteral("1"));

    // Quantities must be whole numbers, and a row without a code is a new product, which needs a
    // category.
    out = transfer::ImportMasterCsv(MasterKind::Products, csv("PRO_CODE,CBA_QTY:W2\n000001,1.5\n,\n"),
                                    *data::program().Db);
    QCOMPARE(problems(out.plan), QStringLiteral("line 2, column CBA_QTY:W2: must be a whole number\n"
                                                "line 3, column CAT_CODE: Please enter Category first."));
}

void tst_MasterCsv::limitsAreTheEditors() {
    testing::TestSession session;
    session.file().connectProgram();
    const transfer::MasterLayout products = transfer::layoutOf(MasterKind::Products);
    masters::frmProduct editor;
    // The editor's boxes txt_fd_0 to txt_fd_7 match the product columns 1 to 8, column 0 being the
    // code.
    for (int i = 0; i < 8; ++i) {
        const QLineEdit* box = editor.findChild<QLineEdit*>(QStringLiteral("txt_fd_%1").arg(i));
        QCOMPARE(products.columns[i + 1].limit, widgets::textLimit(box));
    }
    const QPair<MasterKind, const char*> tables[] = {
        {MasterKind::Categories, "CATEGORY"}, {MasterKind::Origins, "COUNTRY"}, {MasterKind::Warehouses, "WAREHOUSE"},
        {MasterKind::Currencies, "CURRENCY_RATE"}, {MasterKind::PayTerms, "PAY_TERM"}, {MasterKind::PayMethods, "PAY_METHOD"}};
    // Each code table's layout names the same table, code and description columns and limits as
    // the code-table editor does.
    for (const auto& [kind, type] : tables) {
        const transfer::MasterLayout l = transfer::layoutOf(kind);
        const masters::CodeTableDefinition def = *masters::CodeTableDefinition::forType(type);
        QCOMPARE(l.table, def.table);
        QCOMPARE(l.columns[0].name, def.codeColumn);
        QCOMPARE(l.columns[0].limit, def.codeLimit);
        QCOMPARE(l.columns[1].name, def.descColumn);
        QCOMPARE(l.columns[1].limit, def.descLimit);
    }
}

void tst_MasterCsv::windowPreviewsThenImports() {
    testing::TestSession session;
    session.file().connectProgram();
    // The scripted prompt records the messages the window shows, for the check at the end.
    testing::ScriptedPrompt prompt;
    data::ProgramValues& p = data::program();
    p.UserRights.fill(false);
    // Index 5 is the only right granted.
    p.UserRights[5] = true; // Master Data only: no products, warehouses or categories

    shell::frmMDI main;
    QVERIFY(main.startUp());
    main.applyRights();
    QVERIFY(main.transferItem(0)->isEnabled());
    QVERIFY(!main.transferItem(1)->isEnabled()); // backup and restore need the System right
    QVERIFY(!main.transferItem(2)->isEnabled());

    shell::frmTransfer window;
    QStringList offered;
    for (int i = 0; i < window.kinds()->count(); ++i)
        offered << window.kinds()->itemText(i);
    // The kinds offered leave out the ones this right does not cover.
    QCOMPARE(offered, QStringList({"Customers", "Vendors", "Origins", "Currencies", "Payment Terms", "Payment Methods"}));
    window.kinds()->setCurrentIndex(int(offered.indexOf("Origins")));

    QTemporaryDir dir;
    const QString path = dir.filePath("origins.csv");
    writeFile(path, csv("COU_CODE,COU_DESC\nFR,France\nTOO,Too long a code\n"));
    QVERIFY(!window.preview(path));
    QVERIFY(!window.importButton()->isEnabled());
    QCOMPARE(window.previewTable()->rowCount(), 2);
    QCOMPARE(window.previewTable()->item(0, 0)->text(), QStringLiteral("3"));
    QCOMPARE(window.previewTable()->item(0, 2)->text(), QStringLiteral("Refused"));

    writeFile(path, csv("COU_CODE,COU_DESC\nFR,France\n"));
    // A clean preview writes nothing; only importPreviewed adds the row.
    QVERIFY(window.preview(path));
    QCOMPARE(scalar("select count(*) from COUNTRY where COU_CODE = 'FR'"), QStringLiteral("0"));
    QVERIFY(window.importPreviewed());
    QCOMPARE(prompt.last(), QStringLiteral("Imported: 1 added, 0 changed."));
    QCOMPARE(scalar("select COU_DESC from COUNTRY where COU_CODE = 'FR'"), QStringLiteral("France"));
}

// The window tests need a full application object, unlike the other two test classes.
QTEST_MAIN(tst_MasterCsv)
#include "tst_MasterCsv.moc"
