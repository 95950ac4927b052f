#include "documents/StockPosting.h"

#include "data/Convert.h"
#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"

#include <QHash>
#include <QSet>
#include <limits>
#include <optional>

// Posting reads the balance rows that the lines touch once, walks the lines in order exactly as a
// statement per line would (the checks see what earlier lines left), and writes the touched rows
// with a few statements. The caller's write transaction keeps other copies out between the read
// and the write, so the result is the same as the statement-per-line form, in fewer statements.
namespace documents {

namespace {

using data::Money;

const QString DeductHelp = QStringLiteral(" - Cannot Deduct Current Balance. Please Find Technical Help.");
const QString AddHelp = QStringLiteral(" - Cannot Add Up Current Balance. Please Find Technical Help.");

// Statements stay well below the engine's length limit however long a document is.
constexpr int ChunkSize = 400;

// Codes are compared the way the data file compares them: ASCII letters without case.
QString folded(const QString& code) {
    QString out = code;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return out;
}

// A quantity as an amount of stock; nothing when it is beyond what a balance can hold.
std::optional<Money> quantityOf(qint64 quantity) {
    constexpr qint64 Limit = std::numeric_limits<qint64>::max() / Money::Scale;
    if (quantity > Limit || quantity < -Limit)
        return std::nullopt;
    return Money::fromInteger(quantity);
}

QString pairKey(const QString& product, const QString& warehouse) {
    return folded(product) + QChar(0x1f) + folded(warehouse);
}

struct Balance {
    QString productCode, warehouseCode; // as stored, or as the line that makes the row writes them
    Money qty;
    bool touched = false;
    qint64 rowid = 0; // of the stored row; 0 for a row still to be made
};

enum class Operation { Deduct, Add, AddChecked };

class Posting {
public:
    Posting(Operation op, data::Database* db) : m_op(op), m_db(db ? db : data::program().Db.get()) {}

    PostingResult run(const StockLines& lines, DeductMode mode, const StockLines& undone);

private:
    PostingResult technical(int line, const QString& product, const QString& warehouse,
                            const QString& description) const;
    bool load(const StockLines& lines, const StockLines& undone, QString* error);
    bool loadParents(const StockLines& lines, QString* error);
    QString insertDescription(const StockLine& line, Money qty);
    bool write(QString* error);

