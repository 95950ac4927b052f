#include "widgets/GridModel.h"

namespace widgets {

namespace {

// Spreadsheet column letters: A .. Z, AA, AB ...
QString columnLetters(int column) {
    QString letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

} // namespace

Qt::Alignment ColumnFormat::effectiveAlignment() const {
    if (alignment)
        return alignment;
    switch (kind) {
    case CellKind::Integer:
    case CellKind::Decimal:
        return Qt::AlignRight | Qt::AlignVCenter;
    case CellKind::Button:
    case CellKind::CheckBox:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

bool GridModel::validCell(int row, int column) const {
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!validCell(index.row(), index.column()))
        return {};
    const ColumnFormat& format = m_formats.at(index.column());
    const QString& text = m_cells.at(offset(index.row(), index.column()));
    switch (role) {
    case Qt::DisplayRole:
        if (format.kind == CellKind::Button || format.kind == CellKind::CheckBox)
            return {};
        return text;
    case Qt::EditRole:
        return text;
    case Qt::TextAlignmentRole:
        return int(format.effectiveAlignment());
    case Qt::CheckStateRole:
        if (format.kind == CellKind::CheckBox)
            return text == u"1" ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!validCell(index.row(), index.column()) ||
        !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    QString text;
    if (role == Qt::CheckStateRole) {
        if (m_formats.at(index.column()).kind != CellKind::CheckBox)
            return false;
        text = value.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
    } else if (role == Qt::EditRole) {
        text = value.toString();
    } else {
        return false;
    }
    QString& cell = m_cells[offset(index.row(), index.column())];
    if (cell == text)
        return true;
    cell = text;
    emit dataChanged(index, index);
    emit cellEdited(index.row(), index.column());
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!validCell(index.row(), index.column()))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_readOnly)
        return result;
    switch (m_formats.at(index.column()).kind) {
    case CellKind::Text:
    case CellKind::Integer:
    case CellKind::Decimal:
        return result | Qt::ItemIsEditable;
    case CellKind::CheckBox:
        return result | Qt::ItemIsUserCheckable;
    default:
        return result;
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole && section >= 0 && section < m_rows)
            return section + 1;
        return {};
    }
    if (section < 0 || section >= m_columns)
        return {};
    if (role == Qt::DisplayRole)
        return headerText(section);
    return {};
}

void GridModel::setRowCount(int rows) {
    rows = qMax(rows, 0);
    if (rows == m_rows)
        return;
    const bool notify = !inBulkLoad();
    if (rows > m_rows) {
        if (notify)
            beginInsertRows({}, m_rows, rows - 1);
        m_cells.resize(qsizetype(rows) * m_columns);
        m_rows = rows;
        if (notify)
            endInsertRows();
    } else {
        if (notify)
            beginRemoveRows({}, rows, m_rows - 1);
        m_cells.resize(qsizetype(rows) * m_columns);
        m_rows = rows;
        if (notify)
            endRemoveRows();
    }
}

void GridModel::setColumnCount(int columns) {
    columns = qMax(columns, 0);
    if (columns == m_columns)
        return;
    const bool notify = !inBulkLoad();
    const bool grow = columns > m_columns;
    if (notify) {
        if (grow)
            beginInsertColumns({}, m_columns, columns - 1);
        else
            beginRemoveColumns({}, columns, m_columns - 1);
    }
    QVector<QString> cells(qsizetype(m_rows) * columns);
    const int kept = qMin(columns, m_columns);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < kept; ++c)
            cells[qsizetype(r) * columns + c] = std::move(m_cells[offset(r, c)]);
    m_cells = std::move(cells);
    m_columns = columns;
    m_headers.resize(columns);
    for (int c = kept; c < columns; ++c)
        m_headers[c] = columnLetters(c);
    m_formats.resize(columns);
    if (notify) {
        if (grow)
            endInsertColumns();
        else
            endRemoveColumns();
    }
}

bool GridModel::insertRowAt(int row) {
    if (row < 0 || row > m_rows)
        return false;
    const bool notify = !inBulkLoad();
    if (notify)
        beginInsertRows({}, row, row);
    m_cells.insert(offset(row, 0), m_columns, QString());
    ++m_rows;
    if (notify)
        endInsertRows();
    return true;
}

bool GridModel::removeRowAt(int row) {
    if (row < 0 || row >= m_rows)
        return false;
    const bool notify = !inBulkLoad();
    if (notify)
        beginRemoveRows({}, row, row);
    m_cells.remove(offset(row, 0), m_columns);
    --m_rows;
    if (notify)
        endRemoveRows();
    return true;
}

QString GridModel::text(int row, int column) const {
    return validCell(row, column) ? m_cells.at(offset(row, column)) : QString();
}

void GridModel::setText(int row, int column, const QString& text) {
    if (!validCell(row, column))
        return;
    m_cells[offset(row, column)] = text;
    if (!inBulkLoad()) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}

void GridModel::setRows(const QVector<QStringList>& rows) {
    beginBulkLoad();
    m_rows = int(rows.size());
    // Let the old texts go before the new ones are stored, so a reload does not hold both.
    m_cells = QVector<QString>();
    m_cells.resize(qsizetype(m_rows) * m_columns);
    for (int r = 0; r < m_rows; ++r) {
        const QStringList& source = rows.at(r);
        const int n = qMin(int(source.size()), m_columns);
        for (int c = 0; c < n; ++c)
            m_cells[offset(r, c)] = source.at(c);
    }
    endBulkLoad();
}

void GridModel::beginBulkLoad() {
    if (m_bulkDepth++ == 0)
        beginResetModel();
}

void GridModel::endBulkLoad() {
    if (m_bulkDepth == 0)
        return;
    if (--m_bulkDepth == 0)
        endResetModel();
}

QString GridModel::headerText(int column) const {
    return column >= 0 && column < m_columns ? m_headers.at(column) : QString();
}

void GridModel::setHeaderText(int column, const QString& text) {
    if (column < 0 || column >= m_columns)
        return;
    m_headers[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

ColumnFormat GridModel::format(int column) const {
    return column >= 0 && column < m_columns ? m_formats.at(column) : ColumnFormat();
}

void GridModel::setFormat(int column, const ColumnFormat& format) {
    if (column < 0 || column >= m_columns)
        return;
    m_formats[column] = format;
    if (m_rows > 0 && !inBulkLoad())
        emit dataChanged(index(0, column), index(m_rows - 1, column));
}

void GridModel::setReadOnly(bool readOnly) {
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    if (m_rows > 0 && m_columns > 0 && !inBulkLoad())
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

} // namespace widgets
