/*
 * Drives the report menu and the report screens through their widgets and checks what they show
 * and do. The tests cover which group's frame a menu shows, how the main window opens a menu and a
 * screen and brings each back, each screen's visible panel and default values, the Chinese
 * captions, what Clear keeps, and that previews and per-party PDFs use the filled-in controls.
 * Widgets are found by object name through child. Each test opens its own testing::TestSession.
 * Messages go to a ScriptedPrompt and previews to a PreviewCatcher, so nothing waits on a user.
 */
#include "ReportFixture.h"

#include "data/Convert.h"
#include "reports/frmRpt01.h"
#include "reports/frmRpt03.h"
#include "reports/ReportRegistry.h"
#include "reports/frmRptMenu.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "ui/Messages.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

using reports::frmRpt01;
using reports::frmRpt03;
using reports::frmRptMenu;

namespace {

// findChild searches all descendants, not only direct children. When no widget has the name, a
// warning with that name is logged and null is returned.
template <typename T> T* child(QWidget* w, const char* name) {
    T* found = w->findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qWarning("no %s", name);
    return found;
}

// What the preview would have shown.
struct PreviewCatcher {
    // A copy of each document handed to the preview, in the order the previews happened.
    QList<printing::ReportDocument> shown;
    // The hook captures this, so the destructor clears it with an empty function to avoid leaving
    // a hook that points at a destroyed catcher.
    PreviewCatcher() {
        reports::ReportScreen::setPreviewHook([this](const printing::ReportDocument& d) { shown << d; });
    }
    ~PreviewCatcher() { reports::ReportScreen::setPreviewHook({}); }
};

} // namespace

class tst_ReportScreens : public QObject {
    Q_OBJECT
private slots:
    void menuShowsItsGroup();
    void menuOpensScreenAndComesBack();
    void screenPanelsAndDefaults_data();
    void screenPanelsAndDefaults();
    void chineseCaptions();
    void clearKeepsBalanceMonth();
    void previewThroughTheWindow();
    void invalidParameterIsToldNotPrinted();
    void statementPdfsFromTheWindow();
};

// For each group, only that group's frame is visible relative to the menu, which isVisibleTo
// checks without showing the window. Buttons are named "<button>_<index>", so cmd_purchase_1 must
// read "Vendor / Product Summary".
void tst_ReportScreens::menuShowsItsGroup() {
    testing::TestSession session;
    const struct {
        const char* group;
        const char* frame;
        const char* button;
        QStringList captions;
    } cases[] = {
        {"SALES_REPORTS",
         "fra_sales",
         "cmd_sales",
         {"Customer Monthly Statement", "Customer / Product Summary", "Customer Balance Report",
          "Sales Statistic Report"}},
        {"PURCHASE_REPORTS",
         "fra_purchase",
         "cmd_purchase",
         {"Venodr Monthly Statement", "Vendor / Product Summary", "Purchase Statistic Report"}},
        {"INVENTORY_REPORTS",
         "fra_inv",
         "cmd_inv",
         {"Inventory Detail Report", "Re-Order Alert Report", "Product Movement Report"}},
    };
    for (const auto& c : cases) {
        frmRptMenu menu(QString::fromLatin1(c.group));
        for (const char* frame : {"fra_sales", "fra_purchase", "fra_inv"})
            QCOMPARE(child<QGroupBox>(&menu, frame)->isVisibleTo(&menu), QByteArray(frame) == c.frame);
        for (int i = 0; i < c.captions.size(); ++i)
            QCOMPARE(menu.findChild<QPushButton*>(
                             QStringLiteral("%1_%2").arg(QString::fromLatin1(c.button)).arg(i))
                         ->text(),
                     c.captions[i]);
        QCOMPARE(child<QPushButton>(&menu, "cmd_back")->text(), QStringLiteral("&Main Menu"));
        QCOMPARE(menu.ownMenus().first()->objectName(), QStringLiteral("mnu_main_0"));
    }
}

