/*
 * Builds the select, insert, update and delete statements of a single record from lists of bound
 * controls, and runs them; each control supplies its column, kind and value. A load reads the
 * first row of its select back into the controls, in the order they were listed. An update can use
 * a stamp column, taken from the last field control, to refuse a row that changed after it was
 * loaded. Keys arrive either as controls or as prepared SQL literals, and are joined into equality
 * conditions.
 */
#include "forms/RecordBinding.h"

#include "data/Convert.h"
#include "data/Database.h"
#include "data/Sql.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"

#include <QRegularExpression>
#include <QWidget>

namespace forms {

namespace {

// The prefix is the join alias, so a control on PEO_DESC with prefix "a." gives "a.PEO_DESC".
QStringList columnsOf(const ControlList& controls, const QString& prefix = QString()) {
    QStringList columns;
    for (const QWidget* c : controls)
        columns << prefix + controlColumn(c);
    return columns;
}

QStringList valuesOf(const ControlList& controls) {
    QStringList values;
    for (const QWidget* c : controls)
        values << data::SqlValue(controlValue(c), controlKind(c));
    return values;
}

// Pairs by index up to the shorter list; the values are used as given, as literals.
QStringList conditions(const QStringList& columns, const QStringList& values) {
    QStringList parts;
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i)
        parts << columns[i] + QLatin1Char('=') + values[i];
    return parts;
}

// offset is where this list's columns start in the row. The join load starts the second table's
// controls just after the first table's.
void fill(const data::Cursor& row, const ControlList& controls, int offset) {
    for (int i = 0; i < controls.size(); ++i)
        setControlValue(controls[i], data::FieldValue(row.field(offset + i), controlKind(controls[i])));
}

bool isWholeNumber(const QString& text) {
    // Only an optional minus sign and digits are allowed after trimming: "12" and "-3" pass, while
    // "1.5", "+4" and "" do not.
    static const QRegularExpression number(QStringLiteral("^-?\\d+$"));
    return number.match(text.trimmed()).hasMatch();
}

} // namespace

QString LoadRecordSql(const QString& table, const ControlList& controls, const QStringList& keyColumns,
                      const QStringList& keyValues) {
    return QStringLiteral("select %1 from %2 where %3")
        .arg(columnsOf(controls).join(QLatin1Char(',')), table,
             conditions(keyColumns, keyValues).join(QStringLiteral(" and ")));
}

QString LoadRecordJoinSql(const QString& tableA, const QString& tableB, const QString& joinColumnA,
                          const QString& joinColumnB, const ControlList& controlsA,
                          const ControlList& controlsB, const QStringList& keyColumns,
                          const QStringList& keyValues) {
    const QStringList columns =
        columnsOf(controlsA, QStringLiteral("a.")) + columnsOf(controlsB, QStringLiteral("b."));
    QString where;
    // Every key condition gets a trailing " and ", so the join condition ends the where clause:
    // key K with '1' gives "where K='1' and a.X = b.Y". Key columns carry no alias.
    for (const QString& condition : conditions(keyColumns, keyValues))
        where += condition + QStringLiteral(" and ");
    return QStringLiteral("select %1 from %2 a, %3 b where %4a.%5 = b.%6")
        .arg(columns.join(QLatin1Char(',')), tableA, tableB, where, joinColumnA, joinColumnB);
}

QString InsertRecordSql(const QString& table, const ControlList& keyControls,
                        const ControlList& fieldControls) {
    const ControlList all = keyControls + fieldControls;
    return QStringLiteral("insert into %1(%2) values(%3)")
        .arg(table, columnsOf(all).join(QLatin1Char(',')), valuesOf(all).join(QLatin1Char(',')));
}

