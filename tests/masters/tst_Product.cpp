/*
 * Runs the product editor against a fresh test database and checks each user-visible outcome, both
 * on screen and in the stored rows. The helpers at the top seed rows directly with SQL. They drive
 * the editor's category finder through a one-shot hook and flatten grids into "cell|cell" strings,
 * so one comparison covers a whole grid. Each test opens a new TestSession and a ScriptedPrompt
 * that records every message box. The test then performs Find, Save, New or Delete on frmProduct,
 * and checks the labels, save mode, change flag, stamp, PRODUCT_CODE parameter and table contents
 * that result.
 */
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "masters/frmProduct.h"
#include "masters/frmProductFind.h"
#include "shell/frmMDI.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "ui/Messages.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using masters::frmProduct;

using testing::rows;
using testing::scalar;

namespace {

// Seeds a fixture row and records a test failure if the statement reports no affected rows, so a
// typo in setup SQL shows up at once rather than as a confusing later mismatch.
void exec(const QString& sql) {
    if (data::ExecuteSql(sql, true) <= 0)
        QFAIL(qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql));
}

// Reads a label by its object name, which lets the tests check text the form does not expose
// through an accessor.
QString label(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Flattens a grid into one string per row, with cells joined by '|', reading 1-based rows and
// columns. For example, a two-row stock grid becomes {"Main Warehouse|0|HK1", "Kowloon
// Bay|0|KL1"}, with description, quantity and warehouse code in that order.
QStringList gridRows(widgets::Grid* g) {
    QStringList out;
    for (int r = 1; r <= g->maxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= g->maxCols(); ++c)
            cells << g->cellText(c, r);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Clears the box first so typed text replaces any loaded value. It then types key by key, so the
// editor's change tracking reacts as it would to a user.
void type(QLineEdit* box, const QString& text) {
    box->clear();
    QTest::keyClicks(box, text);
}

// Picks a category through the code finder that the category button opens.
void pickCategory(frmProduct& e, const QString& code) {
    // The hook runs inside the finder the button opens. It searches, selects the row with the
    // given code, and chooses it only when that row exists; otherwise the finder closes without a
    // choice.
    forms::setFinderHook([code](forms::FinderDialog& finder) {
        finder.search();
        if (finder.activateCode(code))
            finder.choose();
    });
    e.categoryButton()->click();
    // Removes the hook right after the click, so finders opened later in the same test are not
    // scripted by this one.
    forms::setFinderHook({});
}

// A product as saved earlier, in category 0001, with a stock row per "warehouse=qty".
void addProduct(const QString& code, const QString& desc, const QStringList& stock = {}) {
    // Fixed values give every seeded product safe qty 1, unit price 2.5, enabled '1' and stamp 0,
    // which is what the Find checks compare against.
    exec(QStringLiteral(
             "insert into PRODUCT (PRO_CODE, PRO_DESC, CAT_CODE, COU_DESC, PRO_UNIT_PRICE, PRO_SAFE_QTY, "
             "PRO_ENABLED, PRO_STAMP) values ('%1', '%2', '0001', 'N/A', 2.5, 1, '1', 0)")
             .arg(code, desc));
    for (const QString& s : stock) {
        const QStringList parts = s.split(QLatin1Char('='));
        // Every stock row gets an old CBA_LAST_UPDATE, so a save that rewrites the row can be
        // detected by a later timestamp.
        exec(QStringLiteral("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY, CBA_LAST_UPDATE) "
                            "values ('%1', '%2', %3, '2020-01-01 00:00:00')")
                 .arg(code, parts[0], parts[1]));
    }
}

// A document line written directly: "TYPE000001|qty|price|discount|subtotal".
void addLine(const QString& product, const QString& line) {
    // Field 0 is the document code, and its first two letters become TMA_TYPE: "PT000001" gives
    // type PT.
    const QStringList f = line.split(QLatin1Char('|'));
    const QString doc = f[0];
    // Creates the document header only the first time a code is used, so several lines can share
    // one document.
    if (scalar(QStringLiteral("select count(*) from TRANS_MASTER where TMA_CODE = '%1'").arg(doc)) ==
        QLatin1String("0"))
        exec(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE) values ('%1', '%2')")
                 .arg(doc, doc.left(2)));
    const QString seq =
        scalar(QStringLiteral("select count(*) + 1 from TRANS_ITEM where TMA_CODE = '%1'").arg(doc));
    exec(QStringLiteral(
             "insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, "
             "TIT_DISCOUNT_PERCENT, TIT_SUB_TOTAL) values ('%1', '%2', '%3', 'HK1', %4, %5, %6, %7)")
             .arg(doc, seq, product, f[1], f[2], f[3], f[4]));
}

} // namespace

