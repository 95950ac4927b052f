#pragma once

#include "forms/FinderDialog.h"

class QPushButton;

namespace settlement {

// The open schedule portions of the payment's party: receivables of its sales transactions for
// a sales payment ("SP"), payables of its purchase transactions for a purchase payment ("PP").
// Listed at once when the finder opens; the chosen portion goes into the opener's line
// (PortionTarget).
class frmUnpaidFind : public forms::FinderDialog {
    Q_OBJECT
public:
    frmUnpaidFind(const QString& context, QWidget* parentForm);

    static constexpr int DesignWidth = 9600; // twips
    static constexpr int DesignHeight = 5400;

    QPushButton* selectButton() const { return m_select; }

    // Lists the open portions of the opener's party.
    void search() override;
    // Hands the active row to the opener; closes unless the opener refused it.
    void choose() override;

    // The statement that lists the party's open portions of the transactions the payment type
    // settles.
    static QString searchSql(const QString& paymentType, const QString& party);

private:
    QPushButton* m_select;
};

} // namespace settlement
