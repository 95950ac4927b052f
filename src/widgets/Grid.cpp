/*
 * A table view over a GridModel and GridDelegate, addressed with 1-based column-then-row numbers
 * where row 0 is the header caption. A long list can be filled in slices: fill reads a first
 * slice, then a zero-interval timer reads more while the grid is visible, and any method that
 * reads or changes rows calls completeFill first. The ProgramMove counter marks current-cell
 * changes made by code, so leaveCell is emitted only for the user's own moves. Enter, F4, Space
 * and mouse clicks are routed into advancing through entry columns, clicking button cells and
 * opening pickers, and header clicks sort the rows by an inferred key.
 */
#include "widgets/Grid.h"

#include "widgets/GridDelegate.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDate>
#include <numeric>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace widgets {

// A scoped guard: while any instance is alive, m_programMoves is above 0 and currentChanged emits
// no leaveCell. Because it counts, nested guards work, and copying is deleted so no count is
// decremented twice.
class Grid::ProgramMove {
public:
    explicit ProgramMove(Grid* grid) : m_grid(grid) { ++m_grid->m_programMoves; }
    ~ProgramMove() { --m_grid->m_programMoves; }
    ProgramMove(const ProgramMove&) = delete;
    ProgramMove& operator=(const ProgramMove&) = delete;

private:
    Grid* m_grid;
};

namespace {

// setReadOnly swaps these for NoEditTriggers and back again.
constexpr QAbstractItemView::EditTriggers kEditTriggers =
    QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed;

} // namespace

Grid::Grid(QWidget* parent)
    : QTableView(parent), m_model(new GridModel(this)), m_delegate(new GridDelegate(m_model, this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setEditTriggers(kEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setWordWrap(false);
    // Tab goes on to the next control; Enter and the arrows move between cells.
    setTabKeyNavigation(false);
    // Fixed row heights keep a grid of many rows cheap: nothing is measured per row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Six pixels above the font height leave room for the cell editor in a fixed-height row.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    // Users arrange the columns; the window keeps their arrangement (see ChildWindow).
    horizontalHeader()->setSectionsMovable(true);

    // The model reports 0-based row and column; they are turned into the 1-based column-first
    // order used everywhere here. For example, model (row 0, column 2) becomes cellChanged(3, 1).
    connect(m_model, &GridModel::cellEdited, this,
            [this](int row, int column) { emit cellChanged(column + 1, row + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit doubleClicked(index.column() + 1, index.row() + 1); });
    // The signal is application-wide, so onFocusChanged filters it and the destructor has to
    // disconnect it.
    connect(qApp, &QApplication::focusChanged, this, &Grid::onFocusChanged);

    // With a zero interval the timer fires whenever the event loop is idle, and each timeout reads
    // one slice.
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, &Grid::driveFill);
    connect(m_model, &GridModel::fillEnded, this, [this] { setFillTimer(false); });
    // Rows that come in while the grid is shown get the active cell as rows from a load do.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (m_model->isFilling())
            ensureActiveCell();
    });
}

Grid::~Grid() {
    // The base destructor moves the focus away; this part of the object is gone by then.
    disconnect(qApp, &QApplication::focusChanged, this, &Grid::onFocusChanged);
    // Stopping through setFillTimer also restores the application-wide busy cursor if this grid
    // had pushed one.
    setFillTimer(false);
}

void Grid::completeFill(int row) const {
    if (m_model->isFilling())
        m_model->fetchRows(row);
}

void Grid::fill(const GridModel::FillStep& step) {
    // The first slice is read here: small lists are complete when this returns, and a long
    // one shows its first screen at once.
    constexpr int FirstSliceMs = 50;
    // Clearing and refilling rows moves the current cell; the guard keeps that from reaching
    // leaveCell. The sort indicator is dropped because the new rows are unsorted, and m_sortColumn
    // 0 makes the next header click sort ascending.
    ProgramMove move(this);
    if (m_sortable) {
        horizontalHeader()->setSortIndicatorShown(false);
        m_sortColumn = 0;
    }
    // The earlier fill is stopped before the rows are cleared, so its slices cannot land among the
    // new rows.
    m_model->stopFill();
    m_model->setRowCount(0);
    m_model->startFill(step);
    m_model->fillFor(FirstSliceMs);
    ensureActiveCell();
    if (!m_model->isFilling())
        return;
    // Without background filling the rest is read now. With it, the timer starts only if the grid
    // is visible; a hidden grid starts it in showEvent.
    if (!m_backgroundFill)
        m_model->finishFill();
    else if (isVisible())
        setFillTimer(true);
}

