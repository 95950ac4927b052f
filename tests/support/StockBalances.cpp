/*
 * Computes, in one query, the stock balances the stored documents should have produced, and reads
 * the actual balance table in the same row format and order, so the random posting tests can
 * compare the two lists directly.
 */
#include "support/StockBalances.h"

#include "support/SqlProbe.h"

namespace testing {

QStringList expectedBalances() {
    // Adds up three sources per pair. Every existing balance row contributes 0, so a pair that has
    // a row but no movement still shows. The literal starting rows, which must match
    // StartingBalances, come next. Finally each stored line adds its quantity, with ST and PR
    // lines subtracting, while QT and PO lines count nothing. For example, P1/HK1 starts at 20,
    // and one stored ST line of 3 gives 17.
    return rows(
        "select p, w, sum(q) from ("
        " select PRO_CODE as p, WAR_CODE as w, 0 as q from CURRENT_BALANCE"
        " union all select 'P1', 'HK1', 20 union all select 'P2', 'HK1', 5"
        " union all select 'P2', 'W2', 0 union all select 'P3', 'W2', 12"
        " union all select i.PRO_CODE, i.WAR_CODE, case when m.TMA_TYPE in ('ST', 'PR') then -i.TIT_QTY"
        "  else i.TIT_QTY end from TRANS_ITEM i join TRANS_MASTER m on m.TMA_CODE = i.TMA_CODE"
        "  where m.TMA_TYPE in ('ST', 'SR', 'PT', 'PR', 'AD')) as b"
        " group by p, w order by p, w");
}

QStringList actualBalances() {
    return rows("select PRO_CODE, WAR_CODE, CBA_QTY from CURRENT_BALANCE order by PRO_CODE, WAR_CODE");
}

} // namespace testing
