/*
 * Builds the main-menu panel from the command table. Each subject group becomes a group box whose
 * buttons are driven by the main window's shared actions, so enabling, captions and triggering
 * follow the menu items with no code here. The constructor builds every group and lays them out
 * with the user row. startUp then places the panel and, for Chinese, relabels it. Relabelling
 * touches only frame titles, the user caption and fonts, because button texts come from the
 * actions.
 */
#include "shell/frmMenu.h"

#include "data/ProgramValues.h"
#include "shell/frmMDI.h"
#include "ui/Placement.h"
#include "widgets/Controls.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Looks up the frame's object name exactly, case included, so the keys must match the names given
// in the constructor (Fra_inv keeps its capital). An unknown name yields an empty pair and so an
// empty caption.
QString frameCaption(const QString& frame, bool chinese) {
    static const QHash<QString, QPair<QString, QString>> captions = {
        {QStringLiteral("fra_sales"), {QStringLiteral("Sales"), QStringLiteral("銷售功能")}},
        {QStringLiteral("fra_purchase"), {QStringLiteral("Purchase"), QStringLiteral("採購功能")}},
        {QStringLiteral("Fra_inv"), {QStringLiteral("Inventory"), QStringLiteral("倉務功能")}},
        {QStringLiteral("fra_rpt"), {QStringLiteral("Reports"), QStringLiteral("報表功能")}},
        {QStringLiteral("fra_master"), {QStringLiteral("Master Data"), QStringLiteral("基本資料")}},
    };
    const auto c = captions.value(frame);
    return chinese ? c.second : c.first;
}

} // namespace