// Every user right is granted before the main window applies rights, so no report button is held
// back. fsb_report(0) opens the sales group, fsb_report(2) the inventory group.
void tst_ReportScreens::menuOpensScreenAndComesBack() {
    testing::TestSession session;
    testing::ScriptedPrompt prompt;
    data::program().UserRights.fill(true);
    shell::frmMDI main;
    QVERIFY(main.startUp());
    main.applyRights();
    main.show();
    main.fsb_report(0);
    QCOMPARE(data::program().ReportGroup, QStringLiteral("SALES_REPORTS"));
    auto* menu = main.mdiArea()->findChild<frmRptMenu*>();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    // A panel like the main one: no border, caption bar or control box to minimise it with.
    auto* frame = qobject_cast<QMdiSubWindow*>(menu->parentWidget());
    QVERIFY(frame);
    QVERIFY(frame->windowFlags().testFlag(Qt::FramelessWindowHint));
    QCOMPARE(frame->size(), menu->size());
    // The third sales button opens the balance report. While it is open, both the menu and the
    // main panel stay hidden.
    child<QPushButton>(menu, "cmd_sales_2")->click();
    QCOMPARE(menu->openScreen()->reportId(), QStringLiteral("CUSTOMER_BALANCE_REPORT"));
    QVERIFY(!menu->isVisible());
    auto* screen = qobject_cast<frmRpt01*>(menu->openScreen());
    QVERIFY(screen);
    QVERIFY(screen->isVisible());
    QCOMPARE(screen->windowTitle(), QStringLiteral("Customer Balance Report"));
    QVERIFY(!main.panel()->isVisible());
    // Closing the screen brings the report menu back, not the main panel.
    child<QPushButton>(screen, "cmdClose")->click();
    // Lets the close take effect before the menu's visibility is checked.
    QCoreApplication::processEvents();
    QVERIFY(menu->isVisible());
    QVERIFY(!main.panel()->isVisible());
    // Inventory buttons open the inventory screen.
    child<QPushButton>(menu, "cmd_sales_0")->click();
    QVERIFY(qobject_cast<frmRpt01*>(menu->openScreen()));
    // Closes the screen again and lets events run, so the menu is back before Main Menu is
    // clicked.
    menu->openScreen()->closeWindow();
    QCoreApplication::processEvents();
    // Main Menu closes the panel and shows the main one.
    child<QPushButton>(menu, "cmd_back")->click();
    QCoreApplication::processEvents();
    QVERIFY(main.panel()->isVisible());
    // After Main Menu the report menu is either gone or hidden.
    QVERIFY(!main.mdiArea()->findChild<frmRptMenu*>() ||
            !main.mdiArea()->findChild<frmRptMenu*>()->isVisible());

    main.fsb_report(2);
    // Opening a group again may leave the earlier menu hidden, so the loop looks for the
    // sub-window whose menu is visible.
    menu = nullptr;
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (auto* m = qobject_cast<frmRptMenu*>(sub->widget()); m && sub->isVisible())
            menu = m;
    QVERIFY(menu);
    // The third inventory button opens the stock screen type, frmRpt03, titled Product Movement
    // Report.
    child<QPushButton>(menu, "cmd_inv_2")->click();
    QVERIFY(qobject_cast<frmRpt03*>(menu->openScreen()));
    QCOMPARE(menu->openScreen()->windowTitle(), QStringLiteral("Product Movement Report"));
}

