/*
 * Sends a report out of the program as a PDF file or to a printer. The private PdfPages sink opens
 * a save file in begin and draws each page it is handed, either with the program's own PdfWriter
 * or with Qt's PDF engine through a painter. It then either commits, which finishes the writer and
 * lets the save file replace the target, or cancels, which discards the temporary file. Calls must
 * come in that order: begin, page for each index from zero, then commit or cancel. Printing paints
 * the chosen page range through the same PageRenderer.
 */
#include "printing/ReportOutput.h"

#include "printing/PageRenderer.h"
#include "printing/PdfWriter.h"
#include "printing/Report.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

#include <memory>

namespace printing {

namespace {

// Draws each page it is handed into a PDF file beside the target, which replaces the target
// only once every page is written.
class PdfPages : public PageSink {
public:
    PdfPages(const QString& path, PdfEngine engine) : m_path(path), m_file(path), m_engine(engine) {}
    ~PdfPages() override {
        if (m_painter.isActive())
            m_painter.end();
    }

    // Errors are recorded in m_error for commit to report rather than thrown. The document's
    // subject is the PDF title, with the report title used when the subject is empty.
    bool begin(const ReportDocument& doc, int) override {
        if (!m_file.open(QIODevice::WriteOnly)) {
            m_error = QStringLiteral("The PDF file %1 cannot be written: %2").arg(m_path, m_file.errorString());
            return false;
        }
        if (m_engine == PdfEngine::Qt)
            return beginQt(doc);
        m_writer = std::make_unique<PdfWriter>(&m_file);
        if (!m_writer->begin(doc.subject.isEmpty() ? doc.title : doc.subject, QStringLiteral("Quelmara"),
                             doc.layout))
            return fail();
        return true;
    }
    // Index zero draws on the page the painter opened in beginQt, and each later index asks Qt for
    // a new page first. Saving and restoring keeps the point scaling set by beginPoints from
    // compounding from one page to the next.
    bool page(ReportPage&& page, int index) override {
        if (m_engine == PdfEngine::Qt) {
            if (index > 0)
                m_qt->newPage();
            m_painter.save();
            PageRenderer::beginPoints(m_painter);
            PageRenderer::render(m_painter, page);
            m_painter.restore();
            ++m_pages;
            return true;
        }
        if (!m_writer->page(page))
            return fail();
        ++m_pages;
        return true;
    }
    // An error recorded by begin or page wins, and the save file is left uncommitted so the target
    // keeps its old contents. The painter is ended and the QPdfWriter released before the file is
    // committed, so Qt's engine has flushed its output into the file first.
    bool commit(QString* error) {
        if (!m_error.isEmpty()) {
            if (error)
                *error = m_error;
            return false;
        }
        if (m_painter.isActive())
            m_painter.end();
        m_qt.reset();
        // Qt's engine has nothing left to finish once its painter has ended; the own engine counts
        // as finished only if its writer exists and its finish succeeds.
        const bool finished = m_engine == PdfEngine::Qt || (m_writer && m_writer->finish());
        m_writer.reset();
        // A write error on the save file blocks the commit even when the writer finished.
        if (!finished || m_file.error() != QFileDevice::NoError || !m_file.commit()) {
            if (error)
                *error = QStringLiteral("The PDF file %1 cannot be written: %2").arg(m_path, m_file.errorString());
            return false;
        }
        return true;
    }
    // Tears down in the same order as commit, then discards the temporary file instead of
    // committing it.
    void cancel() {
        if (m_painter.isActive())
            m_painter.end();
        m_qt.reset();
        m_writer.reset();
        m_file.cancelWriting();
    }
    const QString& error() const { return m_error; }
    int pages() const { return m_pages; }

private:
    bool beginQt(const ReportDocument& doc) {
        m_qt = std::make_unique<QPdfWriter>(&m_file);
        m_qt->setTitle(doc.subject.isEmpty() ? doc.title : doc.subject);
        m_qt->setCreator(QStringLiteral("Quelmara"));
        // The page model holds the margins itself: paint from the paper's corner.
        QPageLayout layout = doc.layout;
        layout.setMinimumMargins(QMarginsF());
        layout.setMargins(QMarginsF());
        m_qt->setPageLayout(layout);
        // The save file is cancelled here because commit returns early on m_error and never
        // reaches it.
        if (!m_painter.begin(m_qt.get())) {
            m_file.cancelWriting();
            m_error = QStringLiteral("The PDF file %1 cannot be written.").arg(QFileInfo(m_path).fileName());
            return false;
        }
        return true;
    }
    bool fail() {
        m_error = QStringLiteral("The PDF file %1 cannot be written: %2").arg(m_path, m_file.errorString());
        m_file.cancelWriting();
        return false;
    }

