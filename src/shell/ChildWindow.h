#pragma once

#include <QList>
#include <QWidget>

class QMenu;

namespace shell {

// A window that lives inside the main window. It may bring menus of its own, which replace
// the main menu while it is active, and may refuse to close (unsaved changes).
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget* parent = nullptr);
    virtual QList<QMenu*> ownMenus() const { return {}; }

signals:
    void closed();

protected:
    // Asked before closing; false keeps the window open.
    virtual bool queryClose() { return true; }
    void closeEvent(QCloseEvent* event) override;
};

} // namespace shell
