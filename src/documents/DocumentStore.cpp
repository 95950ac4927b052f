/*
 * Reads and writes a document's TRANS_ITEM lines and posts or reverses their stock effects, the
 * steps DocumentService chains inside one transaction. Lines are read in TIT_SEQ_NO order and
 * inserted in batches of RowsPerInsert rows, and product and warehouse codes are looked up in
 * batches of the same size. Which posting call runs depends on the type's traits: types that take
 * goods out deduct, the others add, and reversing does the opposite.
 */
#include "documents/DocumentStore.h"

#include "data/Convert.h"
#include "data/Sql.h"

#include <QSet>
#include <QStringList>

namespace documents {

namespace {

using data::Money;

// Rows of one insert: well below the engine's limit on the terms of one statement.
constexpr int RowsPerInsert = 400;

// A posting result becomes a failure when Failure::of finds one in it, otherwise success.
Done posted(const documents::PostingResult& result) {
    if (std::optional<Failure> f = Failure::of(result))
        return *f;
    return {};
}

} // namespace

Read<DocumentLines> storedLines(const QString& code, data::Database* db) {
    DocumentLines out;
    // TIT_SEQ_NO order matches the padded numbers saveLines gives each line, so lines return in
    // the order they were saved.
    data::Cursor c = data::RunQuery(QStringLiteral("select PRO_CODE, WAR_CODE, TIT_QTY, TIT_UNIT_PRICE, "
                                                   "TIT_DISCOUNT_PERCENT from TRANS_ITEM where TMA_CODE = %1 "
                                                   "order by TIT_SEQ_NO")
                                        .arg(data::SqlText(code)),
                                    db);
    for (; !c.eof(); c.next()) {
        DocumentLine line;
        line.productCode = data::FieldValue(c.field(0), u's');
        line.warehouseCode = data::FieldValue(c.field(1), u's');
        // Stored quantities are whole; a stray fraction is read as the grid would show it.
        line.quantity = Money::fromField(c.field(2)).units() / Money::Scale;
        line.unitPrice = Money::fromField(c.field(3));
        line.discountPercent = Money::fromField(c.field(4));
        out.append(line);
    }
    // Checked after the loop: a read that fails midway ends the loop and is reported here.
    if (!c.ok())
        return refusalOf(db, c.error());
    return out;
}

Read<std::optional<qint64>> storedStamp(const QString& code, data::Database* db) {
    data::Cursor c = data::RunQuery(
        QStringLiteral("select TMA_STAMP from TRANS_MASTER where TMA_CODE = %1").arg(data::SqlText(code)), db);
    if (!c.ok())
        return refusalOf(db, c.error());
    // No row is not a refusal: an empty value, which remove reports as Missing.
    if (c.eof())
        return std::optional<qint64>();
    return std::optional<qint64>(Money::fromField(c.field(0)).units() / Money::Scale);
}

Done saveLines(const QString& code, const DocumentLines& lines, const QList<Money>& amounts,
               data::Database* db) {
    // An adjustment has no amounts, so its rows leave out price, discount and subtotal.
    const bool priced = !amounts.isEmpty();
    const QString head =
        priced
            ? QStringLiteral("insert into TRANS_ITEM(TIT_SEQ_NO,PRO_CODE,WAR_CODE,TIT_QTY,TIT_UNIT_PRICE,"
                             "TIT_DISCOUNT_PERCENT,TIT_SUB_TOTAL,TMA_CODE) values ")
            : QStringLiteral("insert into TRANS_ITEM(TIT_SEQ_NO,PRO_CODE,WAR_CODE,TIT_QTY,TMA_CODE) values ");
    const QString key = data::SqlText(code);
    // 1000 lines run as inserts of 400, 400 and 200 rows.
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
        const data::Executed done = data::Execute(head + rows.join(u','), db);
        if (!done.ok())
            return Failure::refused(done.fault);
        // Fewer rows stored than sent counts as a refusal.
        if (done.rows != rows.size())
            return refusalOf(db, QStringLiteral("lines not stored"));
    }
    return {};
}