    QString m_path;
    QSaveFile m_file;
    PdfEngine m_engine;
    std::unique_ptr<PdfWriter> m_writer;
    std::unique_ptr<QPdfWriter> m_qt;
    QPainter m_painter;
    QString m_error;
    int m_pages = 0;
};

} // namespace

// A failed begin still goes through commit, which reports the recorded error. Page results are not
// checked in the loop: a failing own-engine page sets m_error, and commit then refuses. Each page
// is copied because page takes it by rvalue.
bool ReportOutput::writePdf(const ReportDocument& doc, const QString& path, QString* error, PdfEngine engine) {
    PdfPages out(path, engine);
    if (!out.begin(doc, doc.pageCount()))
        return out.commit(error);
    for (int p = 0; p < doc.pageCount(); ++p)
        out.page(ReportPage(doc.pages.at(p)), p);
    return out.commit(error);
}

// Only the failure's engine text reaches the caller in this form.
bool ReportOutput::writePdf(Report& report, const QString& path, QString* error, int* pages) {
    const ReportResult<int> written = streamPdf(report, path);
    if (!written) {
        if (error)
            *error = written.failure().engine;
        return false;
    }
    if (pages)
        *pages = *written;
    return true;
}

// report.run drives the layout straight into the sink. On failure the sink is cancelled so no
// partial file replaces the target, and a recorded sink error tells a write failure apart from a
// refused query.
ReportResult<int> ReportOutput::streamPdf(Report& report, const QString& path) {
    using Reason = ReportFailure::Reason;
    PdfPages out(path, PdfEngine::Own);
    QString failure;
    if (!report.run(out, &failure)) {
        out.cancel();
        // The writer stops the layout when the file fails; otherwise the query was refused.
        if (out.error().isEmpty())
            return ReportFailure{Reason::ReportRefused, path, {}, failure};
        return ReportFailure{Reason::WriteFailed, path, {}, out.error()};
    }
    if (!out.commit(&failure))
        return ReportFailure{Reason::WriteFailed, path, {}, failure};
    return out.pages();
}

bool ReportOutput::print(const ReportDocument& doc, QPrinter& printer, QString* error) {
    // Paint from the paper's corner: the page model holds the margins. A printer may refuse
    // zero margins in a layout, so only the paper and its orientation are set.
    printer.setFullPage(true);
    printer.setPageSize(doc.layout.pageSize());
    printer.setPageOrientation(doc.layout.orientation());
    if (printer.docName().isEmpty())
        printer.setDocName(doc.title);
    // The whole document is printed unless a page range with a positive start is chosen. For
    // example, with 10 pages, from 3 and to 0: first is 3 and last stays 10, while to 20 is
    // clamped to 10.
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
        // Stops at the first page after which the printer reports an error or an abort.
        if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
            break;
    }
    const bool failed =
        printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted;
    painter.end();
    // failed is taken before painter.end, and the state is checked again after it, so an error
    // raised while ending the painter also counts.
    if (failed || printer.printerState() == QPrinter::Error) {
        if (error)
            *error = QStringLiteral("Printing failed: the printer reported an error.");
        return false;
    }
    return true;
}

} // namespace printing
