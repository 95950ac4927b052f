#pragma once

#include "shell/Commands.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace ui {
class ChildWindow;
}

namespace shell {

class frmMenu;

// The main window: the frame that holds every other window, its menus and the main-menu panel.
class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* parent = nullptr);
    ~frmMDI() override;

    // Runs once before the window is first shown: the date-format check (false: the program
    // ends), all menus off, the title, Chinese captions when the language is Chinese.
    bool startUp();
    // The user's rights: each menu by its right, each command's action (menu item and panel
    // button) by its own.
    void applyRights();

    // Runs a command of the table: checks its right again (a shortcut or a stray call must get
    // no further than the disabled item would), then opens its window.
    void run(const Command& command);
    // The one action of a command, shared by its menu item and its panel button.
    QAction* action(const Command& command) const { return m_actions.value(&command); }

    // One command per menu, taking the item index.
    void fsb_sales(int index);
    void fsb_purchase(int index);
    void fsb_inv(int index);
    void fsb_report(int index);
    void fsb_master(int index);
    void fsb_system(int index);
    void fsb_help(int index);
    void fsb_file(int index);
    // File > Import / Export, Backup and Restore (after Exit, so the designed items keep their
    // places). Each checks its right again.
    void openTransfer();
    void backupDataFile();
    void restoreDataFile();
    QAction* transferItem(int n) const;

    void fsb_English();
    void fsb_Chinese();
    // Relabels the main window, then the panel, in program().Language.
    void applyLanguage();

    frmMenu* panel() const { return m_panel; }
    QMdiArea* mdiArea() const { return m_mdi; }
    QMenu* menu(const QString& name) const;
    QAction* item(const QString& menuName, int index) const;

    // Puts a window opened by a command into the frame (with the frame's flags), placed by the
    // window itself; hides the panel, which comes back when the window closes.
    QMdiSubWindow* openChild(ui::ChildWindow* window, Qt::WindowFlags flags = {});
    void showPanel();
    void hidePanel();
    void refreshTitle();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void onSubWindowActivated(QMdiSubWindow* window);
    void restoreMainMenus();
    void applyCaptions(int column);
    void runAt(MainMenu menu, int index);

    QMdiArea* m_mdi = nullptr;
    frmMenu* m_panel = nullptr;
    QMdiSubWindow* m_panelWindow = nullptr;
    QList<QMenu*> m_mainMenus;
    QHash<const Command*, QAction*> m_actions;
};

} // namespace shell
