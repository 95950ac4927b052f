#pragma once

#include "widgets/GridModel.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTableView>
#include <QTimer>



namespace widgets {

class GridDelegate;

// The spreadsheet grid of the editors and finders.
//
// Rows and columns are numbered from 1 as on the screen; row 0 is the column headers. Every function
// declared here takes those numbers. Their names differ from QTableView's (colWidth, not
// columnWidth): the inherited functions keep Qt's 0-based model coordinates, and a call never
// silently means the other numbering.
//
// Two cells matter: the program's current cell (setRow, setCol), which text() and setText() act on,
// and the user's active cell (activeRow, activeCol), where the cursor is. Moving one does not move the
// other. Whenever the grid has rows it has an active cell; it is 0, 0 only when the grid is empty.
//
// Texts written by the program never emit cellChanged; only the user's edits do, so an editor can fill
// its grid without marking its record changed.
class Grid : public QTableView {
    Q_OBJECT

public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    int maxRows() const;
    // Growing appends empty rows, shrinking drops rows from the end, 0 empties the grid.
    void setMaxRows(int rows);
    int maxCols() const;
    // Shrinking drops the texts of the columns removed.
    void setMaxCols(int cols);

    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int col() const { return m_col; }
    void setCol(int col) { m_col = col; }
    // The current cell's text; a cell outside the grid reads empty and ignores writes.
    QString text() const { return cellText(m_col, m_row); }
    void setText(const QString& text) { setCellText(m_col, m_row, text); }

    // Column first, as the binders name cells. Row 0 is the column header.
    QString cellText(int col, int row) const;
    // Stores the text as given, whatever the column's kind and limits.
    void setCellText(int col, int row, const QString& text);

    // While leaveCell is being emitted these still name the cell being left.
    int activeRow() const;
    int activeCol() const;
    void setActiveRow(int row);
    void setActiveCell(int col, int row);

    // Inserts an empty row before row (maxRows() + 1 appends); false when row is outside that range.
    bool insertRowAt(int row);
    // False when there is no such row.
    bool deleteRowAt(int row);
    void appendRow();

    // Replaces every row at once with one model reset; each list holds the texts of columns 1 onward.
    // The column count stays; extra texts are dropped, missing ones are empty.
    void setRows(const QVector<QStringList>& rows);
    // Replaces the grid's rows with those of a source that may hold more than are worth
    // reading at once. step(n) loads up to n rows into gridModel() (appendLoadedRow,
    // setLoadedText) and returns false at the source's end. The first rows are read at once; the rest, with
    // backgroundFill(), while the grid is shown and the program waits for input, a slice at a
    // time under the busy cursor, so the user can cancel, scroll or search again meanwhile;
    // without it, at once too. Whatever the program asks of the grid sees every row: maxRows(),
    // and every change of rows, first read the rest; cellText() reads as far as its row. A new
    // fill, setRows or setMaxRows(0) abandon the rest.
    void fill(const GridModel::FillStep& step);
    bool isFilling() const { return m_model->isFilling(); }
    bool backgroundFill() const { return m_backgroundFill; }
    void setBackgroundFill(bool background) { m_backgroundFill = background; }

    // Between these, setMaxRows, appendRow, insertRowAt, deleteRowAt and setCellText send no per-row
    // notifications to the view; endBulkLoad refreshes it once. They nest.
    void beginBulkLoad();
    void endBulkLoad();

    QString columnHeader(int col) const;
    void setColumnHeader(int col, const QString& text);
    bool rowHeadersVisible() const;
    void setRowHeadersVisible(bool visible);

    int colWidth(int col) const;
    void setColWidth(int col, int pixels);
    // Width in average characters of the grid's font, plus the cell's margins, and never less
    // than the column's caption needs.
    void setColWidthChars(int col, double chars);
    bool isColHidden(int col) const;
    void setColHidden(int col, bool hidden);

