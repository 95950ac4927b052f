#pragma once

#include "forms/RecordEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace security {

// The users who may log in, their passwords and the six rights that open the main menus.
// Passwords are kept only as hashes: a loaded user shows empty password boxes, and every save
// stores the password typed (twice) anew. Rights 7 to 12 are never written here.
class frmUser : public forms::RecordEditor {
    Q_OBJECT
public:
    // The editor, or nullptr when the logged-in user lacks the System right.
    static frmUser* open(QWidget* parent = nullptr);

    static constexpr int DesignWidth = 7200; // twips
    static constexpr int DesignHeight = 5500;
    static constexpr int RightCount = 6;

    QLineEdit* field(int index) const { return index >= 0 && index < 4 ? m_fields[index] : nullptr; }
    QCheckBox* right(int index) const { return index >= 0 && index < RightCount ? m_rights[index] : nullptr; }

protected:
    QString table() const override { return QStringLiteral("USER_MASTER"); }
    void clearRecord() override;
    bool validateSave() override;
    bool checkDelete() override;
    bool loadRecord(const QString& code) override;
    void openFinder() override;

private:
    explicit frmUser(QWidget* parent);
    void buildForm(const forms::EditorDeclaration& declaration);
    void applyChineseCaptions();
    void syncCodeEditable();

    QLineEdit* m_fields[4]; // ID, name, password, confirmation
    QCheckBox* m_rights[RightCount];
    QLabel* m_passwordHash; // what a save writes to USR_PASSWORD
};

} // namespace security