void tst_ReportScreens::screenPanelsAndDefaults_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("caption");
    QTest::newRow("customer statement") << "CUSTOMER_MONTHLY_STATEMENT"
                                        << "pnlList1"
                                        << "Customer Monthly Statement";
    QTest::newRow("vendor statement") << "VENDOR_MONTHLY_STATEMENT"
                                      << "pnlList1"
                                      << "Vendor Monthly Statement";
    QTest::newRow("customer summary") << "CUSTOMER_PRODUCT_SUMMARY"
                                      << "pnlList2"
                                      << "Customer / Product Summary";
    QTest::newRow("vendor summary") << "VENDOR_PRODUCT_SUMMARY"
                                    << "pnlList2"
                                    << "Vendor / Product Summary";
    QTest::newRow("sales statistic") << "SALES_STATISTIC_REPORT"
                                     << "pnlList5"
                                     << "Sales Statistic Report";
    QTest::newRow("purchase statistic") << "PURCHASE_STATISTIC_REPORT"
                                        << "pnlList5"
                                        << "Purchase Statistic Report";
    QTest::newRow("balance") << "CUSTOMER_BALANCE_REPORT"
                             << "pnlList8"
                             << "Customer Balance Report";
    QTest::newRow("inventory detail") << "INVENTORY_DETAIL_REPORT"
                                      << "pnl_Inv1"
                                      << "Inventory Detail Report";
    QTest::newRow("re-order") << "REORDER_ALERT_REPORT"
                              << "pnl_Inv2"
                              << "Re-Order Alert Report";
    QTest::newRow("movement") << "PRODUCT_MOVEMENT_REPORT"
                              << "pnl_Inv3"
                              << "Product Movement Report";
}

// One category is inserted first, so the category lists hold a real entry after their first entry.
// Of the panels a screen has, only the expected one may be visible; names absent from that screen
// are skipped. Date fields default to the first day of the current month in ShowDate form, and the
// count defaults to 10. lstCatCodeL5 and cmbCatDescL5 run in parallel: the last code, C1, sits at
// the same index as "Lamps".
void tst_ReportScreens::screenPanelsAndDefaults() {
    QFETCH(QString, report);
    QFETCH(QString, panel);
    QFETCH(QString, caption);
    testing::TestSession session;
    fixture::category(QStringLiteral("C1"), QStringLiteral("Lamps"));
    std::unique_ptr<reports::ReportScreen> screen(reports::ReportRegistry::openScreen(report));
    QCOMPARE(screen->windowTitle(), caption);
    for (const char* name :
         {"pnlList1", "pnlList2", "pnlList5", "pnlList8", "pnl_Inv1", "pnl_Inv2", "pnl_Inv3"})
        if (QWidget* p = screen->findChild<QWidget*>(QString::fromLatin1(name)))
            QCOMPARE(p->isVisibleTo(screen.get()), panel == QLatin1String(name));
    QCOMPARE(child<QPushButton>(screen.get(), "cmdPrint")->text(), QStringLiteral("&Preview Report"));
    QCOMPARE(screen->ownMenus().first()->actions().first()->text(), QStringLiteral("&Quit"));
    const QDate today = QDate::currentDate();
    const QString first = data::ShowDate(QDate(today.year(), today.month(), 1));
    if (panel == QLatin1String("pnlList5")) {
        QCOMPARE(child<QLineEdit>(screen.get(), "txtDateFromL5")->text(), first);
        QCOMPARE(child<QComboBox>(screen.get(), "cmbCatDescL5")->currentText(),
                 QStringLiteral("All Cateories"));
        QListWidget* codes = child<QListWidget>(screen.get(), "lstCatCodeL5");
        QCOMPARE(codes->item(codes->count() - 1)->text(), QStringLiteral("C1"));
        QCOMPARE(child<QComboBox>(screen.get(), "cmbCatDescL5")->itemText(codes->count() - 1),
                 QStringLiteral("Lamps"));
        QVERIFY(child<QRadioButton>(screen.get(), "optL5_0")->isChecked());
        QCOMPARE(child<QLineEdit>(screen.get(), "txtCountL5")->text(), QStringLiteral("10"));
        QCOMPARE(child<QLabel>(screen.get(), "lbl2SoldPurchased")->text(),
                 report.startsWith(QLatin1String("SALES")) ? QStringLiteral("Products Sold")
                                                           : QStringLiteral("Products Purchased"));
    } else if (panel == QLatin1String("pnlList1")) {
        QCOMPARE(child<QComboBox>(screen.get(), "cmbMonthL1")->currentIndex(), today.month() - 1);
        // The year field accepts at most four characters.
        QCOMPARE(widgets::textLimit(child<QLineEdit>(screen.get(), "txtYearL1")), 4);
        QVERIFY(screen->findChild<QPushButton*>(QStringLiteral("cmdSavePdfs")));
    } else if (panel == QLatin1String("pnlList2")) {
        QCOMPARE(child<QRadioButton>(screen.get(), "optL2_0")->text(),
                 report.startsWith(QLatin1String("VENDOR")) ? QStringLiteral("By Vendor")
                                                            : QStringLiteral("By Customer"));
        QCOMPARE(child<QLineEdit>(screen.get(), "txtDateFromL2")->text(), first);
    } else if (panel == QLatin1String("pnl_Inv1")) {
        QCOMPARE(child<QComboBox>(screen.get(), "cmbWarDesc_Inv1")->currentText(),
                 QStringLiteral("All Warehouses"));
        // The warehouse code list starts with "%", matching the combo's first entry, "All
        // Warehouses".
        QCOMPARE(child<QListWidget>(screen.get(), "lstWarCode_Inv1")->item(0)->text(), QStringLiteral("%"));
    } else if (panel == QLatin1String("pnl_Inv3")) {
        QCOMPARE(child<QLineEdit>(screen.get(), "txtDateFrom_Inv3")->text(), first);
    }
    // Only the monthly statement panel has the button that saves PDFs.
    if (panel != QLatin1String("pnlList1"))
        QVERIFY(!screen->findChild<QPushButton*>(QStringLiteral("cmdSavePdfs")));
}

