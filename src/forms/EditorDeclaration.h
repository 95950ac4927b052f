#pragma once

#include "forms/BoundControl.h"

#include <QList>
#include <QString>

class QLabel;
class QWidget;

namespace forms {

// How a declared control takes part in its editor's record.
enum class FieldRole {
    Key,     // the record's key: in the where clause of every statement
    Field,   // written by insert and update, loaded in declaration order
    Written, // written like a field but never loaded (a password's hash)
    Stamp,   // the stamp label: written last, guards every update
    Joined,  // loaded from the table joined on load, never written
    Caption, // a caption label alone, bound to nothing
};

// One control of an editor: everything about it in one line, so that the field lists, the
// tags and the captions in both languages all come from one place.
struct BoundField {
    QString control; // objectName of the bound control; empty for a caption alone
    QString tag;     // "sCOM_CODE": kind letter and column; empty when not bound
    FieldRole role = FieldRole::Field;
    QString label;   // objectName of its caption label (or of the check box whose text it is)
    QString english; // the label's captions
    QString chinese;
};

// An editor's bound controls, declared once. The editor builds its widgets (with the names
// declared here, labels through makeLabel), then binds the declaration to them.
class EditorDeclaration {
public:
    EditorDeclaration() = default;
    explicit EditorDeclaration(QList<BoundField> fields) : m_fields(std::move(fields)) {}

    const QList<BoundField>& fields() const { return m_fields; }

    // The caption label of that name with its English caption.
    QLabel* makeLabel(QWidget* parent, const QString& labelName) const;
    // Finds every declared control under root by its name and gives it its tag. A declared
    // control that does not exist is a programming error and stops the program.
    void bind(QWidget* root);

    ControlList keyControls() const { return controls({FieldRole::Key}); }
    // The written fields in declaration order, the stamp label last.
    ControlList fieldControls() const;
    // What a load fills, in the order of its select: keys, loaded fields, the stamp label.
    ControlList loadControls() const;
    ControlList joinedControls() const { return controls({FieldRole::Joined}); }

    // Gives every declared label (or check box) its caption in the language. In Chinese the
    // labels lose their bold face, as the Chinese captions are drawn.
    void applyCaptions(QWidget* root, bool chinese) const;

private:
    ControlList controls(std::initializer_list<FieldRole> roles) const;

    QList<BoundField> m_fields;
    QList<QWidget*> m_controls; // parallel to m_fields once bound; nullptr for captions
};

} // namespace forms
