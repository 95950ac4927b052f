#pragma once

#include "masters/PartyTarget.h"
#include "trading/CellMemory.h"
#include "trading/DocumentTotals.h"
#include "trading/DocumentPrintout.h"
#include "trading/DocumentTarget.h"
#include "trading/PartyControls.h"
#include "printing/ReportFailure.h"
#include "trading/StockDocumentEditor.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace printing {
struct ReportDocument;
}

namespace trading {

class ScheduleGrid;

// The one editor of the trading documents: quotation (QT), sales contract (SC), sales
// transaction (ST), sales return (SR), purchase list (PO), purchase transaction (PT) and purchase
// return (PR). The type is given when the window is made and decides the captions, whether a
// save or delete moves stock, whether the document has a payment schedule and how it prints.
//
// A save runs in one transaction: the header (with its stamp), the old lines taken back out of
// stock, the new lines written and posted, the schedule written keeping its payments. Anything
// refused rolls the whole save back, tells the user why, and leaves the typed document on screen.
class frmQuotation : public StockDocumentEditor, public masters::PartyTarget, public DocumentTarget {
    Q_OBJECT
public:
    explicit frmQuotation(documents::DocType type, QWidget* parent = nullptr);
    // The type as stored or named by a command; an unknown one opens a quotation.
    explicit frmQuotation(const QString& type, QWidget* parent = nullptr);
    ~frmQuotation() override;

    static constexpr int DesignWidth = 11850; // twips
    static constexpr int DesignHeight = 7800;

    QString documentType() const override { return typeCode(); }

    ScheduleGrid* payGrid() const { return m_pay; }
    // txt_fd_0 date, 1 reference, 3 shipment charge, 4 percent off (2 is remarks()).
    QLineEdit* field(int index) const;
    // cmb_fd_0 payment term, 1 payment method, 2 currency.
    QComboBox* list(int index) const { return index >= 0 && index < 3 ? m_lists[index] : nullptr; }
    QComboBox* attentionTo() const { return m_party.attention; }
    QTabWidget* tabs() const { return m_tabs; }

    // Line amounts, gross and net total from the lines, the percent off and the shipment charge.
    // False, with the reason in *error and nothing changed, when an amount would leave the range
    // of money.
    bool RecalcTotals(QString* error = nullptr);
    // The schedule's amounts from the net total; false as above.
    bool RecalcSchedule(QString* error = nullptr);

    // The commands of the schedule, as their buttons run them.
    void addPortion();
    void removePortion();
    void openPartyFinder();
    // The invoice of one schedule row (ST, SR, PT, PR).
    void printPortion(int row);
    void printRecord() override;

    // PartyTarget, DocumentTarget
    void putParty(const masters::PartyChoice& party) override;
    void takeAsNewDocument() override;

    // Shows a printout; the preview dialog unless a test replaces it.
    using PreviewHook = std::function<void(const printing::ReportDocument&)>;
    static void setPreviewHook(PreviewHook hook);

protected:
    void clearRecord() override;
    bool validateHeader() override;
    bool prepareLines(const DocumentLines& lines, QList<data::Money>* amounts) override;
    void fillDocument(documents::Document& document) const override;
    void afterSave() override;
    bool reportRefusedHeader() override;
    bool checkDelete() override;
    bool loadRecord(const QString& code) override;
    bool loadChildRows(const QString& code) override;
    QList<forms::ChildRows> shownChildRows() const override;
    QList<forms::ChildRows> storedChildRows(const QString& code) const override;
    QString fieldCaption(const QWidget* control) const override;
    void openFinder() override;
    void showLines() override;
    void linesEdited(LineEdit edit) override;

private:
    void buildForm(const forms::EditorDeclaration& declaration);
    void applyChineseCaptions();
    void onItemChanged(int col, int row);
    void onPayChanged(int col, int row);
    void onChargeChanged();
    void showPrintout(DocumentPrintout::Prepared printout);

    QLabel* m_title;
    QLabel* m_gross;
    QLabel* m_net;
    QLabel* m_printSeqNo;
    QLabel* m_noPayment;
    QLineEdit* m_reference = nullptr;      // txt_fd_1
    QLineEdit* m_shipmentCharge = nullptr; // txt_fd_3
    QLineEdit* m_percentOff = nullptr;     // txt_fd_4
    QComboBox* m_lists[3];
    QListWidget* m_rates;
    PartyControls m_party;
    QPushButton* m_partyButton;
    QPushButton* m_payButtons[2];
    QTabWidget* m_tabs;
    ScheduleGrid* m_pay;
    CellMemory m_itemMemory{{7, 8, 9}};
    CellMemory m_payMemory{{2}};

    DocumentTotals m_totals;     // the figures validateSave computed, for the save
    SchedulePortions m_portions; // the schedule it computed
};

} // namespace trading