// The language is set before any widget is built, so every caption checked below is picked in
// Chinese. The File menu and the product movement screen keep their English text.
void tst_ReportScreens::chineseCaptions() {
    testing::TestSession session;
    data::program().Language = QStringLiteral("CHINESE");
    frmRptMenu menu(QStringLiteral("PURCHASE_REPORTS"));
    QCOMPARE(child<QGroupBox>(&menu, "fra_purchase")->title(), QStringLiteral("採購報表"));
    QCOMPARE(child<QPushButton>(&menu, "cmd_purchase_0")->text(), QStringLiteral("採購月結單"));
    QVERIFY(!child<QPushButton>(&menu, "cmd_purchase_0")->font().bold());
    QCOMPARE(child<QPushButton>(&menu, "cmd_back")->text(), QStringLiteral("主頁(&M)"));

    frmRpt01 stat(QStringLiteral("PURCHASE_STATISTIC_REPORT"));
    QCOMPARE(stat.windowTitle(), QStringLiteral("採購統計"));
    QCOMPARE(child<QPushButton>(&stat, "cmdPrint")->text(), QStringLiteral("預覽報表"));
    QCOMPARE(child<QPushButton>(&stat, "cmdClear")->text(), QStringLiteral("清除"));
    QCOMPARE(child<QLabel>(&stat, "lbl2_date_from5")->text(), QStringLiteral("日期由"));
    QCOMPARE(child<QLabel>(&stat, "lbl2SoldPurchased")->text(), QStringLiteral("購入貨品"));
    QCOMPARE(child<QRadioButton>(&stat, "optL5_1")->text(), QStringLiteral("最少之"));
    QCOMPARE(stat.ownMenus().first()->title(), QStringLiteral("&File")); // not translated
    frmRpt01 summary(QStringLiteral("VENDOR_PRODUCT_SUMMARY"));
    QCOMPARE(child<QRadioButton>(&summary, "optL2_0")->text(), QStringLiteral("以商戶分析"));

    frmRpt03 detail(QStringLiteral("INVENTORY_DETAIL_REPORT"));
    QCOMPARE(detail.windowTitle(), QStringLiteral("倉存詳情"));
    QCOMPARE(child<QLabel>(&detail, "lbl2_warehouse_Inv1")->text(), QStringLiteral("貨倉"));
    frmRpt03 movement(QStringLiteral("PRODUCT_MOVEMENT_REPORT"));
    QCOMPARE(movement.windowTitle(), QStringLiteral("Product Movement Report"));
    QCOMPARE(child<QLabel>(&movement, "lbl2_date_from3")->text(), QStringLiteral("Date From:"));

    // A refused parameter is told in Chinese.
    testing::ScriptedPrompt prompt;
    ui::fsb_Message();
    // An emptied count field makes preview refuse; the first prompt shown is the Chinese refusal.
    child<QLineEdit>(&stat, "txtCountL5")->setText(QString());
    stat.preview();
    QCOMPARE(prompt.shown().value(0),
             QStringLiteral("請在「最多之/最少之」輸入要列出的貨品數目 (1 或以上的整數)"));
}

