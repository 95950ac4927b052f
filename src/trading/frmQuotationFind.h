#pragma once

#include "documents/DocType.h"
#include "forms/FinderDialog.h"
#include "trading/CodeDateRange.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace trading {

// Finds the documents of one type by code range, date range and the beginning of the party code,
// and hands the chosen one to the document editor, which loads it (RecordLoader). From the sales
// transaction and sales contract editors it can also search contracts and quotations: choosing
// one of those turns it into a new document of the editor's type (DocumentTarget).
class frmQuotationFind : public forms::FinderDialog {
    Q_OBJECT
public:
    explicit frmQuotationFind(const QString& editorType);

    static constexpr int DesignWidth = 9300; // twips
    static constexpr int DesignHeight = 5400;

    QString editorType() const { return context(); }
    QString searchType() const { return documents::code(m_searchType); }
    // 0 code from, 1 code to, 2 date from, 3 date to, 4 party code.
    QLineEdit* findBox(int index) const { return index == 4 ? m_party : m_range.box(index); }
    QRadioButton* option(int index) const { return index >= 0 && index < 3 ? m_options[index] : nullptr; }
    // Selects the option that searches this type, as a click on it does.
    void chooseSearchType(int option);

    void search() override;
    // Loads the active row's document into the editor, turning a quotation or contract into a
    // new document where the editor's type asks for it; then closes.
    void choose() override;
    void clear();

    // The statement a search runs. Every typed value is escaped; a date that is no date is left
    // out; dates are compared as the data file stores them, the last day whole.
    static QString searchSql(const QString& editorType, const QString& searchType, const QString& lowestCode,
                             const QString& highestCode, const QString& dateFrom, const QString& dateTo,
                             const QString& party);

private:
    documents::DocType m_editorType;
    documents::DocType m_searchType;
    CodeDateRange m_range;
    QLineEdit* m_party;
    QLabel* m_partyLabel;
    QRadioButton* m_options[3];
    QList<documents::DocType> m_optionTypes;
};

} // namespace trading
