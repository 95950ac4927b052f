#pragma once

#include "reports/ReportScreen.h"
#include "ui/ChildWindow.h"

#include <QPointer>

class QMenu;

namespace reports {

// The report menu panel: the buttons of one report group. A button opens the report's
// parameter screen in its place; closing the screen brings the panel back, and Main Menu
// closes the panel, which returns to the main-menu panel.
class frmRptMenu : public ui::ChildWindow {
    Q_OBJECT
public:
    explicit frmRptMenu(const QString& reportGroup, QWidget* parent = nullptr);

    QList<QMenu*> ownMenus() const override;

    // A report button: the screen for the report id takes the panel's place.
    void chooseReport(const QString& reportId);
    // cmd_back and mnu_main(0).
    void backToMainMenu();
    // The screen opened last, while it is open.
    ReportScreen* openScreen() const { return m_screen; }

private:
    QString m_group;
    QMenu* m_mainMenu = nullptr;
    QPointer<ReportScreen> m_screen;
};

} // namespace reports
