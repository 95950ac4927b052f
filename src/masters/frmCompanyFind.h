#pragma once

#include "forms/FinderDialog.h"

class QLabel;
class QLineEdit;

namespace masters {

// Finds an enabled customer or vendor. The side follows the context: customers for "CU" and the
// sales documents and payments, vendors for "VE" and the purchase ones. From the company editor
// the choice is loaded there (RecordLoader); from a document or payment it is handed to the
// opener as its party (PartyTarget).
class frmCompanyFind : public forms::FinderDialog {
    Q_OBJECT
public:
    explicit frmCompanyFind(const QString& context);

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
    void handOverParty(const QString& code);

    QLineEdit* m_boxes[3];
    QLabel* m_codeLabel;
    QLabel* m_nameLabel;
    QLabel* m_otherNameLabel;
};

} // namespace masters
