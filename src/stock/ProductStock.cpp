/*
 * Reads and writes a product's CURRENT_BALANCE rows and works out two purchase costs from its
 * transaction lines. Statements are built as text, with codes quoted by SqlText and times written
 * by SqlNow. A save runs removeRows and then insertRows. Costs are computed with the fixed-point
 * Money type and returned as its text.
 */
#include "stock/ProductStock.h"

#include "data/Convert.h"
#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "data/SqlDialect.h"

namespace stock {

namespace {

// Quantities are counted in whole units; a fraction rounds half to even.
qint64 wholeUnits(data::Money quantity) {
    // Splits the fixed-point units into whole units and a remainder, both truncated toward zero,
    // then rounds half to even: 2.5 stays 2, 3.5 becomes 4, -3.5 becomes -4, and 2.6 becomes 3.
    // Doubling the remainder's absolute value lets it be compared with Scale without dividing.
    const qint64 units = quantity.units();
    qint64 whole = units / data::Money::Scale;
    const qint64 rest = units % data::Money::Scale;
    const qint64 twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > data::Money::Scale || (twice == data::Money::Scale && (whole & 1)))
        whole += units < 0 ? -1 : 1;
    return whole;
}

} // namespace

QList<StockRow> ProductStock::everyWarehouse() {
    QList<StockRow> rows;
    // Every warehouse gets a row whether or not the product has stock there, with the quantity as
    // the text 0.
    for (data::Cursor c =
             data::RunQuery(QStringLiteral("select WAR_CODE, WAR_DESC from WAREHOUSE order by WAR_CODE"));
         !c.eof(); c.next())
        rows.append(
            {data::FieldValue(c.field(0), u's'), data::FieldValue(c.field(1), u's'), QStringLiteral("0")});
    return rows;
}

QList<StockRow> ProductStock::rowsOf(const QString& product) {
    QList<StockRow> rows;
    // distinct drops fully identical rows. The columns come back as description, quantity, code
    // and are reordered into the row's code, description, quantity.
    for (data::Cursor c = data::RunQuery(
             QStringLiteral(
                 "select distinct b.WAR_DESC as b1, a.CBA_QTY as a1, b.WAR_CODE as b2 from CURRENT_BALANCE "
                 "a, WAREHOUSE b where a.WAR_CODE = b.WAR_CODE and a.PRO_CODE = %1 order by b.WAR_CODE")
                 .arg(data::SqlText(product)));
         !c.eof(); c.next())
        rows.append({data::FieldValue(c.field(2), u's'), data::FieldValue(c.field(0), u's'),
                     data::FieldValue(c.field(1), u'n')});
    return rows;
}

bool ProductStock::removeRows(const QString& product) {
    return data::ExecuteSql(QStringLiteral("delete from CURRENT_BALANCE where PRO_CODE=") +
                            data::SqlText(product)) > 0;
}

bool ProductStock::insertRows(const QString& product, const QList<StockRow>& rows) {
    const QString code = data::SqlText(product);
    // Stops at the first refused row; the rows before it stay inserted.
    for (const StockRow& row : rows) {
        const QString sql =
            QStringLiteral("insert into CURRENT_BALANCE (WAR_CODE, PRO_CODE, CBA_QTY, "
                           "CBA_LAST_UPDATE) values(%1,%2,%3, %4)")
                .arg(data::SqlText(row.warehouse), code, data::SqlValue(row.quantity, u'n'), data::SqlNow());
        if (data::ExecuteSql(sql) <= 0)
            return false;
    }
    return true;
}

QString ProductStock::LatestUnitCost(const QString& product) {
    // Selects the product's purchase lines (type PT), highest transaction code first, and keeps
    // only the first through the dialect's limit clause.
    data::Cursor c = data::RunQuery(
        QStringLiteral(
            "select TIT_UNIT_PRICE as a1, TIT_DISCOUNT_PERCENT as a2 from TRANS_ITEM a, TRANS_MASTER b "
            "where a.TMA_CODE = b.TMA_CODE and a.PRO_CODE = %1 and b.TMA_TYPE = 'PT' "
            "order by b.TMA_CODE desc")
            .arg(data::SqlText(product)) +
        data::dialect::limit(1));
    data::Money price, discount;
    if (!c.eof()) {
        price = data::Money::fromField(c.field(0));
        discount = data::Money::fromField(c.field(1));
    }
    // Applies the discount as a percentage: a price of 50 with a discount of 10 gives 50 × 90 /
    // 100 = 45. With no purchase line, both values stay default-constructed.
    const data::Money hundred = data::Money::fromInteger(100);
    return (price * (hundred - discount) / hundred).toString();
}

QString ProductStock::AverageUnitCost(const QString& product) {
    // Summed here rather than by the database so that the amounts add up exactly.
    data::Money quantity, amount;
    for (data::Cursor c = data::RunQuery(
             QStringLiteral("select b.TMA_TYPE, a.TIT_QTY, a.TIT_SUB_TOTAL from TRANS_ITEM a, TRANS_MASTER b "
                            "where a.TMA_CODE = b.TMA_CODE and a.PRO_CODE = %1 and b.TMA_TYPE in ('PT','PR')")
                 .arg(data::SqlText(product)));
         !c.eof(); c.next()) {
        // PT lines add to the quantity and the amount, and PR lines subtract from both; the type
        // is compared without regard to case.
        const bool bought = c.field(0).toString().compare(QLatin1String("PT"), Qt::CaseInsensitive) == 0;
        const data::Money qty = data::Money::fromField(c.field(1));
        const data::Money subTotal = data::Money::fromField(c.field(2));
        quantity += bought ? qty : -qty;
        amount += bought ? subTotal : -subTotal;
    }
    // The net quantity is rounded to whole units first, so a net of 0.4 rounds to 0 and the result
    // is empty. For example, an amount of 300 over a net of 3 gives 100.
    const qint64 net = wholeUnits(quantity);
    if (net <= 0)
        return QString();
    return (amount / data::Money::fromInteger(net)).toString();
}

} // namespace stock
