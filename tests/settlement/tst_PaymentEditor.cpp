/*
 * Qt Test suite that drives the payment editor and its finders against a fresh session database
 * for each test. `init` builds the session, sets the user and loads `fixture()`, and `cleanup`
 * undoes the global state the tests change. Each test types a payment through editor calls such as
 * `chooseParty`, `addLine`, `chooseLine`, `chooseCurrency` and `saveRecord`. Dialogs are answered
 * through the finder hook and `ScriptedPrompt`, and stored rows are checked with `portions()`,
 * `payments()`, `rows()` and `scalar()`. A second connection from `openSecond()` plays another
 * copy of the program, changing rows behind the editor's back between its calls.
 */
#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "printing/ReportDocument.h"
#include "settlement/PaymentSteps.h"
#include "settlement/frmPayment.h"
#include "settlement/frmPaymentFind.h"
#include "settlement/frmUnpaidFind.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "documents/Schedule.h"
#include "ui/Messages.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <algorithm>

using settlement::frmPayment;
using settlement::frmPaymentFind;
using settlement::frmUnpaidFind;
using testing::rows;
using testing::scalar;

namespace {

// Runs a fixture statement on the given connection, or on the program's own database when none is
// passed. The current test fails with the statement and the connection's last error when `execute`
// reports zero or fewer rows. So an update or delete whose where clause matches nothing stops the
// test instead of passing silently. `QFAIL` returns only from this helper; the calling test is
// marked failed.
void exec(const QString& sql, data::Database* db = nullptr) {
    data::Database* c = db ? db : data::program().Db.get();
    if (c->execute(sql) <= 0)
        QFAIL(
            qPrintable(QStringLiteral("fixture statement changed nothing: ") + sql + u' ' + c->lastError()));
}

// Inserts one `TRANS_MASTER` header dated 2026-11-02, then one `TRANS_PAYMENT_ITEM` per `(seq,
// amount)` pair, each at 50 percent with remark "Portion n". `paid` is pasted in as SQL text: the
// default `'N'` gives an open portion, and `"null"` leaves the flag unset. The party is the only
// value handed through `data::SqlText`; currency, rate, amounts and codes are pasted in as given.
void document(const QString& code, const QString& party, const QString& currency, const QString& rate,
              const QList<std::pair<int, const char*>>& portions, const char* paid = "'N'") {
    // The document type is the code's first two letters, so "ST000001" is a sales transaction
    // "ST", "SR000001" a sales return and "PT000001" a purchase.
    const QString type = code.left(2);
    exec(QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE, TMA_DATE, COM_CODE, TMA_CUR_DESC, "
                        "TMA_CUR_RATE) values ('%1', '%2', '2026-11-02', %3, '%4', %5)")
             .arg(code, type, data::SqlText(party), currency, rate));
    // The sequence is written as a plain number, so portions are named like "ST000001-1", not
    // "ST000001-001".
    for (const auto& [seq, amount] : portions)
        exec(QStringLiteral("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_REMARK, "
                            "TPA_PORTION_PERCENT, TPA_PORTION_AMOUNT, TPA_PAID) values ('%1', '%2', "
                            "'Portion %2', 50, %3, %4)")
                 .arg(code, QString::number(seq), QString::fromLatin1(amount), QString::fromLatin1(paid)));
}

// Two customers and a vendor; currencies HKD (1), USD (7.8) and a broken one at rate 0, in that
// order; open portions of sales and purchase transactions, a sales return and a portion whose
// flag was never computed.
void fixture() {
    // Only C00001 gets a Chinese name, which the find test reads back into `lblComDescC`.
    exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ENABLED) values "
         "('C00001', 'CU', 'Golden Dragon Electronics Ltd.', '金龍電子有限公司', '1')");
    exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_ENABLED) values "
         "('C00002', 'CU', 'Harbour View Trading', '1')");
    exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_ENABLED) values "
         "('V00001', 'VE', 'Pearl River Supplies', '1')");
    // Two contacts for C00001 in sequence order; picking that party is expected to list both and
    // select "Mr. Chan" first. C00002 has none.
    exec("insert into PEOPLE (COM_CODE, PEO_SEQ_NO, PEO_DESC) values ('C00001', '001', 'Mr. Chan')");
    exec("insert into PEOPLE (COM_CODE, PEO_SEQ_NO, PEO_DESC) values ('C00001', '002', 'Ms. Lee')");
    // Only USD and ZZZ are inserted here. The editor is expected to list three currencies, with
    // 7.8 at index 1 and the zero rate at index 2, so index 0 is Hong Kong dollars at 1.
    exec("insert into CURRENCY_RATE (CUR_CODE, CUR_DESC, CUR_RATE) values ('USD', 'US Dollar', 7.8)");
    exec("insert into CURRENCY_RATE (CUR_CODE, CUR_DESC, CUR_RATE) values ('ZZZ', 'Zero Rate', 0)");
    // The one document in US dollars: 100, 100 and 50 at rate 7.8, which is where totals like 1560
    // = (100 + 100) x 7.8 come from.
    document("ST000001", "C00001", "US Dollar", "7.8", {{1, "100"}, {2, "100"}, {3, "50"}});
    document("ST000002", "C00001", "Hong Kong Dollar", "1", {{1, "300"}, {2, "200"}});
    document("SR000001", "C00001", "Hong Kong Dollar", "1", {{1, "40"}});
    document("ST000003", "C00002", "Hong Kong Dollar", "1", {{1, "10"}});
    // A portion with a null paid flag: `portions()` shows it as "ST000004-1=::", and the
    // open-portion finder must leave it out.
    document("ST000004", "C00001", "Hong Kong Dollar", "1", {{1, "0"}}, "null");
    // The vendor's purchase document, offered only by a purchase payment.
    document("PT000001", "V00001", "Hong Kong Dollar", "1", {{1, "500"}});
}

// Every portion: "ST000001-1=Y:SP000001:001".
QStringList portions() {
    // `coalesce` turns nulls into empty text, so an open portion reads "X-n=N::". Ordering by
    // document code puts PT000001 and SR000001 before the ST rows, which is why tests take `mid(2,
    // ...)` to reach ST000001-1.
    return rows("select TMA_CODE || '-' || TPA_SEQ_NO || '=' || coalesce(TPA_PAID, '') || ':' || "
                "coalesce(PMA_CODE, '') || ':' || coalesce(PIT_SEQ_NO, '') from TRANS_PAYMENT_ITEM "
                "order by TMA_CODE, TPA_SEQ_NO");
}

// Snapshot of every stored payment header, compared before and after a refused save to prove
// nothing was written.
QStringList payments() {
    return rows("select PMA_CODE, PMA_TYPE, COM_CODE, PMA_CUR_DESC, PMA_CUR_RATE, PMA_TOTAL, PMA_STAMP from "
                "PAYMENT_MASTER order by PMA_CODE");
}

// Reads a label by its object name; tests use it for the payment number, user, party names and
// captions.
QString label(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// Grid rows are 1-based and run up to `maxRows()`, so an empty grid gives an empty list.
QStringList gridColumn(widgets::Grid* g, int col) {
    QStringList out;
    for (int r = 1; r <= g->maxRows(); ++r)
        out.append(g->cellText(col, r));
    return out;
}

// The finder answers the next opening by choosing the row whose column 1 holds code.
void answerFinder(const QString& code, QStringList* listed = nullptr) {
    // `code` and the `listed` pointer are captured by value, so the pointed-to list must outlive
    // the finder opening that uses it.
    forms::setFinderHook([code, listed](forms::FinderDialog& finder) {
        if (listed) {
            listed->clear();
            for (int r = 1; r <= finder.grid()->maxRows(); ++r)
                listed->append(finder.grid()->cellText(1, r));
        }
        if (finder.activateCode(code))
            finder.choose();
    });
}

// The hook must be installed before `chooseParty`, because that call is what opens the finder.
void pickParty(frmPayment& e, const QString& code) {
    answerFinder(code);
    e.chooseParty();
}

// Each reference gets a fresh line, and the finder fills the last row, which is the one `addLine`
// has just appended.
void addLines(frmPayment& e, const QStringList& references) {
    for (const QString& ref : references) {
        e.addLine();
        answerFinder(ref);
        e.chooseLine(e.itemGrid()->maxRows());
    }
}

// A new sales payment of C00001 listing the references, in Hong Kong dollars.
void preparePayment(frmPayment& e, const QStringList& references) {
    pickParty(e, QStringLiteral("C00001"));
    addLines(e, references);
    e.chooseCurrency(0);
}

// The tests treat index 2 as Save, since it turns on with unsaved changes, and index 6 as Print
// Receipt, as its caption shows.
bool enabled(frmPayment& e, int index) {
    return e.commandButton(index)->isEnabled();
}

} // namespace

