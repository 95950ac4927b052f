#pragma once

#include "data/Database.h"
#include "widgets/TextInput.h"

#include <QString>

namespace ui {

// The messages several windows show, loaded in one language at a time.
struct MessageTexts {
    QString MsgConfirmDelete;
    QString MsgCallHelp;
    QString MsgWrongCodeLength;
    QString MsgSaveOk;
    QString MsgDeleteOk;
    QString MsgSaveFailed;
    QString MsgDeleteFailed;
    QString MsgWrongPassword;
    QString MsgWrongUserId;
    QString MsgEnterUserId;
    QString MsgEnterPassword;
    QString MsgConfirmPassword;
    QString MsgDeleteReferenced;
    QString MsgCodeMissing;
    QString MsgSaveDuplicate;
    QString MsgSaveDuplicateOrInUse;
    QString MsgEnterOldPassword;
    QString MsgEnterNewPassword;
    QString MsgOldPasswordWrong;
    QString MsgConfirmNewPasswordFailed;
    QString MsgPasswordSame;
    QString MsgPasswordChanged;
    QString MsgPasswordChangeFailed;
    QString MsgEnterValidDate;
    QString MsgAddPaymentItems;
    QString MsgSelectCustomer;
    QString MsgEnterCategory;
    QString MsgSafeQtyNumeric;
    QString MsgUnitPriceNumeric;
    QString MsgProductAlreadyAdded;
    QString MsgBalanceNotEnough;
    QString MsgBalanceNotEnoughToModify;
    QString MsgPaymentMade;
    QString MsgAddProductItems;
    QString MsgShipmentNumeric;
    QString MsgNotSavedCloseAnyway;
    // Not among the original's texts: a save refused because another copy changed, removed or
    // numbered the record meanwhile, and a data file locked by another copy for too long.
    QString MsgRecordChanged;
    // A new record's number was stored by another copy first: %1 the taken number, %2 the one
    // the next save uses.
    QString MsgNumberTaken;
    // Beside a stored choice that its list no longer holds.
    QString NoLongerListed;
    QString MsgDataFileBusy;
    // The data file refused a write (disk full, I/O error, read-only...): %1 is the reason.
    QString MsgDataFileNotWritten;
    QString ReasonIoError;
    QString ReasonDiskFull;
    QString ReasonReadOnly;
    QString ReasonCannotOpen;
    QString ReasonDamaged;
    // The line under "Please enter valid date.": %1 the short date form, %2 today in it.
    QString DateExpected;
    // The line under a refused stock movement: %1 product code, %2 its name, %3 warehouse, %4
    // the quantity on hand.
    QString StockOnHand;
    // The line under a refused delete of a record still used elsewhere: %1 what uses it.
    QString StillUsedBy;
    // The save refused by another user's change: the buttons, and the informative lines.
    QString KeepMine;
    QString Reload;
    QString ConflictField;   // %1 caption, %2 loaded, %3 now, %4 yours
    QString ConflictAdded;   // %1 section, %2 row
    QString ConflictRemoved; // %1 section, %2 row
    QString Empty;
};

// The texts in the current language; empty until the first login attempt loads them.
const MessageTexts& messages();
// Loads the texts in program().Language: Chinese for "CHINESE", English otherwise.
void fsb_Message();
MessageTexts englishMessages();
MessageTexts chineseMessages();
// Why a box or cell refused a key, in Chinese (the English texts live with the inputs).
widgets::InputNoticeTexts chineseInputNotices();

// What the user is told of a file fault (the data file busy, or not written and why), in the
// current language; empty for a fault that is not one.
QString describe(const data::EngineFault& fault);
// A message and, when there is one, a second line saying more.
QString withLine(const QString& message, const QString& line);
// "Please enter valid date." with the form a date is typed in.
QString invalidDateMessage();

// What still uses the record of `table` keyed `code` (the rows whose references keep it from
// being deleted), as "It is still used by document lines (2), stock rows (1)."; empty when
// nothing does. Tables in `besides` hold the record's own rows, which go with it, and are left out.
QString stillUsedBy(const QString& table, const QString& code, const QStringList& besides = {});

// Shows describe(fault).
void reportFileFault(const data::EngineFault& fault);
// After a refused write on the program's connection: shows the file fault behind it, if it was
// one, and tells whether it did (the caller explains any other refusal itself).
bool reportLastFileFault();

} // namespace ui
