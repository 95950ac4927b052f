/*
 * Reads the TrueType tables of a QRawFont face to produce what a PDF needs to embed it: a font
 * program, a widths array, a ToUnicode map, a PostScript name and descriptor metrics. m_used marks
 * the glyphs to include, glyph 0 from the start, and the program, widths and ToUnicode outputs
 * cover only those glyphs. program has QPdfWriter draw the used glyphs, then takes back the
 * writer's embedded font and the code it gave each glyph; when that cannot be read, it returns
 * subset, a rebuilt font that keeps glyph numbers unchanged. Table readers return 0 past a table's
 * end, so short tables read as zeros.
 */
#include "printing/PdfFont.h"

#include <QBuffer>
#include <QGlyphRun>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>

namespace printing {

namespace {

quint16 u16(const QByteArray& t, qsizetype at) {
    if (at + 2 > t.size())
        return 0;
    return qFromBigEndian<quint16>(t.constData() + at);
}

qint16 s16(const QByteArray& t, qsizetype at) {
    return qint16(u16(t, at));
}

quint32 u32(const QByteArray& t, qsizetype at) {
    if (at + 4 > t.size())
        return 0;
    return qFromBigEndian<quint32>(t.constData() + at);
}

void put16(QByteArray& t, qsizetype at, quint16 v) {
    qToBigEndian<quint16>(v, t.data() + at);
}

void append16(QByteArray& t, quint16 v) {
    char b[2];
    qToBigEndian<quint16>(v, b);
    t.append(b, 2);
}

void append32(QByteArray& t, quint32 v) {
    char b[4];
    qToBigEndian<quint32>(v, b);
    t.append(b, 4);
}

// Sums the data as big-endian 32-bit words, zero-padded to a multiple of four and wrapping on
// overflow, as TrueType table checksums are computed.
quint32 checksum(const QByteArray& t) {
    quint32 sum = 0;
    QByteArray padded = t;
    while (padded.size() % 4)
        padded.append('\0');
    for (qsizetype i = 0; i < padded.size(); i += 4)
        sum += u32(padded, i);
    return sum;
}

QByteArray hex4(quint32 v) {
    return QByteArray::number(v, 16).toUpper().rightJustified(4, '0');
}

// The glyph's bytes by the loca table (short or long offsets).
struct Outlines {
    QByteArray glyf;
    QByteArray loca;
    bool longOffsets = false;

