/*
 * Finds stock adjustments. Four boxes give a code range and a date range; search lists the
 * matching TRANS_MASTER rows of the dialog's type, ordered by code. choose hands the chosen code
 * to the parent editor to load, then closes the dialog.
 */
#include "trading/frmAdjustmentFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "forms/RecordLoader.h"
#include "widgets/Grid.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace trading {

frmAdjustmentFind::frmAdjustmentFind(const QString& type)
    : forms::FinderDialog(type, DesignWidth, DesignHeight), m_range(this, QStringLiteral("Trans. No. From")) {
    setObjectName(QStringLiteral("frmAdjustmentFind"));
    setWindowTitle(QStringLiteral("Find Adjustment"));
    QPushButton* clearButton = addClearButton();
    connect(clearButton, &QPushButton::clicked, this, &frmAdjustmentFind::clear);
    findButton()->setDefault(true);

    widgets::Grid* g = grid();
    // Three columns, code, date and remarks, in the order the select returns them.
    g->setMaxCols(3);
    g->setColumnHeader(1, QStringLiteral("Code "));
    g->setColumnHeader(2, QStringLiteral("Date "));
    g->setColumnHeader(3, QStringLiteral("Remarks "));
    g->setColWidthChars(1, 10);
    g->setColWidthChars(2, 11);
    g->setColWidthChars(3, 30);

    auto* boxes = new QGridLayout;
    m_range.addTo(boxes);
    arrange(boxes);

    if (data::program().isChinese()) {
        setWindowTitle(QStringLiteral("尋找存量調整"));
        m_range.applyChineseCaptions(QStringLiteral("編號由"));
        g->setColumnHeader(1, QStringLiteral("編號"));
        g->setColumnHeader(2, QStringLiteral("日期"));
        g->setColumnHeader(3, QStringLiteral("備註"));
        applyChineseButtonCaptions();
    }
    m_range.box(0)->setFocus(); // typing starts in the first box, and Enter finds
    placeAndShow();
}

QString frmAdjustmentFind::searchSql(const QString& type, const QString& lowestCode,
                                     const QString& highestCode, const QString& dateFrom,
                                     const QString& dateTo) {
    // The range conditions come from CodeDateRange, and the type is escaped by SqlText before both
    // go into the statement.
    return QStringLiteral(
               "select TMA_CODE, TMA_DATE, TMA_REMARK from TRANS_MASTER where %1 and TMA_TYPE = %2 "
               "order by TMA_CODE")
        .arg(CodeDateRange::conditions(type, lowestCode, highestCode, dateFrom, dateTo), data::SqlText(type));
}

void frmAdjustmentFind::search() {
    CodeDateRange::showFound(grid(), searchSql(context(), findBox(0)->text(), findBox(1)->text(),
                                               findBox(2)->text(), findBox(3)->text()));
}

void frmAdjustmentFind::clear() {
    grid()->setMaxRows(0);
    // Empties the result grid and all four range boxes.
    for (int i = 0; i < 4; ++i)
        findBox(i)->clear();
}

void frmAdjustmentFind::choose() {
    const QString code = activeCode();
    // With no row chosen, or a parent that is not a RecordLoader, nothing is loaded, but the
    // dialog still closes.
    if (!code.isEmpty())
        if (auto* loader = parentAs<forms::RecordLoader>())
            loader->fsb_Find(code);
    accept();
}

} // namespace trading
