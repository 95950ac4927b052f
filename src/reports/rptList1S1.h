#pragma once

#include "documents/DocType.h"
#include "printing/Report.h"

#include <QDate>
#include <memory>

namespace reports {

// The balance a party brings forward into its monthly statement: one line "Previous Balance"
// with the sum of its statement lines dated before the month; nothing when there are none.
class rptList1S1 {
public:
    // The balances of one party, or of every party when party is empty, by COM_CODE.
    static std::shared_ptr<printing::Report> definition();
    static QString query(const QString& party, const QDate& firstDay, documents::DocType type1,
                         documents::DocType type2);
};

} // namespace reports
