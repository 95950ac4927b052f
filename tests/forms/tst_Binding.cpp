/*
 * Exercises the form binding layer against a scratch data file. Controls tagged with a type letter
 * and a column name become select, insert, update and delete statements, and grid column specs
 * become grid queries and row inserts. Every test that touches data first creates a TestDataFile
 * and connects the program to it; ScriptedPrompt records the messages that would be shown, so
 * tests can assert on them. Tests cover stamp-guarded updates, record and grid loading, sequence
 * numbering of grid rows, code series, parameters and result messages.
 */
#include "data/CodeNumbering.h"
#include "data/Convert.h"
#include "forms/GridBinding.h"
#include "data/ProgramValues.h"
#include "forms/RecordBinding.h"
#include "data/Sql.h"
#include "ui/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestDataFile.h"
#include "widgets/Grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace data;
using namespace forms;

using testing::scalar;

namespace {

// A small editor's worth of bound controls for one COMPANY row.
struct CompanyControls {
    QLabel code;
    QLineEdit name;
    QLabel type;
    QCheckBox enabled;
    QLabel stamp;

    // Each tag is a type letter followed by a column name. The expected statements below show how
    // each letter is written: s values are quoted with embedded quotes doubled, the b checkbox is
    // written as '1', and the n stamp is written as a bare number.
    CompanyControls(const QString& c, const QString& n) {
        setControlTag(&code, QStringLiteral("sCOM_CODE"));
        setControlTag(&name, QStringLiteral("sCOM_DESC_E"));
        setControlTag(&type, QStringLiteral("sCOM_TYPE"));
        setControlTag(&enabled, QStringLiteral("bCOM_ENABLED"));
        setControlTag(&stamp, QStringLiteral("nCOM_STAMP"));
        code.setText(c);
        name.setText(n);
        type.setText(QStringLiteral("CU"));
        enabled.setChecked(true);
        stamp.setText(QStringLiteral("0"));
    }
    // The key controls supply the where clause of updates and the leading columns of inserts.
    ControlList keys() { return {&code}; }
    // The stamp is listed with the ordinary fields. When an update is asked to guard on it, it is
    // dropped from the set list and becomes the version check instead.
    ControlList fields() { return {&name, &type, &enabled, &stamp}; }
};

// Walks the cursor until eof and keeps only the first column of each row as text. The callers
// compare sizes or membership, so the row order does not matter to them.
QStringList column(const QString& sql) {
    QStringList values;
    for (Cursor c = RunQuery(sql); !c.eof(); c.next())
        values << c.field(0).toString();
    return values;
}

} // namespace

