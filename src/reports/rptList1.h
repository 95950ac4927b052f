#pragma once

#include "printing/Report.h"
#include "reports/ReportParameters.h"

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
        QString partyType, type1, type2, partyCaption, title;
    };
    static Kind kindOf(const QString& reportId);

    // The laid-out statements of every party (or of one party), or a message for the user.
    static std::optional<printing::ReportDocument> build(const ReportParameters& parameters, QString* error,
                                                         const QString& party = {});
    static std::unique_ptr<printing::Report> definition(const ReportParameters& parameters,
                                                        const QString& party = {});
    static QString query(const QString& reportId, const QString& party = {});

    // The parties whose total amount due at the end of the month is not zero, with their names.
    struct Party {
        QString code, name;
    };
    static QList<Party> partiesWithBalance(const ReportParameters& parameters, QString* error);
};

} // namespace reports
