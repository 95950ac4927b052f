#pragma once

#include <QList>
#include <QStringList>
#include <QVector>

namespace widgets {
class Grid;
}

namespace trading {

// The texts of a grid's typed number columns as last accepted, so that a cell whose new value is
// refused (a number that would take an amount beyond what money can hold) can be put back as it was.
class CellMemory {
public:
    explicit CellMemory(QList<int> columns) : m_columns(std::move(columns)) {}
    void remember(const widgets::Grid& grid);
    // Puts the remembered text back into the cell; empty when the row is newer than the memory.
    // A column not remembered is left as it is.
    void restore(widgets::Grid& grid, int col, int row) const;

private:
    QList<int> m_columns;
    QVector<QStringList> m_rows; // per row, the texts of m_columns in their order
};

} // namespace trading