    QByteArray glyph(int g) const {
        quint32 from = 0, to = 0;
        if (longOffsets) {
            from = u32(loca, g * 4);
            to = u32(loca, g * 4 + 4);
        } else {
            // Short offsets are stored halved, hence the doubling.
            from = quint32(u16(loca, g * 2)) * 2;
            to = quint32(u16(loca, g * 2 + 2)) * 2;
        }
        // An empty glyph (equal offsets), or one reaching past glyf, yields no bytes.
        if (to <= from || to > quint32(glyf.size()))
            return {};
        return glyf.mid(from, to - from);
    }
};

// The glyphs a composite glyph is made of.
QList<quint16> components(const QByteArray& g) {
    QList<quint16> out;
    // Only a glyph with a negative contour count is composite; its component records start after
    // the ten-byte glyph header.
    if (g.size() < 10 || s16(g, 0) >= 0)
        return out;
    qsizetype at = 10;
    for (;;) {
        if (at + 4 > g.size())
            break;
        const quint16 flags = u16(g, at);
        out << u16(g, at + 2);
        // Each record holds flags and a glyph index, then word or byte arguments, then a scale of
        // 2, 4 or 8 bytes or none, all chosen by the flags. The loop ends when the more-components
        // bit is clear or the data runs out.
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
            at += 2;
        else if (flags & 0x0040)
            at += 4;
        else if (flags & 0x0080)
            at += 8;
        if (!(flags & 0x0020))
            break;
    }
    return out;
}

QString faceKey(const QRawFont& f) {
    // Faces are matched by family, style name, weight and style, so isFace accepts another
    // QRawFont of the same face, not only this one.
    return f.familyName() + u'|' + f.styleName() + u'|' + QString::number(f.weight()) + u'|' +
           QString::number(int(f.style()));
}

} // namespace

PdfFont::PdfFont(const QRawFont& font, int object) : m_font(font), m_key(faceKey(font)), m_object(object) {
    const QByteArray head = font.fontTable("head");
    const QByteArray maxp = font.fontTable("maxp");
    // Embedding needs a head long enough for the fields read here, a maxp with a glyph count, and
    // outlines with their metrics.
    m_embeddable = head.size() >= 54 && maxp.size() >= 6 && !font.fontTable("glyf").isEmpty() &&
                   !font.fontTable("loca").isEmpty() && !font.fontTable("hmtx").isEmpty();
    // Clamped to 1 so the per-em scaling in widths and metrics never divides by zero.
    m_unitsPerEm = std::max<int>(1, u16(head, 18));
    // The style as the font library reads it: OS/2's selection flags, else the header's.
    const QByteArray os2 = font.fontTable("OS/2");
    const quint16 macStyle = u16(head, 44);
    if (os2.size() >= 64) {
        const quint16 selection = u16(os2, 62);
        m_italic = (selection & 0x0201) || (macStyle & 2);
        m_bold = (selection & 0x0020) || (macStyle & 1);
    } else {
        m_italic = macStyle & 2;
        m_bold = macStyle & 1;
    }
    // m_used has at least one entry, so glyph 0, the face's missing-glyph outline, is always
    // marked even when maxp gives no count.
    m_glyphs = u16(maxp, 4);
    m_used.assign(std::max(1, m_glyphs), false);
    m_used[0] = true;
}

bool PdfFont::isFace(const QRawFont& font) const {
    return faceKey(font) == m_key;
}

namespace {

// Every stream of a PDF, inflated, with the dictionary in front of it.
QList<std::pair<QByteArray, QByteArray>> streams(const QByteArray& pdf) {
    QList<std::pair<QByteArray, QByteArray>> out;
    qsizetype at = 0;
    for (;;) {
        // Streams are found by the bytes the writer puts around them; the dictionary is the text
        // from the last " obj" before the stream.
        const qsizetype from = pdf.indexOf(">>\nstream\n", at);
        const qsizetype to = from < 0 ? -1 : pdf.indexOf("endstream", from);
        if (to < 0)
            break;
        const qsizetype dict = pdf.lastIndexOf(" obj", from);
        const QByteArray head = pdf.mid(dict, from - dict);
        const QByteArray deflated = pdf.mid(from + 10, to - from - 10);
        at = to;
        if (!head.contains("/FlateDecode")) {
            out.push_back({head, deflated});
            continue;
        }
        // qUncompress wants the inflated size in front; it grows past a guess that is short.
        QByteArray framed(4, '\0');
        // The size guess is eight times the compressed size, capped at 1 << 26 bytes.
        qToBigEndian<quint32>(quint32(std::min<qsizetype>(deflated.size() * 8, 1 << 26)), framed.data());
        out.push_back({head, qUncompress(framed + deflated)});
    }
    return out;
}

} // namespace

PdfFont::Program PdfFont::program() const {
    QList<quint32> glyphs;
    // Glyphs are listed in ascending order, and the page codes are matched to them in this same
    // order below.
    for (int g = 0; g < int(m_used.size()); ++g)
        if (m_used[g])
            glyphs << quint32(g);
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        QPainter painter;
        if (painter.begin(&writer)) {
            QGlyphRun run;
            run.setRawFont(m_font);
            run.setGlyphIndexes(glyphs);
            QList<QPointF> positions;
            // All glyphs share one position, because only the page's codes and the embedded font
            // are used afterwards.
            for (int i = 0; i < glyphs.size(); ++i)
                positions << QPointF(0, 100);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
            painter.end();
        }
    }
    Program out;
    QList<quint16> drawn;
    for (const auto& [dict, data] : streams(pdf)) {
        if (dict.contains("/Length1")) {
            out.font = data;
        } else if (data.contains(" Tj")) {
            // The page names each glyph by its place in the engine's font, in the order drawn.
            static const QRegularExpression shown(QStringLiteral("<([0-9A-F]{4})> Tj"));
            auto it = shown.globalMatch(QString::fromLatin1(data));
            while (it.hasNext())
                drawn << quint16(it.next().captured(1).toUShort(nullptr, 16));
        }
    }
    // A face made bold by drawing twice names its glyphs twice.
    if (out.font.isEmpty() || (drawn.size() != glyphs.size() && drawn.size() != 2 * glyphs.size()))
        return {subset(), {}};
    // glyphAt maps each glyph of this face to the code the embedded font uses for it, with 0 for
    // glyphs not drawn; with two passes, only the first pass is read.
    out.glyphAt = QList<quint16>(int(m_used.size()), 0);
    for (int i = 0; i < glyphs.size(); ++i)
        out.glyphAt[int(glyphs.at(i))] = drawn.at(i);
    return out;
}

