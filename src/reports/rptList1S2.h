#pragma once

#include "documents/DocType.h"
#include "printing/Report.h"

#include <QDate>
#include <memory>

namespace reports {

// A party's statement lines of the month: date, line reference (document-portion), remark and
// amount, with a hidden sub-total.
class rptList1S2 {
public:
    // The lines of one party, or of every party when party is empty, ordered by COM_CODE.
    static std::shared_ptr<printing::Report> definition();
    static QString query(const QString& party, const QDate& firstDay, const QDate& lastDay,
                         documents::DocType type1, documents::DocType type2);
};

} // namespace reports
