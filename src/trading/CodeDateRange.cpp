/*
 * Builds a finder's four labelled From/To boxes and places them two by two in a grid layout. It
 * turns the typed code and date bounds into a TRANS_MASTER where-clause, and lists a search's
 * results in a grid. An instance only holds widget pointers created with the given parent.
 * conditions, showFound and label are static and share no state with it.
 */
#include "trading/CodeDateRange.h"

#include "data/Convert.h"
#include "data/Sql.h"
#include "ui/BusyCursor.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace trading {

CodeDateRange::CodeDateRange(QWidget* parent, const QString& codeCaption)
    : m_labels{label(parent, QStringLiteral("lbl2TmaCode"), codeCaption),
               label(parent, QStringLiteral("lbl2_to1"), QStringLiteral("To")),
               label(parent, QStringLiteral("lbl2_date_from"), QStringLiteral("Date From")),
               label(parent, QStringLiteral("lbl2_to2"), QStringLiteral("To"))} {
    for (int i = 0; i < 4; ++i) {
        m_boxes[i] = new QLineEdit(parent);
        m_boxes[i]->setObjectName(QStringLiteral("txt_find_%1").arg(i));
    }
}

void CodeDateRange::addTo(QGridLayout* layout) const {
    for (int i = 0; i < 4; ++i) {
        // Box i sits on row i/2, so boxes 0 and 1 are on row 0 and boxes 2 and 3 are on row 1. Its
        // label takes column 0 or 2, and the box takes the column to the label's right.
        layout->addWidget(m_labels[i], i / 2, (i % 2) * 2);
        layout->addWidget(m_boxes[i], i / 2, (i % 2) * 2 + 1);
    }
}

void CodeDateRange::applyChineseCaptions(const QString& codeCaption) {
    const QString captions[] = {codeCaption, QStringLiteral("至"), QStringLiteral("日期由"),
                                QStringLiteral("至")};
    for (int i = 0; i < 4; ++i) {
        m_labels[i]->setText(captions[i]);
        widgets::setBold(m_labels[i], false);
    }
}

QString CodeDateRange::conditions(const QString& type, const QString& lowestCode, const QString& highestCode,
                                  const QString& dateFrom, const QString& dateTo) {
    const QString lowest = data::SqlText(lowestCode.trimmed());
    // For type ST with a blank highest code, the upper bound is the escaped text ST999999.
    const QString highest = highestCode.trimmed().isEmpty() ? data::SqlText(type + QStringLiteral("999999"))
                                                            : data::SqlText(highestCode.trimmed());
    // ParseDate runs only on non-blank text. A result that is not a valid QDate falls to the fixed
    // bound chosen below.
    const QDate from = dateFrom.trimmed().isEmpty() ? QDate() : data::ParseDate(dateFrom);
    const QDate to = dateTo.trimmed().isEmpty() ? QDate() : data::ParseDate(dateTo);
    const QString earliest = data::SqlDate(from.isValid() ? from : QDate(1970, 7, 1));
    // Dates are ISO text; a date saved with a time still falls on its day.
    const QString latest = to.isValid() ? QStringLiteral("'%1 23:59:59'").arg(to.toString(Qt::ISODate))
                                        : data::SqlDate(QDate(2999, 7, 1));
    return QStringLiteral("(TMA_CODE between %1 and %2) and (TMA_DATE between %3 and %4)")
        .arg(lowest, highest, earliest, latest);
}

void CodeDateRange::showFound(widgets::Grid* grid, const QString& sql) {
    // The busy cursor lasts until the function returns, so it covers both the query and the grid
    // fill.
    ui::BusyCursor busy;
    data::Cursor rows = data::RunQuery(sql);
    QVector<QStringList> texts;
    // Each found row becomes three texts, taken in the select's column order.
    for (; !rows.eof(); rows.next())
        texts.append({data::FieldValue(rows.field(0), u's'), data::FieldValue(rows.field(1), u's'),
                      data::FieldValue(rows.field(2), u's')});
    // setRows gets the complete list at once, after the cursor is exhausted.
    grid->setRows(texts);
    grid->setFocus();
}

QLabel* CodeDateRange::label(QWidget* parent, const QString& name, const QString& text) {
    QLabel* label = widgets::namedLabel(parent, name, text);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setContentsMargins(4, 2, 4, 2);
    widgets::setBold(label, true);
    return label;
}

} // namespace trading
