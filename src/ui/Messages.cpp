/*
 * Keeps the program's user-facing texts in one language at a time and turns data-file faults, date
 * errors and record uses into sentences. fsb_Message picks the Chinese or English set by
 * program().isChinese(), stores it in a file-level variable that messages() hands out by
 * reference, and switches the widgets' input-notice texts to match. Until fsb_Message runs, every
 * text is empty, so describe, invalidDateMessage, stillUsedBy and the report functions show blank
 * messages if called earlier. The report functions pass describe's text to the prompt service.
 */
#include "ui/Messages.h"

#include "data/ProgramValues.h"
#include "data/RecordUses.h"
#include "ui/Prompt.h"
#include "widgets/TextInput.h"

#include <QDate>
#include <cstring>

namespace ui {

namespace {

// The one set every caller shares. fsb_Message replaces it whole, so a reference taken from
// messages() before a reload shows the new language afterwards.
MessageTexts g_messages;

} // namespace

// Builds a fresh set on each call. Texts with %1 to %4 are completed by their callers through
// QString::arg, so a translation must keep the same placeholders.
MessageTexts englishMessages() {
    MessageTexts m;
    m.MsgConfirmDelete = QStringLiteral("Are you sure to delete current record?");
    m.MsgCallHelp = QStringLiteral("Please Call For Technical Help.");
    m.MsgWrongCodeLength = QStringLiteral("Wrong Code Length. Please Enter Again.");
    m.MsgSaveOk = QStringLiteral("Save Record(s) Sucessfully.");
    m.MsgDeleteOk = QStringLiteral("Delete Record(s) Sucessfully.");
    m.MsgSaveFailed = QStringLiteral("Failed to Save Record.");
    m.MsgDeleteFailed = QStringLiteral("Failed to Delete Record.");
    m.MsgWrongPassword = QStringLiteral("Wrong password. Please try again.");
    m.MsgWrongUserId = QStringLiteral("Wrong User ID. Please try again.");
    m.MsgEnterUserId = QStringLiteral("Please enter User ID.");
    m.MsgEnterPassword = QStringLiteral("Please enter password.");
    m.MsgConfirmPassword = QStringLiteral("Please confirm Password.");
    m.MsgDeleteReferenced =
        QStringLiteral("Failed to delete record. The record may be still referenced by other records.");
    m.MsgCodeMissing = QStringLiteral("Code Missing.");
    m.MsgSaveDuplicate = QStringLiteral("Failed to save record. The record may be duplicated.");
    m.MsgSaveDuplicateOrInUse =
        QStringLiteral("Failed to save record. The record may be duplicated or in use.");
    m.MsgEnterOldPassword = QStringLiteral("Please enter your old password.");
    m.MsgEnterNewPassword = QStringLiteral("Please enter your new password.");
    m.MsgOldPasswordWrong = QStringLiteral("Old password is not correct. Please try again.");
    m.MsgConfirmNewPasswordFailed = QStringLiteral("Failed to confirm new password. Please try again.");
    m.MsgPasswordSame = QStringLiteral("Old and new passwords are the same. No change was made.");
    m.MsgPasswordChanged = QStringLiteral("Change password successfully.");
    m.MsgPasswordChangeFailed = QStringLiteral("Change password failed.");
    m.MsgEnterValidDate = QStringLiteral("Please enter valid date.");
    m.MsgAddPaymentItems = QStringLiteral("Please Add Payment Items.");
    m.MsgSelectCustomer = QStringLiteral("Please select Customer first.");
    m.MsgEnterCategory = QStringLiteral("Please enter Category first.");
    m.MsgSafeQtyNumeric = QStringLiteral("Safe Qty must be numeric.");
    m.MsgUnitPriceNumeric = QStringLiteral("Unit Price must be numeric.");
    m.MsgProductAlreadyAdded =
        QStringLiteral("The product has already been added. Please select another one.");
    m.MsgBalanceNotEnough = QStringLiteral("Current balance is not enough.");
    m.MsgBalanceNotEnoughToModify = QStringLiteral("Current balance is not enough to modify.");
    m.MsgPaymentMade = QStringLiteral("Cannot delete record since payment has been made.");
    m.MsgAddProductItems = QStringLiteral("Please Add Product Items.");
    m.MsgShipmentNumeric = QStringLiteral("Shipment Charge must be numeric.");
    m.MsgNotSavedCloseAnyway = QStringLiteral("Record has not been saved. Close anyway?");
    m.MsgRecordChanged = QStringLiteral("The record has been changed by another user. Please find it again.");
    m.MsgNumberTaken = QStringLiteral("Number %1 has been taken by another copy of the program. The record "
                                      "will be saved as %2 when you save it again.");
    m.NoLongerListed = QStringLiteral("No longer listed");
    m.MsgDataFileBusy = QStringLiteral(
        "The data file is busy in another copy of the program. Nothing was saved; please try again.");
    m.MsgDataFileNotWritten = QStringLiteral(
        "The data file could not be written: %1. Nothing was saved; please try again once the cause is removed.");
    m.ReasonIoError = QStringLiteral("the disk reported an input/output error");
    m.ReasonDiskFull = QStringLiteral("the disk is full");
    m.ReasonReadOnly = QStringLiteral("the file or its folder is read-only");
    m.ReasonCannotOpen = QStringLiteral("the file or its folder cannot be reached");
    m.ReasonDamaged = QStringLiteral("the file is damaged");
    m.DateExpected = QStringLiteral("Dates are typed as %1, for example %2.");
    m.StockOnHand = QStringLiteral("Product %1 %2 in warehouse %3: %4 on hand.");
    m.StillUsedBy = QStringLiteral("It is still used by %1.");
    m.KeepMine = QStringLiteral("Keep Mine");
    m.Reload = QStringLiteral("Reload");
    m.ConflictField = QStringLiteral("%1: loaded %2, now %3, yours %4");
    m.ConflictAdded = QStringLiteral("%1: added %2");
    m.ConflictRemoved = QStringLiteral("%1: removed %2");
    m.Empty = QStringLiteral("(empty)");
    return m;
}

// The Chinese counterpart of englishMessages, field for field. Placeholders keep the same numbers
// and meanings as the English texts, because callers fill both sets the same way.
MessageTexts chineseMessages() {
    MessageTexts m;
    m.MsgConfirmDelete = QStringLiteral("確定刪除此記錄?");
    m.MsgCallHelp = QStringLiteral("請尋求技術支援");
    m.MsgWrongCodeLength = QStringLiteral("編號長度不合");
    m.MsgSaveOk = QStringLiteral("成功儲存記錄");
    m.MsgDeleteOk = QStringLiteral("成功刪除記錄");
    m.MsgSaveFailed = QStringLiteral("儲存記錄失敗");
    m.MsgDeleteFailed = QStringLiteral("刪除記錄失敗");
    m.MsgWrongPassword = QStringLiteral("密碼不正確");
    m.MsgWrongUserId = QStringLiteral("使用者編號不正確");
    m.MsgEnterUserId = QStringLiteral("請輸入使用者編號");
    m.MsgEnterPassword = QStringLiteral("請輸入密碼");
    m.MsgConfirmPassword = QStringLiteral("請確認密碼");
    m.MsgDeleteReferenced = QStringLiteral("刪除記錄失敗,可能與其他記錄相聯");
    m.MsgCodeMissing = QStringLiteral("欠缺編號");
    m.MsgSaveDuplicate = QStringLiteral("儲存記錄失敗,記錄可能重複");
    m.MsgSaveDuplicateOrInUse =
        QStringLiteral("Failed to save record. The record may be duplicated or in use");
    m.MsgEnterOldPassword = QStringLiteral("請輸入舊密碼");
    m.MsgEnterNewPassword = QStringLiteral("請輸入新密碼");
    m.MsgOldPasswordWrong = QStringLiteral("舊密碼不正確");
    m.MsgConfirmNewPasswordFailed = QStringLiteral("確認新密碼失敗,請重試");
    m.MsgPasswordSame = QStringLiteral("新舊密碼相同,更改密碼失敗");
    m.MsgPasswordChanged = QStringLiteral("成功更改密碼");
    m.MsgPasswordChangeFailed = QStringLiteral("更改密碼失敗");
    m.MsgEnterValidDate = QStringLiteral("請輸入有效之日期");
    m.MsgAddPaymentItems = QStringLiteral("請輸入有效之付帳條款");
    m.MsgSelectCustomer = QStringLiteral("請先選擇客戶");
    m.MsgEnterCategory = QStringLiteral("請先選擇類別");
    m.MsgSafeQtyNumeric = QStringLiteral("安全量必須是數字");
    m.MsgUnitPriceNumeric = QStringLiteral("單價必須是數字");
    m.MsgProductAlreadyAdded = QStringLiteral("此貨品經已輸入,請選擇其他");
    m.MsgBalanceNotEnough = QStringLiteral("貨品存量不足");
    m.MsgBalanceNotEnoughToModify = QStringLiteral("存量不足,貨品數量不能更改");
    m.MsgPaymentMade = QStringLiteral("經已付帳,記錄不能刪除");
    m.MsgAddProductItems = QStringLiteral("請輸入貨品");
    m.MsgShipmentNumeric = QStringLiteral("運輸費用必須是數字\"");
    m.MsgNotSavedCloseAnyway = QStringLiteral("記錄尚未儲存,確定關閉?");
    m.MsgRecordChanged = QStringLiteral("記錄已被其他使用者更改,請重新尋找");
    m.MsgNumberTaken = QStringLiteral("編號 %1 已被另一程式副本使用,再次存儲時記錄將以編號 %2 存儲");
    m.NoLongerListed = QStringLiteral("已不在清單中");
    m.MsgDataFileBusy = QStringLiteral("資料檔正被其他程式使用,未有儲存任何資料,請稍後再試");
    m.MsgDataFileNotWritten = QStringLiteral("無法寫入資料檔:%1。未有儲存任何資料,請排除原因後再試");
    m.ReasonIoError = QStringLiteral("磁碟讀寫錯誤");
    m.ReasonDiskFull = QStringLiteral("磁碟已滿");
    m.ReasonReadOnly = QStringLiteral("檔案或其資料夾唯讀");
    m.ReasonCannotOpen = QStringLiteral("無法存取檔案或其資料夾");
    m.ReasonDamaged = QStringLiteral("檔案已損壞");
    m.DateExpected = QStringLiteral("日期格式為 %1,例如 %2");
    m.StockOnHand = QStringLiteral("貨品 %1 %2 於貨倉 %3:現存 %4");
    m.StillUsedBy = QStringLiteral("仍被%1使用");
    m.KeepMine = QStringLiteral("保留我的");
    m.Reload = QStringLiteral("重新載入");
    m.ConflictField = QStringLiteral("%1:載入時 %2,現在 %3,你的 %4");
    m.ConflictAdded = QStringLiteral("%1:新增 %2");
    m.ConflictRemoved = QStringLiteral("%1:移除 %2");
    m.Empty = QStringLiteral("(空白)");
    return m;
}

const MessageTexts& messages() {
    return g_messages;
}

// Checks busy before disk, so a busy fault gets the busy text whatever its disk field holds. A
// fault that is neither busy nor disk yields an empty string, and reportFileFault would then show
// an empty box. A disk kind not listed below falls to the I/O-error reason.
QString describe(const data::EngineFault& fault) {
    const MessageTexts& m = messages();
    using Disk = data::EngineFault::Disk;
    // Busy means another copy holds the lock; nothing about the disk applies.
    if (fault.isBusy())
        return m.MsgDataFileBusy;
    if (!fault.isDisk())
        return {};
    QString reason;
    switch (fault.disk) {
    case Disk::Full:
        reason = m.ReasonDiskFull;
        break;
    case Disk::ReadOnly:
        reason = m.ReasonReadOnly;
        break;
    case Disk::CannotOpen:
        reason = m.ReasonCannotOpen;
        break;
    case Disk::Damaged:
        reason = m.ReasonDamaged;
        break;
    // Covers the I/O-error kind and any disk kind added later.
    default:
        reason = m.ReasonIoError;
        break;
    }
    // The system's own words help whoever mends the cause.
    if (fault.systemError != 0)
        reason += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(fault.systemError)));
    // For example, Disk::Full with systemError 0 gives "The data file could not be written: the
    // disk is full. Nothing was saved; ...". With a nonzero systemError, the C library's text for
    // that number follows the reason in parentheses.
    return m.MsgDataFileNotWritten.arg(reason);
}

