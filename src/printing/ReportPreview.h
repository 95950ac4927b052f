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

    // Save as PDF: asks for a path (the chooser seam), writes the file, tells a failure.
    bool savePdf();
    // Print: the print dialog (the dialog seam) configures a printer, then every page goes out.
    bool printDocument();

    // Seams for tests and for callers that choose differently: the file chooser returns an empty
    // path on cancel; the printer dialog returns false on cancel.
    void setPdfPathChooser(std::function<QString()> chooser) { m_choosePdfPath = std::move(chooser); }
    void setPrinterDialog(std::function<bool(QPrinter&)> dialog) { m_printerDialog = std::move(dialog); }

private:
    void refresh();

    ReportDocument m_doc;
    MessageFn m_message;
    int m_page = 0;
    qreal m_zoom = 1.0;
    PageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QPushButton *m_first = nullptr, *m_previous = nullptr, *m_next = nullptr, *m_last = nullptr;
    std::function<QString()> m_choosePdfPath;
    std::function<bool(QPrinter&)> m_printerDialog;
};

} // namespace printing
