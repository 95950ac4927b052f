/*
 * Qt Test cases for the main MDI window and its helpers. The global data::program() values set the
 * window's state: UserRights decides which menus and panel buttons are enabled, and Language
 * decides captions and messages. Every window test calls startUp() first and applyRights() after
 * it, and keeps a ScriptedPrompt alive so prompts are answered from a script and recorded. Further
 * cases check that a changed record asks before closing, that a child window's size is placed in
 * the client area, that open children hide the panel, and that a child's own menus take over the
 * menu bar while it is active.
 */
#include "data/ProgramValues.h"
#include "ui/ChildWindow.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using shell::frmMDI;

namespace {

// Clears every right and then sets only the listed ones, so nothing granted by an earlier test
// remains. Each number must be a valid index of UserRights.
void grantOnly(std::initializer_list<int> rights) {
    auto& r = data::program().UserRights;
    r.fill(false);
    for (int n : rights)
        r[size_t(n)] = true;
}

// A child that keeps its unsaved record when the user answers No.
class UnsavedChild : public ui::ChildWindow {
public:
    // Starts as "Y", so closing asks first. A test sets "N" to let the window close without a
    // prompt.
    QString fieldChanged = QStringLiteral("Y");

protected:
    // Returning false keeps the window open. The main window's close() then returns false as well.
    bool queryClose() override { return ui::ConfirmClose(fieldChanged); }
};

// The eight top-level menus in menu-bar order. The bar is expected to hold this many actions again
// once a child's menus are gone.
const QStringList AllMenus{QStringLiteral("mnu_file"),     QStringLiteral("mnu_sales"),
                           QStringLiteral("mnu_purchase"), QStringLiteral("mnu_inv"),
                           QStringLiteral("mnu_rpt"),      QStringLiteral("mnu_master"),
                           QStringLiteral("mnu_system"),   QStringLiteral("mnu_help")};

} // namespace

