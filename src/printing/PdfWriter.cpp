/*
 * Writes a PDF one page at a time, keeping only what later objects need: byte offsets for the
 * cross-reference table, page object numbers, fonts and their used glyphs, and caches of shaped
 * lines and drawn text items. Objects 1 to 4 (info, catalogue, page tree, resources) are reserved
 * by begin() and written last by finish(), so each page can point at them first. Calls must run in
 * the order begin(), page() any number of times, then finish(). Text goes faceFor() → shape() →
 * fontFor(), which marks glyphs used in a PdfFont; finish() then writes each font's subset, widths
 * and Unicode map.
 */
#include "printing/PdfWriter.h"

#include "printing/PdfFont.h"

#include <QFontMetricsF>
#include <QIODevice>
#include <QImage>

#include <cmath>
#include <cstdio>
#include <libdeflate.h>

namespace printing {

// A compressor kept for the whole file: setting one up costs more than compressing a page.
class Deflater {
public:
    // A null compressor from libdeflate_alloc_compressor is allowed; compress() then returns empty
    // and the stream is written uncompressed.
    explicit Deflater(int level) : m_compressor(libdeflate_alloc_compressor(level)) {}
    ~Deflater() { libdeflate_free_compressor(m_compressor); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The zlib stream of data; empty when it cannot be made, which leaves the data as it is.
    QByteArray compress(const QByteArray& data) {
        if (!m_compressor)
            return {};
        // The bound is the worst-case output size, so a single compress call always has room.
        const size_t bound = libdeflate_zlib_compress_bound(m_compressor, size_t(data.size()));
        QByteArray out(qsizetype(bound), Qt::Uninitialized);
        const size_t size =
            libdeflate_zlib_compress(m_compressor, data.constData(), size_t(data.size()), out.data(), bound);
        // libdeflate returns 0 when the output does not fit; the empty result makes stream() write
        // the raw bytes with no filter.
        if (size == 0)
            return {};
        out.truncate(qsizetype(size));
        return out;
    }

private:
    libdeflate_compressor* m_compressor;
};

namespace {

// The device resolution Qt's PDF writer lays text out at: the fonts are sized for it, and the
// numbers of a page are those the painter would hand the engine.
constexpr int Resolution = 1200;

// Numbers as Qt's PDF engine prints them: nine digits, the rest cut off. Rendering the same
// numbers places every glyph and edge on the same fraction of a pixel. Trailing zeros, which
// change no value, are left out.
void number(QByteArray& out, qreal value) {
    // Room for a sign, ten integer digits, a point, fraction digits and the space. With nine
    // significant digits in all, the buffer is not exceeded.
    char buf[32];
    char* p = buf;
    if (value < 0) {
        *p++ = '-';
        value = -value;
    }
    unsigned int whole = static_cast<unsigned int>(value);
    const qreal frac = value - qreal(whole);
    // Truncates to nine fraction digits. Example: 12.5 gives whole 12 and ifrac 500000000.
    int ifrac = static_cast<int>(frac * 1000000000);
    // Floating-point rounding in the multiply can reach a full unit; it is carried into the whole
    // part.
    if (ifrac == 1000000000) {
        ++whole;
        ifrac = 0;
    }
    char digits[16];
    int n = 0;
    // Integer digits are collected least significant first, then written in reverse.
    while (whole) {
        digits[n++] = char('0' + whole % 10);
        whole /= 10;
    }
    // Each integer digit written uses one of the nine significant digits, so fact and ifrac each
    // drop a decimal place. For 12.5, fact ends at 1000000 and ifrac at 5000000.
    int fact = 100000000;
    if (n == 0) {
        *p++ = '0';
    } else {
        while (n) {
            *p++ = digits[--n];
            fact /= 10;
            ifrac /= 10;
        }
    }
    // Fraction digits stop as soon as the remainder is zero, so 12.5 prints as "12.5 " and 3.0
    // prints as "3 ".
    if (ifrac) {
        *p++ = '.';
        while (fact && ifrac) {
            *p++ = char('0' + ifrac / fact);
            ifrac %= fact;
            fact /= 10;
        }
    }
    *p++ = ' ';
    // Every number ends with a space, so operands and operators can be appended directly.
    out.append(buf, p - buf);
}

// A position as the text engine holds it: whole 64ths, the rest cut off.
qreal fixed(qreal v) {
    // Truncates toward zero. Example: 10.3 × 64 = 659.2 → 659 → 10.296875.
    return qreal(int(v * 64)) / 64;
}

// A 1×1 image whose dots per metre give about 1200 dots per inch (1200 / 0.0254 ≈ 47244). Font
// metrics and shaping measure against it. It is built once and shared by every face.
const QImage& layoutDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int perMetre = qRound(Resolution / 0.0254);
        image.setDotsPerMeterX(perMetre);
        image.setDotsPerMeterY(perMetre);
        return image;
    }();
    return device;
}

// Faces match only when all five fields are equal.
bool sameFace(const ReportFont& a, const ReportFont& b) {
    return a.size == b.size && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline &&
           a.family == b.family;
}

// A PDF text string in UTF-16BE hex with a byte-order mark. Example: "A" becomes <FEFF0041>.
QByteArray pdfString(const QString& text) {
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return out + '>';
}

// Appends a closed rectangle and sets it as the clip with the even-odd rule. The "n" ends the path
// without painting it.
void rectPath(QByteArray& c, const QRectF& r, qreal scale) {
    // The clip as the engine keeps it: the rectangle's corners on the device.
    const qreal x0 = r.left() * scale, y0 = r.top() * scale;
    const qreal x1 = (r.left() + r.width()) * scale, y1 = (r.top() + r.height()) * scale;
    number(c, x0), number(c, y0), c += "m\n";
    number(c, x1), number(c, y0), c += "l\n";
    number(c, x1), number(c, y1), c += "l\n";
    number(c, x0), number(c, y1), c += "l\n";
    number(c, x0), number(c, y0), c += "l\nh\nW* n\n";
}

} // namespace

