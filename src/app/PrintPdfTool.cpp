#include "app/PrintPdfTool.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "printing/ReportOutput.h"
#include "reports/ReportCatalogue.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRunner.h"
#include "settlement/rptReceipt.h"
#include "trading/rptInvoice.h"
#include "trading/rptQuotation.h"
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
    err << "quel: " << problem << "\n"
        << "Usage: quel --print-pdf rptQuotation CODE --out FILE\n"
           "       quel --print-pdf rptInvoice CODE PORTION --out FILE\n"
           "       quel --print-pdf rptReceipt CODE --out FILE\n"
           "       quel --print-pdf REPORT_ID [NAME=VALUE ...] --out FILE\n"
           "REPORT_ID is one of:";
    for (const reports::ReportEntry& e : reports::ReportCatalogue::entries())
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
    const bool document = report == QLatin1String("rptQuotation") || report == QLatin1String("rptInvoice") ||
                          report == QLatin1String("rptReceipt");
    if (!document && !reports::ReportCatalogue::find(report))
        return usage(err, QStringLiteral("'%1' is neither a printed document nor a report.").arg(report));
    if (document) {
        const int wanted = report == QLatin1String("rptInvoice") ? 2 : 1;
        if (words.size() != wanted)
            return usage(err, report == QLatin1String("rptInvoice")
                                  ? QStringLiteral("rptInvoice needs the document code and the portion.")
                                  : QStringLiteral("%1 needs the code.").arg(report));
    }

    data::ProgramValues& p = data::program();
    if (!dataFile.isEmpty())
        p.DataFilePath = QFileInfo(dataFile).absoluteFilePath();
    QString failure;
    if (!data::ConnectDatabase(&failure))
        return refuse(err, failure);
    readProfile();
    // Dates are typed as the main window reads them.
    const std::optional<QString> format = data::DateFormatOf(QLocale::system());
    if (!format)
        return refuse(err, QStringLiteral("Please Set Windows Date Format to be dd/MM/yyyy or MM/dd/yyyy."));
    p.DateFormat = *format;

    std::optional<printing::ReportDocument> doc;
    if (report == QLatin1String("rptQuotation")) {
        doc = trading::rptQuotation::build(words[0], &failure);
    } else if (report == QLatin1String("rptInvoice")) {
        doc = trading::rptInvoice::build(words[0], words[1], &failure);
    } else if (report == QLatin1String("rptReceipt")) {
        doc = settlement::rptReceipt::build(words[0], &failure);
    } else {
        const QString id = QString::fromLatin1(reports::ReportCatalogue::find(report)->id);
        reports::ReportParameters parameters = reports::ReportParameters::forReport(id);
        for (const QString& word : words) {
            const qsizetype eq = word.indexOf(u'=');
            if (eq <= 0)
                return usage(err, QStringLiteral("'%1' is not NAME=VALUE.").arg(word));
            if (!parameters.set(word.left(eq), word.mid(eq + 1), &failure))
                return refuse(err, failure);
        }
        doc = reports::ReportRunner::build(parameters, &failure);
    }
    if (!doc)
        return refuse(err, failure);
    if (!printing::ReportOutput::writePdf(*doc, outFile, &failure))
        return refuse(err, failure);
    out << "Wrote " << doc->pageCount() << (doc->pageCount() == 1 ? " page" : " pages") << " to " << outFile
        << "\n";
    out.flush();
    return 0;
}

} // namespace app