class tst_Product : public QObject {
    Q_OBJECT

private:
    // Replaced in init and released in cleanup, so every test run starts on its own fresh
    // database; m_session->file() also lets a test open a second connection to the same file.
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    void init() { m_session = std::make_unique<testing::TestSession>(); }
    void cleanup() { m_session.reset(); }

    // PRODUCT_CODE holds the last used number; the editor proposes the next one, 000123 → 000124,
    // and lists one stock row per warehouse, each starting at 0.
    void newProductGetsNextCodeAndAStockRowPerWarehouse() {
        exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('KL1', 'Kowloon Bay')"));
        QVERIFY(data::SetParam(QStringLiteral("PRODUCT_CODE"), QStringLiteral("000123")));
        testing::ScriptedPrompt prompt;
        frmProduct e;
        QCOMPARE(label(&e, "lblProCode"), QStringLiteral("000124"));
        QCOMPARE(e.saveMode(), forms::SaveMode::Add);
        QCOMPARE(e.originList()->count(), 2);
        QCOMPARE(e.originList()->itemText(0), QStringLiteral("Hong Kong"));
        QCOMPARE(e.originList()->currentText(), QStringLiteral("N/A"));
        QCOMPARE(gridRows(e.stockGrid()),
                 (QStringList{QStringLiteral("Main Warehouse|0|HK1"), QStringLiteral("Kowloon Bay|0|KL1")}));

        // An unsaved new product does not use up its number.
        e.newRecord();
        QCOMPARE(label(&e, "lblProCode"), QStringLiteral("000124"));

        type(e.field(0), QStringLiteral("Stapler"));
        type(e.field(7), QStringLiteral("12.50"));
        pickCategory(e, QStringLiteral("0001"));
        QCOMPARE(label(&e, "lblCatDesc"), QStringLiteral("General"));
        QCOMPARE(label(&e, "lblCatCode"), QStringLiteral("0001"));
        e.stockGrid()->setCellText(2, 1, QStringLiteral("5"));
        // An emptied quantity cell must be stored as 0, as the KL1|0 check below confirms.
        e.stockGrid()->setCellText(2, 2, QString()); // emptied by the user: stored as 0
        // Saving moves the form to Edit mode, disables command button 2, writes 000124 back to
        // PRODUCT_CODE, and stores the product with stamp 0 and a stock row per warehouse.
        e.recordItem(2)->trigger();
        QCOMPARE(prompt.shown(), QStringList{QStringLiteral("Save Record(s) Sucessfully.")});
        QCOMPARE(e.saveMode(), forms::SaveMode::Edit);
        QVERIFY(!e.commandButton(2)->isEnabled());
        QCOMPARE(data::GetParam(QStringLiteral("PRODUCT_CODE")), QStringLiteral("000124"));
        QCOMPARE(rows(QStringLiteral("select PRO_CODE,PRO_DESC,CAT_CODE,COU_DESC,PRO_ENABLED,PRO_SAFE_QTY,"
                                     "PRO_UNIT_PRICE,PRO_STAMP from PRODUCT")),
                 QStringList{QStringLiteral("000124|Stapler|0001|N/A|1|0|12.5|0")});
        QCOMPARE(rows(QStringLiteral("select WAR_CODE,CBA_QTY from CURRENT_BALANCE where PRO_CODE='000124' "
                                     "order by WAR_CODE")),
                 (QStringList{QStringLiteral("HK1|5"), QStringLiteral("KL1|0")}));
        QCOMPARE(scalar(QStringLiteral("select count(*) from CURRENT_BALANCE where CBA_LAST_UPDATE is null")),
                 QStringLiteral("0"));

        // Another editor finds it through the product finder, under each warehouse with its stock.
        QStringList listed;
        // The product finder lists one warehouse at a time. The hook switches through every
        // warehouse, records each grid row prefixed by the warehouse code, and then chooses
        // 000124.
        forms::setFinderHook([&listed](forms::FinderDialog& finder) {
            auto& f = static_cast<masters::frmProductFind&>(finder);
            for (int i = 0; i < f.warehouseList()->count(); ++i) {
                f.warehouseList()->setCurrentIndex(i);
                for (const QString& row : gridRows(f.grid()))
                    listed << f.warehouseCode() + QLatin1Char(':') + row;
            }
            if (f.activateCode(QStringLiteral("000124")))
                f.choose();
        });
        frmProduct other;
        other.recordItem(5)->trigger();
        // Each warehouse shows its own stock for the product, 5 in HK1 and 0 in KL1, alongside the
        // shared code, description and price.
        QCOMPARE(listed, (QStringList{QStringLiteral("HK1:000124|Stapler|||5|12.5"),
                                      QStringLiteral("KL1:000124|Stapler|||0|12.5")}));
        QCOMPARE(label(&other, "lblProCode"), QStringLiteral("000124"));
        QCOMPARE(other.field(0)->text(), QStringLiteral("Stapler"));
        QCOMPARE(label(&other, "lblCatDesc"), QStringLiteral("General"));
        QCOMPARE(other.saveMode(), forms::SaveMode::Edit);
        // A freshly loaded record reports no change ("N").
        QCOMPARE(other.fieldChanged(), QStringLiteral("N"));
        QCOMPARE(gridRows(other.stockGrid()),
                 (QStringList{QStringLiteral("Main Warehouse|5|HK1"), QStringLiteral("Kowloon Bay|0|KL1")}));

        // After the saved 000124, the next new record proposes 000125.
        e.newRecord();
        QCOMPARE(label(&e, "lblProCode"), QStringLiteral("000125"));
    }

