#pragma once

#include <QString>

namespace testing {

// What poppler reads out of a PDF file: its text with the page layout kept (pdftotext -layout,
// pages separated by form feeds) and its font table (pdffonts). Empty when the tool fails.
QString pdfText(const QString& path);
QString pdfFonts(const QString& path);
// Whether the font table lists a face whose name holds family with "yes" in its emb column.
bool pdfEmbeds(const QString& path, const QString& family);
// The first line of a PDF's text that holds needle, its spacing simplified; empty when none does.
QString lineWith(const QString& text, const QString& needle);

} // namespace testing
