#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace ui {

// The main window every child and dialog is placed in; none before login.
QWidget* MainWindow();
void setMainWindow(QWidget* window);

// Window sizes are designed in twips; at 96 dpi a logical pixel is 15 twips. Qt's logical
// pixels already follow the screen's device-pixel ratio.
int twipsToPixels(int twips);

// Where a window of the given twip size goes inside a client area of clientSize pixels:
// "LEFT_TOP" at the corner, "CENTER" in the middle. Nothing clamps a window larger than
// the area: it overhangs on the left and top.
QRect placedRect(const QString& placement, const QSize& clientSize, int widthTwips, int heightTwips);

// A window's remembered rectangle brought inside a client area of clientSize pixels: no larger
// than the area (nor smaller than least), then moved in until it is whole.
QRect keptInside(const QRect& remembered, const QSize& clientSize, const QSize& least);

// Gives the window the main window's icon and places it by the placement inside the main
// window's client area. Works for MDI children and for dialogs over the main window.
void PlaceForm(QWidget* mainWindow, QWidget* window, const QString& placement, int widthTwips,
               int heightTwips);
// Sizes the window and centres it on its screen (the login window).
void CenterOnScreen(QWidget* window, int widthTwips, int heightTwips);

// Asks "Record has not been saved. Close anyway?" when fieldChanged is "Y"; true for Yes.
// Without unsaved changes it asks nothing and answers Yes.
bool ConfirmClose(const QString& fieldChanged);

} // namespace ui
