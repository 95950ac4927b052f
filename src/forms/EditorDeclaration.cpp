/*
 * Keeps one list of declared fields and, after bind, a parallel list of the widgets found for
 * them. The role lists and the captions are all read from those two lists by position. bind must
 * run before the control lists mean anything: until then m_controls is empty and every list comes
 * back empty.
 */
#include "forms/EditorDeclaration.h"

#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace forms {

// Takes the first field whose label matches. An undeclared name ends the program in qFatal, which
// does not return, so no return value follows it.
QLabel* EditorDeclaration::makeLabel(QWidget* parent, const QString& labelName) const {
    for (const BoundField& f : m_fields)
        if (f.label == labelName)
            return widgets::namedLabel(parent, labelName, f.english);
    qFatal("EditorDeclaration: no label %s is declared", qPrintable(labelName));
}

void EditorDeclaration::bind(QWidget* root) {
    // Cleared so that a second bind starts over. One entry is appended per field, nullptr for
    // caption-only ones, which keeps index i of both lists on the same field.
    m_controls.clear();
    for (const BoundField& f : m_fields) {
        QWidget* control = nullptr;
        if (!f.control.isEmpty()) {
            // The root itself counts when its own name is the declared one, which findChild alone
            // would miss, as it searches only the root's children.
            control = root->objectName() == f.control ? root : root->findChild<QWidget*>(f.control);
            if (!control)
                qFatal("EditorDeclaration: %s has no control %s", qPrintable(root->objectName()),
                       qPrintable(f.control));
            if (!f.tag.isEmpty())
                setControlTag(control, f.tag);
        }
        m_controls.append(control);
    }
}

ControlList EditorDeclaration::controls(std::initializer_list<FieldRole> roles) const {
    ControlList list;
    // Bounded by both sizes, so before bind the result is empty. The order is declaration order,
    // not the order the roles are given in.
    for (qsizetype i = 0; i < m_fields.size() && i < m_controls.size(); ++i)
        if (m_controls[i] && std::find(roles.begin(), roles.end(), m_fields[i].role) != roles.end())
            list.append(m_controls[i]);
    return list;
}

ControlList EditorDeclaration::fieldControls() const {
    // Stamp is appended after the written fields, so the stamp label is always last;
    // UpdateRecordSql takes the last field control as the stamp.
    return controls({FieldRole::Field, FieldRole::Written}) + controls({FieldRole::Stamp});
}

ControlList EditorDeclaration::loadControls() const {
    return keyControls() + controls({FieldRole::Field}) + controls({FieldRole::Stamp});
}

void EditorDeclaration::applyCaptions(QWidget* root, bool chinese) const {
    for (const BoundField& f : m_fields) {
        if (f.label.isEmpty())
            continue;
        const QString& text = chinese ? f.chinese : f.english;
        // A QLabel of that name is tried first, then a button. A name that matches neither is
        // passed over.
        if (auto* label = root->findChild<QLabel*>(f.label)) {
            label->setText(text);
            if (chinese)
                widgets::setBold(label, false);
        } else if (auto* box = root->findChild<QAbstractButton*>(f.label)) {
            box->setText(text);
        }
    }
}

} // namespace forms
