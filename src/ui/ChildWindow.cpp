#include "ui/ChildWindow.h"

#include "data/ProgramValues.h"
#include "data/Settings.h"
#include "ui/Placement.h"
#include "widgets/Grid.h"
#include "widgets/KeyboardOrder.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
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

namespace {

// "left,top,width,height" and ",max" when it was left maximised.
QByteArray placeText(const QRect& r, bool maximised) {
    return QStringLiteral("%1,%2,%3,%4%5")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .arg(maximised ? QStringLiteral(",max") : QString())
        .toLatin1();
}

bool readPlace(const QByteArray& text, QRect& rect, bool& maximised) {
    const QList<QByteArray> parts = text.split(',');
    if (parts.size() < 4)
        return false;
    int n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return false;
    }
    if (n[2] <= 0 || n[3] <= 0)
        return false;
    rect = QRect(n[0], n[1], n[2], n[3]);
    maximised = parts.size() > 4 && parts.at(4) == "max";
    return true;
}

// A frame the user can move and size: panels without a caption bar keep their designed place.
QMdiSubWindow* movableFrame(QWidget* parent) {
    auto* frame = qobject_cast<QMdiSubWindow*>(parent);
    if (!frame || !frame->mdiArea() || frame->windowFlags().testFlag(Qt::FramelessWindowHint))
        return nullptr;
    return frame;
}

} // namespace

void ChildWindow::restoreScreen() {
    const QString user = data::program().CurrentUser;
    // Only windows inside the main window move; the designed place stands until the user moves one.
    if (QMdiSubWindow* frame = movableFrame(parentWidget())) {
        QRect remembered;
        bool maximised = false;
        if (readPlace(data::ScreenSettings::value(user, screenKey() + QStringLiteral("/place")), remembered,
                      maximised)) {
            frame->setGeometry(keptInside(remembered, frame->mdiArea()->viewport()->size(),
                                          frame->minimumSizeHint().expandedTo(frame->minimumSize())));
            if (maximised)
                frame->showMaximized();
        }
    }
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

void ChildWindow::saveScreen() {
    const QString user = data::program().CurrentUser;
    if (QMdiSubWindow* frame = movableFrame(parentWidget())) {
        const bool maximised = frame->isMaximized();
        // Back to normal before it goes: the area would pass a maximised state on to the window
        // it activates next (the main-menu panel), and the normal place is the one to remember.
        if (maximised || frame->isMinimized())
            frame->showNormal();
        data::ScreenSettings::setValue(user, screenKey() + QStringLiteral("/place"),
                                       placeText(frame->geometry(), maximised));
    }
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
