#include "data/FinderDialog.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "masters/frmMasterFind.h"
#include "masters/frmProduct.h"
#include "masters/frmProductFind.h"
#include "shell/Messages.h"
#include "support/ScriptedPrompt.h"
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

namespace {

void exec(const QString& sql) {
    if (data::ExecuteSql(sql, true) <= 0)
        QFAIL(qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql));
}

QString label(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

QStringList codes(widgets::Grid* g) {
    QStringList out;
    for (int r = 1; r <= g->maxRows(); ++r)
        out << g->cellText(1, r);
    return out;
}

QStringList rowTexts(widgets::Grid* g, int row) {
    QStringList cells;
    for (int c = 1; c <= g->maxCols(); ++c)
        cells << g->cellText(c, row);
    return cells;
}

void chooseWarehouse(frmProductFind& f, const QString& code) {
    auto* list = f.findChild<QListWidget*>(QStringLiteral("lstWarCode"));
    const QList<QListWidgetItem*> found = list->findItems(code, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    f.warehouseList()->setCurrentIndex(list->row(found.first()));
}

// Warehouses HK1, K1 and KL1, and products with stock rows in some of them.
void addStock() {
    exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('KL1', 'Kowloon Bay')"));
    exec(QStringLiteral("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('K1', 'Kwai Chung')"));
    const char* const products[][5] = {{"000012", "Blue Pen", "Pilot", "BP-1", "3.5"},
                                       {"000120", "Red 'Pen'", "", "", "4"},
                                       {"000200", "100% Cotton", "", "", "20"},
                                       {"000300", "A_B Folder", "", "", "1.25"},
                                       {"000400", "Paper", "", "", "0"}};
    for (const auto& p : products)
        exec(QStringLiteral(
                 "insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, PRO_UNIT_PRICE, CAT_CODE, "
                 "PRO_ENABLED) values ('%1', '%2', '%3', '%4', %5, '0001', '0')")
                 .arg(QString::fromLatin1(p[0]),
                      QString::fromLatin1(p[1]).replace(QLatin1Char('\''), QLatin1String("''")),
                      QString::fromLatin1(p[2]), QString::fromLatin1(p[3]), QString::fromLatin1(p[4])));
    const char* const stock[][3] = {{"000012", "HK1", "7"}, {"000120", "HK1", "0"}, {"000120", "KL1", "2"},
                                    {"000200", "KL1", "1"}, {"000300", "HK1", "3"}, {"000400", "K1", "6"}};
    for (const auto& s : stock)
        exec(QStringLiteral(
                 "insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('%1', '%2', %3)")
                 .arg(QString::fromLatin1(s[0]), QString::fromLatin1(s[1]), QString::fromLatin1(s[2])));
}

// A caller with a document's item grid: row 1 holds 000120, row 2 is active and full of old text.
struct ItemCaller {
    QWidget parent;
    widgets::Grid* items = new widgets::Grid(&parent);
    ItemCaller() {
        items->setObjectName(QStringLiteral("grdItem"));
        items->setMaxCols(11);
        items->setMaxRows(2);
        items->setCellText(1, 1, QStringLiteral("000120"));
        for (int c = 1; c <= 11; ++c)
            items->setCellText(c, 2, QStringLiteral("old%1").arg(c));
        items->setActiveCell(6, 2);
    }
};

} // namespace

class tst_ProductFinders : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    void init() { m_session = std::make_unique<testing::TestSession>(); }
    void cleanup() { m_session.reset(); }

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
        const char* const categories[][2] = {{"0010", "Paper"},     {"1000", "Office 10% off"},
                                             {"0002", "O'Brien's"}, {"0003", "Desk_Lamp"},
                                             {"0004", "DeskXLamp"}, {"0005", "100 Sheets"}};
        for (const auto& c : categories)
            exec(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('%1', '%2')")
                     .arg(QString::fromLatin1(c[0]),
                          QString::fromLatin1(c[1]).replace(QLatin1Char('\''), QLatin1String("''"))));
        data::program().CurrentType = QStringLiteral("CATEGORY");
        frmMasterFind f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Find Category"));
        QCOMPARE(f.grid()->maxRows(), 0); // nothing until the first search
        f.findBox(0)->setText(code);
        f.findBox(1)->setText(description);
        f.findChild<QPushButton*>(QStringLiteral("cmd_find"))->click();
        QCOMPARE(codes(f.grid()), found);
    }

    void codeFinderWritesTheCategoryIntoTheProduct() {
        exec(QStringLiteral("insert into CATEGORY (CAT_CODE, CAT_DESC) values ('0010', 'Paper')"));
        testing::ScriptedPrompt prompt;
        masters::frmProduct e;

        // Cancelled, or chosen from an empty grid: nothing handed back.
        for (bool cancel : {true, false}) {
            int result = -1;
            data::setFinderHook([&](data::FinderDialog& finder) {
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
        data::setFinderHook([](data::FinderDialog& finder) {
            QCOMPARE(data::program().CurrentType, QStringLiteral("CATEGORY"));
            static_cast<frmMasterFind&>(finder).findBox(1)->setText(QStringLiteral("Pap"));
            finder.search();
            QTest::keyClick(finder.grid(), Qt::Key_Return);
        });
        e.categoryButton()->click();
        QCOMPARE(label(&e, "lblCatDesc"), QStringLiteral("Paper"));
        QCOMPARE(label(&e, "lblCatCode"), QStringLiteral("0010"));
        QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
        QVERIFY(e.commandButton(2)->isEnabled());
    }

    void productFinderOpensOnTheFirstWarehouse() {
        addStock();
        data::program().CurrentType = QStringLiteral("PRODUCT");
        frmProductFind f;
        QCOMPARE(f.warehouseList()->count(), 3);
        QCOMPARE(f.warehouseList()->currentText(), QStringLiteral("Main Warehouse"));
        QCOMPARE(f.warehouseList()->itemText(1), QStringLiteral("Kwai Chung")); // K1 comes before KL1
        QVERIFY(f.findChild<QListWidget*>(QStringLiteral("lstWarCode"))->isHidden());
        QCOMPARE(f.grid()->maxRows(), 3);
        QCOMPARE(rowTexts(f.grid(), 1), (QStringList{"000012", "Blue Pen", "Pilot", "BP-1", "7", "3.5"}));
        QCOMPARE(rowTexts(f.grid(), 2), (QStringList{"000120", "Red 'Pen'", "", "", "0", "4"}));
        QCOMPARE(codes(f.grid()).last(), QStringLiteral("000300"));

        chooseWarehouse(f, QStringLiteral("KL1")); // choosing a warehouse runs the search
        QCOMPARE(codes(f.grid()), (QStringList{"000120", "000200"}));
        QCOMPARE(f.grid()->cellText(5, 1), QStringLiteral("2"));
    }

    void onlyTheCompanyFinderClosesOnEsc() {
        addStock();
        data::program().CurrentType = QStringLiteral("PRODUCT");
        frmProductFind f;
        f.show();
        f.grid()->setFocus();
        QTest::keyClick(f.grid(), Qt::Key_Escape);
        QVERIFY(f.isVisible());
        f.findChild<QPushButton*>(QStringLiteral("cmd_cancel"))->click();
        QVERIFY(!f.isVisible());
    }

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
        frmProductFind f;
        f.show();
        chooseWarehouse(f, warehouse);
        QCOMPARE(f.warehouseCode(), warehouse);
        f.findBox(0)->setText(code);
        f.findBox(1)->setText(description);
        QTest::keyClick(f.findBox(1), Qt::Key_Return); // Find is the default button
        QCOMPARE(codes(f.grid()), found);
    }

    void putItemFillsTheActiveLine_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("price"); // column 8 afterwards

        for (const char* sales : {"QT", "SC", "ST", "SR"})
            QTest::newRow(sales) << sales << "3.5";
        for (const char* other : {"PO", "PT", "PR", "AD"})
            QTest::newRow(other) << other << "old8";
    }

    void putItemFillsTheActiveLine() {
        QFETCH(QString, type);
        QFETCH(QString, price);
        addStock();
        testing::ScriptedPrompt prompt;
        ItemCaller caller;
        data::program().CurrentType = type;
        frmProductFind f;
        f.fsbSetParentForm(&caller.parent);
        QSignalSpy closed(&f, &QDialog::accepted);
        QVERIFY(f.activateCode(QStringLiteral("000012")));
        f.choose();
        QCOMPARE(closed.count(), 1);
        QVERIFY(prompt.shown().isEmpty());
        QCOMPARE(rowTexts(caller.items, 2), (QStringList{"000012", "Blue Pen", "Pilot", "BP-1", "HK1", "old6",
                                                         "", price, "", "old10", "7"}));
        QCOMPARE(caller.items->cellText(1, 1), QStringLiteral("000120"));
        QCOMPARE(caller.items->cellText(2, 1), QString());
    }

    void putItemRefusesAProductAlreadyAdded() {
        addStock();
        testing::ScriptedPrompt prompt;
        ItemCaller caller;
        caller.items->setCellText(5, 1,
                                  QStringLiteral("KL1")); // in another warehouse: still the same product
        data::program().CurrentType = QStringLiteral("PT");
        frmProductFind f;
        f.fsbSetParentForm(&caller.parent);
        QSignalSpy closed(&f, &QDialog::accepted);
        QVERIFY(f.activateCode(QStringLiteral("000120")));
        f.choose();
        QCOMPARE(prompt.shown(), QStringList{QStringLiteral(
                                     "The product has already been added. Please select another one.")});
        QCOMPARE(closed.count(), 0);
        QCOMPARE(caller.items->cellText(1, 2), QStringLiteral("old1"));

        // Once its line is removed, the product goes into the active line.
        QVERIFY(caller.items->deleteRowAt(1));
        caller.items->setActiveRow(1);
        f.choose();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(caller.items->cellText(1, 1), QStringLiteral("000120"));
        QCOMPARE(caller.items->cellText(11, 1), QStringLiteral("0"));
    }

    void productFinderHandsNothingToOtherCallers() {
        addStock();
        testing::ScriptedPrompt prompt;
        ItemCaller caller;
        data::program().CurrentType = QStringLiteral("CU");
        frmProductFind f;
        f.fsbSetParentForm(&caller.parent);
        QSignalSpy closed(&f, &QDialog::finished);
        QVERIFY(f.activateCode(QStringLiteral("000012")));
        f.choose();
        QCOMPARE(closed.count(), 0);
        QCOMPARE(caller.items->cellText(1, 2), QStringLiteral("old1"));
    }

    void chineseCaptions() {
        data::program().Language = QStringLiteral("CHINESE");
        shell::fsb_Message();
        data::program().CurrentType = QStringLiteral("CATEGORY");
        frmMasterFind codes;
        QCOMPARE(codes.windowTitle(), QStringLiteral("尋找類別"));
        QCOMPARE(label(&codes, "lblTmp_0"), QStringLiteral("編號"));
        QCOMPARE(codes.grid()->columnHeader(2), QStringLiteral("描述"));
        data::program().CurrentType = QStringLiteral("PRODUCT");
        frmProductFind products;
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
        data::program().Language.clear();
    }
};

QTEST_MAIN(tst_ProductFinders)
#include "tst_ProductFinders.moc"
