#pragma once

#include <QList>
#include <QString>

class QWidget;

// A bound control is any input widget carrying a dynamic property "tag" such as "sCOM_CODE":
// the kind letter, then the column. These adapt the widgets the editors use to one value-as-text.
namespace forms {

using ControlList = QList<QWidget*>;

QString controlTag(const QWidget* control);
QChar controlKind(const QWidget* control);
QString controlColumn(const QWidget* control);
void setControlTag(QWidget* control, const QString& tag);

// The control's own value: the text of a text box, combo box or label, "1"/"0" for a check
// box, the selected item of a list.
QString controlValue(const QWidget* control);
void setControlValue(QWidget* control, const QString& value);

} // namespace forms
