/*
 * Turns column specs such as "01sPEO_DESC" into select, join and insert statements, runs them, and
 * moves the values between database cursors, grids and lists. Every load goes through parseAll, a
 * statement builder and fillGrid. The spec list is parsed once for the statement and again for
 * fillGrid, which matches selected column i to spec i. fillGrid streams an empty grid through
 * Grid::fill with a shared source that outlives the call, and overwrites a grid that has rows in
 * place. InsertGridRows writes a grid back with one statement per row, while the small helpers
 * fill combo boxes and lists or address a single cell.
 */
#include "forms/GridBinding.h"

#include "data/Convert.h"
#include "data/Sql.h"
#include "widgets/Grid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QListWidget>
#include <memory>

namespace forms {

namespace {

// Long lists stay responsive without paying for an event round per row.
constexpr int RowsPerYield = 64;

// Entries after the first empty one are ignored, so {"01sA", "", "02sB"} yields only the column 1
// spec.
QList<GridColumnSpec> parseAll(const QStringList& specs) {
    QList<GridColumnSpec> parsed;
    for (const QString& s : specs) {
        if (s.isEmpty())
            break; // a list ends at its first empty entry
        parsed << GridColumnSpec::parse(s);
    }
    return parsed;
}

QStringList expressions(const QList<GridColumnSpec>& specs) {
    QStringList e;
    for (const GridColumnSpec& s : specs)
        e << s.expression;
    return e;
}

// Pairs by index up to the shorter list: columns ["A","B"] with values ["'x%'", ""] give just "A
// like 'x%'". Values go in unquoted, as the caller already made them literals.
QStringList likeConditions(const QStringList& columns, const QStringList& values) {
    QStringList parts;
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i)
        if (!values[i].isEmpty())
            parts << columns[i] + QStringLiteral(" like ") + values[i];
    return parts;
}

QStringList presentConditions(const QStringList& conditions) {
    QStringList present;
    for (const QString& c : conditions)
        if (!c.isEmpty())
            present << c;
    return present;
}

// What a fill reads from: the statement, and where each selected column goes.
struct FillSource {
    // The cursor is moved in here so that the batches can keep reading after fillGrid has
    // returned.
    data::Cursor rows;
    QList<GridColumnSpec> specs;
    // One buffer passed to FieldValueUtf8 for every value of the fill.
    QByteArray scratch;
};

// False when the database refused the select; rows read later come in as the grid asks for them.
bool fillGrid(widgets::Grid* grid, data::Cursor rows, const QList<GridColumnSpec>& specs) {
    if (!rows.ok())
        return false;
    // Decides the path before anything else changes the grid.
    const bool wasEmpty = grid->maxRows() == 0;
    // The grid widens to its largest spec column but never narrows: specs 01 and 05 on a 3-column
    // grid make it 5 wide.
    int width = grid->maxCols();
    for (const GridColumnSpec& s : specs)
        width = qMax(width, s.column);
    if (width > grid->maxCols())
        grid->setMaxCols(width);

    if (wasEmpty) {
        // The usual case: every caller empties the grid first. Each value goes from the
        // statement into the grid's buffer once, as UTF-8, in batches the grid asks for.
        auto source = std::make_shared<FillSource>();
        // Shared with the batch callback, so the cursor and specs live as long as the grid keeps
        // asking for rows.
        source->rows = std::move(rows);
        source->specs = specs;
        widgets::GridModel* model = grid->gridModel();
        // Each call appends at most count rows and returns true while the cursor has more, which
        // tells the grid to ask again.
        grid->fill([source, model](int count) {
            data::Cursor& cursor = source->rows;
            const QList<GridColumnSpec>& columns = source->specs;
            for (int n = 0; n < count && !cursor.eof(); ++n, cursor.next()) {
                model->appendLoadedRow();
                // The model counts columns from 0 and the specs from 1, hence column - 1; selected
                // column i is read by its position in the select.
                for (int i = 0; i < columns.size(); ++i)
                    model->setLoadedText(columns[i].column - 1,
                                         data::FieldValueUtf8(cursor, i, columns[i].kind, source->scratch));
            }
            return !cursor.eof();
        });
        return true;
    }
    // A grid that still had rows is overwritten from row 1 and keeps any rows beyond.
    grid->beginBulkLoad();
    // Row r is written in place and the grid only grows: with 10 rows and 4 hits, rows 5 to 10
    // keep their old text.
    int r = 0;
    for (; !rows.eof(); rows.next()) {
        if (++r > grid->maxRows())
            grid->setMaxRows(r);
        for (int i = 0; i < specs.size(); ++i)
            grid->setCellText(specs[i].column, r, data::FieldValue(rows.field(i), specs[i].kind));
    }
    grid->endBulkLoad();
    // Returns the cursor's state after all rows are read, rather than the plain true of the
    // streaming path.
    return rows.ok();
}

// Anything but a combo box or a list widget is passed over silently.
void addItem(QWidget* list, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(list))
        combo->addItem(text);
    else if (auto* listWidget = qobject_cast<QListWidget*>(list))
        listWidget->addItem(text);
}

