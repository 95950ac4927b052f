/*
 * Builds user-facing texts for the document editors. The line and amount messages choose English
 * or Chinese on each call and fill in the line number or code. Posting, OnHand and describe reuse
 * the shared ui::messages() texts. describe maps a documents::Failure reason to one of these. For
 * a stock balance refusal it rebuilds a PostingResult, so that Posting gives the refusal and
 * OnHand adds the stock currently held.
 */
#include "trading/DocumentMessages.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "ui/Messages.h"

namespace trading::messages {

namespace {

// The language is checked on every call, not cached, so a change of setting shows in the next
// message. Both literals are read as UTF-8.
QString pick(const char* english, const char* chinese) {
    return data::program().isChinese() ? QString::fromUtf8(chinese) : QString::fromUtf8(english);
}

} // namespace

QString LineOutOfRange(int line) {
    return pick("Line %1: the quantity, price or discount is out of range.",
                "第%1行:數量、單價或折扣超出範圍")
        .arg(line);
}

QString DiscountOutOfRange(int line) {
    return pick("Line %1: the discount is a percentage and must be between 0 and 100.",
                "第%1行:折扣為百分比,必須介乎0至100之間")
        .arg(line);
}

QString AmountOutOfRange(int line) {
    return pick("Line %1: the amount is too large to be computed. Please reduce the quantity or price.",
                "第%1行:金額過大,無法計算,請減少數量或單價")
        .arg(line);
}

QString TotalOutOfRange() {
    return pick("The total is too large to be computed. Please reduce the amounts.",
                "總計過大,無法計算,請減少金額");
}

QString PortionOutOfRange(int row) {
    return pick("Payment schedule line %1: the amount is too large to be computed.",
                "付款安排第%1行:金額過大,無法計算")
        .arg(row);
}

QString ProductGone(int line, const QString& code) {
    return pick("Line %1: product %2 no longer exists. Please select another one.",
                "第%1行:貨品%2已不存在,請選擇其他")
        .arg(line)
        .arg(code);
}

QString WarehouseGone(int line, const QString& code) {
    return pick("Line %1: warehouse %2 no longer exists. Please select the product again.",
                "第%1行:貨倉%2已不存在,請重新選擇貨品")
        .arg(line)
        .arg(code);
}

QString Posting(const documents::PostingResult& result) {
    const ui::MessageTexts& m = ui::messages();
    switch (result.failure) {
    case documents::PostingResult::Failure::None:
        return {};
    case documents::PostingResult::Failure::BalanceNotEnough:
        return m.MsgBalanceNotEnough;
    case documents::PostingResult::Failure::BalanceNotEnoughToModify:
        return m.MsgBalanceNotEnoughToModify;
    // Any other failure shows the technical text the posting carried.
    default:
        return result.technicalText;
    }
}

QString OnHand(const documents::PostingResult& result) {
    using Failure = documents::PostingResult::Failure;
    if (result.failure != Failure::BalanceNotEnough && result.failure != Failure::BalanceNotEnoughToModify)
        return {};
    const data::Cursor name = data::RunQuery(
        QStringLiteral("select PRO_DESC from PRODUCT where PRO_CODE = %1").arg(data::SqlText(result.productCode)));
    const data::Cursor held =
        data::RunQuery(QStringLiteral("select CBA_QTY from CURRENT_BALANCE where PRO_CODE = %1 and WAR_CODE = %2")
                           .arg(data::SqlText(result.productCode), data::SqlText(result.warehouseCode)));
    // A product missing from PRODUCT gets an empty name. A product and warehouse pair with no
    // CURRENT_BALANCE row reads as 0 held.
    return ui::messages().StockOnHand.arg(result.productCode, name.eof() ? QString() : name.field(0).toString(),
                                          result.warehouseCode,
                                          held.eof() ? QStringLiteral("0") : data::FieldValue(held.field(0), u'n'));
}

QString describe(const documents::Failure& failure) {
    using documents::Reason;
    const ui::MessageTexts& m = ui::messages();
    switch (failure.reason) {
    // A record changed and a record missing share one message.
    case Reason::Changed:
    case Reason::Missing:
        return m.MsgRecordChanged;
    case Reason::PaymentMade:
        return m.MsgPaymentMade;
    case Reason::PartyMissing:
        return m.MsgSelectCustomer;
    case Reason::ProductMissing:
        return ProductGone(failure.line, failure.code);
    case Reason::WarehouseMissing:
        return WarehouseGone(failure.line, failure.code);
    case Reason::CannotPost:
        return failure.text;
    case Reason::BalanceNotEnough:
    case Reason::BalanceNotEnoughToModify: {
        documents::PostingResult posting;
        posting.failure = failure.reason == Reason::BalanceNotEnough
                              ? documents::PostingResult::Failure::BalanceNotEnough
                              : documents::PostingResult::Failure::BalanceNotEnoughToModify;
        posting.productCode = failure.code;
        posting.warehouseCode = failure.warehouse;
        // withLine joins the refusal text with the stock-on-hand line, built from the failure's
        // product and warehouse codes.
        return ui::withLine(Posting(posting), OnHand(posting));
    }
    // These reasons leave the switch and return an empty text.
    case Reason::NumberTaken:
    case Reason::Refused:
        break;
    }
    return {};
}

} // namespace trading::messages
