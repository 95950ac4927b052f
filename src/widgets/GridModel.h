#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QByteArrayView>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace widgets {

// What a cell of a column holds and how the user may change it.
enum class CellKind {
    Text,     // free text, optionally limited in length
    Integer,  // whole number within a range
    Decimal,  // number with a fixed count of decimals within a range
    Static,   // shown only; filled by the program
    Button,   // a push button; the cell text is not shown
    CheckBox, // the text "1" ticked, anything else clear
};

struct ColumnFormat {
    CellKind kind = CellKind::Text;
    int maxLength = 0; // Text: most characters the editor accepts, 0 for no limit
    double minimum = 0;
    double maximum = 0;
    int decimals = 2;
    bool padDecimals = true; // Decimal: "12.50" rather than "12.5"
    QString caption;         // Button
    QIcon icon;              // Button
    QString toolTip;         // Button: what it does, as its caption does not say
    Qt::Alignment alignment; // empty: the kind's own (numbers right, buttons and boxes centred)

    Qt::Alignment effectiveAlignment() const;
};

// Cell texts of a grid, row-major. A cell is an offset and a length into one UTF-8 buffer, so a
// list of a million rows costs about its text and eight bytes a cell; texts replaced or removed
// leave garbage there that is compacted once it outweighs the rest.
// Coordinates here are 0-based model coordinates; Grid translates from the 1-based ones callers use.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The view's path: only the user's edits come through here, and each real change emits cellEdited.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A pending fill has more rows; the view asks for them when its last row comes into sight.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    void setRowCount(int rows);
    void setColumnCount(int columns);
    bool insertRowAt(int row);
    bool removeRowAt(int row);

    QString text(int row, int column) const;
    // The program's path: stores the text as given, whatever the column's kind, without cellEdited.
    void setText(int row, int column, const QString& text);
    // Replaces every row at once; extra texts in a row are dropped, missing ones are empty.
    void setRows(const QVector<QStringList>& rows);
    // Puts the rows in a new order: row i becomes what row order[i] was. The view's current
    // cell and selection follow their rows.
    void reorderRows(const QVector<int>& order);

    // Loading rows from a source: appendLoadedRow adds an empty row at the end, setLoadedText
    // fills a cell of it from UTF-8 bytes, and flushLoadedRows tells the view about the rows
    // added since the last flush, in one notification.
    void appendLoadedRow();
    void setLoadedText(int column, QByteArrayView utf8);
    void flushLoadedRows();

    // A fill that goes on after the call that started it: step(n) loads up to n more rows as
    // above and returns false once its source is exhausted. Starting one abandons any other.
    using FillStep = std::function<bool(int rows)>;
    void startFill(FillStep step);
    bool isFilling() const { return bool(m_fill); }
    // Runs the pending fill until the model holds at least rows rows, or to its end for -1.
    void fetchRows(int rows);
    void finishFill() { fetchRows(-1); }
    // Runs the pending fill for about this long; true while rows remain.
    bool fillFor(int milliseconds);
    // Abandons the pending fill, keeping the rows loaded so far.
    void stopFill();

    // Between these, row changes and texts send no per-row notifications; the end sends one reset.
    // They nest.
    void beginBulkLoad();
    void endBulkLoad();
    bool inBulkLoad() const { return m_bulkDepth > 0; }

    QString headerText(int column) const;
    void setHeaderText(int column, const QString& text);

    ColumnFormat format(int column) const;
    void setFormat(int column, const ColumnFormat& format);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

signals:
    void cellEdited(int row, int column);
    // A pending fill came to its end or was abandoned.
    void fillEnded();

private:
    struct Cell {
        quint32 offset = 0;
        quint32 size = 0;
    };

    bool validCell(int row, int column) const;
    qsizetype offset(int row, int column) const { return qsizetype(row) * m_columns + column; }
    QString cellText(const Cell& cell) const;
    QByteArrayView cellBytes(const Cell& cell) const;
    // Stores bytes at the end of the buffer; the cell they belong to is not told.
    Cell storeBytes(QByteArrayView utf8);
    void storeText(qsizetype cell, QByteArrayView utf8);
    void forget(const Cell& cell) { m_garbage += cell.size; }
    void compactIfWasteful();
    void clearTexts();
    void endFill();

    QVector<Cell> m_cells; // m_rows rows, then the loaded rows not yet announced
    QByteArray m_text;
    qsizetype m_garbage = 0;
    int m_rows = 0;
    int m_loadedRows = 0; // rows appended since the last flush
    int m_columns = 0;
    QStringList m_headers; // spreadsheet letters until the caller names the column
    QVector<ColumnFormat> m_formats;
    bool m_readOnly = false;
    int m_bulkDepth = 0;
    FillStep m_fill;
};

} // namespace widgets
