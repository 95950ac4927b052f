#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Comma-separated values as RFC 4180 has them, in UTF-8: fields holding a comma, a quote or a
// line break are quoted, a quote inside one is doubled, records end with CR LF.
namespace transfer {

struct CsvRecord {
    int line = 0; // the file's line on which the record starts, from 1
    QStringList fields;
};

struct CsvTable {
    QList<CsvRecord> records; // empty lines are skipped
    // What makes the file unreadable (text that is no UTF-8, a quote that never closes); the
    // records read up to there are of no use then.
    int problemLine = 0;
    QString problem;
    bool ok() const { return problem.isEmpty(); }
};

// Reads a whole file's bytes; a byte order mark at the start is skipped.
CsvTable ReadCsv(const QByteArray& bytes);

// The byte order mark that makes a spreadsheet read the file as UTF-8 (Chinese included).
QByteArray CsvBom();
// One record, with its CR LF.
QByteArray CsvLine(const QStringList& fields);

} // namespace transfer
