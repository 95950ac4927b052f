#pragma once

#include "forms/RecordEditor.h"
#include "masters/ProductLineTarget.h"
#include "trading/DocumentLine.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class Grid;
}

namespace trading {

class ItemGrid;

// Stock adjustments (AD): each line adds a signed quantity of a product to a warehouse. Saved
// and deleted in one transaction like a trading document, without party, prices or schedule;
// a save of a stored adjustment first takes back what its stored lines did.
class frmAdjustment : public forms::RecordEditor, public masters::ProductLineTarget {
    Q_OBJECT
public:
    explicit frmAdjustment(QWidget* parent = nullptr);
    ~frmAdjustment() override;

    static constexpr int DesignWidth = 9320; // twips
    static constexpr int DesignHeight = 7900;

    ItemGrid* itemGrid() const { return m_items; }
    widgets::Grid* storedItemGrid() const { return m_itemsStored; }
    // txt_fd_0 date (1, the remarks, is remarks()).
    QLineEdit* dateField() const { return m_date; }
    QPlainTextEdit* remarks() const { return m_remarks; }

    void addItem();
    void removeItem();
    void openProductFinder();

    bool holdsProduct(const QString& code) const override;
    bool putProduct(const masters::ProductChoice& product) override;

protected:
    QString table() const override { return QStringLiteral("TRANS_MASTER"); }
    std::optional<data::CodeSeries> series() const override;
    void clearRecord() override;
    bool validateSave() override;
    bool replaceChildRows() override;
    bool writeChildRows() override;
    void afterSave() override;
    void reportFailedSave(const forms::SaveFailure& failure) override;
    bool deleteChildRows() override;
    void reportFailedDelete(const forms::DeleteFailure& failure) override;
    bool loadChildRows(const QString& code) override;
    void openFinder() override;

private:
    void buildForm(const forms::EditorDeclaration& declaration);
    void applyChineseCaptions();
    void refuse(const QString& message, QWidget* focus = nullptr);

    QString m_type;
    QLabel* m_code;
    QLabel* m_typeLabel;
    QLabel* m_user;
    QLineEdit* m_date;
    QPlainTextEdit* m_remarks;
    QPushButton* m_itemButtons[2];
    ItemGrid* m_items;
    widgets::Grid* m_itemsStored;

    DocumentLines m_lines;  // the lines validateSave read, for the save's steps
    DocumentLines m_stored; // the stored lines a save took back
    QString m_failure;      // what the failing step had to say
};

} // namespace trading
