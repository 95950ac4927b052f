/*
 * Reads and writes a document's item lines in TRANS_ITEM and decides, by the two-letter type, how
 * those lines move stock. StoredLines and StoredStamp read the stored record. SaveLines and
 * DeleteLines write it in batches. FindMissingCode checks the codes against PRODUCT and WAREHOUSE.
 * UndoPosting reverses the stock effect of stored lines. PostLines applies new lines and can take
 * the just-undone lines, so that an incoming posting is checked against them.
 */
#include "trading/DocumentStore.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"

#include <QSet>
#include <QStringList>

namespace trading {

namespace {

using data::Money;

// Rows of one insert: well below the engine's limit on the terms of one statement.
constexpr int RowsPerInsert = 400;

// A null db means the program's shared connection. If that is also null, the writers return false.
data::Database* conn(data::Database* db) {
    return db ? db : data::program().Db.get();
}

// ST, SR, PT, PR and AD move stock. Only the first four carry a payment schedule.
const QStringList StockTypes{QStringLiteral("ST"), QStringLiteral("SR"), QStringLiteral("PT"),
                             QStringLiteral("PR"), QStringLiteral("AD")};
const QStringList ScheduleTypes{QStringLiteral("ST"), QStringLiteral("SR"), QStringLiteral("PT"),
                                QStringLiteral("PR")};

} // namespace

bool MovesStock(const QString& type) {
    return StockTypes.contains(type);
}

// Of the stock types, only ST and PR take goods out; the rest put goods in.
bool TakesOut(const QString& type) {
    return type == QLatin1String("ST") || type == QLatin1String("PR");
}

bool HasSchedule(const QString& type) {
    return ScheduleTypes.contains(type);
}

bool IsPurchase(const QString& type) {
    return type == QLatin1String("PO") || type == QLatin1String("PT") || type == QLatin1String("PR");
}

DocumentLines StoredLines(const QString& code, data::Database* db) {
    DocumentLines out;
    for (data::Cursor c = data::RunQuery(QStringLiteral("select PRO_CODE, WAR_CODE, TIT_QTY from TRANS_ITEM "
                                                        "where TMA_CODE = %1 order by TIT_SEQ_NO")
                                             .arg(data::SqlText(code)),
                                         db);
         !c.eof(); c.next()) {
        DocumentLine line;
        line.productCode = data::FieldValue(c.field(0), u's');
        line.warehouseCode = data::FieldValue(c.field(1), u's');
        // Stored quantities are whole; a stray fraction is read as the grid would show it.
        line.quantity = Money::fromField(c.field(2)).units() / Money::Scale;
        out.append(line);
    }
    return out;
}

std::optional<qint64> StoredStamp(const QString& code, data::Database* db) {
    data::Cursor c = data::RunQuery(
        QStringLiteral("select TMA_STAMP from TRANS_MASTER where TMA_CODE = %1").arg(data::SqlText(code)),
        db);
    if (c.eof())
        return std::nullopt;
    // A missing master row gives nullopt, which keeps a deleted document distinct from a zero
    // stamp.
    return Money::fromField(c.field(0)).units() / Money::Scale;
}

bool SaveLines(const QString& code, const DocumentLines& lines, const QList<Money>& amounts,
               data::Database* db) {
    data::Database* c = conn(db);
    if (!c)
        return false;
    // With no amounts, only quantities are written and the price, discount and subtotal columns
    // are left out. Otherwise amounts is indexed like lines, and an index past its end gives a
    // default Money.
    const bool priced = !amounts.isEmpty();
    const QString head =
        priced
            ? QStringLiteral("insert into TRANS_ITEM(TIT_SEQ_NO,PRO_CODE,WAR_CODE,TIT_QTY,TIT_UNIT_PRICE,"
                             "TIT_DISCOUNT_PERCENT,TIT_SUB_TOTAL,TMA_CODE) values ")
            : QStringLiteral("insert into TRANS_ITEM(TIT_SEQ_NO,PRO_CODE,WAR_CODE,TIT_QTY,TMA_CODE) values ");
    const QString key = data::SqlText(code);
    // With 1000 lines, this runs three inserts of 400, 400 and 200 rows.
    for (qsizetype from = 0; from < lines.size(); from += RowsPerInsert) {
        QStringList rows;
        const qsizetype to = qMin(lines.size(), from + RowsPerInsert);
        for (qsizetype i = from; i < to; ++i) {
            const DocumentLine& l = lines[i];
            const QString seq = QString::number(i + 1).rightJustified(3, u'0');
            // Stored as shown: the amount with two decimals.
            rows << (priced
                         ? QStringLiteral("('%1',%2,%3,%4,%5,%6,%7,%8)")
                               .arg(seq, data::SqlValue(l.productCode, u's'),
                                    data::SqlValue(l.warehouseCode, u's'), QString::number(l.quantity),
                                    l.unitPrice.toSql(), l.discountPercent.toSql(),
                                    amounts.value(int(i)).roundedToCents().toSql(), key)
                         : QStringLiteral("('%1',%2,%3,%4,%5)")
                               .arg(seq, data::SqlValue(l.productCode, u's'),
                                    data::SqlValue(l.warehouseCode, u's'), QString::number(l.quantity), key));
        }
        // A batch must report one affected row per line. A short count or an error stops at that
        // batch, and the earlier batches have already run.
        if (c->execute(head + rows.join(u',')) != rows.size())
            return false;
    }
    return true;
}

bool DeleteLines(const QString& code, data::Database* db) {
    data::Database* c = conn(db);
    // Deleting zero lines still succeeds. Only a negative count or a missing connection fails.
    return c &&
           c->execute(
               QStringLiteral("delete from TRANS_ITEM where TMA_CODE = %1").arg(data::SqlText(code))) >= 0;
}

MissingCode FindMissingCode(const DocumentLines& lines, data::Database* db) {
    // Codes are looked up in chunks of 400. The found codes are trimmed and upper-cased to match
    // the keys built below.
    const auto present = [db](const QString& table, const QString& column, const QStringList& codes) {
        QSet<QString> found;
        for (qsizetype from = 0; from < codes.size(); from += RowsPerInsert) {
            QStringList literals;
            for (const QString& code : codes.mid(from, RowsPerInsert))
                literals << data::SqlText(code);
            for (data::Cursor c = data::RunQuery(QStringLiteral("select %1 from %2 where %1 in (%3)")
                                                     .arg(column, table, literals.join(u',')),
                                                 db);
                 !c.eof(); c.next())
                found.insert(c.field(0).toString().trimmed().toUpper());
        }
        return found;
    };
    QStringList products, warehouses;
    for (const DocumentLine& l : lines) {
        products << l.productCode.trimmed();
        warehouses << l.warehouseCode.trimmed();
    }
    products.removeDuplicates();
    warehouses.removeDuplicates();
    const QSet<QString> knownProducts =
        present(QStringLiteral("PRODUCT"), QStringLiteral("PRO_CODE"), products);
    const QSet<QString> knownWarehouses =
        present(QStringLiteral("WAREHOUSE"), QStringLiteral("WAR_CODE"), warehouses);
    // The first missing code wins, product before warehouse on the same line. The line number
    // counts from 1, and the flag marks a warehouse.
    for (int i = 0; i < lines.size(); ++i) {
        if (!knownProducts.contains(lines[i].productCode.trimmed().toUpper()))
            return MissingCode{i + 1, lines[i].productCode.trimmed(), false};
        if (!knownWarehouses.contains(lines[i].warehouseCode.trimmed().toUpper()))
            return MissingCode{i + 1, lines[i].warehouseCode.trimmed(), true};
    }
    return {};
}

stock::PostingResult UndoPosting(const QString& type, const DocumentLines& stored, UndoFor purpose,
                                 data::Database* db) {
    if (!MovesStock(type))
        return {};
    const stock::StockLines lines = toStockLines(stored);
    // Undoing an outgoing type puts the goods back. Undoing an incoming type takes them out,
    // checking the balance unless the undo is for a save.
    if (TakesOut(type))
        return stock::AddBalance(lines, stock::AddVariant::Document, db);
    return stock::DeductBalance(
        lines, purpose == UndoFor::Save ? stock::DeductMode::NoCheck : stock::DeductMode::Check, db);
}

stock::PostingResult PostLines(const QString& type, const DocumentLines& lines, const DocumentLines* undone,
                               data::Database* db) {
    if (!MovesStock(type))
        return {};
    const stock::StockLines now = toStockLines(lines);
    // Outgoing lines are deducted with a balance check. Incoming lines are added, checked against
    // the undone lines when given, and AD uses the adjustment variant.
    if (TakesOut(type))
        return stock::DeductBalance(now, stock::DeductMode::Check, db);
    if (undone)
        return stock::AddBalanceChecked(now, toStockLines(*undone), db);
    return stock::AddBalance(
        now, type == QLatin1String("AD") ? stock::AddVariant::Adjustment : stock::AddVariant::Document, db);
}

} // namespace trading
