#pragma once

#include "printing/LineShaper.h"
#include "printing/ReportDocument.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QPageLayout>
#include <QRawFont>

#include <memory>
#include <vector>

class QIODevice;

namespace printing {

class PdfFont;
class Deflater;

// Writes laid-out pages to a PDF as they come: one content stream per page, text as text in
// the faces it was set in (embedded with only the glyphs used), lines and frames as strokes.
// A page is drawn as Qt's PDF engine draws it through PageRenderer, number for number, so the
// file looks the same; only what the engine spends on each page (compressing it at its
// default level, a painter state per item) is left out.
class PdfWriter {
public:
    explicit PdfWriter(QIODevice* out);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    bool begin(const QString& title, const QString& creator, const QPageLayout& layout);
    bool page(const ReportPage& page);
    // The faces, the page tree and the cross-reference table; false when the device failed.
    bool finish();

private:
    struct Run {
        int font = -1;
        qreal pixelSize = 0;
        // Drawn slanted, or twice side by side, where the face has no italic or bold of its own.
        bool slanted = false;
        qreal emboldened = 0; // the second drawing's offset; 0: drawn once
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    struct Shaped : LineShaper::Measures {
        QList<Run> runs;
    };
    struct Face {
        ReportFont face;
        QFont font;
        std::unique_ptr<LineShaper> shaper;
        QHash<QString, Shaped> shaped; // lines that had to be laid out
        qreal underlineOffset = 0; // below the baseline
        qreal lineWidth = 0;       // of an underline
    };

    // A text item as drawn. Items repeated from page to page (captions, the company's address)
    // are drawn once and their drawing copied: each named item keeps its last drawing, which
    // serves again when the item comes back the same.
    struct DrawnKey {
        const Face* face = nullptr;
        int alignment = 0;
        bool clip = false;
        QRectF rect;
        QStringList lines;
        QList<QRectF> lineRects;
        bool operator==(const DrawnKey& other) const;
    };
    struct Drawn {
        DrawnKey key;
        QByteArray content;
        bool restarted = false; // see text()
    };

    Face& faceFor(const ReportFont& font);
    const Shaped& shape(Face& face, const QString& text);
    int fontFor(const QRawFont& raw);
    void glyphs(QByteArray& c, const Run& run, qreal left, qreal top, qreal startX);
    // Whether the text was clipped, which leaves the state the page started with.
    bool text(QByteArray& c, const DrawItem& item);
    bool drawText(QByteArray& c, Face& face, const DrawItem& item); // text(), not looked up

    int reserve();
    void beginObject(int id);
    void stream(int id, const QByteArray& data, const QByteArray& extra = {}, bool page = true);
    void write(const QByteArray& bytes);
    bool flush();

    QIODevice* m_out;
    std::unique_ptr<Deflater> m_pageDeflater; // fast, for the many page streams
    std::unique_ptr<Deflater> m_fontDeflater; // tighter, for the few font programs
    QByteArray m_buffer;
    qint64 m_written = 0;
    bool m_failed = false;
    std::vector<qint64> m_offsets; // by object number, from 1
    std::vector<int> m_pages;
    std::vector<std::unique_ptr<PdfFont>> m_fonts;
    // Font engines already matched to an entry of m_fonts; comparing engines is cheaper than
    // comparing names.
    std::vector<std::pair<QRawFont, int>> m_engines;
    std::vector<std::unique_ptr<Face>> m_faces;
    Face* m_lastFace = nullptr;
    Shaped m_composed; // the last line composed, which costs less to make again than to keep
    QHash<QString, Drawn> m_drawn; // by the item's name
    QByteArray m_prologue; // page size and device scale at the start of every page
    QByteArray m_points;   // the device-to-points scale of the painter's state
    QByteArray m_mediaBox;
    QString m_title;
    QString m_creator;
};

} // namespace printing
