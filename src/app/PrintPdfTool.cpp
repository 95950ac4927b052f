#include "app/PrintPdfTool.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "data/Settings.h"
#include "printing/ReportOutput.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRegistry.h"
#include "ui/Messages.h"

#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace app {

namespace {

const QLatin1String PrintPdf("--print-pdf");
const QLatin1String Out("--out");
const QLatin1String Data("--data");

int usage(QTextStream& err, const QString& problem) {
    err << "quel: " << problem << "\n";
    const char* lead = "Usage: ";
    for (const reports::PrintoutEntry& e : reports::ReportRegistry::printouts()) {
        err << lead << "quel --print-pdf " << e.name << ' ' << e.arguments.join(u' ') << " --out FILE\n";
        lead = "       ";
    }
    err << lead << "quel --print-pdf REPORT_ID [NAME=VALUE ...] --out FILE\n"
        << "REPORT_ID is one of:";
    for (const reports::ReportEntry& e : reports::ReportRegistry::entries())
        err << ' ' << e.id;
    err << "\n";
    err.flush();
    return 2;
}

int refuse(QTextStream& err, const QString& message) {
    err << message << "\n";
    err.flush();
    return 1;
}

// What the login reads before any window opens: the language and the company profile.
void readProfile() {
    data::ProgramValues& p = data::program();
    p.Language = data::GetParam(QStringLiteral("LANGUAGE"));
    p.CorpName = data::GetParam(QStringLiteral("CORP_NAME"));
    p.CorpAddr1 = data::GetParam(QStringLiteral("CORP_ADDR1"));
    p.CorpAddr2 = data::GetParam(QStringLiteral("CORP_ADDR2"));
    p.CorpAddr3 = data::GetParam(QStringLiteral("CORP_ADDR3"));
    p.CorpTel = data::GetParam(QStringLiteral("CORP_TEL"));
    p.CorpFax = data::GetParam(QStringLiteral("CORP_FAX"));
    ui::fsb_Message();
}

} // namespace

bool isPrintPdfCommand(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.first() == PrintPdf;
}

int runPrintPdf(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runPrintPdf(arguments, out, err);
}

int runPrintPdf(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList words;
    QString outFile, dataFile;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments[i];
        if (arg == Out || arg == Data) {
            if (i + 1 >= arguments.size())
                return usage(err, QStringLiteral("%1 needs a file name.").arg(arg));
            (arg == Out ? outFile : dataFile) = arguments[++i];
        } else {
            words << arg;
        }
    }
    if (words.isEmpty())
        return usage(err, QStringLiteral("--print-pdf needs a report."));
    if (outFile.isEmpty())
        return usage(err, QStringLiteral("--print-pdf needs --out FILE."));

    const QString report = words.takeFirst();
    const reports::PrintoutEntry* printout = reports::ReportRegistry::findPrintout(report);
    const reports::ReportEntry* entry = reports::ReportRegistry::find(report);
    if (!printout && !entry)
        return usage(err, QStringLiteral("'%1' is neither a printed document nor a report.").arg(report));
    if (printout && words.size() != printout->arguments.size())
        return usage(err, printout->arguments.size() == 2
                              ? QStringLiteral("%1 needs the document code and the portion.").arg(report)
                              : QStringLiteral("%1 needs the code.").arg(report));

    data::ProgramValues& p = data::program();
    if (!dataFile.isEmpty())
        p.DataFilePath = data::AbsoluteLocation(dataFile);
    QString failure;
    if (!data::ConnectDatabase(&failure))
        return refuse(err, failure);
    readProfile();
    // Dates are typed as the main window reads them.
    const std::optional<QString> format = data::DateFormatOf(QLocale::system());
    if (!format)
        return refuse(err, QStringLiteral("Please Set Windows Date Format to be dd/MM/yyyy or MM/dd/yyyy."));
    p.DateFormat = *format;

    int pages = 0;
    if (printout) {
        // A printed document is a page or two: laid out whole, so that one without lines is
        // refused before any file is written.
        printing::ReportResult<printing::ReportDocument> doc = printout->build(words);
        if (!doc)
            return refuse(err, doc.message());
        if (!printing::ReportOutput::writePdf(*doc, outFile, &failure))
            return refuse(err, failure);
        pages = doc->pageCount();
    } else {
        const QString id = QString::fromLatin1(entry->id);
        reports::ReportParameters parameters = reports::ReportParameters::forReport(id);
        for (const QString& word : words) {
            const qsizetype eq = word.indexOf(u'=');
            if (eq <= 0)
                return usage(err, QStringLiteral("'%1' is not NAME=VALUE.").arg(word));
            if (!parameters.set(word.left(eq), word.mid(eq + 1), &failure))
                return refuse(err, failure);
        }
        // A report of any length goes to the file page by page.
        const printing::ReportResult<int> written = reports::ReportRegistry::writePdf(parameters, outFile);
        if (!written)
            return refuse(err, written.message());
        pages = *written;
    }
    out << "Wrote " << pages << (pages == 1 ? " page" : " pages") << " to " << outFile << "\n";
    out.flush();
    return 0;
}

} // namespace app
