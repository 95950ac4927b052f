/*
 * Statement helpers that run against a given Database or, when passed null, the program's
 * connection program().Db. ConnectDatabase fills a missing path or password from DataSettings,
 * drops any old connection and its mark, takes the in-use mark on an existing file before opening
 * it, and on success records the display name and points the dialect at the backend. The mark and
 * the error reporter live in function-local statics, shared by every call here.
 */
#include "data/Sql.h"

#include "data/Convert.h"
#include "data/FileInUse.h"
#include "data/ProgramValues.h"
#include "data/Settings.h"
#include "data/SqlDialect.h"

#include <QFileInfo>

namespace data {

namespace {

// The program's connection may itself be null before ConnectDatabase succeeds; each caller checks
// for that.
Database* connection(Database* db) {
    return db ? db : program().Db.get();
}

// This copy's mark on the connected data file (see FileInUse).
std::unique_ptr<FileInUse>& inUseMark() {
    static std::unique_ptr<FileInUse> mark;
    return mark;
}

ErrorReporter& errorReporter() {
    static ErrorReporter reporter;
    return reporter;
}

} // namespace

bool ConnectDatabase(QString* failure) {
    ProgramValues& p = program();
    p.Wildcard = QStringLiteral("%");
    // Only empty values are loaded; a path or password already set in ProgramValues is kept.
    if (p.DataFilePath.isEmpty() || p.DataPassword.isEmpty()) {
        const DataSettings settings = DataSettings::load();
        if (p.DataFilePath.isEmpty())
            p.DataFilePath = settings.dataFile;
        if (p.DataPassword.isEmpty())
            p.DataPassword = settings.dataPassword;
    }
    QString error;
    // This also gives up the old mark, so a retry takes it again.
    DisconnectDatabase(); // a fresh connection on every attempt
    if (Database::isServerLocation(p.DataFilePath)) {
        // A server keeps its own account of who is connected: no mark, and no data password.
        p.Db = Database::open(p.DataFilePath, QString(), &error);
    } else {
        // The mark comes first, so a restore cannot start between the open and the mark. A
        // missing file gets none: the open says what is wrong.
        if (QFileInfo(p.DataFilePath).isFile())
            inUseMark() = FileInUse::share(p.DataFilePath, &error);
        // An existing file whose mark could not be taken is not opened: Db stays null and error
        // holds the mark's reason.
        if (inUseMark() || !QFileInfo(p.DataFilePath).isFile())
            p.Db = Database::open(p.DataFilePath, p.DataPassword, &error);
    }
    if (!p.Db) {
        // A mark taken before a failed open is given up here.
        inUseMark().reset();
        if (failure)
            *failure = QStringLiteral("Connect database failed - ") + error;
        return false;
    }
    p.DataFileName = p.Db->displayName();
    // From here on the dialect functions produce text for this backend.
    dialect::setBackend(p.Db->backend());
    return true;
}

void DisconnectDatabase() {
    program().Db.reset();
    inUseMark().reset();
}

int ExecuteSql(const QString& sql, bool showError, Database* db) {
    Database* target = connection(db);
    if (!target)
        return 0;
    const int rows = target->execute(sql);
    // A negative count is the refusal signal; it is turned into 0, so a refusal looks like a
    // statement that matched no row.
    if (rows < 0) {
        if (showError)
            ReportError(target->lastError());
        return 0;
    }
    return rows;
}

Executed Execute(const QString& sql, Database* db) {
    Database* target = connection(db);
    if (!target) {
        Executed none;
        none.fault.kind = EngineFault::Kind::Refused;
        none.fault.text = QStringLiteral("no connection");
        return none;
    }
    const int rows = target->execute(sql);
    // The fault is kept, so the caller can tell a refusal from zero rows.
    if (rows < 0)
        return Executed{0, target->lastFault()};
    return Executed{rows, {}};
}

Cursor RunQuery(const QString& sql, Database* db) {
    Database* target = connection(db);
    if (!target)
        return Cursor(QStringLiteral("no connection"));
    return target->query(sql);
}

bool BeginTrans(Database* db) {
    Database* target = connection(db);
    return target && target->begin();
}

bool CommitTrans(Database* db) {
    Database* target = connection(db);
    return target && target->commit();
}

bool RollbackTrans(Database* db) {
    Database* target = connection(db);
    return target && target->rollback();
}

QString GetParam(const QString& sysId, Database* db) {
    Cursor c =
        RunQuery(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID = ") + SqlText(sysId), db);
    // No matching row gives an empty string.
    if (c.eof())
        return {};
    return FieldValue(c.field(0), u's');
}

bool SetParam(const QString& sysId, const QString& value, Database* db) {
    // The update runs without showError, so a refusal just gives false and nothing is reported.
    return ExecuteSql(QStringLiteral("update SYS_PARAM set SYS_VALUE = ") + SqlText(value, false) +
                          QStringLiteral(" where SYS_ID = ") + SqlText(sysId),
                      false, db) > 0;
}

void setErrorReporter(ErrorReporter reporter) {
    errorReporter() = std::move(reporter);
}

void ReportError(const QString& text) {
    // An empty reporter, the state before setErrorReporter is called, falls back to the log.
    if (errorReporter())
        errorReporter()(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

} // namespace data