// Qt Test runs each private slot as a test, calling `init` before and `cleanup` after it, so every
// test starts with the same fixture.
class tst_PaymentEditor : public QObject {
    Q_OBJECT

private:
    // Owns the session for one test; it is reset in `cleanup` before the next `init` builds a new
    // one.
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    // The session is built for payment type "SP". The user is set before the fixture and before
    // any editor opens, so the user label and `PMA_USER` read "MARY".
    void init() {
        m_session = std::make_unique<testing::TestSession>(QStringLiteral("SP"));
        data::program().CurrentUser = QStringLiteral("MARY");
        fixture();
    }
    // Clears the global state tests change: the receipt viewer hook, the language (which
    // `captionsAndColours` sets to Chinese) and the message texts. `ui::fsb_Message()` runs after
    // the language is cleared. The session goes last.
    void cleanup() {
        frmPayment::setReceiptViewer(nullptr);
        data::program().Language.clear();
        ui::fsb_Message();
        m_session.reset();
    }

    void settleResaveFindAndDelete();
    void headerAndPartyHandOver();
    void refusedSaveChangesNothing_data();
    void refusedSaveChangesNothing();
    void portionHeldByAnotherPaymentIsRefused();
    void samePortionTwiceRefusedWhenChosen();
    void totalThroughEachDocumentsRate();
    void openPortionFinder();
    void paymentFinder_data();
    void paymentFinder();
    void receiptFromTheEditor();
    void focusAndReceiptAreNoChange();
    void conflictListsWhatDiffers();
    void captionsAndColours();
    void openedFromMenusAndPanel();
    void randomSavesAndDeletesKeepOnePaymentPerPortion();
    void takenNumberGoesToTheNextFree();
    void storedCurrencyNoLongerListedIsKept();
};

// Full life of one payment: save in Add mode, re-save with one line removed, find it in a second
// window, delete it there, then delete again from the stale first window.
void tst_PaymentEditor::settleResaveFindAndDelete() {
    // With the stored counter at 000011, the next new payment shows number SP000012.
    QVERIFY(data::SetParam(QStringLiteral("SP_CODE"), QStringLiteral("000011")));
    testing::ScriptedPrompt prompt;
    frmPayment e(QStringLiteral("SP"));
    QCOMPARE(label(&e, "lblPmaCode"), QStringLiteral("SP000012"));
    QCOMPARE(e.saveMode(), forms::SaveMode::Add);
    // An untouched new payment has Save, Delete and Print Receipt off while button 5 is on.
    QVERIFY(!enabled(e, 0) && !enabled(e, 2) && !enabled(e, 3) && enabled(e, 5) && !enabled(e, 6));

    preparePayment(e, {"ST000001-1", "ST000002-2", "ST000001-3"});
    // The cheque text holds quotes and a percent sign, and the header check below expects it
    // stored exactly as typed.
    e.field(1)->setText(QStringLiteral("HSBC 'A' 100%"));
    QCOMPARE(e.totalText(), QStringLiteral("1370.00")); // 100 x 7.8 + 200 + 50 x 7.8
    QVERIFY(enabled(e, 2) && !enabled(e, 3) && !enabled(e, 6));
    QVERIFY(e.saveRecord());
    QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
    QCOMPARE(e.saveMode(), forms::SaveMode::Edit);
    QVERIFY(!enabled(e, 2) && enabled(e, 3) && enabled(e, 6));
    // Each settled portion carries Y, the payment number and its line position as three digits, in
    // grid order. ST000001-3 was typed third, so it holds position 003.
    QCOMPARE(portions(), (QStringList{"PT000001-1=N::", "SR000001-1=N::", "ST000001-1=Y:SP000012:001",
                                      "ST000001-2=N::", "ST000001-3=Y:SP000012:003", "ST000002-1=N::",
                                      "ST000002-2=Y:SP000012:002", "ST000003-1=N::", "ST000004-1=::"}));
    // The date column is compared with today's date through `SqlDate`, so 1 means the payment was
    // stored with today's date. A first save stores stamp 0, and the attention-to value is the
    // party's first contact.
    QCOMPARE(rows(QStringLiteral("select PMA_CODE, PMA_TYPE, COM_CODE, PMA_CHEQUE_NO, PMA_CUR_DESC, PMA_CUR_RATE, "
                                 "PMA_TOTAL, PMA_USER, PMA_ATTENTION_TO, case when PMA_DATE = %1 then 1 else 0 end, "
                                 "PMA_STAMP from PAYMENT_MASTER")
                      .arg(data::SqlDate(QDate::currentDate()))),
             QStringList{"SP000012|SP|C00001|HSBC 'A' 100%|Hong Kong Dollar|1|1370|MARY|Mr. Chan|1|0"});
    // A successful first save moves the counter to the number it used.
    QCOMPARE(data::GetParam(QStringLiteral("SP_CODE")), QStringLiteral("000012"));
    // The documents whose portions it settled can no longer be deleted.
    QVERIFY(!documents::paidPortions(QStringLiteral("ST000001")).value.isEmpty());
    QVERIFY(!documents::paidPortions(QStringLiteral("ST000002")).value.isEmpty());
    // ST000003 belongs to the other customer and was never on the payment.
    QVERIFY(documents::paidPortions(QStringLiteral("ST000003")).value.isEmpty());

    // The second line removed and saved again: its portion opens, the third line moves up.
    e.itemGrid()->setActiveRow(2);
    e.removeLine();
    QCOMPARE(e.totalText(), QStringLiteral("1170.00"));
    QVERIFY(e.saveRecord());
    // `mid(2, 5)` skips the PT and SR rows. ST000001-3 moves up to position 002 and ST000002-2 is
    // open again.
    QCOMPARE(portions().mid(2, 5),
             (QStringList{"ST000001-1=Y:SP000012:001", "ST000001-2=N::", "ST000001-3=Y:SP000012:002",
                          "ST000002-1=N::", "ST000002-2=N::"}));
    // Each re-save bumps the stamp, 0 to 1.
    QCOMPARE(scalar("select PMA_TOTAL || '/' || PMA_STAMP from PAYMENT_MASTER"), QStringLiteral("1170/1"));
    QVERIFY(documents::paidPortions(QStringLiteral("ST000002")).value.isEmpty());
    // A re-save keeps its number and leaves the counter alone.
    QCOMPARE(data::GetParam(QStringLiteral("SP_CODE")), QStringLiteral("000012"));

    // Found again in another window: the lines in the payment's order, the stored total.
    frmPayment again(QStringLiteral("SP"));
    // The payment finder lists nothing until searched, so the hook searches before looking for the
    // code.
    forms::setFinderHook([](forms::FinderDialog& finder) {
        finder.search();
        if (finder.activateCode(QStringLiteral("SP000012")))
            finder.choose();
    });
    again.findRecord();
    QCOMPARE(again.saveMode(), forms::SaveMode::Edit);
    // A freshly loaded payment is not marked changed.
    QCOMPARE(again.fieldChanged(), QStringLiteral("N"));
    QCOMPARE(gridColumn(again.itemGrid(), 1), (QStringList{"ST000001-1", "ST000001-3"}));
    QCOMPARE(gridColumn(again.itemGrid(), 4), (QStringList{"100.00", "50.00"}));
    QCOMPARE(gridColumn(again.itemGrid(), 5), (QStringList{"US Dollar", "US Dollar"}));
    QCOMPARE(gridColumn(again.itemGrid(), 7), (QStringList{"7.8", "7.8"}));
    // The document date 2026-11-02 is shown as dd/mm/yyyy.
    QCOMPARE(gridColumn(again.itemGrid(), 2).first(), QStringLiteral("02/11/2026"));
    QCOMPARE(again.totalText(), QStringLiteral("1170.00"));
    QCOMPARE(label(&again, "lblComDescE"), QStringLiteral("Golden Dragon Electronics Ltd."));
    QCOMPARE(label(&again, "lblComDescC"), QStringLiteral("金龍電子有限公司"));
    QCOMPARE(again.field(1)->text(), QStringLiteral("HSBC 'A' 100%"));
    QCOMPARE(again.stamp(), QStringLiteral("1"));

    // Delete releases everything it held and removes the header.
    prompt.answer(true);
    QVERIFY(again.deleteRecord());
    QCOMPARE(prompt.last(), QStringLiteral("Delete Record(s) Sucessfully."));
    // A delete clears the paid flag, payment code and position of every portion it held.
    QCOMPARE(scalar("select count(*) from TRANS_PAYMENT_ITEM where TPA_PAID = 'Y' or PMA_CODE is not null or "
                    "PIT_SEQ_NO is not null"),
             QStringLiteral("0"));
    QCOMPARE(scalar("select count(*) from PAYMENT_MASTER"), QStringLiteral("0"));
    // After a delete the editor returns to an empty new payment.
    QCOMPARE(again.saveMode(), forms::SaveMode::Add);
    QCOMPARE(again.itemGrid()->maxRows(), 0);

    // The first window still shows the deleted payment: deleting it again finds nothing to release.
    prompt.answer(true);
    // The first window still holds SP000012, but nothing in storage is held by it any more, so the
    // delete is refused.
    QVERIFY(!e.deleteRecord());
    QCOMPARE(prompt.last(), QStringLiteral("Failed to Delete Record."));
}

