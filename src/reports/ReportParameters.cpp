/*
 * Holds and checks the parameter values of each report's screen without any widgets. forReport
 * fills one report's defaults from the given day and reads its category or warehouse lists. clear
 * resets them as the screen's Clear command does, set changes one control by name as typed or
 * picked, and validate then says what would stop the report from running. forReport, clear,
 * controlNames, set and validate all branch on the report id, so forReport's trimmed, upper-cased
 * id must be in place before the others are called. Messages come in English or Chinese through
 * text(), following the program's language.
 */
#include "reports/ReportParameters.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"

#include <QRegularExpression>

namespace reports {

namespace {

// Index 0 is January, matching the 0-based cmbMonth fields. monthIndex and monthName both map
// through this table, so names are English only.
const char* const Months[] = {"January", "February", "March",     "April",   "May",      "June",
                              "July",    "August",   "September", "October", "November", "December"};

// The three predicates compare exactly, so they match only ids already trimmed and upper-cased as
// forReport stores them.
bool isMonthly(const QString& id) {
    return id == QLatin1String("CUSTOMER_MONTHLY_STATEMENT") ||
           id == QLatin1String("VENDOR_MONTHLY_STATEMENT");
}
bool isSummary(const QString& id) {
    return id == QLatin1String("CUSTOMER_PRODUCT_SUMMARY") || id == QLatin1String("VENDOR_PRODUCT_SUMMARY");
}
bool isStatistic(const QString& id) {
    return id == QLatin1String("SALES_STATISTIC_REPORT") || id == QLatin1String("PURCHASE_STATISTIC_REPORT");
}

// Falls back to "%" when the program's wildcard setting is empty, so the "all" entry of a list
// always has a non-empty code.
QString wildcard() {
    const QString w = data::program().Wildcard;
    return w.isEmpty() ? QStringLiteral("%") : w;
}

// Builds a list whose entry 0 is the "all" text with the wildcard code, followed by one entry per
// row (field 0 code, field 1 text). A failing query or an empty table leaves only the "all" entry.
// Since index defaults to 0, a fresh Choice selects "all".
ReportParameters::Choice readChoice(const QString& allText, const QString& sql) {
    ReportParameters::Choice c;
    c.items << allText;
    c.codes << wildcard();
    for (data::Cursor cur = data::RunQuery(sql); cur.ok() && !cur.eof(); cur.next()) {
        c.codes << cur.field(0).toString();
        c.items << cur.field(1).toString();
    }
    return c;
}

// Picks a list item by its text (or a hidden list's code), ignoring case and blanks.
bool pick(ReportParameters::Choice& c, const QString& value, bool byCode) {
    // Chooses which list to search, so a hidden code and a visible text are never compared with
    // each other.
    const QStringList& list = byCode ? c.codes : c.items;
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).trimmed().compare(value.trimmed(), Qt::CaseInsensitive) == 0) {
            // Keeps the first match. When nothing matches, the previous index is left unchanged
            // and the caller reports the error.
            c.index = i;
            return true;
        }
    return false;
}

