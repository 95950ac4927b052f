#include "printing/ReportOutput.h"

#include "printing/PageRenderer.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace printing {

namespace {

QPageLayout fullPage(const ReportDocument& doc) {
    // The page model holds the margins itself: paint from the paper's corner.
    QPageLayout layout = doc.layout;
    layout.setMinimumMargins(QMarginsF());
    layout.setMargins(QMarginsF());
    return layout;
}

} // namespace

bool ReportOutput::writePdf(const ReportDocument& doc, const QString& path, QString* error) {
    const QString shown = QFileInfo(path).fileName();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("The PDF file %1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(doc.subject.isEmpty() ? doc.title : doc.subject);
        writer.setCreator(QStringLiteral("Quelmara"));
        writer.setPageLayout(fullPage(doc));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            if (error)
                *error = QStringLiteral("The PDF file %1 cannot be written.").arg(shown);
            return false;
        }
        for (int p = 0; p < doc.pageCount(); ++p) {
            if (p > 0)
                writer.newPage();
            painter.save();
            PageRenderer::beginPoints(painter);
            PageRenderer::render(painter, doc, p);
            painter.restore();
        }
        painter.end();
    }
    if (file.error() != QFileDevice::NoError || !file.commit()) {
        if (error)
            *error = QStringLiteral("The PDF file %1 cannot be written: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool ReportOutput::print(const ReportDocument& doc, QPrinter& printer, QString* error) {
    // Paint from the paper's corner: the page model holds the margins. A printer may refuse
    // zero margins in a layout, so only the paper and its orientation are set.
    printer.setFullPage(true);
    printer.setPageSize(doc.layout.pageSize());
    printer.setPageOrientation(doc.layout.orientation());
    if (printer.docName().isEmpty())
        printer.setDocName(doc.title);
    int first = 1, last = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::max(1, printer.fromPage());
        last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    for (int p = first; p <= last; ++p) {
        if (p > first && !printer.newPage())
            break;
        painter.save();
        PageRenderer::beginPoints(painter);
        PageRenderer::render(painter, doc, p - 1);
        painter.restore();
        if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
            break;
    }
    const bool failed =
        printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted;
    painter.end();
    if (failed || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("Printing failed: the printer reported an error.");
        return false;
    }
    return true;
}

} // namespace printing
