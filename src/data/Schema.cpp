#include "data/Schema.h"

#include "data/CodeNumbering.h"
#include "data/Convert.h"
#include "data/Database.h"
#include "data/OpenPortion.h"
#include "data/SqlDialect.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace data {

void DataFileWriter::run(const QString& sql) {
    if (!m_error.isEmpty())
        return;
    if (m_db.execute(sql) < 0)
        m_error = m_db.lastError();
}

void DataFileWriter::insert(const char* table, const char* columns, const QStringList& values) {
    run(QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(QLatin1String(table), QLatin1String(columns), values.join(QStringLiteral(", "))));
}

QString DataFileWriter::text(const char* value) {
    return SqlValue(QString::fromUtf8(value ? value : ""), u's');
}
QString DataFileWriter::text(const QString& value) {
    return SqlValue(value, u's');
}
QString DataFileWriter::number(qint64 value) {
    return QString::number(value);
}

namespace {

// The password proposed for a new user. It stays a plain parameter value, shown in the user
// editor; only what a user is finally given is stored as a hash.
constexpr char DefaultUserPassword[] = "CHANGEME";

using Writer = DataFileWriter;
QString text(const char* value) {
    return Writer::text(value);
}
QString text(const QString& value) {
    return Writer::text(value);
}
QString number(qint64 value) {
    return Writer::number(value);
}

void insertStartingRows(DataFileWriter& w, const QString& adminHash) {
    const QList<std::pair<const char*, QString>> params = {
        {"LANGUAGE", QStringLiteral("ENGLISH")},
        {"CORP_NAME", QStringLiteral("Quelmara Trading Co.")},
        {"CORP_ADDR1", QStringLiteral("Unit 1203, 12/F, Harbour Centre")},
        {"CORP_ADDR2", QStringLiteral("25 Harbour Road, Wan Chai")},
        {"CORP_ADDR3", QStringLiteral("Hong Kong")},
        {"CORP_TEL", QStringLiteral("2511 3388")},
        {"CORP_FAX", QStringLiteral("2511 3399")},
        {"DEFAULT_PASSWORD", QString::fromLatin1(DefaultUserPassword)},
    };
    for (const auto& [id, value] : params)
        w.insert("SYS_PARAM", "SYS_ID, SYS_VALUE", {text(id), text(value)});
    for (const CodeSeries& s : codeSeries())
        w.insert("SYS_PARAM", "SYS_ID, SYS_VALUE", {text(s.sysId), text(QString(s.width, QLatin1Char('0')))});

    QStringList admin = {text("ADMIN"), text("Administrator"), text(adminHash)};
    for (int right = 1; right <= 12; ++right)
        admin << text("1");
    admin << number(0);
    w.insert("USER_MASTER",
             "USR_CODE, USR_NAME, USR_PASSWORD, USR_RIGHT01, USR_RIGHT02, USR_RIGHT03, USR_RIGHT04, "
             "USR_RIGHT05, USR_RIGHT06, USR_RIGHT07, USR_RIGHT08, USR_RIGHT09, USR_RIGHT10, USR_RIGHT11, "
             "USR_RIGHT12, USR_STAMP",
             admin);

    w.insert("WAREHOUSE", "WAR_CODE, WAR_DESC", {text("HK1"), text("Main Warehouse")});
    w.insert("CATEGORY", "CAT_CODE, CAT_DESC", {text("0001"), text("General")});
    w.insert("COUNTRY", "COU_CODE, COU_DESC", {text("HK"), text("Hong Kong")});
    w.insert("PAY_METHOD", "PAM_CODE, PAM_DESC", {text("CA"), text("Cash")});
    w.insert("PAY_TERM", "PAT_CODE, PAT_DESC", {text("CD"), text("Cash on Delivery")});
    w.insert("CURRENCY_RATE", "CUR_CODE, CUR_DESC, CUR_RATE",
             {text("HKD"), text("Hong Kong Dollar"), number(1)});
}

// Every product has a stock row in every warehouse, so the product editor and the finders always
// find one; the rows the extra rows' documents posted keep their quantities, the others start at 0.
void insertBalances(DataFileWriter& w) {
    w.run(QStringLiteral("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY, CBA_LAST_UPDATE) "
                         "select p.PRO_CODE, h.WAR_CODE, 0, %1 from PRODUCT p, WAREHOUSE h where not exists "
                         "(select 1 from CURRENT_BALANCE b where b.PRO_CODE = p.PRO_CODE and b.WAR_CODE = "
                         "h.WAR_CODE)")
              .arg(SqlNow()));
}

// Each series' parameter holds the last number used in its table, as System Configuration
// would recompute it; a series without codes keeps its zeros.
void alignSeries(DataFileWriter& w) {
    for (const CodeSeries& s : codeSeries())
        w.run(QStringLiteral("update SYS_PARAM set SYS_VALUE = coalesce((select substr(max(%1), length(max(%1)) - %2 + 1) from %3 "
                             "where %1 like %4), SYS_VALUE) where SYS_ID = %5")
                  .arg(s.column, QString::number(s.width), s.table, SqlText(s.prefix + QLatin1Char('%')),
                       SqlText(s.sysId)));
}

} // namespace

