#pragma once

#include <QByteArray>
#include <QList>
#include <QRawFont>

#include <vector>

namespace printing {

// One TrueType face as a PDF writes it: the glyphs a document used, kept under their own glyph
// numbers (the CID is the glyph number), so a page names a glyph before the face is written.
class PdfFont {
public:
    PdfFont(const QRawFont& font, int object);

    bool isFace(const QRawFont& font) const;
    int object() const { return m_object; }
    void use(quint32 glyph) {
        if (glyph < m_used.size())
            m_used[glyph] = true;
    }
    // Whether the face itself is bold or italic; else the text engine makes it so when asked.
    bool boldFace() const { return m_bold; }
    bool italicFace() const { return m_italic; }
    // Whether the face has TrueType outlines the writer can embed.
    bool embeddable() const { return m_embeddable; }

    // The font program of the used glyphs and, by glyph number, where each is in the program.
    // Qt's PDF engine makes the program (outlines redrawn as it embeds them, so a page looks
    // as it does when the engine draws it); when it will not embed the face, the face's own
    // outlines of the used glyphs (and the parts of composite glyphs) under their own numbers.
    struct Program {
        QByteArray font;
        QList<quint16> glyphAt; // empty: every glyph where it was
    };
    Program program() const;
    // Widths of the used glyphs in thousandths of the em, as the PDF's W array.
    QByteArray widths() const;
    // Each used glyph mapped to the lowest character the face draws with it.
    QByteArray toUnicode() const;
    QByteArray postScriptName() const;
    // The FontDescriptor's numbers: bounding box, ascent, descent, in thousandths of the em.
    QByteArray metrics() const;

private:
    QByteArray subset() const;

    QRawFont m_font;
    QString m_key;
    int m_object;
    bool m_embeddable = false;
    bool m_bold = false;
    bool m_italic = false;
    int m_unitsPerEm = 1000;
    int m_glyphs = 0;
    std::vector<bool> m_used;
};

} // namespace printing
