#pragma once

#include "data/Money.h"
#include "documents/Failure.h"

#include <QList>
#include <QSet>
#include <QString>

namespace data {
class Database;
}

// A document's payment schedule (TRANS_PAYMENT_ITEM): its portions as values, how their amounts
// follow the net total, and the stored portions. Besides the payment service this is the only
// code that writes the table.
namespace documents {

// One portion: remark, percent, amount, paid flag, and the stored sequence number the portion
// was loaded from, by which a paid portion keeps its payment link.
struct SchedulePortion {
    QString remark;
    data::Money percent;
    data::Money amount;  // four decimals; shown and stored as toString()
    QString paid;        // "Y" paid, "N" open, empty until first computed
    QString storedSeqNo; // TPA_SEQ_NO as loaded; empty for a portion added since
};
using SchedulePortions = QList<SchedulePortion>;

// A new document's schedule: one portion "Full Payment", 100 %, amount and flag not yet computed.
SchedulePortions NewSchedule();

// Each amount := net x (percent / 100) in double precision, rounded to four decimals; a flag other
// than "Y" becomes "N". The percentages need not add up to 100; when they do, the portions before
// the last are rounded to cents and the last takes the remainder, so they add up to net. False,
// with the portions left as they were and *failedRow naming the first offender (from 1), when an
// amount leaves the range.
bool RecalcSchedule(data::Money netTotal, SchedulePortions& portions, int* failedRow = nullptr);

// What Remove does with row `row` (from 1): the first row is never removed (and neither is a
// lone row); a paid portion is refused.
enum class RemoveVerdict { Remove, Ignore, PaymentMade };
RemoveVerdict CanRemovePortion(const SchedulePortions& portions, int row);

// ---- Stored schedule, inside the caller's transaction ----

// The document's stored portions in the order the editor loads them (TPA_SEQ_NO as text).
Read<SchedulePortions> loadSchedule(const QString& documentCode, data::Database* db = nullptr);
// The stored sequence numbers of the document's paid portions.
Read<QSet<QString>> paidPortions(const QString& documentCode, data::Database* db = nullptr);

// Replaces the document's stored portions by `portions`, numbered "1", "2", ... in order. A portion
// loaded from a stored paid one keeps its paid flag, payment code and position, whatever it shows
// (the stored rows are read in the transaction, so a payment saved meanwhile is kept too); any
// other portion is stored open ("N", or null while never computed). PaymentMade, with the stored
// sequence number as code and nothing changed, when a stored paid portion is not among `portions`.
Done saveSchedule(const QString& documentCode, const SchedulePortions& portions, data::Database* db = nullptr);
// Removes the document's schedule for its delete; PaymentMade when a portion is paid.
Done removeSchedule(const QString& documentCode, data::Database* db = nullptr);

} // namespace documents
