#pragma once

#include "reports/ReportScreen.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace reports {

// The parameter screen of the inventory reports: warehouse and category of the inventory
// detail, category of the re-order alert, period of the product movement.
class frmRpt03 : public ReportScreen {
    Q_OBJECT
public:
    explicit frmRpt03(const QString& reportId, QWidget* parent = nullptr);

    ReportParameters parameters() const override;
    void showParameters(const ReportParameters& parameters) override;

private:
    ReportParameters m_lists;
    QComboBox *m_warInv1 = nullptr, *m_catInv1 = nullptr, *m_catInv2 = nullptr;
    QListWidget *m_warCodeInv1 = nullptr, *m_catCodeInv1 = nullptr, *m_catCodeInv2 = nullptr;
    QLineEdit *m_fromInv3 = nullptr, *m_toInv3 = nullptr;
};

} // namespace reports