QByteArray PdfFont::subset() const {
    Outlines o;
    o.glyf = m_font.fontTable("glyf");
    o.loca = m_font.fontTable("loca");
    QByteArray head = m_font.fontTable("head");
    o.longOffsets = s16(head, 50) != 0;

    std::vector<bool> keep = m_used;
    keep.resize(m_glyphs, false);
    std::vector<int> pending;
    for (int g = 0; g < m_glyphs; ++g)
        if (keep[g])
            pending.push_back(g);
    // Adds, depth-first, every component that a kept composite glyph refers to, and their
    // components in turn, so composites keep all their parts.
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        for (quint16 c : components(o.glyph(g)))
            if (c < m_glyphs && !keep[c]) {
                keep[c] = true;
                pending.push_back(c);
            }
    }

    QByteArray glyf, loca;
    loca.reserve((m_glyphs + 1) * 4);
    // Every glyph keeps its number: dropped glyphs get equal loca offsets and so zero length, and
    // kept ones are padded to four bytes.
    for (int g = 0; g < m_glyphs; ++g) {
        append32(loca, quint32(glyf.size()));
        if (!keep[g])
            continue;
        glyf += o.glyph(g);
        while (glyf.size() % 4)
            glyf.append('\0');
    }
    append32(loca, quint32(glyf.size()));
    // The rebuilt loca uses 32-bit offsets throughout, so head's format field must match it.
    put16(head, 50, 1);         // long offsets
    qToBigEndian<quint32>(0, head.data() + 8); // checksum adjustment, left out

    // A std::map orders the tables by tag, the ascending order the table directory requires; hhea,
    // maxp and hmtx are copied whole, so the metrics still cover every glyph number.
    std::map<QByteArray, QByteArray> tables{{"head", head},
                                            {"hhea", m_font.fontTable("hhea")},
                                            {"maxp", m_font.fontTable("maxp")},
                                            {"hmtx", m_font.fontTable("hmtx")},
                                            {"loca", loca},
                                            {"glyf", glyf}};
    for (const char* optional : {"cvt ", "fpgm", "prep"}) {
        const QByteArray t = m_font.fontTable(optional);
        if (!t.isEmpty())
            tables.emplace(QByteArray(optional), t);
    }

    const quint16 count = quint16(tables.size());
    // These are the directory's search fields: 6 tables give power 4 and log 2, so searchRange 64
    // and rangeShift 32.
    quint16 power = 1, log = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log;
    }
    QByteArray out;
    append32(out, 0x00010000);
    append16(out, count);
    append16(out, quint16(power * 16));
    append16(out, log);
    append16(out, quint16(count * 16 - power * 16));
    // Table data starts after the 12-byte offset table and one 16-byte record per table; each
    // table is padded to four bytes so the next one stays aligned.
    quint32 offset = 12 + 16 * count;
    QByteArray body;
    for (const auto& [tag, data] : tables) {
        out += tag;
        append32(out, checksum(data));
        append32(out, offset + quint32(body.size()));
        append32(out, quint32(data.size()));
        body += data;
        while (body.size() % 4)
            body.append('\0');
    }
    return out + body;
}

QByteArray PdfFont::widths() const {
    const QByteArray hhea = m_font.fontTable("hhea");
    const QByteArray hmtx = m_font.fontTable("hmtx");
    // hmtx holds full advances only for the first numberOfHMetrics glyphs, and later glyphs reuse
    // the last one, hence the clamp.
    const int metrics = std::max<int>(1, u16(hhea, 34));
    QByteArray out = "[";
    for (int g = 0; g < int(m_used.size()); ++g) {
        if (!m_used[g])
            continue;
        const quint16 advance = u16(hmtx, std::min(g, metrics - 1) * 4);
        // PDF widths are in thousandths of an em: an advance of 1229 in a 2048-unit em writes 600.
        out += QByteArray::number(g) + " [" +
               QByteArray::number(qRound(advance * 1000.0 / m_unitsPerEm)) + "] ";
    }
    out += "]";
    return out;
}