void Grid::driveFill() {
    // A slice short enough that keys and clicks wait no longer than a frame or two.
    constexpr int SliceMs = 30;
    // The timer also stops when fillFor returns false.
    if (!isVisible() || !m_model->fillFor(SliceMs))
        setFillTimer(false);
}

void Grid::setFillTimer(bool running) {
    if (running)
        m_fillTimer.start();
    else
        m_fillTimer.stop();
    // m_busyCursor records whether this grid pushed an override cursor, so each push gets exactly
    // one restore and repeated calls with the same value do not stack.
    if (running != m_busyCursor) {
        m_busyCursor = running;
        if (running)
            QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        else
            QApplication::restoreOverrideCursor();
    }
}

void Grid::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    // Captions and fonts are final by the first showing (Chinese ones come after the widths).
    if (!m_headersFitted) {
        // Header widths are fitted once here; later caption changes are fitted by setColumnHeader.
        m_headersFitted = true;
        for (int col = 1; col <= maxCols(); ++col)
            fitHeader(col);
    }
    // This resumes a fill that hideEvent paused.
    if (m_model->isFilling())
        setFillTimer(true);
}

void Grid::hideEvent(QHideEvent* event) {
    // A hidden list waits; whatever the program reads of it still reads the rest first.
    setFillTimer(false);
    QTableView::hideEvent(event);
}

int Grid::maxRows() const {
    // The fill is completed first, so the count is the full list and not just the rows read so
    // far.
    completeFill();
    return m_model->rowCount();
}

void Grid::setMaxRows(int rows) {
    // A count of zero or less abandons the fill instead of reading rows that would be dropped
    // anyway.
    if (rows <= 0)
        m_model->stopFill();
    else
        completeFill();
    ProgramMove move(this);
    m_model->setRowCount(rows);
    ensureActiveCell();
}

int Grid::maxCols() const {
    return m_model->columnCount();
}

void Grid::setMaxCols(int cols) {
    completeFill();
    ProgramMove move(this);
    m_model->setColumnCount(cols);
    ensureActiveCell();
}

QString Grid::cellText(int col, int row) const {
    // Row 0 is the caption, and data rows shift down by one: cellText(2, 1) reads model row 0,
    // column 1.
    if (row == 0)
        return columnHeader(col);
    completeFill(row);
    return m_model->text(row - 1, col - 1);
}

void Grid::setCellText(int col, int row, const QString& text) {
    if (row == 0) {
        setColumnHeader(col, text);
    } else {
        completeFill(row);
        m_model->setText(row - 1, col - 1, text);
    }
}

