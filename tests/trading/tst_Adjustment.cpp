/*
 * Drives the adjustment editor and its finder as a user would, through EditorDriver, on a fresh
 * TestSession data file per case. Each case checks the prompts recorded by ScriptedPrompt, the
 * balances in CURRENT_BALANCE and the stored rows. Before each case, init sets the user to ADMIN,
 * loads the shared fixture and lowers P4 in HK1 to 3, so negative adjustments can cross zero;
 * cleanup drops the session. Refusal cases compare a full snapshot and the grid before and after,
 * so a refused save must leave both untouched.
 */
#include "EditorDriver.h"

#include "data/Convert.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "trading/DocumentMessages.h"
#include "trading/ItemGrid.h"
#include "trading/frmAdjustment.h"
#include "trading/frmAdjustmentFind.h"
#include "ui/Messages.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QtTest>

using driver::addLine;
using driver::click;
using driver::label;
using driver::qty;
using driver::typeCell;
using testing::rows;
using testing::scalar;
using trading::frmAdjustment;
using trading::frmAdjustmentFind;

namespace {

// TestSession starts with an empty CurrentType, so it is set to AD before every editor is built,
// including a second editor within one case.
std::unique_ptr<frmAdjustment> openEditor() {
    data::program().CurrentType = QStringLiteral("AD");
    return std::make_unique<frmAdjustment>();
}

} // namespace

class tst_Adjustment : public QObject {
    Q_OBJECT

private:
    // Rebuilt in init for every case, giving each case its own data file and settings file.
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    void init() {
        m_session = std::make_unique<testing::TestSession>();
        data::program().CurrentUser = QStringLiteral("ADMIN");
        driver::addFixture();
        // P4 goes from the fixture's 7 down to 3, so an adjustment of -5 leaves -2.
        driver::exec("update CURRENT_BALANCE set CBA_QTY = 3 where PRO_CODE = 'P4'");
    }
    void cleanup() { m_session.reset(); }

    void captions() {
        auto e = openEditor();
        QCOMPARE(e->windowTitle(), QStringLiteral("Adjustment"));
        QCOMPARE(label(*e, "lbl2TmaCode"), QStringLiteral("Transaction No."));
        QCOMPARE(label(*e, "lbl2_user"), QStringLiteral("User:"));
        // Nothing is saved yet, so the first code shown is AD000001.
        QCOMPARE(label(*e, "lblTmaCode"), QStringLiteral("AD000001"));
        QVERIFY(e->itemGrid()->isColHidden(8) && e->itemGrid()->isColHidden(9) &&
                e->itemGrid()->isColHidden(10));
        // The quantity column accepts ±99999999; the refusals case writes -100000000, one below
        // that limit.
        QCOMPARE(e->itemGrid()->columnFormat(7).minimum, -99999999.0);
        QCOMPARE(e->itemGrid()->columnFormat(7).maximum, 99999999.0);

        // The Chinese editor is a second instance built after the switch, so its captions come
        // from the new language; the warehouse column header stays "WH".
        data::program().Language = QStringLiteral("CHINESE");
        auto c = openEditor();
        QCOMPARE(c->windowTitle(), QStringLiteral("存量調整"));
        QCOMPARE(label(*c, "lbl2TmaCode"), QStringLiteral("編號"));
        QCOMPARE(label(*c, "lbl2_remarks"), QStringLiteral("備註"));
        QCOMPARE(c->itemGrid()->columnHeader(7), QStringLiteral("數量"));
        QCOMPARE(c->itemGrid()->columnHeader(5), QStringLiteral("WH"));
        QCOMPARE(c->commandButton(2)->text(), QStringLiteral("存儲(&S)"));
    }

    // -5 on 3 leaves -2 (no check on a new adjustment); saving it again is refused.
    void negativeAdjustmentAndItsResave() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor();
        addLine(*e, "P4", "-5");
        e->remarks()->setPlainText(QStringLiteral("stock count"));
        // A new adjustment posts without a check: 3 + (-5) = -2.
        QVERIFY(e->saveRecord());
        QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
        QCOMPARE(qty("P4"), QStringLiteral("-2"));
        QCOMPARE(
            rows("select TMA_CODE, TMA_TYPE, TMA_REMARK, COM_CODE, TMA_USER, TMA_STAMP from TRANS_MASTER"),
            QStringList{"AD000001|AD|stock count|<null>|<null>|0"});
        QCOMPARE(rows("select TIT_SEQ_NO, PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE from TRANS_ITEM"),
                 QStringList{"001|P4|HK1|-5|<null>"});
        // The AD code counter has advanced to 000001.
        QCOMPARE(data::GetParam(QStringLiteral("AD_CODE")), QStringLiteral("000001"));

