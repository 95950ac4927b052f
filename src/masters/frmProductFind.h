#pragma once

#include "forms/FinderDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace masters {

// Finds a product by code and description (both matched anywhere) among those with a stock
// row in the chosen warehouse. From the product editor ("PRODUCT") the choice is loaded there
// (RecordLoader); from a document or an adjustment it goes into the line the user is on
// (ProductLineTarget).
class frmProductFind : public forms::FinderDialog {
    Q_OBJECT
public:
    explicit frmProductFind(const QString& context);

    static constexpr int DesignWidth = 9600; // twips
    static constexpr int DesignHeight = 5700;

    QLineEdit* findBox(int index) const { return index >= 0 && index < 2 ? m_boxes[index] : nullptr; }
    QComboBox* warehouseList() const { return m_warDesc; }
    // The code of the warehouse chosen in cmbWarDesc; empty when there is none.
    QString warehouseCode() const;

    // The search's statement for what the boxes and the warehouse list hold.
    static QString searchSql(const QString& code, const QString& description, const QString& warehouse);
    void search() override;
    void choose() override;
    // Hands the active row to the opener's active line, unless a line already holds the
    // product; closes the finder when it was taken.
    void fsb_Put_Item();

private:
    QLineEdit* m_boxes[2];
    QLabel* m_labels[3];
    QComboBox* m_warDesc;
    QListWidget* m_warCode;
};

} // namespace masters
