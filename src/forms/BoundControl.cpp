#include "forms/BoundControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace forms {

QString controlTag(const QWidget* control) {
    return control ? control->property("tag").toString() : QString();
}

QChar controlKind(const QWidget* control) {
    const QString tag = controlTag(control);
    return tag.isEmpty() ? QChar() : tag.at(0);
}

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
        if (w->isEditable())
            w->setEditText(value);
        else
            w->setCurrentIndex(w->findText(value));
    } else if (auto* w = qobject_cast<QLabel*>(control)) {
        w->setText(value);
    } else if (auto* w = qobject_cast<QPlainTextEdit*>(control)) {
        w->setPlainText(value);
    } else if (auto* w = qobject_cast<QTextEdit*>(control)) {
        w->setPlainText(value);
    } else if (auto* w = qobject_cast<QListWidget*>(control)) {
        const QList<QListWidgetItem*> found = w->findItems(value, Qt::MatchExactly);
        w->setCurrentItem(found.isEmpty() ? nullptr : found.first());
    }
}

} // namespace forms
