/*
 * Drives the quotation and adjustment editors the way a user does, through shortcuts, Esc, the
 * finder and the unsaved-changes question, and checks both the screen and the stored tables. Each
 * test function gets a new TestSession from init, with the fixture loaded and ADMIN as the current
 * user. cleanup clears the language, reloads the messages and releases the session, so a Chinese
 * test leaves English behind for the next one. ScriptedPrompt records each message a test provokes
 * and returns the answers queued with answer() or answerConflict(). Stock checks assume P1 starts
 * at 20 in HK1, as the fixture gives it.
 */
#include "EditorDriver.h"

#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "trading/ItemGrid.h"
#include "trading/ScheduleGrid.h"
#include "trading/frmAdjustment.h"
#include "trading/frmQuotation.h"
#include "trading/frmQuotationFind.h"
#include "ui/Messages.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using driver::addLine;
using driver::label;
using driver::typeCell;
using testing::rows;
using testing::scalar;
using trading::frmQuotation;

namespace {

// CurrentType is set in the shared program state before the editor is built, and it stays at the
// type of the last editor opened.
std::unique_ptr<frmQuotation> openEditor(const QString& type) {
    data::program().CurrentType = type;
    return std::make_unique<frmQuotation>(type);
}

// The window on screen and active, as the user has it: shortcuts need an active window.
void showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

void keys(QWidget* target, const QKeySequence& sequence) {
    // Sends the whole key sequence to the given widget, so each shortcut is tried from whichever
    // widget the test chose.
    QTest::keySequence(target, sequence);
}

} // namespace

class tst_DailyUse : public QObject {
    Q_OBJECT

private:
    // Owns the data file for one test function; it is replaced in init and released in cleanup.
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    void init() {
        // A new session per test function, so stored documents, code numbering and stock start
        // from the fixture every time.
        m_session = std::make_unique<testing::TestSession>();
        data::program().CurrentUser = QStringLiteral("ADMIN");
        driver::addFixture();
    }
    void cleanup() {
        // The language is cleared before fsb_Message is called again, because the Chinese tests
        // set the language first and then call fsb_Message.
        data::program().Language.clear();
        ui::fsb_Message();
        m_session.reset();
    }

    // A quotation taken into a sales transaction is new and unsaved: Save is on, and closing
    // asks before the typing is lost.
    void convertedQuotationCountsAsChanged() {
        // Declared before the editors, so it is destroyed after them and is still alive while they
        // are torn down.
        testing::ScriptedPrompt prompt;
        auto q = openEditor(QStringLiteral("QT"));
        driver::chooseParty(*q, "C00001");
        addLine(*q, "P4", "2");
        // The quotation stores P4 x 2 at 40.00, a net total of 80, which the converted transaction
        // has to carry.
        QVERIFY(q->saveRecord());

        auto st = openEditor(QStringLiteral("ST"));
        showActive(*st);
        // Search type 2 is the option the transaction editor offers for taking a quotation in; the
        // hook runs the search and picks QT000001 when that code is listed.
        forms::setFinderHook([](forms::FinderDialog& f) {
            auto& finder = dynamic_cast<trading::frmQuotationFind&>(f);
            finder.chooseSearchType(2);
            finder.search();
            if (finder.activateCode(QStringLiteral("QT000001")))
                finder.choose();
        });
        // Ctrl+F is sent from the reference field; the hook is removed right after, so no later
        // find in this process is driven by it.
        keys(st->field(1), QKeySequence(Qt::CTRL | Qt::Key_F));
        forms::setFinderHook({});
        // Converted means a new code, Add mode, the changed flag at Y and command 2, Save,
        // enabled.
        QCOMPARE(label(*st, "lblTmaCode"), QStringLiteral("ST000001"));
        QCOMPARE(st->saveMode(), forms::SaveMode::Add);
        QCOMPARE(label(*st, "lbl_field_changed"), QStringLiteral("Y"));
        QVERIFY(st->commandButton(2)->isEnabled());

        // No to the unsaved question must keep the window; only then does Ctrl+S store what the
        // conversion brought in.
        prompt.clear();
        prompt.answer(false);
        keys(st->field(1), QKeySequence(Qt::CTRL | Qt::Key_W));
        QCOMPARE(prompt.shown(), QStringList{ui::englishMessages().MsgNotSavedCloseAnyway});
        QVERIFY(st->isVisible());
        keys(st->field(1), QKeySequence(Qt::CTRL | Qt::Key_S));
        // Net total 80 is the quotation's 2 x 40.00, carried over unchanged.
        QCOMPARE(rows("select TMA_CODE, COM_CODE, TMA_NET_TOTAL from TRANS_MASTER where TMA_TYPE = 'ST'"),
                 QStringList{"ST000001|C00001|80"});
    }

