#pragma once

#include <QList>
#include <QString>
#include <optional>

// Codes the program makes: a series prefix and a zero-padded number whose last used value is
// kept in SYS_PARAM. A proposal is not reserved; the number is stored only when a new record
// is saved, inside the save's transaction.
namespace data {

class Database;

struct CodeSeries {
    QString sysId;  // the SYS_PARAM row: "CU_CODE", "QT_CODE", "PRODUCT_CODE" ...
    QString prefix; // "C", "QT", or nothing for products and V.I.P. members
    int width;      // digits of the number
    QString table;  // where the codes live, for recomputing the series
    QString column;
};

// All fourteen series, in the order System Configuration lists them.
const QList<CodeSeries>& codeSeries();
std::optional<CodeSeries> seriesFor(const QString& sysId);
// The series of a party or document type code ("CU", "QT", "SP" ...).
std::optional<CodeSeries> seriesForType(const QString& typeCode);

// The stored number plus one, zero-padded to width (longer when it needs more digits); empty
// when the row is missing or empty. Never writes.
QString NextCode(const QString& sysId, int width, Database* db = nullptr);
// The series' prefix followed by NextCode: the code a new record is proposed.
QString ProposeCode(const CodeSeries& series, Database* db = nullptr);
// Stores the number part of a newly saved code (its last width characters) as the series' last.
bool StoreCodeNumber(const CodeSeries& series, const QString& code, Database* db = nullptr);
// The last number the data holds for a series: the highest code's last width characters, or
// width zeros when there is none.
QString RecomputeSeries(const CodeSeries& series, Database* db = nullptr);

} // namespace data
