/*
 * Shows the report menu for one group. It builds one frame of buttons for each group in Frames,
 * filled from ReportRegistry::group, and shows only the frame whose group equals reportGroup. A
 * button opens its report's screen through the registry and hides this menu, or its MDI
 * sub-window, while that screen is open. The menu is restored and reactivated when the screen
 * emits closed. Main Menu, as a button or as a menu bar entry, closes this window.
 */
#include "reports/frmRptMenu.h"

#include "data/ProgramValues.h"
#include "reports/ReportRegistry.h"
#include "reports/ReportScreen.h"
#include "widgets/Controls.h"

#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {

namespace {

// A frame's object name, the registry group it lists, the name prefix of its buttons, and its
// English and Chinese captions.
struct Frame {
    const char* name;
    const char* group;
    const char* buttons; // objectName prefix of its buttons
    const char* english;
    const char* chinese;
};

const Frame Frames[] = {
    {"fra_sales", "SALES_REPORTS", "cmd_sales", "Sales Reports", "銷售報表"},
    {"fra_purchase", "PURCHASE_REPORTS", "cmd_purchase", "Purchase Reports", "採購報表"},
    {"fra_inv", "INVENTORY_REPORTS", "cmd_inv", "Inventory Reports", "倉存報表"},
};

} // namespace

frmRptMenu::frmRptMenu(const QString& reportGroup, QWidget* parent)
    : ui::ChildWindow(parent), m_group(reportGroup) {
    setObjectName(QStringLiteral("frmRptMenu"));
    setDesign(QStringLiteral("CENTER"), 4800, 3900);
    const bool chinese = data::program().isChinese();

    auto* layout = new QVBoxLayout(this);
    for (const Frame& f : Frames) {
        auto* frame = new QGroupBox(QString::fromUtf8(chinese ? f.chinese : f.english), this);
        frame->setObjectName(QString::fromLatin1(f.name));
        auto* column = new QVBoxLayout(frame);
        const QList<ReportEntry> entries = ReportRegistry::group(QString::fromLatin1(f.group));
        for (int i = 0; i < entries.size(); ++i) {
            const ReportEntry& e = entries[i];
            auto* button = new QPushButton(QString::fromUtf8(chinese ? e.chinese : e.english), frame);
            // Buttons are named prefix_index in the order the registry returns them, for example
            // cmd_sales_0 for the first sales report.
            button->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(f.buttons)).arg(i));
            if (chinese)
                button->setFont(widgets::chineseFont(9));
            else
                widgets::setBold(button, true);
            // The id is copied into the lambda, so the button still opens its report after entries
            // goes out of scope.
            const QString id = QString::fromLatin1(e.id);
            connect(button, &QPushButton::clicked, this, [this, id] { chooseReport(id); });
            column->addWidget(button);
        }
        column->addStretch();
        // Only the frame of the chosen group shows, at the top left.
        frame->setVisible(reportGroup == QLatin1String(f.group));
        layout->addWidget(frame, 1);
    }
    auto* back = new QPushButton(chinese ? QStringLiteral("主頁(&M)") : QStringLiteral("&Main Menu"), this);
    back->setObjectName(QStringLiteral("cmd_back"));
    if (chinese)
        back->setFont(widgets::chineseFont(9));
    connect(back, &QPushButton::clicked, this, &frmRptMenu::backToMainMenu);
    layout->addWidget(back);

    // A menu bar entry that acts at once, like a button.
    m_mainMenu = new QMenu(chinese ? QStringLiteral("主頁(&M)") : QStringLiteral("&Main Menu"), this);
    m_mainMenu->setObjectName(QStringLiteral("mnu_main_0"));
    // aboutToShow fires before the empty menu pops up; the zero-delay timer closes it and leaves
    // only after the current event finishes.
    connect(m_mainMenu, &QMenu::aboutToShow, this, [this] {
        QTimer::singleShot(0, this, [this] {
            m_mainMenu->close();
            backToMainMenu();
        });
    });
}

QList<QMenu*> frmRptMenu::ownMenus() const {
    return {m_mainMenu};
}

void frmRptMenu::chooseReport(const QString& reportId) {
    ReportScreen* screen = ReportRegistry::openScreen(reportId);
    // When the registry returns no screen, the menu stays as it is.
    if (!screen)
        return;
    m_screen = screen;
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    QMdiArea* area = frame ? frame->mdiArea() : nullptr;
    // The panel steps aside while the screen is open and comes back when it closes.
    connect(screen, &ui::ChildWindow::closed, this, [this, frame] {
        QWidget* self = frame ? static_cast<QWidget*>(frame) : this;
        place();
        self->show();
        // The sub-window is reactivated only while it still belongs to an area.
        if (frame && frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
    });
    if (frame)
        frame->hide();
    else
        hide();
    // Inside an MDI area the screen gets its own sub-window, deleted on close; without an area it
    // is shown on its own and deletes itself on close.
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(screen);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        screen->place();
        sub->show();
        area->setActiveSubWindow(sub);
        screen->setFocus();
    } else {
        screen->setAttribute(Qt::WA_DeleteOnClose);
        screen->show();
    }
}

void frmRptMenu::backToMainMenu() {
    closeWindow();
}

} // namespace reports