    // Each row sets category, safe qty and unit price, followed by the message expected on Save. A
    // refused row also names the widget that must receive focus. A saved row instead gives
    // "safeQty|unitPrice" as stored, and an empty stored value marks the row as refused.
    void checksStopTheSave_data() {
        QTest::addColumn<bool>("category");
        QTest::addColumn<QString>("safeQty");
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");  // refused: where the focus goes
        QTest::addColumn<QString>("stored"); // saved: safe qty and unit price as stored

        const QString saved = QStringLiteral("Save Record(s) Sucessfully.");
        // The category check comes before the numeric checks, so these invalid numbers never get a
        // message of their own.
        QTest::newRow("no category, checked first") << false << "abc"
                                                    << "x"
                                                    << "Please enter Category first."
                                                    << "cmdCat"
                                                    << "";
        QTest::newRow("safe qty abc") << true << "abc"
                                      << "1"
                                      << "Safe Qty must be numeric."
                                      << "txt_fd_6"
                                      << "";
        // A thousands separator makes the safe qty non-numeric, so "1,000" is refused.
        QTest::newRow("safe qty with a thousands comma") << true << "1,000"
                                                         << ""
                                                         << "Safe Qty must be numeric."
                                                         << "txt_fd_6"
                                                         << "";
        QTest::newRow("unit price with trailing letters") << true << "5"
                                                          << "12x"
                                                          << "Unit Price must be numeric."
                                                          << "txt_fd_7"
                                                          << "";
        QTest::newRow("empty boxes stored as 0") << true << ""
                                                 << "" << saved << ""
                                                 << "0|0";
        // Surrounding blanks are accepted, and a leading-dot decimal is read as 0.5.
        QTest::newRow("blanks round a number, decimals") << true << " 15 "
                                                         << ".50" << saved << ""
                                                         << "15|0.5";
    }

