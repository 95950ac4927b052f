/*
 * Tests the category finder and the product finder: how their searches match, what they show per
 * warehouse, and what a choice hands back to the form that opened them. Each test sets the global
 * CurrentType and passes it to the finder's constructor. It fills tables through exec, drives the
 * dialog with clicks, keys or direct calls, and then reads the grid, labels or the caller's record
 * of what it was given. init and cleanup give every test function, and every data row, a fresh
 * TestSession. The _data slots feed the test of the same name without that suffix.
 */
#include "forms/FinderDialog.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "masters/ProductLineTarget.h"
#include "masters/frmMasterFind.h"
#include "masters/frmProduct.h"
#include "masters/frmProductFind.h"
#include "ui/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using masters::frmMasterFind;
using masters::frmProductFind;
using testing::planOf;

namespace {

// Reports failure when the statement changes no rows, so an insert that did nothing cannot leave a
// later comparison passing on an empty table.
void exec(const QString& sql) {
    if (data::ExecuteSql(sql, true) <= 0)
        QFAIL(qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql));
}

// Reads the text of the QLabel child with this object name.
QString label(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Grid rows and columns count from 1. Column 1 of each row is collected in grid order, which gives
// the code list that the search tests compare whole; an empty grid gives an empty list.
QStringList codes(widgets::Grid* g) {
    QStringList out;
    for (int r = 1; r <= g->maxRows(); ++r)
        out << g->cellText(1, r);
    return out;
}

// All cells of one row, in column order: code, description, brand, model, quantity and price in
// the product finder.
QStringList rowTexts(widgets::Grid* g, int row) {
    QStringList cells;
    for (int c = 1; c <= g->maxCols(); ++c)
        cells << g->cellText(c, row);
    return cells;
}

// The hidden list holds warehouse codes and the combo shows descriptions at the same indexes. The
// code's row in the list is therefore the combo index to select.
void chooseWarehouse(frmProductFind& f, const QString& code) {
    auto* list = f.findChild<QListWidget*>(QStringLiteral("lstWarCode"));
    const QList<QListWidgetItem*> found = list->findItems(code, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    f.warehouseList()->setCurrentIndex(list->row(found.first()));
}

// Warehouses HK1, K1 and KL1, and products with stock rows in some of them.
void addStock() {
    // HK1 is not inserted here. The session already has it, and it appears as "Main Warehouse" in
    // the product finder.
    exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('KL1', 'Kowloon Bay')"));
    exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('K1', 'Kwai Chung')"));
    // Columns are code, description, brand, model and unit price. The descriptions carry an
    // apostrophe, a percent sign and an underscore so the searches can show that these are matched
    // as plain characters.
    const char* const products[][5] = {{"000012", "Blue Pen", "Pilot", "BP-1", "3.5"},
                                       {"000120", "Red 'Pen'", "", "", "4"},
                                       {"000200", "100% Cotton", "", "", "20"},
                                       {"000300", "A_B Folder", "", "", "1.25"},
                                       {"000400", "Paper", "", "", "0"}};
    // Only the description has its apostrophes doubled, because only it contains any. Every
    // product goes into category 0001.
    for (const auto& p : products)
        exec(QStringLiteral(
                 "insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, PRO_UNIT_PRICE, CAT_CODE, "
                 "PRO_ENABLED) values ('%1', '%2', '%3', '%4', %5, '0001', '0')")
                 .arg(QString::fromLatin1(p[0]),
                      QString::fromLatin1(p[1]).replace(QLatin1Char('\''), QLatin1String("''")),
                      QString::fromLatin1(p[2]), QString::fromLatin1(p[3]), QString::fromLatin1(p[4])));
    // 000120 has 0 in HK1 but 2 in KL1, so the quantity shown depends on the warehouse. 000400 is
    // stocked only in K1, which tells K1 apart from KL1.
    const char* const stock[][3] = {{"000012", "HK1", "7"}, {"000120", "HK1", "0"}, {"000120", "KL1", "2"},
                                    {"000200", "KL1", "1"}, {"000300", "HK1", "3"}, {"000400", "K1", "6"}};
    for (const auto& s : stock)
        exec(QStringLiteral(
                 "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('%1', '%2', %3)")
                 .arg(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), QString::fromLatin1(s[2])));
}

// A caller with item lines: one line holds 000120, and there is an active line to fill unless
// told otherwise. It keeps what it was handed.
struct ItemCaller : QWidget, masters::ProductLineTarget {
    // Starts out holding 000120, so offering that product again must be refused.
    QStringList held{QStringLiteral("000120")};
    bool hasActiveLine = true;
    // Every choice accepted by putProduct, in order.
    QList<masters::ProductChoice> put;

    // Matches on the product code alone, whatever the warehouse.
    bool holdsProduct(const QString& code) const override { return held.contains(code); }
    // Returns false and records nothing when there is no active line. On success, the code joins
    // held, so the same product offered again counts as already added.
    bool putProduct(const masters::ProductChoice& product) override {
        if (!hasActiveLine)
            return false;
        put.append(product);
        held.append(product.code);
        return true;
    }
};

} // namespace