void fillList(QWidget* list, const QString& table, const QString& column, const QString& orderBy, QChar kind,
              data::Database* db) {
    // The column is aliased to TEMP_FD, and it is sorted by itself when no orderBy is given.
    data::Cursor rows = data::RunQuery(QStringLiteral("select %1 as TEMP_FD from %2 order by %3")
                                           .arg(column, table, orderBy.isEmpty() ? column : orderBy),
                                       db);
    for (int n = 1; !rows.eof(); rows.next(), ++n) {
        addItem(list, data::FieldValue(rows.field(0), kind));
        // n counts from 1, so events are processed after rows 64, 128 and so on.
        if (n % RowsPerYield == 0)
            QCoreApplication::processEvents();
    }
}

} // namespace

GridColumnSpec GridColumnSpec::parse(const QString& spec) {
    GridColumnSpec s;
    // "05nb.CBA_QTY" gives column 5, kind n and expression "b.CBA_QTY". A spec of two characters
    // or fewer gets kind s and an empty expression, and non-digits in the first two characters
    // give column 0.
    s.column = spec.left(2).toInt();
    s.kind = spec.size() > 2 ? spec.at(2) : QChar(u's');
    s.expression = spec.mid(3);
    return s;
}

QString LoadGridWhereSql(const QString& table, const QStringList& specs, const QStringList& conditions,
                         const QString& orderBy) {
    QString sql =
        QStringLiteral("select %1 from %2").arg(expressions(parseAll(specs)).join(QLatin1Char(',')), table);
    const QStringList present = presentConditions(conditions);
    // Empty conditions are dropped first, so a list holding only empties leaves no where clause at
    // all.
    if (!present.isEmpty())
        sql += QStringLiteral(" where ") + present.join(QStringLiteral(" and "));
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" order by ") + orderBy;
    return sql;
}

QString LoadGridSql(const QString& table, const QStringList& specs, const QStringList& likeColumns,
                    const QStringList& likeValues, const QString& orderBy) {
    return LoadGridWhereSql(table, specs, likeConditions(likeColumns, likeValues), orderBy);
}

QString LoadGridJoinWhereSql(const QString& tableA, const QString& tableB, const QStringList& specs,
                             const QStringList& conditions, const QString& joinLeft, const QString& joinRight,
                             const QString& orderBy, const QString& joinOperator) {
    // The join condition always comes first, so the where clause exists even with no other
    // condition; each present condition is then added with " and ".
    QString sql = QStringLiteral("select %1 from %2 a,%3 b where %4%5%6")
                      .arg(expressions(parseAll(specs)).join(QLatin1Char(',')), tableA, tableB, joinLeft,
                           joinOperator, joinRight);
    for (const QString& condition : presentConditions(conditions))
        sql += QStringLiteral(" and ") + condition;
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" order by ") + orderBy;
    return sql;
}

QString LoadGridJoinSql(const QString& tableA, const QString& tableB, const QStringList& specs,
                        const QStringList& likeColumns, const QStringList& likeValues,
                        const QString& joinLeft, const QString& joinRight, const QString& orderBy,
                        const QString& joinOperator) {
    return LoadGridJoinWhereSql(tableA, tableB, specs, likeConditions(likeColumns, likeValues), joinLeft,
                                joinRight, orderBy, joinOperator);
}

bool LoadGrid(widgets::Grid* grid, const QString& table, const QStringList& specs,
              const QStringList& likeColumns, const QStringList& likeValues, const QString& orderBy,
              data::Database* db) {
    return LoadGridWhere(grid, table, specs, likeConditions(likeColumns, likeValues), orderBy, db);
}

bool LoadGridWhere(widgets::Grid* grid, const QString& table, const QStringList& specs,
                   const QStringList& conditions, const QString& orderBy, data::Database* db) {
    return fillGrid(grid, data::RunQuery(LoadGridWhereSql(table, specs, conditions, orderBy), db),
                    parseAll(specs));
}

bool LoadGridJoin(widgets::Grid* grid, const QString& tableA, const QString& tableB, const QStringList& specs,
                  const QStringList& likeColumns, const QStringList& likeValues, const QString& joinLeft,
                  const QString& joinRight, const QString& orderBy, const QString& joinOperator,
                  data::Database* db) {
    return LoadGridJoinWhere(grid, tableA, tableB, specs, likeConditions(likeColumns, likeValues), joinLeft,
                             joinRight, orderBy, joinOperator, db);
}

