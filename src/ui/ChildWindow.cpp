#include "ui/ChildWindow.h"

#include "data/ProgramValues.h"
#include "data/Settings.h"
#include "widgets/Grid.h"
#include "ui/Placement.h"
#include "widgets/KeyboardOrder.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QHeaderView>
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

QString ChildWindow::screenKey() const {
    return objectName() + u'/' + windowTitle();
}

void ChildWindow::restoreScreen() {
    const QString user = data::program().CurrentUser;
    for (widgets::Grid* grid : findChildren<widgets::Grid*>()) {
        if (grid->isHidden())
            continue;
        const QByteArray columns = data::ScreenSettings::value(
            user, screenKey() + QStringLiteral("/grid/%1/%2").arg(grid->objectName()).arg(grid->maxCols()));
        if (columns.isEmpty())
            continue;
        // Which columns show stays the program's to say.
        QList<bool> hidden;
        for (int c = 1; c <= grid->maxCols(); ++c)
            hidden << grid->isColHidden(c);
        grid->horizontalHeader()->restoreState(columns);
        for (int c = 1; c <= grid->maxCols(); ++c)
            grid->setColHidden(c, hidden.at(c - 1));
    }
}

void ChildWindow::saveScreen() const {
    const QString user = data::program().CurrentUser;
    for (const widgets::Grid* grid : findChildren<widgets::Grid*>()) {
        if (grid->isHidden())
            continue;
        data::ScreenSettings::setValue(
            user, screenKey() + QStringLiteral("/grid/%1/%2").arg(grid->objectName()).arg(grid->maxCols()),
            grid->horizontalHeader()->saveState());
    }
}

void ChildWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_keyboardReady) {
        m_keyboardReady = true;
        restoreScreen();
        widgets::prepareKeyboard(this);
    }
}

void ChildWindow::closeEvent(QCloseEvent* event) {
    if (!queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    saveScreen();
    emit closed();
}

} // namespace ui