// An empty second line returns the message untouched, with no trailing newline, so callers can
// pass stillUsedBy's or describe's possibly empty result straight in.
QString withLine(const QString& message, const QString& line) {
    return line.isEmpty() ? message : message + u'\n' + line;
}

// Takes the date form from the program values. For example, the form "dd/MM/yyyy" is shown as
// "dd/mm/yyyy", followed by today's date written in that form.
QString invalidDateMessage() {
    const QString form = data::program().DateFormat;
    return messages().MsgEnterValidDate + u'\n' +
           messages().DateExpected.arg(form.toLower(), QDate::currentDate().toString(form));
}

// Each use that data::UsesOf reports becomes "name (rows)". A table found in the list below gets
// the user's word for it; any other table keeps its raw name. The pieces are joined with "、" in
// Chinese and ", " in English.
QString stillUsedBy(const QString& table, const QString& code, const QStringList& besides) {
    // The user's words for the rows that can hold a reference.
    struct Words {
        const char* table;
        const char* english;
        const char* chinese;
    };
    // The literals are read as UTF-8, hence fromUtf8 below. A table appears at most once here, so
    // the scan finds at most one match.
    static const Words words[] = {
        {"TRANS_MASTER", "documents", "單據"},           {"TRANS_ITEM", "document lines", "單據貨品"},
        {"TRANS_PAYMENT_ITEM", "payment schedules", "付款安排"}, {"PAYMENT_MASTER", "payments", "帳目"},
        {"CURRENT_BALANCE", "stock rows", "存貨記錄"},     {"PEOPLE", "contacts", "聯絡人"},
        {"PRODUCT", "products", "貨品"},                  {"COMPANY", "companies", "公司"},
    };
    const bool chinese = data::program().isChinese();
    QStringList uses;
    for (const data::RecordUse& use : data::UsesOf(table, code, besides)) {
        QString name = use.table;
        for (const Words& w : words)
            if (use.table == QLatin1String(w.table))
                name = QString::fromUtf8(chinese ? w.chinese : w.english);
        // For example, a TRANS_ITEM use with 2 rows and a CURRENT_BALANCE use with 1 row give, in
        // Chinese, "仍被單據貨品 (2)、存貨記錄 (1)使用".
        uses << QStringLiteral("%1 (%2)").arg(name).arg(use.rows);
    }
    // No uses gives an empty string, so withLine adds no second line beneath the delete refusal.
    if (uses.isEmpty())
        return {};
    return messages().StillUsedBy.arg(uses.join(chinese ? QStringLiteral("、") : QStringLiteral(", ")));
}