class tst_MainWindow : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test slot. It undoes Language and CurrentType changes made by earlier
    // tests, and it sets the values that the title and user-label checks expect.
    void init() {
        data::ProgramValues& p = data::program();
        p.Language.clear();
        p.CorpName = QStringLiteral("Acme Trading");
        p.DataFileName = QStringLiteral("QuelData.mdb");
        p.AppTitle = QStringLiteral("Quelmara 3.0");
        p.CurrentUser = QStringLiteral("CLERK");
        p.CurrentType.clear();
        // Reloads the message texts in the now-empty language, because an earlier test may have
        // loaded the Chinese ones.
        ui::fsb_Message();
    }

    // Right 1 enables Sales, 4 Reports and 6 System. File and Help are enabled in every row, even
    // with no rights.
    void rightsEnableMenusAndPanel_data() {
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<QStringList>("enabledMenus");
        QTest::newRow("reports only")
            << QList<int>{4}
            << QStringList{QStringLiteral("mnu_file"), QStringLiteral("mnu_rpt"), QStringLiteral("mnu_help")};
        QTest::newRow("no rights") << QList<int>{}
                                   << QStringList{QStringLiteral("mnu_file"), QStringLiteral("mnu_help")};
        QTest::newRow("rights 7 to 12 govern nothing")
            << QList<int>{7, 8, 9, 10, 11, 12}
            << QStringList{QStringLiteral("mnu_file"), QStringLiteral("mnu_help")};
        QTest::newRow("sales and system")
            << QList<int>{1, 6}
            << QStringList{QStringLiteral("mnu_file"), QStringLiteral("mnu_sales"),
                           QStringLiteral("mnu_system"), QStringLiteral("mnu_help")};
    }

    void rightsEnableMenusAndPanel() {
        QFETCH(QList<int>, rights);
        QFETCH(QStringList, enabledMenus);
        auto& r = data::program().UserRights;
        // Same as grantOnly, but it takes the list from the data row.
        r.fill(false);
        for (int n : rights)
            r[size_t(n)] = true;
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        // Menus and buttons take their enabled state from the rights only when this runs, after
        // startUp().
        main.applyRights();
        for (const QString& name : AllMenus)
            QCOMPARE(main.menu(name)->isEnabled(), enabledMenus.contains(name));
        QVERIFY(main.item(QStringLiteral("mnu_file"), 0)->isEnabled());    // Change Password
        QVERIFY(main.item(QStringLiteral("mnu_file"), 2)->isEnabled());    // Exit
        QVERIFY(!main.item(QStringLiteral("mnu_master"), 6)->isVisible()); // V.I.P.

        // Maps each panel group to the right that enables it. Right 6 (System) has no panel group.
        const QList<QPair<QString, int>> groups{{QStringLiteral("cmd_sales"), 1},
                                                {QStringLiteral("cmd_purchase"), 2},
                                                {QStringLiteral("cmd_inv"), 3},
                                                {QStringLiteral("cmd_report"), 4},
                                                {QStringLiteral("cmd_master"), 5}};
        // Walks the buttons by index until button() returns null, so the size of each group is not
        // hard-coded.
        for (const auto& [name, right] : groups)
            for (int i = 0; main.panel()->button(name, i); ++i)
                QCOMPARE(main.panel()->button(name, i)->isEnabled(), rights.contains(right));
        QCOMPARE(main.panel()->findChild<QLabel*>(QStringLiteral("lbl_usr_code"))->text(),
                 QStringLiteral("CLERK"));
    }

    // The command methods read UserRights when they are called, not the menu state. With only
    // right 4, the master and sales commands leave CurrentType empty. After right 5 is granted,
    // fsb_master(1) runs even though applyRights() was not called again.
    void commandsCheckTheirRightAgain() {
        grantOnly({4});
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        main.fsb_master(0);
        main.fsb_sales(1);
        QCOMPARE(data::program().CurrentType, QString());
        main.fsb_report(2);
        QCOMPARE(data::program().ReportGroup, QStringLiteral("INVENTORY_REPORTS"));
        grantOnly({5});
        main.fsb_master(1);
        QCOMPARE(data::program().CurrentType, QStringLiteral("VE"));
    }

    // With an empty Language, the title is CorpName, AppTitle and DataFileName joined by " - ".
    // "&" marks the menu's mnemonic letter.
    void startUpCaptionsAndTitle() {
        grantOnly({});
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        QCOMPARE(main.windowTitle(), QStringLiteral("Acme Trading - Quelmara 3.0 - QuelData.mdb"));
        QCOMPARE(main.menu(QStringLiteral("mnu_rpt"))->title(), QStringLiteral("&Reports"));
        QCOMPARE(main.item(QStringLiteral("mnu_inv"), 1)->text(), QStringLiteral("Category"));
        QCOMPARE(main.panel()->button(QStringLiteral("cmd_purchase"), 0)->text(),
                 QStringLiteral("Purchase Order"));
        QCOMPARE(main.panel()->button(QStringLiteral("cmd_master"), 3)->text(),
                 QStringLiteral("Currency Rate"));
        QCOMPARE(main.panel()->findChild<QLabel*>(QStringLiteral("lbl2_user"))->text(),
                 QStringLiteral("User"));
    }

    void languageSwitchRelabelsMainWindowAndPanel() {
        grantOnly({});
        data::program().Language = QStringLiteral("CHINESE");
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        // In Chinese, the middle part of the title comes from the language texts, not from
        // AppTitle.
        QCOMPARE(main.windowTitle(), QStringLiteral("Acme Trading - Quel批發系統 3.0 - QuelData.mdb"));
        QCOMPARE(main.menu(QStringLiteral("mnu_rpt"))->title(), QStringLiteral("報表(&Y)"));
        QCOMPARE(main.panel()->button(QStringLiteral("cmd_inv"), 3)->text(), QStringLiteral("存量調整"));
        QCOMPARE(main.panel()->findChild<QGroupBox*>(QStringLiteral("fra_sales"))->title(),
                 QStringLiteral("銷售功能"));
        QVERIFY(!main.panel()->button(QStringLiteral("cmd_sales"), 0)->font().bold());

        data::program().Language = QStringLiteral("ENGLISH");
        // Relabels the existing window in place. Here the ENGLISH title also replaces AppTitle
        // with the language's own product text.
        main.applyLanguage();
        QCOMPARE(main.windowTitle(), QStringLiteral("Acme Trading - Quel Sales 3.0 - QuelData.mdb"));
        QCOMPARE(main.menu(QStringLiteral("mnu_master"))->title(), QStringLiteral("&Master"));
        QCOMPARE(main.item(QStringLiteral("mnu_inv"), 1)->text(), QStringLiteral("Catagory"));
        QCOMPARE(main.item(QStringLiteral("mnu_sales"), 0)->text(), QStringLiteral("Quotation/Contract"));
        // Buttons now copy the menu items, including ones whose designed caption differed.
        QCOMPARE(main.panel()->button(QStringLiteral("cmd_inv"), 3)->text(), QStringLiteral("Adjustment"));
        QCOMPARE(main.panel()->button(QStringLiteral("cmd_purchase"), 0)->text(),
                 QStringLiteral("Purchase List"));
        QCOMPARE(main.panel()->button(QStringLiteral("cmd_master"), 4)->text(),
                 QStringLiteral("Payment Method"));
        QVERIFY(main.panel()->button(QStringLiteral("cmd_sales"), 0)->font().bold());
        QCOMPARE(main.panel()->findChild<QLabel*>(QStringLiteral("lbl2_user"))->text(),
                 QStringLiteral("User:"));
    }

    // fsb_Message reads Language at call time. Any value other than CHINESE loads the English
    // texts.
    void messagesLoadInTheCurrentLanguage() {
        data::program().Language = QStringLiteral("CHINESE");
        ui::fsb_Message();
        QCOMPARE(ui::messages().MsgSaveOk, QStringLiteral("成功儲存記錄"));
        QCOMPARE(ui::messages().MsgShipmentNumeric, QStringLiteral("運輸費用必須是數字\""));
        data::program().Language = QStringLiteral("anything else");
        ui::fsb_Message();
        QCOMPARE(ui::messages().MsgSaveOk, QStringLiteral("Save Record(s) Sucessfully."));
    }

    // "N" returns true without asking. "Y" asks once and returns the answer.
    void confirmClose_data() {
        QTest::addColumn<QString>("fieldChanged");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("asked");
        QTest::newRow("unchanged closes silently") << "N" << QList<bool>{} << true << 0;
        QTest::newRow("changed, Yes") << "Y" << QList<bool>{true} << true << 1;
        QTest::newRow("changed, No") << "Y" << QList<bool>{false} << false << 1;
    }

    void confirmClose() {
        QFETCH(QString, fieldChanged);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, result);
        QFETCH(int, asked);
        testing::ScriptedPrompt prompt;
        // Answers are queued before the call, which consumes them in order.
        for (bool a : answers)
            prompt.answer(a);
        QCOMPARE(ui::ConfirmClose(fieldChanged), result);
        QCOMPARE(prompt.shown().size(), asked);
        if (asked)
            QCOMPARE(prompt.last(), QStringLiteral("Record has not been saved. Close anyway?"));
    }

    // Width and height are divided by 15 to get pixels, with the fraction dropped: 7700/15 =
    // 513.33 gives 513. CENTER halves the leftover space: (1000-400)/2 = 300 and (700-200)/2 =
    // 250. When the window is larger than the client area, the same sum goes negative: (300-600)/2
    // = -150.
    void placement_data() {
        QTest::addColumn<QString>("placement");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("left top") << "LEFT_TOP" << QSize(1000, 700) << 10695 << 7700 << QRect(0, 0, 713, 513);
        QTest::newRow("centre") << "CENTER" << QSize(1000, 700) << 6000 << 3000 << QRect(300, 250, 400, 200);
        QTest::newRow("larger than the client overhangs")
            << "CENTER" << QSize(300, 200) << 9000 << 6000 << QRect(-150, -100, 600, 400);
    }

    void placement() {
        QFETCH(QString, placement);
        QFETCH(QSize, client);
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(QRect, expected);
        QCOMPARE(ui::placedRect(placement, client, w, h), expected);
    }

    void childrenHidePanelAndExitAsksFirst() {
        grantOnly({1, 2, 3, 4, 5, 6});
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        // The window is shown so that isVisible() reflects the panel's real state.
        main.show();
        QVERIFY(main.panel()->isVisible());

        auto* child = new UnsavedChild;
        // openChild puts the child in an MDI sub-window, which is its parentWidget below. The
        // panel is hidden while a child is open.
        main.openChild(child);
        QVERIFY(!main.panel()->isVisible());

        prompt.answer(false); // keep the unsaved record: the exit stops
        // Closing the main window asks each child through queryClose. One refusal stops the exit.
        QVERIFY(!main.close());
        QVERIFY(main.isVisible());
        QCOMPARE(prompt.last(), QStringLiteral("Record has not been saved. Close anyway?"));

        // Marks the child unchanged, so closing its sub-window needs no answer.
        child->fieldChanged = QStringLiteral("N");
        QVERIFY(child->parentWidget()->close());
        QVERIFY(main.panel()->isVisible()); // back, with the rights as they were
        QVERIFY(main.panel()->button(QStringLiteral("cmd_sales"), 0)->isEnabled());
        // With no child left, the main window closes without asking.
        QVERIFY(main.close());
    }

    // The panel is the main window's own: closing it (Ctrl+F4 while it is active) would delete
    // it under the main window, which shows it again when the next child closes.
    void panelDoesNotClose() {
        grantOnly({1});
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        main.show();
        // Finds the sub-window that holds the panel, since the panel is not a child made by
        // openChild.
        QMdiSubWindow* panelWindow = nullptr;
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            if (sub->widget() == main.panel())
                panelWindow = sub;
        QVERIFY(panelWindow);
        main.mdiArea()->setActiveSubWindow(panelWindow);
        QTest::keyClick(panelWindow, Qt::Key_F4, Qt::ControlModifier);
        QVERIFY(!panelWindow->close());
        // Runs any pending deleteLater, so a sub-window deleted by the key press would be gone
        // before the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Only the panel's sub-window remains.
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);

        auto* child = new UnsavedChild;
        child->fieldChanged = QStringLiteral("N");
        main.openChild(child);
        QVERIFY(child->parentWidget()->close());
        QVERIFY(main.panel()->isVisible());
        QVERIFY(main.close());
    }

    void childMenusReplaceTheMainMenuWhileActive() {
        grantOnly({5});
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        main.show();
        // A child that returns menus from ownMenus() contributes them to the menu bar while it is
        // the active sub-window.
        class WithMenu : public ui::ChildWindow {
        public:
            QMenu* record = new QMenu(QStringLiteral("&Record"), this);
            QList<QMenu*> ownMenus() const override { return {record}; }
        };
        auto* child = new WithMenu;
        child->record->setObjectName(QStringLiteral("mnu_record"));
        QMdiSubWindow* sub = main.openChild(child);
        // Activating the sub-window is what swaps the menu bar to the child's menus.
        main.mdiArea()->setActiveSubWindow(sub);
        QCOMPARE(main.menuBar()->actions().size(), 1);
        QCOMPARE(main.menuBar()->actions().first()->menu(), child->record);
        QVERIFY(sub->close());
        // Closing the child brings back all eight main menus.
        QCOMPARE(main.menuBar()->actions().size(), AllMenus.size());
    }
};

// QTEST_MAIN supplies main(). The .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
