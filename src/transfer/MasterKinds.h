#pragma once

#include <QList>
#include <QString>
#include <optional>

// The kinds of master data that travel as CSV files, and what each column may hold. The limits
// and checks are those of the editors that maintain the records: the product editor's field
// limits and numbers, the code-table editors' code and description limits and the currency
// grid's rate range, the 60 characters of a contact cell.
namespace transfer {

enum class MasterKind { Customers, Vendors, Products, Categories, Origins, Warehouses, Currencies, PayTerms,
                        PayMethods };

struct MasterColumn {
    enum Check {
        Text,     // trimmed; at most limit characters when limit > 0
        Number,   // a plain number (sign, digits, one point), at most limit characters; empty is 0
        Flag,     // "1" or "0"
        Rate,     // a number within the currency grid's range
        Category, // the code of an existing category; required
    };
    QString name; // the column's name in the data file and in the CSV header
    Check check = Text;
    int limit = 0;
};

// What a file holds beside each record's own columns.
enum class MasterChildren {
    None,
    Contacts, // PEO_DESC:n ... PEO_EMAIL:n, for contact n from 1
    Stock,    // CBA_QTY:<warehouse code>, a whole number; empty: no stock row there
};

struct MasterLayout {
    MasterKind kind;
    QString name;    // on the command line: "customers", "pay-terms" ...
    QString english; // in the window
    QString chinese;
    QString table;
    QString typeColumn; // COM_TYPE for parties, with the type they hold
    QString typeValue;
    QString stampColumn;      // advanced by every update; empty for the code tables
    QString seriesId;         // SYS_PARAM row numbering new codes ("CU_CODE"); empty: none
    bool proposesCode = false; // the category editor's numbering: the last code's number + 1
    QList<MasterColumn> columns; // the code first
    MasterChildren children = MasterChildren::None;
    int right = 0; // the user right that edits this kind

    const MasterColumn& code() const { return columns.first(); }
};

const QList<MasterLayout>& masterLayouts();
std::optional<MasterLayout> layoutNamed(const QString& name);
const MasterLayout& layoutOf(MasterKind kind);
QStringList masterKindNames();

// The contact columns of a group, in order, and the most characters a contact cell holds.
QStringList contactColumns();
constexpr int ContactLimit = 60;
// The stock quantity limit of the product editor's grid.
constexpr qint64 StockLimit = 99999999;

} // namespace transfer
