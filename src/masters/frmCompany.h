#pragma once

#include "forms/RecordEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class Grid;
}

namespace masters {

// Customers ("CU") and vendors ("VE") with their contact persons; the type is given when the
// window is made and stays for its lifetime.
class frmCompany : public forms::RecordEditor {
    Q_OBJECT
public:
    explicit frmCompany(const QString& type, QWidget* parent = nullptr);

    static constexpr int DesignWidth = 10695; // twips
    static constexpr int DesignHeight = 7700;

    QString companyType() const;
    widgets::Grid* contactGrid() const { return m_contacts; }
    QLineEdit* field(int index) const { return index >= 0 && index < 8 ? m_fields[index] : nullptr; }
    QPlainTextEdit* remarks() const { return m_remarks; }

protected:
    QString table() const override { return QStringLiteral("COMPANY"); }
    std::optional<data::CodeSeries> series() const override;
    void clearRecord() override;
    bool validateSave() override;
    // The contacts are rewritten by a save and go with the company (one transaction each).
    bool replaceChildRows() override { return deleteContacts(); }
    bool deleteChildRows() override { return deleteContacts(); }
    void reportFailedDelete(const forms::DeleteFailure& failure) override;
    bool writeChildRows() override;
    bool loadChildRows(const QString& code) override;
    void openFinder() override;

private:
    void buildForm(const forms::EditorDeclaration& declaration);
    void applyChineseCaptions();
    bool deleteContacts();

    QLabel* m_code;
    QLabel* m_type;
    QLineEdit* m_fields[8];    // txt_fd_0 to txt_fd_7
    QPlainTextEdit* m_remarks; // txt_fd_8
    QCheckBox* m_enabled;
    widgets::Grid* m_contacts;
    QPushButton* m_add;
    QPushButton* m_remove;
};

} // namespace masters
