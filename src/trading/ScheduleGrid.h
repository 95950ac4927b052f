#pragma once

#include "documents/DocType.h"
#include "trading/DocumentLine.h"
#include "widgets/Grid.h"

#include <QSet>
#include <QString>

namespace trading {

// The payment schedule of a document (grdPay): remark, percentage, amount, paid flag and a
// print button per portion. A hidden sixth column keeps the stored sequence number a portion
// was loaded or saved under, so a paid portion keeps its payment through a save of the document.
class ScheduleGrid : public widgets::Grid {
    Q_OBJECT
public:
    enum Column { Remark = 1, Percent, Amount, Paid, Print, StoredSeqNo };

    explicit ScheduleGrid(documents::DocType type, QWidget* parent = nullptr);
    void applyChineseHeaders();

    // Every row as a portion; false with *badRow set (from 1) at the first percentage beyond what
    // money can hold.
    bool readPortions(SchedulePortions* portions, int* badRow = nullptr) const;
    // Replaces every row: remark, percentage as a plain number, amount, flag, stored number.
    void showPortions(const SchedulePortions& portions);
    // Only the computed columns, amount and flag, row by row.
    void showAmounts(const SchedulePortions& portions);
    // The portion that prints for a row: its stored number, or the row's own for a new one.
    QString portionToPrint(int row) const;
    // After a save: the portions are stored as "1", "2" ... in grid order; those among the
    // stored paid ones show as paid (a payment made meanwhile in another copy too).
    void markStored(const QSet<QString>& paid);
};

} // namespace trading
