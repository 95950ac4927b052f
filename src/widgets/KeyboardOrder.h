#pragma once

class QWidget;

// How the keyboard walks a window: Tab and Shift+Tab in reading order, and where typing starts.
namespace widgets {

// Orders the focus chain of the window's controls as they are read on the screen (row by row,
// left to right; a tab page's controls after its tab bar) and lets Tab leave multi-line boxes.
void orderTabsVisually(QWidget* window);
// The first control in tab order that takes typing (a box, list or editable grid), shown and
// enabled; else the first that takes the focus at all; nullptr when there is none.
QWidget* firstInput(QWidget* window);
// Both, once the window's controls are in place: ordered, and the focus in the first input
// unless the window has already put it somewhere.
void prepareKeyboard(QWidget* window);

} // namespace widgets
