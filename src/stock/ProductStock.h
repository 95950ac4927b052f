#pragma once

#include <QList>
#include <QString>

// A product's rows of CURRENT_BALANCE as the product editor keeps them, and the purchase costs
// it shows. Statements only: the editor turns its grid into rows and back.
namespace stock {

struct StockRow {
    QString warehouse;            // WAR_CODE
    QString warehouseDescription; // WAR_DESC
    QString quantity;             // CBA_QTY as a plain number; empty counts as 0
};

class ProductStock {
public:
    // One row per warehouse with quantity 0, in code order: a new product's first save makes
    // its stock rows from these.
    static QList<StockRow> everyWarehouse();
    // The product's stock rows, in warehouse code order; only warehouses it has a row in.
    static QList<StockRow> rowsOf(const QString& product);
    // Removes the product's stock rows before a save writes them again; false when it had none
    // (there is nothing to rewrite then) or the statement was refused.
    static bool removeRows(const QString& product);
    // One row per entry, stamped now; false at the first row the database refuses.
    static bool insertRows(const QString& product, const QList<StockRow>& rows);

    // The net price of the product's line in the purchase transaction with the highest code
    // ("0.00" without one).
    static QString LatestUnitCost(const QString& product);
    // The net amount purchased over the net whole quantity; empty unless more was bought than
    // returned.
    static QString AverageUnitCost(const QString& product);
};

} // namespace stock
