#pragma once

#include "forms/RecordEditor.h"
#include "masters/CategoryTarget.h"
#include "stock/ProductStock.h"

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
class frmProduct : public forms::RecordEditor, public CategoryTarget {
    Q_OBJECT
public:
    explicit frmProduct(QWidget* parent = nullptr);

    static constexpr int DesignWidth = 8600; // twips
    static constexpr int DesignHeight = 6200;

    QLineEdit* field(int index) const { return index >= 0 && index < 8 ? m_fields[index] : nullptr; }
    QComboBox* originList() const { return m_origin; }
    widgets::Grid* stockGrid() const { return m_stock; }
    QPushButton* categoryButton() const { return m_categoryButton; }

    // Opens the code finder for the category.
    void chooseCategory();
    // The category chosen in the finder; a changed category marks the record changed.
    void putCategory(const QString& code, const QString& description) override;

protected:
    QString table() const override { return QStringLiteral("PRODUCT"); }
    std::optional<data::CodeSeries> series() const override;
    void clearRecord() override;
    bool validateSave() override;
    // A save rewrites the stock rows; a delete leaves them where they are.
    bool replaceChildRows() override;
    void reportFailedDelete(const forms::DeleteFailure& failure) override;
    bool writeChildRows() override;
    bool loadRecord(const QString& code) override;
    bool loadChildRows(const QString& code) override;
    bool clearsBeforeFind() const override { return false; }
    void openFinder() override;

private:
    void buildForm(const forms::EditorDeclaration& declaration);
    void applyChineseCaptions();
    void showStockRows(const QList<stock::StockRow>& rows);
    QList<stock::StockRow> stockRowsShown() const;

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
