#include "data/ProgramValues.h"
#include "masters/frmCompany.h"
#include "settlement/frmPayment.h"
#include "shell/Commands.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "trading/frmAdjustment.h"
#include "ui/ChildWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using shell::frmMDI;

namespace {

// The panel's button and the menu item of every command that has both.
struct Pair {
    const shell::Command* command;
    QAction* item;
    QAbstractButton* button;
};

QList<Pair> pairs(const frmMDI& main) {
    QList<Pair> out;
    for (const shell::Command& c : shell::commands()) {
        if (!c.button)
            continue;
        QAction* item = main.findChild<QAction*>(QString::fromLatin1(c.item));
        auto* button = main.panel()->findChild<QAbstractButton*>(QString::fromLatin1(c.button));
        out.append({&c, item, button});
    }
    return out;
}

// The window the last command opened.
QWidget* opened(const frmMDI& main) {
    const QList<QMdiSubWindow*> subs = main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
    return subs.isEmpty() ? nullptr : subs.last()->widget();
}

} // namespace

class tst_Commands : public QObject {
    Q_OBJECT

private slots:
    void init() {
        data::ProgramValues& p = data::program();
        p.Language.clear();
        p.CurrentType.clear();
        p.UserRights.fill(true);
    }

    // Each right off in turn: the menu item and the panel button of its commands go off together,
    // the others stay on; granting it again brings both back.
    void aRightGovernsItemAndButtonAlike_data() {
        QTest::addColumn<int>("right");
        QTest::newRow("sales") << 1;
        QTest::newRow("purchase") << 2;
        QTest::newRow("inventory") << 3;
        QTest::newRow("reports, whose buttons are plain") << 4;
        QTest::newRow("master data") << 5;
    }

    void aRightGovernsItemAndButtonAlike() {
        QFETCH(int, right);
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        data::program().UserRights[size_t(right)] = false;
        main.applyRights();
        const QList<Pair> all = pairs(main);
        QCOMPARE(all.size(), 21);
        for (const Pair& p : all) {
            QVERIFY2(p.item && p.button, p.command->item);
            const bool expected = p.command->right != right;
            QCOMPARE(p.item->isEnabled(), expected);
            QCOMPARE(p.button->isEnabled(), expected);
        }
        data::program().UserRights[size_t(right)] = true;
        main.applyRights();
        for (const Pair& p : all)
            QVERIFY2(p.item->isEnabled() && p.button->isEnabled(), p.command->item);
    }

    // Once the language is applied, a caption set on the shared action shows on the button at
    // once, picture button or plain.
    void buttonsShowTheirActionsCaption() {
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        data::program().Language = QStringLiteral("ENGLISH");
        main.applyLanguage();
        for (const Pair& p : pairs(main)) {
            p.item->setText(QStringLiteral("Renamed ") + QLatin1String(p.command->item));
            QCOMPARE(p.button->text(), p.item->text());
        }
        // The menu keeps no picture although the button has one.
        const Pair sales = pairs(main).first();
        QVERIFY(!qobject_cast<QToolButton*>(sales.button)->icon().isNull());
        QVERIFY(!sales.item->isIconVisibleInMenu());
    }

    // The command hands its window the type; CurrentType left from elsewhere does not leak in.
    void commandsOpenTheirWindowWithTheirType_data() {
        QTest::addColumn<QString>("control"); // a menu item or a panel button
        QTest::addColumn<QString>("type");
        QTest::newRow("Sales Payment item") << "itm_sales_3" << "SP";
        QTest::newRow("Purchase Payment button") << "cmd_purchase_3" << "PP";
        QTest::newRow("Vendor item") << "itm_master_1" << "VE";
        QTest::newRow("Customer button") << "cmd_master_0" << "CU";
        QTest::newRow("Adjustment item") << "itm_inv_3" << "AD";
    }

    void commandsOpenTheirWindowWithTheirType() {
        QFETCH(QString, control);
        QFETCH(QString, type);
        testing::TestSession session(QStringLiteral("QT"));
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        if (auto* item = main.findChild<QAction*>(control))
            item->trigger();
        else
            main.panel()->findChild<QAbstractButton*>(control)->click();
        QWidget* window = opened(main);
        QVERIFY(window);
        if (auto* payment = qobject_cast<settlement::frmPayment*>(window))
            QCOMPARE(payment->paymentType(), type);
        else if (auto* company = qobject_cast<masters::frmCompany*>(window))
            QCOMPARE(company->companyType(), type);
        else
            QVERIFY(qobject_cast<trading::frmAdjustment*>(window) && type == QLatin1String("AD"));
        QCOMPARE(data::program().CurrentType, type);
        QVERIFY(!main.panel()->isVisible());
        qobject_cast<ui::ChildWindow*>(window)->closeWindow();
    }

    // A command run without its right (a shortcut, a stray call) opens nothing, whatever the
    // state of its action.
    void aCommandChecksItsRightWhenRun() {
        testing::ScriptedPrompt prompt;
        frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        data::program().UserRights[1] = false;
        const shell::Command* st = shell::commandAt(shell::MainMenu::Sales, 1);
        QVERIFY(st && main.action(*st)->isEnabled()); // rights not applied again
        main.action(*st)->trigger();
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1); // the panel alone
        QCOMPARE(data::program().CurrentType, QString());
    }
};

QTEST_MAIN(tst_Commands)
#include "tst_Commands.moc"
