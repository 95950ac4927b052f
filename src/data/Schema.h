#pragma once

#include "data/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace data {

// Runs statements one after the other until the first refusal, and remembers that refusal.
class DataFileWriter {
public:
    explicit DataFileWriter(Database& db) : m_db(db) {}

    void run(const QString& sql);
    // values are SQL literals, in the order of columns.
    void insert(const char* table, const char* columns, const QStringList& values);
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The connection, for services that write inside the making transaction; they report a
    // refusal through fail().
    Database& database() { return m_db; }
    void fail(const QString& why) {
        if (m_error.isEmpty())
            m_error = why;
    }

    // Literals for the rows a data file is made with.
    static QString text(const char* value);
    static QString text(const QString& value);
    static QString number(qint64 value);

private:
    Database& m_db;
    QString m_error;
};

// Rows a caller adds to a new data file inside its making transaction (a demo data set).
using ExtraRows = std::function<void(DataFileWriter&)>;

// The schema for the connected backend's dialect (tables, indexes, the two views), no rows.
QString SchemaScript(Database::Backend backend);
// The server's schema made from the file's: the same tables, keys, relationships, indexes and
// views; text that ignores case becomes citext under the "C" collation (case folded for ASCII
// only, code point order), dates date (a timestamp for *_LAST_UPDATE), numbers numeric.
QString ServerSchema(const QString& fileSchema);
// Makes the schema on db, inside the caller's transaction where one is open.
bool CreateSchema(Database& db, QString* error);

// Makes a new encrypted data file at path: the tables and saved queries, the SYS_PARAM rows,
// the user ADMIN with every right and adminHash as its password, a row in each code table, then
// the extra rows (which post their own stock); a stock row for every product in every warehouse
// and each series' last number follow from what is there. An existing file is refused. All rows
// go in in one transaction; on any failure the half-made file is removed and error says why.
// A server location (a connection URI) names an existing database without this program's
// tables; everything is made there in one transaction and nothing is left on a failure.
bool CreateDataFile(const QString& path, const QString& dataPassword, const QString& adminHash,
                    const ExtraRows& extraRows, QString* error);

} // namespace data
