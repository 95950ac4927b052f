#pragma once

#include "data/FinderDialog.h"

class QLabel;
class QLineEdit;

namespace masters {

// Finds an enabled customer or vendor. The side follows the context: customers for "CU" and the
// sales documents and payments, vendors for "VE" and the purchase ones. From the company editor
// the choice is loaded there; from a document or payment it fills the party controls.
class frmCompanyFind : public data::FinderDialog {
    Q_OBJECT
public:
    frmCompanyFind();

    static constexpr int DesignWidth = 7800; // twips
    static constexpr int DesignHeight = 5400;

    bool isVendorSide() const;
    QLineEdit* findBox(int index) const { return index >= 0 && index < 3 ? m_boxes[index] : nullptr; }

    void search() override;
    void choose() override;
    void clear();

    // The statement a search runs with the given box texts.
    static QString searchSql(bool vendorSide, const QString& code, const QString& name,
                             const QString& otherName);

private:
    void fillParty(const QString& code);

    QLineEdit* m_boxes[3];
    QLabel* m_codeLabel;
    QLabel* m_nameLabel;
    QLabel* m_otherNameLabel;
};

} // namespace masters
