#pragma once

#include "data/SqlField.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace data {
class Cursor;
class Database;
} // namespace data

namespace printing {

class RowStore;

// The rows a report prints: column names and rows of stored values, read once before layout.
// Reports never read a window; what they print comes from here or from values set on labels.
// Rows are kept packed, and past a few megabytes in a temporary file read back in blocks, so a
// report of a million rows takes the memory of a few thousand. Copies and slices share the rows.
class DataSet {
public:
    DataSet();
    explicit DataSet(QStringList columns);

    // Reads every row of an open cursor. A cursor that failed, or fails while reading, gives
    // false and its error text.
    static bool fromCursor(data::Cursor& cursor, DataSet* out, QString* error);
    // Runs a select on the given connection (the program's when null) and reads all of it.
    static bool fromQuery(const QString& sql, DataSet* out, QString* error, data::Database* db = nullptr);

    const QStringList& columns() const { return m_columns; }
    // The position of a column, ignoring case as the database does, also when the database
    // named it after its table alias ("a.COM_CODE" for COM_CODE); -1 when there is none.
    int columnIndex(const QString& name) const;
    int rowCount() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    // A missing row or column reads as null.
    data::SqlField value(int row, const QString& column) const;
    data::SqlField value(int row, int column) const;

    void addRow(QList<data::SqlField> values);
    // count rows from first, sharing this set's rows.
    DataSet slice(int first, int count) const;

private:
    void detach();

    QStringList m_columns;
    std::shared_ptr<RowStore> m_store;
    int m_first = 0;
    int m_count = 0;
};

// One row of a data set as a format event sees it; row -1 (before the first) reads null.
class RowView {
public:
    RowView() = default;
    RowView(const DataSet* data, int row) : m_data(data), m_row(row) {}
    bool isValid() const { return m_data && m_row >= 0 && m_row < m_data->rowCount(); }
    int index() const { return m_row; }
    data::SqlField value(const QString& column) const {
        return m_data ? m_data->value(m_row, column) : data::SqlField::null();
    }
    const DataSet* dataSet() const { return m_data; }

private:
    const DataSet* m_data = nullptr;
    int m_row = -1;
};

} // namespace printing
