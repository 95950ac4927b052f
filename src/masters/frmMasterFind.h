#pragma once

#include "forms/FinderDialog.h"

class QLabel;
class QLineEdit;

namespace masters {

// Finds a row of a code table by code and description, both matched from the start. Its one
// caller is the product editor's category button ("CATEGORY"): the choice is handed to the
// caller as its category (CategoryTarget).
class frmMasterFind : public forms::FinderDialog {
    Q_OBJECT
public:
    explicit frmMasterFind(const QString& context);

    static constexpr int DesignWidth = 6600; // twips
    static constexpr int DesignHeight = 4800;

    QLineEdit* findBox(int index) const { return index >= 0 && index < 2 ? m_boxes[index] : nullptr; }
    QString table() const { return m_table; }

    void search() override;
    void choose() override;

private:
    QString m_table;
    QString m_codeColumn;
    QString m_descColumn;
    QLineEdit* m_boxes[2];
    QLabel* m_labels[2];
};

} // namespace masters