    // Cell kinds, one per column; a column is free text until told otherwise.
    ColumnFormat columnFormat(int col) const;
    CellKind columnKind(int col) const { return columnFormat(col).kind; }
    void setColumnText(int col, int maxLength = 0);
    void setColumnInteger(int col, int minimum, int maximum);
    // Up to decimals places; padded, a typed value is shown with all of them ("12.50").
    void setColumnDecimal(int col, double minimum, double maximum, int decimals = 2, bool padded = true);
    void setColumnStatic(int col);
    void setColumnButton(int col, const QString& caption, const QIcon& icon = QIcon());
    void setColumnCheckBox(int col);
    void setColumnToolTip(int col, const QString& toolTip);
    void setColumnAlignment(int col, Qt::Alignment alignment);

    // No cell can be edited or ticked (finders); button cells still click.
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    // Selects and highlights whole rows (finders).
    bool rowSelect() const;
    void setRowSelect(bool rowSelect);

    // A cell editor is open.
    bool isEditing() const { return state() == EditingState; }
    // Stores what the user is typing in the open cell, as leaving the cell would. Commands that
    // do not take the focus (toolbar buttons, shortcuts) call this before they read the grid.
    void commitEdit();

    GridModel* gridModel() const { return m_model; }

    // Where the keyboard enters a row: the visible cells a user types into, in the order the
    // columns are shown; a grid with none (filled by pickers only) enters at its buttons.
    QList<int> entryColumns() const;
    // Makes the row's first entry cell the active one and gives the grid the focus (after Add).
    void enterRow(int row);
    // Enter on the last entry cell of the last row clicks this button when it is enabled, so a
    // line is added only where the window's own Add would add one.
    void setAppendButton(QAbstractButton* button) { m_appendButton = button; }
    // The visible texts of the selected rows (the active row when none is selected), tab
    // between cells and a line feed after each row, as spreadsheets take them.
    QString selectedRowsText() const;

    // A click on a column header sorts the rows by that column, a second click the other way.
    // Numbers sort as numbers and dates in dateFormat (the program's short date) as dates.
    void setSortable(bool sortable, const QString& dateFormat = QString());
    void sortByColumn(int col, Qt::SortOrder order);

signals:
    // The user changed a cell's text (typed and committed, ticked, unticked).
    void cellChanged(int col, int row);
    void doubleClicked(int col, int row);
    // Enter or Return in a read-only grid (an editable one moves on instead); 0, 0 when empty.
    void enterPressed(int col, int row);
    // A button cell was clicked or pressed with Space; it is the active cell by then.
    void buttonClicked(int col, int row);
    // The user moved the cursor. Not emitted for moves through this class (setActiveCell, row changes,
    // loads); QAbstractItemView::setCurrentIndex counts as the user's.
    void leaveCell(int col, int row, int newCol, int newRow);
    // The focus came into the grid from outside it (not back from one of its own cell editors).
    void gotFocus();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Moves made while one of these is alive are the program's and emit no leaveCell.
    class ProgramMove;

    bool isButton(const QModelIndex& index) const;
    // Enter: the next entry cell of the row, or the next row's first, or a new line at the end.
    void advance();
    // F4 or Alt+Down: the row's "..." as if clicked.
    bool openPicker();
    void pressButton(const QModelIndex& index);
    void applyFormat(int col, const ColumnFormat& format);
    // Widens the column to its caption's width when it is narrower.
    void fitHeader(int col);
    // Gives a grid with rows an active cell again after a reset or removal took it away.
    void ensureActiveCell();
    void onFocusChanged(QWidget* old, QWidget* now);
    // The program reads or changes rows: a pending fill is read first, to its end or to row.
    void completeFill(int row = -1) const;
    void driveFill();
    void setFillTimer(bool running);

    GridModel* m_model;
    GridDelegate* m_delegate;
    int m_row = 0;
    int m_col = 0;
    int m_programMoves = 0;
    bool m_leaving = false;
    int m_leavingRow = 0;
    int m_leavingCol = 0;
    bool m_backgroundFill = false;
    bool m_headersFitted = false;
    QTimer m_fillTimer;
    bool m_busyCursor = false;
    QPointer<QAbstractButton> m_appendButton;
    bool m_sortable = false;
    QString m_sortDateFormat;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace widgets
