#include "ui/ChildWindow.h"

#include "data/ProgramValues.h"
#include "ui/Placement.h"
#include "widgets/KeyboardOrder.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>

namespace ui {

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent) {}

void ChildWindow::setDesign(const QString& placement, int widthTwips, int heightTwips) {
    m_placement = placement;
    m_widthTwips = widthTwips;
    m_heightTwips = heightTwips;
}

void ChildWindow::place() {
    if (m_widthTwips > 0 && m_heightTwips > 0)
        PlaceForm(MainWindow(), this, m_placement, m_widthTwips, m_heightTwips);
}

void ChildWindow::closeWindow() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

QAction* ChildWindow::addFileMenu(const QString& itemCaption, const QKeySequence& shortcut) {
    m_fileMenu = new QMenu(QStringLiteral("&File"), this);
    m_fileMenu->setObjectName(QStringLiteral("mnu_file"));
    QAction* item = m_fileMenu->addAction(itemCaption);
    item->setObjectName(QStringLiteral("itm_file_0"));
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
        // The shortcut works while the window has the focus, whichever menu bar is showing.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(item);
    }
    connect(item, &QAction::triggered, this, &ChildWindow::closeWindow);
    return item;
}

void ChildWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_keyboardReady) {
        m_keyboardReady = true;
        widgets::prepareKeyboard(this);
    }
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    if (!queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

} // namespace ui
