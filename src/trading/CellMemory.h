#pragma once

#include <QStringList>
#include <QVector>

namespace widgets {
class Grid;
}

namespace trading {

// The texts of a grid as last accepted, so that a cell whose new value is refused (a number that
// would take an amount beyond what money can hold) can be put back as it was.
class CellMemory {
public:
    void remember(const widgets::Grid& grid);
    // Puts the remembered text back into the cell; empty when the row is newer than the memory.
    void restore(widgets::Grid& grid, int col, int row) const;

private:
    QVector<QStringList> m_rows;
};

} // namespace trading
