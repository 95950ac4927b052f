/*
 * Checks that settlement failure texts come out right in English and, after switching the program
 * language to CHINESE, in Chinese. failedSave gives one PaymentFailure per reason to
 * describeDetail and describe, and expects describe to put the failed-save line first and add the
 * detail on a line of its own only when there is one. duplicateLineWhenChosen checks the warning
 * given when a row picks a line another row already lists. init reloads messages and cleanup
 * clears the language, so a test that switches to Chinese does not carry it into the next one.
 */
#include "data/ProgramValues.h"
#include "settlement/PaymentMessages.h"
#include "ui/Messages.h"

#include <QtTest>

using documents::PaymentFailure;
using Reason = PaymentFailure::Reason;

class tst_PaymentMessages : public QObject {
    Q_OBJECT

private slots:
    // Runs after the previous test's cleanup, so the message table is reloaded with the language
    // cleared.
    void init() { ui::fsb_Message(); }
    void cleanup() { data::program().Language.clear(); }
    void failedSave_data();
    void failedSave();
    void duplicateLineWhenChosen();
};

void tst_PaymentMessages::failedSave_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    // The reason goes in as an int and failedSave casts it back; the texts are read as UTF-8 so
    // the Chinese literals decode correctly.
    const auto row = [](const char* name, Reason r, const char* english, const char* chinese) {
        QTest::newRow(name) << int(r) << QString::fromUtf8(english) << QString::fromUtf8(chinese);
    };
    row("empty row", Reason::NoReference, "Row 2 names no schedule line.", "第 2 行沒有付款項目");
    row("missing", Reason::NoSuchPortion, "Schedule line ST000001-9 does not exist.", "付款項目 ST000001-9 不存在");
    row("twice", Reason::ListedTwice, "Schedule line ST000001-9 is listed twice.", "付款項目 ST000001-9 重複列出");
    row("never filled", Reason::NotSettled, "Schedule line ST000001-9 could not be settled.",
        "付款項目 ST000001-9 未能結算");
    row("held", Reason::HeldByAnother, "Schedule line ST000001-9 is already settled by payment SP000004.",
        "付款項目 ST000001-9 已由帳目 SP000004 結算");
    // For this reason the reference field names the payment rather than a schedule line.
    row("nothing held", Reason::NothingToRelease, "Payment ST000001-9 holds no schedule line to release.",
        "帳目 ST000001-9 沒有可釋放的付款項目");
    row("no currency", Reason::NoCurrency, "Please choose the payment's currency.", "請選擇貨幣");
    row("rate 0", Reason::ZeroRate, "The rate of currency Yen is 0.", "貨幣 Yen 的匯率為 0");
    row("too large", Reason::OutOfRange, "The total is too large.", "總額過大");
    row("currency gone", Reason::CurrencyGone, "Currency Yen no longer exists.", "貨幣 Yen 已不存在");
    row("currency changed", Reason::CurrencyChanged, "Currency Yen was changed or removed by another user.",
        "貨幣 Yen 已被其他使用者更改或刪除");
    // The header's own failures say no more than the failed save.
    row("stamp", Reason::StampMoved, "", "");
    row("refused", Reason::Refused, "", "");
}

// The failed-save line first, then the line that names what is to blame, in either language.
void tst_PaymentMessages::failedSave() {
    QFETCH(int, reason);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    PaymentFailure f;
    f.reason = Reason(reason);
    // All four fields are filled for every reason; the expected texts show which ones each
    // reason's message uses.
    f.line = 2;
    f.reference = QStringLiteral("ST000001-9");
    f.holder = QStringLiteral("SP000004");
    const QString yen = QStringLiteral("Yen");
    QCOMPARE(settlement::describeDetail(f, yen), english);
    QCOMPARE(settlement::describe(f, yen),
             english.isEmpty() ? QStringLiteral("Failed to Save Record.")
                               : QStringLiteral("Failed to Save Record.\n") + english);
    // The language is set and messages reloaded before describe is called again for the Chinese
    // text.
    data::program().Language = QStringLiteral("CHINESE");
    ui::fsb_Message();
    QCOMPARE(settlement::describe(f, yen),
             chinese.isEmpty() ? QStringLiteral("儲存記錄失敗") : QStringLiteral("儲存記錄失敗\n") + chinese);
}

void tst_PaymentMessages::duplicateLineWhenChosen() {
    // Rows are numbered from 1; the third row is still empty.
    const QStringList listed{"ST000001-1", "ST000001-2", ""};
    QCOMPARE(settlement::DuplicateLineMessage(listed, 3, "st000001-2"),
             QStringLiteral("The line has already been added. Please select another one."));
    // A row that picks the value it already holds is not compared with itself.
    QVERIFY(settlement::DuplicateLineMessage(listed, 2, "ST000001-2").isEmpty());
    QVERIFY(settlement::DuplicateLineMessage(listed, 3, "ST000001-3").isEmpty());
    // No reload here: the Chinese warning comes back with only the language set.
    data::program().Language = QStringLiteral("CHINESE");
    QCOMPARE(settlement::DuplicateLineMessage(listed, 3, "ST000001-1"), QStringLiteral("此付款項目經已加入,請選擇其他"));
}

QTEST_GUILESS_MAIN(tst_PaymentMessages)
#include "tst_PaymentMessages.moc"
