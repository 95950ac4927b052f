/*
 * Turns a PaymentFailure into text in the program's current language. describeDetail picks one
 * sentence per reason and fills in the row number, the schedule reference, the holding payment or
 * the currency description. describe places that sentence under the generic failed-save message
 * through ui::withLine. DuplicateLineMessage gives its warning only when ListedElsewhere finds
 * another row of the list holding the chosen reference.
 */
#include "settlement/PaymentMessages.h"

#include "data/ProgramValues.h"
#include "ui/Messages.h"

namespace settlement {

using Reason = documents::PaymentFailure::Reason;

namespace {

// The language is checked on every call, so each message follows the program's current setting.
QString inLanguage(const QString& english, const QString& chinese) {
    return data::program().isChinese() ? chinese : english;
}

} // namespace

QString describeDetail(const documents::PaymentFailure& f, const QString& currency) {
    const QString& ref = f.reference;
    switch (f.reason) {
    // Only this reason names the row number (f.line); the other schedule-line reasons name
    // f.reference instead.
    case Reason::NoReference:
        return inLanguage(QStringLiteral("Row %1 names no schedule line.").arg(f.line),
                          QStringLiteral("第 %1 行沒有付款項目").arg(f.line));
    case Reason::ListedTwice:
        return inLanguage(QStringLiteral("Schedule line %1 is listed twice.").arg(ref),
                          QStringLiteral("付款項目 %1 重複列出").arg(ref));
    case Reason::NoSuchPortion:
        return inLanguage(QStringLiteral("Schedule line %1 does not exist.").arg(ref),
                          QStringLiteral("付款項目 %1 不存在").arg(ref));
    case Reason::NotSettled:
        return inLanguage(QStringLiteral("Schedule line %1 could not be settled.").arg(ref),
                          QStringLiteral("付款項目 %1 未能結算").arg(ref));
    case Reason::HeldByAnother:
        return inLanguage(
            QStringLiteral("Schedule line %1 is already settled by payment %2.").arg(ref, f.holder),
            QStringLiteral("付款項目 %1 已由帳目 %2 結算").arg(ref, f.holder));
    case Reason::NothingToRelease:
        return inLanguage(QStringLiteral("Payment %1 holds no schedule line to release.").arg(ref),
                          QStringLiteral("帳目 %1 沒有可釋放的付款項目").arg(ref));
    case Reason::NoCurrency:
        // The currency argument is used only by the rate and currency-state reasons; here no
        // currency was chosen, so there is none to name.
        return inLanguage(QStringLiteral("Please choose the payment's currency."), QStringLiteral("請選擇貨幣"));
    case Reason::ZeroRate:
        return inLanguage(QStringLiteral("The rate of currency %1 is 0.").arg(currency),
                          QStringLiteral("貨幣 %1 的匯率為 0").arg(currency));
    case Reason::OutOfRange:
        return inLanguage(QStringLiteral("The total is too large."), QStringLiteral("總額過大"));
    case Reason::CurrencyGone:
        return inLanguage(QStringLiteral("Currency %1 no longer exists.").arg(currency),
                          QStringLiteral("貨幣 %1 已不存在").arg(currency));
    case Reason::CurrencyChanged:
        return inLanguage(QStringLiteral("Currency %1 was changed or removed by another user.").arg(currency),
                          QStringLiteral("貨幣 %1 已被其他使用者更改或刪除").arg(currency));
    // These three reasons have no detail of their own, so describeDetail returns empty for them
    // and the failed-save line stands alone.
    case Reason::Refused:
    case Reason::NotFound:
    case Reason::StampMoved:
        break;
    }
    return {};
}

QString describe(const documents::PaymentFailure& f, const QString& currency) {
    return ui::withLine(ui::messages().MsgSaveFailed, describeDetail(f, currency));
}

QString DuplicateLineMessage(const QStringList& listed, int row, const QString& reference) {
    // A result of zero means no other row of listed holds the same portion, so the reference may
    // be chosen.
    if (documents::ListedElsewhere(listed, row, reference) == 0)
        return {};
    return inLanguage(QStringLiteral("The line has already been added. Please select another one."),
                      QStringLiteral("此付款項目經已加入,請選擇其他"));
}

} // namespace settlement