// Party selection, its effect on contacts and lines, how the changed flag and buttons follow
// edits, and how New resets the header.
void tst_PaymentEditor::headerAndPartyHandOver() {
    testing::ScriptedPrompt prompt;
    frmPayment e(QStringLiteral("SP"));
    QCOMPARE(label(&e, "lblPmaUser"), QStringLiteral("MARY"));
    // The rate list runs parallel to the currency list: index 1 is USD at 7.8.
    QCOMPARE(e.currencyList()->count(), 3);
    QCOMPARE(e.rateList()->item(1)->text(), QStringLiteral("7.8"));

    // Lines need a party first.
    e.addLine();
    e.removeLine();
    QCOMPARE(prompt.shown(), (QStringList{"Please select Customer first.", "Please select Customer first."}));
    QCOMPARE(e.itemGrid()->maxRows(), 0);
    QCOMPARE(e.fieldChanged(), QStringLiteral("N"));

    // The line finder works without a party; it lists nothing and hands nothing over.
    e.itemGrid()->setMaxRows(1);
    QStringList listed{QStringLiteral("stale")};
    answerFinder(QString(), &listed);
    e.chooseLine(1);
    QVERIFY(listed.isEmpty());
    QCOMPARE(e.itemGrid()->cellText(1, 1), QString());
    // The forced row is dropped again before a party is picked.
    e.itemGrid()->setMaxRows(0);

    pickParty(e, QStringLiteral("C00001"));
    QCOMPARE(e.partyCode(), QStringLiteral("C00001"));
    QCOMPARE(label(&e, "lblComDescE"), QStringLiteral("Golden Dragon Electronics Ltd."));
    // C00001's two contacts fill the attention box, and the first is selected.
    QCOMPARE(e.attentionTo()->count(), 2);
    QCOMPARE(e.attentionTo()->currentText(), QStringLiteral("Mr. Chan"));
    QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
    addLines(e, {"ST000001-1"});

    // Another party: its contacts replace the list, the lines stay.
    pickParty(e, QStringLiteral("C00002"));
    QCOMPARE(e.partyCode(), QStringLiteral("C00002"));
    QCOMPARE(e.attentionTo()->count(), 0);
    QCOMPARE(gridColumn(e.itemGrid(), 1), QStringList{"ST000001-1"});

    // A loaded payment counts as changed once its currency is chosen again.
    pickParty(e, QStringLiteral("C00001"));
    e.chooseCurrency(0);
    QVERIFY(e.saveRecord());
    QVERIFY(!enabled(e, 2) && enabled(e, 6));
    // Choosing the currency again, even the same one, marks the stored payment changed: Save turns
    // on, Delete and Print Receipt turn off.
    e.chooseCurrency(0);
    QVERIFY(enabled(e, 2) && !enabled(e, 3) && !enabled(e, 6));

    // New asks first while changed, and keeps the user box.
    prompt.answer(true);
    e.newRecord();
    QCOMPARE(prompt.last(), QStringLiteral("Record has not been saved. Close anyway?"));
    // The first save took SP000001, so New shows the next number, SP000002.
    QCOMPARE(label(&e, "lblPmaCode"), QStringLiteral("SP000002"));
    QCOMPARE(e.partyCode(), QString());
    QCOMPARE(e.totalText(), QString());
    // A new payment starts again at stamp 0 with no party or total.
    QCOMPARE(e.stamp(), QStringLiteral("0"));
    QCOMPARE(label(&e, "lblPmaUser"), QStringLiteral("MARY"));
}

// One value per way a save can be refused. Rows store it as an int and the test casts it back with
// `Disturbance(...)`.
enum Disturbance {
    UnfilledRow,
    DocumentDeleted,
    DocumentResavedWithFewerPortions,
    HeldByAnotherCopy,
    StalePayment,
    PaymentDeletedElsewhere,
    PortionsReleasedElsewhere,
    RateZero,
    CurrencyDeleted,
    CurrencyChangedDuringSave,
    NoLines,
    InvalidDate,
};

