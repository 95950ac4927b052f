#pragma once

#include "forms/BoundControl.h"

#include <QStringList>

// Reading and writing an editor's header row from its bound controls. Key values are complete
// SQL literals prepared by the caller ("'C00001'"). Every statement runs with errors
// suppressed: a refusal by the database comes back as false.
namespace data {
class Database;
}

namespace forms {

bool LoadRecord(const QString& table, const ControlList& controls, const QStringList& keyColumns,
                const QStringList& keyValues, data::Database* db = nullptr);
bool LoadRecordJoin(const QString& tableA, const QString& tableB, const QString& joinColumnA,
                    const QString& joinColumnB, const ControlList& controlsA, const ControlList& controlsB,
                    const QStringList& keyColumns, const QStringList& keyValues, data::Database* db = nullptr);
bool InsertRecord(const QString& table, const ControlList& keyControls, const ControlList& fieldControls,
                  data::Database* db = nullptr);
// The last field control is the stamp label. With useStamp the row must still carry the stamp
// shown, the stamp rises by one, and on success the label shows the new stamp.
bool UpdateRecord(const QString& table, const ControlList& keyControls, const ControlList& fieldControls,
                  bool useStamp, data::Database* db = nullptr);
bool DeleteRows(const QString& table, const QStringList& columns, const QStringList& values,
                data::Database* db = nullptr);
// "SAVE" or "DELETE", succeeded or failed, in the current language; anything else shows nothing.
void ShowResult(const QString& operation, bool success);

// The statements the operations above run, composed from the controls' tags and values.
QString LoadRecordSql(const QString& table, const ControlList& controls, const QStringList& keyColumns,
                      const QStringList& keyValues);
QString LoadRecordJoinSql(const QString& tableA, const QString& tableB, const QString& joinColumnA,
                          const QString& joinColumnB, const ControlList& controlsA,
                          const ControlList& controlsB, const QStringList& keyColumns,
                          const QStringList& keyValues);
QString InsertRecordSql(const QString& table, const ControlList& keyControls,
                        const ControlList& fieldControls);
// Empty when the stamp label holds no whole number: such a save must fail, not run unguarded.
QString UpdateRecordSql(const QString& table, const ControlList& keyControls,
                        const ControlList& fieldControls, bool useStamp);
QString DeleteRowsSql(const QString& table, const QStringList& columns, const QStringList& values);

} // namespace forms
