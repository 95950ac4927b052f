/*
 * Turns a failure into the message the user reads, filling in its subject, detail or engine text
 * as each reason carries them. Most messages come in English or Chinese by the program's language;
 * the unknown-report and not-a-statement messages are English only, and Busy takes its text from
 * the shared message table.
 */
#include "printing/ReportFailure.h"

#include "data/ProgramValues.h"
#include "ui/Messages.h"

namespace printing {

namespace {

// Both texts are UTF-8 literals, and the language is checked at each call.
QString pick(const char* english, const char* chinese) {
    return QString::fromUtf8(data::program().isChinese() ? chinese : english);
}

} // namespace

QString describe(const ReportFailure& f) {
    using R = ReportFailure::Reason;
    switch (f.reason) {
    case R::Parameter:
        return f.detail;
    case R::UnknownReport:
        return QStringLiteral("%1 is not a report.").arg(f.subject);
    case R::NotAStatement:
        return QStringLiteral("%1 is not a monthly statement.").arg(f.subject);
    case R::NoFolder:
        return pick("The folder %1 does not exist.", "資料夾 %1 不存在").arg(f.subject);
    case R::NotOpen:
        return pick("The data file is not open.", "資料檔未開啟");
    case R::SaveInProgress:
        return pick("The report cannot be prepared while a save is in progress.", "儲存進行中,無法準備報表");
    case R::Busy:
        return ui::messages().MsgDataFileBusy;
    case R::ReportRefused:
        // The engine's text follows the translated prefix untouched.
        return pick("The report cannot be prepared: ", "無法準備報表:") + f.engine;
    case R::DocumentRefused:
        return pick("The document cannot be printed: ", "無法列印單據:") + f.engine;
    case R::DocumentMissing:
        return pick("Document %1 was not found. It may have been deleted by another user.",
                    "找不到單據 %1,可能已被其他使用者刪除。")
            .arg(f.subject);
    case R::WrongDocument:
        return pick("Document %1 cannot be printed here.", "單據 %1 不能在此列印。").arg(f.subject);
    case R::NoParty:
        return pick("Document %1 has no customer or vendor and cannot be printed. Choose the party and save "
                    "it first.",
                    "單據 %1 沒有客戶或商戶,無法列印。請先選擇並儲存。")
            .arg(f.subject);
    case R::NoLines:
        return pick("Document %1 has no item lines to print.", "單據 %1 沒有可列印的貨品項目。").arg(f.subject);
    case R::PortionMissing:
        // The detail is trimmed before it fills %1: %1 is the portion and %2 the document in both
        // languages, though the Chinese text names the document first.
        return pick("Portion %1 of document %2 is not stored. Save the document, then print its invoice.",
                    "單據 %2 的付款項目 %1 尚未儲存,請先儲存單據再列印。")
            .arg(f.detail.trimmed(), f.subject);
    case R::ReceiptRefused:
        return pick("The receipt cannot be printed: ", "無法列印收據:") + f.engine;
    case R::PaymentMissing:
        return pick("Payment %1 was not found. It may have been deleted by another user.",
                    "找不到帳目 %1,可能已被其他使用者刪除。")
            .arg(f.subject);
    case R::PaymentNoParty:
        return pick("Payment %1 has no customer and cannot be printed.", "帳目 %1 沒有客戶,無法列印。")
            .arg(f.subject);
    case R::NothingSettled:
        return pick("Payment %1 settles no schedule lines; there is nothing to print.",
                    "帳目 %1 沒有已結算的項目,沒有可列印的內容。")
            .arg(f.subject);
    case R::WriteFailed:
        return f.engine;
    }
    // Reached only for a reason value outside the enumerators; the engine text is then all there
    // is to show.
    return f.engine;
}

} // namespace printing
