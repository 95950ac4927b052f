#pragma once

// What a user does in the document and adjustment editors, and what the data file then holds.
// Cells are changed through the grid's model as the view stores a typed value, so the editor
// sees the same change events as from the keyboard; parties and products are chosen in the
// real finders.

#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "masters/ProductLineTarget.h"
#include "masters/frmCompanyFind.h"
#include "masters/frmProductFind.h"
#include "support/SqlProbe.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace driver {

inline void exec(const QString& sql, data::Database* db = nullptr) {
    data::Database* c = db ? db : data::program().Db.get();
    if (c->execute(sql) < 0)
        qFatal("fixture statement refused: %s: %s", qPrintable(sql), qPrintable(c->lastError()));
}

// Customers C00001 (two contacts) and C00002, vendor V00001; warehouses HK1 and W2; products
// P1 to P4 with stock rows in HK1 (P1 20, P2 5, P3 0, P4 7) and W2 (P1 4); list prices.
inline void addFixture() {
    exec("insert into COMPANY (COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ENABLED) values "
         "('C00001', 'CU', 'Harbour View Ltd', '海景有限公司', '1'), ('C00002', 'CU', 'Kowloon Stores', '', "
         "'1'),"
         "('V00001', 'VE', 'Pearl Supplies', '', '1')");
    exec("insert into PEOPLE (COM_CODE, PEO_SEQ_NO, PEO_DESC) values ('C00001', '001', 'Mr. Chan'), "
         "('C00001', '002', 'Ms. Wong')");
    exec("insert into WAREHOUSE (WAR_CODE, WAR_DESC) values ('W2', 'Second Warehouse')");
    exec("insert into PRODUCT (PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, PRO_UNIT_PRICE, CAT_CODE, "
         "PRO_ENABLED) "
         "values ('P1', 'Blue Pen', 'Pilot', 'BP-1', 12.5, '0001', '1'), ('P2', 'Red Pen', '', '', 0.25, "
         "'0001', '1'),"
         "('P3', 'Folder', '', '', 3, '0001', '1'), ('P4', 'Paper', '', '', 40, '0001', '1')");
    exec("insert into CURRENT_BALANCE (PRO_CODE, WAR_CODE, CBA_QTY) values ('P1', 'HK1', 20), ('P2', 'HK1', "
         "5), "
         "('P3', 'HK1', 0), ('P4', 'HK1', 7), ('P1', 'W2', 4)");
}

inline QString qty(const QString& product, const QString& warehouse = QStringLiteral("HK1"),
                   data::Database* db = nullptr) {
    return testing::scalar(QStringLiteral("select CBA_QTY from CURRENT_BALANCE where PRO_CODE = '%1' and "
                                          "WAR_CODE = '%2'")
                               .arg(product, warehouse),
                           db);
}

// Everything a save or delete may touch, as the given connection (the program's) reads it.
inline QStringList snapshot(data::Database* db = nullptr) {
    using testing::rows;
    return rows("select * from TRANS_MASTER order by TMA_CODE", db) +
           rows("select * from TRANS_ITEM order by TMA_CODE, TIT_SEQ_NO", db) +
           rows("select * from TRANS_PAYMENT_ITEM order by TMA_CODE, TPA_SEQ_NO", db) +
           rows("select PRO_CODE, WAR_CODE, CBA_QTY from CURRENT_BALANCE order by PRO_CODE, WAR_CODE", db) +
           rows("select * from SYS_PARAM order by SYS_ID", db);
}

// The texts of a grid, row by row, columns joined with "|".
inline QStringList gridRows(const widgets::Grid* g, int lastCol = 0) {
    QStringList out;
    const int cols = lastCol ? lastCol : g->maxCols();
    for (int r = 1; r <= g->maxRows(); ++r) {
        QStringList cells;
        for (int c = 1; c <= cols; ++c)
            cells << g->cellText(c, r);
        out << cells.join(u'|');
    }
    return out;
}

// The user types text into a cell and leaves it.
inline void typeCell(widgets::Grid* g, int col, int row, const QString& text) {
    g->setActiveCell(col, row);
    const QModelIndex index = g->model()->index(row - 1, col - 1);
    if (!g->model()->setData(index, text, Qt::EditRole))
        qFatal("cell %d,%d of %s takes no typing", col, row, qPrintable(g->objectName()));
}

inline void type(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->insert(text);
}

template <typename Editor> QString label(const Editor& e, const char* name) {
    const QLabel* l = e.template findChild<QLabel*>(QString::fromLatin1(name));
    if (!l)
        qFatal("no label %s", name);
    return l->text();
}

template <typename Editor> void click(Editor& e, const char* name) {
    QAbstractButton* b = e.template findChild<QAbstractButton*>(QString::fromLatin1(name));
    if (!b)
        qFatal("no button %s", name);
    b->click();
}

// Chooses the party in the company finder the editor opens.
template <typename Editor> void chooseParty(Editor& e, const QString& code) {
    forms::setFinderHook([code](forms::FinderDialog& finder) {
        if (finder.activateCode(code))
            finder.choose();
    });
    click(e, "cmdCom");
    forms::setFinderHook({});
}

// Picks the product for the row in the product finder opened by the row's "..." button,
// listing the given warehouse.
template <typename Editor>
void pickProduct(Editor& e, int row, const QString& code, const QString& warehouse = QStringLiteral("HK1")) {
    forms::setFinderHook([code, warehouse](forms::FinderDialog& finder) {
        auto* products = dynamic_cast<masters::frmProductFind*>(&finder);
        auto* codes = finder.findChild<QListWidget*>(QStringLiteral("lstWarCode"));
        const QList<QListWidgetItem*> found = codes->findItems(warehouse, Qt::MatchExactly);
        if (!products || found.isEmpty())
            qFatal("no warehouse %s in the product finder", qPrintable(warehouse));
        products->warehouseList()->setCurrentIndex(codes->row(found.first()));
        if (finder.activateCode(code))
            finder.choose();
    });
    e.itemGrid()->setActiveCell(6, row);
    emit e.itemGrid()->buttonClicked(6, row);
    forms::setFinderHook({});
}

// Add, the product from the finder, then quantity (and price and discount when given).
template <typename Editor>
void addLine(Editor& e, const QString& product, const QString& quantity, const QString& price = QString(),
             const QString& discount = QString(), const QString& warehouse = QStringLiteral("HK1")) {
    click(e, "cmdItem_0");
    const int row = e.itemGrid()->maxRows();
    pickProduct(e, row, product, warehouse);
    typeCell(e.itemGrid(), 7, row, quantity);
    if (!price.isNull())
        typeCell(e.itemGrid(), 8, row, price);
    if (!discount.isNull())
        typeCell(e.itemGrid(), 9, row, discount);
}

// Loads the document through the editor's own finder, as Find and a double click do.
template <typename Editor> void find(Editor& e, const QString& code) {
    forms::setFinderHook([code](forms::FinderDialog& finder) {
        finder.search();
        if (finder.activateCode(code))
            finder.choose();
    });
    e.findRecord();
    forms::setFinderHook({});
}

} // namespace driver