    // Ctrl+S saves wherever the focus is, also after a refused save left it on the schedule.
    void shortcutsWorkWhereverTheFocusIs_data() {
        QTest::addColumn<QString>("where");
        for (const char* where : {"date", "remarks", "lines", "schedule", "tab bar", "Add"})
            QTest::newRow(where) << where;
    }

    // The same refused save followed by an accepted one runs once per data row, each with the
    // focus on a different widget, and Ctrl+S is sent to that widget.
    void shortcutsWorkWhereverTheFocusIs() {
        QFETCH(QString, where);
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        driver::chooseParty(*e, "C00001");
        addLine(*e, "P1", "2");
        // A percentage beyond the range of money: the save is refused and points at the schedule.
        typeCell(e->payGrid(), 2, 1, QStringLiteral("100"));
        showActive(*e);
        // The typed 12a in the shipment field is what refuses the first Ctrl+S, and the prompt
        // must show only the shipment message; clearing the field afterwards lets the next save
        // pass.
        e->field(3)->setText(QStringLiteral("12a"));
        keys(e->field(1), QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(prompt.shown(), QStringList{ui::englishMessages().MsgShipmentNumeric});
        e->field(3)->clear();
        // Tab 1 holds the schedule and stays current for the schedule, tab bar and Add rows.
        e->tabs()->setCurrentIndex(1);

        // Each row name maps to a widget; any name not listed, here schedule, falls through to the
        // payment grid.
        QWidget* focus = where == "date"      ? static_cast<QWidget*>(e->field(0))
                         : where == "remarks" ? static_cast<QWidget*>(e->remarks())
                         : where == "lines"   ? static_cast<QWidget*>(e->itemGrid())
                         : where == "tab bar" ? static_cast<QWidget*>(e->tabs()->tabBar())
                         : where == "Add"     ? e->findChild<QWidget*>(QStringLiteral("cmdPay_0"))
                                              : static_cast<QWidget*>(e->payGrid());
        // The date, remarks and line grid live on tab 0, so that tab is made current before they
        // are given focus.
        if (where == "date" || where == "remarks" || where == "lines")
            e->tabs()->setCurrentIndex(0);
        focus->setFocus();
        // Focus arrives through the event loop, so QTRY_COMPARE waits for it rather than checking
        // at once.
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        prompt.clear();
        keys(focus, QKeySequence(Qt::CTRL | Qt::Key_S));
        QCOMPARE(prompt.shown(), QStringList{ui::englishMessages().MsgSaveOk});
        // Exactly one stored document, ST000001, proves the save went through from the chosen
        // widget.
        QCOMPARE(rows("select TMA_CODE from TRANS_MASTER"), QStringList{"ST000001"});
        QCOMPARE(e->saveMode(), forms::SaveMode::Edit);

        // New, Find and Delete from the same place; Ctrl+D asks and deletes.
        prompt.answer(true);
        // With Yes queued, Ctrl+D removes the document and P1 goes back to 20, the 2 sold on save
        // being returned.
        keys(focus, QKeySequence(Qt::CTRL | Qt::Key_D));
        QCOMPARE(rows("select count(*) from TRANS_MASTER"), QStringList{"0"});
        QCOMPARE(driver::qty("P1"), QStringLiteral("20"));
        keys(e->field(1), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(e->saveMode(), forms::SaveMode::Add);
    }

    // Esc closes the editor through the unsaved-changes question; inside a cell being typed it
    // only ends the typing.
    void escapeClosesTheEditor() {
        // The adjustment editor is watched through a QPointer so the test keeps a handle that does
        // not own the window.
        testing::ScriptedPrompt prompt;
        auto e = std::make_unique<trading::frmAdjustment>();
        QPointer<QWidget> watched(e.get());
        addLine(*e, "P1", "2");
        showActive(*e);

        trading::ItemGrid* grid = e->itemGrid();
        // The grid's column and row numbers start at 1 where the model's start at 0: active cell
        // (Quantity, 1) is model index (0, Quantity - 1).
        const QModelIndex cell = grid->model()->index(0, trading::ItemGrid::Quantity - 1);
        grid->setFocus();
        grid->setActiveCell(trading::ItemGrid::Quantity, 1);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(editor);
        // A 5 typed and then Esc inside the cell editor: no question, the window stays and the
        // cell still reads 2, so Esc there only cancels the typing.
        QTest::keyClick(editor, Qt::Key_5);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(prompt.shown().isEmpty());
        QVERIFY(e->isVisible());
        QCOMPARE(grid->cellText(trading::ItemGrid::Quantity, 1), QStringLiteral("2"));

        // Changed: Esc asks; No keeps the window, Yes closes it.
        for (QWidget* from : {static_cast<QWidget*>(e->dateField()), static_cast<QWidget*>(e->remarks()),
                              static_cast<QWidget*>(grid)}) {
            // Each round queues No, so from the date field, the remarks and the grid alike the
            // unsaved question must appear and the window must stay.
            prompt.clear();
            prompt.answer(false);
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Escape);
            QCOMPARE(prompt.shown(), QStringList{ui::englishMessages().MsgNotSavedCloseAnyway});
            QVERIFY(e->isVisible());
        }
        // Yes, answered to the same question from the date field, lets the close go through.
        prompt.answer(true);
        QTest::keyClick(e->dateField(), Qt::Key_Escape);
        QVERIFY(!e->isVisible());

        // Unchanged: Esc closes at once.
        auto saved = std::make_unique<trading::frmAdjustment>();
        // Stored straight after the line is added, so nothing is unsaved and Esc has nothing to
        // ask about.
        addLine(*saved, "P1", "2");
        QVERIFY(saved->saveRecord());
        showActive(*saved);
        prompt.clear();
        QTest::keyClick(saved->dateField(), Qt::Key_Escape);
        QVERIFY(prompt.shown().isEmpty());
        QVERIFY(!saved->isVisible());
    }

    // Two 50 % portions of 3,685.75 store 1,842.88 and 1,842.87.
    void lastPortionTakesTheRemainder() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        driver::chooseParty(*e, "C00001");
        addLine(*e, "P1", "1", QStringLiteral("3685.75"));
        driver::click(*e, "cmdPay_0");
        // With one line of 1 x 3,685.75, the first 50 % is 1,842.875, rounded to 1,842.88; the
        // second row shows 3,685.75 - 1,842.88 = 1,842.87 instead of its own rounded share.
        typeCell(e->payGrid(), 2, 1, QStringLiteral("50"));
        typeCell(e->payGrid(), 2, 2, QStringLiteral("50"));
        QCOMPARE(e->payGrid()->cellText(trading::ScheduleGrid::Amount, 2), QStringLiteral("1842.87"));
        QVERIFY(e->saveRecord());
        QCOMPARE(rows("select TPA_PORTION_AMOUNT from TRANS_PAYMENT_ITEM order by TPA_SEQ_NO"),
                 (QStringList{"1842.88", "1842.87"}));
        // The stored portions add up to exactly the stored net total, which two rounded halves of
        // 1,842.88 would overshoot by 0.01.
        QCOMPARE(scalar("select sum(TPA_PORTION_AMOUNT) from TRANS_PAYMENT_ITEM"),
                 scalar("select TMA_NET_TOTAL from TRANS_MASTER"));
    }

