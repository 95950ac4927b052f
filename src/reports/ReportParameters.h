#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace reports {

// What a parameter screen holds for one report, by the names of its controls: the values the
// report definitions read when they start. The screens show and edit these; the command line
// sets them by control name. Nothing here is a widget, so a report runs without a display.
class ReportParameters {
public:
    // A pick-only list with the hidden list of codes that goes with it.
    struct Choice {
        QStringList items;
        QStringList codes;
        int index = 0;
        QString item() const { return items.value(index); }
        QString code() const { return codes.value(index); }
    };

    // The screen of the report as it opens on the given day: its defaults, and its lists read
    // from the data file.
    static ReportParameters forReport(const QString& reportId, const QDate& today = QDate::currentDate());

    QString reportId;

    // pnlList1: monthly statements
    int cmbMonthL1 = 0; // 0 January ... 11 December
    QString txtYearL1;
    // pnlList2: product summaries
    int optL2 = 0; // 0 by party, 1 by product
    QString txtDateFromL2, txtDateToL2;
    // pnlList5: statistics
    QString txtDateFromL5, txtDateToL5;
    Choice cmbCatDescL5; // with lstCatCodeL5
    int optL5 = 0;       // 0 top, 1 least
    QString txtCountL5;
    // pnlList8: customer balance
    int cmbMonthL8 = 0;
    QString txtYearL8;
    // pnl_Inv1, pnl_Inv2, pnl_Inv3: inventory
    Choice cmbWarDesc_Inv1; // with lstWarCode_Inv1
    Choice cmbCatDesc_Inv1; // with lstCatCode_Inv1
    Choice cmbCatDesc_Inv2; // with lstCatCode_Inv2
    QString txtDateFrom_Inv3, txtDateTo_Inv3;

    // The Clear command of the report's screen.
    void clear(const QDate& today = QDate::currentDate());

    // The controls a report reads, by name (those the command line may set).
    QStringList controlNames() const;
    // Sets a control as a user would type or pick its value: a box takes the text (cut to its
    // length), a list takes one of its items (or a hidden list one of its codes), an option
    // group the index of the chosen option. False, with a message, for anything else.
    bool set(const QString& control, const QString& value, QString* error);

    // Why the report cannot run with these values, naming the field; nothing when it can.
    std::optional<QString> validate() const;

    // Resolved values, valid once validate() passed.
    static QDate monthStart(int monthIndex, const QString& yearText);
    static QDate typedDate(const QString& text);
    int count() const; // of txtCountL5

    static QString monthName(int index);
    // The first and the last day of the month of a day, as the date boxes show them.
    static QString firstDayText(const QDate& today);
    static QString lastDayText(const QDate& today);
    // "All Cateories" and the category lists; "All Warehouses" and the warehouse lists.
    static Choice categories();
    static Choice warehouses();

    // A text of the parameter screens and reports in the running language.
    static QString text(const char* english, const char* chinese);
};

} // namespace reports
