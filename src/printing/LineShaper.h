#pragma once

#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>

#include <array>
#include <memory>

class QPaintDevice;

namespace printing {

// Shapes single lines of text in one face exactly as QTextLayout sets a single-line text in a
// box: the glyphs, where each one goes, and the line's measures. Plain ASCII, the bulk of a
// long report's names and figures, is put together from the face's glyphs and the distance
// between each pair of characters as QTextLayout sets them, which gives the same numbers at a
// fraction of the cost; any other text, or a pair the face joins into one glyph, is laid out.
class LineShaper {
public:
    struct Run {
        QRawFont font;
        QList<quint32> glyphs;
        QList<QPointF> positions;
    };
    struct Measures {
        qreal ascent = 0;
        qreal height = 0;  // ascent and descent
        qreal natural = 0; // the text's width
        qreal advance = 0; // the same with trailing spaces
    };
    struct Line : Measures {
        QList<Run> runs;
        bool composed = false; // put together without a layout
    };

    LineShaper(const QFont& font, const QPaintDevice* device);
    ~LineShaper();
    LineShaper(const LineShaper&) = delete;
    LineShaper& operator=(const LineShaper&) = delete;

    Line shape(const QString& text);
    // The same through QTextLayout, always.
    Line laidOut(const QString& text) const;

private:
    static constexpr char16_t First = 0x20, Last = 0x7e;
    static constexpr int Count = Last - First + 1;
    struct Pair {
        bool known = false;
        bool plain = false; // two glyphs, the face's own for each character
        qreal step = 0;     // from the first glyph's position to the second's
    };

    bool prepare();
    const Pair& pair(char16_t a, char16_t b);

    QFont m_font;
    const QPaintDevice* m_device;
    int m_state = 0; // 0 not prepared, 1 plain text composed, -1 always laid out
    QRawFont m_raw;
    qreal m_ascent = 0, m_height = 0, m_y = 0;
    std::array<quint32, Count> m_glyph{};
    std::array<qreal, Count> m_advance{}; // a character alone: its width
    std::array<qreal, Count> m_natural{}; // and the width QTextLayout gives it as natural
    std::unique_ptr<std::array<Pair, Count * Count>> m_pairs;
};

} // namespace printing