frmMenu::frmMenu(frmMDI* mainWindow) : QWidget(nullptr), m_main(mainWindow) {
    setObjectName(QStringLiteral("frmMenu"));
    setAutoFillBackground(true);

    // The order here fixes the indexes used below: 0 Sales, 1 Purchase, 2 Inventory, 3 Reports, 4
    // Master.
    m_groups = {
        {PanelGroup::Sales, QStringLiteral("fra_sales"), QStringLiteral("cmd_sales"), nullptr, {}},
        {PanelGroup::Purchase, QStringLiteral("fra_purchase"), QStringLiteral("cmd_purchase"), nullptr, {}},
        {PanelGroup::Inventory, QStringLiteral("Fra_inv"), QStringLiteral("cmd_inv"), nullptr, {}},
        {PanelGroup::Reports, QStringLiteral("fra_rpt"), QStringLiteral("cmd_report"), nullptr, {}},
        {PanelGroup::Master, QStringLiteral("fra_master"), QStringLiteral("cmd_master"), nullptr, {}},
    };
    buildGroup(m_groups[0], true, QStyle::SP_FileDialogDetailedView);
    buildGroup(m_groups[1], true, QStyle::SP_FileDialogContentsView);
    buildGroup(m_groups[2], true, QStyle::SP_DriveHDIcon);
    // Reports alone gets plain buttons in one column, so its icon base is never read.
    buildGroup(m_groups[3], false, 0);
    buildGroup(m_groups[4], true, QStyle::SP_DirHomeIcon);

    auto* panel = new QFrame(this); // the 3-D panel that holds everything
    panel->setObjectName(QStringLiteral("pnl_menu"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    auto* grid = new QGridLayout(panel);
    // Sales and Purchase take the first row, and Inventory and then Reports go under Sales. Master
    // takes the right column across rows 1 and 2, and the user row takes row 3 across both
    // columns.
    grid->addWidget(m_groups[0].frame, 0, 0);
    grid->addWidget(m_groups[1].frame, 0, 1);
    grid->addWidget(m_groups[2].frame, 1, 0);
    grid->addWidget(m_groups[4].frame, 1, 1, 2, 1);
    grid->addWidget(m_groups[3].frame, 2, 0);

    auto* userPanel = new QFrame(panel);
    userPanel->setObjectName(QStringLiteral("pnl_user"));
    userPanel->setFrameShape(QFrame::Panel);
    userPanel->setFrameShadow(QFrame::Sunken);
    auto* userRow = new QHBoxLayout(userPanel);
    // As designed; the language switch relabels it "User:".
    m_userCaption = new QLabel(QStringLiteral("User"), userPanel);
    m_userCaption->setObjectName(QStringLiteral("lbl2_user"));
    QFont bold = m_userCaption->font();
    bold.setBold(true);
    m_userCaption->setFont(bold);
    m_userCode = new QLabel(userPanel);
    m_userCode->setObjectName(QStringLiteral("lbl_usr_code"));
    userRow->addWidget(m_userCaption);
    userRow->addWidget(m_userCode, 1);
    grid->addWidget(userPanel, 3, 0, 1, 2);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
}

// Takes the group's commands in the order of the command table and lays them out row by row. With
// pictures the group gets 3 columns when it has more than 4 commands, otherwise 2; without
// pictures it gets 1. For example, 5 commands in 3 columns put the fifth (i = 4) at row 1, column
// 1. The main window must already hold an action for every command, since the action is
// dereferenced.
void frmMenu::buildGroup(Group& group, bool pictures, int iconBase) {
    group.frame = new QGroupBox(frameCaption(group.frameName, false), this);
    group.frame->setObjectName(group.frameName);
    auto* layout = new QGridLayout(group.frame);
    QList<const Command*> members;
    for (const Command& c : commands())
        if (c.group == group.group)
            members.append(&c);
    const int columns = pictures ? (members.size() > 4 ? 3 : 2) : 1;
    for (int i = 0; i < members.size(); ++i) {
        QAction* action = m_main->action(*members[i]);
        QAbstractButton* b;
        if (pictures) {
            auto* tb = new QToolButton(group.frame);
            tb->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            // The icon goes on the shared action, so every widget showing that action gets it too;
            // all buttons of one group get the same standard icon.
            action->setIcon(style()->standardIcon(QStyle::StandardPixmap(iconBase)));
            tb->setIconSize(QSize(32, 32));
            tb->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // With the action as its default, the tool button takes its text, icon, enabled state
            // and trigger from it.
            tb->setDefaultAction(action);
            b = tb;
        } else {
            // A plain button has no default action: it shows and triggers the same one.
            auto* pb = new QPushButton(group.frame);
            // Copies the action's icon text and enabled state. It runs once now and again on every
            // change, so a rights or language change also reaches the plain button.
            const auto follow = [pb, action] {
                pb->setText(action->iconText());
                pb->setEnabled(action->isEnabled());
            };
            follow();
            connect(action, &QAction::changed, pb, follow);
            connect(pb, &QPushButton::clicked, action, &QAction::trigger);
            b = pb;
        }
        // Named after the command's button field, so a button can be found from its command.
        b->setObjectName(QString::fromLatin1(members[i]->button));
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        layout->addWidget(b, i / columns, i % columns);
        group.buttons.append(b);
    }
}

// Matches the group's button name (cmd_sales and so on) and the position within that group. An
// unknown name or an out-of-range index gives nullptr.
QAbstractButton* frmMenu::button(const QString& buttonName, int index) const {
    for (const Group& g : m_groups)
        if (g.buttonName == buttonName && index >= 0 && index < g.buttons.size())
            return g.buttons[index];
    return nullptr;
}

// Places the panel against the main window, then shows the current user, which is read only here.
void frmMenu::startUp() {
    place();
    m_userCode->setText(data::program().CurrentUser);
    if (data::program().isChinese())
        fsb_Chinese();
}

void frmMenu::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void frmMenu::place() {
    ui::PlaceForm(m_main, this, QStringLiteral("CENTER"), DesignWidth, DesignHeight);
}

void frmMenu::fsb_English() {
    relabel(false);
}

void frmMenu::fsb_Chinese() {
    relabel(true);
}

// In Chinese, buttons take the Chinese font as it comes. In English they take the panel's own font
// made bold, so switching back drops the Chinese font. The user caption follows the same rule.
void frmMenu::relabel(bool chinese) {
    for (Group& g : m_groups) {
        g.frame->setTitle(frameCaption(g.frameName, chinese));
        for (int i = 0; i < g.buttons.size(); ++i) {
            QFont f = chinese ? widgets::chineseFont() : g.buttons[i]->font();
            if (!chinese) {
                f = QWidget::font();
                f.setBold(true);
            }
            g.buttons[i]->setFont(f);
        }
    }
    m_userCaption->setText(chinese ? QStringLiteral("使用者") : QStringLiteral("User:"));
    QFont f = chinese ? widgets::chineseFont() : QWidget::font();
    f.setBold(!chinese);
    m_userCaption->setFont(f);
}

} // namespace shell