class tst_Binding : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function. It clears the program's language setting and
    // calls ui::fsb_Message, so no test inherits state from the one before it.
    void init() {
        program().Language.clear();
        ui::fsb_Message();
    }

    void statementsAreComposedFromTags() {
        // The apostrophe in the name checks quote doubling: it must appear as O''Neil in every
        // generated statement.
        CompanyControls c(QStringLiteral("C00001"), QStringLiteral("O'Neil & Sons"));
        QCOMPARE(
            LoadRecordSql(QStringLiteral("COMPANY"), c.keys() + c.fields(), {QStringLiteral("COM_CODE")},
                          {QStringLiteral("'C00001'")}),
            QStringLiteral("select COM_CODE,COM_DESC_E,COM_TYPE,COM_ENABLED,COM_STAMP from COMPANY where "
                           "COM_CODE='C00001'"));
        QCOMPARE(InsertRecordSql(QStringLiteral("COMPANY"), c.keys(), c.fields()),
                 QStringLiteral("insert into COMPANY(COM_CODE,COM_DESC_E,COM_TYPE,COM_ENABLED,COM_STAMP) "
                                "values('C00001','O''Neil & Sons','CU','1',0)"));
        // With the stamp flag set, the update increments COM_STAMP in SQL and requires the stamp
        // read from the label to still match. Here that value is 0, so the statement only hits a
        // row nobody has saved since it was loaded.
        QCOMPARE(UpdateRecordSql(QStringLiteral("COMPANY"), c.keys(), c.fields(), true),
                 QStringLiteral("update COMPANY set COM_STAMP=COM_STAMP+1, COM_DESC_E='O''Neil & Sons',"
                                "COM_TYPE='CU',COM_ENABLED='1' where COM_STAMP=0 and COM_CODE='C00001'"));
        // DeleteRowsSql pairs each column with its value, already quoted by the caller, in the
        // where clause.
        QCOMPARE(DeleteRowsSql(QStringLiteral("PEOPLE"), {QStringLiteral("COM_CODE")},
                               {QStringLiteral("'C00001'")}),
                 QStringLiteral("delete from PEOPLE where COM_CODE='C00001'"));
        QLabel catDesc;
        setControlTag(&catDesc, QStringLiteral("sCAT_DESC"));
        // Columns from the first control list are read from alias a and those from the second from
        // alias b. The key filter comes before the join condition on the two named columns.
        QCOMPARE(LoadRecordJoinSql(QStringLiteral("PRODUCT"), QStringLiteral("CATEGORY"),
                                   QStringLiteral("CAT_CODE"), QStringLiteral("CAT_CODE"), {&c.name},
                                   {&catDesc}, {QStringLiteral("a.PRO_CODE")}, {QStringLiteral("'000001'")}),
                 QStringLiteral("select a.COM_DESC_E,b.CAT_DESC from PRODUCT a, CATEGORY b where "
                                "a.PRO_CODE='000001' and a.CAT_CODE = b.CAT_CODE"));

        // A grid spec is a two-digit grid column, a type letter and a source column. The expected
        // join statement selects only a.PRO_CODE and b.CBA_QTY, so the empty spec and the one
        // after it add no column.
        const QStringList specs{QStringLiteral("01sa.PRO_CODE"), QStringLiteral("05nb.CBA_QTY"), QString(),
                                QStringLiteral("06sIGNORED")};
        // A value containing % turns its condition into like. A null value, as given for PEO_DESC,
        // leaves its column out of the where clause.
        QCOMPARE(LoadGridSql(QStringLiteral("PEOPLE"), {QStringLiteral("01sPEO_DESC")},
                             {QStringLiteral("COM_CODE"), QStringLiteral("PEO_DESC")},
                             {QStringLiteral("'C%'"), QString()}, QStringLiteral("PEO_SEQ_NO")),
                 QStringLiteral("select PEO_DESC from PEOPLE where COM_CODE like 'C%' order by PEO_SEQ_NO"));
        // When every filter value is null the where keyword is dropped entirely, and only the
        // order by remains.
        QCOMPARE(LoadGridSql(QStringLiteral("PEOPLE"), {QStringLiteral("01sPEO_DESC")},
                             {QStringLiteral("COM_CODE")}, {QString()}, QStringLiteral("PEO_SEQ_NO")),
                 QStringLiteral("select PEO_DESC from PEOPLE order by PEO_SEQ_NO"));
        // The last four arguments give the left join column, the right join column, the sort
        // column and the join operator. The join condition is placed before the like filter.
        QCOMPARE(LoadGridJoinSql(QStringLiteral("PRODUCT"), QStringLiteral("CURRENT_BALANCE"), specs,
                                 {QStringLiteral("b.WAR_CODE")}, {QStringLiteral("'%A%'")},
                                 QStringLiteral("a.PRO_CODE"), QStringLiteral("b.PRO_CODE"),
                                 QStringLiteral("a.PRO_CODE"), QStringLiteral("=")),
                 QStringLiteral("select a.PRO_CODE,b.CBA_QTY from PRODUCT a,CURRENT_BALANCE b where "
                                "a.PRO_CODE=b.PRO_CODE and b.WAR_CODE like '%A%' order by a.PRO_CODE"));
    }

    // Each successful guarded update raises the stamp by one, both in the database and in the
    // bound label. A stale label therefore makes the next update match no row.
    void stampGuardsEveryUpdate() {
        testing::TestDataFile file;
        file.connectProgram();
        CompanyControls c(QStringLiteral("C00001"), QStringLiteral("First"));
        QVERIFY(InsertRecord(QStringLiteral("COMPANY"), c.keys(), c.fields()));
        // The second insert reuses the key C00001 and must return false.
        QVERIFY(!InsertRecord(QStringLiteral("COMPANY"), c.keys(), c.fields())); // duplicate key refused

        c.name.setText(QStringLiteral("Second"));
        QVERIFY(UpdateRecord(QStringLiteral("COMPANY"), c.keys(), c.fields(), true));
        c.name.setText(QStringLiteral("Third"));
        QVERIFY(UpdateRecord(QStringLiteral("COMPANY"), c.keys(), c.fields(), true));
        // Two updates starting from 0 leave the label at 2, matching the stored value checked
        // next.
        QCOMPARE(c.stamp.text(), QStringLiteral("2"));
        QCOMPARE(scalar(QStringLiteral("select COM_STAMP from COMPANY where COM_CODE='C00001'")),
                 QStringLiteral("2"));

        // Another copy saves first: this copy's stamp is stale and nothing of it is written.
        auto other = file.openSecond();
        // This copy starts at the current stamp 2 and saves through the second connection, which
        // moves the stored stamp to 3. The first copy still holds 2, so its update finds no row
        // and its label is left unchanged.
        CompanyControls theirs(QStringLiteral("C00001"), QStringLiteral("Theirs"));
        theirs.stamp.setText(QStringLiteral("2"));
        QVERIFY(UpdateRecord(QStringLiteral("COMPANY"), theirs.keys(), theirs.fields(), true, other.get()));
        c.name.setText(QStringLiteral("Mine"));
        QVERIFY(!UpdateRecord(QStringLiteral("COMPANY"), c.keys(), c.fields(), true));
        QCOMPARE(c.stamp.text(), QStringLiteral("2"));
        QCOMPARE(scalar(QStringLiteral("select COM_DESC_E from COMPANY")), QStringLiteral("Theirs"));

        // A stamp label that is no number never reaches the database.
        for (const QString& bad : {QString(), QStringLiteral("3 or 1=1"), QStringLiteral("x")}) {
            c.stamp.setText(bad);
            // A stamp that does not parse as a number yields an empty statement, and UpdateRecord
            // then reports failure rather than running anything.
            QVERIFY(UpdateRecordSql(QStringLiteral("COMPANY"), c.keys(), c.fields(), true).isEmpty());
            QVERIFY(!UpdateRecord(QStringLiteral("COMPANY"), c.keys(), c.fields(), true));
        }
        QCOMPARE(scalar(QStringLiteral("select COM_DESC_E from COMPANY")), QStringLiteral("Theirs"));
    }

    void loadRecordFillsOrLeavesControls() {
        testing::TestDataFile file;
        file.connectProgram();
        // The stored name has surrounding spaces and the checkbox is cleared. After loading, this
        // confirms that text comes back trimmed and that a false flag is restored.
        CompanyControls stored(QStringLiteral("C00007"), QStringLiteral("  Padded  "));
        stored.enabled.setChecked(false);
        QVERIFY(InsertRecord(QStringLiteral("COMPANY"), stored.keys(), stored.fields()));

        CompanyControls shown(QStringLiteral("?"), QStringLiteral("unchanged"));
        // When no row matches, LoadRecord returns false and leaves every control as it was.
        QVERIFY(!LoadRecord(QStringLiteral("COMPANY"), shown.keys() + shown.fields(),
                            {QStringLiteral("COM_CODE")}, {SqlText(QStringLiteral("C99999"))}));
        QCOMPARE(shown.name.text(), QStringLiteral("unchanged"));
        QVERIFY(LoadRecord(QStringLiteral("COMPANY"), shown.keys() + shown.fields(),
                           {QStringLiteral("COM_CODE")},
                           {SqlText(QStringLiteral("c00007"))})); // keys compare without case
        QCOMPARE(shown.code.text(), QStringLiteral("C00007"));
        QCOMPARE(shown.name.text(), QStringLiteral("Padded"));
        QVERIFY(!shown.enabled.isChecked());
        QCOMPARE(shown.stamp.text(), QStringLiteral("0"));
        // Deleting the row returns true. The identical delete then affects no rows and returns
        // false.
        QVERIFY(DeleteRows(QStringLiteral("COMPANY"), {QStringLiteral("COM_CODE")},
                           {SqlText(QStringLiteral("C00007"))}));
        QVERIFY(!DeleteRows(QStringLiteral("COMPANY"), {QStringLiteral("COM_CODE")},
                            {SqlText(QStringLiteral("C00007"))}));
    }

    // A null format means the test passes "00#", which zero-pads sequences to three digits. The
    // "#" format writes plain numbers.
    void insertGridRowsNumbersRowsAndStopsAtARefusal_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("sequences");
        QTest::newRow("default") << QString()
                                 << QStringList{QStringLiteral("001"), QStringLiteral("002"),
                                                QStringLiteral("009"), QStringLiteral("010")};
        QTest::newRow("#") << QStringLiteral("#")
                           << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9"),
                                          QStringLiteral("10")};
    }

    void insertGridRowsNumbersRowsAndStopsAtARefusal() {
        QFETCH(QString, format);
        QFETCH(QStringList, sequences);
        testing::TestDataFile file;
        file.connectProgram();
        CompanyControls c(QStringLiteral("C00001"), QStringLiteral("Owner"));
        QVERIFY(InsertRecord(QStringLiteral("COMPANY"), c.keys(), c.fields()));
        widgets::Grid grid;
        grid.setMaxCols(2);
        // The grid has no rows yet. The call still succeeds, and the count check confirms nothing
        // was written.
        QVERIFY(InsertGridRows(&grid, QStringLiteral("PEOPLE"), {QStringLiteral("01sPEO_DESC")},
                               {QStringLiteral("COM_CODE")}, {QStringLiteral("'C00001'")},
                               QStringLiteral("PEO_SEQ_NO")));
        QCOMPARE(scalar(QStringLiteral("select count(*) from PEOPLE")), QStringLiteral("0"));

        grid.setMaxRows(10);
        for (int r = 1; r <= 10; ++r)
            grid.setCellText(1, r, QStringLiteral("Person %1").arg(r));
        grid.setCellText(1, 3, QString()); // an empty row is stored with nulls
        QVERIFY(InsertGridRows(&grid, QStringLiteral("PEOPLE"), {QStringLiteral("01sPEO_DESC")},
                               {QStringLiteral("COM_CODE")}, {QStringLiteral("'C00001'")},
                               QStringLiteral("PEO_SEQ_NO"),
                               format.isNull() ? QStringLiteral("00#") : format));
        // The rows are sorted by description, so the Person 10 text sorts before Person 2.
        // Membership is checked instead of position for that reason.
        const QStringList stored = column(QStringLiteral("select PEO_SEQ_NO from PEOPLE order by PEO_DESC"));
        QCOMPARE(stored.size(), 10);
        for (const QString& s : sequences)
            QVERIFY2(stored.contains(s), qPrintable(s));
        QCOMPARE(scalar(QStringLiteral("select count(*) from PEOPLE where PEO_DESC is null")),
                 QStringLiteral("1"));

        // A refused row ends the loop and reports failure; the rows before it were written.
        QVERIFY(ExecuteSql(QStringLiteral("delete from PEOPLE")) == 10);
        // Column 2 now supplies explicit sequence numbers and no sequence column is passed. Rows 1
        // and 2 share 001, so the second insert is refused, the loop stops there, and row 3 is
        // never attempted.
        grid.setCellText(2, 1, QStringLiteral("001"));
        grid.setCellText(2, 2, QStringLiteral("001"));
        grid.setCellText(2, 3, QStringLiteral("003"));
        QVERIFY(!InsertGridRows(&grid, QStringLiteral("PEOPLE"),
                                {QStringLiteral("01sPEO_DESC"), QStringLiteral("02sPEO_SEQ_NO")},
                                {QStringLiteral("COM_CODE")}, {QStringLiteral("'C00001'")}, QString()));
        QCOMPARE(scalar(QStringLiteral("select count(*) from PEOPLE")), QStringLiteral("1"));
    }

    void loadGridFillsFromQueries() {
        testing::TestDataFile file;
        file.connectProgram();
        for (const char* sql :
             {"insert into COMPANY(COM_CODE,COM_TYPE,COM_DESC_E,COM_STAMP) values('C00001','CU','A',0)",
              "insert into PEOPLE(COM_CODE,PEO_SEQ_NO,PEO_DESC,PEO_EMAIL) values('C00001','002','Bo','b@x')",
              "insert into PEOPLE(COM_CODE,PEO_SEQ_NO,PEO_DESC,PEO_EMAIL) values('C00001','001','Al',null)"})
            QCOMPARE(ExecuteSql(QString::fromLatin1(sql)), 1);
        widgets::Grid grid;
        const QStringList specs{QStringLiteral("01sPEO_DESC"), QStringLiteral("03sPEO_EMAIL")};
        // A null filter value removes the COM_CODE condition. Ordering by PEO_SEQ_NO puts Al (001)
        // in row 1 before Bo (002).
        QVERIFY(LoadGrid(&grid, QStringLiteral("PEOPLE"), specs, {QStringLiteral("COM_CODE")}, {QString()},
                         QStringLiteral("PEO_SEQ_NO")));
        QCOMPARE(grid.maxRows(), 2);
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("Al"));
        // Spec 03 places email in grid column 3. Al's null email loads as an empty cell.
        QCOMPARE(grid.cellText(3, 1), QString());
        QCOMPARE(grid.cellText(3, 2), QStringLiteral("b@x"));

        grid.setMaxRows(0);
        // With a pattern of C0000_, no row loads, because C00001 does not match the underscore
        // taken literally.
        QVERIFY(LoadGrid(&grid, QStringLiteral("PEOPLE"), specs, {QStringLiteral("COM_CODE")},
                         {SqlLike(QStringLiteral("C0000_"), false, false)}, QStringLiteral("PEO_SEQ_NO")));
        QCOMPARE(grid.maxRows(), 0); // "_" is matched literally

        // AddRemoveRow with 1 removes a row and with 0 appends one. Removing from an empty grid
        // leaves the row count at 0.
        AddRemoveRow(1, &grid); // nothing to remove
        QCOMPARE(grid.maxRows(), 0);
        AddRemoveRow(0, &grid);
        AddRemoveRow(0, &grid);
        QCOMPARE(grid.maxRows(), 2);
        SetCell(&grid, 1, 2, QStringLiteral("x"));
        QCOMPARE(GetCell(&grid, 1, 2), QStringLiteral("x"));
        widgets::Grid copy;
        // CopyGrid carries both the row count and the cell contents into the target grid.
        CopyGrid(&grid, &copy);
        QCOMPARE(copy.maxRows(), 2);
        QCOMPARE(copy.cellText(1, 2), QStringLiteral("x"));

        QComboBox list;
        list.addItem(QStringLiteral("kept"));
        // FillList appends to the existing item rather than replacing it. With descending sequence
        // order, Bo (002) lands at index 1 after "kept".
        FillList(&list, QStringLiteral("PEOPLE"), QStringLiteral("PEO_DESC"),
                 QStringLiteral("PEO_SEQ_NO desc"));
        QCOMPARE(list.count(), 3);
        QCOMPARE(list.itemText(1), QStringLiteral("Bo"));
        QComboBox months;
        // FillMonths adds the twelve month names in calendar order, so index 8 holds September.
        FillMonths(&months);
        QCOMPARE(months.count(), 12);
        QCOMPARE(months.itemText(8), QStringLiteral("September"));
    }

    // NextCode adds one to the stored number and pads it to the given width: 000123 at width 6
    // becomes 000124. The width is a minimum, so 99999 grows to 100000. Text with no digits counts
    // as 0, a leading 12 in 12x gives 13, and an empty or missing parameter yields an empty code.
    void nextCode_data() {
        QTest::addColumn<QString>("stored"); // "<missing>" deletes the row
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next number") << "000123" << 6 << "000124";
        QTest::newRow("five digits") << "00041" << 5 << "00042";
        QTest::newRow("outgrows its width") << "99999" << 5 << "100000";
        QTest::newRow("not a number") << "abc" << 6 << "000001";
        QTest::newRow("leading digits") << "12x" << 6 << "000013";
        QTest::newRow("empty") << "" << 6 << "";
        QTest::newRow("missing row") << "<missing>" << 6 << "";
    }

    void nextCode() {
        QFETCH(QString, stored);
        QFETCH(int, width);
        QFETCH(QString, expected);
        testing::TestDataFile file;
        file.connectProgram();
        if (stored == QLatin1String("<missing>"))
            QCOMPARE(ExecuteSql(QStringLiteral("delete from SYS_PARAM where SYS_ID='QT_CODE'")), 1);
        else
            QVERIFY(SetParam(QStringLiteral("QT_CODE"), stored));
        QCOMPARE(NextCode(QStringLiteral("QT_CODE"), width), expected);
        // NextCode only proposes a value: the stored parameter keeps its old text, and it stays
        // empty when the row was deleted.
        QCOMPARE(GetParam(QStringLiteral("QT_CODE")),
                 stored == QLatin1String("<missing>") ? QString() : stored);
    }

    void seriesAreStoredAndRecomputed() {
        testing::TestDataFile file;
        file.connectProgram();
        // Dereferences the lookup result directly. The test assumes the QT_CODE series exists in
        // the default data file.
        const CodeSeries qt = *seriesFor(QStringLiteral("QT_CODE"));
        // With no transactions stored, recomputing the QT series gives six zeros.
        QCOMPARE(RecomputeSeries(qt), QStringLiteral("000000"));
        QVERIFY(SetParam(QStringLiteral("QT_CODE"), QStringLiteral("000123")));
        // ProposeCode prefixes the series letters to the next number, and StoreCodeNumber then
        // saves only the numeric part back to the parameter.
        QCOMPARE(ProposeCode(qt), QStringLiteral("QT000124"));
        QVERIFY(StoreCodeNumber(qt, QStringLiteral("QT000124")));
        QCOMPARE(GetParam(QStringLiteral("QT_CODE")), QStringLiteral("000124"));

        // Each code's type is its first two letters. RecomputeSeries for QT must take the highest
        // QT number, 210, ignore the lower 009, and skip the ST row entirely.
        for (const char* code : {"QT000210", "QT000009", "ST000999"})
            QCOMPARE(
                ExecuteSql(QStringLiteral(
                               "insert into TRANS_MASTER(TMA_CODE,TMA_TYPE,TMA_STAMP) values('%1','%2',0)")
                               .arg(QLatin1String(code), QLatin1String(code).left(2))),
                1);
        QCOMPARE(RecomputeSeries(qt), QStringLiteral("000210"));
        // The CU type maps to a series that proposes C00001 on an empty table.
        QCOMPARE(ProposeCode(*seriesForType(QStringLiteral("CU"))), QStringLiteral("C00001"));
        // The default data file defines fourteen code series.
        QCOMPARE(codeSeries().size(), 14);
    }

    void parametersAndStatements() {
        testing::TestDataFile file;
        file.connectProgram();
        testing::ScriptedPrompt prompt;
        // An unknown parameter reads as a null string, and writing to it fails rather than
        // creating a new row.
        QCOMPARE(GetParam(QStringLiteral("NO_SUCH_PARAM")), QString());
        QVERIFY(!SetParam(QStringLiteral("NO_SUCH_PARAM"), QStringLiteral("x")));
        QCOMPARE(GetParam(QStringLiteral("NO_SUCH_PARAM")), QString());
        const QString tricky = QStringLiteral("O'Neil'; drop table USER_MASTER; --");
        // A value full of quotes and SQL text must be stored and read back exactly as given.
        QVERIFY(SetParam(QStringLiteral("CORP_NAME"), tricky));
        QCOMPARE(GetParam(QStringLiteral("CORP_NAME")), tricky);
        QCOMPARE(GetParam(QStringLiteral("corp_name")), tricky); // ids compare without case
        QVERIFY(prompt.shown().isEmpty());

        // With the flag set, ExecuteSql reports errors to the user. A statement that runs but
        // matches no row returns 0 and shows nothing.
        QCOMPARE(ExecuteSql(QStringLiteral("update SYS_PARAM set SYS_VALUE='x' where SYS_ID='NONE'"), true),
                 0);
        QVERIFY(prompt.shown().isEmpty()); // no row matched: no error, no message
        // A failing statement also returns 0, and with the flag set it shows exactly one message
        // naming the table. The call with false fails just as silently as the matched-nothing
        // update.
        QCOMPARE(ExecuteSql(QStringLiteral("update NO_TABLE set X=1"), true), 0);
        QCOMPARE(prompt.shown().size(), 1);
        QVERIFY(prompt.last().contains(QStringLiteral("NO_TABLE")));
        QCOMPARE(ExecuteSql(QStringLiteral("update NO_TABLE set X=1"), false), 0);
        QCOMPARE(prompt.shown().size(), 1);
    }

    void showResultMessages() {
        testing::ScriptedPrompt prompt;
        // SAVE and DELETE each give one message for success and one for failure. Any other kind,
        // such as OTHER, shows no message at all.
        ShowResult(QStringLiteral("SAVE"), true);
        ShowResult(QStringLiteral("SAVE"), false);
        ShowResult(QStringLiteral("DELETE"), true);
        ShowResult(QStringLiteral("DELETE"), false);
        ShowResult(QStringLiteral("OTHER"), true);
        QCOMPARE(prompt.shown(), (QStringList{QStringLiteral("Save Record(s) Sucessfully."),
                                              QStringLiteral("Failed to Save Record."),
                                              QStringLiteral("Delete Record(s) Sucessfully."),
                                              QStringLiteral("Failed to Delete Record.")}));
    }
};

// QTEST_MAIN supplies main() for this test class. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_MAIN(tst_Binding)
#include "tst_Binding.moc"
