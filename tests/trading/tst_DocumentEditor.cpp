/*
 * Exercises the document editor across its types (QT, SC, ST, SR, PO, PT, PR) and the adjustment
 * editor: captions per type, cell formats, totals and payment portions, stock moved on save and
 * delete, refusals that must leave the data and the screen as they were, conflicts with a second
 * connection, code numbering, quotation conversion and printing. Tests act through the editor
 * driver and read the stored tables back with rows() and scalar(), which return text and show null
 * as <null>. Each test starts from a new TestSession with the fixture and ADMIN, and cleanup also
 * removes the preview hook. Stock figures assume the fixture's P1 20, P2 5, P3 0 and P4 7 in HK1.
 */
#include "EditorDriver.h"

#include "data/CodeNumbering.h"
#include "data/Convert.h"
#include "printing/ReportDocument.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "trading/DocumentMessages.h"
#include "trading/ItemGrid.h"
#include "trading/ScheduleGrid.h"
#include "trading/frmAdjustment.h"
#include "trading/frmQuotation.h"
#include "trading/frmQuotationFind.h"
#include "ui/Messages.h"

#include <QAction>
#include <QDate>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QtTest>

using driver::addLine;
using driver::click;
using driver::label;
using driver::qty;
using driver::typeCell;
using testing::rows;
using testing::scalar;
using trading::frmQuotation;

namespace {

// CurrentType is set in the shared program state before the editor is built and keeps the type of
// the last editor opened, which printCommands checks.
std::unique_ptr<frmQuotation> openEditor(const QString& type) {
    data::program().CurrentType = type;
    return std::make_unique<frmQuotation>(type);
}

// Whether the tool bar shows the command (a hidden tool bar widget is hidden through its action).
bool shown(frmQuotation& e, int index) {
    // Walks the actions of tlb_record for the one whose widget is the command button and reads
    // that action's visibility; false when no action holds the button.
    auto* bar = e.findChild<QToolBar*>(QStringLiteral("tlb_record"));
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == e.commandButton(index))
            return a->isVisible();
    return false;
}

// A new document of the editor's type for the party, with one line per (product, quantity).
void fill(frmQuotation& e, const QString& party, const QList<QPair<QString, QString>>& lines) {
    driver::chooseParty(e, party);
    // An empty list gives a document with only the party, for tests that add lines with their own
    // price or discount.
    for (const auto& [product, quantity] : lines)
        addLine(e, product, quantity);
}

// What the editor shows of the record, for "as it was" after a refused save.
QStringList screen(frmQuotation& e) {
    // Eight header values come first, with lbl_stamp at index 1, then every row of the line grid
    // and the schedule; refusalsChangeNothing patches that index.
    return QStringList{label(e, "lblTmaCode"),    label(e, "lbl_stamp"),
                       label(e, "lbl_save_mode"), label(e, "lbl_field_changed"),
                       label(e, "lblComCode"),    label(e, "lblNetTotal"),
                       e.field(0)->text(),        e.field(3)->text()} +
           driver::gridRows(e.itemGrid()) + driver::gridRows(e.payGrid());
}

} // namespace

