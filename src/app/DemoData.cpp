/*
 * Fills a new data file with a demo set through a DataFileWriter: code tables, companies with
 * their contact people, products, an opening-stock adjustment, documents and payments, then two
 * VIP rows. Master rows go in as direct inserts. Documents and payments pass through
 * DocumentService and PaymentService on the writer's database, so they are checked and stored the
 * way the program's windows store them. Product codes come from positions in one product list, and
 * the schedule amounts worked out for the documents feed the payments, so insertDemoRows runs the
 * steps in that order. A refused document or payment marks the writer failed, and the later
 * service saves are then skipped.
 */
#include "app/DemoData.h"

#include "data/Convert.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "documents/DocumentService.h"
#include "documents/PaymentService.h"

#include <QDate>
#include <QMap>
#include <QStringList>
#include <algorithm>
#include <tuple>
#include <vector>

namespace app {

namespace {

using data::DataFileWriter;
using data::Money;
using data::SqlNow;
using data::SqlText;

// Short forwards to DataFileWriter's quoting, so the row tables below stay compact.
QString text(const char* value) {
    return DataFileWriter::text(value);
}
QString text(const QString& value) {
    return DataFileWriter::text(value);
}
QString number(qint64 value) {
    return DataFileWriter::number(value);
}
// Parses a decimal literal into Money and returns its SQL form; it is used for prices, rates and
// shipment charges written as text.
QString money(const char* value) {
    return Money::fromText(QString::fromLatin1(value)).toSql();
}
// Zero-padded to six digits: 1 gives "000001", the code the first product in demoProducts()
// receives.
QString productCode(int n) {
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}
// Three digits: 2 gives "002", a contact's number within its company.
QString seqNo(int n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

struct DemoPerson {
    const char* name;
    const char* title;
    const char* tel1;
    const char* tel2;
    const char* email;
};

struct DemoParty {
    const char* code;
    const char* nameE;
    const char* nameC;
    const char* addr1;
    const char* addr2;
    const char* addr3;
    const char* tel;
    const char* fax;
    const char* website;
    // When false, the company gets a remark and COM_ENABLED "0".
    bool enabled;
    // Saved as PEOPLE rows numbered from 001 in this order.
    std::vector<DemoPerson> people;
};

struct DemoProduct {
    const char* desc;
    const char* brand;
    const char* model;
    const char* size;
    const char* color;
    const char* unit;
    const char* category;
    // Written to COU_DESC, so this is the country's name, not its code.
    const char* origin;
    // Decimal text parsed by money().
    const char* price;
    // Also scales the opening stock.
    int safeQty;
};

struct DemoLine {
    // The 1-based position in demoProducts(), turned into a code by productCode.
    int product;
    const char* warehouse;
    int qty;
    const char* price;
    // Percent off this line's amount.
    int discount;
};

struct DemoPortion {
    const char* remark;
    // Share of the document's net total; each document below has portions that add up to 100.
    int percent;
};

struct DemoDocument {
    documents::DocType type;
    const char* code;
    const char* date;
    const char* party;
    const char* attention;
    const char* refNo;
    const char* payTerm;
    const char* payMethod;
    // Percent off the gross total, applied before the shipment charge is added.
    int percentOff;
    // Decimal text added to the discounted gross.
    const char* shipment;
    const char* remark;
    std::vector<DemoLine> lines;
    // When this is empty, the document is saved with no schedule.
    std::vector<DemoPortion> portions;
};

struct DemoPayment {
    documents::DocType type;
    const char* code;
    const char* date;
    const char* party;
    const char* attention;
    const char* chequeNo;
    const char* remark;
    std::vector<std::pair<const char*, int>> portions; // document code, schedule number
};

// Index 0 is the main warehouse, which gets triple stock in insertOpeningStock; that loop runs
// over all three entries.
const char* const DemoWarehouses[] = {"HK1", "KL1", "TW1"};

// The data tables keep one row a line.
// clang-format off
void insertDemoCodeTables(data::DataFileWriter& w) {
    w.insert("WAREHOUSE", "WAR_CODE, WAR_DESC", {text("KL1"), text("Kowloon Bay Warehouse")});
    w.insert("WAREHOUSE", "WAR_CODE, WAR_DESC", {text("TW1"), text("Tsuen Wan Warehouse")});
    const std::pair<const char*, const char*> categories[] = {
        {"0002", "Stationery"}, {"0003", "Paper Products"}, {"0004", "Office Furniture"},
        {"0005", "Computer Accessories"}, {"0006", "Electrical Appliances"}};
    for (const auto& [code, desc] : categories)
        w.insert("CATEGORY", "CAT_CODE, CAT_DESC", {text(code), text(desc)});
    const std::pair<const char*, const char*> countries[] = {
        {"CN", "China"}, {"JP", "Japan"}, {"TW", "Taiwan"}, {"DE", "Germany"}, {"US", "United States"}};
    for (const auto& [code, desc] : countries)
        w.insert("COUNTRY", "COU_CODE, COU_DESC", {text(code), text(desc)});
    w.insert("PAY_METHOD", "PAM_CODE, PAM_DESC", {text("CQ"), text("Cheque")});
    w.insert("PAY_METHOD", "PAM_CODE, PAM_DESC", {text("TT"), text("Telegraphic Transfer")});
    w.insert("PAY_TERM", "PAT_CODE, PAT_DESC", {text("30"), text("30 Days")});
    w.insert("PAY_TERM", "PAT_CODE, PAT_DESC", {text("60"), text("60 Days")});
    // Rates go through the same Money parser as prices.
    const std::tuple<const char*, const char*, const char*> currencies[] = {
        {"USD", "US Dollar", "7.8"}, {"CNY", "Renminbi", "1.08"}, {"JPY", "Japanese Yen", "0.052"},
        {"EUR", "Euro", "8.45"}};
    for (const auto& [code, desc, rate] : currencies)
        w.insert("CURRENCY_RATE", "CUR_CODE, CUR_DESC, CUR_RATE", {text(code), text(desc), money(rate)});
}

void insertDemoParties(data::DataFileWriter& w) {
    const std::vector<DemoParty> parties = {
        {"C00001", "Harbour View Trading Ltd.", "海景貿易有限公司", "Room 801, Wing On House", "71 Des Voeux Road Central",
         "Hong Kong", "2522 1188", "2522 1189", "www.harbourview.com.hk", true,
         {{"Mr. Chan Tai Man", "Purchasing Manager", "2522 1180", "9123 4567", "tmchan@harbourview.com.hk"},
          {"Ms. Wong Mei Ling", "Accountant", "2522 1181", "", "mlwong@harbourview.com.hk"}}},
        {"C00002", "Golden Dragon Stationery Co.", "金龍文具公司", "G/F, 38 Shanghai Street", "Yau Ma Tei", "Kowloon",
         "2780 3322", "2780 3323", "", true, {{"Mr. Lee Ka Fai", "Owner", "2780 3322", "9234 5678", ""}}},
        {"C00003", "Kowloon Office Supplies Ltd.", "九龍辦公用品有限公司", "Unit 5, 9/F, Kwun Tong Plaza",
         "68 Hoi Yuen Road", "Kwun Tong, Kowloon", "2341 5566", "2341 5567", "www.kos.com.hk", true,
         {{"Ms. Cheung Wing Yan", "Office Manager", "2341 5560", "9345 6789", "wycheung@kos.com.hk"}}},
        {"C00004", "Pacific Rim Retail Ltd.", "環太平洋零售有限公司", "12/F, Pacific Tower", "1 Tai Koo Wan Road",
         "Quarry Bay", "2880 7700", "2880 7701", "www.pacificrim.hk", true,
         {{"Mr. David Ho", "Buyer", "2880 7712", "", "david.ho@pacificrim.hk"},
          {"Ms. Fiona Lam", "Accounts Payable", "2880 7715", "", "fiona.lam@pacificrim.hk"}}},
        {"C00005", "Lucky Star Books", "福星書局", "Shop 12, Sino Centre", "582 Nathan Road", "Mong Kok, Kowloon",
         "2388 9090", "", "", true, {{"Mr. Yip Chi Keung", "Manager", "2388 9090", "9456 7890", ""}}},
        {"C00006", "Summit Engineering Ltd.", "峰景工程有限公司", "Flat B, 3/F, Wah Fat Industrial Building",
         "10 Wah Sing Street", "Kwai Chung, N.T.", "2420 6611", "2420 6612", "", false,
         {{"Mr. Tang Kwok Wai", "Director", "2420 6611", "", ""}}},
        {"V00001", "Shenzhen Bright Paper Mfg. Co.", "深圳明亮紙品廠", "No. 88 Bao'an Avenue", "Bao'an District",
         "Shenzhen, China", "86 755 2788 1234", "86 755 2788 1235", "www.brightpaper.cn", true,
         {{"Mr. Zhang Wei", "Sales Manager", "86 755 2788 1230", "86 138 0000 1234", "zhangwei@brightpaper.cn"}}},
        {"V00002", "Osaka Precision Instruments", "大阪精密儀器", "3-5-12 Honmachi", "Chuo-ku", "Osaka, Japan",
         "81 6 6262 1111", "81 6 6262 1112", "www.opi.co.jp", true,
         {{"Mr. Kenji Tanaka", "Export Manager", "81 6 6262 1120", "", "k.tanaka@opi.co.jp"}}},
        {"V00003", "Taipei Office Furniture Co.", "台北辦公傢俬公司", "No. 210, Sec. 2, Zhongshan N. Road",
         "Zhongshan District", "Taipei, Taiwan", "886 2 2531 8800", "886 2 2531 8801", "", true,
         {{"Ms. Lin Shu Fen", "Sales", "886 2 2531 8810", "", "sflin@tofc.com.tw"},
          {"Mr. Chen Jian Hong", "Logistics", "886 2 2531 8820", "", ""}}},
        {"V00004", "Rhine Electrical GmbH", "", "Rheinallee 40", "40549 Dusseldorf", "Germany", "49 211 555 0100",
         "49 211 555 0199", "www.rhine-electrical.de", true,
         {{"Mr. Stefan Keller", "Key Account Manager", "49 211 555 0142", "", "s.keller@rhine-electrical.de"}}},
    };
    for (const DemoParty& p : parties) {
        // The code's first letter decides the type: "C" gives a customer (CU), and any other
        // letter gives a vendor (VE).
        const bool customer = p.code[0] == 'C';
        w.insert("COMPANY",
                 "COM_CODE, COM_TYPE, COM_DESC_E, COM_DESC_C, COM_ADDR1, COM_ADDR2, COM_ADDR3, COM_TEL, COM_FAX, "
                 "COM_WEBSITE, COM_REMARK, COM_ENABLED, COM_STAMP",
                 {text(p.code), text(customer ? "CU" : "VE"), text(p.nameE), text(p.nameC), text(p.addr1),
                  text(p.addr2), text(p.addr3), text(p.tel), text(p.fax), text(p.website),
                  text(p.enabled ? "" : "No longer trading with us."), text(p.enabled ? "1" : "0"), number(0)});
        // Numbering restarts for each company.
        int seq = 0;
        for (const DemoPerson& person : p.people)
            w.insert("PEOPLE", "COM_CODE, PEO_SEQ_NO, PEO_DESC, PEO_TITLE, PEO_TEL1, PEO_TEL2, PEO_EMAIL",
                     {text(p.code), text(seqNo(++seq)), text(person.name), text(person.title), text(person.tel1),
                      text(person.tel2), text(person.email)});
    }
}

// Order matters: a product's code is its 1-based position here, and demo lines and the opening
// stock refer to products by that position. Moving an entry changes what every line pointing at it
// buys.
std::vector<DemoProduct> demoProducts() {
    return {
        {"Ball Pen, Blue, 0.7 mm", "Pilot", "BP-S7", "0.7mm", "Blue", "BOX", "0002", "Japan", "38.00", 50},
        {"Ball Pen, Black, 0.7 mm", "Pilot", "BP-S7", "0.7mm", "Black", "BOX", "0002", "Japan", "38.00", 50},
        {"Gel Ink Pen", "Zebra", "Sarasa 0.5", "0.5mm", "Red", "BOX", "0002", "Japan", "65.00", 30},
        {"Highlighter Set, 6 Colours", "Stabilo", "Boss 70/6", "", "Assorted", "SET", "0002", "Germany", "48.50", 20},
        {"Mechanical Pencil", "Pentel", "P205", "0.5mm", "Black", "PCS", "0002", "Japan", "22.00", 40},
        {"Stapler, Heavy Duty", "Max", "HD-12N", "", "Grey", "PCS", "0002", "Japan", "185.00", 10},
        {"Staples No. 10", "Max", "No.10-1M", "", "Silver", "BOX", "0002", "Japan", "6.50", 100},
        {"Correction Tape", "Plus", "WH-605", "5mm", "White", "PCS", "0002", "Japan", "12.80", 60},
        {"Scissors, 8 inch", "Deli", "6010", "8in", "Black", "PCS", "0002", "China", "25.00", 20},
        {"Desk Calculator, 12 Digits", "Casio", "DS-2B", "", "Black", "PCS", "0002", "China", "298.00", 5},
        {"Copy Paper A4, 80 g", "Double A", "A4-80", "A4", "White", "REAM", "0003", "China", "32.00", 200},
        {"Copy Paper A3, 80 g", "Double A", "A3-80", "A3", "White", "REAM", "0003", "China", "68.00", 50},
        {"Lever Arch File", "Bright", "LA-75", "A4", "Blue", "PCS", "0003", "China", "18.50", 40},
        {"Sticky Notes, 3 x 3 inch", "Post-it", "654", "3x3in", "Yellow", "PACK", "0003", "United States", "42.00",
         30},
        {"Envelope C4, 250 pcs", "Bright", "EN-C4", "C4", "Brown", "BOX", "0003", "China", "120.00", 10},
        {"Spiral Notebook A5", "Campus", "N-5A", "A5", "Assorted", "PCS", "0003", "Japan", "15.00", 50},
        {"Office Chair, Mesh Back", "Formosa", "OC-220", "", "Black", "PCS", "0004", "Taiwan", "1280.00", 3},
        {"Steel Filing Cabinet, 4 Drawers", "Formosa", "FC-4D", "", "Grey", "PCS", "0004", "Taiwan", "2150.00", 2},
        {"Writing Desk, 120 cm", "Formosa", "WD-120", "120cm", "Oak", "PCS", "0004", "Taiwan", "1650.00", 2},
        {"Bookshelf, 5 Tiers", "Formosa", "BS-5", "", "White", "PCS", "0004", "China", "890.00", 2},
        {"USB Flash Drive, 64 GB", "Kingston", "DT-64", "64GB", "Red", "PCS", "0005", "China", "69.00", 30},
        {"Wireless Mouse", "Logitech", "M185", "", "Grey", "PCS", "0005", "China", "119.00", 20},
        {"Keyboard, USB", "Logitech", "K120", "", "Black", "PCS", "0005", "China", "109.00", 15},
        {"Laser Toner Cartridge", "HP", "CF217A", "", "Black", "PCS", "0005", "United States", "520.00", 10},
        {"HDMI Cable, 2 m", "Ugreen", "HD104", "2m", "Black", "PCS", "0005", "China", "55.00", 20},
        {"Desk Lamp, LED", "Philips", "DL-LED9", "", "White", "PCS", "0006", "Germany", "358.00", 5},
        {"Extension Socket, 4 Ways", "Rhine", "ES-4", "3m", "White", "PCS", "0006", "Germany", "145.00", 10},
        {"Paper Shredder", "Rhine", "PS-8C", "", "Black", "PCS", "0006", "Germany", "1480.00", 2},
        {"Electric Kettle, 1.7 L", "Philips", "HD9350", "1.7L", "Silver", "PCS", "0006", "China", "268.00", 5},
        {"AA Batteries, 4 Pack", "Panasonic", "LR6-4B", "AA", "", "PACK", "0006", "Japan", "28.00", 40},
        {"Carton Box, Large", "", "CB-L", "60x40x40", "Brown", "PCS", "0001", "China", "9.50", 100},
        {"Packing Tape, 48 mm", "3M", "371", "48mm", "Clear", "ROLL", "0001", "United States", "14.00", 60},
    };
}
// clang-format on

void insertDemoProducts(data::DataFileWriter& w, const std::vector<DemoProduct>& products) {
    // Counts from 1 so that codes match productCode(i + 1) in insertOpeningStock and
    // DemoLine::product.
    int n = 0;
    for (const DemoProduct& p : products)
        w.insert("PRODUCT",
                 "PRO_CODE, PRO_DESC, PRO_BRAND, PRO_MODEL, PRO_SIZE, PRO_COLOR, PRO_UNIT_DESC, "
                 "CAT_CODE, COU_DESC, PRO_UNIT_PRICE, PRO_SAFE_QTY, PRO_AVG_COST, PRO_TEMP_QTY, "
                 "PRO_ENABLED, PRO_STAMP",
                 {text(productCode(++n)), text(p.desc), text(p.brand), text(p.model), text(p.size),
                  text(p.color), text(p.unit), text(p.category), text(p.origin), money(p.price),
                  number(p.safeQty), number(0), number(0), text("1"), number(0)});
}

// Saves a document as its window does, inside the file's making transaction.
void saveDemoDocument(data::DataFileWriter& w, const documents::Document& d) {
    // Skips the save once an earlier step has failed.
    if (!w.ok())
        return;
    const documents::Read<documents::Saved> saved =
        documents::DocumentService(&w.database()).write(d, std::nullopt);
    if (!saved.ok()) {
        const documents::Failure& f = *saved.failure;
        // The message gives the failure's reason number, line and code, and uses the fault's text
        // when it has any, else the failure's own text.
        w.fail(QStringLiteral("Demo document %1 was refused (reason %2, line %3, %4): %5")
                   .arg(d.header.code, QString::number(int(f.reason)), QString::number(f.line), f.code,
                        f.fault.text.isEmpty() ? f.text : f.fault.text));
    }
}

// The opening stock: one adjustment line per product and warehouse, more in the main one.
void insertOpeningStock(data::DataFileWriter& w, const std::vector<DemoProduct>& products) {
    documents::Document d;
    d.type = documents::DocType::AD;
    d.header.code = QStringLiteral("AD000001");
    d.header.date = data::ShowDate(QDate(2026, 9, 1));
    d.header.remark = QStringLiteral("Opening stock");
    // Each product gets one line per warehouse. Example: product 1, safe quantity 50 (i = 0), gets
    // 150 in warehouse 0, then 50 + 3 = 53 and 50 + 6 = 56. Product 10, safe quantity 5 (i = 9),
    // gets 15 + 3 = 18 in warehouse 0 and max(10, 5) + 6 = 16 in warehouse 1.
    for (int i = 0; i < int(products.size()); ++i) {
        for (int wh = 0; wh < 3; ++wh) {
            const int base = wh == 0 ? products[size_t(i)].safeQty * 3 : products[size_t(i)].safeQty;
            const int qty = std::max(10, base) + (i * 7 + wh * 3) % 10;
            // Adjustment lines carry no price or discount.
            d.lines.append({productCode(i + 1), QString::fromLatin1(DemoWarehouses[wh]), qty, {}, {}});
        }
    }
    saveDemoDocument(w, d);
}

// clang-format off
std::vector<DemoDocument> demoDocuments() {
    using documents::DocType;
    // The schedule shared by documents paid in one portion.
    const std::vector<DemoPortion> full = {{"Full Payment", 100}};
    // Lines name products by position: 11 is the A4 copy paper and 17 the office chair. PT000001,
    // PT000002 and ST000001 are the documents whose first schedule portion the demo payments
    // settle. ST000001 repeats SC000001's lines.
    return {
        {DocType::PT, "PT000001", "2026-09-08", "V00001", "Mr. Zhang Wei", "BP-2026-0815", "30 Days", "Telegraphic Transfer", 0,
         "0", "Paper for the autumn season",
         {{11, "HK1", 300, "21.50", 0}, {12, "HK1", 80, "45.00", 0}, {15, "KL1", 20, "78.00", 0}},
         full},
        {DocType::PT, "PT000002", "2026-09-20", "V00002", "Mr. Kenji Tanaka", "OPI-7731", "60 Days", "Telegraphic Transfer", 0,
         "450", "",
         {{1, "HK1", 200, "24.00", 0}, {2, "HK1", 200, "24.00", 0}, {6, "KL1", 15, "118.00", 0},
          {10, "HK1", 10, "190.00", 0}},
         {{"Deposit", 30}, {"Balance on Arrival", 70}}},
        {DocType::QT, "QT000001", "2026-10-02", "C00001", "Mr. Chan Tai Man", "", "30 Days", "Cheque", 0, "0",
         "Prices valid for 30 days",
         {{11, "HK1", 100, "32.00", 5}, {21, "HK1", 20, "69.00", 0}, {22, "KL1", 10, "119.00", 0}},
         {}},
        {DocType::SC, "SC000001", "2026-10-09", "C00001", "Mr. Chan Tai Man", "HV-PO-2210", "30 Days", "Cheque", 0, "80", "",
         {{11, "HK1", 100, "32.00", 5}, {21, "HK1", 20, "69.00", 0}, {22, "KL1", 10, "119.00", 0}},
         {}},
        {DocType::PT, "PT000003", "2026-10-12", "V00003", "Ms. Lin Shu Fen", "TOFC-26-118", "30 Days", "Telegraphic Transfer", 0,
         "350", "",
         {{17, "HK1", 10, "820.00", 0}, {18, "TW1", 4, "1380.00", 0}, {19, "TW1", 4, "1050.00", 0}},
         full},
        {DocType::ST, "ST000001", "2026-10-15", "C00001", "Mr. Chan Tai Man", "HV-PO-2210", "30 Days", "Cheque", 0, "80",
         "Deliver to the Central office",
         {{11, "HK1", 100, "32.00", 5}, {21, "HK1", 20, "69.00", 0}, {22, "KL1", 10, "119.00", 0}},
         full},
        {DocType::PR, "PR000001", "2026-10-20", "V00003", "Ms. Lin Shu Fen", "TOFC-26-118", "30 Days", "Telegraphic Transfer", 0,
         "0", "Damaged in transit", {{17, "HK1", 1, "820.00", 0}}, {{"Refund", 100}}},
        {DocType::QT, "QT000002", "2026-11-03", "C00004", "Mr. David Ho", "", "60 Days", "Cheque", 0, "0", "",
         {{17, "HK1", 20, "1280.00", 10}, {19, "TW1", 10, "1650.00", 10}, {20, "TW1", 10, "890.00", 5}},
         {}},
        {DocType::ST, "ST000002", "2026-11-05", "C00002", "Mr. Lee Ka Fai", "", "30 Days", "Cash", 2, "0", "",
         {{1, "HK1", 30, "38.00", 0}, {2, "HK1", 30, "38.00", 0}, {3, "KL1", 12, "65.00", 0},
          {8, "HK1", 40, "12.80", 0}},
         {{"On Delivery", 50}, {"Within 30 Days", 50}}},
        {DocType::ST, "ST000003", "2026-11-18", "C00003", "Ms. Cheung Wing Yan", "KOS-5512", "Cash on Delivery", "Cheque", 0,
         "120", "", {{17, "HK1", 4, "1280.00", 10}, {26, "TW1", 3, "358.00", 0}}, full},
        {DocType::SR, "SR000001", "2026-11-25", "C00002", "Mr. Lee Ka Fai", "", "30 Days", "Cash", 0, "0", "Wrong colour",
         {{3, "KL1", 2, "65.00", 0}}, {{"Credit Note", 100}}},
        {DocType::PO, "PO000001", "2026-11-28", "V00004", "Mr. Stefan Keller", "", "60 Days", "Telegraphic Transfer", 0, "0", "",
         {{27, "HK1", 30, "92.00", 0}, {28, "HK1", 2, "950.00", 0}}, {}},
        {DocType::ST, "ST000004", "2026-12-02", "C00005", "Mr. Yip Chi Keung", "", "Cash on Delivery", "Cash", 0, "0", "",
         {{16, "KL1", 40, "15.00", 0}, {14, "HK1", 10, "42.00", 0}}, full},
    };
}
// clang-format on

// Saves the documents with their lines and schedules, amounts computed as the editor does
// (line amounts and totals in exact fixed point, stored to the cent). Returns the schedule
// portions' amounts by "document-number" for the payments.
QMap<QString, Money> insertDemoDocuments(data::DataFileWriter& w) {
    QMap<QString, Money> portions;
    // Percentages are applied as multiply by (100 - p) and divide by 100 in Money, with no
    // floating point.
    const Money hundred = Money::fromInteger(100);
    for (const DemoDocument& dd : demoDocuments()) {
        documents::Document d;
        d.type = dd.type;
        Money gross;
        for (const DemoLine& l : dd.lines) {
            const Money price = Money::fromText(QString::fromLatin1(l.price));
            // The exact product; nothing is rounded here.
            Money amount = Money::fromInteger(l.qty) * price;
            // Example from QT000001: 100 x 32.00 = 3200.00, and a 5% discount makes it 3200.00 x
            // 95 / 100 = 3040.00.
            if (l.discount != 0)
                amount = amount * Money::fromInteger(100 - l.discount) / hundred;
            d.lines.append({productCode(l.product), QString::fromLatin1(l.warehouse), l.qty, price,
                            Money::fromInteger(l.discount)});
            d.amounts.append(amount);
            gross += amount; // the unrounded amounts add up, as on the editor's screen
        }
        // The net is rounded once, at the end. Example from ST000002: the lines give 1140 + 1140 +
        // 780 + 512 = 3572.00, 2% off makes 3500.56, and no shipment leaves 3500.56. For SC000001
        // the gross is 5610.00 and the shipment 80 gives 5690.00.
        const Money net = (gross * Money::fromInteger(100 - dd.percentOff) / hundred +
                           Money::fromText(QString::fromLatin1(dd.shipment)))
                              .roundedToCents();
        documents::DocumentHeader& h = d.header;
        h.code = QString::fromLatin1(dd.code);
        // The ISO text in the table is turned into a QDate and then into the form ShowDate gives,
        // which is the form the header holds.
        h.date = data::ShowDate(QDate::fromString(QString::fromLatin1(dd.date), Qt::ISODate));
        h.party = QString::fromLatin1(dd.party);
        h.referenceNo = QString::fromUtf8(dd.refNo);
        h.attentionTo = QString::fromUtf8(dd.attention);
        h.payTerm = QString::fromUtf8(dd.payTerm);
        h.payMethod = QString::fromUtf8(dd.payMethod);
        h.currency = QStringLiteral("HKD");
        // A rate of 1 because the currency is HKD.
        h.currencyRate = number(1);
        // The stored gross is rounded, while the net above was worked out from the unrounded sum.
        h.grossTotal = gross.roundedToCents().toSql();
        h.percentOff = number(dd.percentOff);
        h.shipmentCharge = money(dd.shipment);
        h.netTotal = net.toSql();
        h.remark = QString::fromUtf8(dd.remark);
        h.user = QStringLiteral("ADMIN");
        int seq = 0;
        for (const DemoPortion& p : dd.portions) {
            // Each portion is rounded on its own. Example from PT000002: the net of 13720.00 gives
            // 4116.00 at 30% and 9604.00 at 70%. ST000002's 3500.56 splits into 1750.28 twice.
            const Money amount = (net * Money::fromInteger(p.percent) / hundred).roundedToCents();
            // Keys look like "PT000002-1" and "PT000002-2", numbered from 1 within each document.
            // These are the references that insertDemoPayments builds.
            portions.insert(h.code + QLatin1Char('-') + QString::number(++seq), amount);
            d.schedule.append({QString::fromUtf8(p.remark), Money::fromInteger(p.percent), amount,
                               QStringLiteral("N"), {}});
        }
        saveDemoDocument(w, d);
    }
    // Documents that have no schedule add nothing to the map.
    return portions;
}

// Each payment line names a schedule portion as "document-number" and pays the amount
// insertDemoDocuments worked out for it. A key missing from the map gives a default-constructed
// Money from QMap::value.
void insertDemoPayments(data::DataFileWriter& w, const QMap<QString, Money>& portionAmounts) {
    using documents::DocType;
    // clang-format off
    const std::vector<DemoPayment> payments = {
        {DocType::PP, "PP000001", "2026-10-05", "V00001", "Mr. Zhang Wei", "", "By telegraphic transfer", {{"PT000001", 1}}},
        {DocType::PP, "PP000002", "2026-10-20", "V00002", "Mr. Kenji Tanaka", "", "Deposit", {{"PT000002", 1}}},
        {DocType::SP, "SP000001", "2026-11-10", "C00001", "Ms. Wong Mei Ling", "HSBC 204518", "", {{"ST000001", 1}}},
    };
    // clang-format on
    // Saved as the payment window saves them, inside the file's making transaction.
    documents::PaymentService service(&w.database());
    for (const DemoPayment& d : payments) {
        // Stops at the first failure, whether it came from an earlier step or from an earlier
        // payment.
        if (!w.ok())
            return;
        documents::Payment p;
        p.type = d.type;
        p.code = QString::fromLatin1(d.code);
        // Payments keep a QDate, while document headers take ShowDate's form.
        p.date = QDate::fromString(QString::fromLatin1(d.date), Qt::ISODate);
        p.party = QString::fromLatin1(d.party);
        p.attentionTo = QString::fromUtf8(d.attention);
        p.chequeNo = QString::fromUtf8(d.chequeNo);
        p.remark = QString::fromUtf8(d.remark);
        // Documents store the code "HKD" as their currency, while payments store this name.
        p.currency = QStringLiteral("Hong Kong Dollar");
        p.rate = Money::fromInteger(1);
        p.user = QStringLiteral("ADMIN");
        for (const auto& [document, seq] : d.portions) {
            const QString reference = QString::fromLatin1(document) + QLatin1Char('-') + QString::number(seq);
            p.lines.append(documents::PaymentLine{reference, portionAmounts.value(reference), Money::fromInteger(1)});
        }
        // A refusal marks the writer failed, with the fault's text and the payment's code.
        if (const documents::PaymentOutcome saved = service.write(p, std::nullopt); !saved.ok())
            w.fail(QStringLiteral("Demo payment %1 was refused: %2").arg(p.code, saved.failure->fault.text));
    }
}

} // namespace

// Master rows come first, then products, the opening stock, the documents, and last the payments,
// which need the documents' schedule amounts.
void insertDemoRows(data::DataFileWriter& w) {
    insertDemoCodeTables(w);
    insertDemoParties(w);
    const std::vector<DemoProduct> products = demoProducts();
    insertDemoProducts(w, products);
    insertOpeningStock(w, products);
    insertDemoPayments(w, insertDemoDocuments(w));
    // The VIP rows go in as raw SQL.
    w.run(QStringLiteral("insert into VIP (VIP_CODE) values ('00001')"));
    w.run(QStringLiteral("insert into VIP (VIP_CODE) values ('00002')"));
}

} // namespace app
