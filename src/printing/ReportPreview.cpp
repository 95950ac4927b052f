#include "printing/ReportPreview.h"

#include "printing/PageView.h"
#include "printing/ReportOutput.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace printing {

namespace {

const qreal Zooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

ReportPreview::ReportPreview(ReportDocument doc, MessageFn message, QWidget* parent)
    : QDialog(parent), m_doc(std::move(doc)), m_message(std::move(message)) {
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
    connect(m_last, &QPushButton::clicked, this, [this] { setPage(pageCount() - 1); });
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toReal()); });
    connect(print, &QPushButton::clicked, this, [this] { printDocument(); });
    connect(pdf, &QPushButton::clicked, this, [this] { savePdf(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    m_choosePdfPath = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"), QString(),
                                            QStringLiteral("PDF files (*.pdf)"));
    };
    m_printerDialog = [this](QPrinter& printer) {
        printer.setFromTo(1, pageCount());
        QPrintDialog dialog(&printer, this);
        dialog.setMinMax(1, pageCount());
        return dialog.exec() == QDialog::Accepted;
    };

    resize(900, 1000);
    refresh();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::preview(ReportDocument doc, MessageFn message, QWidget* parent) {
    ReportPreview dialog(std::move(doc), std::move(message), parent);
    dialog.exec();
}

void ReportPreview::setPage(int page) {
    m_page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    refresh();
}

void ReportPreview::setZoom(qreal zoom) {
    m_zoom = std::clamp<qreal>(zoom, 0.1, 8.0);
    refresh();
}

void ReportPreview::refresh() {
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_page + 1).arg(pageCount()));
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
    m_view->show(m_page, m_zoom);
}

bool ReportPreview::savePdf() {
    QString path = m_choosePdfPath ? m_choosePdfPath() : QString();
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    QString error;
    if (!ReportOutput::writePdf(m_doc, path, &error)) {
        if (m_message)
            m_message(error);
        return false;
    }
    return true;
}

bool ReportPreview::printDocument() {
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
