/*
 * Keeps the program's main window and places other windows inside its client area. Window sizes
 * arrive in twips and are turned into pixels before any rectangle is built. PlaceForm finds the
 * client area, works out a rectangle with placedRect, and applies it either to an MDI child's
 * frame or to a separate window. The login window is centred on its screen instead, and
 * ConfirmClose asks through the shared prompt service.
 */
#include "ui/Placement.h"

#include "ui/Messages.h"
#include "ui/Prompt.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ui {

namespace {

// A function-local static QPointer clears itself when the widget is destroyed, so MainWindow()
// returns null rather than a dangling pointer.
QPointer<QWidget>& mainWindowRef() {
    static QPointer<QWidget> window;
    return window;
}

constexpr double TwipsPerPixel = 15.0;

// The main window's client area: the MDI area when there is one.
QWidget* clientArea(QWidget* mainWindow) {
    if (auto* main = qobject_cast<QMainWindow*>(mainWindow)) {
        if (auto* mdi = qobject_cast<QMdiArea*>(main->centralWidget()))
            return mdi->viewport();
        if (main->centralWidget())
            return main->centralWidget();
    }
    return mainWindow;
}

} // namespace

QWidget* MainWindow() {
    return mainWindowRef();
}

void setMainWindow(QWidget* window) {
    mainWindowRef() = window;
}

int twipsToPixels(int twips) {
    // Rounds to the nearest pixel: 1500 twips gives 100 px, and 1507 gives 100.47, which rounds to
    // 100.
    return int(std::lround(twips / TwipsPerPixel));
}

QRect placedRect(const QString& placement, const QSize& clientSize, int widthTwips, int heightTwips) {
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    // For example, an 800x600 area and a 300x200 window give a corner at (250,200). Any other
    // placement text, not only "LEFT_TOP", goes to (0,0).
    if (placement == QLatin1String("CENTER"))
        return QRect(
            QPoint((clientSize.width() - size.width()) / 2, (clientSize.height() - size.height()) / 2), size);
    return QRect(QPoint(0, 0), size);
}

QRect keptInside(const QRect& remembered, const QSize& clientSize, const QSize& least) {
    // The outer qMax lets least win even over a smaller area. For example, remembered 1000 wide in
    // an 800 area with least 200 gives 800.
    const int width = qMax(least.width(), qMin(remembered.width(), clientSize.width()));
    const int height = qMax(least.height(), qMin(remembered.height(), clientSize.height()));
    // qMax(0, …) keeps qBound's upper limit from dropping below 0 when the window is wider than
    // the area. For example, x 700 with width 300 in an 800 area becomes 500.
    const int left = qBound(0, remembered.x(), qMax(0, clientSize.width() - width));
    const int top = qBound(0, remembered.y(), qMax(0, clientSize.height() - height));
    return QRect(left, top, width, height);
}

void PlaceForm(QWidget* mainWindow, QWidget* window, const QString& placement, int widthTwips,
               int heightTwips) {
    if (!window)
        return;
    if (mainWindow)
        window->setWindowIcon(mainWindow->windowIcon());
    QWidget* area = mainWindow ? clientArea(mainWindow) : nullptr;
    const QSize clientSize = area ? area->size() : QSize();
    const QRect rect = placedRect(placement, clientSize, widthTwips, heightTwips);

    // An MDI child sits inside a QMdiSubWindow, so the rectangle goes to that frame and is already
    // relative to the MDI viewport.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        sub->setGeometry(rect); // the outer window takes the designed size, as designed
        return;
    }
    window->resize(rect.size());
    // A separate window moves in global coordinates, so the area-relative corner is mapped through
    // the area. A child widget moves relative to its parent.
    if (area && window->isWindow())
        window->move(area->mapToGlobal(rect.topLeft()));
    else
        window->move(rect.topLeft());
}

void CenterOnScreen(QWidget* window, int widthTwips, int heightTwips) {
    const QSize size(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
    window->resize(size);
    // A window not yet shown may have no screen, so the primary screen is used. That too can be
    // null when no screen exists.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->geometry();
    // For example, a 1920x1080 screen at (0,0) and a 400x300 window give (760,390).
    window->move(available.x() + (available.width() - size.width()) / 2,
                 available.y() + (available.height() - size.height()) / 2);
}

bool ConfirmClose(const QString& fieldChanged) {
    // Only the exact text "Y" counts as unsaved; any other text, including empty, closes without
    // asking.
    if (fieldChanged != QLatin1String("Y"))
        return true;
    // The false makes No the default button, so Enter alone does not discard changes.
    return prompt().yesNo(messages().MsgNotSavedCloseAnyway, false);
}

} // namespace ui
