#pragma once

#include "data/Money.h"

#include <QList>
#include <QString>

namespace data {
class Database;
}

namespace trading {

// One portion of a document's payment schedule as values: the schedule grid's columns 1 to 4,
// and the stored sequence number the portion was loaded from, which the grid must keep per row.
struct SchedulePortion {
    QString remark;      // column 1
    data::Money percent; // column 2
    data::Money amount;  // column 3, four decimals; shown and stored as toString()
    QString paid;        // column 4: "Y" paid, "N" open, empty until first computed
    QString storedSeqNo; // TPA_SEQ_NO as loaded; empty for a portion added since
};
using SchedulePortions = QList<SchedulePortion>;

// A new document's schedule: one portion "Full Payment", 100 %, amount and flag not yet computed.
SchedulePortions NewSchedule();

// Each amount := net x (percent / 100) in double precision, rounded to four decimals; a flag other
// than "Y" becomes "N". The percentages need not add up to 100; when they do, the portions before
// the last are rounded to cents and the last takes the remainder, so they add up to net. False, with the portions left as
// they were and *failedRow naming the first offender (from 1), when an amount leaves the range.
bool RecalcSchedule(data::Money netTotal, SchedulePortions& portions, int* failedRow = nullptr);

// What Remove does with row `row` (from 1): the first row is never removed (and neither is a
// lone row); a paid portion is refused with MsgPaymentMade.
enum class RemoveVerdict { Remove, Ignore, PaymentMade };
RemoveVerdict CanRemovePortion(const SchedulePortions& portions, int row);

// ---- Stored schedule, inside the caller's transaction ----

// The document's stored portions in the order the editor loads them (TPA_SEQ_NO as text).
SchedulePortions LoadSchedule(const QString& documentCode, data::Database* db = nullptr);

// Whether any stored portion of the document is paid: delete refuses it with MsgPaymentMade.
// Read inside the delete's transaction it also sees payments another copy made since the load.
bool HasPaidPortion(const QString& documentCode, data::Database* db = nullptr);

struct ScheduleSaveResult {
    bool ok = true;
    QString messageName; // "MsgPaymentMade" when a stored paid portion is missing from the portions
    QString storedSeqNo; // that portion's stored sequence number
};

// Replaces the document's stored portions by `portions`, numbered "1", "2", ... in order. A portion
// loaded from a stored paid one keeps its paid flag, payment code and position, whatever the grid
// shows (the stored rows are read in the transaction, so a payment saved meanwhile is kept too);
// any other portion is stored open ("N", or null while never computed). Refused with
// MsgPaymentMade, changing nothing, when a stored paid portion is not among `portions`.
ScheduleSaveResult SaveSchedule(const QString& documentCode, const SchedulePortions& portions,
                                data::Database* db = nullptr);

} // namespace trading
