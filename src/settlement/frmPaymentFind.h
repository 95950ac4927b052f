#pragma once

#include "forms/FinderDialog.h"

class QLabel;
class QLineEdit;

namespace settlement {

// Finds stored payments of the opener's type by code range, date range and party code, and
// loads the chosen one into the payment editor (RecordLoader).
class frmPaymentFind : public forms::FinderDialog {
    Q_OBJECT
public:
    explicit frmPaymentFind(const QString& context);

    static constexpr int DesignWidth = 9600; // twips
    static constexpr int DesignHeight = 6000;

    // 0 code from, 1 code to, 2 date from, 3 date to, 4 party code.
    QLineEdit* findBox(int index) const { return index >= 0 && index < 5 ? m_boxes[index] : nullptr; }

    void search() override;
    void choose() override;
    // Empties the grid and the code and date-from boxes; the date-to and party boxes keep theirs.
    void clear();

    // The statement a search runs with these box texts for payments of the type.
    static QString searchSql(const QString& type, const QString& codeFrom, const QString& codeTo,
                             const QString& dateFrom, const QString& dateTo, const QString& party);

private:
    QLineEdit* m_boxes[5];
};

} // namespace settlement
