#pragma once

#include "printing/ReportDocument.h"
#include "reports/ReportParameters.h"

#include <QString>
#include <functional>
#include <optional>

namespace reports {

// Runs the report a parameter screen (or the command line) asks for.
class ReportRunner {
public:
    // The laid-out report of parameters.reportId, or a message for the user: invalid
    // parameters (naming the field), an unknown report, a query the database refused.
    static std::optional<printing::ReportDocument> build(const ReportParameters& parameters, QString* error);

    // Writes the monthly statement of every party with a balance into folder, one PDF each
    // named after the party's code. progress(done, total) is called before each party and may
    // answer false to stop. The number of files written; -1 with a message on failure.
    using Progress = std::function<bool(int done, int total)>;
    static int writeStatements(const ReportParameters& parameters, const QString& folder,
                               const Progress& progress, QString* error, QStringList* written = nullptr);
    // The file a party's statement goes to: its code with only safe characters.
    static QString statementFileName(const ReportParameters& parameters, const QString& partyCode);

private:
    static std::optional<printing::ReportDocument> buildReport(const ReportParameters& parameters,
                                                               QString* error);
};

} // namespace reports