    Operation m_op;
    data::Database* m_db;
    QHash<QString, Balance> m_balances;     // by pairKey
    QList<QString> m_order;                 // keys of the rows to write, in the order first touched
    QSet<QString> m_products, m_warehouses; // folded codes that exist, for rows still to be made
};

PostingResult Posting::technical(int line, const QString& product, const QString& warehouse,
                                 const QString& description) const {
    PostingResult r;
    r.failure = m_op == Operation::Deduct ? PostingResult::Failure::CannotDeduct
                                          : PostingResult::Failure::CannotAddUp;
    r.line = line;
    r.productCode = product;
    r.warehouseCode = warehouse;
    r.technicalText = description + (m_op == Operation::Deduct ? DeductHelp : AddHelp);
    return r;
}

// Reads the balance rows of every product the lines (and the undone lines) name.
bool Posting::load(const StockLines& lines, const StockLines& undone, QString* error) {
    QStringList products;
    QSet<QString> seen;
    for (const StockLines* list : {&lines, &undone})
        for (const StockLine& l : *list) {
            const QString code = l.productCode.trimmed();
            if (!seen.contains(folded(code))) {
                seen.insert(folded(code));
                products << data::SqlText(code);
            }
        }
    for (qsizetype from = 0; from < products.size(); from += ChunkSize) {
        const QString sql =
            QStringLiteral(
                "select PRO_CODE, WAR_CODE, CBA_QTY, rowid from CURRENT_BALANCE where PRO_CODE in (%1)")
                .arg(products.mid(from, ChunkSize).join(u','));
        data::Cursor c = data::RunQuery(sql, m_db);
        for (; !c.eof(); c.next()) {
            Balance b;
            b.productCode = c.field(0).toString();
            b.warehouseCode = c.field(1).toString();
            b.qty = Money::fromField(c.field(2)); // an empty quantity counts as 0
            b.rowid = c.field(3).toInteger();
            m_balances.insert(pairKey(b.productCode, b.warehouseCode), b);
        }
        if (!c.ok()) {
            *error = c.error();
            return false;
        }
    }
    return true;
}

// Which products and warehouses exist, for the pairs that have no row yet: a row for an unknown
// one would be refused by the data file.
bool Posting::loadParents(const StockLines& lines, QString* error) {
    QStringList products, warehouses;
    for (const StockLine& l : lines) {
        if (m_balances.contains(pairKey(l.productCode.trimmed(), l.warehouseCode.trimmed())))
            continue;
        products << data::SqlText(l.productCode);
        warehouses << data::SqlText(l.warehouseCode);
    }
    products.removeDuplicates();
    warehouses.removeDuplicates();
    const auto read = [&](const QString& table, const QString& column, const QStringList& codes,
                          QSet<QString>& into) {
        for (qsizetype from = 0; from < codes.size(); from += ChunkSize) {
            data::Cursor c = data::RunQuery(QStringLiteral("select %2 from %1 where %2 in (%3)")
                                                .arg(table, column, codes.mid(from, ChunkSize).join(u',')),
                                            m_db);
            for (; !c.eof(); c.next())
                into.insert(folded(c.field(0).toString()));
            if (!c.ok()) {
                *error = c.error();
                return false;
            }
        }
        return true;
    };
    return read(QStringLiteral("PRODUCT"), QStringLiteral("PRO_CODE"), products, m_products) &&
           read(QStringLiteral("WAREHOUSE"), QStringLiteral("WAR_CODE"), warehouses, m_warehouses);
}

// The data file's own words for refusing a line's row: the insert is run for them. The caller
// rolls back whatever it did.
QString Posting::insertDescription(const StockLine& line, Money qty) {
    const QString sql = QStringLiteral("insert into CURRENT_BALANCE(PRO_CODE, WAR_CODE, CBA_LAST_UPDATE, "
                                       "CBA_QTY) values (%1,%2,%3,%4)")
                            .arg(data::SqlText(line.productCode), data::SqlText(line.warehouseCode),
                                 data::SqlNow(), qty.toSql());
    if (m_db && m_db->execute(sql) < 0)
        return m_db->lastError();
    return QStringLiteral("FOREIGN KEY constraint failed");
}

// Stored rows get their new quantity by rowid, a few dozen to a statement (a longer CASE costs
// more than the statements it saves); new rows go in together.
bool Posting::write(QString* error) {
    constexpr qsizetype UpdateChunk = 32;
    QList<const Balance*> stored, made;
    for (const QString& key : m_order) {
        const Balance& b = m_balances[key];
        (b.rowid ? stored : made) << &b;
    }
    const auto execute = [&](const QString& sql, qsizetype rows) {
        if (m_db->execute(sql) == rows)
            return true;
        *error = m_db->lastError().isEmpty() ? QStringLiteral("a balance row changed or vanished")
                                             : m_db->lastError();
        return false;
    };
    for (qsizetype from = 0; from < stored.size(); from += UpdateChunk) {
        QString cases, ids;
        const QList<const Balance*> chunk = stored.mid(from, UpdateChunk);
        for (const Balance* b : chunk) {
            cases += QStringLiteral(" when %1 then %2").arg(b->rowid).arg(b->qty.toSql());
            ids += (ids.isEmpty() ? QString() : QStringLiteral(",")) + QString::number(b->rowid);
        }
        if (!execute(
                QStringLiteral(
                    "update CURRENT_BALANCE set CBA_LAST_UPDATE = (select %1), CBA_QTY = case rowid%2 end "
                    "where rowid in (%3)")
                    .arg(data::SqlNow(), cases, ids),
                chunk.size()))
            return false;
    }
    for (qsizetype from = 0; from < made.size(); from += ChunkSize) {
        QStringList values;
        const QList<const Balance*> chunk = made.mid(from, ChunkSize);
        for (const Balance* b : chunk)
            values << QStringLiteral("(%1,%2,%3,%4)")
                          .arg(data::SqlText(b->productCode), data::SqlText(b->warehouseCode), data::SqlNow(),
                               b->qty.toSql());
        if (!execute(
                QStringLiteral("insert into CURRENT_BALANCE(PRO_CODE, WAR_CODE, CBA_LAST_UPDATE, CBA_QTY) "
                               "values ") +
                    values.join(u','),
                chunk.size()))
            return false;
    }
    return true;
}

PostingResult Posting::run(const StockLines& lines, DeductMode mode, const StockLines& undone) {
    if (!m_db)
        return technical(0, {}, {}, QStringLiteral("no data file is open"));
    // The checks rely on nobody else writing between the read and the write.
    if (!m_db->inTransaction())
        return technical(0, {}, {}, QStringLiteral("posting outside a transaction"));
    QString error;
    if (!load(lines, undone, &error) || (m_op != Operation::Deduct && !loadParents(lines, &error)))
        return technical(0, {}, {}, error);

    const auto fail = [](PostingResult::Failure failure, int n, const StockLine& line) {
        PostingResult r;
        r.failure = failure;
        r.line = n;
        r.productCode = line.productCode;
        r.warehouseCode = line.warehouseCode;
        return r;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const StockLine line{lines[i].productCode.trimmed(), lines[i].warehouseCode.trimmed(),
                             lines[i].quantity};
        const int n = i + 1;
        const QString key = pairKey(line.productCode, line.warehouseCode);
        const std::optional<Money> qty = quantityOf(line.quantity);
        if (!qty)
            return technical(n, line.productCode, line.warehouseCode,
                             QStringLiteral("quantity out of range"));
        auto it = m_balances.find(key);

        if (m_op == Operation::Deduct) {
            // No row for the pair, or with the check a balance below the quantity.
            if (it == m_balances.end() || (mode == DeductMode::Check && it->qty < *qty))
                return fail(PostingResult::Failure::BalanceNotEnough, n, line);
            const std::optional<Money> left = it->qty.checkedSub(*qty);
            if (!left)
                return technical(n, line.productCode, line.warehouseCode,
                                 QStringLiteral("balance out of range"));
            it->qty = *left;
        } else if (it == m_balances.end()) {
            if (!m_products.contains(folded(line.productCode)) ||
                !m_warehouses.contains(folded(line.warehouseCode)))
                return technical(n, line.productCode, line.warehouseCode, insertDescription(line, *qty));
            it = m_balances.insert(key, Balance{line.productCode, line.warehouseCode, *qty, false});
        } else {
            const std::optional<Money> sum = it->qty.checkedAdd(*qty);
            if (!sum)
                return technical(n, line.productCode, line.warehouseCode,
                                 QStringLiteral("balance out of range"));
            it->qty = *sum;
        }
        if (!it->touched) {
            it->touched = true;
            m_order << key;
        }
        if (m_op == Operation::AddChecked && it->qty < Money())
            return fail(PostingResult::Failure::BalanceNotEnoughToModify, n, line);
    }

    // A pair that only the undone lines moved must not be left below zero either.
    for (const StockLine& l : undone) {
        const auto it = m_balances.constFind(pairKey(l.productCode.trimmed(), l.warehouseCode.trimmed()));
        if (it != m_balances.constEnd() && !it->touched && it->qty < Money())
            return fail(PostingResult::Failure::BalanceNotEnoughToModify, 0,
                        StockLine{it->productCode, it->warehouseCode, 0});
    }

    if (!write(&error))
        return technical(0, {}, {}, error);
    return {};
}

} // namespace

QString PostingResult::messageName() const {
    switch (failure) {
    case Failure::BalanceNotEnough:
        return QStringLiteral("MsgBalanceNotEnough");
    case Failure::BalanceNotEnoughToModify:
        return QStringLiteral("MsgBalanceNotEnoughToModify");
    default:
        return {};
    }
}

PostingResult DeductBalance(const StockLines& lines, DeductMode mode, data::Database* db) {
    return Posting(Operation::Deduct, db).run(lines, mode, {});
}

PostingResult AddBalance(const StockLines& lines, AddVariant variant, data::Database* db) {
    // Insert-then-update and update-then-insert leave the same balances; only the order of the
    // statements differed, and here one statement does the writing.
    Q_UNUSED(variant);
    return Posting(Operation::Add, db).run(lines, DeductMode::NoCheck, {});
}

PostingResult AddBalanceChecked(const StockLines& lines, const StockLines& undone, data::Database* db) {
    return Posting(Operation::AddChecked, db).run(lines, DeductMode::NoCheck, undone);
}

} // namespace documents
