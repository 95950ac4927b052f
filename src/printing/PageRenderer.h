#pragma once

#include "printing/ReportDocument.h"

class QPainter;

namespace printing {

// Draws a laid-out page. The painter's coordinates must be points from the page's top left
// (see beginPoints); fonts are sized for the painter's device so the text keeps its size.
class PageRenderer {
public:
    static void render(QPainter& painter, const ReportDocument& doc, int page);
    static void render(QPainter& painter, const ReportPage& page);
    // Scales the painter so that one unit is one point on its device, zoom times.
    static void beginPoints(QPainter& painter, qreal zoom = 1.0);
};

} // namespace printing
