#pragma once

#include "data/Money.h"
#include "documents/PaymentService.h"
#include "forms/RecordEditor.h"
#include "masters/PartyTarget.h"
#include "settlement/PortionTarget.h"
#include "trading/PartyControls.h"

#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace printing {
class ReportDocument;
}
namespace widgets {
class Grid;
}

namespace settlement {

// A sales payment ("SP") received from a customer or a purchase payment ("PP") made to a vendor:
// the header, and the schedule portions of the party's transactions that it settles, one per
// line of grdItem. Saving marks the listed portions paid by the payment at their line's position;
// saving again or deleting releases them first. The type is given when the window is made.
// The window maps its controls to a documents::Payment, whose service stores it; the lines and
// the total are the window's values, the grid and the total box show them.
class frmPayment : public forms::RecordEditor, public masters::PartyTarget, public PortionTarget {
    Q_OBJECT
public:
    explicit frmPayment(const QString& type, QWidget* parent = nullptr);

    static constexpr int DesignWidth = 11700; // twips
    static constexpr int DesignHeight = 7500;

    // Grid columns.
    enum Column { ColReference = 1, ColDate, ColRemark, ColAmount, ColCurrency, ColButton, ColRate };

    documents::DocType type() const { return m_type; }
    QString paymentType() const { return documents::code(m_type); }
    widgets::Grid* itemGrid() const { return m_grid; }
    QLineEdit* field(int index) const { return index == 0 ? m_date : index == 1 ? m_cheque : nullptr; }
    QPlainTextEdit* memo() const { return m_memo; }
    QComboBox* currencyList() const { return m_currency; }
    QListWidget* rateList() const { return m_rates; }
    QComboBox* attentionTo() const { return m_party.attention; }
    QString partyCode() const;
    QString totalText() const;
    // The payment as the window holds it now.
    documents::Payment payment() const;

    // What the window's buttons do, callable without a display.
    // cmdCom: the company finder for the payment's side.
    void chooseParty();
    // cmdItem(0) and cmdItem(1): refused with MsgSelectCustomer until a party is chosen.
    void addLine();
    void removeLine();
    // The "..." button of a line: the open-portion finder for that line.
    void chooseLine(int row);
    // The user picks a currency in cmb_fd(0).
    void chooseCurrency(int index);
    // Recomputes lblPmaTotal from the lines and the chosen currency; empty when it cannot be
    // computed (no currency, a rate of 0, an amount out of range).
    void recalcTotal();
    // Print Receipt (sales payments): the stored payment's receipt in the preview.
    void printRecord() override;

    void putParty(const masters::PartyChoice& party) override;
    QString portionParty() const override { return partyCode(); }
    bool putPortion(const PortionChoice& portion) override;

    // Shows the laid-out receipt instead of the preview window (tests); nullptr restores it.
    using ReceiptViewer = std::function<void(printing::ReportDocument&)>;
    static void setReceiptViewer(ReceiptViewer viewer);

protected:
    QString table() const override { return QStringLiteral("PAYMENT_MASTER"); }
    std::optional<data::CodeSeries> series() const override;
    void clearRecord() override;
    bool validateSave() override;
    std::optional<forms::SaveFailure> storeRecord() override;
    void reportFailedSave(const forms::SaveFailure& failure) override;
    std::optional<forms::DeleteFailure> removeRecord() override;
    bool loadRecord(const QString& code) override;
    bool loadChildRows(const QString& code) override;
    QList<forms::ChildRows> shownChildRows() const override;
    QList<forms::ChildRows> storedChildRows(const QString& code) const override;
    QString fieldCaption(const QWidget* control) const override;
    void openFinder() override;

private:
    void buildForm(const forms::EditorDeclaration& declaration);
    void fillCurrencies();
    void applyChineseCaptions();
    QStringList references() const;
    // The lines follow the grid's rows: a row the grid gained is an empty line, one it lost goes.
    void matchLinesToRows();
    void showLine(int row);
    // The rate listed with the chosen currency; nothing while none is chosen.
    std::optional<data::Money> chosenRate() const;
    // The rate the data file holds now for currency k of the lists; nothing when it is gone. A
    // stored currency no longer listed has the rate it was stored with.
    std::optional<data::Money> storedRate(int index) const;
    // Refuses a save with MsgSaveFailed and a line saying why.
    void refuse(const documents::PaymentFailure& failure);

    documents::DocType m_type;
    QList<documents::PaymentLine> m_lines; // one per grid row
    QLabel* m_code;
    QLineEdit* m_date;           // txt_fd_0
    QLineEdit* m_cheque;         // txt_fd_1
    QPlainTextEdit* m_memo;      // txt_fd_2
    QComboBox* m_currency;       // cmb_fd_0
    QListWidget* m_rates;        // lstCurRate
    QStringList m_currencyCodes; // parallel to both lists
    trading::PartyControls m_party;
    QLabel* m_user;
    QLabel* m_typeLabel;
    QLabel* m_total;
    QPushButton* m_partyButton;
    QPushButton* m_add;
    QPushButton* m_remove;
    widgets::Grid* m_grid;
    int m_lineRow = 0;       // the line whose finder is open
    QString m_failureDetail; // why the last save's lines or currency were refused
};

} // namespace settlement
