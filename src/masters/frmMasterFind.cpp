/*
 * Searches a code table by code and description prefixes and hands the chosen row to the opener as
 * a category. The context fixes the table and its two columns once, in the constructor; search
 * lists the matching rows into the grid, and choose passes the active row's two cells to the
 * opener's CategoryTarget. Only "CATEGORY" sets a table, so any other context gives a dialog that
 * lists nothing.
 */
#include "masters/frmMasterFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "forms/GridBinding.h"
#include "masters/CategoryTarget.h"
#include "ui/BusyCursor.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace masters {

namespace {

// Grid specs for the two columns, numbered 01 and 02 like the grid's code and description columns.
QStringList specsFor(const QString& codeColumn, const QString& descColumn) {
    return {QStringLiteral("01s") + codeColumn, QStringLiteral("02s") + descColumn};
}

} // namespace

frmMasterFind::frmMasterFind(const QString& context)
    : forms::FinderDialog(context, DesignWidth, DesignHeight) {
    setObjectName(QStringLiteral("frmMasterFind"));
    if (context == QLatin1String("CATEGORY")) {
        m_table = QStringLiteral("CATEGORY");
        m_codeColumn = QStringLiteral("CAT_CODE");
        m_descColumn = QStringLiteral("CAT_DESC");
    }
    // The title is the category one whatever the context.
    setWindowTitle(QStringLiteral("Find Category"));

    static const char* const captions[] = {"Code", "Description"};
    for (int i = 0; i < 2; ++i) {
        m_labels[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        m_labels[i]->setObjectName(QStringLiteral("lblTmp_%1").arg(i));
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("txt_find_%1").arg(i));
        m_labels[i]->setBuddy(m_boxes[i]);
    }

    widgets::Grid* g = grid();
    g->setMaxCols(2);
    g->setColumnHeader(1, QStringLiteral("Code"));
    g->setColumnHeader(2, QStringLiteral("Description"));
    g->setColWidthChars(1, 8);
    g->setColWidthChars(2, 40);

    auto* boxes = new QGridLayout;
    for (int i = 0; i < 2; ++i) {
        boxes->addWidget(m_labels[i], i, 0);
        boxes->addWidget(m_boxes[i], i, 1);
    }
    arrange(boxes);

    if (data::program().isChinese()) {
        setWindowTitle(QStringLiteral("尋找類別"));
        m_labels[0]->setText(QStringLiteral("編號"));
        m_labels[1]->setText(QStringLiteral("描述"));
        for (QLabel* l : m_labels) {
            widgets::setBold(l, false);
        }
        g->setColumnHeader(1, QStringLiteral("編號"));
        g->setColumnHeader(2, QStringLiteral("描述"));
        applyChineseButtonCaptions();
    }
    // The grid stays empty until the first search.
    placeAndShow();
}

void frmMasterFind::search() {
    ui::BusyCursor busy;
    widgets::Grid* g = grid();
    // The grid is emptied before the table check, so an unserved context still clears any rows.
    g->setMaxRows(0);
    if (m_table.isEmpty())
        return; // a context this finder does not serve lists nothing
    // The boxes are used as typed: a leading blank is part of what is looked for.
    forms::LoadGridWhere(g, m_table, specsFor(m_codeColumn, m_descColumn),
                         {data::SqlPrefix(m_codeColumn, m_boxes[0]->text()),
                          data::SqlPrefix(m_descColumn, m_boxes[1]->text())},
                         m_codeColumn);
    g->setFocus();
}

void frmMasterFind::choose() {
    widgets::Grid* g = grid();
    // Rows count from 1, so an active row of 0 or less means nothing is selected and the dialog
    // just closes; otherwise column 1 gives the code and column 2 the description.
    const int row = g->activeRow();
    if (row > 0)
        if (auto* target = parentAs<CategoryTarget>())
            target->putCategory(forms::GetCell(g, 1, row), forms::GetCell(g, 2, row));
    accept();
}

} // namespace masters
