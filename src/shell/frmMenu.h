#pragma once

#include "shell/Commands.h"

#include <QWidget>

class QAbstractButton;
class QGroupBox;
class QLabel;

namespace shell {

class frmMDI;

// The main-menu panel: the main menu's commands as large buttons grouped by subject.
class frmMenu : public QWidget {
    Q_OBJECT
public:
    explicit frmMenu(frmMDI* mainWindow);

    static constexpr int DesignWidth = 11400; // twips
    static constexpr int DesignHeight = 8100;

    void startUp();
    void place();
    // The buttons show the captions of the main window's actions; these relabel the frames,
    // the user label and the buttons' fonts.
    void fsb_English();
    void fsb_Chinese();

    QAbstractButton* button(const QString& group, int index) const;

protected:
    // The panel lives as long as the main window, which shows it again whenever a child closes.
    void closeEvent(QCloseEvent* event) override;

private:
    struct Group {
        PanelGroup group;
        QString frameName;  // fra_sales ...
        QString buttonName; // cmd_sales ...
        QGroupBox* frame = nullptr;
        QList<QAbstractButton*> buttons;
    };
    void buildGroup(Group& group, bool pictures, int iconBase);
    void relabel(bool chinese);

    frmMDI* m_main;
    QList<Group> m_groups;
    QLabel* m_userCaption = nullptr;
    QLabel* m_userCode = nullptr;
};

} // namespace shell
