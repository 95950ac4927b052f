/*
 * A grid of a document's item lines, whose type is fixed at construction. m_adjustment decides the
 * hidden money columns, the lowest quantity and which query loads the rows. lineAt and readLines
 * turn cells into DocumentLine values, and withinLimits then checks them against the same bounds
 * the columns carry. putProduct fills the active row from the product finder, and showAmounts
 * writes back what the totals computed. loadDocument reads TRANS_ITEM joined with PRODUCT and
 * replaces every row.
 */
#include "trading/ItemGrid.h"

#include "data/Convert.h"
#include "data/Sql.h"
#include "masters/ProductLineTarget.h"
#include "documents/DocType.h"
#include "trading/DocumentTotals.h"

namespace trading {

namespace {

using data::Money;

// This is the same ceiling as the unit price column's 99999999.99, and withinLimits holds a line
// to it.
const Money MaxPrice = Money::fromUnits(999999999999LL); // 99,999,999.99
const Money MaxDiscount = Money::fromInteger(100);

} // namespace

ItemGrid::ItemGrid(documents::DocType type, QWidget* parent)
    : widgets::Grid(parent), m_adjustment(documents::kind(type) == documents::Kind::Adjustment) {
    setObjectName(QStringLiteral("grdItem"));
    setMaxCols(11);
    // The headings are in Column order; the enum starts at 1, hence c - 1.
    static const char* const headers[] = {"Code", "Description", "Brand", "Model",  "WH",     " ",
                                          "Qty",  "Unit Price",  "Disc.", "Amount", "Current"};
    for (int c = 1; c <= 11; ++c)
        setColumnHeader(c, QString::fromLatin1(headers[c - 1]));
    // applyChineseHeaders reads this English heading to choose between the cost heading and the
    // price heading.
    if (documents::isPurchase(type))
        setColumnHeader(UnitPrice, QStringLiteral("Unit Cost"));

    // These are the columns that putProduct and showAmounts fill rather than the user.
    for (int c : {Code, Description, Brand, Model, Warehouse, Amount, Current})
        setColumnStatic(c);
    setColumnAlignment(Code, Qt::AlignLeft | Qt::AlignVCenter);
    setColumnAlignment(Warehouse, Qt::AlignCenter);
    setColumnAlignment(Amount, Qt::AlignRight | Qt::AlignVCenter);
    setColumnAlignment(Current, Qt::AlignRight | Qt::AlignVCenter);
    setColumnButton(Pick, QStringLiteral("..."));
    setColumnToolTip(Pick, QStringLiteral("Choose the product (F4)"));
    // Only an adjustment takes negative quantities, as withinLimits also requires.
    setColumnInteger(Quantity, m_adjustment ? -int(MaxQuantity) : 0, int(MaxQuantity));
    setColumnDecimal(UnitPrice, 0, 99999999.99, 2);
    // A percentage: "12.5" is twelve and a half, and more than all of the price cannot come off.
    setColumnDecimal(Discount, 0, 100, 2, false);

    static const double widths[] = {8, 22, 10, 10, 5, 3, 8, 10, 5, 11, 8};
    for (int c = 1; c <= 11; ++c)
        setColWidthChars(c, widths[c - 1]);
    // An adjustment hides its money columns, and lineAt does not read them for it.
    if (m_adjustment) {
        setColHidden(UnitPrice, true);
        setColHidden(Discount, true);
        setColHidden(Amount, true);
    }
}

void ItemGrid::applyChineseHeaders() {
    // Column 5 keeps "WH" and column 6 its blank.
    setColumnHeader(Code, QStringLiteral("編號"));
    setColumnHeader(Description, QStringLiteral("描述"));
    setColumnHeader(Brand, QStringLiteral("牌子"));
    setColumnHeader(Model, QStringLiteral("型號"));
    setColumnHeader(Quantity, QStringLiteral("數量"));
    setColumnHeader(UnitPrice, columnHeader(UnitPrice) == QLatin1String("Unit Cost")
                                   ? QStringLiteral("成本價")
                                   : QStringLiteral("單價"));
    setColumnHeader(Discount, QStringLiteral("折扣"));
    setColumnHeader(Amount, QStringLiteral("金額"));
    setColumnHeader(Current, QStringLiteral("存量"));
    setColumnToolTip(Pick, QStringLiteral("選擇產品 (F4)"));
}

std::optional<DocumentLine> ItemGrid::lineAt(int row) const {
    DocumentLine line;
    // Codes are trimmed, and the quantity rounds halves to even, so "2.5" gives 2. The result is
    // nothing only when a number leaves the range; withinLimits checks the column limits later.
    line.productCode = cellText(Code, row).trimmed();
    line.warehouseCode = cellText(Warehouse, row).trimmed();
    const std::optional<qint64> quantity = WholeNumber(cellText(Quantity, row));
    if (!quantity)
        return std::nullopt;
    line.quantity = *quantity;
    if (m_adjustment)
        return line; // an adjustment has no price or discount
    const std::optional<Money> price = Money::checkedFromText(cellText(UnitPrice, row));
    const std::optional<Money> discount = Money::checkedFromText(cellText(Discount, row));
    if (!price || !discount)
        return std::nullopt;
    line.unitPrice = *price;
    line.discountPercent = *discount;
    return line;
}

bool ItemGrid::readLines(DocumentLines* lines, int* badRow) const {
    lines->clear();
    lines->reserve(maxRows());
    // Every row up to maxRows is read, blank ones included. On failure, lines keeps the rows
    // before the bad one.
    for (int r = 1; r <= maxRows(); ++r) {
        const std::optional<DocumentLine> line = lineAt(r);
        if (!line) {
            if (badRow)
                *badRow = r;
            return false;
        }
        lines->append(*line);
    }
    if (badRow)
        *badRow = 0;
    return true;
}

bool ItemGrid::withinLimits(const DocumentLine& line) const {
    const qint64 lowest = m_adjustment ? -MaxQuantity : 0;
    // These are the same bounds the constructor gives the quantity, price and discount columns.
    return line.quantity >= lowest && line.quantity <= MaxQuantity && line.unitPrice >= Money() &&
           line.unitPrice <= MaxPrice && discountWithinLimits(line);
}

bool ItemGrid::discountWithinLimits(const DocumentLine& line) {
    return line.discountPercent >= Money() && line.discountPercent <= MaxDiscount;
}

int ItemGrid::firstRowWithoutProduct() const {
    // Returns 0 also when the grid has no rows.
    for (int r = 1; r <= maxRows(); ++r)
        if (cellText(Code, r).trimmed().isEmpty())
            return r;
    return 0;
}

bool ItemGrid::holdsProduct(const QString& code) const {
    // The data file compares codes without case: "p1" and "P1" are one product there.
    for (int r = 1; r <= maxRows(); ++r)
        if (cellText(Code, r).trimmed().compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool ItemGrid::putProduct(const masters::ProductChoice& product) {
    const int row = activeRow();
    if (row <= 0)
        return false;
    setCellText(Code, row, product.code);
    setCellText(Description, row, product.description);
    setCellText(Brand, row, product.brand);
    setCellText(Model, row, product.model);
    setCellText(Current, row, product.stockQty);
    // Without a price from the finder, the row keeps its earlier price. Quantity and discount are
    // cleared so that the previous product's values do not carry over.
    if (product.unitPrice)
        setCellText(UnitPrice, row, *product.unitPrice);
    setCellText(Warehouse, row, product.warehouse);
    setCellText(Quantity, row, QString());
    setCellText(Discount, row, QString());
    return true;
}

void ItemGrid::showAmounts(const QList<Money>& amounts) {
    // Only rows that have an amount are written; rows past the end of the list keep their text.
    for (int r = 1; r <= maxRows() && r <= amounts.size(); ++r)
        setCellText(Amount, r, amounts[r - 1].toString());
}

QVector<QStringList> ItemGrid::loadDocument(const QString& code) {
    // The key is compared with "=": the lines of one document come from the table's key, not a
    // pattern scan of every line stored.
    const QString sql =
        m_adjustment
            ? QStringLiteral("select b.PRO_CODE,b.PRO_DESC,b.PRO_BRAND,b.PRO_MODEL,a.WAR_CODE,a.TIT_QTY "
                             "from TRANS_ITEM a,PRODUCT b where a.PRO_CODE=b.PRO_CODE and a.TMA_CODE=%1 "
                             "order by b.PRO_CODE")
            : QStringLiteral("select b.PRO_CODE,b.PRO_DESC,b.PRO_BRAND,b.PRO_MODEL,a.WAR_CODE,a.TIT_QTY,"
                             "a.TIT_UNIT_PRICE,a.TIT_DISCOUNT_PERCENT,a.TIT_SUB_TOTAL from TRANS_ITEM a,"
                             "PRODUCT b where a.PRO_CODE=b.PRO_CODE and a.TMA_CODE=%1 order by b.PRO_CODE");
    // Where each field goes, with the kind it is shown as.
    static const struct {
        int column;
        char16_t kind;
    } fields[] = {{Code, u's'},     {Description, u's'}, {Brand, u's'},    {Model, u's'}, {Warehouse, u's'},
                  {Quantity, u'n'}, {UnitPrice, u'm'},   {Discount, u'n'}, {Amount, u'm'}};
    QVector<QStringList> rows;
    // Fields are placed by their position in the select, so the select's order must follow fields.
    // The adjustment query reads six fields and fills no price, discount or amount. Pick and
    // Current stay empty.
    for (data::Cursor c = data::RunQuery(sql.arg(data::SqlText(code))); !c.eof(); c.next()) {
        QStringList row(maxCols());
        for (int i = 0; i < c.fieldCount(); ++i)
            row[fields[i].column - 1] = data::FieldValue(c.field(i), QChar(fields[i].kind));
        rows.append(std::move(row));
    }
    setRows(rows);
    return rows;
}

} // namespace trading
