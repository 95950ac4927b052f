#pragma once

#include <QString>
#include <QStringList>

// The world of the random posting tests, through the rules and through the editors: products P1
// to P4 in warehouses HK1 and W2, the stock rows they start from, and the balances the stored
// documents must have left.
namespace testing {

inline const QStringList BalanceProducts{"P1", "P2", "P3", "P4"};
inline const QStringList BalanceWarehouses{"HK1", "W2"};
// Starting stock, as rows of an insert into CURRENT_BALANCE; the other pairs have no row.
inline const QStringList StartingBalances{"('P1', 'HK1', 20)", "('P2', 'HK1', 5)", "('P2', 'W2', 0)",
                                          "('P3', 'W2', 12)"};

// Every pair with a row or a stored line, at its starting quantity plus what the stored
// documents moved.
QStringList expectedBalances();
QStringList actualBalances();

} // namespace testing
