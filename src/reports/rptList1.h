#pragma once

#include "documents/DocType.h"
#include "printing/Report.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRegistry.h"

#include <QDate>
#include <memory>
#include <optional>

namespace reports {

// The monthly statement of customers or vendors: one statement per party, with the letterhead,
// the party's address, the balance brought forward, the month's lines and the total amount due.
class rptList1 {
public:
    // The statement types of a report id: party type, the two document types, the party caption
    // and the window title.
    struct Kind {
        QString partyType;
        documents::DocType type1, type2;
        QString partyCaption, title;
    };
    static Kind kindOf(const QString& reportId);

    // The statements of every party (or of one party) ready to lay out, from valid parameters.
    static Prepared prepare(const ReportParameters& parameters, const QString& party = {});
    static QString query(const QString& reportId, const QString& party = {});

    // The parties whose total amount due at the end of the month is not zero, with their names.
    struct Party {
        QString code, name;
    };
    static printing::ReportResult<QList<Party>> partiesWithBalance(const ReportParameters& parameters);
};

} // namespace reports
