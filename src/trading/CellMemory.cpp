/*
 * Copies, for every grid row, the texts of the configured columns into m_rows, and writes one
 * remembered text back into a single cell on request.
 */
#include "trading/CellMemory.h"

#include "widgets/Grid.h"

namespace trading {

void CellMemory::remember(const widgets::Grid& grid) {
    m_rows.resize(grid.maxRows());
    for (int r = 1; r <= grid.maxRows(); ++r) {
        QStringList& row = m_rows[r - 1];
        row.resize(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row[i] = grid.cellText(m_columns[i], r);
    }
}

void CellMemory::restore(widgets::Grid& grid, int col, int row) const {
    const qsizetype i = m_columns.indexOf(col);
    if (i < 0)
        return;
    // A row beyond the snapshot gets empty text; for example, row 5 when only four rows were
    // remembered.
    const bool known = row >= 1 && row <= m_rows.size();
    grid.setCellText(col, row, known ? m_rows[row - 1][i] : QString());
}

} // namespace trading
