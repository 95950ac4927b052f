#pragma once

#include "trading/StockDocumentEditor.h"

namespace trading {

// Stock adjustments (AD): each line adds a signed quantity of a product to a warehouse. Saved
// and deleted in one transaction like a trading document, without party, prices or schedule;
// a save of a stored adjustment first takes back what its stored lines did.
class frmAdjustment : public StockDocumentEditor {
    Q_OBJECT
public:
    explicit frmAdjustment(QWidget* parent = nullptr);
    ~frmAdjustment() override;

    static constexpr int DesignWidth = 9320; // twips
    static constexpr int DesignHeight = 7900;

    // txt_fd_0 is dateField(), txt_fd_1 remarks().

protected:
    bool reportRefusedHeader() override;
    void openFinder() override;

private:
    void buildForm(const forms::EditorDeclaration& declaration);
};

} // namespace trading
