/*
 * Reads and writes a widget's value as text, chosen by the widget's type, and keeps a stored value
 * that a pick-only combo box or list widget doesn't hold as an extra, marked item at its end.
 * setControlValue drops earlier unlisted items before adding one, so repeated loads leave at most
 * one. isUnlistedItem and dropUnlistedItems find such items by UnlistedRole. keepParallel runs
 * after a load and lines a hidden list up, by position, with a combo box's unlisted choice.
 */
#include "forms/BoundControl.h"

#include "ui/Messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace forms {

namespace {

// Marks the item of a stored value that the list does not hold.
constexpr int UnlistedRole = Qt::UserRole + 0x51;

// Flags the item by UnlistedRole so it can be found and removed later, and shows it in italics
// with a tooltip.
void markUnlisted(QComboBox* list, int index) {
    list->setItemData(index, true, UnlistedRole);
    list->setItemData(index, ui::messages().NoLongerListed, Qt::ToolTipRole);
    QFont italic = list->font();
    italic.setItalic(true);
    list->setItemData(index, italic, Qt::FontRole);
}

// The item goes at the end of the list, which owns it; keepParallel relies on that position.
QListWidgetItem* appendUnlisted(QListWidget* list, const QString& value) {
    auto* item = new QListWidgetItem(value, list);
    item->setData(UnlistedRole, true);
    item->setToolTip(ui::messages().NoLongerListed);
    return item;
}

} // namespace

QString controlTag(const QWidget* control) {
    return control ? control->property("tag").toString() : QString();
}

// A null QChar for a control without a tag, or for a null control.
QChar controlKind(const QWidget* control) {
    const QString tag = controlTag(control);
    return tag.isEmpty() ? QChar() : tag.at(0);
}

// Everything after the kind letter: "sCOM_CODE" gives "COM_CODE".
QString controlColumn(const QWidget* control) {
    return controlTag(control).mid(1);
}

void setControlTag(QWidget* control, const QString& tag) {
    control->setProperty("tag", tag);
}

QString controlValue(const QWidget* control) {
    if (auto* w = qobject_cast<const QLineEdit*>(control))
        return w->text();
    if (auto* w = qobject_cast<const QCheckBox*>(control))
        return w->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* w = qobject_cast<const QComboBox*>(control))
        return w->currentText();
    if (auto* w = qobject_cast<const QLabel*>(control))
        return w->text();
    if (auto* w = qobject_cast<const QPlainTextEdit*>(control))
        return w->toPlainText();
    if (auto* w = qobject_cast<const QTextEdit*>(control))
        return w->toPlainText();
    if (auto* w = qobject_cast<const QListWidget*>(control))
        return w->currentItem() ? w->currentItem()->text() : QString();
    return {};
}

void setControlValue(QWidget* control, const QString& value) {
    if (auto* w = qobject_cast<QLineEdit*>(control)) {
        w->setText(value);
    } else if (auto* w = qobject_cast<QCheckBox*>(control)) {
        w->setChecked(value == QLatin1String("1"));
    } else if (auto* w = qobject_cast<QComboBox*>(control)) {
        // An editable combo box shows any text, so no unlisted item is made and earlier ones are
        // left as they are.
        if (w->isEditable()) {
            w->setEditText(value);
            return;
        }
        // Drops the previous load's unlisted item first, so loading record after record doesn't
        // pile them up.
        dropUnlistedItems(w);
        int index = w->findText(value);
        // An empty value that no item holds leaves index at -1, so nothing is selected.
        if (index < 0 && !value.isEmpty()) {
            w->addItem(value);
            index = w->count() - 1;
            markUnlisted(w, index);
        }
        w->setCurrentIndex(index);
    } else if (auto* w = qobject_cast<QLabel*>(control)) {
        w->setText(value);
    } else if (auto* w = qobject_cast<QPlainTextEdit*>(control)) {
        w->setPlainText(value);
    } else if (auto* w = qobject_cast<QTextEdit*>(control)) {
        w->setPlainText(value);
    } else if (auto* w = qobject_cast<QListWidget*>(control)) {
        // As with the combo box; an empty value that no item holds clears the selection.
        dropUnlistedItems(w);
        const QList<QListWidgetItem*> found = w->findItems(value, Qt::MatchExactly);
        if (!found.isEmpty())
            w->setCurrentItem(found.first());
        else
            w->setCurrentItem(value.isEmpty() ? nullptr : appendUnlisted(w, value));
    }
}

// An index out of range, including -1 for no selection, is never unlisted.
bool isUnlistedItem(const QWidget* control, int index) {
    if (auto* w = qobject_cast<const QComboBox*>(control))
        return index >= 0 && index < w->count() && w->itemData(index, UnlistedRole).toBool();
    if (auto* w = qobject_cast<const QListWidget*>(control))
        return index >= 0 && index < w->count() && w->item(index)->data(UnlistedRole).toBool();
    return false;
}

void dropUnlistedItems(QWidget* control) {
    if (auto* w = qobject_cast<QComboBox*>(control)) {
        // Walks backwards so that removing an item doesn't shift the ones still to be checked.
        for (int i = w->count() - 1; i >= 0; --i)
            if (isUnlistedItem(w, i))
                w->removeItem(i);
    } else if (auto* w = qobject_cast<QListWidget*>(control)) {
        for (int i = w->count() - 1; i >= 0; --i)
            if (isUnlistedItem(w, i))
                delete w->takeItem(i);
    }
}

void keepParallel(const QWidget* choices, QWidget* values) {
    auto* list = qobject_cast<QListWidget*>(values);
    auto* choice = qobject_cast<const QComboBox*>(choices);
    if (!list || !choice)
        return;
    // Read before dropping, since the current item may itself be an unlisted one that dropping
    // deletes.
    const QString stored = controlValue(list);
    dropUnlistedItems(list);
    const int index = choice->currentIndex();
    if (!isUnlistedItem(choice, index)) {
        // A listed choice takes its value from the list when it is saved.
        const QList<QListWidgetItem*> found = list->findItems(stored, Qt::MatchExactly);
        list->setCurrentItem(found.isEmpty() ? nullptr : found.first());
        return;
    }
    // setControlValue put the combo box's unlisted item at its end, so the list must hold exactly
    // index items for the appended one to land at the same position. For example, three listed
    // choices plus the unlisted one at index 3 need a list of three.
    if (list->count() != index)
        return; // not parallel: nothing to keep together
    list->setCurrentItem(appendUnlisted(list, stored));
}

} // namespace forms
