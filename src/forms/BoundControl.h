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
// A pick-only list or a list given a stored value that none of its items holds (a code since
// renamed or deleted) shows it as an extra, unlisted item at its end, so that the value is kept
// until the user picks another item.
void setControlValue(QWidget* control, const QString& value);

// Whether item index of a pick-only list or list is such a stored value.
bool isUnlistedItem(const QWidget* control, int index);
// Removes the unlisted items again (a new record).
void dropUnlistedItems(QWidget* control);
// After a load: the hidden list of values that runs parallel to a pick-only list (a currency's
// rates) holds, at the position of an unlisted choice, the value stored with it, so that the
// stored value and the stored choice stay together.
void keepParallel(const QWidget* choices, QWidget* values);

} // namespace forms