// Each row gives the disturbance, whether the payment is saved before it, and the one message the
// refused save must show.
void tst_PaymentEditor::refusedSaveChangesNothing_data() {
    QTest::addColumn<int>("disturbance");
    QTest::addColumn<bool>("stored"); // the payment was saved before the refused save
    QTest::addColumn<QString>("message");

    // Refusals found while saving share this prefix, with the reason on the next line; the stale
    // and deleted payment cases use the plain changed message instead.
    const QString failed = QStringLiteral("Failed to Save Record.\n");
    const QString changed =
        QStringLiteral("The record has been changed by another user. Please find it again.");
    // Two lines are typed and `addLine` adds a third that is never chosen, hence "Row 3".
    QTest::newRow("a line never filled")
        << int(UnfilledRow) << false << failed + "Row 3 names no schedule line.";
    QTest::newRow("its document deleted in another copy")
        << int(DocumentDeleted) << false << failed + "Schedule line ST000002-1 does not exist.";
    // Stored first, so the payment already holds ST000002-1 when another copy rewrites that
    // document's schedule without it.
    QTest::newRow("its document re-saved in another copy")
        << int(DocumentResavedWithFewerPortions) << true
        << failed + "Schedule line ST000002-1 does not exist.";
    QTest::newRow("settled meanwhile by another copy")
        << int(HeldByAnotherCopy) << false
        << failed + "Schedule line ST000001-1 is already settled by payment SP000099.";
    QTest::newRow("stale payment") << int(StalePayment) << true << changed;
    QTest::newRow("payment deleted in another copy") << int(PaymentDeletedElsewhere) << true << changed;
    // The other copy releases both portions the stored payment holds, so the re-save has nothing
    // of its own to release.
    QTest::newRow("nothing left to release")
        << int(PortionsReleasedElsewhere) << true
        << failed + "Payment SP000001 holds no schedule line to release.";
    // Index 2 is the zero-rate currency, with which no total can be converted.
    QTest::newRow("currency rate 0") << int(RateZero) << false
                                     << failed + "The rate of currency Zero Rate is 0.";
    QTest::newRow("currency deleted while open")
        << int(CurrencyDeleted) << false << failed + "Currency US Dollar no longer exists.";
    QTest::newRow("currency changed while saving")
        << int(CurrencyChangedDuringSave) << false
        << failed + "Currency US Dollar was changed or removed by another user.";
    // This refusal and the invalid date refusal show their message without the "Failed to Save
    // Record." prefix.
    QTest::newRow("no lines") << int(NoLines) << false << QStringLiteral("Please Add Payment Items.");
    // The date message gives today's date in dd/MM/yyyy as its example.
    QTest::newRow("invalid date") << int(InvalidDate) << true
                                  << QStringLiteral("Please enter valid date.\nDates are typed as dd/mm/yyyy, "
                                                    "for example %1.")
                                         .arg(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// A payment of ST000001-1 and ST000002-1 is typed and, for rows marked stored, saved and then
// edited. One disturbance is applied through the editor or the second connection, and the state is
// snapshotted. The save must then fail with exactly the expected message, leave tables and counter
// untouched, and keep the typed payment as it was, with Save still on.
void tst_PaymentEditor::refusedSaveChangesNothing() {
    QFETCH(int, disturbance);
    QFETCH(bool, stored);
    QFETCH(QString, message);
    testing::ScriptedPrompt prompt;
    // A second connection to the same file stands for another running copy of the program.
    std::unique_ptr<data::Database> other = m_session->file().openSecond();

    frmPayment e(QStringLiteral("SP"));
    preparePayment(e, {"ST000001-1", "ST000002-1"});
    if (stored) {
        QVERIFY(e.saveRecord());
        e.field(1)->setText(QStringLiteral("cheque 1")); // a change to save
    }
    switch (Disturbance(disturbance)) {
    case UnfilledRow:
        // The new third row is left without a portion.
        e.addLine();
        break;
    case DocumentDeleted:
        // The items go before their header; `exec` requires both deletes to change rows.
        exec("delete from TRANS_PAYMENT_ITEM where TMA_CODE = 'ST000002'", other.get());
        exec("delete from TRANS_MASTER where TMA_CODE = 'ST000002'", other.get());
        break;
    case DocumentResavedWithFewerPortions:
        // Another copy's document save rewrote its schedule: this payment's portion is gone.
        exec("delete from TRANS_PAYMENT_ITEM where TMA_CODE = 'ST000002'", other.get());
        // Only sequence 2 comes back, so ST000002-1 no longer exists although the document does.
        exec("insert into TRANS_PAYMENT_ITEM (TMA_CODE, TPA_SEQ_NO, TPA_PORTION_AMOUNT, TPA_PAID) values "
             "('ST000002', '2', 500, 'N')",
             other.get());
        break;
    case HeldByAnotherCopy:
        // Another copy's payment SP000099 takes ST000001-1 before this editor saves.
        QVERIFY(paysteps::savePayment(QStringLiteral("SP000099"), {QStringLiteral("ST000001-1")}, false,
                                      other.get())
                    .ok);
        break;
    case StalePayment:
        // A changed stamp is the only difference, so the editor's stored copy is stale.
        exec("update PAYMENT_MASTER set PMA_STAMP = PMA_STAMP + 1", other.get());
        break;
    case PaymentDeletedElsewhere:
        QVERIFY(paysteps::deletePayment(QStringLiteral("SP000001"), other.get()));
        break;
    case PortionsReleasedElsewhere:
        // The stored payment held exactly two portions, so the release counts 2.
        QCOMPARE(documents::PaymentService(other.get()).release(QStringLiteral("SP000001")).count, 2);
        break;
    case RateZero:
        // The zero rate leaves the total blank at once.
        e.chooseCurrency(2);
        QCOMPARE(e.totalText(), QString());
        break;
    case CurrencyDeleted:
        // USD is selected here and then removed by the other copy before Save.
        e.chooseCurrency(1);
        exec("delete from CURRENCY_RATE where CUR_CODE = 'USD'", other.get());
        break;
    case CurrencyChangedDuringSave:
        // Between the check before the save and the save's own transaction.
        e.chooseCurrency(1);
        // Connected after `chooseCurrency(1)`, so the rate on the second connection is set to 8
        // only on a later change of the rate list's current row. The expected message ties that
        // change to the save itself.
        QObject::connect(e.rateList(), &QListWidget::currentRowChanged, &e, [&other] {
            other->execute(QStringLiteral("update CURRENCY_RATE set CUR_RATE = 8 where CUR_CODE = 'USD'"));
        });
        break;
    case NoLines:
        // Two removals starting at row 1 leave the two-line grid empty.
        e.itemGrid()->setActiveRow(1);
        e.removeLine();
        e.removeLine();
        break;
    case InvalidDate:
        // February has no 31st, so the date cannot be parsed.
        e.field(0)->setText(QStringLiteral("31/02/2026"));
        break;
    }

    // Everything a refused save could touch is captured here, after the disturbance and before the
    // save.
    const QStringList portionsBefore = portions();
    const QStringList paymentsBefore = payments();
    const QString number = data::GetParam(QStringLiteral("SP_CODE"));
    const QStringList lines = gridColumn(e.itemGrid(), 1);
    const QString code = label(&e, "lblPmaCode");
    const QString stamp = e.stamp();
    const forms::SaveMode mode = e.saveMode();
    // Earlier messages are dropped so that `shown()` holds only what the save reports.
    prompt.clear();

    QVERIFY(!e.saveRecord());
    QCOMPARE(prompt.shown(), QStringList{message});
    QCOMPARE(portions(), portionsBefore);
    QCOMPARE(payments(), paymentsBefore);
    QCOMPARE(data::GetParam(QStringLiteral("SP_CODE")), number);
    // The typed payment stays as it was, ready to be corrected and saved again.
    QCOMPARE(gridColumn(e.itemGrid(), 1), lines);
    QCOMPARE(label(&e, "lblPmaCode"), code);
    QCOMPARE(e.partyCode(), QStringLiteral("C00001"));
    // A stale payment kept as typed takes the stamp now stored, so that Save overwrites knowingly.
    QCOMPARE(e.stamp(), Disturbance(disturbance) == StalePayment ? scalar("select PMA_STAMP from PAYMENT_MASTER")
                                                                  : stamp);
    QCOMPARE(e.saveMode(), mode);
    // A refused save keeps the payment marked changed, so it can be corrected and saved again.
    QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));
    QVERIFY(enabled(e, 2));
}

// Two editors race for ST000001-1: the one that saves it first keeps it, and the other's save is
// refused and writes nothing.
void tst_PaymentEditor::portionHeldByAnotherPaymentIsRefused() {
    testing::ScriptedPrompt prompt;
    frmPayment first(QStringLiteral("SP"));
    preparePayment(first, {"ST000002-1"});
    QVERIFY(first.saveRecord());

    // A second payment lists a portion while it is open; the first payment takes it meanwhile.
    frmPayment second(QStringLiteral("SP"));
    // The first save moved the counter, so the second window opens as SP000002.
    QCOMPARE(label(&second, "lblPmaCode"), QStringLiteral("SP000002"));
    preparePayment(second, {"ST000001-1", "ST000001-2"});
    // ST000001-1 becomes the first payment's second line, so it is stored at position 002.
    addLines(first, {"ST000001-1"});
    QVERIFY(first.saveRecord());
    const QStringList before = portions();
    QVERIFY(!second.saveRecord());
    QCOMPARE(prompt.last(),
             QStringLiteral(
                 "Failed to Save Record.\nSchedule line ST000001-1 is already settled by payment SP000001."));
    QCOMPARE(portions(), before);
    QCOMPARE(scalar("select count(*) from PAYMENT_MASTER where PMA_CODE = 'SP000002'"), QStringLiteral("0"));
    // The refused save moves the active row to the conflicting line.
    QCOMPARE(second.itemGrid()->activeRow(), 1); // the line to blame

    // Without it the second payment saves; the portion stays with the first.
    second.itemGrid()->setActiveRow(1);
    second.removeLine();
    QVERIFY(second.saveRecord());
    QCOMPARE(portions().mid(2, 3),
             (QStringList{"ST000001-1=Y:SP000001:002", "ST000001-2=Y:SP000002:001", "ST000001-3=N::"}));
}

// A portion already on the payment cannot be chosen for another line of it.
void tst_PaymentEditor::samePortionTwiceRefusedWhenChosen() {
    testing::ScriptedPrompt prompt;
    frmPayment e(QStringLiteral("SP"));
    preparePayment(e, {"ST000001-1"});
    e.addLine();
    // The finder offers the portion again; choosing it is refused and the finder stays open.
    bool stillOpen = false;
    // Both choices happen within one finder opening: the duplicate is refused and `result()` is
    // not Accepted, then ST000001-2 is accepted.
    forms::setFinderHook([&stillOpen](forms::FinderDialog& finder) {
        QVERIFY(finder.activateCode(QStringLiteral("ST000001-1")));
        finder.choose();
        stillOpen = finder.result() != QDialog::Accepted;
        QVERIFY(finder.activateCode(QStringLiteral("ST000001-2")));
        finder.choose();
    });
    e.chooseLine(2);
    QVERIFY(stillOpen);
    QCOMPARE(prompt.shown(), QStringList{"The line has already been added. Please select another one."});
    QCOMPARE(gridColumn(e.itemGrid(), 1), (QStringList{"ST000001-1", "ST000001-2"}));
    // Choosing the same portion again for its own line is no duplicate.
    answerFinder(QStringLiteral("ST000001-2"));
    e.chooseLine(2);
    QCOMPARE(prompt.shown().size(), 1);
    // (100 + 100) x 7.8 in Hong Kong dollars gives 1560.00.
    QCOMPARE(e.totalText(), QStringLiteral("1560.00"));
}

