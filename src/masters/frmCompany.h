#pragma once

#include "data/RecordEditor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class Grid;
}

namespace masters {

// Customers ("CU") and vendors ("VE") with their contact persons; the type comes from
// CurrentType when the window is made and stays for its lifetime.
class frmCompany : public data::RecordEditor {
    Q_OBJECT
public:
    explicit frmCompany(QWidget* parent = nullptr);

    static constexpr int DesignWidth = 10695; // twips
    static constexpr int DesignHeight = 7700;

    QString companyType() const;
    widgets::Grid* contactGrid() const { return m_contacts; }
    QLineEdit* field(int index) const { return index >= 0 && index < 8 ? m_fields[index] : nullptr; }
    QPlainTextEdit* remarks() const { return m_remarks; }

protected:
    QString table() const override { return QStringLiteral("COMPANY"); }
    data::ControlList keyControls() const override;
    data::ControlList fieldControls() const override;
    std::optional<data::CodeSeries> series() const override;
    void clearRecord() override;
    bool validateSave() override;
    bool deleteChildRows() override;
    bool writeChildRows() override;
    void loadChildRows(const QString& code) override;
    void openFinder() override;

private:
    void buildForm();
    void applyChineseCaptions();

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