    // A refused stock movement names the product, the warehouse and what it holds.
    void balanceMessagesNameTheStock_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("expected");
        const ui::MessageTexts m = ui::englishMessages();
        // A sale and a purchase return each ask for 6 of P2 while HK1 holds 5.
        QTest::newRow("sale beyond the stock")
            << "ST" << m.MsgBalanceNotEnough + "\nProduct P2 Red Pen in warehouse HK1: 5 on hand.";
        QTest::newRow("purchase return beyond the stock")
            << "PR" << m.MsgBalanceNotEnough + "\nProduct P2 Red Pen in warehouse HK1: 5 on hand.";
        QTest::newRow("purchase cut below what was sold")
            << "PT" << m.MsgBalanceNotEnoughToModify + "\nProduct P2 Red Pen in warehouse HK1: 8 on hand.";
    }

    void balanceMessagesNameTheStock() {
        QFETCH(QString, type);
        QFETCH(QString, expected);
        testing::ScriptedPrompt prompt;
        auto e = openEditor(type);
        // Sales transactions use a customer code, purchase transactions and returns a vendor code.
        driver::chooseParty(*e, type == "ST" ? "C00001" : "V00001");
        if (type == "PT") {
            addLine(*e, "P2", "10");
            QVERIFY(e->saveRecord());
            // With 10 bought and stored, the balance is forced to 8; cutting the line to 1 gives
            // back 10 and brings in 1, 8 - 10 + 1 = -1, so the modify message shows with 8 on
            // hand.
            driver::exec("update CURRENT_BALANCE set CBA_QTY = 8 where PRO_CODE = 'P2' and WAR_CODE = 'HK1'");
            typeCell(e->itemGrid(), 7, 1, QStringLiteral("1"));
        } else {
            addLine(*e, "P2", "6");
        }
        prompt.clear();
        QVERIFY(!e->saveRecord());
        QCOMPARE(prompt.shown(), QStringList{expected});
    }

    // Another copy changed the stored document: the box keeps the message and lists what differs;
    // Keep Mine keeps the typing and saves over it next time, Reload shows the stored one.
    void conflictListsWhatDiffers() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor(QStringLiteral("ST"));
        driver::chooseParty(*e, "C00001");
        addLine(*e, "P1", "2");
        driver::type(e->field(1), QStringLiteral("REF-1"));
        QVERIFY(e->saveRecord());

        std::unique_ptr<data::Database> other = m_session->file().openSecond();
        // Raising TMA_STAMP through the second connection marks the stored document as changed
        // elsewhere while the editor still holds the stamp it loaded.
        driver::exec("update TRANS_MASTER set TMA_STAMP = TMA_STAMP + 1, TMA_REF_NO = 'REF-2'", other.get());
        driver::exec("update TRANS_ITEM set TIT_QTY = 4", other.get());
        driver::exec("insert into TRANS_ITEM (TMA_CODE, TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, "
                     "TIT_DISCOUNT_PERCENT) values ('ST000001', '002', 'P4', 'HK1', 1, 40, 0)",
                     other.get());
        driver::exec("update TRANS_PAYMENT_ITEM set TPA_REMARK = 'Deposit'", other.get());
        other.reset();

        driver::type(e->field(1), QStringLiteral("REF-3"));
        typeCell(e->itemGrid(), 7, 1, QStringLiteral("3"));
        // The stored state is captured first so the refused save can be shown to have written
        // nothing.
        const QStringList stored = driver::snapshot();
        prompt.clear();
        // true answers Keep Mine to the conflict box.
        prompt.answerConflict(true);
        QVERIFY(!e->saveRecord());
        QCOMPARE(prompt.shown(), QStringList{ui::englishMessages().MsgRecordChanged});
        // One entry per difference, each with the loaded, stored-now and typed values; a line the
        // other copy added shows only as added.
        QCOMPARE(prompt.differences(),
                 QStringList{"Reference No.: loaded REF-1, now REF-2, yours REF-3\n"
                             "Line P1 HK1: loaded 2 x 12.50, 0%, now 4 x 12.50, 0%, yours 3 x 12.50, 0%\n"
                             "Line: added P4 HK1 1 x 40.00, 0%\n"
                             "Payment Schedule 1: loaded Full Payment 100%, now Deposit 100%, yours Full "
                             "Payment 100%"});
        QCOMPARE(driver::snapshot(), stored);
        QCOMPARE(e->field(1)->text(), QStringLiteral("REF-3"));
        // Keep Mine takes over the stamp now stored, which is why the next save is no longer a
        // conflict.
        QCOMPARE(label(*e, "lbl_stamp"), scalar("select TMA_STAMP from TRANS_MASTER"));
        // Saved again: the typing replaces the other change, stock follows the stored lines.
        QVERIFY(e->saveRecord());
        QCOMPARE(rows("select TMA_REF_NO from TRANS_MASTER"), QStringList{"REF-3"});
        // Only P1 at 3 remains: the save writes the typed lines, so the P4 line added elsewhere is
        // gone.
        QCOMPARE(rows("select PRO_CODE, TIT_QTY from TRANS_ITEM"), QStringList{"P1|3"});

        // Reload drops the typing for the record as stored now.
        driver::exec("update TRANS_MASTER set TMA_STAMP = TMA_STAMP + 1, TMA_REF_NO = 'REF-4'");
        // The stamp was raised again, this time through the test's own connection, under the
        // editor that just saved.
        driver::type(e->field(1), QStringLiteral("REF-5"));
        prompt.clear();
        // false answers Reload.
        prompt.answerConflict(false);
        QVERIFY(!e->saveRecord());
        QCOMPARE(prompt.differences().last(), QStringLiteral("Reference No.: loaded REF-3, now REF-4, yours REF-5"));
        // Reload shows the stored reference, clears the changed flag and leaves the editor in Edit
        // mode.
        QCOMPARE(e->field(1)->text(), QStringLiteral("REF-4"));
        QCOMPARE(e->fieldChanged(), QStringLiteral("N"));
        QCOMPARE(e->saveMode(), forms::SaveMode::Edit);
    }

    // The same for an adjustment, in Chinese.
    void adjustmentConflictInChinese() {
        // The language is switched and the messages reloaded before the editor is built.
        data::program().Language = QStringLiteral("CHINESE");
        ui::fsb_Message();
        testing::ScriptedPrompt prompt;
        trading::frmAdjustment e;
        addLine(e, "P1", "2");
        QVERIFY(e.saveRecord());
        // Only the remark differs from what was loaded; the loaded and the typed remark are both
        // empty.
        driver::exec("update TRANS_MASTER set TMA_STAMP = TMA_STAMP + 1, TMA_REMARK = 'count'");
        typeCell(e.itemGrid(), 7, 1, QStringLiteral("6"));
        prompt.clear();
        QVERIFY(!e.saveRecord());
        QCOMPARE(prompt.shown(), QStringList{ui::chineseMessages().MsgRecordChanged});
        QCOMPARE(prompt.differences(), QStringList{"備註:載入時 (空白),現在 count,你的 (空白)"});
        // The second save goes through: stock ends at 26, the first save's 2 given back from 22
        // and the typed 6 brought in.
        QVERIFY(e.saveRecord());
        QCOMPARE(driver::qty("P1"), QStringLiteral("26"));
    }
};

// QTEST_MAIN builds a main that creates the application object the widget tests need and runs
// every private slot as a test.
QTEST_MAIN(tst_DailyUse)
#include "tst_DailyUse.moc"