QByteArray PdfFont::toUnicode() const {
    // The lowest character of the basic plane that the face draws with each glyph: what a reader
    // of the file takes the glyph for.
    static const QList<QChar> plane = [] {
        QList<QChar> all;
        all.reserve(0x10000);
        // Surrogates cannot stand alone, so their slots become character 0, while the list keeps
        // one entry per code point.
        for (int c = 0; c < 0x10000; ++c)
            all << QChar(char16_t(c >= 0xD800 && c < 0xE000 ? 0 : c));
        return all;
    }();
    QList<quint32> glyphs(plane.size());
    int n = int(plane.size());
    m_font.glyphIndexesForChars(plane.constData(), n, glyphs.data(), &n);
    std::vector<int> character(m_used.size(), -1);
    for (int c = 0; c < n; ++c) {
        const quint32 g = glyphs.at(c);
        // Code points rise with c, so the first one found for a glyph is its lowest; glyph numbers
        // beyond m_used are ignored.
        if (g < character.size() && character[g] < 0 && m_used[g])
            character[g] = plane.at(c).unicode();
    }
    character[0] = 0;
    QByteArray map;
    int entries = 0;
    QByteArray block;
    auto flush = [&] {
        if (entries)
            map += QByteArray::number(entries) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        entries = 0;
    };
    for (int g = 0; g < int(m_used.size()); ++g) {
        if (!m_used[g] || character[g] < 0)
            continue;
        block += '<' + hex4(quint32(g)) + "> <" + hex4(quint32(character[g])) + ">\n";
        // Entries are written in blocks of at most 100, the most a bfchar block may hold.
        if (++entries == 100)
            flush();
    }
    flush();
    return "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
           "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n" +
           map + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

QByteArray PdfFont::postScriptName() const {
    // The name table's PostScript name (id 6), Mac Roman or Windows Unicode; else the family.
    const QByteArray name = m_font.fontTable("name");
    // In the name table header, the record count sits at 2 and the start of string storage at 4;
    // 12-byte records follow from 6, carrying platform, name id, length and offset.
    const int count = u16(name, 2);
    const int strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 6 + i * 12;
        const quint16 platform = u16(name, rec), id = u16(name, rec + 6);
        const quint16 length = u16(name, rec + 8), offset = u16(name, rec + 10);
        if (id != 6 || strings + offset + length > name.size())
            continue;
        const QByteArray raw = name.mid(strings + offset, length);
        QByteArray ascii;
        // Platforms 0 and 3 store UTF-16 big-endian, so keeping each pair's second byte gives
        // ASCII for ASCII names.
        if (platform == 3 || platform == 0) {
            for (qsizetype c = 0; c + 1 < raw.size(); c += 2)
                ascii += raw.at(c + 1);
        } else {
            ascii = raw;
        }
        QByteArray clean;
        // Only printable ASCII without PDF delimiter characters is kept, so the name can be
        // written as a PDF name without escapes.
        for (char c : ascii)
            if (c > ' ' && c < 127 && !QByteArray("[](){}<>/%#").contains(c))
                clean += c;
        if (!clean.isEmpty())
            return clean;
    }
    QByteArray family;
    for (char c : m_font.familyName().toLatin1())
        if (c > ' ' && c < 127)
            family += c;
    // The family name, filtered to printable ASCII, is the fallback, and "Font" is used if nothing
    // printable remains.
    return family.isEmpty() ? QByteArray("Font") : family;
}

QByteArray PdfFont::metrics() const {
    const QByteArray head = m_font.fontTable("head");
    const QByteArray hhea = m_font.fontTable("hhea");
    auto em = [&](int units) { return QByteArray::number(qRound(units * 1000.0 / m_unitsPerEm)); };
    // FontBBox takes head's xMin, yMin, xMax and yMax; Ascent and Descent come from hhea, whose
    // ascent also stands in for CapHeight; all are scaled to thousandths of an em.
    return "/FontBBox [" + em(s16(head, 36)) + ' ' + em(s16(head, 38)) + ' ' + em(s16(head, 40)) + ' ' +
           em(s16(head, 42)) + "]\n/ItalicAngle 0\n/Ascent " + em(s16(hhea, 4)) + "\n/Descent " +
           em(s16(hhea, 6)) + "\n/CapHeight " + em(s16(hhea, 4)) + "\n/StemV 80\n";
}

} // namespace printing