QString UpdateRecordSql(const QString& table, const ControlList& keyControls,
                        const ControlList& fieldControls, bool useStamp) {
    const QString where =
        conditions(columnsOf(keyControls), valuesOf(keyControls)).join(QStringLiteral(" and "));
    if (!useStamp) {
        return QStringLiteral("update %1 set %2 where %3")
            .arg(table, conditions(columnsOf(fieldControls), valuesOf(fieldControls)).join(QLatin1Char(',')),
                 where);
    }
    // No field controls means there is no stamp; the empty statement makes UpdateRecord fail.
    if (fieldControls.isEmpty())
        return {};
    const QWidget* stampLabel = fieldControls.last();
    const QString stampShown = controlValue(stampLabel).trimmed();
    // The label is spliced into the statement: only a whole number may go there.
    if (!isWholeNumber(stampShown))
        return {};
    // The stamp label is left out of the set list, because the statement increments its column
    // instead. A shown 7 gives "set STAMP=STAMP+1, ... where STAMP=7 and ...", which touches no
    // row once another save has moved the stamp on.
    const ControlList fields = fieldControls.mid(0, fieldControls.size() - 1);
    const QString stamp = controlColumn(stampLabel);
    return QStringLiteral("update %1 set %2=%2+1, %3 where %2=%4 and %5")
        .arg(table, stamp, conditions(columnsOf(fields), valuesOf(fields)).join(QLatin1Char(',')), stampShown,
             where);
}

QString DeleteRowsSql(const QString& table, const QStringList& columns, const QStringList& values) {
    return QStringLiteral("delete from %1 where %2")
        .arg(table, conditions(columns, values).join(QStringLiteral(" and ")));
}

bool LoadRecord(const QString& table, const ControlList& controls, const QStringList& keyColumns,
                const QStringList& keyValues, data::Database* db) {
    data::Cursor row = data::RunQuery(LoadRecordSql(table, controls, keyColumns, keyValues), db);
    // Only the first row of the select is read. With no row the result is false and the controls
    // keep their values.
    if (row.eof())
        return false;
    fill(row, controls, 0);
    return true;
}

bool LoadRecordJoin(const QString& tableA, const QString& tableB, const QString& joinColumnA,
                    const QString& joinColumnB, const ControlList& controlsA, const ControlList& controlsB,
                    const QStringList& keyColumns, const QStringList& keyValues, data::Database* db) {
    data::Cursor row = data::RunQuery(LoadRecordJoinSql(tableA, tableB, joinColumnA, joinColumnB, controlsA, controlsB,
                                            keyColumns, keyValues),
                          db);
    if (row.eof())
        return false;
    fill(row, controlsA, 0);
    // Table B's controls read from the column just after table A's last one.
    fill(row, controlsB, int(controlsA.size()));
    return true;
}

bool InsertRecord(const QString& table, const ControlList& keyControls, const ControlList& fieldControls,
                  data::Database* db) {
    return data::ExecuteSql(InsertRecordSql(table, keyControls, fieldControls), false, db) > 0;
}

bool UpdateRecord(const QString& table, const ControlList& keyControls, const ControlList& fieldControls,
                  bool useStamp, data::Database* db) {
    const QString sql = UpdateRecordSql(table, keyControls, fieldControls, useStamp);
    // An empty statement and zero rows affected both count as failure, so a stale stamp is
    // reported just like an error.
    if (sql.isEmpty() || data::ExecuteSql(sql, false, db) <= 0)
        return false;
    if (useStamp) {
        QWidget* stampLabel = fieldControls.last();
        // The label follows the database's increment so that the next save matches the row: 7
        // becomes 8.
        setControlValue(stampLabel, QString::number(controlValue(stampLabel).trimmed().toLongLong() + 1));
    }
    return true;
}

bool DeleteRows(const QString& table, const QStringList& columns, const QStringList& values, data::Database* db) {
    return data::ExecuteSql(DeleteRowsSql(table, columns, values), false, db) > 0;
}

void ShowResult(const QString& operation, bool success) {
    const ui::MessageTexts& m = ui::messages();
    // Any operation other than SAVE or DELETE shows nothing.
    if (operation == QLatin1String("SAVE"))
        ui::prompt().ok(success ? m.MsgSaveOk : m.MsgSaveFailed);
    else if (operation == QLatin1String("DELETE"))
        ui::prompt().ok(success ? m.MsgDeleteOk : m.MsgDeleteFailed);
}

} // namespace forms
