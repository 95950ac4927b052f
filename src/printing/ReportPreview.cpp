/*
 * A modal dialog that shows a ReportDocument's pages through a PageView inside a scroll area, with
 * navigation buttons, a zoom box, keyboard shortcuts, printing and Save as PDF. It is built either
 * from finished pages or from a Report that a BackgroundLayout lays out. In the second case each
 * pageReady is appended to m_doc.pages by addPage, and finished arrives once through
 * layoutFinished. Going to a page not yet made runs a nested event loop, stored in m_waiting,
 * which addPage, layoutFinished or done quit. refresh syncs the zoom box and redraws the view;
 * refreshControls updates only the page label and the buttons.
 */
#include "printing/ReportPreview.h"

#include "printing/BackgroundLayout.h"
#include "printing/PageView.h"
#include "printing/Report.h"
#include "printing/ReportOutput.h"
#include "ui/BusyCursor.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QStandardPaths>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <limits>

namespace printing {

namespace {

// The steps must stay in ascending order: stepZoom scans them forwards and backwards. build
// selects index 2, the 1.0 step, to match m_zoom's starting value.
const qreal Zooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
// The zoom box's entries after the steps.
constexpr qreal FitWidthEntry = -1;
// Both fit entries are negative, so findData never mistakes them for a step, and the zoom box
// handler tells them apart from steps by sign.
constexpr qreal FitPageEntry = -2;

// Where Save as PDF proposes to save, for the rest of the session.
QString& lastPdfFolder() {
    // Initialised once, on first call, to the documents folder; savePdf replaces it with the
    // folder of each successful save.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

// What the page numbers show for the count while the last page is still to come.
const QString OpenCount(QChar(0x2026));

// With autoDefault off, a focused toolbar button does not become the dialog's default button, so
// Enter does not press it.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// From a finished document: m_layout stays null and m_complete keeps its default of true, so no
// navigation ever waits.
ReportPreview::ReportPreview(ReportDocument doc, MessageFn message, QWidget* parent)
    : QDialog(parent), m_doc(std::move(doc)), m_message(std::move(message)) {
    build();
}

// Starts with only the layout's header document. The connections are made before start so that
// every pageReady reaches addPage. The view shows OpenCount in place of the total until
// layoutFinished clears it.
ReportPreview::ReportPreview(std::unique_ptr<Report> report, MessageFn message, QWidget* parent)
    : QDialog(parent), m_message(std::move(message)),
      m_layout(std::make_unique<BackgroundLayout>(std::move(report))), m_complete(false) {
    m_doc = m_layout->header();
    build();
    m_view->setOpenCount(OpenCount);
    connect(m_layout.get(), &BackgroundLayout::pageReady, this,
            [this](const ReportPage& page, int) { addPage(page); });
    connect(m_layout.get(), &BackgroundLayout::finished, this, &ReportPreview::layoutFinished);
    m_layout->start();
}

void ReportPreview::build() {
    setObjectName(QStringLiteral("ReportPreview"));
    setWindowTitle(m_doc.title);
    if (!m_doc.icon.isNull())
        setWindowIcon(m_doc.icon);
    setModal(true);

    auto* bar = new QHBoxLayout;
    m_first = button(QStringLiteral("cmdFirstPage"), QStringLiteral("|<"), this);
    m_previous = button(QStringLiteral("cmdPreviousPage"), QStringLiteral("<"), this);
    m_next = button(QStringLiteral("cmdNextPage"), QStringLiteral(">"), this);
    m_last = button(QStringLiteral("cmdLastPage"), QStringLiteral(">|"), this);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    for (qreal z : Zooms)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(int(z * 100)), z);
    m_zoomBox->addItem(QStringLiteral("Fit Width"), FitWidthEntry);
    m_zoomBox->addItem(QStringLiteral("Fit Page"), FitPageEntry);
    // Selected before the zoom box is connected, so this initial choice runs no handler.
    m_zoomBox->setCurrentIndex(2);
    QPushButton* print = button(QStringLiteral("cmdPrint"), QStringLiteral("&Print..."), this);
    QPushButton* pdf = button(QStringLiteral("cmdSavePdf"), QStringLiteral("Save as P&DF..."), this);
    QPushButton* close = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"), this);
    for (QWidget* w : std::initializer_list<QWidget*>{m_first, m_previous, m_pageLabel, m_next, m_last})
        bar->addWidget(w);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addStretch();
    bar->addWidget(print);
    bar->addWidget(pdf);
    bar->addWidget(close);

    m_view = new PageView(m_doc, this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPage"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { setPage(0); });
    connect(m_previous, &QPushButton::clicked, this, [this] { setPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { setPage(m_page + 1); });
    connect(m_last, &QPushButton::clicked, this, [this] { lastPage(); });
    // A step equal to the current zoom is ignored; refresh blocks this signal when it syncs the
    // box itself.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        const qreal entry = m_zoomBox->itemData(index).toReal();
        if (entry == FitWidthEntry)
            fitWidth();
        else if (entry == FitPageEntry)
            fitPage();
        else if (entry > 0 && entry != m_zoom)
            setZoom(entry);
    });
    // The keys of every viewer, whichever control has the focus.
    const auto key = [this](const QKeySequence& sequence, auto slot) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { setPage(m_page + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { setPage(m_page - 1); });
    key(QKeySequence(Qt::Key_Home), [this] { setPage(0); });
    key(QKeySequence(Qt::Key_End), [this] { lastPage(); });
    key(QKeySequence::ZoomIn, [this] { zoomIn(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { zoomIn(); });
    key(QKeySequence::ZoomOut, [this] { zoomOut(); });
    connect(print, &QPushButton::clicked, this, [this] { printDocument(); });
    connect(pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_choosePdfPath = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), proposed,
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    // pageCount is read when the dialog opens; printDocument waits for all pages first, so the
    // range covers the whole report.
    m_printerDialog = [this](QPrinter& printer) {
        printer.setFromTo(1, pageCount());
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pageCount());
        return dialog.exec() == QDialog::Accepted;
    };

    resize(900, 1000);
    // refresh needs the zoom box, the view and the buttons, so it runs only after all of them
    // exist.
    refresh();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::preview(ReportDocument doc, MessageFn message, QWidget* parent) {
    // The dialog lives on the stack for the duration of exec; closing it goes through done, which
    // stops any layout before the destructor runs.
    ReportPreview dialog(std::move(doc), std::move(message), parent);
    dialog.exec();
}

void ReportPreview::preview(std::unique_ptr<Report> report, MessageFn message, QWidget* parent) {
    ReportPreview dialog(std::move(report), std::move(message), parent);
    dialog.exec();
}

// While a navigation waits, its loop is quit only once the awaited index exists: waiting for page
// 4 (from 0) ends when the fifth page arrives. It returns without redrawing because waitForPage
// refreshes the controls itself.
void ReportPreview::addPage(const ReportPage& page) {
    m_doc.pages << page;
    if (m_waiting) {
        if (m_waitFor < pageCount())
            m_waiting->quit();
        return;
    }
    // The page shown appears; for the others only the count moves on.
    if (pageCount() == m_page + 1)
        refresh();
    else
        refreshControls();
}

// Runs once the layout ends, completed or not. The final total is written into every page's count
// placeholder. Any waiting loop is quit, so a wait for a page beyond the end returns false. An
// error is told only when the layout did not complete and the message is non-empty.
void ReportPreview::layoutFinished(bool completed, const QString& error) {
    m_complete = true;
    const QString count = QString::number(pageCount());
    for (ReportPage& page : m_doc.pages)
        fillPageCount(page, count);
    m_view->setOpenCount({});
    if (m_waiting)
        m_waiting->quit();
    refresh();
    if (!completed && !error.isEmpty() && m_message)
        m_message(error);
}

// Refuses, without blocking, when no more pages can come or a wait is already running, so waits
// never nest. The loop excludes user input but still delivers pageReady and finished.
bool ReportPreview::waitForPage(int page) {
    if (page < pageCount())
        return true;
    if (m_complete || m_stopped || m_waiting)
        return false;
    // Only the pages' arrival is awaited: the user's keys and clicks wait with the hourglass.
    ui::BusyCursor busy;
    QEventLoop loop;
    m_waiting = &loop;
    m_waitFor = page;
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    m_waiting = nullptr;
    refreshControls();
    return page < pageCount();
}

void ReportPreview::waitForAll() {
    // No page index reaches INT_MAX, so only layoutFinished or done end this wait.
    waitForPage(std::numeric_limits<int>::max());
}

void ReportPreview::setPage(int page) {
    if (page >= pageCount())
        waitForPage(page);
    // The max(0, …) keeps the clamp range valid when there are no pages. Asking for page 7 of 5
    // lands on page 4 (from 0).
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    refresh();
}

void ReportPreview::lastPage() {
    waitForAll();
    // After waitForAll the count is final, or is whatever was made before the window closed.
    setPage(pageCount() - 1);
}

void ReportPreview::done(int result) {
    // Closing the window ends the layout: nobody will see the pages still to come.
    if (m_layout && !m_complete) {
        // m_stopped stops later waits and drops the "+" from the count. The loop is quit before
        // the layout is stopped so a pending navigation returns.
        m_stopped = true;
        if (m_waiting)
            m_waiting->quit();
        m_layout->stop();
    }
    QDialog::done(result);
}

void ReportPreview::setZoom(qreal zoom) {
    // An explicit zoom leaves fit mode, so resizing the window no longer changes it.
    m_fit = Fit::None;
    // Values outside 10%–800% are clamped: 10 becomes 8.0.
    m_zoom = std::clamp<qreal>(zoom, 0.1, 8.0);
    refresh();
}

void ReportPreview::fitWidth() {
    m_fit = Fit::Width;
    applyFit();
}

void ReportPreview::fitPage() {
    m_fit = Fit::Page;
    applyFit();
}

// Converts the page's points to pixels at 100% (points × dpi / 72), then divides the available
// room by that. Example: a 600-point page at 96 dpi is 800 px wide; a 904 px viewport less 4 is
// 900, less a 20 px scroll bar is 880, giving zoom 1.1. Fit Page also takes the height ratio if
// smaller, and reserves no bar because the whole page fits.
void ReportPreview::applyFit() {
    const QSizeF points = m_doc.pageSize();
    if (m_fit == Fit::None || points.isEmpty())
        return;
    // The page at 100% against the room the scroll area leaves; the bar takes room when needed.
    const qreal width = points.width() * m_view->logicalDpiX() / 72.0;
    const qreal height = points.height() * m_view->logicalDpiY() / 72.0;
    const QSize room = m_scroll->viewport()->size() - QSize(4, 4);
    const int bar = m_scroll->verticalScrollBar()->sizeHint().width();
    qreal zoom = (room.width() - (m_fit == Fit::Width ? bar : 0)) / width;
    if (m_fit == Fit::Page)
        zoom = std::min(zoom, room.height() / height);
    m_zoom = std::clamp<qreal>(zoom, 0.1, 8.0);
    refresh();
}

void ReportPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Fit modes recompute after each resize; with Fit::None applyFit returns at once.
    applyFit();
}

void ReportPreview::zoomIn() {
    stepZoom(1);
}

void ReportPreview::zoomOut() {
    stepZoom(-1);
}

void ReportPreview::stepZoom(int direction) {
    qreal next = m_zoom;
    if (direction > 0) {
        for (qreal z : Zooms)
            if (z > m_zoom + 0.001) {
                next = z;
                break;
            }
    } else {
        for (auto z = std::rbegin(Zooms); z != std::rend(Zooms); ++z)
            if (*z < m_zoom - 0.001) {
                next = *z;
                break;
            }
    }
    setZoom(next);
}

// Uses the subject, or the title when there is none. Each run of path separators, wildcard
// characters or whitespace becomes a single underscore, so "Stock: Main" becomes "Stock_Main". A
// name left empty becomes "Report". Today's date is then appended.
QString ReportPreview::proposedPdfPath() const {
    static const QRegularExpression unsafe(QStringLiteral(R"([\\/:*?"<>|\s]+)"));
    QString name = (m_doc.subject.isEmpty() ? m_doc.title : m_doc.subject).trimmed();
    name.replace(unsafe, QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("Report");
    name += u'-' + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".pdf");
    return QDir(lastPdfFolder()).filePath(name);
}

// When m_zoom is not a step (after a fit, or a clamp), findData finds nothing and the box keeps
// its previous entry. The signal blocker stops the box's handler from applying the entry again.
void ReportPreview::refresh() {
    // The box shows the step, or the fit, in use without acting on it again.
    const qreal entry = m_fit == Fit::Width ? FitWidthEntry : m_fit == Fit::Page ? FitPageEntry : m_zoom;
    const int index = m_zoomBox->findData(entry);
    if (index >= 0 && index != m_zoomBox->currentIndex()) {
        const QSignalBlocker quiet(m_zoomBox);
        m_zoomBox->setCurrentIndex(index);
    }
    refreshControls();
    m_view->show(m_page, m_zoom);
}

void ReportPreview::refreshControls() {
    // While more pages may come the label reads like "Page 3 of 12+", and Next and Last stay
    // enabled even on the last page made so far.
    const bool more = !m_complete && !m_stopped;
    const QString count = more ? QStringLiteral("%1+").arg(pageCount()) : QString::number(pageCount());
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(count));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(more || m_page + 1 < pageCount());
    m_last->setEnabled(more || m_page + 1 < pageCount());
}

// Returns false with nothing written when there is no chooser or the user cancels. The folder is
// remembered only after a successful write.
bool ReportPreview::savePdf() {
    QString path = m_choosePdfPath ? m_choosePdfPath(proposedPdfPath()) : QString();
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    // The pages are being made already: the file takes them once the last one is there.
    waitForAll();
    QString error;
    if (!ReportOutput::writePdf(m_doc, path, &error)) {
        if (m_message)
            m_message(error);
        return false;
    }
    lastPdfFolder() = QFileInfo(path).absolutePath();
    return true;
}

// Waits before opening the dialog so its page range is complete. The document name is the report's
// title.
bool ReportPreview::printDocument() {
    // The print dialog offers the range of every page.
    waitForAll();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_doc.title);
    if (!m_printerDialog || !m_printerDialog(printer))
        return false;
    QString error;
    if (!ReportOutput::print(m_doc, printer, &error)) {
        if (m_message)
            m_message(error);
        return false;
    }
    return true;
}

} // namespace printing
