#include "ui/ChildWindow.h"

#include "data/ProgramValues.h"
#include "ui/Placement.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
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
        // Ctrl+W closes a window in every desktop program; the window's own key works too.
        item->setShortcuts({shortcut, QKeySequence(Qt::CTRL | Qt::Key_W)});
        // The shortcut works while the window has the focus, whichever menu bar is showing.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(item);
    }
    connect(item, &QAction::triggered, this, &ChildWindow::closeWindow);
    return item;
}

void ChildWindow::keyPressEvent(QKeyEvent* event) {
    if (m_closesOnEscape && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        closeWindow();
        return;
    }
    QWidget::keyPressEvent(event);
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
