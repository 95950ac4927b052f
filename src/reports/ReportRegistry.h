#pragma once

#include "printing/Report.h"
#include "printing/ReportFailure.h"
#include "reports/ReportParameters.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace reports {

class ReportScreen;

// A report checked and ready to lay out: its definition with its query or its rows.
using Prepared = printing::ReportResult<std::unique_ptr<printing::Report>>;

// One report the program offers: its id (what CurrentType carries), group, button captions, the
// parameter screen and panel that serve it, and what prepares it from valid parameters.
struct ReportEntry {
    const char* id;
    const char* group;   // "SALES_REPORTS", "PURCHASE_REPORTS" or "INVENTORY_REPORTS"
    const char* english; // the button caption
    const char* chinese;
    ReportScreen* (*screen)(const QString& id, QWidget* parent);
    const char* panel; // the parameter panel's objectName
    Prepared (*prepare)(const ReportParameters& parameters);
    bool statement; // one statement per party: the bulk statements may write it
};

// A printed document the command line can write: its name, what it needs and what builds it.
struct PrintoutEntry {
    const char* name;
    QStringList arguments; // what each argument is, for the usage line
    printing::ReportResult<printing::ReportDocument> (*build)(const QStringList& arguments);
};

// Every report and printout, and the one way each of them is run: for the report menu, the
// parameter screens and the command line alike.
class ReportRegistry {
public:
    static const QList<ReportEntry>& entries();
    // The entry of an id, ignoring case; nullptr for an unknown id.
    static const ReportEntry* find(const QString& id);
    // The entries of one group, in button order.
    static QList<ReportEntry> group(const QString& group);
    // The report's own name, as the parameter screen's caption shows it.
    static QString screenCaption(const QString& id, bool chinese);
    // The parameter screen of a report; nullptr for an unknown id.
    static ReportScreen* openScreen(const QString& id, QWidget* parent = nullptr);

    static const QList<PrintoutEntry>& printouts();
    static const PrintoutEntry* findPrintout(const QString& name);

    // The report of parameters.reportId checked and prepared: an unknown report, invalid
    // parameters (naming the field) or a refused preparation give a failure instead.
    static Prepared prepare(const ReportParameters& parameters);
    // The same report laid out into pages, for the preview.
    static printing::ReportResult<printing::ReportDocument> build(const ReportParameters& parameters);
    // The same report streamed into a PDF file page by page; the number of pages written.
    static printing::ReportResult<int> writePdf(const ReportParameters& parameters, const QString& path);

    // Writes the monthly statement of every party with a balance into folder, one PDF each
    // named after the party's code. progress(done, total) is called before each party and may
    // answer false to stop. The number of files written.
    using Progress = std::function<bool(int done, int total)>;
    static printing::ReportResult<int> writeStatements(const ReportParameters& parameters, const QString& folder,
                                                       const Progress& progress, QStringList* written = nullptr);
    // The file a party's statement goes to: its code with only safe characters.
    static QString statementFileName(const ReportParameters& parameters, const QString& partyCode);
};

} // namespace reports
