/*
 * Shows a document's payment schedule in a six-column grid; the hidden sixth column holds each
 * row's stored sequence number. readPortions turns rows into SchedulePortion values, and
 * showPortions and showAmounts write values back. After a save, markStored renumbers the rows in
 * grid order and marks the paid ones, so portionToPrint names the stored portion.
 */
#include "trading/ScheduleGrid.h"

#include "data/Convert.h"
#include "data/Sql.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QStyle>

namespace trading {

namespace {

// The print column's heading follows the type; any type not listed, ST among them, prints an
// invoice.
QString printHeader(documents::DocType type) {
    using documents::DocType;
    switch (type) {
    case DocType::SR:
        return QStringLiteral("Print Sales Return");
    case DocType::PT:
        return QStringLiteral("Print Purchase Transaction");
    case DocType::PR:
        return QStringLiteral("Print Purchase Return");
    default:
        return QStringLiteral("Print Invoice");
    }
}

} // namespace

ScheduleGrid::ScheduleGrid(documents::DocType type, QWidget* parent) : widgets::Grid(parent) {
    setObjectName(QStringLiteral("grdPay"));
    setMaxCols(6);
    setColumnHeader(Remark, QStringLiteral("Payment Remark"));
    setColumnHeader(Percent, QStringLiteral("Payment %"));
    setColumnHeader(Amount, QStringLiteral("Amount "));
    setColumnHeader(Paid, QStringLiteral("Paid"));
    setColumnHeader(Print, printHeader(type));
    setColumnText(Remark, 255);
    setColumnText(Percent, 60);
    setColumnStatic(Amount);
    setColumnAlignment(Amount, Qt::AlignRight | Qt::AlignVCenter);
    setColumnStatic(Paid);
    setColumnAlignment(Paid, Qt::AlignCenter);
    // fromTheme falls back to the style's file icon where the theme has no printer icon.
    const QIcon printer = QIcon::fromTheme(QStringLiteral("document-print"),
                                           QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    setColumnButton(Print, QString(), printer);
    setColumnStatic(StoredSeqNo);
    // There are five widths only, because the sequence column is hidden.
    static const double widths[] = {30, 11, 12, 6, 24};
    for (int c = 1; c <= 5; ++c)
        setColWidthChars(c, widths[c - 1]);
    setColHidden(StoredSeqNo, true);
}

void ScheduleGrid::applyChineseHeaders() {
    setColumnHeader(Remark, QStringLiteral("付款備忘"));
    setColumnHeader(Percent, QStringLiteral("付款%"));
    setColumnHeader(Amount, QStringLiteral("金額"));
    setColumnHeader(Paid, QStringLiteral("已付"));
    setColumnHeader(Print, QStringLiteral("列印票據"));
}

bool ScheduleGrid::readPortions(SchedulePortions* portions, int* badRow) const {
    portions->clear();
    for (int r = 1; r <= maxRows(); ++r) {
        // Only the percent is checked; the amount is read without a check and the remark
        // untrimmed.
        const std::optional<data::Money> percent = data::Money::checkedFromText(cellText(Percent, r));
        if (!percent) {
            if (badRow)
                *badRow = r;
            return false;
        }
        SchedulePortion p;
        p.remark = cellText(Remark, r);
        p.percent = *percent;
        p.amount = data::Money::fromText(cellText(Amount, r));
        p.paid = cellText(Paid, r).trimmed();
        // The hidden sequence number travels with the portion, so SaveSchedule can match a stored
        // paid portion.
        p.storedSeqNo = cellText(StoredSeqNo, r).trimmed();
        portions->append(p);
    }
    if (badRow)
        *badRow = 0;
    return true;
}

void ScheduleGrid::showPortions(const SchedulePortions& portions) {
    QVector<QStringList> rows;
    for (const SchedulePortion& p : portions) {
        QStringList row(maxCols());
        row[Remark - 1] = p.remark;
        row[Percent - 1] = p.percent.toSql();
        // A new portion never computed shows nothing until its first computation.
        row[Amount - 1] = p.paid.isEmpty() && p.storedSeqNo.isEmpty() ? QString() : p.amount.toString();
        row[Paid - 1] = p.paid;
        row[StoredSeqNo - 1] = p.storedSeqNo;
        rows.append(std::move(row));
    }
    setRows(rows);
}

void ScheduleGrid::showAmounts(const SchedulePortions& portions) {
    // Writes the amount and the flag whatever the flag is, so a new portion's amount appears once
    // computed. Rows past the end of the list keep their text.
    for (int r = 1; r <= maxRows() && r <= portions.size(); ++r) {
        setCellText(Amount, r, portions[r - 1].amount.toString());
        setCellText(Paid, r, portions[r - 1].paid);
    }
}

QString ScheduleGrid::portionToPrint(int row) const {
    const QString stored = cellText(StoredSeqNo, row).trimmed();
    // For example, a row loaded as "5" prints portion 5, while a row added since prints its row
    // number.
    return stored.isEmpty() ? QString::number(row) : stored;
}

void ScheduleGrid::markStored(const QSet<QString>& paid) {
    for (int r = 1; r <= maxRows(); ++r) {
        // Row r becomes r, matching SaveSchedule's "1", "2", ... numbering in grid order. Rows
        // named in paid show "Y"; the others keep their flag.
        const QString seq = QString::number(r);
        setCellText(StoredSeqNo, r, seq);
        if (paid.contains(seq))
            setCellText(Paid, r, QStringLiteral("Y"));
    }
}

} // namespace trading