        e->remarks()->setPlainText(QStringLiteral("stock count, checked"));
        // Resaving with -2 on hand is refused. The snapshot, the stamp 0 and the changed flag "Y"
        // all show that nothing was written or reset.
        const QStringList before = driver::snapshot();
        prompt.clear();
        QVERIFY(!e->saveRecord());
        QCOMPARE(prompt.shown(),
                 QStringList{"Current balance is not enough to modify.\nProduct P4 Paper in warehouse HK1: -2 on hand."});
        QCOMPARE(driver::snapshot(), before);
        QCOMPARE(label(*e, "lbl_stamp"), QStringLiteral("0"));
        QCOMPARE(e->fieldChanged(), QStringLiteral("Y"));

        // Corrected to -3 it leaves 0; deleting a negative adjustment always passes the check.
        typeCell(e->itemGrid(), 7, 1, QStringLiteral("-3"));
        // The stored -5 becomes -3, a net +2: -2 + 2 = 0. Deleting the -3 adjustment then adds 3
        // back: 0 + 3 = 3.
        QVERIFY(e->saveRecord());
        QCOMPARE(qty("P4"), QStringLiteral("0"));
        prompt.answer(true);
        QVERIFY(e->deleteRecord());
        QCOMPARE(qty("P4"), QStringLiteral("3"));
        QCOMPARE(scalar("select count(*) from TRANS_MASTER"), QStringLiteral("0"));
    }

    void positiveAdjustmentMakesTheRowAndIsKeptWhenSold() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor();
        click(*e, "cmdItem_0");
        // The product is placed in W2 directly, where P2 has no balance row yet; saving 10 creates
        // that row.
        QVERIFY(e->putProduct(masters::ProductChoice{"P2", "Red Pen", "", "", "W2", "", std::nullopt}));
        typeCell(e->itemGrid(), 7, 1, QStringLiteral("10"));
        QVERIFY(e->saveRecord());
        QCOMPARE(qty("P2", "W2"), QStringLiteral("10"));
        driver::exec("update CURRENT_BALANCE set CBA_QTY = 4 where PRO_CODE = 'P2' and WAR_CODE = 'W2'");
        const QStringList before = driver::snapshot();
        prompt.answer(true);
        // The stock is lowered to 4, so deleting means taking 10 out of 4, which is refused with
        // nothing changed.
        QVERIFY(!e->deleteRecord());
        QCOMPARE(prompt.last(),
                 QStringLiteral("Current balance is not enough.\nProduct P2 Red Pen in warehouse W2: 4 on hand."));
        QCOMPARE(driver::snapshot(), before);
    }

    void reloadListsByCodeWithTheCurrentUser() {
        testing::ScriptedPrompt prompt;
        auto e = openEditor();
        addLine(*e, "P4", "2");
        addLine(*e, "P1", "1");
        // P4 goes 3 + 2 = 5 and P1 goes 20 + 1 = 21.
        QVERIFY(e->saveRecord());
        data::program().CurrentUser = QStringLiteral("CLERK");
        auto again = openEditor();
        driver::find(*again, "AD000001");
        // The reloaded grid is sorted by product code, so P1 comes first although it was added
        // second, and the stored copy matches it.
        QCOMPARE(driver::gridRows(again->itemGrid(), 7),
                 (QStringList{"P1|Blue Pen|Pilot|BP-1|HK1||1", "P4|Paper|||HK1||2"}));
        QCOMPARE(driver::gridRows(again->storedItemGrid(), 7), driver::gridRows(again->itemGrid(), 7));
        // The user label shows the current user, CLERK, not ADMIN who saved.
        QCOMPARE(label(*again, "lblTmaUser"), QStringLiteral("CLERK"));
        QCOMPARE(again->saveMode(), forms::SaveMode::Edit);
        // Edited: only the difference moves.
        typeCell(again->itemGrid(), 7, 2, QStringLiteral("5"));
        // Row 2 (P4) goes from 2 to 5, a difference of 3, so 5 + 3 = 8; P1 is unchanged at 21.
        QVERIFY(again->saveRecord());
        QCOMPARE(qty("P4"), QStringLiteral("8"));
        QCOMPARE(qty("P1"), QStringLiteral("21"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        const ui::MessageTexts m = ui::englishMessages();
        // The expected date message includes today's date in dd/MM/yyyy, so it is built when the
        // data rows are made.
        QTest::newRow("no valid date") << "date"
                                       << m.MsgEnterValidDate + u'\n' +
                                              m.DateExpected.arg("dd/mm/yyyy",
                                                                 QDate::currentDate().toString("dd/MM/yyyy"));
        QTest::newRow("no lines") << "no lines" << m.MsgAddProductItems;
        QTest::newRow("line without product") << "empty line" << m.MsgAddProductItems;
        QTest::newRow("quantity below the limit") << "quantity" << trading::messages::LineOutOfRange(1);
        QTest::newRow("product removed meanwhile") << "product" << trading::messages::ProductGone(1, "P3");
        QTest::newRow("changed in another copy") << "stamp" << m.MsgRecordChanged;
    }

    void refusals() {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        testing::ScriptedPrompt prompt;
        auto e = openEditor();
        addLine(*e, "P3", "4");
        // The document is saved first; a second connection then sets the stamp to 5, so the
        // editor's loaded stamp 0 no longer matches.
        if (situation == "stamp") {
            QVERIFY(e->saveRecord());
            typeCell(e->itemGrid(), 7, 1, QStringLiteral("6"));
            driver::exec("update TRANS_MASTER set TMA_STAMP = 5", m_session->file().openSecond().get());
        } else if (situation == "date") {
            driver::type(e->dateField(), QStringLiteral("not a date"));
        } else if (situation == "no lines") {
            click(*e, "cmdItem_1");
        } else if (situation == "empty line") {
            click(*e, "cmdItem_0");
        } else if (situation == "quantity") {
            // setCellText bypasses the model's typed-value path, so the out-of-range quantity
            // reaches the save.
            e->itemGrid()->setCellText(7, 1, QStringLiteral("-100000000"));
        } else if (situation == "product") {
            // The product is removed on a second connection after the line was picked, so only the
            // save can notice.
            driver::exec("delete from PRODUCT where PRO_CODE = 'P3'", m_session->file().openSecond().get());
        }
        const QStringList before = driver::snapshot();
        const QStringList grid = driver::gridRows(e->itemGrid());
        prompt.clear();
        QVERIFY(!e->saveRecord());
        QCOMPARE(prompt.shown(), QStringList{message});
        QCOMPARE(driver::snapshot(), before);
        QCOMPARE(driver::gridRows(e->itemGrid()), grid);
    }

    void finderByCodeAndDate() {
        testing::ScriptedPrompt prompt;
        driver::exec("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, TMA_REMARK, TMA_STAMP) values "
                     "('AD000001', 'AD', '2026-11-30', 'O''Brien count', 0), "
                     "('AD000002', 'AD', '2026-12-01 09:30:00', 'dec', 0), "
                     "('AD000003', 'AD', '2026-12-02', '100%', 0), "
                     "('ST000001', 'ST', '2026-12-01', 'not an adjustment', 0)");
        auto e = openEditor();
        // The finder is built for type AD, so ST000001 never appears in its results.
        frmAdjustmentFind f(QStringLiteral("AD"));
        f.fsbSetParentForm(e.get());
        QCOMPARE(f.windowTitle(), QStringLiteral("Find Adjustment"));
        QCOMPARE(f.grid()->columnHeader(3), QStringLiteral("Remarks "));
        // Fills the four boxes (code from, code to, date from, date to), searches and returns the
        // grid rows.
        const auto found = [&f](const QString& from, const QString& to, const QString& d1,
                                const QString& d2) {
            for (int i = 0; i < 4; ++i)
                f.findBox(i)->setText(QStringList{from, to, d1, d2}[i]);
            f.search();
            return driver::gridRows(f.grid());
        };
        QCOMPARE(found("", "", "", ""),
                 (QStringList{"AD000001|30/11/2026|O'Brien count", "AD000002|01/12/2026 09:30:00|dec",
                              "AD000003|02/12/2026|100%"}));
        // The last day counts whole; a date that is no date is left out; a quote is a character.
        QCOMPARE(found("", "", "01/12/2026", "01/12/2026"), QStringList{"AD000002|01/12/2026 09:30:00|dec"});
        // The impossible date 31/02/2026 is ignored, leaving only the code bound, which keeps
        // AD000002 and AD000003.
        QCOMPARE(found("AD000002", "", "31/02/2026", ""),
                 (QStringList{"AD000002|01/12/2026 09:30:00|dec", "AD000003|02/12/2026|100%"}));
        // A quote in the code bounds matches nothing and causes no SQL error.
        QCOMPARE(found("AD'", "AD'9", "", ""), QStringList{});
        f.clear();
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f.findBox(i)->text(), QString());
        QCOMPARE(f.grid()->maxRows(), 0);

        // An empty search lists all three rows; choosing AD000003 loads it into the parent editor
        // in Edit mode with its remark.
        f.search();
        QVERIFY(f.activateCode(QStringLiteral("AD000003")));
        f.choose();
        QCOMPARE(label(*e, "lblTmaCode"), QStringLiteral("AD000003"));
        QCOMPARE(e->remarks()->toPlainText(), QStringLiteral("100%"));
        QCOMPARE(e->saveMode(), forms::SaveMode::Edit);
    }
};

QTEST_MAIN(tst_Adjustment)
#include "tst_Adjustment.moc"
