#include "printing/PageRenderer.h"

#include <QPaintDevice>
#include <QPainter>

namespace printing {

void PageRenderer::beginPoints(QPainter& painter, qreal zoom) {
    const QPaintDevice* device = painter.device();
    painter.scale(zoom * device->logicalDpiX() / 72.0, zoom * device->logicalDpiY() / 72.0);
}

void PageRenderer::render(QPainter& painter, const ReportDocument& doc, int page) {
    if (page < 0 || page >= doc.pages.size())
        return;
    const qreal dpi = painter.device()->logicalDpiY();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const DrawItem& item : doc.pages.at(page).items) {
        switch (item.kind) {
        case DrawItem::Kind::Line:
            painter.setPen(QPen(Qt::black, item.lineWidth));
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case DrawItem::Kind::Box:
            painter.setPen(QPen(Qt::black, item.lineWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case DrawItem::Kind::Text: {
            // The font's size follows the device; the painter's scale then makes it points.
            painter.setFont(item.font.toFont(item.font.size * 72.0 / dpi));
            painter.setPen(Qt::black);
            painter.save();
            // Nothing of a text is painted outside its box, whatever the device's metrics.
            painter.setClipRect(item.rect.adjusted(-0.5, -0.5, 0.5, 0.5), Qt::IntersectClip);
            const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
            for (int i = 0; i < item.lines.size() && i < item.lineRects.size(); ++i)
                painter.drawText(item.lineRects.at(i),
                                 int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), item.lines.at(i));
            painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

} // namespace printing