// The total is each portion x its document's rate, summed, then divided by the payment currency's
// rate.
void tst_PaymentEditor::totalThroughEachDocumentsRate() {
    testing::ScriptedPrompt prompt;
    frmPayment e(QStringLiteral("SP"));
    preparePayment(e, {"ST000001-1", "ST000001-2"}); // 100.00 each at 7.8
    QCOMPARE(e.totalText(), QStringLiteral("1560.00"));
    e.chooseCurrency(1);
    // In US dollars: 1560 / 7.8 = 200.
    QCOMPARE(e.totalText(), QStringLiteral("200.00"));
    e.chooseCurrency(2);
    // At rate 0 no total is shown.
    QCOMPARE(e.totalText(), QString());
    e.chooseCurrency(0);
    QCOMPARE(e.totalText(), QStringLiteral("1560.00"));

    // The rate stored is the currency's rate when the payment is saved, and the total follows it.
    e.chooseCurrency(1);
    std::unique_ptr<data::Database> other = m_session->file().openSecond();
    exec("update CURRENCY_RATE set CUR_RATE = 8 where CUR_CODE = 'USD'", other.get());
    QVERIFY(e.saveRecord());
    QCOMPARE(e.totalText(), QStringLiteral("195.00"));
    QCOMPARE(scalar("select PMA_CUR_DESC || '|' || PMA_CUR_RATE || '|' || PMA_TOTAL from PAYMENT_MASTER"),
             QStringLiteral("US Dollar|8|195"));

    // Fixed point: three thirds of a cent at rate 1/3 of a unit make no stray cent.
    exec("update TRANS_MASTER set TMA_CUR_RATE = 0.3333 where TMA_CODE = 'ST000002'");
    frmPayment thirds(QStringLiteral("SP"));
    preparePayment(thirds, {"ST000002-1", "ST000002-2"}); // (300 + 200) x 0.3333
    QCOMPARE(thirds.totalText(), QStringLiteral("166.65"));
}

// The open-portion finder offers only open sales portions of the chosen party, hides settled ones
// until they are released, matches quoted party codes literally and serves payables for purchase
// payments.
void tst_PaymentEditor::openPortionFinder() {
    testing::ScriptedPrompt prompt;
    frmPayment e(QStringLiteral("SP"));
    pickParty(e, QStringLiteral("C00001"));
    e.addLine();
    QStringList listed;
    QStringList amounts;
    QString title;
    // The hook reads the title and columns 1 and 4 but chooses nothing, so the line stays empty.
    forms::setFinderHook([&](forms::FinderDialog& finder) {
        title = finder.windowTitle();
        for (int r = 1; r <= finder.grid()->maxRows(); ++r) {
            listed.append(finder.grid()->cellText(1, r));
            amounts.append(finder.grid()->cellText(4, r));
        }
    });
    e.chooseLine(1);
    QCOMPARE(title, QStringLiteral("Find Receivable"));
    // Sales transactions of the party only, in document and sequence order: not its return, not
    // another party's, not a portion whose flag was never computed.
    QCOMPARE(listed, (QStringList{"ST000001-1", "ST000001-2", "ST000001-3", "ST000002-1", "ST000002-2"}));
    QCOMPARE(amounts, (QStringList{"100.00", "100.00", "50.00", "300.00", "200.00"}));

    // Settled portions are not offered until their payment lets them go.
    answerFinder(QStringLiteral("ST000001-2"));
    e.chooseLine(1);
    e.chooseCurrency(0);
    QVERIFY(e.saveRecord());
    answerFinder(QString(), &listed);
    e.chooseLine(1);
    QCOMPARE(listed, (QStringList{"ST000001-1", "ST000001-3", "ST000002-1", "ST000002-2"}));
    // Deleting the payment releases the portion, and the next opening offers all five again.
    prompt.answer(true);
    QVERIFY(e.deleteRecord());
    pickParty(e, QStringLiteral("C00001"));
    e.addLine();
    answerFinder(QString(), &listed);
    e.chooseLine(1);
    QCOMPARE(listed.size(), 5);

    // A party code with a quote is matched literally.
    exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_ENABLED) values ('C''9', 'CU', 'Q', '1')");
    document(QStringLiteral("ST000009"), QStringLiteral("C'9"), QStringLiteral("Hong Kong Dollar"),
             QStringLiteral("1"), {{1, "12.5"}});
    // Only ST000009-1 is listed, so the quoted code is compared as a whole and does not reach
    // other parties.
    pickParty(e, QStringLiteral("C'9"));
    answerFinder(QString(), &listed);
    e.chooseLine(1);
    QCOMPARE(listed, QStringList{"ST000009-1"});

    // A purchase payment offers the vendor's purchase transactions.
    frmPayment purchase(QStringLiteral("PP"));
    pickParty(purchase, QStringLiteral("V00001"));
    purchase.addLine();
    // The hook clicks the select button itself, which must be on because a row is listed.
    forms::setFinderHook([&](forms::FinderDialog& finder) {
        title = finder.windowTitle();
        listed = {finder.grid()->cellText(1, 1)};
        QVERIFY(finder.findChild<QPushButton*>(QStringLiteral("cmd_add"))->isEnabled());
        finder.findChild<QPushButton*>(QStringLiteral("cmd_add"))->click();
    });
    purchase.chooseLine(1);
    QCOMPARE(title, QStringLiteral("Find Payable"));
    QCOMPARE(gridColumn(purchase.itemGrid(), 1), QStringList{"PT000001-1"});
    // The statement names the payable view and the vendor as a plain quoted literal.
    QVERIFY(frmUnpaidFind::searchSql(QStringLiteral("PP"), QStringLiteral("V00001"))
                .contains(QStringLiteral("from TRANS_PAYMENT_ITEM_QRY where COM_CODE = 'V00001'")));

    // An empty list leaves nothing to select.
    frmPayment none(QStringLiteral("SP"));
    none.itemGrid()->setMaxRows(1);
    frmUnpaidFind empty(QStringLiteral("SP"), &none);
    QCOMPARE(empty.grid()->maxRows(), 0);
    QVERIFY(!empty.selectButton()->isEnabled());
}

// Each row gives the type, the five search boxes and the payment codes that must be found, in
// sorted order.
void tst_PaymentEditor::paymentFinder_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("boxes"); // code from, code to, date from, date to, party
    QTest::addColumn<QStringList>("found");

    const QStringList all{"SP000001", "SP000002", "SP000010"};
    QTest::newRow("every box empty") << "SP" << QStringList{"", "", "", "", ""} << all;
    QTest::newRow("up to a code") << "SP" << QStringList{"", "SP000002", "", "", ""}
                                  << QStringList{"SP000001", "SP000002"};
    // Surrounding spaces in the code box are ignored.
    QTest::newRow("from a code") << "SP" << QStringList{" SP000002 ", "", "", "", ""}
                                 << QStringList{"SP000002", "SP000010"};
    // Dates are typed dd/mm/yyyy: from 01/12/2026 keeps SP000002 (2026-12-05) and SP000010
    // (2026-12-20).
    QTest::newRow("from a date") << "SP" << QStringList{"", "", "01/12/2026", "", ""}
                                 << QStringList{"SP000002", "SP000010"};
    QTest::newRow("up to a date") << "SP" << QStringList{"", "", "", "30/11/2026", ""}
                                  << QStringList{"SP000001"};
    // An unparsable date, here month 13 or "x", counts as an empty box.
    QTest::newRow("invalid dates count as empty")
        << "SP" << QStringList{"", "", "31/13/2026", "x", ""} << all;
    QTest::newRow("party prefix") << "SP" << QStringList{"", "", "", "", "C00002"} << QStringList{"SP000002"};
    // `%` and `_` are matched as characters, not wildcards, so no party code matches.
    QTest::newRow("party % is literal") << "SP" << QStringList{"", "", "", "", "%"} << QStringList{};
    QTest::newRow("party _ is literal") << "SP" << QStringList{"", "", "", "", "C0000_"} << QStringList{};
    QTest::newRow("party with a quote") << "SP" << QStringList{"", "", "", "", "C'"} << QStringList{};
    QTest::newRow("a quote cannot widen the code range")
        << "SP" << QStringList{"", "SP000002' or '1'='1", "", "", ""} << QStringList{"SP000001", "SP000002"};
    QTest::newRow("purchase payments") << "PP" << QStringList{"", "", "", "", ""} << QStringList{"PP000001"};
}

