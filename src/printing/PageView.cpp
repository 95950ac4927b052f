/*
 * Paints one page of a ReportDocument at a zoom. show stores the page and zoom and resizes the
 * widget. paintEvent draws the page through PageRenderer; while a count is open, it draws a copy
 * passed through fillPageCount with that text, leaving the document untouched.
 */
#include "printing/PageView.h"

#include "printing/BackgroundLayout.h"
#include "printing/PageRenderer.h"

#include <QPainter>

namespace printing {

PageView::PageView(const ReportDocument& doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
    setObjectName(QStringLiteral("pageView"));
}

void PageView::show(int page, qreal zoom) {
    m_page = page;
    m_zoom = zoom;
    // sizeHint reads m_zoom, so the zoom is stored first; a 612-point page at zoom 1 on a 96 dpi
    // device is 816 pixels wide.
    setFixedSize(sizeHint());
    update();
}

void PageView::setOpenCount(const QString& text) {
    if (text == m_openCount)
        return;
    m_openCount = text;
    update();
}

QSize PageView::sizeHint() const {
    const QSizeF points = m_doc.pageSize();
    return QSize(int(points.width() * m_zoom * logicalDpiX() / 72.0 + 0.5),
                 int(points.height() * m_zoom * logicalDpiY() / 72.0 + 0.5));
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    PageRenderer::beginPoints(painter, m_zoom);
    if (m_openCount.isEmpty() || m_page < 0 || m_page >= m_doc.pageCount()) {
        PageRenderer::render(painter, m_doc, m_page);
        return;
    }
    ReportPage page = m_doc.pages.at(m_page);
    fillPageCount(page, m_openCount);
    PageRenderer::render(painter, page);
}

} // namespace printing