class tst_ProductFinders : public QObject {
    Q_OBJECT

private:
    // Owns the per-test session; replaced in init and dropped in cleanup.
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    // Runs before each test function and each data row, so inserts from one row never reach the
    // next.
    void init() { m_session = std::make_unique<testing::TestSession>(); }
    void cleanup() { m_session.reset(); }

    // Results come in code order. Category 0001 comes from the session, and the rest are inserted
    // by the test. Codes match from the start: "10" finds 1000 but not 0010. Descriptions also
    // match from the start and ignore case: "d" finds Desk_Lamp and DeskXLamp, while "10%" finds
    // nothing although "Office 10% off" contains it. % and _ are plain characters: "Desk_" finds
    // only Desk_Lamp. Blanks are kept, and typed SQL finds nothing.
    void codeFinderMatchesFromTheStartLiterally_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("empty boxes list all")
            << ""
            << "" << QStringList{"0001", "0002", "0003", "0004", "0005", "0010", "1000"};
        QTest::newRow("code from the start")
            << "00"
            << "" << QStringList{"0001", "0002", "0003", "0004", "0005", "0010"};
        QTest::newRow("code not anywhere") << "10"
                                           << "" << QStringList{"1000"};
        QTest::newRow("both boxes") << "00"
                                    << "d" << QStringList{"0003", "0004"};
        QTest::newRow("apostrophe") << ""
                                    << "O'B" << QStringList{"0002"};
        QTest::newRow("percent sign") << ""
                                      << "10%" << QStringList{};
        QTest::newRow("percent sign in the text") << ""
                                                  << "Office 10%" << QStringList{"1000"};
        QTest::newRow("underscore") << ""
                                    << "Desk_" << QStringList{"0003"};
        QTest::newRow("a leading blank is looked for") << ""
                                                       << " Paper" << QStringList{};
        QTest::newRow("statement typed") << "' or ''='"
                                         << "" << QStringList{};
    }

    void codeFinderMatchesFromTheStartLiterally() {
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QStringList, found);
        // 0005 "100 Sheets" would match "10%" if % were a wildcard. 0004 "DeskXLamp" would match
        // "Desk_" if _ were one.
        const char* const categories[][2] = {{"0010", "Paper"},     {"1000", "Office 10% off"},
                                             {"0002", "O'Brien's"}, {"0003", "Desk_Lamp"},
                                             {"0004", "DeskXLamp"}, {"0005", "100 Sheets"}};
        for (const auto& c : categories)
            exec(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('%1', '%2')")
                     .arg(QString::fromLatin1(c[0]),
                          QString::fromLatin1(c[1]).replace(QLatin1Char('\''), QLatin1String("''"))));
        data::program().CurrentType = QStringLiteral("CATEGORY");
        frmMasterFind f(data::program().CurrentType);
        QCOMPARE(f.windowTitle(), QStringLiteral("Find Category"));
        // The grid stays empty until the first search.
        QCOMPARE(f.grid()->maxRows(), 0); // nothing until the first search
        f.findBox(0)->setText(code);
        f.findBox(1)->setText(description);
        f.findChild<QPushButton*>(QStringLiteral("cmd_find"))->click();
        QCOMPARE(codes(f.grid()), found);
    }

    // The category button opens a finder, and the hook set by setFinderHook drives it and reads
    // its result.
    void codeFinderWritesTheCategoryIntoTheProduct() {
        exec(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('0010', 'Paper')"));
        testing::ScriptedPrompt prompt;
        masters::frmProduct e;

        // Cancelled, or chosen from an empty grid: nothing handed back.
        for (bool cancel : {true, false}) {
            int result = -1;
            forms::setFinderHook([&](forms::FinderDialog& finder) {
                if (cancel)
                    finder.findChild<QPushButton*>(QStringLiteral("cmd_cancel"))->click();
                else
                    finder.choose();
                result = finder.result();
            });
            e.categoryButton()->click();
            QCOMPARE(result, cancel ? int(QDialog::Rejected) : int(QDialog::Accepted));
            QCOMPARE(label(&e, "lblCatCode"), QString());
            QCOMPARE(e.fieldChanged(), QStringLiteral("N"));
        }

        // Enter in the grid chooses, and a new category is a change of the product.
        forms::setFinderHook([](forms::FinderDialog& finder) {
            QCOMPARE(finder.context(), QStringLiteral("CATEGORY"));
            static_cast<frmMasterFind&>(finder).findBox(1)->setText(QStringLiteral("Pap"));
            finder.search();
            QTest::keyClick(finder.grid(), Qt::Key_Return);
        });
        e.categoryButton()->click();
        QCOMPARE(label(&e, "lblCatDesc"), QStringLiteral("Paper"));
        QCOMPARE(label(&e, "lblCatCode"), QStringLiteral("0010"));
        // A new category marks the product as changed, and command button 2 becomes enabled.
        QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
        QVERIFY(e.commandButton(2)->isEnabled());
    }

    // The combo lists HK1, K1 and KL1 in code order, HK1 first. The grid opens at once with the
    // products stocked in HK1, including 000120 with a balance of 0.
    void productFinderOpensOnTheFirstWarehouse() {
        addStock();
        data::program().CurrentType = QStringLiteral("PRODUCT");
        frmProductFind f(data::program().CurrentType);
        QCOMPARE(f.warehouseList()->count(), 3);
        QCOMPARE(f.warehouseList()->currentText(), QStringLiteral("Main Warehouse"));
        QCOMPARE(f.warehouseList()->itemText(1), QStringLiteral("Kwai Chung")); // K1 comes before KL1
        QVERIFY(f.findChild<QListWidget*>(QStringLiteral("lstWarCode"))->isHidden());
        QCOMPARE(f.grid()->maxRows(), 3);
        // The quantity shown is the HK1 balance, 7. The price 3.5 is shown as "3.5" and 4 as "4".
        QCOMPARE(rowTexts(f.grid(), 1), (QStringList{"000012", "Blue Pen", "Pilot", "BP-1", "7", "3.5"}));
        QCOMPARE(rowTexts(f.grid(), 2), (QStringList{"000120", "Red 'Pen'", "", "", "0", "4"}));
        QCOMPARE(codes(f.grid()).last(), QStringLiteral("000300"));

        // Selecting KL1 runs the search again. The quantity column now shows KL1's 2 for 000120
        // instead of HK1's 0.
        chooseWarehouse(f, QStringLiteral("KL1")); // choosing a warehouse runs the search
        QCOMPARE(codes(f.grid()), (QStringList{"000120", "000200"}));
        QCOMPARE(f.grid()->cellText(5, 1), QStringLiteral("2"));
    }

    // Escape in the grid closes the finder and leaves it Rejected.
    void escCancelsTheProductFinder() {
        addStock();
        data::program().CurrentType = QStringLiteral("PRODUCT");
        frmProductFind f(data::program().CurrentType);
        f.show();
        f.grid()->setFocus();
        QTest::keyClick(f.grid(), Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.result(), int(QDialog::Rejected));
    }

    // Unlike the category finder, codes and descriptions match anywhere and the typed text is
    // trimmed. "12" finds 000012 and 000120, and " 12 " finds the same. The warehouse code must
    // match whole: K1 gives only 000400, not KL1's stock. "%" in KL1 finds only "100% Cotton", and
    // "_" in HK1 finds only "A_B Folder".
    void productFinderSearch_data() {
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("found");

        QTest::newRow("code anywhere") << "HK1"
                                       << "12"
                                       << "" << QStringList{"000012", "000120"};
        QTest::newRow("code trimmed") << "HK1"
                                      << " 12 "
                                      << "" << QStringList{"000012", "000120"};
        QTest::newRow("description anywhere, any case") << "HK1"
                                                        << ""
                                                        << "pen" << QStringList{"000012", "000120"};
        QTest::newRow("only products stocked there") << "KL1"
                                                     << ""
                                                     << "" << QStringList{"000120", "000200"};
        QTest::newRow("warehouse code matched whole") << "K1"
                                                      << ""
                                                      << "" << QStringList{"000400"};
        QTest::newRow("apostrophe") << "KL1"
                                    << ""
                                    << "'Pen'" << QStringList{"000120"};
        QTest::newRow("percent sign") << "KL1"
                                      << ""
                                      << "%" << QStringList{"000200"};
        QTest::newRow("underscore") << "HK1"
                                    << ""
                                    << "_" << QStringList{"000300"};
        QTest::newRow("statement typed") << "HK1"
                                         << "' or '1'='1"
                                         << "" << QStringList{};
    }

    void productFinderSearch() {
        QFETCH(QString, warehouse);
        QFETCH(QString, code);
        QFETCH(QString, description);
        QFETCH(QStringList, found);
        addStock();
        data::program().CurrentType = QStringLiteral("PRODUCT");
        frmProductFind f(data::program().CurrentType);
        f.show();
        chooseWarehouse(f, warehouse);
        QCOMPARE(f.warehouseCode(), warehouse);
        f.findBox(0)->setText(code);
        f.findBox(1)->setText(description);
        // Return in the description box presses Find, the default button.
        QTest::keyClick(f.findBox(1), Qt::Key_Return); // Find is the default button
        QCOMPARE(codes(f.grid()), found);
    }

    // searchSql is built with empty code and description. The plan must show the warehouse looked
    // up by its code. The wording of the plan differs between a server and a local database.
    void warehouseIsFoundThroughItsIndex() {
        addStock();
        const QString plan = planOf(frmProductFind::searchSql(QString(), QString(), QStringLiteral("KL1")));
        QVERIFY2(plan.contains(data::program().Db->isServer() ? QStringLiteral("war_code = 'KL1'::citext")
                                                              : QStringLiteral("WAR_CODE=?")),
                 qPrintable(plan));
    }

    // The sales types QT, SC, ST and SR hand over the unit price. The other four hand over none,
    // shown as "-".
    void putItemFillsTheActiveLine_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("price"); // handed over; "-" for none

        for (const char* sales : {"QT", "SC", "ST", "SR"})
            QTest::newRow(sales) << sales << "3.5";
        for (const char* other : {"PO", "PT", "PR", "AD"})
            QTest::newRow(other) << other << "-";
    }

    void putItemFillsTheActiveLine() {
        QFETCH(QString, type);
        QFETCH(QString, price);
        addStock();
        testing::ScriptedPrompt prompt;
        ItemCaller caller;
        data::program().CurrentType = type;
        frmProductFind f(data::program().CurrentType);
        // The caller set here receives the choice through ProductLineTarget.
        f.fsbSetParentForm(&caller);
        QSignalSpy closed(&f, &QDialog::accepted);
        // 000012 is stocked in HK1, the warehouse the finder opens on. So the choice carries
        // warehouse HK1 and quantity 7.
        QVERIFY(f.activateCode(QStringLiteral("000012")));
        f.choose();
        // Handing over succeeded, so the dialog was accepted exactly once and showed no message.
        QCOMPARE(closed.count(), 1);
        QVERIFY(prompt.shown().isEmpty());
        QCOMPARE(caller.put.size(), 1);
        const masters::ProductChoice& p = caller.put.first();
        QCOMPARE((QStringList{p.code, p.description, p.brand, p.model, p.warehouse, p.stockQty,
                              p.unitPrice.value_or(QStringLiteral("-"))}),
                 (QStringList{"000012", "Blue Pen", "Pilot", "BP-1", "HK1", "7", price}));

        // Without a line to fill the finder takes nothing and stays open.
        ItemCaller full;
        full.hasActiveLine = false;
        frmProductFind again(type);
        again.fsbSetParentForm(&full);
        QSignalSpy stillOpen(&again, &QDialog::accepted);
        QVERIFY(again.activateCode(QStringLiteral("000012")));
        again.choose();
        QCOMPARE(stillOpen.count(), 0);
        QVERIFY(full.put.isEmpty());
    }

    // A PT caller already holding 000120 gets the "already added" message, and the dialog stays
    // open.
    void putItemRefusesAProductAlreadyAdded() {
        addStock();
        testing::ScriptedPrompt prompt;
        ItemCaller caller; // holds 000120 (in whatever warehouse: still the same product)
        data::program().CurrentType = QStringLiteral("PT");
        frmProductFind f(data::program().CurrentType);
        f.fsbSetParentForm(&caller);
        QSignalSpy closed(&f, &QDialog::accepted);
        QVERIFY(f.activateCode(QStringLiteral("000120")));
        f.choose();
        QCOMPARE(prompt.shown(), QStringList{QStringLiteral(
                                     "The product has already been added. Please select another one.")});
        QCOMPARE(closed.count(), 0);
        QVERIFY(caller.put.isEmpty());

        // Once its line is removed, the product goes into the active line.
        caller.held.clear();
        f.choose();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(caller.put.size(), 1);
        QCOMPARE(caller.put.first().code, QStringLiteral("000120"));
        QCOMPARE(caller.put.first().stockQty, QStringLiteral("0"));
    }

    // A CU caller is given nothing. Spying on finished shows the dialog was neither accepted nor
    // rejected.
    void productFinderHandsNothingToOtherCallers() {
        addStock();
        testing::ScriptedPrompt prompt;
        ItemCaller caller;
        data::program().CurrentType = QStringLiteral("CU");
        frmProductFind f(data::program().CurrentType);
        f.fsbSetParentForm(&caller);
        QSignalSpy closed(&f, &QDialog::finished);
        QVERIFY(f.activateCode(QStringLiteral("000012")));
        f.choose();
        QCOMPARE(closed.count(), 0);
        QVERIFY(caller.put.isEmpty());
    }

    // The language is set and ui::fsb_Message() called before any form is built. Every caption
    // checked below comes from forms built afterwards.
    void chineseCaptions() {
        data::program().Language = QStringLiteral("CHINESE");
        ui::fsb_Message();
        data::program().CurrentType = QStringLiteral("CATEGORY");
        frmMasterFind codes(data::program().CurrentType);
        QCOMPARE(codes.windowTitle(), QStringLiteral("尋找類別"));
        QCOMPARE(label(&codes, "lblTmp_0"), QStringLiteral("編號"));
        QCOMPARE(codes.grid()->columnHeader(2), QStringLiteral("描述"));
        data::program().CurrentType = QStringLiteral("PRODUCT");
        frmProductFind products(data::program().CurrentType);
        QCOMPARE(products.windowTitle(), QStringLiteral("尋找貨品"));
        QCOMPARE(label(&products, "lbl2_warehouse"), QStringLiteral("貨倉"));
        QCOMPARE(products.grid()->columnHeader(5), QStringLiteral("存量"));
        QCOMPARE(products.findChild<QPushButton*>(QStringLiteral("cmd_find"))->text(),
                 QStringLiteral("尋找"));
        masters::frmProduct editor;
        QCOMPARE(editor.windowTitle(), QStringLiteral("貨品"));
        QCOMPARE(label(&editor, "lbl2_avg_unit_cost"), QStringLiteral("平均成本價"));
        QCOMPARE(editor.stockGrid()->columnHeader(2), QStringLiteral("現存量"));
        QCOMPARE(editor.commandButton(2)->text(), QStringLiteral("存儲(&S)"));
        // Language is cleared by hand at the end of this test.
        data::program().Language.clear();
    }
};

// QTEST_MAIN is used because the tests build widgets and send them keys.
QTEST_MAIN(tst_ProductFinders)
#include "tst_ProductFinders.moc"
