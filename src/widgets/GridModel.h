#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>
#include <QStringList>
#include <QVector>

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
    QString caption;         // Button
    QIcon icon;              // Button
    Qt::Alignment alignment; // empty: the kind's own (numbers right, buttons and boxes centred)

    Qt::Alignment effectiveAlignment() const;
};

// Cell texts of a grid, row-major in one vector so large result lists stay compact.
// Coordinates here are 0-based model coordinates; Grid translates from the 1-based ones callers use.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit GridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The view's path: only the user's edits come through here, and each real change emits cellEdited.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRowCount(int rows);
    void setColumnCount(int columns);
    bool insertRowAt(int row);
    bool removeRowAt(int row);

    QString text(int row, int column) const;
    // The program's path: stores the text as given, whatever the column's kind, without cellEdited.
    void setText(int row, int column, const QString& text);
    // Replaces every row at once; extra texts in a row are dropped, missing ones are empty.
    void setRows(const QVector<QStringList>& rows);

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

private:
    bool validCell(int row, int column) const;
    qsizetype offset(int row, int column) const { return qsizetype(row) * m_columns + column; }

    QVector<QString> m_cells;
    int m_rows = 0;
    int m_columns = 0;
    QStringList m_headers; // spreadsheet letters until the caller names the column
    QVector<ColumnFormat> m_formats;
    bool m_readOnly = false;
    int m_bulkDepth = 0;
};

} // namespace widgets