// Clear empties the statement year, returns its month to the first entry and puts the count back
// to 10. The balance panel's month (index 11) and year are left as typed.
void tst_ReportScreens::clearKeepsBalanceMonth() {
    testing::TestSession session;
    frmRpt01 screen(QStringLiteral("CUSTOMER_BALANCE_REPORT"));
    child<QComboBox>(&screen, "cmbMonthL8")->setCurrentIndex(11);
    child<QLineEdit>(&screen, "txtYearL8")->setText(QStringLiteral("2002"));
    child<QLineEdit>(&screen, "txtYearL1")->setText(QStringLiteral("1999"));
    child<QLineEdit>(&screen, "txtCountL5")->setText(QStringLiteral("3"));
    child<QPushButton>(&screen, "cmdClear")->click();
    QCOMPARE(child<QComboBox>(&screen, "cmbMonthL8")->currentIndex(), 11);
    QCOMPARE(child<QLineEdit>(&screen, "txtYearL8")->text(), QStringLiteral("2002"));
    QCOMPARE(child<QLineEdit>(&screen, "txtYearL1")->text(), QString());
    QCOMPARE(child<QComboBox>(&screen, "cmbMonthL1")->currentIndex(), 0);
    QCOMPARE(child<QLineEdit>(&screen, "txtCountL5")->text(), QStringLiteral("10"));

    testing::TestSession again;
    frmRpt03 inv(QStringLiteral("PRODUCT_MOVEMENT_REPORT"));
    child<QLineEdit>(&inv, "txtDateFrom_Inv3")->setText(QStringLiteral("01/01/2001"));
    child<QPushButton>(&inv, "cmdClear")->click();
    // On the movement screen, Clear puts the start date back to the first of the current month.
    const QDate today = QDate::currentDate();
    QCOMPARE(child<QLineEdit>(&inv, "txtDateFrom_Inv3")->text(),
             data::ShowDate(QDate(today.year(), today.month(), 1)));
}