Done deleteLines(const QString& code, data::Database* db) {
    const data::Executed done =
        data::Execute(QStringLiteral("delete from TRANS_ITEM where TMA_CODE = %1").arg(data::SqlText(code)), db);
    if (!done.ok())
        return Failure::refused(done.fault);
    return {};
}

Done findMissingCode(const DocumentLines& lines, data::Database* db) {
    std::optional<Failure> refused;
    // Returns the codes found, trimmed and upper-cased, so the check below ignores case and
    // surrounding spaces; a failed query sets refused and skips the remaining batches.
    const auto present = [db, &refused](const QString& table, const QString& column, const QStringList& codes) {
        QSet<QString> found;
        for (qsizetype from = 0; from < codes.size() && !refused; from += RowsPerInsert) {
            QStringList literals;
            for (const QString& code : codes.mid(from, RowsPerInsert))
                literals << data::SqlText(code);
            data::Cursor c = data::RunQuery(
                QStringLiteral("select %1 from %2 where %1 in (%3)").arg(column, table, literals.join(u',')), db);
            for (; !c.eof(); c.next())
                found.insert(c.field(0).toString().trimmed().toUpper());
            if (!c.ok())
                refused = refusalOf(db, c.error());
        }
        return found;
    };
    QStringList products, warehouses;
    for (const DocumentLine& l : lines) {
        products << l.productCode.trimmed();
        warehouses << l.warehouseCode.trimmed();
    }
    // Each distinct code is queried once, however many lines repeat it.
    products.removeDuplicates();
    warehouses.removeDuplicates();
    const QSet<QString> knownProducts = present(QStringLiteral("PRODUCT"), QStringLiteral("PRO_CODE"), products);
    const QSet<QString> knownWarehouses =
        present(QStringLiteral("WAREHOUSE"), QStringLiteral("WAR_CODE"), warehouses);
    if (refused)
        return *refused;
    // Lines are checked in order, product before warehouse, and the first missing code is reported
    // with its 1-based line number.
    for (int i = 0; i < lines.size(); ++i) {
        if (!knownProducts.contains(lines[i].productCode.trimmed().toUpper()))
            return Failure::of(Reason::ProductMissing, i + 1, lines[i].productCode.trimmed());
        if (!knownWarehouses.contains(lines[i].warehouseCode.trimmed().toUpper()))
            return Failure::of(Reason::WarehouseMissing, i + 1, lines[i].warehouseCode.trimmed());
    }
    return {};
}

// Taken-out goods are added back and brought-in goods are deducted, unchecked when saving (the new
// lines are posted after this) and checked when deleting.
Done undoPosting(DocType type, const DocumentLines& stored, UndoFor purpose, data::Database* db) {
    if (!movesStock(type))
        return {};
    const documents::StockLines lines = toStockLines(stored);
    if (takesOut(type))
        return posted(documents::AddBalance(lines, documents::AddVariant::Document, db));
    return posted(documents::DeductBalance(
        lines, purpose == UndoFor::Save ? documents::DeductMode::NoCheck : documents::DeductMode::Check, db));
}

// Taking out deducts with a check; bringing in on an update checks against the reversed lines,
// while a new document adds with the adjustment or document variant.
Done postLines(DocType type, const DocumentLines& lines, const DocumentLines* undone, data::Database* db) {
    if (!movesStock(type))
        return {};
    const documents::StockLines now = toStockLines(lines);
    if (takesOut(type))
        return posted(documents::DeductBalance(now, documents::DeductMode::Check, db));
    if (undone)
        return posted(documents::AddBalanceChecked(now, toStockLines(*undone), db));
    return posted(documents::AddBalance(
        now, kind(type) == Kind::Adjustment ? documents::AddVariant::Adjustment : documents::AddVariant::Document, db));
}

} // namespace documents
