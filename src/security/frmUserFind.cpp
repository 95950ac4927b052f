/*
 * A search dialog over USER_MASTER, with one box for the start of a user ID and a grid of codes
 * and names. The constructor shows the dialog and then runs search while the box is still empty,
 * so it opens listing every user. choose hands the chosen code to the parent editor's fsb_Find and
 * then closes the dialog.
 */
#include "security/frmUserFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "forms/GridBinding.h"
#include "forms/RecordLoader.h"
#include "ui/BusyCursor.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace security {

namespace {

const QStringList Specs{QStringLiteral("01sUSR_CODE"), QStringLiteral("02sUSR_NAME")};

} // namespace

frmUserFind::frmUserFind() : forms::FinderDialog(QString(), DesignWidth, DesignHeight) {
    setObjectName(QStringLiteral("frmUserFind"));
    setWindowTitle(QStringLiteral("Find User Record"));

    m_label = new QLabel(QStringLiteral("User ID"), this);
    m_label->setObjectName(QStringLiteral("lbl_user_id"));
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("txt_find_0"));
    // Thirteen characters, the same limit as the user editor's ID box.
    m_box->setMaxLength(13);

    widgets::Grid* g = grid();
    g->setMaxCols(2);
    g->setColumnHeader(1, QStringLiteral("User Code"));
    g->setColumnHeader(2, QStringLiteral("User Name"));
    g->setColWidthChars(1, 14);
    g->setColWidthChars(2, 30);

    auto* top = new QHBoxLayout;
    top->addWidget(m_label);
    top->addWidget(m_box, 1);
    top->addWidget(findButton());
    top->addWidget(cancelButton());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(g, 1);

    if (data::program().isChinese()) {
        setWindowTitle(QStringLiteral("尋找使用者"));
        m_label->setText(QStringLiteral("使用者編號"));
        widgets::setBold(m_label, false);
        g->setColumnHeader(1, QStringLiteral("使用者編號"));
        g->setColumnHeader(2, QStringLiteral("使用者名稱"));
        applyChineseButtonCaptions();
    }
    // The dialog is shown before the first search, so the grid fills in an open dialog.
    placeAndShow();
    search();
}

void frmUserFind::search() {
    ui::BusyCursor busy;
    // Setting the rows to zero first keeps an earlier search's results from mixing with this one.
    grid()->setMaxRows(0);
    // The typed text is matched literally at the start of the ID: quotes, % and _ included.
    forms::LoadGridWhere(grid(), QStringLiteral("USER_MASTER"), Specs,
                         {data::SqlPrefix(QStringLiteral("USR_CODE"), m_box->text().trimmed())},
                         QStringLiteral("USR_CODE"));
}

void frmUserFind::choose() {
    const QString code = activeCode();
    // With no active code the dialog still closes and nothing is loaded; a parent that is not a
    // RecordLoader is also left alone.
    if (!code.isEmpty())
        if (auto* editor = parentAs<forms::RecordLoader>())
            editor->fsb_Find(code);
    accept();
}

} // namespace security