void tst_ReportScreens::previewThroughTheWindow() {
    testing::TestSession session;
    testing::ScriptedPrompt prompt;
    PreviewCatcher previews;
    fixture::profile();
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Golden Dragon Ltd."));
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2024-02-10"), QStringLiteral("C0001"));
    fixture::portion(QStringLiteral("ST0001"), 1, QStringLiteral("100"));
    fixture::document(QStringLiteral("ST0002"), QStringLiteral("2024-03-15"), QStringLiteral("C0001"));
    fixture::portion(QStringLiteral("ST0002"), 1, QStringLiteral("250.5"));

    frmRpt01 screen(QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"));
    child<QComboBox>(&screen, "cmbMonthL1")->setCurrentIndex(2);
    child<QLineEdit>(&screen, "txtYearL1")->setText(QStringLiteral("2024"));
    child<QPushButton>(&screen, "cmdPrint")->click();
    QCOMPARE(prompt.shown(), QStringList());
    QCOMPARE(previews.shown.size(), 1);
    const printing::ReportDocument& doc = previews.shown.first();
    QCOMPARE(doc.title, QStringLiteral("Customer Monthly Statement"));
    const QString pdf = fixture::pdfOf(doc);
    for (const char* expected : {"$100.00", "250.50", "$350.50", "Statement", "Golden Dragon Ltd."})
        QVERIFY2(pdf.contains(QLatin1String(expected)), qPrintable(pdf));
}

// An impossible date (day 32, month 13) is refused with one message, and nothing reaches the
// preview.
void tst_ReportScreens::invalidParameterIsToldNotPrinted() {
    testing::TestSession session;
    testing::ScriptedPrompt prompt;
    PreviewCatcher previews;
    frmRpt03 screen(QStringLiteral("PRODUCT_MOVEMENT_REPORT"));
    child<QLineEdit>(&screen, "txtDateTo_Inv3")->setText(QStringLiteral("32/13/2024"));
    child<QPushButton>(&screen, "cmdPrint")->click();
    QCOMPARE(prompt.shown(), QStringList({"Please enter valid date in \"Date To\"."}));
    QVERIFY(previews.shown.isEmpty());
}

// In March, C0002 has a sale of 100 and a return of 100, while C0001 has only a sale.
// savePartyPdfs reports 1 and writes one file, named from year, month and party:
// Statement-2024-03-C0001.pdf. It then prompts with the count and the folder.
void tst_ReportScreens::statementPdfsFromTheWindow() {
    testing::TestSession session;
    testing::ScriptedPrompt prompt;
    fixture::party(QStringLiteral("C0001"), QStringLiteral("CU"), QStringLiteral("Golden Dragon Ltd."));
    fixture::party(QStringLiteral("C0002"), QStringLiteral("CU"), QStringLiteral("Settled Ltd."));
    fixture::document(QStringLiteral("ST0001"), QStringLiteral("2024-03-10"), QStringLiteral("C0001"));
    fixture::portion(QStringLiteral("ST0001"), 1, QStringLiteral("100"));
    fixture::document(QStringLiteral("ST0002"), QStringLiteral("2024-03-10"), QStringLiteral("C0002"));
    fixture::portion(QStringLiteral("ST0002"), 1, QStringLiteral("100"));
    fixture::document(QStringLiteral("SR0001"), QStringLiteral("2024-03-11"), QStringLiteral("C0002"));
    fixture::portion(QStringLiteral("SR0001"), 1, QStringLiteral("100"));
    QTemporaryDir dir;
    frmRpt01 screen(QStringLiteral("CUSTOMER_MONTHLY_STATEMENT"));
    child<QComboBox>(&screen, "cmbMonthL1")->setCurrentIndex(2);
    child<QLineEdit>(&screen, "txtYearL1")->setText(QStringLiteral("2024"));
    screen.setFolderChooser([&dir] { return dir.path(); });
    QCOMPARE(screen.savePartyPdfs(), 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"Statement-2024-03-C0001.pdf"}));
    QCOMPARE(prompt.shown().value(0), QStringLiteral("1 statement(s) written to %1.").arg(dir.path()));
    // An empty folder from the chooser writes nothing and adds no prompt, so the count stays at
    // one.
    screen.setFolderChooser([] { return QString(); }); // cancelled choice: nothing happens
    QCOMPARE(screen.savePartyPdfs(), 0);
    QCOMPARE(prompt.shown().size(), 1);
}

// Expands to a main function that creates the application object Qt Test needs and runs every
// private slot in order.
QTEST_MAIN(tst_ReportScreens)
#include "tst_ReportScreens.moc"
#include "widgets/TextInput.h"
