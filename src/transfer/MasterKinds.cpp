/*
 * Holds the fixed descriptions of the master-data kinds and looks them up by kind or by name.
 * masterLayouts builds the list once, in a function-local static, and the other functions only
 * read it. Each entry gives a kind its command name, English and Chinese titles, table, columns
 * with their text limits, child rows and the user right that edits it. Customers and vendors share
 * the COMPANY table and the same party columns, and differ in the values passed after COM_TYPE.
 * Every caller gets layouts in the order declared here.
 */
#include "transfer/MasterKinds.h"

namespace transfer {

namespace {

// The user rights: Inventory (3) edits products, warehouses and categories; Master Data (5) the rest.
constexpr int InventoryRight = 3;
constexpr int MasterRight = 5;

QList<MasterColumn> partyColumns() {
    using C = MasterColumn;
    // The company editor's text boxes set no limit of their own.
    return {{"COM_CODE", C::Text, 0},     {"COM_DESC_E", C::Text, 0}, {"COM_DESC_C", C::Text, 0},
            {"COM_ADDR1", C::Text, 0},    {"COM_ADDR2", C::Text, 0},  {"COM_ADDR3", C::Text, 0},
            {"COM_TEL", C::Text, 0},      {"COM_FAX", C::Text, 0},    {"COM_WEBSITE", C::Text, 0},
            {"COM_REMARK", C::Text, 0},   {"COM_ENABLED", C::Flag, 0}};
}

// Builds the usual two-column layout of a code and a description with their limits; for example,
// categories get CAT_CODE limited to 4 and CAT_DESC to 100.
QList<MasterColumn> codeColumns(const char* code, int codeLimit, const char* desc, int descLimit) {
    return {{code, MasterColumn::Text, codeLimit}, {desc, MasterColumn::Text, descLimit}};
}

} // namespace

const QList<MasterLayout>& masterLayouts() {
    using C = MasterColumn;
    using K = MasterKind;
    // The static is built on the first call, and C++ makes that initialisation happen only once
    // even when several threads make the first call together.
    static const QList<MasterLayout> layouts = {
        {K::Customers, "customers", "Customers", "客戶", "COMPANY", "COM_TYPE", "CU", "COM_STAMP", "CU_CODE", false,
         partyColumns(), MasterChildren::Contacts, MasterRight},
        {K::Vendors, "vendors", "Vendors", "商戶", "COMPANY", "COM_TYPE", "VE", "COM_STAMP", "VE_CODE", false,
         partyColumns(), MasterChildren::Contacts, MasterRight},
        {K::Products, "products", "Products", "貨品", "PRODUCT", {}, {}, "PRO_STAMP", "PRODUCT_CODE", false,
         {{"PRO_CODE", C::Text, 0},
          {"PRO_DESC", C::Text, 100},
          {"PRO_BRAND", C::Text, 30},
          {"PRO_MODEL", C::Text, 30},
          {"PRO_SIZE", C::Text, 10},
          {"PRO_COLOR", C::Text, 10},
          {"PRO_UNIT_DESC", C::Text, 10},
          {"PRO_SAFE_QTY", C::Number, 10},
          {"PRO_UNIT_PRICE", C::Number, 10},
          {"CAT_CODE", C::Category, 0},
          {"PRO_ENABLED", C::Flag, 0},
          {"COU_DESC", C::Text, 0}},
         MasterChildren::Stock, InventoryRight},
        {K::Categories, "categories", "Categories", "類別", "CATEGORY", {}, {}, {}, {}, true,
         codeColumns("CAT_CODE", 4, "CAT_DESC", 100), MasterChildren::None, InventoryRight},
        {K::Origins, "origins", "Origins", "來源地", "COUNTRY", {}, {}, {}, {}, false,
         codeColumns("COU_CODE", 2, "COU_DESC", 20), MasterChildren::None, MasterRight},
        {K::Warehouses, "warehouses", "Warehouses", "貨倉", "WAREHOUSE", {}, {}, {}, {}, false,
         codeColumns("WAR_CODE", 3, "WAR_DESC", 40), MasterChildren::None, InventoryRight},
        {K::Currencies, "currencies", "Currencies", "貨幣", "CURRENCY_RATE", {}, {}, {}, {}, false,
         codeColumns("CUR_CODE", 3, "CUR_DESC", 50) + QList<C>{{"CUR_RATE", C::Rate, 0}}, MasterChildren::None,
         MasterRight},
        {K::PayTerms, "pay-terms", "Payment Terms", "付款條件", "PAY_TERM", {}, {}, {}, {}, false,
         codeColumns("PAT_CODE", 2, "PAT_DESC", 20), MasterChildren::None, MasterRight},
        {K::PayMethods, "pay-methods", "Payment Methods", "付款方式", "PAY_METHOD", {}, {}, {}, {}, false,
         codeColumns("PAM_CODE", 2, "PAM_DESC", 20), MasterChildren::None, MasterRight},
    };
    return layouts;
}

// A linear search over the names; the match comes back as a copy, and an unknown name gives
// nullopt.
std::optional<MasterLayout> layoutNamed(const QString& name) {
    for (const MasterLayout& l : masterLayouts())
        if (l.name == name)
            return l;
    return std::nullopt;
}

const MasterLayout& layoutOf(MasterKind kind) {
    for (const MasterLayout& l : masterLayouts())
        if (l.kind == kind)
            return l;
    // A kind missing from the list falls back to the first layout, which is Customers.
    return masterLayouts().first();
}

// The names follow the list's order, from "customers" to "pay-methods".
QStringList masterKindNames() {
    QStringList names;
    for (const MasterLayout& l : masterLayouts())
        names << l.name;
    return names;
}

// The contact columns are the same for customers and vendors, which are the two layouts declared
// with MasterChildren::Contacts.
QStringList contactColumns() {
    return {QStringLiteral("PEO_DESC"), QStringLiteral("PEO_TITLE"), QStringLiteral("PEO_TEL1"),
            QStringLiteral("PEO_TEL2"), QStringLiteral("PEO_EMAIL")};
}

} // namespace transfer
