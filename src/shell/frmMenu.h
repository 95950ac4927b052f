#pragma once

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
    void applyRights();
    void place();
    // The buttons copy the captions of the main menu's items, so relabel the main window first.
    void fsb_English();
    void fsb_Chinese();

    QAbstractButton* button(const QString& group, int index) const;

private:
    struct Group {
        QString frameName;  // fra_sales ...
        QString buttonName; // cmd_sales ...
        QString menuName;   // mnu_sales ...
        int right;
        QGroupBox* frame = nullptr;
        QList<QAbstractButton*> buttons;
    };
    void buildGroup(Group& group, const QStringList& captions, bool pictures, int iconBase);
    void relabel(bool chinese);

    frmMDI* m_main;
    QList<Group> m_groups;
    QLabel* m_userCaption = nullptr;
    QLabel* m_userCode = nullptr;
};

} // namespace shell
