/*
 * Produces one unwrapped line of glyphs and measures, either through QTextLayout or, for printable
 * ASCII, assembled from cached data. prepare records each character's glyph and widths, plus the
 * font, ascent, height and baseline they all share. pair lays out two-character strings on demand
 * to learn their spacing. shape chains these steps and falls back to laidOut when any check fails;
 * m_state, settled on the first shape call, picks the path.
 */
#include "printing/LineShaper.h"

#include <QGlyphRun>
#include <QTextLayout>

namespace printing {

LineShaper::LineShaper(const QFont& font, const QPaintDevice* device) : m_font(font), m_device(device) {}

LineShaper::~LineShaper() = default;

LineShaper::Line LineShaper::laidOut(const QString& text) const {
    // One line, laid out as the painter lays out a single-line text in a box.
    QTextLayout layout(text, m_font, const_cast<QPaintDevice*>(m_device));
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    Line out;
    if (line.isValid()) {
        // A width far beyond any report line, so this single line takes the whole text.
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (!line.isValid())
        return out;
    out.ascent = line.ascent();
    out.height = line.ascent() + line.descent();
    out.natural = line.naturalTextWidth();
    out.advance = line.horizontalAdvance();
    for (const QGlyphRun& run : line.glyphRuns())
        out.runs << Run{run.rawFont(), run.glyphIndexes(), run.positions()};
    return out;
}

bool LineShaper::prepare() {
    // Set before any check, so each early return leaves shape on the layout path for good; only
    // full success sets 1.
    m_state = -1;
    m_pairs = std::make_unique<std::array<Pair, Count * Count>>();
    for (char16_t c = First; c <= Last; ++c) {
        const Line alone = laidOut(QString(QChar(c)));
        // Every character in the face itself, one glyph each, on one baseline.
        if (alone.runs.size() != 1 || alone.runs[0].glyphs.size() != 1 || alone.runs[0].positions[0].x() != 0)
            return false;
        const Run& run = alone.runs[0];
        if (c == First) {
            m_raw = run.font;
            m_ascent = alone.ascent;
            m_height = alone.height;
            m_y = run.positions[0].y();
        } else if (!(run.font == m_raw) || alone.ascent != m_ascent || alone.height != m_height ||
                   run.positions[0].y() != m_y) {
            return false;
        }
        m_glyph[c - First] = run.glyphs[0];
        m_advance[c - First] = alone.advance;
        m_natural[c - First] = alone.natural;
    }
    m_state = 1;
    return true;
}

const LineShaper::Pair& LineShaper::pair(char16_t a, char16_t b) {
    // Both characters must lie within First..Last, which shape checks before calling.
    Pair& p = (*m_pairs)[(a - First) * Count + (b - First)];
    if (!p.known) {
        p.known = true;
        const Line two = laidOut(QString(QChar(a)) + QChar(b));
        // A pair is plain only if it comes out as the face's own two glyphs, in order, on the
        // shared baseline with the first at x 0. A ligature or a fallback font fails it, and step
        // then includes any kerning between the two.
        p.plain = two.runs.size() == 1 && two.runs[0].font == m_raw && two.runs[0].glyphs.size() == 2 &&
                  two.runs[0].glyphs[0] == m_glyph[a - First] && two.runs[0].glyphs[1] == m_glyph[b - First] &&
                  two.runs[0].positions[0] == QPointF(0, m_y) && two.runs[0].positions[1].y() == m_y;
        if (p.plain)
            p.step = two.runs[0].positions[1].x();
    }
    return p;
}

LineShaper::Line LineShaper::shape(const QString& text) {
    if (m_state == 0)
        prepare();
    const qsizetype n = text.size();
    if (m_state < 0 || n == 0)
        return laidOut(text);
    for (const QChar c : text)
        if (c.unicode() < First || c.unicode() > Last)
            return laidOut(text);
    Run run{m_raw, QList<quint32>(n), QList<QPointF>(n)};
    qreal x = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        run.glyphs[i] = m_glyph[c - First];
        run.positions[i] = QPointF(x, m_y);
        // Each x is the sum of the steps before it, so in "AVA" the last A sits at step(A,V) +
        // step(V,A); one pair that is not plain sends the whole text to laidOut.
        if (i + 1 < n) {
            const Pair& p = pair(c, text[i + 1].unicode());
            if (!p.plain)
                return laidOut(text);
            x += p.step;
        }
    }
    const char16_t last = text[n - 1].unicode();
    Line out;
    out.ascent = m_ascent;
    out.height = m_height;
    // The last character's solo widths end the line, as no pair follows it.
    out.advance = x + m_advance[last - First];
    out.natural = x + m_natural[last - First];
    out.runs << std::move(run);
    out.composed = true;
    return out;
}

} // namespace printing
