/*
 * Tests the find dialog for trading documents against a small seeded set of parties and documents.
 * Before each test, init opens a new TestSession and inserts the rows, and cleanup closes the
 * session afterwards. The data-driven search test fills the five find boxes, runs the search and
 * compares the codes in the grid's first column with the expected list. The other tests check the
 * grid's formatting, the captions and options per document type and language, what clear keeps,
 * and how choosing a row hands the document to a parent frmQuotation editor.
 */
#include "EditorDriver.h"

#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "trading/frmQuotation.h"
#include "trading/frmQuotationFind.h"

#include <QRadioButton>
#include <QtTest>

using driver::label;
using trading::frmQuotation;
using trading::frmQuotationFind;

namespace {

// Parties whose codes hold the characters a pattern would take for wildcards.
void addDocuments() {
    // C00010 and C00019 share the prefix C0001, C%1 and C_1 hold pattern wildcards with CX1 as the
    // row a wildcard would also match, and 'O''NEIL' is the SQL-escaped form of O'NEIL.
    driver::exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_ENABLED) values ('C0001', 'CU', '1'), "
                 "('C00010', 'CU', '1'), ('C00019', 'CU', '1'), ('C0002', 'CU', '1'), ('C%1', 'CU', '1'), "
                 "('CX1', 'CU', '1'), ('C_1', 'CU', '1'), ('O''NEIL', 'CU', '1')");
    // ST000002 carries a time of day, ST000009 has no party, and the QT and SC rows are of other
    // types, so a search for ST must leave all three of those out.
    driver::exec(
        "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_STAMP) values "
        "('ST000001', 'ST', '2026-11-30', 'C0001', 0), ('ST000002', 'ST', '2026-12-01 17:45:00', 'C00010', "
        "0),"
        "('ST000003', 'ST', '2026-12-02', 'C00019', 0), ('ST000004', 'ST', '2026-12-03', 'C0002', 0),"
        "('ST000005', 'ST', '2026-12-04', 'C%1', 0), ('ST000006', 'ST', '2026-12-04', 'CX1', 0),"
        "('ST000007', 'ST', '2026-12-05', 'C_1', 0), ('ST000008', 'ST', '2026-12-05', 'O''NEIL', 0),"
        "('ST000009', 'ST', '2026-12-05', null, 0), ('QT000001', 'QT', '2026-12-01', 'C0001', 0),"
        "('SC000001', 'SC', '2026-12-01', 'C0002', 0)");
}

// Reads the first column of grid rows 1 to maxRows, so an empty grid yields an empty list.
QStringList codes(const frmQuotationFind& f) {
    QStringList out;
    for (int r = 1; r <= f.grid()->maxRows(); ++r)
        out << f.grid()->cellText(1, r);
    return out;
}

} // namespace

class tst_DocumentFinder : public QObject {
    Q_OBJECT

private:
    // Held across init and cleanup so that every test function works on its own session.
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    // The session is created before the documents are inserted, so the rows go into this test's
    // session.
    void init() {
        m_session = std::make_unique<testing::TestSession>();
        addDocuments();
    }
    void cleanup() { m_session.reset(); }

    // With ST as the type and no party filter, ST000009 (null party) and the QT and SC rows are
    // excluded. The "C_" row would also list CX1 if the underscore matched any character. In the
    // code range, "ST000002'" sorts after ST000002 and before ST000003. In "the last day whole",
    // ST000002 at 17:45 on 1 December still falls inside a range that ends on 1 or 2 December. The
    // date 30/02/2026 is not a real day, and that row expects ST000001, the only document on or
    // before 30 November.
    void search_data() {
        QTest::addColumn<QStringList>("boxes"); // code from, to, date from, to, party
        QTest::addColumn<QStringList>("found");
        QTest::newRow("all with a party, by code")
            << QStringList{"", "", "", "", ""} << QStringList{"ST000001", "ST000002", "ST000003", "ST000004",
                                                              "ST000005", "ST000006", "ST000007", "ST000008"};
        QTest::newRow("party prefix")
            << QStringList{"", "", "", "", "C0001"} << QStringList{"ST000001", "ST000002", "ST000003"};
        QTest::newRow("percent is a character")
            << QStringList{"", "", "", "", "C%"} << QStringList{"ST000005"};
        QTest::newRow("underscore is a character")
            << QStringList{"", "", "", "", "C_"} << QStringList{"ST000007"};
        QTest::newRow("quote is a character")
            << QStringList{"", "", "", "", "O'N"} << QStringList{"ST000008"};
        QTest::newRow("code range, trimmed")
            << QStringList{" ST000002 ", "ST000003", "", "", ""} << QStringList{"ST000002", "ST000003"};
        QTest::newRow("quote in a code")
            << QStringList{"", "ST000002'", "", "", ""} << QStringList{"ST000001", "ST000002"};
        QTest::newRow("the last day whole")
            << QStringList{"", "", "01/12/2026", "02/12/2026", ""} << QStringList{"ST000002", "ST000003"};
        QTest::newRow("no date is left out")
            << QStringList{"", "", "30/02/2026", "30/11/2026", ""} << QStringList{"ST000001"};
    }

