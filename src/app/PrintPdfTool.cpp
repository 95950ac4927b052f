/*
 * Implements --print-pdf, which writes either a printed document or a report to a PDF. A printed
 * document is a registry printout taking a fixed number of positional words; a report is a
 * registry entry taking NAME=VALUE words. The constructor builds one usage form per printout plus
 * one generic report form, and lists every report id in the help. run() checks the command line
 * first. It then opens the data, reads the profile and messages and sets the date format, and only
 * then builds the output. Any failure after the command-line checks returns Refused, with no file
 * written.
 */
#include "app/PrintPdfTool.h"

#include "data/Convert.h"
#include "data/Profile.h"
#include "data/ProgramValues.h"
#include "printing/ReportOutput.h"
#include "reports/ReportParameters.h"
#include "reports/ReportRegistry.h"
#include "ui/Messages.h"

#include <QLocale>
#include <QTextStream>

namespace app {

namespace {

const QString Out = QStringLiteral("--out");

} // namespace

PrintPdfTool::PrintPdfTool() {
    name = QStringLiteral("--print-pdf");
    // Each printout adds a usage line of its name and its argument names, so the help follows the
    // registry.
    for (const reports::PrintoutEntry& e : reports::ReportRegistry::printouts())
        forms << QString::fromLatin1(e.name) + u' ' + e.arguments.join(u' ');
    forms << QStringLiteral("REPORT_ID [NAME=VALUE ...]");
    summary = QStringLiteral("writes a printed document or a report to a PDF file; no window opens and no "
                             "display is needed");
    QStringList ids;
    for (const reports::ReportEntry& e : reports::ReportRegistry::entries())
        ids << QString::fromLatin1(e.id);
    description
        << QStringLiteral(
               "A report is named by its id (%1), followed by controls of its parameter screen as "
               "NAME=VALUE, each value as a user would type or pick it: a month by name, a date in the "
               "system's date format, a list item by its text (cmbCatDescL5=Lamps) or a hidden list by "
               "its code (lstCatCodeL5=0001), an option group by the chosen option's index (optL2=1 for "
               "By Product). Controls not named keep the screen's defaults.")
               .arg(ids.join(QStringLiteral(", ")))
        << QStringLiteral(
               "The language and company profile are read from the data file as at login. A parameter "
               "the screen would refuse prints the screen's message on standard error, exits with 1 and "
               "writes no file; a wrong command line exits with 2.");
    // Prepended so --out comes first, ahead of any option the base constructor already added.
    // Being marked required changes only the usage line, which is why run() checks for --out
    // itself.
    options.prepend(Option{Out, QStringLiteral("FILE"), QStringLiteral("a file name"),
                           QStringLiteral("the PDF file to write"), true});
    // Makes main() start a GUI application, which brings the fonts that page layout needs.
    laysOutPages = true;
}

int PrintPdfTool::run(const Arguments& arguments, QTextStream& out, QTextStream& err) const {
    QStringList words = arguments.words;
    if (words.isEmpty())
        return usage(err, QStringLiteral("--print-pdf needs a report."));
    if (!arguments.has(Out))
        return usage(err, QStringLiteral("--print-pdf needs --out FILE."));
    const QString file = arguments.value(Out);
    const QString report = words.takeFirst();
    const reports::PrintoutEntry* printout = reports::ReportRegistry::findPrintout(report);
    // A name is looked up in both registries. If both match, the printout path is taken, because
    // every later branch tests printout first.
    const reports::ReportEntry* entry = reports::ReportRegistry::find(report);
    if (!printout && !entry)
        return usage(err, QStringLiteral("'%1' is neither a printed document nor a report.").arg(report));
    // A printout's word count must match its argument list exactly. A two-argument printout given
    // one word says it needs the document code and the portion.
    if (printout && words.size() != printout->arguments.size())
        return usage(err, printout->arguments.size() == 2
                              ? QStringLiteral("%1 needs the document code and the portion.").arg(report)
                              : QStringLiteral("%1 needs the code.").arg(report));
    if (!printout)
        for (const QString& word : words)
            if (word.indexOf(u'=') <= 0)
                return usage(err, QStringLiteral("'%1' is not NAME=VALUE.").arg(word));

    const OpenData open(arguments);
    // Opening the data comes only after the whole command line is accepted, so a command-line
    // error never touches the data file.
    if (!open.ok())
        return refuse(err, open.failure());
    data::ReadProfile();
    ui::fsb_Message();
    // Dates are typed as the main window reads them.
    const std::optional<QString> format = data::DateFormatOf(QLocale::system());
    if (!format)
        return refuse(err, QStringLiteral("Please Set Windows Date Format to be dd/MM/yyyy or MM/dd/yyyy."));
    data::program().DateFormat = *format;

    int pages = 0;
    if (printout) {
        // A printed document is a page or two: laid out whole, so that one without lines is
        // refused before any file is written.
        printing::ReportResult<printing::ReportDocument> doc = printout->build(words);
        if (!doc)
            return refuse(err, doc.message());
        QString failure;
        if (!printing::ReportOutput::writePdf(*doc, file, &failure))
            return refuse(err, failure);
        pages = doc->pageCount();
    } else {
        reports::ReportParameters parameters =
            reports::ReportParameters::forReport(QString::fromLatin1(entry->id));
        for (const QString& word : words) {
            // eq is at least 1 here because of the earlier check. The value may be empty: "optL2="
            // passes "" for optL2.
            const qsizetype eq = word.indexOf(u'=');
            QString failure;
            // Parameters are set one by one in command-line order. The first refused one stops the
            // run with the screen's own message.
            if (!parameters.set(word.left(eq), word.mid(eq + 1), &failure))
                return refuse(err, failure);
        }
        // A report of any length goes to the file page by page.
        const printing::ReportResult<int> written = reports::ReportRegistry::writePdf(parameters, file);
        if (!written)
            return refuse(err, written.message());
        pages = *written;
    }
    // Singular and plural differ: one page prints "Wrote 1 page", three print "Wrote 3 pages".
    out << "Wrote " << pages << (pages == 1 ? " page" : " pages") << " to " << file << "\n";
    out.flush();
    return Done;
}

} // namespace app