// Shows whatever describe returns, including an empty text for a fault that is neither busy nor
// disk.
void reportFileFault(const data::EngineFault& fault) {
    prompt().ok(describe(fault));
}

// Shows nothing and returns false when the program has no database connection or its last fault is
// not a file fault. The caller then words the refusal itself.
bool reportLastFileFault() {
    const data::Database* db = data::program().Db.get();
    // The null check comes first, so lastFault is read only on a live connection.
    if (!db || !db->lastFault().isFileFault())
        return false;
    reportFileFault(db->lastFault());
    return true;
}

// The English counterparts come from the widgets. %1 and %2 are filled by the inputs with the
// digit count, the bounds or the length limit.
widgets::InputNoticeTexts chineseInputNotices() {
    widgets::InputNoticeTexts texts;
    texts.wholeNumber = QStringLiteral("此處只可輸入整數。");
    texts.number = QStringLiteral("此處只可輸入數字,小數點用「.」。");
    texts.decimals = QStringLiteral("此處最多可輸入%1位小數。");
    texts.range = QStringLiteral("數值必須介乎%1至%2之間。");
    texts.limit = QStringLiteral("此處最多可輸入%1個字元。");
    return texts;
}

// Must run before any text is read, because messages() is empty until then. Running it again after
// the language changes swaps both the message set and the input notices together.
void fsb_Message() {
    const bool chinese = data::program().isChinese();
    g_messages = chinese ? chineseMessages() : englishMessages();
    widgets::setInputNoticeTexts(chinese ? chineseInputNotices() : widgets::englishInputNotices());
}

} // namespace ui