bool LoadGridJoinWhere(widgets::Grid* grid, const QString& tableA, const QString& tableB,
                       const QStringList& specs, const QStringList& conditions, const QString& joinLeft,
                       const QString& joinRight, const QString& orderBy, const QString& joinOperator,
                       data::Database* db) {
    return fillGrid(grid,
                    data::RunQuery(LoadGridJoinWhereSql(tableA, tableB, specs, conditions, joinLeft, joinRight,
                                                        orderBy, joinOperator),
                                   db),
                    parseAll(specs));
}

bool LoadGridQuery(widgets::Grid* grid, const QString& sql, const QStringList& specs, data::Database* db) {
    return fillGrid(grid, data::RunQuery(sql, db), parseAll(specs));
}

QString FormatSequence(int number, const QString& format) {
    // "00#": at least as many digits as the format has places, zero-padded.
    const int width = format.isEmpty() ? 3 : int(format.size());
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

bool InsertGridRows(widgets::Grid* grid, const QString& table, const QStringList& specs,
                    const QStringList& keyColumns, const QStringList& keyValues,
                    const QString& sequenceColumn, const QString& sequenceFormat, data::Database* db) {
    const QList<GridColumnSpec> parsed = parseAll(specs);
    QStringList columns;
    if (!sequenceColumn.isEmpty())
        columns << sequenceColumn;
    // Column order is the sequence column, then the spec expressions, then the key columns; each
    // row's values follow the same order.
    columns << expressions(parsed) << keyColumns;
    const QString head =
        QStringLiteral("insert into %1(%2) values(").arg(table, columns.join(QLatin1Char(',')));
    // A grid with no rows writes nothing and returns true.
    for (int r = 1; r <= grid->maxRows(); ++r) {
        QStringList values;
        if (!sequenceColumn.isEmpty())
            values << QLatin1Char('\'') + FormatSequence(r, sequenceFormat) + QLatin1Char('\'');
        for (const GridColumnSpec& s : parsed)
            values << data::SqlValue(grid->cellText(s.column, r), s.kind);
        // keyValues are appended as given, so they must already be SQL literals.
        values << keyValues;
        // Zero rows affected counts as refused, the same as an error.
        if (data::ExecuteSql(head + values.join(QLatin1Char(',')) + QLatin1Char(')'), false, db) <= 0)
            return false;
    }
    return true;
}

void AddRemoveRow(int action, widgets::Grid* grid) {
    // Any action other than 0 or 1 does nothing.
    if (action == 0) {
        grid->appendRow();
        // Typing goes into the new line, not into the Add button again.
        grid->enterRow(grid->maxRows());
    } else if (action == 1 && grid->maxRows() > 0) {
        grid->setRow(grid->activeRow());
        grid->deleteRowAt(grid->activeRow());
    }
}

void FillList(QWidget* list, const QString& table, const QString& column, const QString& orderBy,
              data::Database* db) {
    fillList(list, table, column, orderBy, u's', db);
}

void FillListNumbers(QWidget* list, const QString& table, const QString& column, const QString& orderBy,
                     data::Database* db) {
    fillList(list, table, column, orderBy, u'n', db);
}

void FillMonths(QWidget* list) {
    // Always the English month names, appended in calendar order after whatever the list already
    // holds.
    static const char* const months[] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
    for (const char* m : months)
        addItem(list, QString::fromLatin1(m));
}

void SetCell(widgets::Grid* grid, int column, int row, const QString& value) {
    // Moves the grid's current cell to (column, row) and leaves it there; GetCell moves it the
    // same way.
    grid->setCol(column);
    grid->setRow(row);
    grid->setText(value);
}

QString GetCell(widgets::Grid* grid, int column, int row) {
    grid->setCol(column);
    grid->setRow(row);
    return grid->text();
}

void CopyGrid(widgets::Grid* source, widgets::Grid* target) {
    target->beginBulkLoad();
    // The target is emptied and rebuilt row by row between the bulk-load calls. It is widened to
    // the source's column count but never narrowed.
    target->setMaxRows(0);
    if (target->maxCols() < source->maxCols())
        target->setMaxCols(source->maxCols());
    for (int r = 1; r <= source->maxRows(); ++r) {
        target->appendRow();
        for (int c = 1; c <= source->maxCols(); ++c)
            target->setCellText(c, r, source->cellText(c, r));
    }
    target->endBulkLoad();
}

} // namespace forms
