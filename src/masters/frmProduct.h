#pragma once

#include "data/RecordEditor.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class Grid;
}

namespace masters {

// Products with their stock on hand, one row per warehouse in grd_cba that every save rewrites,
// and the latest and average purchase cost, shown and never stored.
class frmProduct : public data::RecordEditor {
    Q_OBJECT
public:
    explicit frmProduct(QWidget* parent = nullptr);

    static constexpr int DesignWidth = 8600; // twips
    static constexpr int DesignHeight = 6200;

    QLineEdit* field(int index) const { return index >= 0 && index < 8 ? m_fields[index] : nullptr; }
    QComboBox* originList() const { return m_origin; }
    widgets::Grid* stockGrid() const { return m_stock; }
    QPushButton* categoryButton() const { return m_categoryButton; }

    // Opens the code finder for the category; a changed category marks the record changed.
    void chooseCategory();

    // What lbl_unit_cost and lbl_avg_cost show for a product: the net price of its line in the
    // latest purchase transaction ("0.00" without one), and the net amount purchased over the
    // net quantity (empty unless more was bought than returned).
    static QString LatestUnitCost(const QString& code);
    static QString AverageUnitCost(const QString& code);

protected:
    QString table() const override { return QStringLiteral("PRODUCT"); }
    data::ControlList keyControls() const override;
    data::ControlList fieldControls() const override;
    std::optional<data::CodeSeries> series() const override;
    void clearRecord() override;
    bool validateSave() override;
    bool deleteChildRows() override;
    bool writeChildRows() override;
    bool loadRecord(const QString& code) override;
    void loadChildRows(const QString& code) override;
    bool clearsBeforeFind() const override { return false; }
    void openFinder() override;

private:
    void buildForm();
    void applyChineseCaptions();
    void fillStockFromWarehouses();

    QLabel* m_code;
    QLineEdit* m_fields[8]; // txt_fd_0 to txt_fd_7
    QLabel* m_catCode;
    QLabel* m_catDesc;
    QPushButton* m_categoryButton;
    QCheckBox* m_enabled;
    QComboBox* m_origin;
    QLabel* m_unitCost;
    QLabel* m_avgCost;
    widgets::Grid* m_stock;
};

} // namespace masters