// Page streams use level 1 because there are many of them; font programs use level 6.
PdfWriter::PdfWriter(QIODevice* out)
    : m_out(out), m_pageDeflater(std::make_unique<Deflater>(1)), m_fontDeflater(std::make_unique<Deflater>(6)) {}

PdfWriter::~PdfWriter() = default;

// Returns the new object's number, counting from 1. Its offset stays -1 until beginObject()
// records it.
int PdfWriter::reserve() {
    m_offsets.push_back(-1);
    return int(m_offsets.size());
}

// Output is buffered and handed to the device once it passes 256 KiB.
void PdfWriter::write(const QByteArray& bytes) {
    m_buffer += bytes;
    if (m_buffer.size() > 1 << 18)
        flush();
}

// After a failed write, nothing more reaches the device. m_written still counts the dropped bytes,
// so later offsets stay consistent, and every flush from then on returns false.
bool PdfWriter::flush() {
    if (!m_failed && !m_buffer.isEmpty() && m_out->write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_written += m_buffer.size();
    m_buffer.clear();
    return !m_failed;
}

// The offset is bytes already written plus bytes still buffered, which is where this object will
// begin in the file.
void PdfWriter::beginObject(int id) {
    m_offsets[id - 1] = m_written + m_buffer.size();
    write(QByteArray::number(id) + " 0 obj\n");
}

void PdfWriter::stream(int id, const QByteArray& data, const QByteArray& extra, bool page) {
    QByteArray body = (page ? m_pageDeflater : m_fontDeflater)->compress(data);
    QByteArray filter = " /Filter /FlateDecode";
    // Without compressed bytes, the data is written as it is and the FlateDecode filter is
    // dropped.
    if (body.isEmpty()) {
        body = data;
        filter.clear();
    }
    beginObject(id);
    write("<< /Length " + QByteArray::number(body.size()) + filter + extra + " >>\nstream\n");
    write(body);
    write("\nendstream\nendobj\n");
}

bool PdfWriter::begin(const QString& title, const QString& creator, const QPageLayout& layout) {
    m_title = title;
    m_creator = creator;
    // These must be the first four reservations; finish() writes them by the fixed numbers 1 to 4.
    for (int i = 0; i < 4; ++i)
        reserve(); // info, catalogue, page tree, resources
    // The media box is in points, from the full page with no margins.
    const QRect full = layout.fullRectPoints();
    m_mediaBox = "[0 0 " + QByteArray::number(full.width()) + ' ' + QByteArray::number(full.height()) + ']';
    // Opens every page. It scales device units (1/1200 inch) to points and flips y so it runs down
    // from the top edge. Example: for a page 842 points high, it is 0.06 0 0 -0.06 0 842 cm.
    m_prologue.clear();
    number(m_prologue, 72.0 / Resolution);
    m_prologue += "0 0 ";
    number(m_prologue, -72.0 / Resolution);
    m_prologue += "0 ";
    number(m_prologue, full.height());
    m_prologue += "cm\n";
    // Scales points back to device units. Inside a "q" it lets items be written in points, while
    // clips are written between the two scales in device units.
    m_points.clear();
    number(m_points, Resolution / 72.0);
    m_points += "0 0 ";
    number(m_points, Resolution / 72.0);
    m_points += "0 0 cm\n";
    // The second line's bytes above 127 tell readers the file holds binary data.
    write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    return flush();
}

// m_lastFace catches runs of items in the same face before the linear search over m_faces.
PdfWriter::Face& PdfWriter::faceFor(const ReportFont& font) {
    if (m_lastFace && sameFace(m_lastFace->face, font))
        return *m_lastFace;
    for (const auto& f : m_faces)
        if (sameFace(f->face, font))
            return *(m_lastFace = f.get());
    auto made = std::make_unique<Face>();
    made->face = font;
    made->font = font.toFont(font.size * 72.0 / Resolution);
    made->shaper = std::make_unique<LineShaper>(made->font, &layoutDevice());
    // Where the painter puts an underline: a whole unit below the face's own position, kept
    // inside the descent.
    const QFontMetricsF metrics(made->font, &layoutDevice());
    // Example: underlinePos 3.2 gives 4.5. With a descent of 4.8 this becomes min(4.5, 4.3) = 4.3.
    const qreal position = metrics.underlinePos();
    made->underlineOffset = std::ceil(position) + 0.5;
    if (position <= metrics.descent())
        made->underlineOffset = std::min(made->underlineOffset, metrics.descent() - 0.5);
    made->lineWidth = metrics.lineWidth();
    m_faces.push_back(std::move(made));
    return *(m_lastFace = m_faces.back().get());
}

// The engine list is checked first. Only a new engine falls back to isFace() over all PdfFonts,
// and only a face nobody matched gets a new PdfFont.
int PdfWriter::fontFor(const QRawFont& raw) {
    for (const auto& [engine, index] : m_engines)
        if (engine == raw)
            return index;
    int index = -1;
    for (int i = 0; i < int(m_fonts.size()) && index < 0; ++i)
        if (m_fonts[i]->isFace(raw))
            index = i;
    // The new font's object number is reserved now, so pages can name /F<n> before finish() writes
    // the font.
    if (index < 0) {
        m_fonts.push_back(std::make_unique<PdfFont>(raw, reserve()));
        index = int(m_fonts.size()) - 1;
    }
    // The engine list is capped by emptying it; later lookups fall back to isFace(), so no font is
    // duplicated.
    if (m_engines.size() >= 64)
        m_engines.clear();
    m_engines.emplace_back(raw, index);
    return index;
}

// Shapes a line once per face and reuses it. Each run's raw font becomes an index into m_fonts,
// and every glyph shown is marked used so finish() embeds it.
const PdfWriter::Shaped& PdfWriter::shape(Face& face, const QString& text) {
    auto found = face.shaped.constFind(text);
    if (found != face.shaped.constEnd())
        return *found;
    const LineShaper::Line line = face.shaper->shape(text);
    Shaped s;
    static_cast<LineShaper::Measures&>(s) = line;
    for (const LineShaper::Run& run : line.runs) {
        Run r;
        r.font = fontFor(run.font);
        r.pixelSize = run.font.pixelSize();
        r.glyphs = run.glyphs;
        r.positions = run.positions;
        PdfFont& font = *m_fonts[r.font];
        // Slant and double drawing are added only when Qt asked for italic or bold and the
        // embedded face does not already provide it.
        r.slanted = run.font.style() != QFont::StyleNormal && !font.italicFace();
        if (run.font.weight() >= QFont::Bold && !font.boldFace())
            r.emboldened = 0.5 * run.font.lineThickness();
        for (quint32 g : r.glyphs)
            font.use(g);
        s.runs << r;
    }
    // Composed lines are not cached. The returned reference to m_composed is valid only until the
    // next composed line is shaped.
    if (line.composed) {
        m_composed = std::move(s);
        return m_composed;
    }
    // The per-face cache is emptied once it grows past 2000 lines.
    if (face.shaped.size() > 2000)
        face.shaped.clear();
    return *face.shaped.insert(text, std::move(s));
}

// Each glyph is placed with a relative Td move from the previous one. startX is the starting
// point, so the second, emboldened pass lands startX to the left of the first.
void PdfWriter::glyphs(QByteArray& c, const Run& run, qreal left, qreal top, qreal startX) {
    qreal lastX = startX, lastY = 0;
    for (int g = 0; g < run.glyphs.size(); ++g) {
        qreal x = left + run.positions.at(g).x();
        const qreal y = top + run.positions.at(g).y();
        // The slanted text matrix also shifts the origin by .3 of the vertical travel. Adding .3 *
        // y cancels that, so each glyph's origin stays where it would be upright.
        if (run.slanted)
            x += .3 * y;
        // The text matrix has -1 for y, so a move down the page is a negative ty.
        number(c, x - lastX);
        number(c, lastY - y);
        static constexpr char digits[] = "0123456789ABCDEF";
        // Identity-H takes two-byte codes, so the glyph is written as four hex digits. Example:
        // glyph 0x1A3 becomes <01A3>.
        const unsigned glyph = run.glyphs.at(g) & 0xffff;
        const char shown[] = {'T', 'd', ' ', '<', digits[glyph >> 12], digits[(glyph >> 8) & 15],
                              digits[(glyph >> 4) & 15], digits[glyph & 15], '>', ' ', 'T', 'j', '\n'};
        c.append(shown, sizeof shown);
        lastX = x;
        lastY = y;
    }
}

bool PdfWriter::DrawnKey::operator==(const DrawnKey& other) const {
    // Exact, not QRectF's fuzzy equality: the digits written must be the same.
    const auto same = [](const QRectF& a, const QRectF& b) {
        return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
    };
    return face == other.face && alignment == other.alignment && clip == other.clip && same(rect, other.rect) &&
           lines == other.lines && lineRects.size() == other.lineRects.size() &&
           std::equal(lineRects.begin(), lineRects.end(), other.lineRects.begin(), same);
}

// Returns the cached bytes and flag when the item's name was last drawn with an equal key.
// Otherwise it draws the item and stores the result under that name. The cache is emptied at 1024
// names only when a new name arrives.
bool PdfWriter::text(QByteArray& c, const DrawItem& item) {
    Face& face = faceFor(item.font);
    DrawnKey key{&face, int(item.alignment), item.clip, item.rect, item.lines, item.lineRects};
    // One drawing per name: a report has few, and an item that changes from row to row costs
    // one comparison.
    if (m_drawn.size() >= 1024 && !m_drawn.contains(item.name))
        m_drawn.clear();
    Drawn& last = m_drawn[item.name];
    if (last.key == key) {
        c += last.content;
        return last.restarted;
    }
    const qsizetype start = c.size();
    last.restarted = drawText(c, face, item);
    last.content = c.sliced(start);
    last.key = std::move(key);
    return last.restarted;
}

// Each line is centred vertically in its rectangle and aligned horizontally. Whether the line
// needs a clip is decided from its natural width, but placement uses its advance.
bool PdfWriter::drawText(QByteArray& c, Face& face, const DrawItem& item) {
    bool restarted = false;
    const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    const qreal scale = Resolution / 72.0;
    for (int i = 0; i < item.lines.size() && i < item.lineRects.size(); ++i) {
        QString line = item.lines.at(i);
        // Only the text before the first U+009C is drawn.
        const qsizetype variant = line.indexOf(QChar(char16_t(0x9c)));
        if (variant >= 0)
            line.truncate(variant);
        // Line breaks inside a line are drawn as spaces.
        line.replace(u'\r', u' ').replace(u'\n', u' ');
        if (line.isEmpty())
            continue;
        const QRectF r = item.lineRects.at(i);
        const Shaped& s = shape(face, line);
        const qreal yoff = (r.height() - s.height) / 2;
        qreal xoff = 0;
        if (horizontal & Qt::AlignRight)
            xoff = r.width() - s.natural;
        else if (horizontal & Qt::AlignHCenter)
            xoff = (r.width() - s.natural) / 2;
        // A clip is needed only when the natural-width box would extend past the line's rectangle.
        const bool clipLine = !r.contains(QRectF(r.x() + xoff, r.y() + yoff, s.natural, s.height));
        xoff = 0;
        if (horizontal & Qt::AlignRight)
            xoff = r.width() - s.advance;
        else if (horizontal & Qt::AlignHCenter)
            xoff = (r.width() - s.advance) / 2;
        // Both offsets are cut to whole 64ths before drawing.
        const qreal left = fixed(r.x() + xoff), top = fixed(r.y() + yoff);

        // "Q q" returns to the page's base state, below m_points, so the clip rectangles are
        // written in device units. A new "q" with m_points then restores point coordinates for the
        // text.
        const bool clipped = item.clip || clipLine;
        if (clipped) {
            // Clips live on the device, outside the painter's scale, as the engine sets them.
            c += "Q\nq\n";
            // The item clip is widened by half a point on each side. Example: 10,20 100×12 becomes
            // 9.5,19.5 to 110.5,32.5 in points, then is scaled by 1200/72.
            if (item.clip)
                rectPath(c, item.rect.adjusted(-0.5, -0.5, 0.5, 0.5), scale);
            if (clipLine)
                rectPath(c, r, scale);
            c += "q\n" + m_points;
            restarted = true;
        }
        for (const Run& run : s.runs) {
            // The font is named by its Type0 object number, as in the resources dictionary that
            // finish() writes.
            c += "BT\n/F" + QByteArray::number(m_fonts[run.font]->object()) + ' ';
            number(c, run.pixelSize);
            // Text is flipped back upright, because the page's y runs down. The slanted variant
            // adds a .3 shear.
            const QByteArray matrix = run.slanted ? "Tf 1 0 .3 -1 0 0 Tm\n" : "Tf 1 0 0 -1 0 0 Tm\n";
            c += matrix;
            glyphs(c, run, left, top, 0);
            // "1 " + matrix.mid(5) is the same Tm without Tf. It resets the text position so the
            // second pass starts from the origin again.
            if (run.emboldened > 0) {
                // The second drawing adds no text for a reader.
                c += "1 " + matrix.mid(5) + "/Span << /ActualText <> >> BDC\n";
                glyphs(c, run, left, top, run.emboldened);
                c += "EMC\n";
            }
            c += "ET\n";
        }
        if (item.font.underline) {
            // The underline's y is the baseline (top plus ascent) plus the face's offset. Its end
            // points are floored to whole units.
            const qreal y = top + s.ascent + face.underlineOffset;
            number(c, face.lineWidth);
            c += "w 0 J 2 j\n";
            number(c, std::floor(left)), number(c, y), c += "m\n";
            number(c, std::floor(left + s.advance)), number(c, y), c += "l\nS\n";
            restarted = true;
        }
        // Both states are closed and a fresh point-scaled state is opened. This drops the clip but
        // also the pen width, which is why the caller is told.
        if (clipped)
            c += "Q\nQ\nq\n" + m_points;
    }
    return restarted;
}

// Builds the page's content in memory, then writes it as one compressed stream followed by its
// page object, and flushes.
bool PdfWriter::page(const ReportPage& page) {
    QByteArray c;
    c.reserve(16384);
    c += m_prologue;
    c += "q\n" + m_points;
    // -1 forces the first line or box to set its width. The width is written again only when it
    // changes or a text item resets the state.
    qreal width = -1;
    for (const DrawItem& item : page.items) {
        switch (item.kind) {
        case DrawItem::Kind::Line:
        case DrawItem::Kind::Box:
            if (item.lineWidth != width) {
                number(c, item.lineWidth);
                // Square caps and bevel joins.
                c += "w 2 J 2 j\n";
                width = item.lineWidth;
            }
            if (item.kind == DrawItem::Kind::Line) {
                number(c, item.rect.left()), number(c, item.rect.top()), c += "m\n";
                number(c, item.rect.right()), number(c, item.rect.bottom()), c += "l\nS\n";
            } else {
                number(c, item.rect.x()), number(c, item.rect.y());
                number(c, item.rect.width()), number(c, item.rect.height());
                c += "re\nS\n";
            }
            break;
        case DrawItem::Kind::Text:
            // A clip starts the painter's state anew, and the pen's width with it.
            if (text(c, item))
                width = -1;
            break;
        }
    }
    // Closes the "q" opened after the prologue.
    c += "Q\n";
    // The stream's number is reserved only now, after text shaping has reserved any new font
    // objects.
    const int content = reserve();
    stream(content, c);
    const int pageObject = reserve();
    beginObject(pageObject);
    write("<< /Type /Page /Parent 3 0 R /MediaBox " + m_mediaBox + " /Resources 4 0 R /Contents " +
          QByteArray::number(content) + " 0 R >>\nendobj\n");
    // Every page shares resources object 4, which finish() fills with all fonts.
    m_pages.push_back(pageObject);
    return flush();
}

// Must follow the last page, because each PdfFont's glyph set is complete only then. Writes each
// font's objects, then resources, page tree, catalogue, info, the cross-reference table and the
// trailer, in that order.
bool PdfWriter::finish() {
    QByteArray fonts;
    for (const auto& font : m_fonts) {
        const int type0 = font->object();
        // Reserved here, after all page objects, so the font's other objects follow them.
        const int cid = reserve(), descriptor = reserve(), program = reserve(), unicode = reserve();
        const PdfFont::Program subset = font->program();
        // A CIDToGIDMap object is needed only when the program renumbered glyphs. Otherwise 0
        // stands for /Identity.
        const int map = subset.glyphAt.isEmpty() ? 0 : reserve();
        const QByteArray name = font->postScriptName();
        fonts += "/F" + QByteArray::number(type0) + ' ' + QByteArray::number(type0) + " 0 R ";
        beginObject(type0);
        write("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
              QByteArray::number(cid) + " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>\nendobj\n");
        beginObject(cid);
        write("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
              " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
              QByteArray::number(descriptor) + " 0 R /CIDToGIDMap " +
              (map ? QByteArray::number(map) + " 0 R" : QByteArray("/Identity")) + " /W " + font->widths() +
              " >>\nendobj\n");
        beginObject(descriptor);
        // The six letters mark a subset of the face.
        const QByteArray tag = QByteArray("QU") + QByteArray(4, char('A' + type0 % 26));
        write("<< /Type /FontDescriptor /FontName /" + tag + '+' + name + " /Flags 4\n" + font->metrics() +
              "/FontFile2 " + QByteArray::number(program) + " 0 R >>\nendobj\n");
        // Length1 is the uncompressed length of the TrueType program.
        stream(program, subset.font, " /Length1 " + QByteArray::number(subset.font.size()), false);
        if (map) {
            // A glyph's number on the page is its number in the face; the program numbers it anew.
            QByteArray glyphs;
            glyphs.reserve(subset.glyphAt.size() * 2);
            // The map holds two bytes per CID, big-endian, in CID order. Example: new glyph 0x0123
            // is written as 0x01 0x23.
            for (quint16 g : subset.glyphAt) {
                glyphs += char(g >> 8);
                glyphs += char(g & 0xff);
            }
            stream(map, glyphs, {}, false);
        }
        // With the default arguments, the Unicode map is compressed by the page compressor.
        stream(unicode, font->toUnicode());
        if (!flush())
            return false;
    }
    // The shared objects are written last, by the numbers reserved in begin().
    beginObject(4);
    write("<< /Font << " + fonts + ">> >>\nendobj\n");
    beginObject(3);
    QByteArray kids;
    kids.reserve(qsizetype(m_pages.size()) * 10);
    for (int p : m_pages)
        kids += QByteArray::number(p) + " 0 R ";
    write("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(m_pages.size())) +
          " >>\nendobj\n");
    beginObject(2);
    write("<< /Type /Catalog /Pages 3 0 R >>\nendobj\n");
    beginObject(1);
    write("<< /Title " + pdfString(m_title) + " /Creator " + pdfString(m_creator) + " /Producer " +
          pdfString(m_creator) + " >>\nendobj\n");
    // The offset of the xref keyword, taken before the table enters the buffer.
    const qint64 xref = m_written + m_buffer.size();
    // Entry count is the reserved objects plus the free entry 0.
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size()) + 1) + "\n0000000000 65535 f \n";
    for (qint64 offset : m_offsets) {
        char line[32];
        // Each entry is exactly 20 bytes, as the table requires. An object never written, still at
        // offset -1, is listed at offset 0.
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", static_cast<long long>(std::max<qint64>(offset, 0)));
        table.append(line, 20);
        // A very long table is passed on in 256 KiB pieces, like other output.
        if (table.size() > 1 << 18) {
            write(table);
            table.clear();
        }
    }
    // The trailer's Size matches the table's count. startxref points at the offset recorded above.
    write(table);
    write("trailer\n<< /Size " + QByteArray::number(qsizetype(m_offsets.size()) + 1) +
          " /Root 2 0 R /Info 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n");
    return flush();
}

} // namespace printing
