#pragma once

#include "reports/ReportScreen.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace reports {

// The parameter screen of the sales and purchase reports: the month and year of the monthly
// statements and the balance report, the period of the product summaries, and the period,
// category, top or least and count of the statistics.
class frmRpt01 : public ReportScreen {
    Q_OBJECT
public:
    explicit frmRpt01(const QString& reportId, QWidget* parent = nullptr);

    ReportParameters parameters() const override;
    void showParameters(const ReportParameters& parameters) override;

    // Monthly statements only: one PDF per party with a balance into a folder the user
    // chooses, with a progress dialog that can be cancelled. The number of files written.
    int savePartyPdfs();
    // The folder chooser (an empty path cancels); tests preset it.
    void setFolderChooser(std::function<QString()> chooser) { m_chooseFolder = std::move(chooser); }

private:
    void applyChinese();

    ReportParameters m_lists; // the category lists the combo boxes were filled from
    QComboBox* m_monthL1 = nullptr;
    QLineEdit* m_yearL1 = nullptr;
    QRadioButton* m_optL2[2] = {};
    QLineEdit *m_fromL2 = nullptr, *m_toL2 = nullptr;
    QLineEdit *m_fromL5 = nullptr, *m_toL5 = nullptr;
    QComboBox* m_catL5 = nullptr;
    QListWidget* m_catCodeL5 = nullptr;
    QRadioButton* m_optL5[2] = {};
    QLineEdit* m_countL5 = nullptr;
    QLabel* m_soldPurchased = nullptr;
    QComboBox* m_monthL8 = nullptr;
    QLineEdit* m_yearL8 = nullptr;
    std::function<QString()> m_chooseFolder;
};

} // namespace reports