    // The boxes are filled by index in the order given in search_data, and the results are
    // compared in order, so the grid must list documents sorted by code.
    void search() {
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, found);
        frmQuotationFind f(QStringLiteral("ST"));
        for (int i = 0; i < 5; ++i)
            f.findBox(i)->setText(boxes[i]);
        f.search();
        QCOMPARE(codes(f), found);
    }

    // The code range From and To are both ST000002, so exactly one row is expected: its date is
    // shown day first with the stored time, followed by the party code.
    void gridShowsDatesAndParties() {
        frmQuotationFind f(QStringLiteral("ST"));
        f.findBox(0)->setText(QStringLiteral("ST000002"));
        f.findBox(1)->setText(QStringLiteral("ST000002"));
        f.search();
        QCOMPARE(driver::gridRows(f.grid()), QStringList{"ST000002|01/12/2026 17:45:00|C00010"});
        QCOMPARE(f.grid()->columnHeader(1), QString());
    }

    // The ST finder opens with option 0 checked. Switching type by chooseSearchType or by clicking
    // a radio button changes both searchType and the code caption, and a new search then lists
    // only documents of that type.
    void optionsAndCaptions() {
        frmQuotationFind st(QStringLiteral("ST"));
        QCOMPARE(st.windowTitle(), QStringLiteral("Find Sales Transaction"));
        QCOMPARE(label(st, "lbl2TmaCode"), QStringLiteral("Sales Trans. No. From"));
        QVERIFY(st.option(0)->isChecked());
        QCOMPARE(st.option(1)->text(), QStringLiteral("Find Sales Contract"));
        st.chooseSearchType(1);
        QCOMPARE(st.searchType(), QStringLiteral("SC"));
        QCOMPARE(label(st, "lbl2TmaCode"), QStringLiteral("Contract No. From"));
        st.search();
        QCOMPARE(codes(st), QStringList{"SC000001"});
        st.option(2)->click();
        QCOMPARE(st.searchType(), QStringLiteral("QT"));
        st.search();
        QCOMPARE(codes(st), QStringList{"QT000001"});

        // A PT finder labels the party as a vendor and hides option 0.
        frmQuotationFind pt(QStringLiteral("PT"));
        QCOMPARE(label(pt, "lbl2ComCode"), QStringLiteral("Vendor Code"));
        QVERIFY(!pt.option(0)->isVisibleTo(&pt));

        // Language is set before the forms are built, so only finders created after this line show
        // Chinese captions.
        data::program().Language = QStringLiteral("CHINESE");
        frmQuotationFind zh(QStringLiteral("ST"));
        QCOMPARE(zh.windowTitle(), QStringLiteral("尋找銷售交易"));
        QCOMPARE(label(zh, "lbl2TmaCode"), QStringLiteral("銷售交易編號由"));
        QCOMPARE(label(zh, "lbl2_date_from"), QStringLiteral("日期由"));
        QCOMPARE(zh.option(2)->text(), QStringLiteral("尋找報價單"));
        zh.chooseSearchType(2); // the English label, in either language
        QCOMPARE(label(zh, "lbl2TmaCode"), QStringLiteral("Quotation No. From"));
        frmQuotationFind po(QStringLiteral("PO"));
        QCOMPARE(label(po, "lbl2TmaCode"), QStringLiteral("尋找交易編號由"));
    }

    // The typed range covers ST000001 to ST000009 over November and December, so the search must
    // list rows before clear is tested.
    void clearKeepsTheLatestDateAndParty() {
        frmQuotationFind f(QStringLiteral("ST"));
        const QStringList typed{"ST000001", "ST000009", "01/11/2026", "31/12/2026", "C0"};
        for (int i = 0; i < 5; ++i)
            f.findBox(i)->setText(typed[i]);
        f.search();
        QVERIFY(f.grid()->maxRows() > 0);
        // Clear empties the grid and the code and date-from boxes, but keeps the date-to and party
        // boxes as typed.
        f.clear();
        QCOMPARE(f.grid()->maxRows(), 0);
        QCOMPARE((QStringList{f.findBox(0)->text(), f.findBox(1)->text(), f.findBox(2)->text(),
                              f.findBox(3)->text(), f.findBox(4)->text()}),
                 (QStringList{"", "", "", "31/12/2026", "C0"}));
    }

    // A double click loads the document into the editor; with no code it only closes.
    void choosingLoadsOrOnlyCloses() {
        testing::ScriptedPrompt prompt;
        frmQuotation editor(QStringLiteral("ST"));
        {
            // Scoped so that this first finder is destroyed before the second one is attached to
            // the same editor.
            frmQuotationFind f(QStringLiteral("ST"));
            f.fsbSetParentForm(&editor);
            // Choosing with an empty grid still accepts the dialog and leaves the editor in Add
            // mode.
            f.choose(); // nothing listed
            QCOMPARE(f.result(), int(QDialog::Accepted));
            QCOMPARE(editor.saveMode(), forms::SaveMode::Add);
        }
        frmQuotationFind f(QStringLiteral("ST"));
        f.fsbSetParentForm(&editor);
        f.search();
        // Returns true only when a row with this code is in the grid, and that row becomes the one
        // choose acts on.
        QVERIFY(f.activateCode(QStringLiteral("ST000003")));
        f.choose();
        // The chosen document is now shown in the editor, which switches to Edit mode.
        QCOMPARE(label(editor, "lblTmaCode"), QStringLiteral("ST000003"));
        QCOMPARE(editor.saveMode(), forms::SaveMode::Edit);
    }
};

// QTEST_MAIN builds the application object that the widgets in these tests need.
QTEST_MAIN(tst_DocumentFinder)
#include "tst_DocumentFinder.moc"