// Four stored payments, each typed by its code's first two letters, are searched with the row's
// boxes. The codes found are compared after sorting.
void tst_PaymentEditor::paymentFinder() {
    QFETCH(QString, type);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, found);
    const char* const stored[][4] = {{"SP000001", "C00001", "2026-11-01", "1560"},
                                     {"SP000002", "C00002", "2026-12-05", "12.5"},
                                     {"SP000010", "C00001", "2026-12-20", "0"},
                                     {"PP000001", "V00001", "2026-12-01", "9"}};
    for (const auto& p : stored)
        exec(QStringLiteral("insert into PAYMENT_MASTER (PMA_CODE, PMA_TYPE, COM_CODE, PMA_DATE, PMA_TOTAL, "
                            "PMA_CHEQUE_NO, PMA_CUR_DESC) values ('%1', '%2', '%3', '%4', %5, 'CHQ', 'HKD')")
                 .arg(QString::fromLatin1(p[0]), QString::fromLatin1(p[0]).left(2), QString::fromLatin1(p[1]),
                      QString::fromLatin1(p[2]), QString::fromLatin1(p[3])));
    // The program's current type is set to the row's type before the finder is built.
    data::program().CurrentType = type;
    frmPaymentFind finder(type);
    QCOMPARE(finder.grid()->maxRows(), 0); // nothing is listed before the first search
    for (int i = 0; i < 5; ++i)
        finder.findBox(i)->setText(boxes[i]);
    finder.search();
    QStringList codes = gridColumn(finder.grid(), 1);
    // Only the set of codes is checked, so the finder's row order does not matter.
    codes.sort();
    QCOMPARE(codes, found);
    // Display formats are checked only on the unfiltered row: 2026-11-01 becomes 01/11/2026, the
    // party code becomes its English name and 1560 becomes 1560.00.
    if (QTest::currentDataTag() == QLatin1String("every box empty")) {
        QVERIFY(finder.activateCode(QStringLiteral("SP000001")));
        const int r = finder.grid()->activeRow();
        QCOMPARE(finder.grid()->cellText(2, r), QStringLiteral("01/11/2026"));
        QCOMPARE(finder.grid()->cellText(3, r), QStringLiteral("Golden Dragon Electronics Ltd."));
        QCOMPARE(finder.grid()->cellText(5, r), QStringLiteral("1560.00"));
        // Clear keeps the date-to and party boxes.
        for (int i = 0; i < 5; ++i)
            finder.findBox(i)->setText(QStringLiteral("x"));
        finder.clear();
        QCOMPARE(finder.grid()->maxRows(), 0);
        QCOMPARE((QStringList{finder.findBox(0)->text(), finder.findBox(1)->text(), finder.findBox(2)->text(),
                              finder.findBox(3)->text(), finder.findBox(4)->text()}),
                 (QStringList{"", "", "", "x", "x"}));
    }
}

// Right after a save, entering the lines with Tab or printing the receipt is no change: Save
// stays off, Print Receipt and Delete on, and Close asks nothing.
void tst_PaymentEditor::focusAndReceiptAreNoChange() {
    testing::ScriptedPrompt prompt;
    int printed = 0;
    // The viewer counts receipts instead of showing them.
    frmPayment::setReceiptViewer([&printed](printing::ReportDocument&) { ++printed; });
    frmPayment e(QStringLiteral("SP"));
    preparePayment(e, {"ST000002-1"});
    // The window must be shown and active for Tab to move the keyboard focus.
    e.show();
    e.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    QVERIFY(e.saveRecord());
    e.field(1)->setFocus();
    // Up to eight Tabs are pressed, stopping as soon as the grid has focus.
    for (int i = 0; i < 8 && QApplication::focusWidget() != e.itemGrid(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    e.itemGrid()->setFocus(); // however the focus arrives
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(e.itemGrid()));
    QCOMPARE(e.fieldChanged(), QStringLiteral("N"));
    QVERIFY(!enabled(e, 2) && enabled(e, 3) && enabled(e, 6));
    // Print Receipt calls the viewer once and does not mark the payment changed.
    e.commandButton(6)->click();
    e.itemGrid()->setFocus();
    QCOMPARE(printed, 1);
    QCOMPARE(e.fieldChanged(), QStringLiteral("N"));
    QVERIFY(!enabled(e, 2) && enabled(e, 3) && enabled(e, 6));
    prompt.clear();
    // Ctrl+W closes the unchanged window without asking anything.
    QTest::keySequence(e.itemGrid(), QKeySequence(Qt::CTRL | Qt::Key_W));
    QVERIFY(prompt.shown().isEmpty());
    QVERIFY(!e.isVisible());
}

// Another copy changed the stored payment: its lines and fields are listed; Keep Mine saves
// over them at the next Save.
void tst_PaymentEditor::conflictListsWhatDiffers() {
    testing::ScriptedPrompt prompt;
    frmPayment e(QStringLiteral("SP"));
    preparePayment(e, {"ST000001-1", "ST000002-1"});
    e.field(1)->setText(QStringLiteral("100200"));
    QVERIFY(e.saveRecord());
    {
        std::unique_ptr<data::Database> other = m_session->file().openSecond();
        // Bumping the stamp is what makes the editor's next save see a conflict.
        exec("update PAYMENT_MASTER set PMA_STAMP = PMA_STAMP + 1, PMA_CHEQUE_NO = '100300'", other.get());
        exec("update TRANS_PAYMENT_ITEM set TPA_PAID = 'N', PMA_CODE = null, PIT_SEQ_NO = null where TMA_CODE = "
             "'ST000002'",
             other.get());
    }
    e.field(1)->setText(QStringLiteral("100400"));
    prompt.clear();
    QVERIFY(!e.saveRecord());
    QCOMPARE(prompt.shown(),
             QStringList{QStringLiteral("The record has been changed by another user. Please find it again.")});
    // Each difference shows the loaded, stored and typed values; a line released elsewhere shows
    // with its amount.
    QCOMPARE(prompt.differences(), QStringList{"Cheque No.: loaded 100200, now 100300, yours 100400\n"
                                               "Line: removed ST000002-1 300.00"});
    QVERIFY(e.saveRecord());
    QCOMPARE(rows("select PMA_CHEQUE_NO from PAYMENT_MASTER"), QStringList{"100400"});
    QCOMPARE(rows("select TPA_PAID || ':' || PMA_CODE from TRANS_PAYMENT_ITEM where TMA_CODE = 'ST000002' and "
                  "TPA_SEQ_NO = '1'"),
             QStringList{"Y:SP000001"});
}

// Receipts come only from a saved, unchanged sales payment. They list its lines in grid order and
// its converted total; a purchase payment has no receipt.
void tst_PaymentEditor::receiptFromTheEditor() {
    testing::ScriptedPrompt prompt;
    data::program().CorpName = QStringLiteral("Quelmara Trading Co. Ltd.");
    QList<printing::ReportDocument> shown;
    // Copies of each receipt document are kept for inspection instead of being shown.
    frmPayment::setReceiptViewer([&shown](printing::ReportDocument& doc) { shown.append(doc); });

    frmPayment e(QStringLiteral("SP"));
    preparePayment(e, {"ST000002-2", "ST000001-1"});
    // Before a save the button is off, so the click produces nothing.
    e.commandButton(6)->click(); // disabled until saved
    QVERIFY(shown.isEmpty());
    QVERIFY(e.saveRecord());
    e.show();
    QVERIFY(e.commandButton(6)->isEnabled() && e.commandButton(6)->isVisible());
    e.commandButton(6)->click();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("Quel Wholesale 3.0 - Print Receipt"));
    const QString text = shown[0].texts(0).join(u' ');
    // Lines appear in the payment's order: ST000002-2 was typed before ST000001-1.
    QVERIFY2(text.indexOf(QStringLiteral("ST000002-2")) >= 0 &&
                 text.indexOf(QStringLiteral("ST000002-2")) < text.indexOf(QStringLiteral("ST000001-1")),
             qPrintable(text));
    // 200 + 100 x 7.8 = 980, in Hong Kong dollars.
    QVERIFY(text.contains(QStringLiteral("$980.00")));
    QVERIFY(text.contains(QStringLiteral("Golden Dragon Electronics Ltd.")));

    // With unsaved changes the receipt is off.
    e.chooseCurrency(0);
    QVERIFY(!e.commandButton(6)->isEnabled());
    e.printRecord();
    QCOMPARE(shown.size(), 1);

    // A purchase payment has no receipt.
    frmPayment purchase(QStringLiteral("PP"));
    purchase.show();
    // A purchase payment hides the receipt button, and a click on it shows nothing.
    QVERIFY(!purchase.commandButton(6)->isVisible());
    purchase.commandButton(6)->click();
    QCOMPARE(shown.size(), 1);
}