int Grid::activeRow() const {
    // While leaveCell is being emitted, these report the cell being left, even though Qt's current
    // index has already moved.
    if (m_leaving)
        return m_leavingRow;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

int Grid::activeCol() const {
    if (m_leaving)
        return m_leavingCol;
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

void Grid::setActiveRow(int row) {
    // The current column is kept, or column 1 when there is no current cell.
    setActiveCell(qMax(activeCol(), 1), row);
}

void Grid::setActiveCell(int col, int row) {
    completeFill(row);
    const QModelIndex index = m_model->index(row - 1, col - 1);
    // Coordinates out of range give an invalid index and change nothing.
    if (!index.isValid())
        return;
    ProgramMove move(this);
    setCurrentIndex(index);
}

bool Grid::insertRowAt(int row) {
    completeFill();
    ProgramMove move(this);
    const bool inserted = m_model->insertRowAt(row - 1);
    ensureActiveCell();
    return inserted;
}

bool Grid::deleteRowAt(int row) {
    completeFill();
    ProgramMove move(this);
    const bool removed = m_model->removeRowAt(row - 1);
    ensureActiveCell();
    return removed;
}

void Grid::appendRow() {
    // The new row goes after the last one: with 10 rows, row 11 is model row 10.
    insertRowAt(maxRows() + 1);
}

void Grid::setRows(const QVector<QStringList>& rows) {
    ProgramMove move(this);
    m_model->setRows(rows);
    ensureActiveCell();
}

void Grid::beginBulkLoad() {
    completeFill();
    // The counter is raised directly because the load spans two calls. endBulkLoad lowers it only
    // while the model is still in a bulk load, so an unmatched end changes nothing.
    ++m_programMoves;
    m_model->beginBulkLoad();
}

void Grid::endBulkLoad() {
    if (!m_model->inBulkLoad())
        return;
    m_model->endBulkLoad();
    // ensureActiveCell skips during a bulk load, so the active cell is placed here once the load
    // ends.
    ensureActiveCell();
    --m_programMoves;
}

QString Grid::columnHeader(int col) const {
    return m_model->headerText(col - 1);
}

void Grid::setColumnHeader(int col, const QString& text) {
    m_model->setHeaderText(col - 1, text);
    fitHeader(col);
}

void Grid::fitHeader(int col) {
    // A header is only ever widened to fit its caption, never narrowed, and hidden columns or a
    // hidden header are left alone.
    if (col < 1 || col > maxCols() || isColHidden(col) || horizontalHeader()->isHidden())
        return;
    const int need = horizontalHeader()->sectionSizeHint(col - 1);
    if (colWidth(col) < need)
        QTableView::setColumnWidth(col - 1, need);
}

bool Grid::rowHeadersVisible() const {
    return !verticalHeader()->isHidden();
}

void Grid::setRowHeadersVisible(bool visible) {
    verticalHeader()->setVisible(visible);
}

int Grid::colWidth(int col) const {
    return QTableView::columnWidth(col - 1);
}

void Grid::setColWidth(int col, int pixels) {
    if (col >= 1 && col <= maxCols())
        QTableView::setColumnWidth(col - 1, pixels);
}

void Grid::setColWidthChars(int col, double chars) {
    // For example, 10 characters at an average width of 7 px with a focus margin of 1 give a
    // margin of 2, so the width is 70 + 4 = 74 px.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    setColWidth(col, qRound(chars * fontMetrics().averageCharWidth()) + 2 * margin);
    // Never narrower than its caption: a cut caption reads as another word.
    fitHeader(col);
}

bool Grid::isColHidden(int col) const {
    return QTableView::isColumnHidden(col - 1);
}

void Grid::setColHidden(int col, bool hidden) {
    if (col >= 1 && col <= maxCols())
        QTableView::setColumnHidden(col - 1, hidden);
}

ColumnFormat Grid::columnFormat(int col) const {
    return m_model->format(col - 1);
}

void Grid::applyFormat(int col, const ColumnFormat& format) {
    m_model->setFormat(col - 1, format);
}

void Grid::setColumnText(int col, int maxLength) {
    // Each format setter reads the current format and changes only its own fields, so a tooltip or
    // alignment survives a change of kind.
    ColumnFormat format = columnFormat(col);
    format.kind = CellKind::Text;
    format.maxLength = qMax(maxLength, 0);
    applyFormat(col, format);
}

void Grid::setColumnInteger(int col, int minimum, int maximum) {
    ColumnFormat format = columnFormat(col);
    format.kind = CellKind::Integer;
    format.minimum = minimum;
    format.maximum = maximum;
    applyFormat(col, format);
}

void Grid::setColumnDecimal(int col, double minimum, double maximum, int decimals, bool padded) {
    ColumnFormat format = columnFormat(col);
    format.kind = CellKind::Decimal;
    format.minimum = minimum;
    format.maximum = maximum;
    format.decimals = qMax(decimals, 0);
    format.padDecimals = padded;
    applyFormat(col, format);
}

void Grid::setColumnStatic(int col) {
    ColumnFormat format = columnFormat(col);
    format.kind = CellKind::Static;
    applyFormat(col, format);
}

void Grid::setColumnButton(int col, const QString& caption, const QIcon& icon) {
    ColumnFormat format = columnFormat(col);
    format.kind = CellKind::Button;
    format.caption = caption;
    format.icon = icon;
    applyFormat(col, format);
}

void Grid::setColumnToolTip(int col, const QString& toolTip) {
    ColumnFormat format = columnFormat(col);
    format.toolTip = toolTip;
    applyFormat(col, format);
}

void Grid::setColumnCheckBox(int col) {
    ColumnFormat format = columnFormat(col);
    format.kind = CellKind::CheckBox;
    applyFormat(col, format);
}

void Grid::setColumnAlignment(int col, Qt::Alignment alignment) {
    ColumnFormat format = columnFormat(col);
    format.alignment = alignment;
    applyFormat(col, format);
}

void Grid::commitEdit() {
    // Committing before closing puts the typed text into the model before code reads, sorts or
    // reorders the rows.
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool Grid::isReadOnly() const {
    return m_model->isReadOnly();
}

void Grid::setReadOnly(bool readOnly) {
    // Making the grid read-only closes an open editor with RevertModelCache, which drops the typed
    // text.
    if (readOnly && state() == EditingState) {
        if (QWidget* editor = indexWidget(currentIndex()))
            closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
    m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? NoEditTriggers : kEditTriggers);
}

bool Grid::rowSelect() const {
    return selectionBehavior() == SelectRows;
}

void Grid::setRowSelect(bool rowSelect) {
    setSelectionBehavior(rowSelect ? SelectRows : SelectItems);
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        // Setting the same index again reapplies the selection under the new behaviour; the guard
        // keeps this from emitting leaveCell.
        ProgramMove move(this);
        setCurrentIndex(current);
    }
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base commits an open editor first, so cellChanged comes before leaveCell.
    QTableView::currentChanged(current, previous);
    // Moves made by code, and moves from or to nowhere, are not reported.
    if (m_programMoves > 0 || !previous.isValid() || !current.isValid())
        return;
    m_leaving = true;
    m_leavingRow = previous.row() + 1;
    m_leavingCol = previous.column() + 1;
    emit leaveCell(m_leavingCol, m_leavingRow, current.column() + 1, current.row() + 1);
    m_leaving = false;
}

void Grid::keyPressEvent(QKeyEvent* event) {
    // These come here from an open cell editor too, which has no use for them.
    const bool picker = event->key() == Qt::Key_F4 ||
                        (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
    if (picker && openPicker()) {
        event->accept();
        return;
    }
    if (state() != EditingState) {
        // Outside editing, Copy puts the selected rows on the clipboard as tab-separated text.
        if (event->matches(QKeySequence::Copy)) {
            event->accept();
            QApplication::clipboard()->setText(selectedRowsText());
            return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Taken here, so a dialog's default button does not also act on it.
            event->accept();
            // A read-only grid reports Enter with the cell it was pressed in; an editable one
            // moves on to the next entry cell.
            if (isReadOnly())
                emit enterPressed(activeCol(), activeRow());
            else
                advance();
            return;
        case Qt::Key_Delete: {
            const QModelIndex current = currentIndex();
            // Only text, integer and decimal cells are cleared, through setData as an edit would
            // be. An already empty cell is not written again.
            const CellKind kind = current.isValid() ? m_model->format(current.column()).kind : CellKind::Static;
            if (kind == CellKind::Text || kind == CellKind::Integer || kind == CellKind::Decimal) {
                event->accept();
                if (!m_model->text(current.row(), current.column()).isEmpty())
                    m_model->setData(current, QString(), Qt::EditRole);
                return;
            }
            break;
        }
        case Qt::Key_Space: {
            const QModelIndex current = currentIndex();
            if (isButton(current) && event->modifiers() == Qt::NoModifier) {
                event->accept();
                emit buttonClicked(current.column() + 1, current.row() + 1);
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab or Backtab from an editor is passed to the base as NoHint, so it opens no editor in the
    // next cell. Focus moves to the next control instead, as the grid's own Tab does.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    // The delegate closes with SubmitModelCache on Return or Enter only.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        advance();
    else if (tab)
        QWidget::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

// The entry columns are visible, editable columns in on-screen order, returned as 1-based logical
// numbers. Button columns count only when there are no editable ones.
QList<int> Grid::entryColumns() const {
    QList<int> editable;
    QList<int> buttons;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < m_model->columnCount(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (column < 0 || QTableView::isColumnHidden(column))
            continue;
        switch (m_model->format(column).kind) {
        case CellKind::Text:
        case CellKind::Integer:
        case CellKind::Decimal:
        case CellKind::CheckBox:
            editable << column + 1;
            break;
        case CellKind::Button:
            buttons << column + 1;
            break;
        default:
            break;
        }
    }
    return editable.isEmpty() ? buttons : editable;
}

void Grid::enterRow(int row) {
    const QList<int> columns = entryColumns();
    if (row < 1 || row > maxRows())
        return;
    setActiveCell(columns.isEmpty() ? qMax(activeCol(), 1) : columns.first(), row);
    setFocus(Qt::OtherFocusReason);
}

// Moves to the next entry column to the right in the same row, else to the first entry column of
// the next row. On the last row it clicks the append button if that is enabled and shown. For
// example, with entry columns in visual order [2, 5], leaving column 5 on row 3 of 10 lands on row
// 4, column 2. These moves emit leaveCell because no ProgramMove is held.
void Grid::advance() {
    const QModelIndex current = currentIndex();
    const QList<int> columns = entryColumns();
    if (!current.isValid() || columns.isEmpty())
        return;
    const QHeaderView* header = horizontalHeader();
    const int here = header->visualIndex(current.column());
    for (int column : columns) {
        if (header->visualIndex(column - 1) > here) {
            setCurrentIndex(m_model->index(current.row(), column - 1));
            return;
        }
    }
    if (current.row() + 1 < m_model->rowCount()) {
        setCurrentIndex(m_model->index(current.row() + 1, columns.first() - 1));
        return;
    }
    if (m_appendButton && m_appendButton->isEnabled() && !m_appendButton->isHidden())
        m_appendButton->click();
}

bool Grid::openPicker() {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    const QHeaderView* header = horizontalHeader();
    // Uses the leftmost visible button column in the current row. Any open editor is committed
    // first, so the typed text is kept.
    for (int visual = 0; visual < m_model->columnCount(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (QTableView::isColumnHidden(column) || m_model->format(column).kind != CellKind::Button)
            continue;
        commitEdit();
        // As a click would: the button's cell becomes the active one first.
        setCurrentIndex(m_model->index(current.row(), column));
        emit buttonClicked(column + 1, current.row() + 1);
        return true;
    }
    return false;
}

QString Grid::selectedRowsText() const {
    QList<int> rows;
    // Each row of the selection is taken once, or the current row when nothing is selected. Rows
    // come out in order, with visible non-button columns in on-screen order, tab-separated and
    // each ending in a newline.
    if (selectionModel())
        for (const QModelIndex& index : selectionModel()->selectedIndexes())
            if (!rows.contains(index.row()))
                rows << index.row();
    if (rows.isEmpty() && currentIndex().isValid())
        rows << currentIndex().row();
    std::sort(rows.begin(), rows.end());
    QList<int> columns;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < m_model->columnCount(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!QTableView::isColumnHidden(column) && m_model->format(column).kind != CellKind::Button)
            columns << column;
    }
    QString text;
    for (int row : rows) {
        completeFill(row + 1);
        QStringList cells;
        for (int column : columns)
            cells << m_model->text(row, column);
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

void Grid::setSortable(bool sortable, const QString& dateFormat) {
    // The date format is stored even when sortability does not change.
    m_sortDateFormat = dateFormat;
    if (sortable == m_sortable)
        return;
    m_sortable = sortable;
    QHeaderView* header = horizontalHeader();
    // Clicking is only ever switched on here, never off.
    header->setSectionsClickable(sortable || header->sectionsClickable());
    if (!sortable) {
        header->setSortIndicatorShown(false);
        return;
    }
    connect(header, &QHeaderView::sectionClicked, this, [this](int section) {
        // The connection outlives switching sorting off, so the flag is checked on every click.
        if (!m_sortable)
            return;
        // The header has flipped its indicator by now; what was sorted last is kept here.
        const bool again = m_sortColumn == section + 1;
        // For example, clicking column 3 when it was last sorted ascending sorts it descending;
        // clicking any other column sorts ascending. section is a logical index.
        sortByColumn(section + 1, again && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                               : Qt::AscendingOrder);
    });
}

void Grid::sortByColumn(int col, Qt::SortOrder order) {
    completeFill();
    const int column = col - 1;
    const int rows = m_model->rowCount();
    if (column < 0 || column >= maxCols())
        return;
    // One kind of key for the whole column: numbers if every filled cell is one, else dates,
    // else text without regard to case. Empty cells come first going up.
    QVector<QString> texts(rows);
    QVector<double> numbers(rows, 0);
    QVector<double> days(rows, 0);
    bool allNumbers = true;
    // Date keys are tried only when a date format was given.
    bool allDates = !m_sortDateFormat.isEmpty();
    for (int r = 0; r < rows; ++r) {
        texts[r] = m_model->text(r, column).trimmed();
        if (texts[r].isEmpty())
            continue;
        bool ok = false;
        // Thousands commas are stripped first, so "1,234.5" is read as 1234.5.
        numbers[r] = QString(texts[r]).remove(u',').toDouble(&ok);
        allNumbers = allNumbers && ok;
        if (allDates) {
            const QDate date = QDate::fromString(texts[r], m_sortDateFormat);
            allDates = date.isValid();
            days[r] = double(date.toJulianDay());
        }
    }
    const QVector<double>* keys = allNumbers ? &numbers : allDates ? &days : nullptr;
    const bool up = order == Qt::AscendingOrder;
    QVector<int> rowOrder(rows);
    std::iota(rowOrder.begin(), rowOrder.end(), 0);
    std::stable_sort(rowOrder.begin(), rowOrder.end(), [&](int a, int b) {
        // When exactly one of the two cells is empty, that one comes first when ascending and last
        // when descending. Two empty cells compare equal, and the stable sort keeps them in their
        // existing order.
        if (texts[a].isEmpty() || texts[b].isEmpty())
            return texts[a].isEmpty() != texts[b].isEmpty() && texts[a].isEmpty() == up;
        if (keys)
            return up ? keys->at(a) < keys->at(b) : keys->at(b) < keys->at(a);
        const int c = QString::compare(texts[a], texts[b], Qt::CaseInsensitive);
        return up ? c < 0 : c > 0;
    });
    // The editor's text is committed to its row before the rows move.
    commitEdit();
    m_model->reorderRows(rowOrder);
    m_sortColumn = col;
    m_sortOrder = order;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(column, order);
}

bool Grid::isButton(const QModelIndex& index) const {
    return index.isValid() && m_model->format(index.column()).kind == CellKind::Button;
}

void Grid::pressButton(const QModelIndex& index) {
    // The delegate holds a single pressed cell, and only the old and new cells are repainted.
    const QModelIndex old = m_delegate->pressedButton();
    m_delegate->setPressedButton(index);
    if (old.isValid())
        viewport()->update(visualRect(old));
    if (index.isValid())
        viewport()->update(visualRect(index));
}

void Grid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isButton(index))
        pressButton(index);
    QTableView::mousePressEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second click of a double click is a click of the button too.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && isButton(index))
        pressButton(index);
    QTableView::mouseDoubleClickEvent(event);
}

void Grid::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex pressed = m_delegate->pressedButton();
    // It counts as a click only when released over the same button cell that was pressed.
    const bool clicked = event->button() == Qt::LeftButton && pressed.isValid() &&
                         pressed == indexAt(event->position().toPoint());
    // The coordinates are copied before the pressed state is cleared below.
    const int col = pressed.column() + 1;
    const int row = pressed.row() + 1;
    if (pressed.isValid())
        pressButton(QModelIndex());
    QTableView::mouseReleaseEvent(event);
    // The signal comes after the base handling, so the current cell has already followed the
    // click.
    if (clicked)
        emit buttonClicked(col, row);
}

void Grid::ensureActiveCell() {
    if (m_model->inBulkLoad() || currentIndex().isValid() || m_model->rowCount() == 0 || maxCols() == 0)
        return;
    int column = 0;
    // The first visible column is chosen; if every column is hidden, the loop stops at the last
    // one.
    while (column < maxCols() - 1 && QTableView::isColumnHidden(column))
        ++column;
    ProgramMove move(this);
    setCurrentIndex(m_model->index(0, column));
}

void Grid::onFocusChanged(QWidget* old, QWidget* now) {
    const auto inside = [this](QWidget* widget) {
        return widget && (widget == this || isAncestorOf(widget));
    };
    // Emitted only when focus comes from outside the grid, so moving between the grid and its own
    // editor does not count.
    if (inside(now) && !inside(old))
        emit gotFocus();
}

} // namespace widgets
