#pragma once

#include "data/FinderDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace masters {

// Finds a product by code and description (both matched anywhere) among those with a stock
// row in the chosen warehouse. From the product editor ("PRODUCT") the choice is loaded there;
// from a document or an adjustment it goes into the active row of the caller's grdItem.
class frmProductFind : public data::FinderDialog {
    Q_OBJECT
public:
    frmProductFind();

    static constexpr int DesignWidth = 9600; // twips
    static constexpr int DesignHeight = 5700;

    QLineEdit* findBox(int index) const { return index >= 0 && index < 2 ? m_boxes[index] : nullptr; }
    QComboBox* warehouseList() const { return m_warDesc; }
    // The code of the warehouse chosen in cmbWarDesc; empty when there is none.
    QString warehouseCode() const;

    void search() override;
    void choose() override;
    // Writes the active row into the active row of the caller's grdItem, unless that grid
    // already holds the product; closes the finder when it wrote.
    void fsb_Put_Item();

private:
    QLineEdit* m_boxes[2];
    QLabel* m_labels[3];
    QComboBox* m_warDesc;
    QListWidget* m_warCode;
};

} // namespace masters
