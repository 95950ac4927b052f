#pragma once

#include "forms/RecordEditor.h"
#include "masters/PartyTarget.h"
#include "masters/ProductLineTarget.h"
#include "trading/CellMemory.h"
#include "trading/DocumentLine.h"
#include "trading/DocumentTarget.h"
#include "trading/DocumentTotals.h"
#include "trading/PaymentSchedule.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace printing {
struct ReportDocument;
}

namespace trading {

class ItemGrid;
class ScheduleGrid;

// The one editor of the trading documents: quotation (QT), sales contract (SC), sales
// transaction (ST), sales return (SR), purchase list (PO), purchase transaction (PT) and purchase
// return (PR). The type is given when the window is made and decides the captions, whether a
// save or delete moves stock, whether the document has a payment schedule and how it prints.
//
// A save runs in one transaction: the header (with its stamp), the old lines taken back out of
// stock, the new lines written and posted, the schedule written keeping its payments. Anything
// refused rolls the whole save back, tells the user why, and leaves the typed document on screen.
class frmQuotation : public forms::RecordEditor,
                     public masters::PartyTarget,
                     public masters::ProductLineTarget,
                     public DocumentTarget {
    Q_OBJECT
public:
    explicit frmQuotation(const QString& type, QWidget* parent = nullptr);
    ~frmQuotation() override;

    static constexpr int DesignWidth = 11850; // twips
    static constexpr int DesignHeight = 7800;

    QString documentType() const override { return m_type; }

    ItemGrid* itemGrid() const { return m_items; }
    widgets::Grid* storedItemGrid() const { return m_itemsStored; }
    ScheduleGrid* payGrid() const { return m_pay; }
    // txt_fd_0 date, 1 reference, 3 shipment charge, 4 percent off (2 is remarks()).
    QLineEdit* field(int index) const;
    QPlainTextEdit* remarks() const { return m_remarks; }
    // cmb_fd_0 payment term, 1 payment method, 2 currency.
    QComboBox* list(int index) const { return index >= 0 && index < 3 ? m_lists[index] : nullptr; }
    QComboBox* attentionTo() const { return m_attention; }
    QTabWidget* tabs() const { return m_tabs; }

    // Line amounts, gross and net total from the lines, the percent off and the shipment charge.
    // False, with the reason in *error and nothing changed, when an amount would leave the range
    // of money.
    bool RecalcTotals(QString* error = nullptr);
    // The schedule's amounts from the net total; false as above.
    bool RecalcSchedule(QString* error = nullptr);

    // The commands of the lines and the schedule, as their buttons run them.
    void addItem();
    void removeItem();
    void addPortion();
    void removePortion();
    void openPartyFinder();
    void openProductFinder();
    // The invoice of one schedule row (ST, SR, PT, PR).
    void printPortion(int row);
    void printRecord() override;

    // PartyTarget, ProductLineTarget, DocumentTarget
    void putParty(const masters::PartyChoice& party) override;
    bool holdsProduct(const QString& code) const override;
    bool putProduct(const masters::ProductChoice& product) override;
    void takeAsNewDocument() override;

    // Shows a printout; the preview dialog unless a test replaces it.
    using PreviewHook = std::function<void(const printing::ReportDocument&)>;
    static void setPreviewHook(PreviewHook hook);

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
    bool loadRecord(const QString& code) override;
    bool loadChildRows(const QString& code) override;
    void openFinder() override;

private:
    void buildForm(const forms::EditorDeclaration& declaration);
    void applyChineseCaptions();
    void onItemChanged(int col, int row);
    void onPayChanged(int col, int row);
    void onChargeChanged();
    void refuse(const QString& message, QWidget* focus = nullptr);
    void proposeFreeCode();
    void showPrintout(const std::optional<printing::ReportDocument>& doc, const QString& error);

    QString m_type;
    QLabel* m_code;
    QLabel* m_title;
    QLabel* m_party;
    QLabel* m_partyNameE;
    QLabel* m_partyNameC;
    QLabel* m_user;
    QLabel* m_typeLabel;
    QLabel* m_gross;
    QLabel* m_net;
    QLabel* m_printSeqNo;
    QLabel* m_noPayment;
    QLineEdit* m_fields[5] = {}; // index 2 unused: remarks is a multi-line box
    QPlainTextEdit* m_remarks;
    QComboBox* m_lists[3];
    QListWidget* m_rates;
    QComboBox* m_attention;
    QPushButton* m_partyButton;
    QPushButton* m_itemButtons[2];
    QPushButton* m_payButtons[2];
    QTabWidget* m_tabs;
    ItemGrid* m_items;
    widgets::Grid* m_itemsStored;
    ScheduleGrid* m_pay;
    CellMemory m_itemMemory{{7, 8, 9}};
    CellMemory m_payMemory{{2}};

    // What validateSave prepared for the save's steps, and what the failing step had to say.
    struct PendingSave {
        DocumentLines lines;
        DocumentTotals totals;
        SchedulePortions portions;
        DocumentLines stored;
    };
    PendingSave m_pending;
    QString m_failure;
};

} // namespace trading