// Captions, colours and column headers differ by payment type and language. The English checks run
// first in their own scope, and the Chinese ones follow.
void tst_PaymentEditor::captionsAndColours() {
    testing::ScriptedPrompt prompt;
    {
        frmPayment purchase(QStringLiteral("PP"));
        QCOMPARE(purchase.windowTitle(), QStringLiteral("Purchase Payment"));
        QCOMPARE(label(&purchase, "lbl2_tma_code"), QStringLiteral("Purchase Payment No."));
        QCOMPARE(label(&purchase, "lbl2_com_code"), QStringLiteral("Vendor"));
        QCOMPARE(label(&purchase, "lblPmaCode"), QStringLiteral("PP000001"));
        QCOMPARE(purchase.palette().color(QPalette::Window), QColor(255, 192, 128));
        QCOMPARE(purchase.itemGrid()->columnHeader(1), QStringLiteral("Invoice No."));
        // Column 7 holds the document rate in a sales payment's grid, as the find check above
        // shows; a purchase payment hides it.
        QVERIFY(purchase.itemGrid()->isColHidden(7));
        frmPayment sales(QStringLiteral("SP"));
        QCOMPARE(label(&sales, "lbl2_com_code"), QStringLiteral("Customer Code"));
        QCOMPARE(sales.palette().color(QPalette::Window), QColor(128, 128, 255));
        QCOMPARE(sales.commandButton(6)->text(), QStringLiteral("&Print Receipt"));
    }

    // Setting the language alone is not enough: `fsb_Message` reloads the message texts, so
    // prompts also come out in Chinese. `cleanup` reverses both.
    data::program().Language = QStringLiteral("CHINESE");
    ui::fsb_Message();
    frmPayment e(QStringLiteral("SP"));
    QCOMPARE(e.windowTitle(), QStringLiteral("銷售帳目"));
    QCOMPARE(label(&e, "lbl2_tma_code"), QStringLiteral("銷售帳目編號"));
    QCOMPARE(label(&e, "lbl2_com_code"), QStringLiteral("客戶編號"));
    QCOMPARE(label(&e, "lbl2_attention_to"), QStringLiteral("收取人"));
    QCOMPARE(label(&e, "lbl2_total"), QStringLiteral("總額"));
    QVERIFY(!e.findChild<QLabel*>(QStringLiteral("lbl2_total"))->font().bold());
    QCOMPARE(e.findChild<QPushButton*>(QStringLiteral("cmdItem_0"))->text(), QStringLiteral("加進"));
    QCOMPARE(e.commandButton(6)->text(), QStringLiteral("列印收據"));
    QCOMPARE(e.commandButton(2)->text(), QStringLiteral("存儲(&S)"));
    QCOMPARE(e.itemGrid()->columnHeader(3), QStringLiteral("附註"));
    e.addLine();
    QCOMPARE(prompt.last(), QStringLiteral("請先選擇客戶"));
    frmPayment purchase(QStringLiteral("PP"));
    QCOMPARE(purchase.windowTitle(), QStringLiteral("採購帳目"));
    QCOMPARE(label(&purchase, "lbl2_com_code"), QStringLiteral("商戶編號"));

    pickParty(e, QStringLiteral("C00001"));
    // One row is forced so the line finder can open before any line was added; the hook only reads
    // its captions.
    e.itemGrid()->setMaxRows(1);
    QString title, header;
    forms::setFinderHook([&](forms::FinderDialog& finder) {
        title = finder.windowTitle();
        header = finder.grid()->columnHeader(3);
    });
    e.chooseLine(1);
    QCOMPARE(title, QStringLiteral("尋找應收帳"));
    QCOMPARE(header, QStringLiteral("備註"));
    frmPaymentFind finder(QStringLiteral("PP"));
    QCOMPARE(finder.windowTitle(), QStringLiteral("尋找商戶帳目"));
    QCOMPARE(label(&finder, "lbl2_payment_code_from"), QStringLiteral("商戶帳目編號由"));
    QCOMPARE(finder.grid()->columnHeader(4), QStringLiteral("支票號碼"));
}

// The payment editor opens from the sales menu as a sales payment and from the panel's purchase
// button as a purchase payment.
void tst_PaymentEditor::openedFromMenusAndPanel() {
    testing::ScriptedPrompt prompt;
    // Every right is granted so that menu items and panel buttons are on.
    data::program().UserRights.fill(true);
    shell::frmMDI main;
    QVERIFY(main.startUp());
    main.applyRights();
    // The payment window opened last (offscreen nothing is activated).
    const auto activePayment = [&main]() -> frmPayment* {
        frmPayment* found = nullptr;
        for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
            if (auto* p = qobject_cast<frmPayment*>(sub->widget()))
                found = p;
        return found;
    };
    main.fsb_sales(3);
    frmPayment* sales = activePayment();
    QVERIFY(sales);
    QCOMPARE(sales->paymentType(), QStringLiteral("SP"));
    QCOMPARE(data::program().CurrentType, QStringLiteral("SP"));
    // The sales window is closed before the panel opens the purchase window, so the lookup finds
    // the new one.
    sales->parentWidget()->close();
    QAbstractButton* panelButton = main.panel()->button(QStringLiteral("cmd_purchase"), 3);
    QVERIFY(panelButton && panelButton->isEnabled());
    panelButton->click();
    frmPayment* purchase = activePayment();
    QVERIFY(purchase);
    QCOMPARE(purchase->paymentType(), QStringLiteral("PP"));
    // The purchase window starts its own numbering at PP000001.
    QCOMPARE(label(purchase, "lblPmaCode"), QStringLiteral("PP000001"));
}

