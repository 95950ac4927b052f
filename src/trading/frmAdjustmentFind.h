#pragma once

#include "forms/FinderDialog.h"
#include "trading/CodeDateRange.h"

class QLineEdit;

namespace trading {

// Finds stock adjustments by code range and date range and hands the chosen one to the
// adjustment editor, which loads it (RecordLoader).
class frmAdjustmentFind : public forms::FinderDialog {
    Q_OBJECT
public:
    explicit frmAdjustmentFind(const QString& type);

    static constexpr int DesignWidth = 7200; // twips
    static constexpr int DesignHeight = 5000;

    QLineEdit* findBox(int index) const { return m_range.box(index); }

    void search() override;
    void choose() override;
    void clear();

    // The statement a search runs; every typed value escaped, dates as the data file stores them.
    static QString searchSql(const QString& type, const QString& lowestCode, const QString& highestCode,
                             const QString& dateFrom, const QString& dateTo);

private:
    CodeDateRange m_range;
};

} // namespace trading
