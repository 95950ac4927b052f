#pragma once

#include <QStringList>

class QWidget;

namespace widgets {
class Grid;
}

// Filling grids and lists from queries and writing grids back as child rows. A grid column is
// bound by a text such as "01sPEO_DESC": the two-digit grid column, the kind letter, the column
// expression (which may carry a table alias, "05nb.CBA_QTY").
namespace data {
class Database;
}

namespace forms {

struct GridColumnSpec {
    int column = 0;
    QChar kind;
    QString expression;
    static GridColumnSpec parse(const QString& spec);
};

// Like conditions pair column expressions with SQL literals prepared by the caller (see
// SqlLike); a pair whose value is empty is left out. False when the database refused the select.
// An empty grid is filled as it is read (the rest as the grid asks for it, see Grid::fill).
bool LoadGrid(widgets::Grid* grid, const QString& table, const QStringList& specs,
              const QStringList& likeColumns, const QStringList& likeValues, const QString& orderBy,
              data::Database* db = nullptr);
bool LoadGridJoin(widgets::Grid* grid, const QString& tableA, const QString& tableB, const QStringList& specs,
                  const QStringList& likeColumns, const QStringList& likeValues, const QString& joinLeft,
                  const QString& joinRight, const QString& orderBy,
                  const QString& joinOperator = QStringLiteral("="), data::Database* db = nullptr);
// The same with the conditions written whole (SqlPrefix, SqlExact, "{column} like " + SqlLike ...),
// joined by " and "; an empty entry is left out.
bool LoadGridWhere(widgets::Grid* grid, const QString& table, const QStringList& specs,
                   const QStringList& conditions, const QString& orderBy, data::Database* db = nullptr);
bool LoadGridJoinWhere(widgets::Grid* grid, const QString& tableA, const QString& tableB,
                       const QStringList& specs, const QStringList& conditions, const QString& joinLeft,
                       const QString& joinRight, const QString& orderBy,
                       const QString& joinOperator = QStringLiteral("="), data::Database* db = nullptr);
// Fills the grid from a select of the caller's own: selected column i goes to the grid column
// and kind that column spec i names (its expression is not used).
bool LoadGridQuery(widgets::Grid* grid, const QString& sql, const QStringList& specs,
                   data::Database* db = nullptr);
// One insert per grid row, numbered by sequenceFormat ("00#": 001, 002 ...; "#": 1, 2 ...).
// Stops at the first row the database refuses and returns false, so the caller's save can
// roll back instead of keeping half the rows.
bool InsertGridRows(widgets::Grid* grid, const QString& table, const QStringList& specs,
                    const QStringList& keyColumns, const QStringList& keyValues,
                    const QString& sequenceColumn, const QString& sequenceFormat = QStringLiteral("00#"),
                    data::Database* db = nullptr);
// 0 appends an empty row and enters it (Grid::enterRow); 1 deletes the active row (nothing when the grid is empty).
void AddRemoveRow(int action, widgets::Grid* grid);

// Appends the column's values, as text or as numbers, to a combo box or list widget.
void FillList(QWidget* list, const QString& table, const QString& column, const QString& orderBy = QString(),
              data::Database* db = nullptr);
void FillListNumbers(QWidget* list, const QString& table, const QString& column,
                     const QString& orderBy = QString(), data::Database* db = nullptr);
void FillMonths(QWidget* list);

void SetCell(widgets::Grid* grid, int column, int row, const QString& value);
QString GetCell(widgets::Grid* grid, int column, int row);
// Replaces the target's rows with copies of the source's, column 1 to the source's last.
void CopyGrid(widgets::Grid* source, widgets::Grid* target);

// The statements, for callers that show or test them.
QString LoadGridSql(const QString& table, const QStringList& specs, const QStringList& likeColumns,
                    const QStringList& likeValues, const QString& orderBy);
QString LoadGridJoinSql(const QString& tableA, const QString& tableB, const QStringList& specs,
                        const QStringList& likeColumns, const QStringList& likeValues,
                        const QString& joinLeft, const QString& joinRight, const QString& orderBy,
                        const QString& joinOperator);
QString LoadGridWhereSql(const QString& table, const QStringList& specs, const QStringList& conditions,
                         const QString& orderBy);
QString LoadGridJoinWhereSql(const QString& tableA, const QString& tableB, const QStringList& specs,
                             const QStringList& conditions, const QString& joinLeft, const QString& joinRight,
                             const QString& orderBy, const QString& joinOperator);
QString FormatSequence(int number, const QString& format);

} // namespace forms
