#include "printing/DataSet.h"

#include "data/Database.h"
#include "data/Sql.h"

namespace printing {

bool DataSet::fromCursor(data::Cursor& cursor, DataSet* out, QString* error) {
    if (!cursor.ok()) {
        if (error)
            *error = cursor.error();
        return false;
    }
    QStringList columns;
    for (int i = 0; i < cursor.fieldCount(); ++i)
        columns << cursor.fieldName(i);
    DataSet set(columns);
    for (; !cursor.eof(); cursor.next()) {
        QList<data::SqlField> row;
        row.reserve(columns.size());
        for (int i = 0; i < columns.size(); ++i)
            row << cursor.field(i);
        set.m_rows << std::move(row);
    }
    if (!cursor.ok()) {
        if (error)
            *error = cursor.error();
        return false;
    }
    *out = std::move(set);
    return true;
}

bool DataSet::fromQuery(const QString& sql, DataSet* out, QString* error, data::Database* db) {
    data::Cursor cursor = data::RunQuery(sql, db);
    return fromCursor(cursor, out, error);
}

int DataSet::columnIndex(const QString& name) const {
    // Fields name their column as the query does, mostly in the same case.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i) == name)
            return i;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // Some statements (distinct over joined tables) name a column "a.COM_CODE" after its
    // table alias; a definition names the column alone.
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString& c = m_columns.at(i);
        const qsizetype dot = c.lastIndexOf(u'.');
        if (dot >= 0 && QStringView(c).mid(dot + 1).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

data::SqlField DataSet::value(int row, const QString& column) const {
    return value(row, columnIndex(column));
}

data::SqlField DataSet::value(int row, int column) const {
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows.at(row).size())
        return data::SqlField::null();
    return m_rows.at(row).at(column);
}

void DataSet::addRow(QList<data::SqlField> values) {
    while (values.size() < m_columns.size())
        values << data::SqlField::null();
    m_rows << std::move(values);
}

} // namespace printing