class tst_DocumentEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    void init() {
        m_session = std::make_unique<testing::TestSession>();
        data::program().CurrentUser = QStringLiteral("ADMIN");
        driver::addFixture();
    }
    void cleanup() {
        // The preview hook in printCommands captures a local list by reference, so it is removed
        // here before that list is gone.
        frmQuotation::setPreviewHook({});
        data::program().Language.clear();
        ui::fsb_Message();
        m_session.reset();
    }

    void captionsByType_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("chinese");
        QTest::addColumn<QStringList>("texts"); // caption, code label, party label, price heading
        QTest::addColumn<QString>("panel");     // the title panel: the English caption
        QTest::addColumn<QString>("print");     // empty: no print command shown
        QTest::addColumn<QString>("payHeading");
        QTest::addColumn<bool>("scheduleShown");

        // Only QT, PO and SC expect a print command on the tool bar; the schedule is hidden for QT
        // and PO and shown for every other type.
        QTest::newRow("QT") << "QT" << false
                            << QStringList{"Quotation", "Quotation No.", "Customer Code", "Unit Price"}
                            << "Quotation"
                            << "&Print Quote"
                            << "Print Invoice" << false;
        QTest::newRow("ST") << "ST" << false
                            << QStringList{"Sales Transaction", "Sales Trans. No.", "Customer Code",
                                           "Unit Price"}
                            << "Sales Transaction"
                            << ""
                            << "Print Invoice" << true;
        QTest::newRow("SR") << "SR" << false
                            << QStringList{"Sales Return", "Sales Return No.", "Customer Code", "Unit Price"}
                            << "Sales Return"
                            << ""
                            << "Print Sales Return" << true;
        QTest::newRow("PO") << "PO" << false
                            << QStringList{"Purchase List", "Purchase List No.", "Vendor Code", "Unit Cost"}
                            << "Purchase List"
                            << "Print Purchase List"
                            << "Print Invoice" << false;
        QTest::newRow("PT") << "PT" << false
                            << QStringList{"Purchase Transaction", "Purchase Trans. No.", "Vendor Code",
                                           "Unit Cost"}
                            << "Purchase Transaction"
                            << ""
                            << "Print Purchase Transaction" << true;
        QTest::newRow("PR") << "PR" << false
                            << QStringList{"Purchase Return", "Purchase Return No.", "Vendor Code",
                                           "Unit Cost"}
                            << "Purchase Return"
                            << ""
                            << "Print Purchase Return" << true;
        // The Chinese rows change the captions, while the title panel still expects the English
        // caption.
        QTest::newRow("QT Chinese") << "QT" << true << QStringList{"報價單", "報價單編號", "客戶", "單價"}
                                    << "Quotation"
                                    << "列印報價單"
                                    << "列印票據" << false;
        QTest::newRow("SC Chinese") << "SC" << true << QStringList{"銷售合約", "銷售合約編號", "客戶", "單價"}
                                    << "Quotation"
                                    << "列印合約"
                                    << "列印票據" << true;
        QTest::newRow("PT Chinese") << "PT" << true
                                    << QStringList{"採購交易", "採購交易編號", "商戶", "成本價"}
                                    << "Purchase Transaction"
                                    << ""
                                    << "列印票據" << true;
    }

    void captionsByType() {
        QFETCH(QString, type);
        QFETCH(bool, chinese);
        QFETCH(QStringList, texts);
        QFETCH(QString, panel);
        QFETCH(QString, print);
        QFETCH(QString, payHeading);
        QFETCH(bool, scheduleShown);
        // The language is set and the messages reloaded before the editor is built.
        if (chinese) {
            data::program().Language = QStringLiteral("CHINESE");
            ui::fsb_Message();
        }
        auto e = openEditor(type);
        QCOMPARE(e->windowTitle(), texts[0]);
        QCOMPARE(label(*e, "lbl2TmaCode"), texts[1]);
        QCOMPARE(label(*e, "lbl2ComCode"), texts[2]);
        // Column 8 is the price column: Unit Price for sales and quotations, Unit Cost for
        // purchases.
        QCOMPARE(e->itemGrid()->columnHeader(8), texts[3]);
        // Command 6 is the print command; its text is compared only where the tool bar shows it.
        QCOMPARE(shown(*e, 6), !print.isEmpty());
        if (!print.isEmpty())
            QCOMPARE(e->commandButton(6)->text(), print);
        QCOMPARE(e->payGrid()->columnHeader(5), payHeading);
        // The schedule grid and the no-schedule message are checked against each other: exactly
        // one of them is shown.
        QCOMPARE(!e->payGrid()->isHidden(), scheduleShown);
        QCOMPARE(!e->findChild<QLabel*>(QStringLiteral("lblNoPaymentMsg"))->isHidden(), !scheduleShown);
        // The title panel keeps the English caption; the band is orange for purchases.
        const bool purchase = type.startsWith(u'P');
        QCOMPARE(label(*e, "pnlFunction"), panel);
        // Types whose code starts with P (PO, PT, PR) expect the orange band; QT, SC, ST and SR
        // the blue one.
        QCOMPARE(e->findChild<QFrame*>(QStringLiteral("pnlTotal"))->palette().color(QPalette::Window),
                 purchase ? QColor(255, 192, 128) : QColor(128, 128, 255));
        if (chinese) {
            QCOMPARE(e->tabs()->tabText(1), QStringLiteral("付款安排"));
            QCOMPARE(e->commandButton(0)->text(), QStringLiteral("新增(&N)"));
            // Column 5 holds the warehouse, and its heading stays WH in Chinese.
            QCOMPARE(e->itemGrid()->columnHeader(5), QStringLiteral("WH"));
            QVERIFY(!e->findChild<QLabel*>(QStringLiteral("lbl2_net_total"))->font().bold());
            if (type == "QT") // the message stays English
                QCOMPARE(label(*e, "lblNoPaymentMsg"),
                         QStringLiteral("No Payment Schedule Required for Quotation"));
        } else {
            QCOMPARE(e->tabs()->tabText(1), QStringLiteral(" Payment Schedule"));
            QCOMPARE(label(*e, "lbl2_shipment_charge"), QStringLiteral("%OFF  +  Shipment Charge"));
        }
    }

    // The Sales, Purchase and Inventory menus and the panel open the editors with their types.
    void menusAndPanelOpenTheEditors() {
        testing::ScriptedPrompt prompt;
        // Every right is granted so that applyRights leaves every menu item and panel button
        // usable.
        data::program().UserRights.fill(true);
        shell::frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        // The window the last command opened.
        const auto opened = [&main]() -> QWidget* {
            const QList<QMdiSubWindow*> subs = main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
            return subs.isEmpty() ? nullptr : subs.last()->widget();
        };
        // Each type is paired with a menu and an item index: the Sales menu opens QT, ST and SR at
        // 0, 1 and 2, the Purchase menu PO, PT and PR.
        const QList<QPair<QString, QPair<QString, int>>> commands{
            {"QT", {"mnu_sales", 0}},    {"ST", {"mnu_sales", 1}},    {"SR", {"mnu_sales", 2}},
            {"PO", {"mnu_purchase", 0}}, {"PT", {"mnu_purchase", 1}}, {"PR", {"mnu_purchase", 2}}};
        for (const auto& [type, item] : commands) {
            main.item(item.first, item.second)->trigger();
            auto* editor = qobject_cast<frmQuotation*>(opened());
            QVERIFY2(editor, qPrintable(type));
            QCOMPARE(editor->documentType(), type);
            // A new session has no stored documents, so each type proposes its first code, 000001.
            QCOMPARE(label(*editor, "lblTmaCode"), type + QStringLiteral("000001"));
            editor->closeWindow();
        }
        // Button 3 of the cmd_inv panel opens the adjustment and sets CurrentType to AD; button 1
        // of cmd_purchase opens a purchase transaction.
        main.panel()->button(QStringLiteral("cmd_inv"), 3)->click();
        QVERIFY(qobject_cast<trading::frmAdjustment*>(opened()));
        QCOMPARE(data::program().CurrentType, QStringLiteral("AD"));
        qobject_cast<trading::frmAdjustment*>(opened())->closeWindow();
        main.panel()->button(QStringLiteral("cmd_purchase"), 1)->click();
        QCOMPARE(qobject_cast<frmQuotation*>(opened())->documentType(), QStringLiteral("PT"));
    }

    void gridCellsTakeWhatTheirColumnsHold() {
        auto e = openEditor(QStringLiteral("ST"));
        const trading::ItemGrid* g = e->itemGrid();
        // Quantity, column 7, takes whole numbers from 0 to 99,999,999; price, column 8, up to
        // 99,999,999.99 with 2 decimals; discount, column 9, from 0 to 100.
        QCOMPARE(g->columnKind(7), widgets::CellKind::Integer);
        QCOMPARE(g->columnFormat(7).minimum, 0.0);
        QCOMPARE(g->columnFormat(7).maximum, 99999999.0);
        QCOMPARE(g->columnKind(8), widgets::CellKind::Decimal);
        QCOMPARE(g->columnFormat(8).maximum, 99999999.99);
        QCOMPARE(g->columnFormat(8).decimals, 2);
        QCOMPARE(g->columnKind(9), widgets::CellKind::Decimal); // a percentage: 12.5 is typed as such
        QCOMPARE(g->columnFormat(9).minimum, 0.0);
        QCOMPARE(g->columnFormat(9).maximum, 100.0);
        // Column 6 is the product picker button; the listed columns only display what the editor
        // puts there.
        QCOMPARE(g->columnKind(6), widgets::CellKind::Button);
        for (int c : {1, 2, 3, 4, 5, 10, 11})
            QCOMPARE(g->columnKind(c), widgets::CellKind::Static);
        QCOMPARE(g->columnFormat(10).effectiveAlignment() & Qt::AlignRight, Qt::AlignRight);
        QCOMPARE(g->columnFormat(5).effectiveAlignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        // The first two schedule columns take at most 255 and 60 characters, the reference and
        // shipment fields 20.
        QCOMPARE(e->payGrid()->columnFormat(1).maxLength, 255);
        QCOMPARE(e->payGrid()->columnFormat(2).maxLength, 60);
        QCOMPARE(e->payGrid()->columnKind(3), widgets::CellKind::Static);
        QCOMPARE(widgets::textLimit(e->field(1)), 20);
        QCOMPARE(widgets::textLimit(e->field(3)), 20);
    }

    void newQuotationHasAHiddenScheduleNeverSaved() {
        // With QT_CODE at 000123 the editor proposes QT000124, and after the save the parameter
        // reads 000124.
        QVERIFY(data::SetParam(QStringLiteral("QT_CODE"), QStringLiteral("000123")));
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("QT"));
        QCOMPARE(label(*e, "lblTmaCode"), QStringLiteral("QT000124"));
        QCOMPARE(label(*e, "lblTmaUser"), QStringLiteral("ADMIN"));
        QCOMPARE(e->field(0)->text(), data::ShowDate(QDate::currentDate()));
        // A new document starts with one Full Payment portion at 100 % and no amount until there
        // are lines.
        QCOMPARE(driver::gridRows(e->payGrid(), 4), QStringList{"Full Payment|100||"});
        QCOMPARE(e->saveMode(), forms::SaveMode::Add);
        // Command 2, Save, and command 3 are both off on an untouched new document.
        QVERIFY(!e->commandButton(2)->isEnabled() && !e->commandButton(3)->isEnabled());

        fill(*e, "C00001", {{"P1", "3"}});
        // Choosing C00001 fills the attention-to list with two entries and shows one of them.
        QCOMPARE(e->attentionTo()->currentText(), QStringLiteral("Mr. Chan"));
        QCOMPARE(e->attentionTo()->count(), 2);
        QVERIFY(e->commandButton(2)->isEnabled());
        QVERIFY(e->saveRecord());
        QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
        QCOMPARE(data::GetParam(QStringLiteral("QT_CODE")), QStringLiteral("000124"));
        // Net 37.5 is 3 x 12.50 with no discount; a first save stores stamp 0.
        QCOMPARE(rows("select TMA_TYPE, COM_CODE, TMA_ATTENTION_TO, TMA_USER, TMA_NET_TOTAL, TMA_STAMP from "
                      "TRANS_MASTER"),
                 QStringList{"QT|C00001|Mr. Chan|ADMIN|37.5|0"});
        // A quotation stores no portion even though its schedule shows a Full Payment row.
        QCOMPARE(scalar("select count(*) from TRANS_PAYMENT_ITEM"), QStringLiteral("0"));
        QCOMPARE(qty("P1"), QStringLiteral("20")); // a quotation moves no stock
        QCOMPARE(e->saveMode(), forms::SaveMode::Edit);
        QVERIFY(e->commandButton(3)->isEnabled() && e->commandButton(6)->isEnabled());
    }

    void typingOnlyInAttentionToChangesNothing() {
        auto e = openEditor(QStringLiteral("ST"));
        // Text typed into attention-to alone leaves the changed flag at N.
        e->attentionTo()->setEditText(QStringLiteral("Somebody"));
        QCOMPARE(e->fieldChanged(), QStringLiteral("N"));
        // The percent off without lines computes nothing, but is a change.
        driver::type(e->field(4), QStringLiteral("5"));
        QCOMPARE(label(*e, "lblNetTotal"), QString());
        QCOMPARE(e->fieldChanged(), QStringLiteral("Y"));
    }

    // 3 x 12.50 less 10 % is 33.75; less 5 % plus 20 shipment is 52.0625, shown 52.06. Portions of 30
    // and 70 % give 15.62 and 36.44; three of 33.33 % give 17.35 each.
    void workedExamplesThroughTheWindow() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, "C00001", {});
        addLine(*e, "P1", "3", QString(), "10");
        QCOMPARE(e->itemGrid()->cellText(8, 1), QStringLiteral("12.5")); // the list price, as handed over
        QCOMPARE(e->itemGrid()->cellText(10, 1), QStringLiteral("33.75"));
        QCOMPARE(e->itemGrid()->cellText(11, 1), QStringLiteral("20"));
        driver::type(e->field(4), QStringLiteral("5"));
        driver::type(e->field(3), QStringLiteral("20"));
        QCOMPARE(label(*e, "lblGrossTotal"), QStringLiteral("33.75"));
        QCOMPARE(label(*e, "lblNetTotal"), QStringLiteral("52.06"));
        QCOMPARE(driver::gridRows(e->payGrid(), 4), QStringList{"Full Payment|100|52.06|N"});

        // Three portions of 33.33 %: 52.06 x 0.3333 = 17.351, shown 17.35 each; together they make
        // 52.05, as the percentages sum to 99.99 %, and no row takes up the missing 0.01.
        typeCell(e->payGrid(), 2, 1, QStringLiteral("33.33"));
        for (int i = 0; i < 2; ++i) {
            click(*e, "cmdPay_0");
            // maxRows() is the row cmdPay_0 just added.
            typeCell(e->payGrid(), 2, e->payGrid()->maxRows(), QStringLiteral("33.33"));
        }
        QCOMPARE(driver::gridRows(e->payGrid(), 4),
                 (QStringList{"Full Payment|33.33|17.35|N", "|33.33|17.35|N", "|33.33|17.35|N"}));
        // Row 3 is made active and cmdPay_1 removes it, leaving two rows for the next step.
        e->payGrid()->setActiveCell(1, 3);
        click(*e, "cmdPay_1");
        // 52.06 x 30 % = 15.618, shown 15.62; the last portion shows 52.06 - 15.62 = 36.44.
        typeCell(e->payGrid(), 2, 1, QStringLiteral("30"));
        typeCell(e->payGrid(), 2, 2, QStringLiteral("70"));
        QCOMPARE(driver::gridRows(e->payGrid(), 4), (QStringList{"Full Payment|30|15.62|N", "|70|36.44|N"}));

        QVERIFY(e->saveRecord());
        QCOMPARE(rows("select TMA_GROSS_TOTAL, TMA_PERCENT_OFF, TMA_SHIPMENT_CHARGE, TMA_NET_TOTAL from "
                      "TRANS_MASTER"),
                 QStringList{"33.75|5|20|52.06"});
        QCOMPARE(rows("select TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, TIT_DISCOUNT_PERCENT, "
                      "TIT_SUB_TOTAL from TRANS_ITEM"),
                 QStringList{"001|P1|HK1|3|12.5|10|33.75"});
        // The second portion got no remark, so TPA_REMARK is stored as null; portions are numbered
        // from 1.
        QCOMPARE(rows("select TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_PERCENT, TPA_PORTION_AMOUNT, TPA_PAID from "
                      "TRANS_PAYMENT_ITEM order by TPA_SEQ_NO"),
                 (QStringList{"1|Full Payment|30|15.62|N", "2|<null>|70|36.44|N"}));
        // 20 - 3 = 17.
        QCOMPARE(qty("P1"), QStringLiteral("17"));

        // Two lines of 1 x 0.25 at 50 %: 0.125 each, shown 0.13, and a gross of 0.25, not 0.26.
        auto q = openEditor(QStringLiteral("QT"));
        fill(*q, "C00002", {});
        addLine(*q, "P2", "1", QString(), "50");
        addLine(*q, "P3", "1", "0.25", "50");
        QCOMPARE(q->itemGrid()->cellText(10, 1), QStringLiteral("0.13"));
        QCOMPARE(q->itemGrid()->cellText(10, 2), QStringLiteral("0.13"));
        QCOMPARE(label(*q, "lblGrossTotal"), QStringLiteral("0.25"));
        QCOMPARE(label(*q, "lblNetTotal"), QStringLiteral("0.25"));
    }

    void removingALineRecomputesAtOnce() {
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, "C00001", {{"P1", "2"}, {"P4", "1"}});
        // 2 x 12.50 + 1 x 40.00 = 65.00; removing row 1 leaves P4's 40.00, and the single Full
        // Payment portion follows to 40.00 without a save.
        QCOMPARE(label(*e, "lblNetTotal"), QStringLiteral("65.00"));
        e->itemGrid()->setActiveCell(7, 1);
        click(*e, "cmdItem_1");
        QCOMPARE(driver::gridRows(e->itemGrid(), 1), QStringList{"P4"});
        QCOMPARE(label(*e, "lblNetTotal"), QStringLiteral("40.00"));
        QCOMPARE(e->payGrid()->cellText(3, 1), QStringLiteral("40.00"));
    }

    void pickingProducts() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("PT"));
        fill(*e, "V00001", {{"P1", "2"}});
        // A cost of 9.90 on row 1: 2 x 9.90 = 19.80, the amount still shown after P4 replaces P1.
        typeCell(e->itemGrid(), 8, 1, QStringLiteral("9.90"));
        // A purchase keeps the cost typed; a second pick of the same product, from any warehouse, is refused.
        driver::pickProduct(*e, 1, "P4");
        QCOMPARE(
            driver::gridRows(e->itemGrid()),
            QStringList{"P4|Paper|||HK1|||9.90||19.80|7"}); // quantity emptied, amount until the next change
        click(*e, "cmdItem_0");
        // Row 2, added empty, is given P4 again, is refused and its product cell stays blank.
        driver::pickProduct(*e, 2, "P4");
        QCOMPARE(prompt.last(),
                 QStringLiteral("The product has already been added. Please select another one."));
        QCOMPARE(e->itemGrid()->cellText(1, 2), QString());
        // P1 from W2 is accepted on row 2, as row 1 now holds P4.
        driver::pickProduct(*e, 2, "P1", "W2");
        QCOMPARE(e->itemGrid()->cellText(5, 2), QStringLiteral("W2"));
        // Column 11 shows what the chosen warehouse holds: 7 for P4 in HK1 above, 4 for P1 in W2
        // here.
        QCOMPARE(e->itemGrid()->cellText(11, 2), QStringLiteral("4"));
    }

    // Purchases bring stock in, sales take it out and refuse to oversell, returns reverse.
    void stockMovesByType() {
        testing::ScriptedPrompt prompt;
        auto pt = openEditor(QStringLiteral("PT"));
        fill(*pt, "V00001", {{"P1", "10"}});
        QVERIFY(pt->saveRecord());
        // The purchase brings 10 in: 20 + 10 = 30.
        QCOMPARE(qty("P1"), QStringLiteral("30"));

        auto st = openEditor(QStringLiteral("ST"));
        fill(*st, "C00001", {{"P1", "25"}, {"P2", "5"}});
        QVERIFY(st->saveRecord());
        // 30 - 25 = 5 for P1 and 5 - 5 = 0 for P2; lines are numbered 001 and 002 in the order
        // added.
        QCOMPARE(qty("P1"), QStringLiteral("5"));
        QCOMPARE(qty("P2"), QStringLiteral("0"));
        QCOMPARE(data::GetParam(QStringLiteral("ST_CODE")), QStringLiteral("000001"));
        QCOMPARE(rows("select TIT_SEQ_NO, PRO_CODE from TRANS_ITEM where TMA_CODE = 'ST000001'"),
                 (QStringList{"001|P1", "002|P2"}));

        // The second line asks for more than is left: nothing is saved, the first line's deduction
        // is undone, the message shows once and the document stays on screen to correct.
        prompt.clear();
        // P1 at 4 of 5 would pass, but P4 at 8 of 7 fails, so the whole save is refused.
        auto oversell = openEditor(QStringLiteral("ST"));
        fill(*oversell, "C00002", {{"P1", "4"}, {"P4", "8"}});
        const QStringList before = driver::snapshot();
        const QStringList shownBefore = screen(*oversell);
        QVERIFY(!oversell->saveRecord());
        QCOMPARE(prompt.shown(),
                 QStringList{"Current balance is not enough.\nProduct P4 Paper in warehouse HK1: 7 on hand."});
        QCOMPARE(driver::snapshot(), before);
        QCOMPARE(screen(*oversell), shownBefore);
        // Row 2 cut to 7 takes P4 to 0 and P1 to 5 - 4 = 1.
        typeCell(oversell->itemGrid(), 7, 2, QStringLiteral("7"));
        QVERIFY(oversell->saveRecord()); // corrected, saved under the same code
        QCOMPARE(label(*oversell, "lblTmaCode"), QStringLiteral("ST000002"));
        QCOMPARE(qty("P1"), QStringLiteral("1"));
        QCOMPARE(qty("P4"), QStringLiteral("0"));

        // The sales return brings 3 back, 1 + 3 = 4; the purchase return sends 4 out, 0; the
        // purchase list (PO) moves nothing, so P3 stays at 0.
        auto sr = openEditor(QStringLiteral("SR"));
        fill(*sr, "C00001", {{"P1", "3"}});
        QVERIFY(sr->saveRecord());
        QCOMPARE(qty("P1"), QStringLiteral("4"));
        auto pr = openEditor(QStringLiteral("PR"));
        fill(*pr, "V00001", {{"P1", "4"}});
        QVERIFY(pr->saveRecord());
        QCOMPARE(qty("P1"), QStringLiteral("0"));
        auto po = openEditor(QStringLiteral("PO"));
        fill(*po, "V00001", {{"P3", "100"}});
        QVERIFY(po->saveRecord());
        QCOMPARE(qty("P3"), QStringLiteral("0"));

        // Deleting the sales return takes its goods back out, with the check: refused at 0. Once
        // the purchase return is deleted (its goods come back) it goes through.
        const QStringList beforeDelete = driver::snapshot();
        // Yes is queued before each delete, as delete asks first; deleting the sales return would
        // take 3 out of 0.
        prompt.answer(true);
        QVERIFY(!sr->deleteRecord());
        QCOMPARE(prompt.last(),
                 QStringLiteral("Current balance is not enough.\nProduct P1 Blue Pen in warehouse HK1: 0 on hand."));
        QCOMPARE(driver::snapshot(), beforeDelete);
        prompt.answer(true);
        QVERIFY(pr->deleteRecord());
        // Deleting the purchase return brings 4 back; the sales return's delete then takes 3 of 4
        // and leaves 1.
        QCOMPARE(qty("P1"), QStringLiteral("4"));
        prompt.answer(true);
        QVERIFY(sr->deleteRecord());
        QCOMPARE(qty("P1"), QStringLiteral("1"));
    }

    void resaveMovesTheDifferenceAndDeleteReverses() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, "C00001", {{"P1", "5"}});
        QVERIFY(e->saveRecord());
        // 20 - 5 = 15; the resave at 8 gives back 5 and takes 8, 20 - 8 = 12.
        QCOMPARE(qty("P1"), QStringLiteral("15"));
        typeCell(e->itemGrid(), 7, 1, QStringLiteral("8"));
        QVERIFY(e->saveRecord());
        QCOMPARE(qty("P1"), QStringLiteral("12"));
        // driver::find reloads the stored document before the next edit.
        driver::find(*e, "ST000001");
        typeCell(e->itemGrid(), 7, 1, QStringLiteral("2"));
        addLine(*e, "P2", "5");
        QVERIFY(e->saveRecord());
        // P1 at 2 is 12 + 8 - 2 = 18, P2's 5 takes it to 0, and the stamp has risen once per
        // resave, to 2.
        QCOMPARE(qty("P1"), QStringLiteral("18"));
        QCOMPARE(qty("P2"), QStringLiteral("0"));
        QCOMPARE(scalar("select TMA_STAMP from TRANS_MASTER"), QStringLiteral("2"));

        // Saved again unchanged after P2 ran out: the old lines go back first, so it passes.
        e->remarks()->setPlainText(QStringLiteral("checked"));
        // P2's 5 goes back before the same 5 is checked again, so its 0 on hand does not refuse
        // the save.
        QVERIFY(e->saveRecord());
        QCOMPARE(qty("P1"), QStringLiteral("18"));
        QCOMPARE(qty("P2"), QStringLiteral("0"));

        // No to the delete question refuses the delete, and the last prompt is the question
        // itself.
        prompt.answer(false);
        QVERIFY(!e->deleteRecord());
        QCOMPARE(prompt.last(), QStringLiteral("Are you sure to delete current record?"));
        prompt.answer(true);
        QVERIFY(e->deleteRecord());
        QCOMPARE(prompt.last(), QStringLiteral("Delete Record(s) Sucessfully."));
        QCOMPARE(qty("P1"), QStringLiteral("20"));
        QCOMPARE(qty("P2"), QStringLiteral("5"));
        // scalar returns text, so the three counts join as strings: 0, 0 and 0 make 000.
        QCOMPARE(scalar("select count(*) from TRANS_MASTER") + scalar("select count(*) from TRANS_ITEM") +
                     scalar("select count(*) from TRANS_PAYMENT_ITEM"),
                 QStringLiteral("000"));
        // After the delete the editor shows a new document under the next code.
        QCOMPARE(label(*e, "lblTmaCode"), QStringLiteral("ST000002"));
    }

    // A purchase that brought 10 in, edited down to 4 while 3 are left: -7 + 4 is refused; with 7
    // brought in again (8) it leaves 1 and saves, the stamp having been given back.
    void purchaseEditedBelowWhatIsLeft() {
        testing::ScriptedPrompt prompt;
        auto pt = openEditor(QStringLiteral("PT"));
        fill(*pt, "V00001", {{"P3", "10"}});
        QVERIFY(pt->saveRecord());
        auto st = openEditor(QStringLiteral("ST"));
        fill(*st, "C00001", {{"P3", "7"}});
        QVERIFY(st->saveRecord());
        QCOMPARE(qty("P3"), QStringLiteral("3"));

        // The purchase line goes from 10 to 4 while only 3 are left.
        typeCell(pt->itemGrid(), 7, 1, QStringLiteral("4"));
        const QStringList before = driver::snapshot();
        prompt.clear();
        // 3 - 10 + 4 = -3, refused with the modify message.
        QVERIFY(!pt->saveRecord());
        QCOMPARE(prompt.shown(),
                 QStringList{"Current balance is not enough to modify.\nProduct P3 Folder in warehouse HK1: 3 on hand."});
        QCOMPARE(driver::snapshot(), before);
        // The stamp label is still 0, the same as the stored stamp, so the next try is not taken
        // for a conflict.
        QCOMPARE(label(*pt, "lbl_stamp"), QStringLiteral("0"));
        typeCell(pt->itemGrid(), 7, 1, QStringLiteral("8"));
        // 3 - 10 + 8 = 1.
        QVERIFY(pt->saveRecord());
        QCOMPARE(qty("P3"), QStringLiteral("1"));

        // Deleting it now would take 8 out of 1: refused, the document kept.
        const QStringList kept = driver::snapshot();
        prompt.answer(true);
        QVERIFY(!pt->deleteRecord());
        QCOMPARE(prompt.last(),
                 QStringLiteral("Current balance is not enough.\nProduct P3 Folder in warehouse HK1: 1 on hand."));
        QCOMPARE(driver::snapshot(), kept);
        QCOMPARE(pt->saveMode(), forms::SaveMode::Edit);
    }

    // A pair without a stock row: a purchase makes it, and so does an edit adding such a line.
    void purchaseMakesMissingStockRows() {
        testing::ScriptedPrompt prompt;
        auto pt = openEditor(QStringLiteral("PT"));
        driver::chooseParty(*pt, "V00001");
        click(*pt, "cmdItem_0");
        // P2 is placed in W2 on row 1 through putProduct, as a pick from the product list would.
        QVERIFY(pt->putProduct(masters::ProductChoice{"P2", "Red Pen", "", "", "W2", "0", std::nullopt}));
        typeCell(pt->itemGrid(), 7, 1, QStringLiteral("6"));
        QVERIFY(pt->saveRecord());
        // After the purchase, P2 in W2 reads 6, so a balance row with the bought quantity now
        // exists.
        QCOMPARE(qty("P2", "W2"), QStringLiteral("6"));
        click(*pt, "cmdItem_0");
        pt->itemGrid()->setActiveCell(6, 2); // the new line's "..." button
        QVERIFY(pt->putProduct(masters::ProductChoice{"P3", "Folder", "", "", "W2", "0", std::nullopt}));
        typeCell(pt->itemGrid(), 7, 2, QStringLiteral("2"));
        QVERIFY(pt->saveRecord());
        QCOMPARE(qty("P3", "W2"), QStringLiteral("2"));
        QCOMPARE(qty("P2", "W2"), QStringLiteral("6"));
    }

    // Every refusal shows its message and leaves the data file and the screen as they were.
    void refusalsChangeNothing_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        const ui::MessageTexts m = ui::englishMessages();
        // 31/02/2026 is no date; the message adds the expected form with today's date as the
        // example.
        QTest::newRow("no valid date") << "date"
                                       << m.MsgEnterValidDate + u'\n' +
                                              m.DateExpected.arg("dd/mm/yyyy",
                                                                 QDate::currentDate().toString("dd/MM/yyyy"));
        QTest::newRow("no lines") << "no lines" << m.MsgAddProductItems;
        QTest::newRow("a line without a product") << "empty line" << m.MsgAddProductItems;
        QTest::newRow("shipment charge not numeric") << "shipment" << m.MsgShipmentNumeric;
        QTest::newRow("no party") << "no party" << m.MsgSelectCustomer;
        // 100000000 is one above the quantity maximum of 99,999,999 and -1 below its minimum of 0;
        // both messages name row 1.
        QTest::newRow("quantity above the limit") << "quantity" << trading::messages::LineOutOfRange(1);
        QTest::newRow("negative quantity") << "negative" << trading::messages::LineOutOfRange(1);
        // The other copy sets P1 in HK1 to 0 after the document was stored, so the resave at 3
        // cannot be covered.
        QTest::newRow("stock ran out meanwhile")
            << "stock" << m.MsgBalanceNotEnough + "\nProduct P1 Blue Pen in warehouse HK1: 0 on hand.";
        // Row 2 in both cases, as P1 is on row 1.
        QTest::newRow("product removed meanwhile") << "product" << trading::messages::ProductGone(2, "P4");
        QTest::newRow("warehouse removed meanwhile")
            << "warehouse" << trading::messages::WarehouseGone(2, "W2");
        QTest::newRow("party removed meanwhile") << "party gone" << m.MsgSelectCustomer;
        QTest::newRow("changed in another copy") << "stamp" << m.MsgRecordChanged;
        QTest::newRow("deleted in another copy") << "deleted" << m.MsgRecordChanged;
        QTest::newRow("stored portion paid, then removed") << "paid" << m.MsgPaymentMade;
    }

    void refusalsChangeNothing() {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        testing::ScriptedPrompt prompt;
        std::unique_ptr<data::Database> other = m_session->file().openSecond();
        // Four situations need a stored document: it is saved with a second portion at 0 %, then
        // row 1 goes to 3 so there is a change to save.
        const bool stored = QStringList{"stock", "stamp", "deleted", "paid"}.contains(situation);
        // C00009 is inserted in every row; only the party-gone row chooses it.
        driver::exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_ENABLED) values ('C00009', 'CU', '1')");
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, situation == "party gone" ? "C00009" : "C00001", {{"P1", "2"}});
        if (stored) {
            click(*e, "cmdPay_0");
            typeCell(e->payGrid(), 2, 2, QStringLiteral("0"));
            QVERIFY(e->saveRecord());
            typeCell(e->itemGrid(), 7, 1, QStringLiteral("3"));
        }
        if (situation == "date") {
            driver::type(e->field(0), QStringLiteral("31/02/2026"));
        } else if (situation == "no lines") {
            e->itemGrid()->setActiveCell(7, 1);
            click(*e, "cmdItem_1");
        } else if (situation == "empty line") {
            click(*e, "cmdItem_0");
        } else if (situation == "shipment") {
            driver::type(e->field(3), QStringLiteral("12a"));
        } else if (situation == "no party") {
            // A fresh editor with a line but no party replaces e, and the first editor is
            // destroyed by the move.
            auto fresh = openEditor(QStringLiteral("ST"));
            addLine(*fresh, "P1", "2");
            e = std::move(fresh);
        } else if (situation == "quantity") {
            // setCellText puts the text straight into the cell instead of typing it.
            e->itemGrid()->setCellText(7, 1, QStringLiteral("100000000"));
        } else if (situation == "negative") {
            e->itemGrid()->setCellText(7, 1, QStringLiteral("-1"));
        } else if (situation == "stock") {
            driver::exec("update CURRENT_BALANCE set CBA_QTY = 0 where PRO_CODE = 'P1' and WAR_CODE = 'HK1'",
                         other.get());
        } else if (situation == "product") {
            addLine(*e, "P4", "1");
            driver::exec("delete from PRODUCT where PRO_CODE = 'P4'", other.get());
        } else if (situation == "warehouse") {
            click(*e, "cmdItem_0");
            e->itemGrid()->setActiveCell(6, 2);
            QVERIFY(e->putProduct(masters::ProductChoice{"P4", "Paper", "", "", "W2", "", std::nullopt}));
            typeCell(e->itemGrid(), 7, 2, QStringLiteral("1"));
            // The balance rows of W2 go before the warehouse itself, through the other copy.
            driver::exec("delete from CURRENT_BALANCE where WAR_CODE = 'W2'", other.get());
            driver::exec("delete from WAREHOUSE where WAR_CODE = 'W2'", other.get());
        } else if (situation == "party gone") {
            driver::exec("delete from COMPANY where COM_CODE = 'C00009'", other.get());
        } else if (situation == "stamp") {
            driver::exec("update TRANS_MASTER set TMA_STAMP = TMA_STAMP + 1, TMA_REMARK = 'theirs'",
                         other.get());
        } else if (situation == "deleted") {
            // The other copy removes the payment items and lines before the master, and sets P1
            // back to 20 as a delete would.
            driver::exec("delete from TRANS_PAYMENT_ITEM", other.get());
            driver::exec("delete from TRANS_ITEM", other.get());
            driver::exec("delete from TRANS_MASTER", other.get());
            driver::exec("update CURRENT_BALANCE set CBA_QTY = 20 where PRO_CODE = 'P1' and WAR_CODE = 'HK1'",
                         other.get());
        } else if (situation == "paid") {
            // Portion 2 is paid in another copy; this copy then removes it without knowing.
            driver::exec(
                "update TRANS_PAYMENT_ITEM set TPA_PAID = 'Y', PMA_CODE = 'SP000001', PIT_SEQ_NO = '1' "
                "where TPA_SEQ_NO = '2'",
                other.get());
            // Row 2 is removed here while its stored copy is now paid; one row is left.
            e->payGrid()->setActiveCell(1, 2);
            click(*e, "cmdPay_1");
            QCOMPARE(e->payGrid()->maxRows(), 1);
        }
        // The second connection is closed before the save under test.
        other.reset();

        const QStringList before = driver::snapshot();
        QStringList shownBefore = screen(*e);
        prompt.clear();
        QVERIFY(!e->saveRecord());
        QCOMPARE(prompt.shown(), QStringList{message});
        QCOMPARE(driver::snapshot(), before);
        // Kept as typed after another copy's change, it takes the stamp now stored.
        if (situation == "stamp")
            shownBefore[1] = scalar("select TMA_STAMP from TRANS_MASTER");
        QCOMPARE(screen(*e), shownBefore);
    }

    // Two copies start a sales transaction under the same proposed number; the other saves first.
    void twoCopiesNumberNewDocumentsAlike() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        QCOMPARE(label(*e, "lblTmaCode"), QStringLiteral("ST000001"));
        fill(*e, "C00001", {{"P1", "2"}});
        {
            std::unique_ptr<data::Database> other = m_session->file().openSecond();
            QVERIFY(other->begin());
            // In one transaction the other copy moves ST_CODE to 000001 and stores ST000001 for
            // another customer.
            QVERIFY(data::SetParam(QStringLiteral("ST_CODE"), QStringLiteral("000001"), other.get()));
            driver::exec(
                "insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_STAMP) values "
                "('ST000001', 'ST', '2026-12-01', 'C00002', 0)",
                other.get());
            QVERIFY(other->commit());
        }
        const QStringList before = driver::snapshot();
        QVERIFY(!e->saveRecord());
        // The refusal names the taken code and the next free one; the editor moves to ST000002 and
        // keeps the document marked as changed.
        QCOMPARE(prompt.shown(), QStringList{ui::englishMessages().MsgNumberTaken.arg("ST000001", "ST000002")});
        QVERIFY(prompt.last().contains("ST000001") && prompt.last().contains("ST000002"));
        QCOMPARE(driver::snapshot(), before);
        QCOMPARE(label(*e, "lblTmaCode"), QStringLiteral("ST000002"));
        QCOMPARE(e->fieldChanged(), QStringLiteral("Y"));
        QVERIFY(e->saveRecord());
        QCOMPARE(rows("select TMA_CODE, COM_CODE from TRANS_MASTER order by TMA_CODE"),
                 (QStringList{"ST000001|C00002", "ST000002|C00001"}));
        QCOMPARE(data::GetParam(QStringLiteral("ST_CODE")), QStringLiteral("000002"));
        // 20 - 2 = 18: only this document's line moved stock.
        QCOMPARE(qty("P1"), QStringLiteral("18"));
    }

    // The series lags behind the codes another copy stored: the next free number is the one after
    // the highest, named in Chinese too, and the typed lines and schedule go under it.
    void takenNumberWhenTheSeriesLags() {
        testing::ScriptedPrompt prompt;
        data::program().Language = QStringLiteral("CHINESE");
        ui::fsb_Message();
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, "C00001", {{"P1", "2"}, {"P4", "1"}});
        // Inserted directly without moving ST_CODE, so the series still proposes ST000001 while
        // 000001 and 000002 are taken; the next free code is one past the highest, ST000003.
        for (const char* code : {"ST000001", "ST000002"})
            driver::exec(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE) "
                                        "values ('%1', 'ST', '2026-12-01', 'C00002')")
                             .arg(code));
        QVERIFY(!e->saveRecord());
        QCOMPARE(prompt.shown(), QStringList{ui::chineseMessages().MsgNumberTaken.arg("ST000001", "ST000003")});
        // The editor now shows ST000003, and both typed lines and the schedule row are stored
        // under it.
        QCOMPARE(label(*e, "lblTmaCode"), QStringLiteral("ST000003"));
        QVERIFY(e->saveRecord());
        QCOMPARE(rows("select TMA_CODE, count(*) from TRANS_ITEM group by TMA_CODE"),
                 QStringList{"ST000003|2"});
        QCOMPARE(rows("select TMA_CODE, TPA_SEQ_NO from TRANS_PAYMENT_ITEM"), QStringList{"ST000003|1"});
        QCOMPARE(data::GetParam(QStringLiteral("ST_CODE")), QStringLiteral("000003"));
        // 20 - 2 for P1 and 7 - 1 for P4.
        QCOMPARE(qty("P1"), QStringLiteral("18"));
        QCOMPARE(qty("P4"), QStringLiteral("6"));
    }

    // Closing while a quantity is still being typed in its cell asks, as any change does: No
    // keeps the typing, which Save then stores; Yes closes.
    void closingWhileACellIsTypedAsks_data() {
        QTest::addColumn<QString>("type");
        QTest::newRow("sales transaction") << "ST";
        QTest::newRow("adjustment") << "AD";
    }

    void closingWhileACellIsTypedAsks() {
        QFETCH(QString, type);
        testing::ScriptedPrompt prompt;
        // Both editors are held through StockDocumentEditor, the base frmAdjustment and
        // frmQuotation convert to here.
        std::unique_ptr<trading::StockDocumentEditor> e;
        if (type == "AD") {
            e = std::make_unique<trading::frmAdjustment>();
        } else {
            auto doc = openEditor(type);
            driver::chooseParty(*doc, "C00001");
            e = std::move(doc);
        }
        addLine(*e, "P1", "2");
        QVERIFY(e->saveRecord());
        e->show();
        // itm_file_0 is the action triggered to close the window.
        auto* close = e->findChild<QAction*>(QStringLiteral("itm_file_0"));
        for (const bool yes : {false, true}) {
            trading::ItemGrid* grid = e->itemGrid();
            // Model column Quantity - 1 on row 0 is grid cell (Quantity, 1).
            const QModelIndex cell = grid->model()->index(0, trading::ItemGrid::Quantity - 1);
            grid->setActiveCell(trading::ItemGrid::Quantity, 1);
            grid->edit(cell);
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
            QVERIFY(editor);
            editor->clear();
            QTest::keyClicks(editor, yes ? "9" : "5");
            // The digit is still inside the cell editor, so the changed flag reads N, yet the
            // close question is asked all the same.
            QCOMPARE(e->fieldChanged(), QStringLiteral("N"));
            prompt.clear();
            prompt.answer(yes);
            close->trigger();
            QCOMPARE(prompt.shown(), QStringList{ui::englishMessages().MsgNotSavedCloseAnyway});
            QCOMPARE(e->isVisible(), !yes);
            if (!yes) {
                // No: the typed 5 reaches the cell and the save stores it.
                QCOMPARE(grid->cellText(trading::ItemGrid::Quantity, 1), QStringLiteral("5"));
                QVERIFY(e->saveRecord());
            }
        }
        // The 5 stored in the first round; the 9 typed in the second left with the window.
        QCOMPARE(rows("select TIT_QTY from TRANS_ITEM"), QStringList{"5"});
        // An adjustment brings 5 in, 20 + 5 = 25; a sale takes 5 out, 20 - 5 = 15.
        QCOMPARE(qty("P1"), type == "AD" ? QStringLiteral("25") : QStringLiteral("15"));
    }

    // A stored document whose payment term, method and currency were since renamed or removed in
    // their code tables shows them as extra items, and a save of other changes keeps them with
    // the stored rate. Picking a listed currency takes its rate now; New drops the extra items.
    void storedChoicesNoLongerListedAreKept() {
        testing::ScriptedPrompt prompt;
        // USD is a listed currency at 7.8, used in the last step.
        driver::exec("insert into CURRENCY_RATE (CUR_CODE, CUR_DESC, CUR_RATE) values ('USD', 'US Dollar', 7.8)");
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, "C00001", {{"P1", "2"}});
        QVERIFY(e->saveRecord());
        // Values found in no code table are written straight into the stored master.
        driver::exec("update TRANS_MASTER set TMA_PAY_TERM = 'Net 90 (retired)', TMA_PAY_METHOD = "
                     "'Barter (retired)', TMA_CUR_CODE = 'XAU', TMA_CUR_RATE = 15000");
        const QString header = "select TMA_REF_NO, TMA_PAY_TERM, TMA_PAY_METHOD, TMA_CUR_CODE, TMA_CUR_RATE "
                               "from TRANS_MASTER";

        auto again = openEditor(QStringLiteral("ST"));
        // Counts of the three lists before any document is loaded, for comparison after New.
        const QList<int> listed{again->list(0)->count(), again->list(1)->count(), again->list(2)->count()};
        driver::find(*again, "ST000001");
        QCOMPARE(again->list(0)->currentText(), QStringLiteral("Net 90 (retired)"));
        QCOMPARE(again->list(1)->currentText(), QStringLiteral("Barter (retired)"));
        QCOMPARE(again->list(2)->currentText(), QStringLiteral("XAU"));
        // The extra currency item carries the NoLongerListed text as its tooltip.
        QCOMPARE(again->list(2)->itemData(again->list(2)->currentIndex(), Qt::ToolTipRole).toString(),
                 ui::englishMessages().NoLongerListed);
        QCOMPARE(again->fieldChanged(), QStringLiteral("N"));
        driver::type(again->field(1), QStringLiteral("PO-77"));
        QVERIFY(again->saveRecord());
        // Saving only a new reference keeps the stored term, method, XAU and its rate of 15000.
        QCOMPARE(rows(header), QStringList{"PO-77|Net 90 (retired)|Barter (retired)|XAU|15000"});

        // Loading another document does not pile the extra items up; New drops them.
        driver::find(*again, "ST000001");
        // One extra currency item after loading the same document again, not two.
        QCOMPARE(again->list(2)->count(), listed[2] + 1);
        again->newRecord();
        QCOMPARE((QList<int>{again->list(0)->count(), again->list(1)->count(), again->list(2)->count()}), listed);

        // A listed currency picked by the user stores its rate at this moment.
        driver::find(*again, "ST000001");
        const int usd = again->list(2)->findText(QStringLiteral("USD"));
        again->list(2)->setCurrentIndex(usd);
        // Picking a listed currency counts as a change.
        QCOMPARE(again->fieldChanged(), QStringLiteral("Y"));
        QVERIFY(again->saveRecord());
        // The stored rate is USD's 7.8 taken from the table, not the document's old 15000.
        QCOMPARE(rows(header), QStringList{"PO-77|Net 90 (retired)|Barter (retired)|USD|7.8"});
    }

    // Deleting after another copy changed the document would undo lines that are no longer stored.
    void deleteOfADocumentChangedElsewhereIsRefused() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, "C00001", {{"P1", "2"}});
        QVERIFY(e->saveRecord());
        // Stamp 1 in the data file against the 0 the editor loaded.
        driver::exec("update TRANS_MASTER set TMA_STAMP = 1");
        const QStringList before = driver::snapshot();
        prompt.answer(true);
        QVERIFY(!e->deleteRecord());
        QCOMPARE(prompt.last(),
                 QStringLiteral("The record has been changed by another user. Please find it again."));
        QCOMPARE(driver::snapshot(), before);
        driver::find(*e, "ST000001");
        prompt.answer(true);
        QVERIFY(e->deleteRecord());
        // After find the stamps agree, and the delete gives back the 2: P1 returns to 20.
        QCOMPARE(qty("P1"), QStringLiteral("20"));
    }

    void paidPortionsKeepTheirPayment() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, "C00001", {{"P1", "2"}});
        // 2 x 12.50 = 25 split 50/50, 12.5 per portion.
        typeCell(e->payGrid(), 2, 1, QStringLiteral("50"));
        click(*e, "cmdPay_0");
        typeCell(e->payGrid(), 1, 2, QStringLiteral("Balance"));
        typeCell(e->payGrid(), 2, 2, QStringLiteral("50"));
        QVERIFY(e->saveRecord());
        driver::exec("insert into PAYMENT_MASTER (PMA_CODE, PMA_TYPE, COM_CODE, PMA_STAMP) values "
                     "('SP000001', 'SP', 'C00001', 0)");
        // Portion 2 is marked paid by payment SP000001 after the editor saved it.
        driver::exec("update TRANS_PAYMENT_ITEM set TPA_PAID = 'Y', PMA_CODE = 'SP000001', PIT_SEQ_NO = '1' "
                     "where TPA_SEQ_NO = '2'");

        // Edited and saved without a Find: the portion paid meanwhile keeps its payment, and shows it.
        typeCell(e->itemGrid(), 7, 1, QStringLiteral("4"));
        // At quantity 4 the total is 50, 25 per portion; portion 2 keeps Y, SP000001 and 1
        // although the editor never loaded them.
        QVERIFY(e->saveRecord());
        QCOMPARE(rows("select TPA_SEQ_NO, TPA_PORTION_AMOUNT, TPA_PAID, PMA_CODE, PIT_SEQ_NO from "
                      "TRANS_PAYMENT_ITEM order by TPA_SEQ_NO"),
                 (QStringList{"1|25|N|<null>|<null>", "2|25|Y|SP000001|1"}));
        // Column 4 of the schedule shows the paid flag.
        QCOMPARE(e->payGrid()->cellText(4, 2), QStringLiteral("Y"));

        // Loaded, the paid portion cannot be removed, and the document cannot be deleted.
        driver::find(*e, "ST000001");
        e->payGrid()->setActiveCell(1, 2);
        prompt.clear();
        click(*e, "cmdPay_1");
        QCOMPARE(prompt.shown(), QStringList{"Cannot delete record since payment has been made."});
        QCOMPARE(e->payGrid()->maxRows(), 2);
        driver::find(*e, "ST000001");
        const QStringList before = driver::snapshot();
        prompt.answer(true);
        QVERIFY(!e->deleteRecord());
        QCOMPARE(prompt.last(), QStringLiteral("Cannot delete record since payment has been made."));
        QCOMPARE(driver::snapshot(), before);
    }

    void scheduleRules() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("SR"));
        fill(*e, "C00001", {{"P1", "1"}});
        QVERIFY(e->saveRecord());
        // Remove on the first (and only) row does nothing but mark the document changed.
        e->payGrid()->setActiveCell(2, 1);
        // With one portion only, removal leaves maxRows at 1.
        click(*e, "cmdPay_1");
        QCOMPARE(e->payGrid()->maxRows(), 1);
        QCOMPARE(e->fieldChanged(), QStringLiteral("Y"));
        // A portion given only a remark stores amount 0 and no flag; ten portions number 1 to 10 and
        // reload in text order; the next save numbers them in that order.
        for (int r = 2; r <= 10; ++r) {
            // Rows 2 to 10 get only a remark, part 2 to part 10.
            click(*e, "cmdPay_0");
            typeCell(e->payGrid(), 1, r, QStringLiteral("part %1").arg(r));
        }
        QVERIFY(e->saveRecord());
        // TPA_SEQ_NO is text, so it orders 1, 10, 2.
        QCOMPARE(
            rows("select TPA_SEQ_NO, TPA_REMARK, TPA_PORTION_AMOUNT, TPA_PAID from TRANS_PAYMENT_ITEM where "
                 "TPA_SEQ_NO in ('1', '2', '10') order by TPA_SEQ_NO"),
            (QStringList{"1|Full Payment|12.5|N", "10|part 10|0|<null>", "2|part 2|0|<null>"}));
        driver::find(*e, "SR000001");
        // Reloaded in that text order, row 2 is part 10.
        QCOMPARE(e->payGrid()->cellText(1, 2), QStringLiteral("part 10"));
        e->remarks()->setPlainText(QStringLiteral("renumbered"));
        QVERIFY(e->saveRecord());
        // The resave numbers the rows in screen order, so seq 2 now holds part 10.
        QCOMPARE(scalar("select TPA_REMARK from TRANS_PAYMENT_ITEM where TPA_SEQ_NO = '2'"),
                 QStringLiteral("part 10"));
    }

    // A computation that would leave the range of money is refused, and the cell goes back.
    void amountsBeyondMoneyAreRefused() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("QT"));
        // 99,999,999 x 12.50 = 1,249,999,987.50, still inside the range.
        fill(*e, "C00001", {{"P1", "99999999"}});
        const QString net = label(*e, "lblNetTotal");
        QCOMPARE(net, QStringLiteral("1249999987.50"));
        // 99,999,999.99 x 99,999,999 is about 1e16, outside it: refused, the price goes back to
        // 12.5 and the net total stays.
        typeCell(e->itemGrid(), 8, 1, QStringLiteral("99999999.99"));
        QCOMPARE(prompt.last(), trading::messages::AmountOutOfRange(1));
        QCOMPARE(e->itemGrid()->cellText(8, 1), QStringLiteral("12.5"));
        QCOMPARE(label(*e, "lblNetTotal"), net);
        // A portion percent of 1e20 is refused and the cell keeps 100.
        typeCell(e->payGrid(), 2, 1, QStringLiteral("100000000000000000000"));
        QCOMPARE(prompt.last(), trading::messages::PortionOutOfRange(1));
        QCOMPARE(e->payGrid()->cellText(2, 1), QStringLiteral("100"));
        // A shipment charge beyond it shows no net total and Save says why.
        driver::type(e->field(3), QStringLiteral("99999999999999999"));
        // The net total is left blank rather than showing a value out of range.
        QCOMPARE(label(*e, "lblNetTotal"), QString());
        const QStringList before = driver::snapshot();
        QVERIFY(!e->saveRecord());
        QCOMPARE(prompt.last(), trading::messages::TotalOutOfRange());
        QCOMPARE(driver::snapshot(), before);
    }

    // The document finder turns a quotation into a sales transaction in one step; the quotation
    // stays as it was.
    void quotationBecomesASalesTransaction() {
        testing::ScriptedPrompt prompt;
        auto q = openEditor(QStringLiteral("QT"));
        fill(*q, "C00001", {{"P4", "2"}, {"P1", "3"}});
        driver::type(q->field(1), QStringLiteral("REF-7"));
        // fill put P4 on row 1 and P1 on row 2, so the 10 % discount goes to P1.
        typeCell(q->itemGrid(), 9, 2, QStringLiteral("10"));
        // The quotation is dated away from today, so the conversion's own date can be seen.
        q->field(0)->setText(QStringLiteral("01/12/2026"));
        QVERIFY(q->saveRecord());
        // Every column of the quotation's master and lines, compared after the conversion.
        const QStringList quotation = rows("select * from TRANS_MASTER") + rows("select * from TRANS_ITEM");

        auto st = openEditor(QStringLiteral("ST"));
        forms::setFinderHook([](forms::FinderDialog& f) {
            auto& finder = dynamic_cast<trading::frmQuotationFind&>(f);
            // Option 2 is visible to the transaction editor.
            QVERIFY(finder.option(2)->isVisibleTo(&finder));
            finder.chooseSearchType(2);
            finder.search();
            QVERIFY(finder.activateCode(QStringLiteral("QT000001")));
            finder.choose();
        });
        st->findRecord();
        forms::setFinderHook({});
        QCOMPARE(label(*st, "lblTmaCode"), QStringLiteral("ST000001"));
        QCOMPARE(label(*st, "lblTmaType"), QStringLiteral("ST"));
        QCOMPARE(label(*st, "lbl_stamp"), QStringLiteral("0"));
        QCOMPARE(st->field(0)->text(), data::ShowDate(QDate::currentDate()));
        QCOMPARE(st->field(1)->text(), QStringLiteral("REF-7"));
        QCOMPARE(label(*st, "lblComCode"), QStringLiteral("C00001"));
        // Lines come sorted by product code, P1 before P4: 3 x 12.50 less 10 % = 33.75 and 2 x
        // 40.00 = 80.00.
        QCOMPARE(
            driver::gridRows(st->itemGrid(), 10),
            (QStringList{"P1|Blue Pen|Pilot|BP-1|HK1||3|12.50|10|33.75", "P4|Paper|||HK1||2|40.00|0|80.00"}));
        // The schedule starts anew with no amount shown.
        QCOMPARE(driver::gridRows(st->payGrid(), 4), QStringList{"Full Payment|100||"});
        QCOMPARE(st->saveMode(), forms::SaveMode::Add);
        QCOMPARE(st->tabs()->currentIndex(), 0);

        QVERIFY(st->saveRecord());
        QCOMPARE(
            rows(
                "select TMA_CODE, TMA_TYPE, COM_CODE, TMA_NET_TOTAL from TRANS_MASTER where TMA_TYPE = 'ST'"),
            QStringList{"ST000001|ST|C00001|113.75"});
        // 33.75 + 80.00 = 113.75, held by a single Full Payment portion.
        QCOMPARE(rows("select TPA_PORTION_AMOUNT from TRANS_PAYMENT_ITEM"), QStringList{"113.75"});
        // 20 - 3 = 17 for P1 and 7 - 2 = 5 for P4.
        QCOMPARE(qty("P1"), QStringLiteral("17"));
        QCOMPARE(qty("P4"), QStringLiteral("5"));
        QCOMPARE(rows("select * from TRANS_MASTER where TMA_CODE = 'QT000001'") +
                     rows("select * from TRANS_ITEM where TMA_CODE = 'QT000001'"),
                 quotation);

        // The contract editor turns a quotation into a contract the same way; the transaction
        // search of the transaction editor loads for editing.
        auto sc = openEditor(QStringLiteral("SC"));
        forms::setFinderHook([](forms::FinderDialog& f) {
            auto& finder = dynamic_cast<trading::frmQuotationFind&>(f);
            // The contract editor does not show option 2 and searches with option 1.
            QVERIFY(!finder.option(2)->isVisibleTo(&finder));
            finder.chooseSearchType(1);
            finder.search();
            QVERIFY(finder.activateCode(QStringLiteral("QT000001")));
            finder.choose();
        });
        sc->findRecord();
        forms::setFinderHook({});
        QCOMPARE(label(*sc, "lblTmaCode"), QStringLiteral("SC000001"));
        QCOMPARE(sc->saveMode(), forms::SaveMode::Add);
        // Loading ST000001 through the transaction search gives Edit mode, not a new document.
        driver::find(*st, "ST000001");
        QCOMPARE(st->saveMode(), forms::SaveMode::Edit);
        QCOMPARE(label(*st, "lblTmaCode"), QStringLiteral("ST000001"));
    }

    void loadShowsTheStoredDocument() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        fill(*e, "C00001", {{"P4", "1"}, {"P1", "2"}});
        driver::type(e->field(4), QStringLiteral("10"));
        QVERIFY(e->saveRecord());
        // The stored user and net total are changed behind the editor; the load must show them,
        // not recompute 1 x 40.00 + 2 x 12.50 less 10 % = 58.50.
        driver::exec("update TRANS_MASTER set TMA_USER = 'CLERK', TMA_NET_TOTAL = 59.99");
        // The current user changes too, so the loaded document's user can be told apart from it.
        data::program().CurrentUser = QStringLiteral("BOSS");
        e->newRecord();
        driver::find(*e, "ST000001");
        // Lines by product code, totals as stored, the document's user, a copy of the lines kept.
        QCOMPARE(driver::gridRows(e->itemGrid(), 7),
                 (QStringList{"P1|Blue Pen|Pilot|BP-1|HK1||2", "P4|Paper|||HK1||1"}));
        // storedItemGrid keeps the copy of the lines as loaded.
        QCOMPARE(driver::gridRows(e->storedItemGrid(), 7), driver::gridRows(e->itemGrid(), 7));
        QCOMPARE(label(*e, "lblNetTotal"), QStringLiteral("59.99"));
        QCOMPARE(label(*e, "lblComDescC"), QStringLiteral("海景有限公司"));
        QCOMPARE(label(*e, "lblTmaUser"), QStringLiteral("CLERK"));
        QCOMPARE(e->field(4)->text(), QStringLiteral("10"));
        QCOMPARE(e->fieldChanged(), QStringLiteral("N"));
        QVERIFY(e->commandButton(3)->isEnabled());
        e->newRecord();
        QCOMPARE(label(*e, "lblTmaUser"), QStringLiteral("BOSS"));
        // New shows the current user and the next code again.
        QCOMPARE(label(*e, "lblTmaCode"), QStringLiteral("ST000002"));
    }

    void printCommands() {
        testing::ScriptedPrompt prompt;
        QStringList titles;
        // The hook records each preview's title instead of showing a preview.
        frmQuotation::setPreviewHook([&titles](const printing::ReportDocument& doc) { titles << doc.title; });
        auto q = openEditor(QStringLiteral("QT"));
        // Print stays off until the document is stored.
        QVERIFY(!q->commandButton(6)->isEnabled());
        fill(*q, "C00001", {{"P1", "1"}});
        QVERIFY(q->saveRecord());
        QVERIFY(q->commandButton(6)->isEnabled());
        q->commandButton(6)->click();
        auto po = openEditor(QStringLiteral("PO"));
        fill(*po, "V00001", {{"P1", "1"}});
        QVERIFY(po->saveRecord());
        po->commandButton(6)->click();
        QCOMPARE(titles, (QStringList{"Quel Wholesale 3.0 - Print Quotation",
                                      "Quel Wholesale 3.0 - Print Purchase Order"}));
        // CurrentType follows the last editor opened, the purchase list.
        QCOMPARE(data::program().CurrentType, QStringLiteral("PO"));

        auto st = openEditor(QStringLiteral("ST"));
        fill(*st, "C00001", {{"P1", "1"}});
        QVERIFY(st->saveRecord());
        // Column 5 of the schedule is the print button of row 1.
        emit st->payGrid()->buttonClicked(5, 1);
        QCOMPARE(titles.size(), 3);
        // Titled by the data: the file's name, or the server database as the title bar names it.
        QCOMPARE(titles.last(), data::program().Db->isServer() ? data::program().Db->displayName()
                                                               : QStringLiteral("QuelData.mdb"));
        // lblTpaSeqNo shows the number of the portion printed.
        QCOMPARE(label(*st, "lblTpaSeqNo"), QStringLiteral("1"));
        // A portion not yet stored prints nothing and says so.
        click(*st, "cmdPay_0");
        prompt.clear();
        // Row 2 was added but not saved: no preview, and exactly one message.
        emit st->payGrid()->buttonClicked(5, 2);
        QCOMPARE(titles.size(), 3);
        QCOMPARE(prompt.shown().size(), 1);
    }
};

QTEST_MAIN(tst_DocumentEditor)
#include "tst_DocumentEditor.moc"
#include "widgets/TextInput.h"
