#pragma once

#include "printing/ReportDocument.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;

namespace printing {

class PageView;

// The modal preview of a laid-out report: page navigation, zoom, printing through the system's
// print dialog and saving as PDF. Its title and icon are the report's. Failures are told
// through the message function the opener gives (the program's prompt service).
class ReportPreview : public QDialog {
    Q_OBJECT
public:
    using MessageFn = std::function<void(const QString&)>;

    ReportPreview(ReportDocument doc, MessageFn message, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Shows the report modally.
    static void preview(ReportDocument doc, MessageFn message, QWidget* parent = nullptr);

    int currentPage() const { return m_page; } // from 0
    int pageCount() const { return m_doc.pageCount(); }
    void setPage(int page);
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Fit { None, Width, Page };
    void refresh();
    void applyFit();
    void stepZoom(int direction);

    ReportDocument m_doc;
    MessageFn m_message;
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
