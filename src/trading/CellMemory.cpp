#include "trading/CellMemory.h"

#include "widgets/Grid.h"

namespace trading {

void CellMemory::remember(const widgets::Grid& grid) {
    m_rows.resize(grid.maxRows());
    for (int r = 1; r <= grid.maxRows(); ++r) {
        QStringList& row = m_rows[r - 1];
        row.clear();
        for (int c = 1; c <= grid.maxCols(); ++c)
            row << grid.cellText(c, r);
    }
}

void CellMemory::restore(widgets::Grid& grid, int col, int row) const {
    const bool known = row >= 1 && row <= m_rows.size() && col >= 1 && col <= m_rows[row - 1].size();
    grid.setCellText(col, row, known ? m_rows[row - 1][col - 1] : QString());
}

} // namespace trading