QString ServerSchema(const QString& fileSchema) {
    QString schema = fileSchema;
    // Case-blind text; the rest of the file's text is kept as text.
    schema.replace(QRegularExpression(QStringLiteral(R"(\bTEXT\s+COLLATE\s+NOCASE\b)"),
                                      QRegularExpression::CaseInsensitiveOption),
                   QStringLiteral("citext COLLATE \"C\""));
    // A date column holds a date and time, as the file's does: a document dated with a time of
    // day keeps it (a server's date would drop it).
    schema.replace(QRegularExpression(QStringLiteral(R"(^(\s+\w+\s+)DATE\b)"),
                                      QRegularExpression::MultilineOption),
                   QStringLiteral("\\1timestamp(0)"));
    // The stock poster addresses the rows it has read by their row number, which the file's
    // engine gives every row and a server table must declare.
    schema.replace(QRegularExpression(QStringLiteral(R"((CREATE TABLE CURRENT_BALANCE \()\n)")),
                   QStringLiteral("\\1\n    rowid            bigint GENERATED BY DEFAULT AS IDENTITY UNIQUE,\n"));
    return QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;\n") + schema;
}

QString SchemaScript(Database::Backend backend) {
    QFile schemaFile(QStringLiteral(":/schema/schema.sql"));
    if (!schemaFile.open(QIODevice::ReadOnly))
        return {};
    const QString schema = QString::fromUtf8(schemaFile.readAll())
                               .replace(QStringLiteral("{OPEN_PORTION:i}"), OpenPortion(QStringLiteral("i")));
    return backend == Database::Backend::Server ? ServerSchema(schema) : schema;
}

bool CreateSchema(Database& db, QString* error) {
    const QString schema = SchemaScript(db.backend());
    if (schema.isEmpty()) {
        if (error)
            *error = QStringLiteral("The schema is missing from the program.");
        return false;
    }
    if (!db.executeScript(schema)) {
        if (error)
            *error = db.lastError();
        return false;
    }
    return true;
}

bool CreateDataFile(const QString& path, const QString& dataPassword, const QString& adminHash,
                    const ExtraRows& extraRows, QString* error) {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const bool server = Database::isServerLocation(path);
    if (!server && dataPassword.isEmpty())
        return fail(QStringLiteral("The data file needs a password."));

    QString openError;
    std::unique_ptr<Database> db = Database::create(path, dataPassword, &openError);
    if (!db)
        return fail(openError);
    // The statements of the rows below speak the new database's dialect.
    const dialect::Scope speaking(db->backend());

    // From here on the file is ours: any failure removes it again. A server's transaction
    // leaves nothing behind when it is rolled back.
    auto discard = [&](const QString& why) {
        if (db->inTransaction())
            db->rollback();
        db.reset();
        if (!server) {
            const QString file = QFileInfo(path).absoluteFilePath();
            QFile::remove(file);
            QFile::remove(file + QStringLiteral("-journal"));
        }
        return fail(why);
    };

    if (!db->begin())
        return discard(db->lastError());
    QString schemaError;
    if (!CreateSchema(*db, &schemaError))
        return discard(schemaError);
    DataFileWriter w(*db);
    insertStartingRows(w, adminHash);
    if (extraRows)
        extraRows(w);
    insertBalances(w);
    alignSeries(w);
    // Fresh statistics, so the first queries get sensible plans; a server gathers them inside
    // the making transaction.
    if (server)
        w.run(QStringLiteral("ANALYZE"));
    if (!w.ok())
        return discard(w.error());
    if (!db->commit())
        return discard(db->lastError());
    if (!server && db->execute(QStringLiteral("ANALYZE")) < 0)
        return discard(db->lastError());
    return true;
}

} // namespace data
