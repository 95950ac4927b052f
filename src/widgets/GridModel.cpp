/*
 * Holds a grid's cells as one row-major array of offset and size pairs into a single shared UTF-8
 * buffer, with per-column headers and formats. Rewriting or dropping a cell appends new bytes and
 * passes the old cell to forget; compactIfWasteful then copies the live texts into a fresh buffer
 * once enough waste has built up. Rows can come from a FillStep source: each step stages rows
 * after the visible ones (appendLoadedRow, setLoadedText), and flushLoadedRows makes them visible
 * with one insert notification. Row and column changes notify views unless a nested bulk load is
 * open, in which case the outermost endBulkLoad resets the model once.
 */
#include "widgets/GridModel.h"

#include <QElapsedTimer>
#include <limits>

namespace widgets {

namespace {

// Spreadsheet column letters: A .. Z, AA, AB ...
QString columnLetters(int column) {
    QString letters;
    // Bijective base 26, with no zero digit: column 0 gives n 1 and "A", column 25 gives "Z", and
    // column 26 gives n 27, that is "A" and then another "A" in front, so "AA".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

} // namespace

Qt::Alignment ColumnFormat::effectiveAlignment() const {
    // An alignment the column was given wins; the kind's default applies only while it is empty.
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

GridModel::~GridModel() = default;

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_columns;
}

bool GridModel::validCell(int row, int column) const {
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

QByteArrayView GridModel::cellBytes(const Cell& cell) const {
    // The view spans cell.size bytes of m_text from cell.offset; it is valid until m_text is next
    // appended to or replaced.
    return QByteArrayView(m_text.constData() + cell.offset, cell.size);
}

QString GridModel::cellText(const Cell& cell) const {
    return cell.size ? QString::fromUtf8(cellBytes(cell)) : QString();
}

GridModel::Cell GridModel::storeBytes(QByteArrayView utf8) {
    if (utf8.isEmpty())
        return {};
    // Offsets are 32-bit: garbage goes first, and a buffer that is full of live text takes
    // no more (four gigabytes of cell text is far beyond any list of ours).
    constexpr qsizetype Limit = std::numeric_limits<quint32>::max();
    if (m_text.size() + utf8.size() > Limit) {
        compactIfWasteful();
        if (m_text.size() + utf8.size() > Limit) {
            qWarning("GridModel: cell text beyond 4 GiB dropped");
            return {};
        }
    }
    Cell cell;
    cell.offset = quint32(m_text.size());
    cell.size = quint32(utf8.size());
    m_text.append(utf8);
    return cell;
}

void GridModel::storeText(qsizetype cell, QByteArrayView utf8) {
    // The old cell is forgotten before its slot is overwritten, and only then is the buffer
    // considered for compaction.
    forget(m_cells.at(cell));
    m_cells[cell] = storeBytes(utf8);
    compactIfWasteful();
}

void GridModel::compactIfWasteful() {
    // Cells are rewritten more than once in editors (totals, proposals); a list is written once.
    if (m_garbage < 64 * 1024 || m_garbage < m_text.size() / 2)
        return;
    QByteArray text;
    text.reserve(m_text.size() - m_garbage);
    // Live texts are copied in cell order, staged rows included; empty cells keep no bytes, and
    // their offset is never read.
    for (Cell& cell : m_cells) {
        if (!cell.size)
            continue;
        const qsizetype at = text.size();
        text.append(cellBytes(cell));
        cell.offset = quint32(at);
    }
    m_text = std::move(text);
    m_garbage = 0;
}

void GridModel::clearTexts() {
    // The buffers keep their room: a finder empties its list just to fill it again, and memory
    // that is reused costs no page faults. Room never written is not resident memory either.
    m_cells.resize(0);
    m_text.resize(0);
    m_garbage = 0;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!validCell(index.row(), index.column()))
        return {};
    const ColumnFormat& format = m_formats.at(index.column());
    const Cell& cell = m_cells.at(offset(index.row(), index.column()));
    switch (role) {
    case Qt::DisplayRole:
        // Button cells are drawn by the delegate and check boxes come from CheckStateRole, so
        // neither shows its stored text.
        if (format.kind == CellKind::Button || format.kind == CellKind::CheckBox)
            return {};
        return cellText(cell);
    case Qt::EditRole:
        return cellText(cell);
    case Qt::TextAlignmentRole:
        return int(format.effectiveAlignment());
    case Qt::ToolTipRole:
        return format.toolTip.isEmpty() ? QVariant() : QVariant(format.toolTip);
    case Qt::CheckStateRole:
        if (format.kind == CellKind::CheckBox)
            return cellBytes(cell) == "1" ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // A read-only grid and Static or Button columns refuse writes from the view.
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
    const qsizetype at = offset(index.row(), index.column());
    const QByteArray utf8 = text.toUtf8();
    // An unchanged text returns success without notifying, so a commit that changes nothing emits
    // no cellEdited.
    if (cellBytes(m_cells.at(at)) == utf8)
        return true;
    storeText(at, utf8);
    emit dataChanged(index, index);
    // Only edits arriving through setData emit cellEdited; the program's setText sends dataChanged
    // alone.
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
        // Row headers are numbered from 1, as on the screen.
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

bool GridModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && isFilling();
}

void GridModel::fetchMore(const QModelIndex& parent) {
    if (!parent.isValid())
        fillFor(20);
}

void GridModel::setRowCount(int rows) {
    rows = qMax(rows, 0);
    if (rows == m_rows)
        return;
    const bool notify = !inBulkLoad();
    if (rows > m_rows) {
        if (notify)
            beginInsertRows({}, m_rows, rows - 1);
        // New cells are default-constructed, so appended rows start empty.
        m_cells.resize(qsizetype(rows) * m_columns);
        m_rows = rows;
        if (notify)
            endInsertRows();
    } else if (rows == 0) {
        // Emptied at once: a reset spares the view from removing a long list row by row.
        if (notify)
            beginResetModel();
        clearTexts();
        m_rows = 0;
        if (notify)
            endResetModel();
    } else {
        if (notify)
            beginRemoveRows({}, rows, m_rows - 1);
        // Only the dropped rows' cells, which lie at the end of the row-major array, are
        // forgotten.
        for (qsizetype i = qsizetype(rows) * m_columns; i < m_cells.size(); ++i)
            forget(m_cells.at(i));
        m_cells.resize(qsizetype(rows) * m_columns);
        compactIfWasteful();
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
    // Changing the width changes every row's stride, so the array is rebuilt: going from 3 to 2
    // columns copies columns 0 and 1 of each row and forgets column 2.
    QVector<Cell> cells(qsizetype(m_rows) * columns);
    const int kept = qMin(columns, m_columns);
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_columns; ++c) {
            if (c < kept)
                cells[qsizetype(r) * columns + c] = m_cells.at(offset(r, c));
            else
                forget(m_cells.at(offset(r, c)));
        }
    }
    m_cells = std::move(cells);
    m_columns = columns;
    compactIfWasteful();
    m_headers.resize(columns);
    // Kept columns keep their headers; new ones get letters, so growing from 3 to 5 adds "D" and
    // "E".
    for (int c = kept; c < columns; ++c)
        m_headers[c] = columnLetters(c);
    // New columns get a default ColumnFormat.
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
    // row equal to m_rows inserts at the end of the array, which appends.
    m_cells.insert(offset(row, 0), m_columns, Cell());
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
    for (int c = 0; c < m_columns; ++c)
        forget(m_cells.at(offset(row, c)));
    m_cells.remove(offset(row, 0), m_columns);
    --m_rows;
    compactIfWasteful();
    if (notify)
        endRemoveRows();
    return true;
}

QString GridModel::text(int row, int column) const {
    return validCell(row, column) ? cellText(m_cells.at(offset(row, column))) : QString();
}

void GridModel::setText(int row, int column, const QString& text) {
    if (!validCell(row, column))
        return;
    storeText(offset(row, column), text.toUtf8());
    if (!inBulkLoad()) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}

void GridModel::setRows(const QVector<QStringList>& rows) {
    stopFill();
    beginBulkLoad();
    // The old texts go before the new ones are stored, so a reload does not hold both.
    clearTexts();
    m_rows = int(rows.size());
    m_cells.resize(qsizetype(m_rows) * m_columns);
    for (int r = 0; r < m_rows; ++r) {
        const QStringList& source = rows.at(r);
        const int n = qMin(int(source.size()), m_columns);
        // Texts past the column count are dropped.
        for (int c = 0; c < n; ++c)
            m_cells[offset(r, c)] = storeBytes(source.at(c).toUtf8());
    }
    endBulkLoad();
}

void GridModel::reorderRows(const QVector<int>& order) {
    // Pending rows are handled before the count check, so order must cover every row the fill
    // yields.
    finishFill();
    if (order.size() != m_rows)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QVector<int> newRow(m_rows);
    QVector<Cell> cells(m_cells.size());
    for (int r = 0; r < m_rows; ++r) {
        // order[r] is the old row placed at r; newRow is its inverse. For {2,0,1}, newRow becomes
        // {1,2,0}, which moves persistent indexes such as the current cell and the selection with
        // their rows.
        newRow[order.at(r)] = r;
        for (int c = 0; c < m_columns; ++c)
            cells[offset(r, c)] = m_cells.at(offset(order.at(r), c));
    }
    m_cells = std::move(cells);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after << (index.isValid() ? this->index(newRow.at(index.row()), index.column()) : index);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void GridModel::appendLoadedRow() {
    // The row goes after the visible ones without raising m_rows, so views do not see it until
    // flushLoadedRows.
    m_cells.resize(m_cells.size() + m_columns);
    ++m_loadedRows;
}

void GridModel::setLoadedText(int column, QByteArrayView utf8) {
    if (m_loadedRows == 0 || column < 0 || column >= m_columns)
        return;
    // Writes into the last staged row; calls with no staged row or an out-of-range column are
    // ignored.
    Cell& cell = m_cells[m_cells.size() - m_columns + column];
    forget(cell);
    cell = storeBytes(utf8);
}

void GridModel::flushLoadedRows() {
    if (m_loadedRows == 0)
        return;
    const bool notify = !inBulkLoad();
    // The staged rows sit right after the visible ones, so a single insert covers them all.
    if (notify)
        beginInsertRows({}, m_rows, m_rows + m_loadedRows - 1);
    m_rows += m_loadedRows;
    m_loadedRows = 0;
    if (notify)
        endInsertRows();
}

void GridModel::startFill(FillStep step) {
    // Any earlier source is ended, with its fillEnded, before the new one is kept.
    stopFill();
    m_fill = std::move(step);
}

void GridModel::fetchRows(int rows) {
    // One notification for all the rows read here; the rows beyond what was asked are cheap.
    constexpr int Batch = 1024;
    bool more = bool(m_fill);
    // A negative rows reads to the source's end. Otherwise reading stops once visible plus staged
    // rows reach rows: asking for 1500 from an empty grid takes two steps, up to 2048 rows.
    while (more && (rows < 0 || m_rows + m_loadedRows < rows))
        more = m_fill(Batch);
    flushLoadedRows();
    if (m_fill && !more)
        endFill();
}

bool GridModel::fillFor(int milliseconds) {
    constexpr int Batch = 256;
    QElapsedTimer clock;
    clock.start();
    // The clock is checked after each step, so at least one slice of up to 256 rows is read even
    // when milliseconds is 0.
    while (m_fill) {
        const bool more = m_fill(Batch);
        if (!more) {
            flushLoadedRows();
            endFill();
            break;
        }
        if (clock.elapsed() >= milliseconds)
            break;
    }
    // Needed for the timeout break; after the end-of-source branch it finds nothing staged and
    // returns at once.
    flushLoadedRows();
    return isFilling();
}

void GridModel::stopFill() {
    if (m_fill)
        endFill();
}

void GridModel::endFill() {
    // The source (a statement, say) goes now, not when the next fill starts.
    m_fill = FillStep();
    emit fillEnded();
}

void GridModel::beginBulkLoad() {
    // Only the outermost call begins the reset; nested calls just count.
    if (m_bulkDepth++ == 0)
        beginResetModel();
}

void GridModel::endBulkLoad() {
    // An unmatched end is ignored, so the depth never goes below 0.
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
    // Kind and alignment affect every cell of the column, so the whole column is repainted.
    if (m_rows > 0 && !inBulkLoad())
        emit dataChanged(index(0, column), index(m_rows - 1, column));
}

void GridModel::setReadOnly(bool readOnly) {
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    // Read-only changes the flags of every cell, so the whole grid is reported changed.
    if (m_rows > 0 && m_columns > 0 && !inBulkLoad())
        emit dataChanged(index(0, 0), index(m_rows - 1, m_columns - 1));
}

} // namespace widgets