    void checksStopTheSave() {
        QFETCH(bool, category);
        QFETCH(QString, safeQty);
        QFETCH(QString, unitPrice);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, stored);

        testing::ScriptedPrompt prompt;
        frmProduct e;
        // The window must be shown and active for focus checks to mean anything, because
        // QApplication::focusWidget is only set for an active window.
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e));
        type(e.field(0), QStringLiteral("Ruler"));
        type(e.field(6), safeQty);
        type(e.field(7), unitPrice);
        if (category)
            pickCategory(e, QStringLiteral("0001"));
        e.saveRecord();
        QCOMPARE(prompt.shown(), QStringList{message});
        // On refusal nothing is written: the form stays in Add mode, PRODUCT is empty and the code
        // parameter keeps its starting value 000000.
        if (stored.isEmpty()) {
            QWidget* focused = QApplication::focusWidget();
            QCOMPARE(focused ? focused->objectName() : QString(), focus);
            QCOMPARE(e.saveMode(), forms::SaveMode::Add);
            QCOMPARE(scalar(QStringLiteral("select count(*) from PRODUCT")), QStringLiteral("0"));
            QCOMPARE(data::GetParam(QStringLiteral("PRODUCT_CODE")), QStringLiteral("000000"));
        } else {
            QCOMPARE(rows(QStringLiteral("select PRO_SAFE_QTY,PRO_UNIT_PRICE from PRODUCT")),
                     QStringList{stored});
        }
    }

    void savingALoadedProductRewritesItsStock() {
        exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('KL1', 'Kowloon Bay')"));
        addProduct(QStringLiteral("000001"), QStringLiteral("Pen"), {QStringLiteral("HK1=3")});
        testing::ScriptedPrompt prompt;
        frmProduct e;
        // Find loads the product in Edit mode with its stored values, showing "1" and "2.5" as
        // saved by addProduct.
        e.fsb_Find(QStringLiteral("000001"));
        QCOMPARE(e.saveMode(), forms::SaveMode::Edit);
        QCOMPARE(e.fieldChanged(), QStringLiteral("N"));
        QCOMPARE(e.field(6)->text(), QStringLiteral("1"));
        QCOMPARE(e.field(7)->text(), QStringLiteral("2.5"));
        // Only the warehouses it has a row in: a warehouse added later is not offered.
        QCOMPARE(gridRows(e.stockGrid()), QStringList{QStringLiteral("Main Warehouse|3|HK1")});

        // Typing an origin alone is no change; choosing one from the list is.
        e.originList()->lineEdit()->selectAll();
        QTest::keyClicks(e.originList()->lineEdit(), QStringLiteral("Atlantis"));
        QCOMPARE(e.fieldChanged(), QStringLiteral("N"));
        type(e.field(0), QStringLiteral("Gel Pen"));
        e.stockGrid()->setCellText(2, 1, QStringLiteral("8"));
        // A successful save raises PRO_STAMP from 0 to 1 and rewrites the stock row with quantity
        // 8 and a fresh timestamp.
        e.saveRecord();
        QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
        QCOMPARE(rows(QStringLiteral("select PRO_DESC,COU_DESC,PRO_STAMP from PRODUCT")),
                 QStringList{QStringLiteral("Gel Pen|Atlantis|1")});
        QCOMPARE(rows(QStringLiteral("select WAR_CODE,CBA_QTY from CURRENT_BALANCE")),
                 QStringList{QStringLiteral("HK1|8")});
        QVERIFY(scalar(QStringLiteral("select CBA_LAST_UPDATE from CURRENT_BALANCE")) >
                QStringLiteral("2020-01-02"));

        // Saved again without a new Find: the stamp keeps matching.
        e.originList()->setFocus();
        // Key Up selects the previous list entry, "Hong Kong", and that selection does flag a
        // change.
        QTest::keyClick(e.originList(), Qt::Key_Up);
        QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
        // The form kept the stamp from its own previous save, so a second save with no new Find
        // succeeds and moves the stamp from 1 to 2. Editing an existing product never touches
        // PRODUCT_CODE.
        e.saveRecord();
        QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
        QCOMPARE(rows(QStringLiteral("select COU_DESC,PRO_STAMP from PRODUCT")),
                 QStringList{QStringLiteral("Hong Kong|2")});
        QCOMPARE(e.stamp(), QStringLiteral("2"));
        QCOMPARE(data::GetParam(QStringLiteral("PRODUCT_CODE")), QStringLiteral("000000"));
    }

    void anotherCopySavedFirst() {
        addProduct(QStringLiteral("000001"), QStringLiteral("Pen"), {QStringLiteral("HK1=3")});
        testing::ScriptedPrompt prompt;
        frmProduct e;
        e.fsb_Find(QStringLiteral("000001"));
        // A second connection to the same database plays the part of another copy of the program.
        std::unique_ptr<data::Database> other = m_session->file().openSecond();
        // The other copy saves first and bumps the stamp to 1, while this form still holds stamp 0
        // from its Find.
        QCOMPARE(other->execute(
                     QStringLiteral("update PRODUCT set PRO_DESC = 'Theirs', PRO_STAMP = PRO_STAMP + 1")),
                 1);
        type(e.field(0), QStringLiteral("Mine"));
        e.stockGrid()->setCellText(2, 1, QStringLiteral("9"));
        // The save is refused with a failure message. Neither the product nor its stock is
        // overwritten, and the form keeps the user's edits, its old stamp and its changed flag.
        e.saveRecord();
        QCOMPARE(prompt.shown(), QStringList{QStringLiteral("Failed to Save Record.")});
        QCOMPARE(rows(QStringLiteral("select PRO_DESC,PRO_STAMP from PRODUCT")),
                 QStringList{QStringLiteral("Theirs|1")});
        QCOMPARE(rows(QStringLiteral("select CBA_QTY from CURRENT_BALANCE")),
                 QStringList{QStringLiteral("3")});
        QCOMPARE(e.field(0)->text(), QStringLiteral("Mine"));
        QCOMPARE(e.stamp(), QStringLiteral("0"));
        QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
    }

    // Another copy stored a product under the proposed code first: the taken code is named and
    // the next Save stores the typed product, with its stock, under the next free one.
    void takenCodeGoesToTheNextFree() {
        testing::ScriptedPrompt prompt;
        frmProduct e;
        QCOMPARE(label(&e, "lblProCode"), QStringLiteral("000001"));
        type(e.field(0), QStringLiteral("Mine"));
        pickCategory(e, QStringLiteral("0001"));
        e.stockGrid()->setCellText(2, 1, QStringLiteral("4"));
        // Another copy inserts a product under the code this form proposed, after the form has
        // opened but before it saves.
        addProduct(QStringLiteral("000001"), QStringLiteral("Theirs"), {QStringLiteral("HK1=3")});
        // The first Save fails and names both the taken code and the next free one, moving the
        // form to 000002. The second Save then stores the typed product and its stock under that
        // code.
        QVERIFY(!e.saveRecord());
        QCOMPARE(prompt.shown(), QStringList{ui::messages().MsgNumberTaken.arg("000001", "000002")});
        QCOMPARE(label(&e, "lblProCode"), QStringLiteral("000002"));
        QVERIFY(e.saveRecord());
        QCOMPARE(rows(QStringLiteral("select p.PRO_CODE, PRO_DESC, CBA_QTY from PRODUCT p join "
                                     "CURRENT_BALANCE b on b.PRO_CODE = p.PRO_CODE order by p.PRO_CODE")),
                 (QStringList{QStringLiteral("000001|Theirs|3"), QStringLiteral("000002|Mine|4")}));
        QCOMPARE(data::GetParam(QStringLiteral("PRODUCT_CODE")), QStringLiteral("000002"));
    }

    // Each fixture makes one stock-row write fail in a different way, and every case expects the
    // product and stock tables to be left exactly as they were.
    void aFailedStockRowUndoesTheWholeSave_data() {
        QTest::addColumn<int>("fixture");
        QTest::newRow("new product, a warehouse removed meanwhile") << 0;
        QTest::newRow("loaded product, a row for an unknown warehouse") << 1;
        QTest::newRow("loaded product without any stock row") << 2;
    }

    void aFailedStockRowUndoesTheWholeSave() {
        QFETCH(int, fixture);
        exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('KL1', 'Kowloon Bay')"));
        if (fixture == 1)
            addProduct(QStringLiteral("000001"), QStringLiteral("Pen"),
                       {QStringLiteral("HK1=3"), QStringLiteral("KL1=4")});
        if (fixture == 2)
            addProduct(QStringLiteral("000001"), QStringLiteral("Pen"));
        const QStringList productBefore = rows(QStringLiteral("select * from PRODUCT"));
        const QStringList stockBefore =
            rows(QStringLiteral("select * from CURRENT_BALANCE order by WAR_CODE"));

        testing::ScriptedPrompt prompt;
        frmProduct e;
        if (fixture == 0) {
            pickCategory(e, QStringLiteral("0001"));
            // The warehouse is removed after the form has built its stock grid, so the grid still
            // holds a KL1 row to save.
            exec(QStringLiteral("delete from WAREHOUSE where WAR_CODE = 'KL1'"));
        } else {
            e.fsb_Find(QStringLiteral("000001"));
            QCOMPARE(e.saveMode(), forms::SaveMode::Edit);
        }
        if (fixture == 1)
            e.stockGrid()->setCellText(3, 2, QStringLiteral("ZZZ"));
        type(e.field(0), QStringLiteral("Changed"));
        e.stockGrid()->setCellText(2, 1, QStringLiteral("7"));
        // Saved before the attempt so the test can check that a failed save leaves the mode as it
        // was.
        const forms::SaveMode mode = e.saveMode();
        e.saveRecord();

        QCOMPARE(prompt.shown(), QStringList{QStringLiteral("Failed to Save Record.")});
        QCOMPARE(rows(QStringLiteral("select * from PRODUCT")), productBefore);
        QCOMPARE(rows(QStringLiteral("select * from CURRENT_BALANCE order by WAR_CODE")), stockBefore);
        QCOMPARE(data::GetParam(QStringLiteral("PRODUCT_CODE")), QStringLiteral("000000"));
        QCOMPARE(e.saveMode(), mode);
        // The rollback also restores the form's stamp to 0 and keeps its edits, so the user can
        // correct the problem and try again.
        QCOMPARE(e.stamp(), QStringLiteral("0"));
        QCOMPARE(e.field(0)->text(), QStringLiteral("Changed"));

        if (fixture == 1) {
            // Mended, the same editor saves: its stamp was restored with the rollback.
            e.stockGrid()->setCellText(3, 2, QStringLiteral("KL1"));
            // Because the stamp is still 0 and matches the stored one, the corrected save succeeds
            // and the stamp becomes 1.
            e.saveRecord();
            QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
            QCOMPARE(rows(QStringLiteral("select WAR_CODE,CBA_QTY from CURRENT_BALANCE order by WAR_CODE")),
                     (QStringList{QStringLiteral("HK1|7"), QStringLiteral("KL1|4")}));
            QCOMPARE(scalar(QStringLiteral("select PRO_STAMP from PRODUCT")), QStringLiteral("1"));
        }
    }

    void deleteLeavesTheStockRows() {
        // PRODUCT_CODE is set to 000002 so that, after the delete, the proposed new code is
        // 000003.
        QVERIFY(data::SetParam(QStringLiteral("PRODUCT_CODE"), QStringLiteral("000002")));
        addProduct(QStringLiteral("000001"), QStringLiteral("Pen"), {QStringLiteral("HK1=3")});
        addProduct(QStringLiteral("000002"), QStringLiteral("Ink"), {QStringLiteral("HK1=4")});
        // A document line makes 000002 in use, which the second half of the test depends on.
        addLine(QStringLiteral("000002"), QStringLiteral("PT000001|1|1|0|1"));
        testing::ScriptedPrompt prompt;
        frmProduct e;
        e.fsb_Find(QStringLiteral("000001"));
        QVERIFY(e.commandButton(3)->isEnabled());

        // ScriptedPrompt answers No by default, so the confirmation appears and nothing is
        // deleted.
        e.deleteRecord(); // answered No
        QCOMPARE(prompt.shown(), QStringList{QStringLiteral("Are you sure to delete current record?")});
        QCOMPARE(scalar(QStringLiteral("select count(*) from PRODUCT where PRO_CODE = '000001'")),
                 QStringLiteral("1"));

        prompt.clear();
        prompt.answer(true);
        e.deleteRecord();
        QCOMPARE(prompt.last(), QStringLiteral("Delete Record(s) Sucessfully."));
        // Deleting removes the product row but leaves its CURRENT_BALANCE rows. The form then
        // returns to Add mode and proposes the next code.
        QCOMPARE(rows(QStringLiteral("select PRO_CODE from PRODUCT")), QStringList{QStringLiteral("000002")});
        QCOMPARE(rows(QStringLiteral("select PRO_CODE from CURRENT_BALANCE order by 1")),
                 (QStringList{QStringLiteral("000001"), QStringLiteral("000002")}));
        QCOMPARE(e.saveMode(), forms::SaveMode::Add);
        QCOMPARE(label(&e, "lblProCode"), QStringLiteral("000003"));

        // A product on a document is refused, and keeps its stock.
        e.fsb_Find(QStringLiteral("000002"));
        prompt.answer(true);
        e.deleteRecord();
        // A product still referenced by document lines is refused, and the message gives the line
        // count. The form stays on that product in Edit mode.
        QCOMPARE(prompt.last(),
                 QStringLiteral("Failed to Delete Record.\nIt is still used by document lines (1)."));
        QCOMPARE(
            rows(QStringLiteral("select PRO_CODE,CBA_QTY from CURRENT_BALANCE where PRO_CODE = '000002'")),
            QStringList{QStringLiteral("000002|4")});
        QCOMPARE(label(&e, "lblProCode"), QStringLiteral("000002"));
        QCOMPARE(e.saveMode(), forms::SaveMode::Edit);
    }

    void findKeepsWhatItShowedWhenNothingIsFound() {
        addProduct(QStringLiteral("000001"), QStringLiteral("Pen"), {QStringLiteral("HK1=3")});
        // This product has no category and is seeded directly. Find is expected not to load it.
        exec(QStringLiteral("insert into PRODUCT (PRO_CODE, PRO_DESC) values ('000002', 'No category')"));
        testing::ScriptedPrompt prompt;
        frmProduct e;
        e.fsb_Find(QStringLiteral("000001"));
        type(e.field(1), QStringLiteral("Pilot"));
        // Finding an unknown code, a product with no category, or a code containing a quote and a
        // comment marker must each leave the loaded product, the unsaved typing and the changed
        // flag as they were. No message may appear.
        for (const QString& gone :
             {QStringLiteral("999999"), QStringLiteral("000002"), QStringLiteral("x' or 1=1 --")}) {
            e.fsb_Find(gone);
            QCOMPARE(label(&e, "lblProCode"), QStringLiteral("000001"));
            QCOMPARE(e.field(0)->text(), QStringLiteral("Pen"));
            QCOMPARE(e.field(1)->text(), QStringLiteral("Pilot"));
            QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
        }
        QVERIFY(prompt.shown().isEmpty());
    }

    // lines are purchases (PT), returns (PR) and other document types for the product. latest is
    // the unit cost of the purchase with the highest document code, and average is net purchase
    // amount divided by net quantity. The average is blank when nothing remains.
    void unitCosts_data() {
        QTest::addColumn<QStringList>("lines"); // "TYPE000001|qty|price|discount|subtotal"
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("average");

        QTest::newRow("never bought") << QStringList{} << "0.00"
                                      << "";
        // Price 10 less 5% gives 9.50. The average is 95 / 10 = 9.50.
        QTest::newRow("one line with a discount") << QStringList{"PT000001|10|10|5|95"} << "9.50"
                                                  << "9.50";
        // The return subtracts from both sides, (100 − 20) / (10 − 2) = 10.00.
        QTest::newRow("a return comes off quantity and amount")
            << QStringList{"PT000001|10|10|0|100", "PR000001|2|10|0|20"} << "10.00"
            << "10.00";
        // A net quantity of 0 leaves no average, but the latest purchase cost of 5.00 still shows.
        QTest::newRow("everything returned")
            << QStringList{"PT000001|4|5|0|20", "PR000001|4|5|0|20"} << "5.00"
            << "";
        // A net quantity of 1 − 3 = −2 also gives a blank average rather than a negative one.
        QTest::newRow("more returned than bought")
            << QStringList{"PT000001|1|5|0|5", "PR000001|3|5|0|15"} << "5.00"
            << "";
        // PT000010 sorts above PT000002, so latest comes from 3 at 7 less 50% = 3.50. The average
        // uses only the PT lines, (10.5 + 8) / (3 + 1) = 4.625, which rounds to 4.63; the ST and
        // PO lines are left out.
        QTest::newRow("latest purchase by code; sales and lists ignored")
            << QStringList{"PT000010|3|7|50|10.5", "PT000002|1|8|0|8", "ST000012|1|50|0|50",
                           "PO000013|5|1|0|5"}
            << "3.50"
            << "4.63";
        // 1.005 must round to 1.01; binary floating point would give 1.00 here, so the test checks
        // that the arithmetic is exact.
        QTest::newRow("half a cent rounds up, exactly") << QStringList{"PT000001|1|1.005|0|1.005"} << "1.01"
                                                        << "1.01";
        // 19.99 less 12.5% is 17.49125, which rounds to 17.49; 34.98 / 2 also gives 17.49.
        QTest::newRow("fractional discount") << QStringList{"PT000001|2|19.99|12.5|34.98"} << "17.49"
                                             << "17.49";
        // Latest comes from PT000003 (0.005 → 0.01). The average is (0.1 + 0.2 + 0.005) / 3 =
        // 0.1016…, which shows as 0.10.
        QTest::newRow("many small amounts add up exactly")
            << QStringList{"PT000001|1|0.1|0|0.1", "PT000002|1|0.2|0|0.2", "PT000003|1|0.005|0|0.005"}
            << "0.01"
            << "0.10";
    }

    void unitCosts() {
        QFETCH(QStringList, lines);
        QFETCH(QString, latest);
        QFETCH(QString, average);
        addProduct(QStringLiteral("000001"), QStringLiteral("Pen"), {QStringLiteral("HK1=3")});
        addProduct(QStringLiteral("000002"), QStringLiteral("Other"), {QStringLiteral("HK1=3")});
        // A large purchase of a different product must not leak into this product's costs.
        addLine(QStringLiteral("000002"),
                QStringLiteral("PT000099|1|1000|0|1000")); // someone else's purchase
        for (const QString& line : lines)
            addLine(QStringLiteral("000001"), line);
        frmProduct e;
        e.fsb_Find(QStringLiteral("000001"));
        QCOMPARE(label(&e, "lbl_unit_cost"), latest);
        QCOMPARE(label(&e, "lbl_avg_cost"), average);
        // A new record clears the cost labels.
        e.newRecord();
        QCOMPARE(label(&e, "lbl_unit_cost"), QString());
    }

    void inventoryProductOpensTheEditor() {
        // Only rights slot 3 is granted, so the main window enables just that part of its menus
        // after applyRights.
        auto& rights = data::program().UserRights;
        rights.fill(false);
        rights[3] = true;
        testing::ScriptedPrompt prompt;
        shell::frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        // This inventory command must open the product editor as a child window named frmProduct,
        // ready to add a new product.
        main.fsb_inv(2);
        auto* editor = main.findChild<frmProduct*>(QStringLiteral("frmProduct"));
        QVERIFY(editor);
        QCOMPARE(editor->windowTitle(), QStringLiteral("Product"));
        QCOMPARE(editor->saveMode(), forms::SaveMode::Add);
    }
};

// Creates the application and runs every private slot of tst_Product as a test. The moc include
// supplies the meta-object code that Q_OBJECT needs in a .cpp file.
QTEST_MAIN(tst_Product)
#include "tst_Product.moc"
