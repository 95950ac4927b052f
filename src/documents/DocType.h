#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The kinds of documents and payments, and every fact that belongs to a kind rather than to one
// window: its two-letter code (stored in TMA_TYPE / PMA_TYPE, the first letters of its codes),
// which side of the trade it is on, what it does to stock and to payments, its series and its
// names. A type is parsed once, where it enters (a command, a stored row), and passed typed.
namespace documents {

enum class DocType { QT, SC, ST, SR, PO, PT, PR, AD, SP, PP };

// Customers and sales on one side, vendors and purchases on the other; an adjustment is neither.
enum class Side { Sales, Purchase, Stock };

// Where the record lives: a trading document and an adjustment in TRANS_MASTER, a payment in
// PAYMENT_MASTER.
enum class Kind { Trading, Adjustment, Payment };

struct DocTypeTraits {
    DocType type;
    const char* code;
    Side side;
    Kind kind;
    bool movesStock;  // saving it changes CURRENT_BALANCE
    bool takesOut;    // its lines take goods out of stock (the others bring them in)
    bool hasSchedule; // it carries a payment schedule (TRANS_PAYMENT_ITEM)
    const char* sysId;   // the SYS_PARAM row of its series
    const char* english; // its name
    const char* chinese;
};

// One row per type, in the order of the enum.
inline constexpr std::array<DocTypeTraits, 10> DocTypeTable{{
    {DocType::QT, "QT", Side::Sales, Kind::Trading, false, false, false, "QT_CODE", "Quotation", "報價單"},
    {DocType::SC, "SC", Side::Sales, Kind::Trading, false, false, false, "SC_CODE", "Sales Contract", "銷售合約"},
    {DocType::ST, "ST", Side::Sales, Kind::Trading, true, true, true, "ST_CODE", "Sales Transaction", "銷售交易"},
    {DocType::SR, "SR", Side::Sales, Kind::Trading, true, false, true, "SR_CODE", "Sales Return", "銷售退貨"},
    {DocType::PO, "PO", Side::Purchase, Kind::Trading, false, false, false, "PO_CODE", "Purchase List", "採購單"},
    {DocType::PT, "PT", Side::Purchase, Kind::Trading, true, false, true, "PT_CODE", "Purchase Transaction",
     "採購交易"},
    {DocType::PR, "PR", Side::Purchase, Kind::Trading, true, true, true, "PR_CODE", "Purchase Return", "採購退貨"},
    {DocType::AD, "AD", Side::Stock, Kind::Adjustment, true, false, false, "AD_CODE", "Adjustment", "存量調整"},
    {DocType::SP, "SP", Side::Sales, Kind::Payment, false, false, false, "SP_CODE", "Sales Payment", "銷售帳目"},
    {DocType::PP, "PP", Side::Purchase, Kind::Payment, false, false, false, "PP_CODE", "Purchase Payment",
     "採購帳目"},
}};

constexpr const DocTypeTraits& traits(DocType type) { return DocTypeTable[static_cast<std::size_t>(type)]; }

constexpr Side side(DocType type) { return traits(type).side; }
constexpr Kind kind(DocType type) { return traits(type).kind; }
constexpr bool isPurchase(DocType type) { return traits(type).side == Side::Purchase; }
constexpr bool isPayment(DocType type) { return traits(type).kind == Kind::Payment; }
constexpr bool movesStock(DocType type) { return traits(type).movesStock; }
constexpr bool takesOut(DocType type) { return traits(type).takesOut; }
constexpr bool hasSchedule(DocType type) { return traits(type).hasSchedule; }

// The document type whose schedule a payment settles: ST for SP, PT for PP.
constexpr DocType settledType(DocType payment) {
    return traits(payment).side == Side::Purchase ? DocType::PT : DocType::ST;
}
// The payment type that settles a side's schedules.
constexpr DocType paymentType(Side side) { return side == Side::Purchase ? DocType::PP : DocType::SP; }

// "QT" ... as stored.
QString code(DocType type);
// The series' SYS_PARAM row, "QT_CODE" ...
QString sysId(DocType type);
// The type's name in English or Chinese.
QString name(DocType type, bool chinese);

// The type a stored or handed-over code names (compared ignoring case, as the data file compares
// text); nothing for any other text, such as a party type or a table key.
std::optional<DocType> parseDocType(QStringView code);

// The types with a trait, in table order, for statements and lists that name several.
template <typename Predicate> QList<DocType> docTypes(Predicate keep) {
    QList<DocType> out;
    for (const DocTypeTraits& t : DocTypeTable)
        if (keep(t.type))
            out.append(t.type);
    return out;
}
// The types as an SQL list of literals, "'ST', 'SR'", for an IN (...) condition.
QString sqlList(const QList<DocType>& types);

} // namespace documents