// Gives -1 for anything but an English month name. For example, " march " trims and matches
// case-insensitively to 2.
int monthIndex(const QString& name) {
    for (int i = 0; i < 12; ++i)
        if (name.trimmed().compare(QLatin1String(Months[i]), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isWholeNumber(const QString& text) {
    // Digits only after trimming, so signs, blanks inside and decimals are all rejected before any
    // conversion to int.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    return digits.match(text.trimmed()).hasMatch();
}

// Chinese messages put field names in corner brackets; the others use straight double quotes.
QString quoted(const QString& field) {
    return data::program().isChinese() ? QStringLiteral("「%1」").arg(field)
                                       : QStringLiteral("\"%1\"").arg(field);
}

QString badDate(const QString& field) {
    return ReportParameters::text("Please enter valid date in %1.", "請在%1輸入有效之日期")
        .arg(quoted(field));
}

// Both dates are checked for validity before their order, so the message names the first bad box.
// Equal dates pass, giving a one-day period.
std::optional<QString> checkPeriod(const QString& from, const QString& to, const QString& fromName,
                                   const QString& toName) {
    const QDate first = ReportParameters::typedDate(from), last = ReportParameters::typedDate(to);
    if (!first.isValid())
        return badDate(fromName);
    if (!last.isValid())
        return badDate(toName);
    if (last < first)
        return ReportParameters::text("%1 is before %2. Please enter the period again.",
                                      "%1早於%2,請重新輸入日期")
            .arg(quoted(toName), quoted(fromName));
    return std::nullopt;
}

// The month range is checked before the year, because monthStart would also fail on a bad month
// and give the wrong message.
std::optional<QString> checkMonth(int month, const QString& year) {
    if (month < 0 || month > 11)
        return ReportParameters::text("Please choose a month from January to December in %1.",
                                      "請在%1選擇一月至十二月")
            .arg(quoted(ReportParameters::text("Month", "月份")));
    if (!ReportParameters::monthStart(month, year).isValid())
        return ReportParameters::text("Please enter a valid year (1900 to 9999) in %1.",
                                      "請在%1輸入有效之年份 (1900 至 9999)")
            .arg(quoted(ReportParameters::text("Year", "年度")));
    return std::nullopt;
}

} // namespace

// Both texts are UTF-8 literals; only the one for the running language is converted.
QString ReportParameters::text(const char* english, const char* chinese) {
    return data::program().isChinese() ? QString::fromUtf8(chinese) : QString::fromUtf8(english);
}

QString ReportParameters::monthName(int index) {
    // Gives an empty string outside 0–11 rather than reading past the table.
    return index >= 0 && index < 12 ? QString::fromLatin1(Months[index]) : QString();
}

QString ReportParameters::firstDayText(const QDate& today) {
    return data::ShowDate(QDate(today.year(), today.month(), 1));
}

QString ReportParameters::lastDayText(const QDate& today) {
    // daysInMonth keeps the last day correct for 30-day months and for February in leap years.
    return data::ShowDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

ReportParameters::Choice ReportParameters::categories() {
    return readChoice(QStringLiteral("All Cateories"),
                      QStringLiteral("select CAT_CODE, CAT_DESC from CATEGORY order by CAT_CODE"));
}

ReportParameters::Choice ReportParameters::warehouses() {
    return readChoice(QStringLiteral("All Warehouses"),
                      QStringLiteral("select WAR_CODE, WAR_DESC from WAREHOUSE order by WAR_CODE"));
}

// Only the panel of the given report gets defaults. An unknown id leaves every field at its
// declared default, with only reportId set.
ReportParameters ReportParameters::forReport(const QString& reportId, const QDate& today) {
    ReportParameters p;
    p.reportId = reportId.trimmed().toUpper();
    const QString year = QString::number(today.year());
    const QString first = firstDayText(today), last = lastDayText(today);
    if (isMonthly(p.reportId)) {
        // QDate months run 1–12, but the combo index runs 0–11, so month 3 becomes index 2.
        p.cmbMonthL1 = today.month() - 1;
        p.txtYearL1 = year;
    } else if (isSummary(p.reportId)) {
        p.txtDateFromL2 = first;
        p.txtDateToL2 = last;
    } else if (isStatistic(p.reportId)) {
        p.txtDateFromL5 = first;
        p.txtDateToL5 = last;
        p.cmbCatDescL5 = categories();
        // The count box starts at ten, which count() reads as 10.
        p.txtCountL5 = QStringLiteral("10");
    } else if (p.reportId == QLatin1String("CUSTOMER_BALANCE_REPORT")) {
        p.cmbMonthL8 = today.month() - 1;
        p.txtYearL8 = year;
    } else if (p.reportId == QLatin1String("INVENTORY_DETAIL_REPORT")) {
        p.cmbWarDesc_Inv1 = warehouses();
        p.cmbCatDesc_Inv1 = categories();
    } else if (p.reportId == QLatin1String("REORDER_ALERT_REPORT")) {
        p.cmbCatDesc_Inv2 = categories();
    } else if (p.reportId == QLatin1String("PRODUCT_MOVEMENT_REPORT")) {
        p.txtDateFrom_Inv3 = first;
        p.txtDateTo_Inv3 = last;
    }
    return p;
}

void ReportParameters::clear(const QDate& today) {
    const QString first = firstDayText(today), last = lastDayText(today);
    // The inventory panels are reset on their own and return early, so the sales and purchase
    // fields of such a report stay untouched.
    const bool inventory = reportId == QLatin1String("INVENTORY_DETAIL_REPORT") ||
                           reportId == QLatin1String("REORDER_ALERT_REPORT") ||
                           reportId == QLatin1String("PRODUCT_MOVEMENT_REPORT");
    if (inventory) {
        // Index 0 is the "all" entry that readChoice puts first.
        cmbWarDesc_Inv1.index = 0;
        cmbCatDesc_Inv1.index = 0;
        cmbCatDesc_Inv2.index = 0;
        txtDateFrom_Inv3 = first;
        txtDateTo_Inv3 = last;
        return;
    }
    // The balance report's month and year stay as they are.
    cmbMonthL1 = 0;
    // The monthly statement's year is emptied, so validate fails until a year is typed again.
    txtYearL1.clear();
    txtDateFromL2 = first;
    txtDateToL2 = last;
    txtDateFromL5 = first;
    txtDateToL5 = last;
    cmbCatDescL5.index = 0;
    optL5 = 0;
    txtCountL5 = QStringLiteral("10");
}

// The order is the screen's control order, and it shows up in set's error message. Hidden code
// lists are named too, so set can pick by code. An unknown id gives an empty list.
QStringList ReportParameters::controlNames() const {
    if (isMonthly(reportId))
        return {QStringLiteral("cmbMonthL1"), QStringLiteral("txtYearL1")};
    if (isSummary(reportId))
        return {QStringLiteral("optL2"), QStringLiteral("txtDateFromL2"), QStringLiteral("txtDateToL2")};
    if (isStatistic(reportId))
        return {QStringLiteral("txtDateFromL5"), QStringLiteral("txtDateToL5"),
                QStringLiteral("cmbCatDescL5"),  QStringLiteral("lstCatCodeL5"),
                QStringLiteral("optL5"),         QStringLiteral("txtCountL5")};
    if (reportId == QLatin1String("CUSTOMER_BALANCE_REPORT"))
        return {QStringLiteral("cmbMonthL8"), QStringLiteral("txtYearL8")};
    if (reportId == QLatin1String("INVENTORY_DETAIL_REPORT"))
        return {QStringLiteral("cmbWarDesc_Inv1"), QStringLiteral("lstWarCode_Inv1"),
                QStringLiteral("cmbCatDesc_Inv1"), QStringLiteral("lstCatCode_Inv1")};
    if (reportId == QLatin1String("REORDER_ALERT_REPORT"))
        return {QStringLiteral("cmbCatDesc_Inv2"), QStringLiteral("lstCatCode_Inv2")};
    if (reportId == QLatin1String("PRODUCT_MOVEMENT_REPORT"))
        return {QStringLiteral("txtDateFrom_Inv3"), QStringLiteral("txtDateTo_Inv3")};
    return {};
}

// Resolves the name case-insensitively to its canonical spelling, then tries text boxes, month
// combos, option groups and lists, in that order. The first kind that owns the name decides the
// result, and error is written only on failure.
bool ReportParameters::set(const QString& control, const QString& value, QString* error) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    QString name;
    for (const QString& n : controlNames())
        if (n.compare(control.trimmed(), Qt::CaseInsensitive) == 0)
            name = n;
    // Names that this report does not read are refused, even if another report's panel has them.
    if (name.isEmpty())
        return fail(QStringLiteral("%1 has no control %2; its controls are %3.")
                        .arg(reportId, control, controlNames().join(QStringLiteral(", "))));

    struct Box {
        const char* name;
        QString* text;
        int length;
    };
    // Lengths are the boxes' maximum lengths: 4 for years and 10 for dates and the count.
    const Box boxes[] = {{"txtYearL1", &txtYearL1, 4},           {"txtDateFromL2", &txtDateFromL2, 10},
                         {"txtDateToL2", &txtDateToL2, 10},      {"txtDateFromL5", &txtDateFromL5, 10},
                         {"txtDateToL5", &txtDateToL5, 10},      {"txtCountL5", &txtCountL5, 10},
                         {"txtYearL8", &txtYearL8, 4},           {"txtDateFrom_Inv3", &txtDateFrom_Inv3, 10},
                         {"txtDateTo_Inv3", &txtDateTo_Inv3, 10}};
    for (const Box& b : boxes)
        if (name == QLatin1String(b.name)) {
            *b.text = value.left(b.length); // the box takes no more than this
            return true;
        }

    if (name == QLatin1String("cmbMonthL1") || name == QLatin1String("cmbMonthL8")) {
        const int m = monthIndex(value);
        if (m < 0)
            return fail(*checkMonth(-1, QString()));
        (name.endsWith(u'1') ? cmbMonthL1 : cmbMonthL8) = m;
        return true;
    }
    if (name == QLatin1String("optL2") || name == QLatin1String("optL5")) {
        const QString v = value.trimmed();
        // Only the exact texts "0" and "1" are accepted after trimming, so "01" is refused.
        if (v != QLatin1String("0") && v != QLatin1String("1"))
            return fail(QStringLiteral("%1 takes the index of the chosen option, 0 or 1.").arg(name));
        (name == QLatin1String("optL2") ? optL2 : optL5) = v.toInt();
        return true;
    }
    struct List {
        const char* visible;
        const char* hidden;
        Choice* choice;
        const char* english;
        const char* chinese;
    };
    const List lists[] = {
        {"cmbCatDescL5", "lstCatCodeL5", &cmbCatDescL5, "Category", "類別"},
        {"cmbWarDesc_Inv1", "lstWarCode_Inv1", &cmbWarDesc_Inv1, "Warehouse", "貨倉"},
        {"cmbCatDesc_Inv1", "lstCatCode_Inv1", &cmbCatDesc_Inv1, "Category", "類別"},
        {"cmbCatDesc_Inv2", "lstCatCode_Inv2", &cmbCatDesc_Inv2, "Category", "類別"},
    };
    for (const List& l : lists) {
        // Each list answers both to its combo name, matching by item text, and to its hidden list
        // name, matching by code.
        const bool byCode = name == QLatin1String(l.hidden);
        if (!byCode && name != QLatin1String(l.visible))
            continue;
        if (!pick(*l.choice, value, byCode))
            return fail(text("Please choose one of the items of the list in %1.", "請在%1選擇清單中的項目")
                            .arg(quoted(text(l.english, l.chinese))));
        return true;
    }
    // Reached only by a valid control that has no branch above.
    return fail(QStringLiteral("%1 cannot be set.").arg(name));
}

// Branches on the report id, and each report is checked only on its own panel. The statistic
// report checks its period before its count, so at most one message is returned.
std::optional<QString> ReportParameters::validate() const {
    if (isMonthly(reportId))
        return checkMonth(cmbMonthL1, txtYearL1);
    if (reportId == QLatin1String("CUSTOMER_BALANCE_REPORT"))
        return checkMonth(cmbMonthL8, txtYearL8);
    if (isSummary(reportId))
        return checkPeriod(txtDateFromL2, txtDateToL2, text("Date From", "日期由"), text("Date To", "至"));
    if (reportId == QLatin1String("PRODUCT_MOVEMENT_REPORT"))
        return checkPeriod(txtDateFrom_Inv3, txtDateTo_Inv3, QStringLiteral("Date From"),
                           QStringLiteral("Date To"));
    if (isStatistic(reportId)) {
        if (auto bad = checkPeriod(txtDateFromL5, txtDateToL5, text("Date From", "日期由"), text("To", "至")))
            return bad;
        if (count() <= 0)
            return text("Please enter how many products to list, a whole number from 1 up, in %1.",
                        "請在%1輸入要列出的貨品數目 (1 或以上的整數)")
                .arg(quoted(text("Top / Least", "最多之/最少之")));
        return std::nullopt;
    }
    // Reports with controls but nothing to check, such as the inventory detail and re-order lists,
    // pass. An id with no controls is not a report.
    if (!controlNames().isEmpty())
        return std::nullopt;
    return QStringLiteral("%1 is not a report.").arg(reportId);
}

// Gives an invalid date for a month outside 0–11, a year that is not all digits, or a year outside
// 1900–9999. For example, index 1 with "0850" gives an invalid date, since 850 is below 1900.
QDate ReportParameters::monthStart(int monthIndex, const QString& yearText) {
    if (monthIndex < 0 || monthIndex > 11 || !isWholeNumber(yearText))
        return {};
    const int year = yearText.trimmed().toInt();
    if (year < 1900 || year > 9999)
        return {};
    return QDate(year, monthIndex + 1, 1);
}

QDate ReportParameters::typedDate(const QString& text) {
    // A blank box is invalid here, so checkPeriod reports it as a bad date.
    return text.trimmed().isEmpty() ? QDate() : data::ParseDate(text.trimmed());
}

int ReportParameters::count() const {
    // The digits check rejects signs and blanks first, then toInt's ok catches values too large
    // for int. For example, "99999999999" gives 0, and validate then refuses 0.
    if (!isWholeNumber(txtCountL5))
        return 0;
    bool ok = false;
    const int n = txtCountL5.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace reports