// Random saves, re-saves and deletes through the editor, some of them refused, with another copy
// settling now and then: after each step every paid portion belongs to exactly one stored payment,
// at the position that payment lists it, and each payment's stored total is its lines' total.
void tst_PaymentEditor::randomSavesAndDeletesKeepOnePaymentPerPortion() {
    testing::ScriptedPrompt prompt;
    std::unique_ptr<data::Database> other = m_session->file().openSecond();
    // A fixed seed makes every run take the same steps, so a failure can be replayed.
    QRandomGenerator random(20261213);
    frmPayment e(QStringLiteral("SP"));
    const QStringList all{"ST000001-1", "ST000001-2", "ST000001-3", "ST000002-1", "ST000002-2"};
    int otherCode = 500;
    for (int step = 0; step < 150; ++step) {
        // Roughly half the steps type and save, two in ten delete, two in ten start a new payment,
        // and one in ten lets the other copy settle a portion.
        const int action = random.bounded(10);
        if (action < 5) {
            // Lines chosen at random among those the finder offers, some of them unfilled.
            if (e.partyCode().isEmpty())
                pickParty(e, QStringLiteral("C00001"));
            e.addLine();
            QStringList offered;
            // The first opening only lists what is offered and leaves the row unfilled. Five times
            // in six, a second opening then fills it with one of the offered portions.
            answerFinder(QString(), &offered);
            e.chooseLine(e.itemGrid()->maxRows());
            if (!offered.isEmpty() && random.bounded(6) > 0) {
                answerFinder(offered[random.bounded(offered.size())]);
                e.chooseLine(e.itemGrid()->maxRows());
            }
            if (e.itemGrid()->maxRows() > 1 && random.bounded(3) == 0) {
                // `1 + bounded(n)` picks a row from 1 to n for removal.
                e.itemGrid()->setActiveRow(1 + random.bounded(e.itemGrid()->maxRows()));
                e.removeLine();
            }
            // Only index 0 or 1 is chosen, never the zero-rate currency.
            e.chooseCurrency(random.bounded(2));
            // The result is ignored; refused saves are part of the run and must also keep the
            // checks below true.
            e.saveRecord();
        } else if (action < 7) {
            prompt.answer(true);
            e.deleteRecord();
        } else if (action < 9) {
            prompt.answer(true);
            e.newRecord();
        } else {
            // Another copy settles or releases a portion behind the editor's back.
            const QString code = QStringLiteral("SP%1").arg(++otherCode, 6, 10, QChar(u'0'));
            // The result is ignored: the portion may already be held, in which case this save is
            // refused.
            paysteps::savePayment(code, {all[random.bounded(all.size())]}, false, other.get());
        }

        // No portion may be marked paid by a payment that is not stored.
        QCOMPARE(scalar("select count(*) from TRANS_PAYMENT_ITEM i where TPA_PAID = 'Y' and not exists "
                        "(select 1 from PAYMENT_MASTER p where p.PMA_CODE = i.PMA_CODE)"),
                 QStringLiteral("0"));
        // Paid flag, payment code and position must be set together or all be empty.
        QCOMPARE(
            scalar("select count(*) from TRANS_PAYMENT_ITEM where (TPA_PAID = 'Y') <> (PMA_CODE is not null) "
                   "or (PMA_CODE is null) <> (PIT_SEQ_NO is null)"),
            QStringLiteral("0"));
        // Positions run 001, 002 ... without a gap or a repeat within each payment.
        QCOMPARE(scalar("select count(*) from TRANS_PAYMENT_ITEM a where PMA_CODE is not null and "
                        "cast(PIT_SEQ_NO as integer) <> (select count(*) from TRANS_PAYMENT_ITEM b where "
                        "b.PMA_CODE = a.PMA_CODE and b.PIT_SEQ_NO <= a.PIT_SEQ_NO)"),
                 QStringLiteral("0"));
        // The editor's payment (when stored) lists its portions at their positions.
        if (e.saveMode() == forms::SaveMode::Edit && !e.isChanged()) {
            const QString code = label(&e, "lblPmaCode");
            QCOMPARE(rows(QStringLiteral("select TMA_CODE || '-' || TPA_SEQ_NO from TRANS_PAYMENT_ITEM where "
                                         "PMA_CODE = '%1' order by PIT_SEQ_NO")
                              .arg(code)),
                     gridColumn(e.itemGrid(), 1));
            // Its stored total is what its lines make in its currency.
            QList<documents::PaymentLine> lines;
            // Lines are rebuilt from the stored portion amounts and document rates, then totalled
            // by `CalcPaymentTotal` at the stored payment rate. The result is compared in whole
            // units with the stored total.
            for (const QString& line :
                 rows(QStringLiteral(
                          "select i.TPA_PORTION_AMOUNT || '|' || m.TMA_CUR_RATE from TRANS_PAYMENT_ITEM "
                          "i, TRANS_MASTER m where m.TMA_CODE = i.TMA_CODE and i.PMA_CODE = '%1'")
                          .arg(code)))
                lines.append({QString(), data::Money::fromText(line.section(u'|', 0, 0)),
                              data::Money::fromText(line.section(u'|', 1, 1))});
            const data::Money rate = data::Money::fromText(scalar(
                QStringLiteral("select PMA_CUR_RATE from PAYMENT_MASTER where PMA_CODE = '%1'").arg(code)));
            QCOMPARE(data::Money::fromText(
                         scalar(QStringLiteral("select PMA_TOTAL from PAYMENT_MASTER where PMA_CODE = '%1'")
                                    .arg(code)))
                         .units(),
                     documents::CalcPaymentTotal(lines, rate).total.units());
        }
    }
    // The run went through saves, refusals and deletes alike.
    QVERIFY(prompt.shown().contains(QStringLiteral("Save Record(s) Sucessfully.")));
    QVERIFY(prompt.shown().contains(QStringLiteral("Delete Record(s) Sucessfully.")));
    QVERIFY(std::any_of(prompt.shown().begin(), prompt.shown().end(), [](const QString& m) {
        return m.startsWith(QStringLiteral("Failed to Save Record."));
    }));
}

// Another copy saved a payment under the number this one was typed with: the save names the
// taken number and proposes the next free one, and the next Save stores the typed payment there.
void tst_PaymentEditor::takenNumberGoesToTheNextFree() {
    testing::ScriptedPrompt prompt;
    std::unique_ptr<data::Database> other = m_session->file().openSecond();
    frmPayment e(QStringLiteral("SP"));
    preparePayment(e, {"ST000001-1", "ST000002-1"});
    QVERIFY(paysteps::savePayment(QStringLiteral("SP000001"), {QStringLiteral("ST000001-2")}, false, other.get())
                .ok);
    // The second connection is closed before the editor saves.
    other.reset();
    const QStringList before = portions();

    QVERIFY(!e.saveRecord());
    // The message names the taken number and the one proposed.
    QCOMPARE(prompt.shown(), QStringList{ui::englishMessages().MsgNumberTaken.arg("SP000001", "SP000002")});
    QCOMPARE(portions(), before);
    // The editor already shows the proposed number and keeps its lines, so the next Save needs no
    // retyping.
    QCOMPARE(label(&e, "lblPmaCode"), QStringLiteral("SP000002"));
    QCOMPARE(gridColumn(e.itemGrid(), 1), (QStringList{"ST000001-1", "ST000002-1"}));
    QCOMPARE(e.fieldChanged(), QStringLiteral("Y"));

    QVERIFY(e.saveRecord());
    // The other copy's payment was saved without a party, which `rows()` shows as `<null>`.
    QCOMPARE(rows("select PMA_CODE, COM_CODE from PAYMENT_MASTER order by PMA_CODE"),
             (QStringList{"SP000001|<null>", "SP000002|C00001"}));
    QCOMPARE(rows("select TMA_CODE || '-' || TPA_SEQ_NO || ':' || PMA_CODE from TRANS_PAYMENT_ITEM where "
                  "TPA_PAID = 'Y' order by PMA_CODE, PIT_SEQ_NO"),
             (QStringList{"ST000001-2:SP000001", "ST000001-1:SP000002", "ST000002-1:SP000002"}));
    // The counter ends at the number actually used.
    QCOMPARE(data::GetParam(QStringLiteral("SP_CODE")), QStringLiteral("000002"));
}

// A payment stored in a currency since renamed or removed shows it as an extra item and keeps
// it, with its stored rate, through a save of other changes; the total is converted at that rate.
void tst_PaymentEditor::storedCurrencyNoLongerListedIsKept() {
    testing::ScriptedPrompt prompt;
    frmPayment e(QStringLiteral("SP"));
    preparePayment(e, {"ST000002-1"});
    QVERIFY(e.saveRecord());
    // The stored header is rewritten to a currency not in the list, at rate 150.
    exec("update PAYMENT_MASTER set PMA_CUR_DESC = 'Gold (retired)', PMA_CUR_RATE = 150, PMA_TOTAL = 2");

    frmPayment again(QStringLiteral("SP"));
    const int listed = again.currencyList()->count();
    // Loading by code adds the stored currency as one extra item and selects it.
    again.fsb_Find(QStringLiteral("SP000001"));
    QCOMPARE(again.currencyList()->currentText(), QStringLiteral("Gold (retired)"));
    QCOMPARE(again.currencyList()->count(), listed + 1);
    again.field(1)->setText(QStringLiteral("cheque 7"));
    QVERIFY(again.saveRecord());
    QCOMPARE(prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
    // The total is recomputed at the stored rate: 300 / 150 = 2.
    QCOMPARE(rows("select PMA_CHEQUE_NO, PMA_CUR_DESC, PMA_CUR_RATE, PMA_TOTAL from PAYMENT_MASTER"),
             QStringList{"cheque 7|Gold (retired)|150|2"}); // 300 / 150

    // Picking a listed currency takes its rate now; New drops the extra item.
    again.chooseCurrency(1);
    QVERIFY(again.saveRecord());
    QCOMPARE(rows("select PMA_CUR_DESC, PMA_CUR_RATE from PAYMENT_MASTER"), QStringList{"US Dollar|7.8"});
    again.newRecord();
    // New rebuilds the list without the extra item.
    QCOMPARE(again.currencyList()->count(), listed);
}

// `QTEST_MAIN` creates the application and runs every private slot. The moc include is needed
// because the `Q_OBJECT` class is declared in this source file.
QTEST_MAIN(tst_PaymentEditor)
#include "tst_PaymentEditor.moc"
