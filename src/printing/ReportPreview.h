#pragma once

#include "printing/ReportDocument.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QEventLoop;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace printing {

class BackgroundLayout;
class PageView;
class Report;

// The modal preview of a report: page navigation, zoom, printing through the system's print
// dialog and saving as PDF. Its title and icon are the report's. Failures are told through the
// message function the opener gives (the program's prompt service).
//
// Given a report instead of its pages, the preview lays it out in the background and shows the
// first page as soon as it is made; going to a page not made yet waits for that page only (with
// the hourglass), and the page count reads "n+" until the last page is known. Closing the
// window stops the layout. Print and Save as PDF wait for the last page, then use the pages
// shown.
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    using MessageFn = std::function<void(const QString&)>;

    ReportPreview(ReportDocument doc, MessageFn message, QWidget* parent = nullptr);
    // The report's rows must be read already (BackgroundLayout::readRows).
    ReportPreview(std::unique_ptr<Report> report, MessageFn message, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Shows the report modally.
    static void preview(ReportDocument doc, MessageFn message, QWidget* parent = nullptr);
    static void preview(std::unique_ptr<Report> report, MessageFn message, QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // from 0
    // The pages made so far: every page once complete.
    int pageCount() const { return m_doc.pageCount(); }
    // Every page is laid out (or the layout ended early with a failure, which was told).
    bool isComplete() const { return m_complete; }
    // Waits until the page (from 0) is laid out; false when the report has fewer pages.
    bool waitForPage(int page);
    // Waits for the last page.
    void waitForAll();
    // Goes to the page, waiting for it when it is still to come; beyond the last page, the last.
    void setPage(int page);
    void lastPage();
    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    const ReportDocument& document() const { return m_doc; }

    // Fit the page's width, or the whole page, into the window; kept as the window is resized.
    void fitWidth();
    void fitPage();
    // The next larger or smaller zoom step.
    void zoomIn();
    void zoomOut();

    // Save as PDF: asks for a path (the chooser seam, offered the proposal), writes the file,
    // tells a failure.
    bool savePdf();
    // The document's code or report's name and today's date, in the folder last saved to.
    QString proposedPdfPath() const;
    // Print: the print dialog (the dialog seam) configures a printer, then every page goes out.
    bool printDocument();

    // Seams for tests and for callers that choose differently: the file chooser returns an empty
    // path on cancel; the printer dialog returns false on cancel.
    void setPdfPathChooser(std::function<QString(const QString& proposed)> chooser) {
        m_choosePdfPath = std::move(chooser);
    }
    void setPrinterDialog(std::function<bool(QPrinter&)> dialog) { m_printerDialog = std::move(dialog); }

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Fit { None, Width, Page };
    void build();
    void addPage(const ReportPage& page);
    void layoutFinished(bool completed, const QString& error);
    void refresh();
    void refreshControls();
    void applyFit();
    void stepZoom(int direction);

    ReportDocument m_doc;
    MessageFn m_message;
    std::unique_ptr<BackgroundLayout> m_layout;
    bool m_complete = true;
    bool m_stopped = false; // closed before the last page
    QEventLoop* m_waiting = nullptr; // while a navigation waits for a page
    int m_waitFor = -1;
    int m_page = 0;
    qreal m_zoom = 1.0;
    Fit m_fit = Fit::None;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QPushButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
    std::function<QString(const QString&)> m_choosePdfPath;
    std::function<bool(QPrinter&)> m_printerDialog;
};

} // namespace printing
