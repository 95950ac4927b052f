#pragma once

#include <QString>

class QFont;
class QLabel;
class QLineEdit;
class QWidget;

// The small controls every window makes, named so that they can be found by their names.
namespace widgets {

// A caption label.
QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text);
// A display-only value: a label on a sunken panel.
QLabel* displayLabel(QWidget* parent, const QString& name);
QLineEdit* namedLineEdit(QWidget* parent, const QString& name);
void setBold(QWidget* widget, bool bold);
// The face the Chinese captions name, regular, at the given size.
QFont chineseFont(int pointSize = 9);

} // namespace widgets
