/*
 * Keeps the fixed list of code series and works out codes from the last numbers stored in
 * SYS_PARAM. Lookups find a series by its SYS_PARAM id or by its type code. NextCode reads the
 * stored number and adds one, ProposeCode puts the prefix in front, and StoreCodeNumber writes
 * back only the number part. RecomputeSeries finds the highest code in the series' own table
 * instead of trusting SYS_PARAM.
 */
#include "data/CodeNumbering.h"

#include "data/Convert.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"

namespace data {

const QList<CodeSeries>& codeSeries() {
    // Built once on the first call. CU and VE share COMPANY, and most series share TRANS_MASTER,
    // so only the prefix filter in RecomputeSeries keeps their codes apart.
    static const QList<CodeSeries> series = {
        {QStringLiteral("CU_CODE"), QStringLiteral("C"), 5, QStringLiteral("COMPANY"),
         QStringLiteral("COM_CODE")},
        {QStringLiteral("VE_CODE"), QStringLiteral("V"), 5, QStringLiteral("COMPANY"),
         QStringLiteral("COM_CODE")},
        {QStringLiteral("QT_CODE"), QStringLiteral("QT"), 6, QStringLiteral("TRANS_MASTER"),
         QStringLiteral("TMA_CODE")},
        {QStringLiteral("SC_CODE"), QStringLiteral("SC"), 6, QStringLiteral("TRANS_MASTER"),
         QStringLiteral("TMA_CODE")},
        {QStringLiteral("ST_CODE"), QStringLiteral("ST"), 6, QStringLiteral("TRANS_MASTER"),
         QStringLiteral("TMA_CODE")},
        {QStringLiteral("SR_CODE"), QStringLiteral("SR"), 6, QStringLiteral("TRANS_MASTER"),
         QStringLiteral("TMA_CODE")},
        {QStringLiteral("PO_CODE"), QStringLiteral("PO"), 6, QStringLiteral("TRANS_MASTER"),
         QStringLiteral("TMA_CODE")},
        {QStringLiteral("PT_CODE"), QStringLiteral("PT"), 6, QStringLiteral("TRANS_MASTER"),
         QStringLiteral("TMA_CODE")},
        {QStringLiteral("PR_CODE"), QStringLiteral("PR"), 6, QStringLiteral("TRANS_MASTER"),
         QStringLiteral("TMA_CODE")},
        {QStringLiteral("AD_CODE"), QStringLiteral("AD"), 6, QStringLiteral("TRANS_MASTER"),
         QStringLiteral("TMA_CODE")},
        {QStringLiteral("SP_CODE"), QStringLiteral("SP"), 6, QStringLiteral("PAYMENT_MASTER"),
         QStringLiteral("PMA_CODE")},
        {QStringLiteral("PP_CODE"), QStringLiteral("PP"), 6, QStringLiteral("PAYMENT_MASTER"),
         QStringLiteral("PMA_CODE")},
        {QStringLiteral("PRODUCT_CODE"), QString(), 6, QStringLiteral("PRODUCT"), QStringLiteral("PRO_CODE")},
        {QStringLiteral("VIP_CODE"), QString(), 5, QStringLiteral("VIP"), QStringLiteral("VIP_CODE")},
    };
    return series;
}

std::optional<CodeSeries> seriesFor(const QString& sysId) {
    for (const CodeSeries& s : codeSeries())
        if (s.sysId == sysId)
            return s;
    return std::nullopt;
}

std::optional<CodeSeries> seriesForType(const QString& typeCode) {
    // "QT" looks up "QT_CODE"; an unknown type gives nullopt.
    return seriesFor(typeCode + QStringLiteral("_CODE"));
}

QString NextCode(const QString& sysId, int width, Database* db) {
    Cursor row =
        RunQuery(QStringLiteral("select SYS_VALUE from SYS_PARAM where SYS_ID = ") + SqlText(sysId), db);
    if (!row.ok()) {
        ReportError(row.error());
        // A failed query is reported but returns the same empty code as a missing row.
        return {};
    }
    if (row.eof())
        return {};
    const QString stored = FieldValue(row.field(0), u's');
    if (stored.isEmpty())
        return {};
    // Read as a number: leading digits count, anything else reads as 0.
    const QString number = NumericText(stored);
    // Only the integer part is kept, and qMax lifts a negative value to 0. For example, "000041"
    // at width 6 reads as 41 and proposes "000042", while "-3" proposes "000001".
    const qint64 last = number.section(QLatin1Char('.'), 0, 0).toLongLong();
    return QStringLiteral("%1").arg(qMax<qint64>(last, 0) + 1, width, 10, QLatin1Char('0'));
}

QString ProposeCode(const CodeSeries& series, Database* db) {
    return series.prefix + NextCode(series.sysId, series.width, db);
}

bool StoreCodeNumber(const CodeSeries& series, const QString& code, Database* db) {
    // "QT000042" at width 6 stores "000042"; a code shorter than width is stored whole.
    return SetParam(series.sysId, code.right(series.width), db);
}

QString RecomputeSeries(const CodeSeries& series, Database* db) {
    QString sql = QStringLiteral("select %1 from %2").arg(series.column, series.table);
    // Series without a prefix (products, V.I.P.) take the highest code in the whole table.
    if (!series.prefix.isEmpty())
        sql +=
            QStringLiteral(" where %1 like %2").arg(series.column, SqlText(series.prefix + QLatin1Char('%')));
    // Highest by the column's own ordering, limited to one row in the dialect's syntax.
    sql += QStringLiteral(" order by %1 desc").arg(series.column) + dialect::limit(1);
    Cursor row = RunQuery(sql, db);
    // With no matching code the series restarts: width 6 gives "000000".
    if (row.eof())
        return QString(series.width, QLatin1Char('0'));
    // Drops the prefix, so "QT000107" becomes "000107".
    return FieldValue(row.field(0), u's').right(series.width);
}

} // namespace data
