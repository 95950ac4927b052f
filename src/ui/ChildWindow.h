#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QKeySequence;
class QMenu;

namespace ui {

// A window that lives inside the main window. It may bring menus of its own, which replace
// the main menu while it is active, and may refuse to close (unsaved changes).
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget* parent = nullptr);
    virtual QList<QMenu*> ownMenus() const { return {}; }

    // The designed size in twips and the placement rule ("LEFT_TOP" or "CENTER") that place()
    // applies inside the main window once the window is in it.
    void setDesign(const QString& placement, int widthTwips, int heightTwips);
    void place();
    // Closes the window with the MDI frame around it; queryClose may still keep it open.
    void closeWindow();

signals:
    void closed();

protected:
    // Asked before closing; false keeps the window open.
    virtual bool queryClose() { return true; }
    void closeEvent(QCloseEvent* event) override;
    // Esc that no control inside took closes the window (through queryClose).
    void setClosesOnEscape(bool on) { m_closesOnEscape = on; }
    void keyPressEvent(QKeyEvent* event) override;
    // The first showing orders Tab and puts the focus in the first input.
    void showEvent(QShowEvent* event) override;
    // The File menu (mnu_file, "&File") with its one item itm_file_0, which closes the window.
    QAction* addFileMenu(const QString& itemCaption, const QKeySequence& shortcut);
    QMenu* fileMenu() const { return m_fileMenu; }

private:
    QMenu* m_fileMenu = nullptr;
    bool m_closesOnEscape = false;
    QString m_placement = QStringLiteral("LEFT_TOP");
    int m_widthTwips = 0;
    int m_heightTwips = 0;
    bool m_keyboardReady = false;
    // The window's place and size and its grids' columns, as its user last left them.
    QString screenKey() const;
    void restoreScreen();
    void saveScreen();
};

} // namespace ui
