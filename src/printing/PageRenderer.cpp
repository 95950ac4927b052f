#include "printing/PageRenderer.h"

#include <QPaintDevice>
#include <QPainter>

#include <vector>

namespace printing {

namespace {

bool sameFace(const ReportFont& a, const ReportFont& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.family == b.family;
}

// The face's QFont for the device: built once, as building one resolves its families anew.
const QFont& deviceFont(const ReportFont& face, qreal dpi) {
    struct Made {
        ReportFont face;
        qreal dpi;
        QFont font;
    };
    static std::vector<Made> made;
    for (const Made& m : made)
        if (m.dpi == dpi && sameFace(m.face, face))
            return m.font;
    if (made.size() > 64)
        made.clear();
    made.push_back({face, dpi, face.toFont(face.size * 72.0 / dpi)});
    return made.back().font;
}

} // namespace

void PageRenderer::beginPoints(QPainter& painter, qreal zoom) {
    const QPaintDevice* device = painter.device();
    painter.scale(zoom * device->logicalDpiX() / 72.0, zoom * device->logicalDpiY() / 72.0);
}

void PageRenderer::render(QPainter& painter, const ReportDocument& doc, int page) {
    if (page < 0 || page >= doc.pages.size())
        return;
    render(painter, doc.pages.at(page));
}

void PageRenderer::render(QPainter& painter, const ReportPage& page) {
    const qreal dpi = painter.device()->logicalDpiY();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Setting a font costs more than drawing a short text: a page repeats a few faces, so the
    // painter's font changes only when the face does.
    const ReportFont* lastFont = nullptr;
    bool blackPen = false;
    for (const DrawItem& item : page.items) {
        switch (item.kind) {
        case DrawItem::Kind::Line:
            painter.setPen(QPen(Qt::black, item.lineWidth));
            blackPen = false;
            painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
            break;
        case DrawItem::Kind::Box:
            painter.setPen(QPen(Qt::black, item.lineWidth));
            blackPen = false;
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(item.rect);
            break;
        case DrawItem::Kind::Text: {
            if (!lastFont || !sameFace(*lastFont, item.font)) {
                // The font's size follows the device; the painter's scale then makes it points.
                painter.setFont(deviceFont(item.font, dpi));
                lastFont = &item.font;
            }
            if (!blackPen) {
                painter.setPen(Qt::black);
                blackPen = true;
            }
            // Layout cut every line to its box; only text that may still reach out is clipped.
            if (item.clip) {
                painter.save();
                painter.setClipRect(item.rect.adjusted(-0.5, -0.5, 0.5, 0.5), Qt::IntersectClip);
            }
            const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
            for (int i = 0; i < item.lines.size() && i < item.lineRects.size(); ++i)
                painter.drawText(item.lineRects.at(i),
                                 int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), item.lines.at(i));
            if (item.clip)
                painter.restore();
            break;
        }
        }
    }
    painter.restore();
}

} // namespace printing
