#pragma once

#include <QFont>
#include <QString>

namespace printing {

// The Ming face that stands in for the Chinese fonts the report layouts name ("新細明體",
// "細明體"); it also prints every Chinese character of a text set in a Latin face.
inline constexpr const char* MingFamily = "AR PL UMing TW";
// The Latin face of report text.
inline constexpr const char* LatinFamily = "DejaVu Sans";

// A report item's font, sized in points.
struct ReportFont {
    QString family = QString::fromLatin1(LatinFamily);
    qreal size = 9;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    static ReportFont sized(qreal points, bool bold = false) {
        ReportFont f;
        f.size = points;
        f.bold = bold;
        return f;
    }
    static ReportFont ming(qreal points, bool bold = false) {
        ReportFont f = sized(points, bold);
        f.family = QString::fromLatin1(MingFamily);
        return f;
    }

    // The QFont at the given point size, with the Ming face behind it for Chinese text and
    // without hinting, so widths measured once hold on every device. The Chinese font names
    // of the layouts map to the Ming face.
    QFont toFont(qreal pointSize) const;
};

} // namespace printing
