/*
 * Builds the Qt font a report item is measured and drawn with, mapping the Chinese Ming names of
 * the layouts to the one Ming face.
 */
#include "printing/ReportFont.h"

#include <QStringList>

namespace printing {

namespace {

// Matches the four names case-insensitively; any other family comes back unchanged.
QString substitute(const QString& family) {
    static const QStringList mingNames{QStringLiteral("新細明體"), QStringLiteral("細明體"),
                                       QStringLiteral("PMingLiU"), QStringLiteral("MingLiU")};
    for (const QString& name : mingNames)
        if (family.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(MingFamily);
    return family;
}

} // namespace

QFont ReportFont::toFont(qreal pointSize) const {
    QFont font;
    const QString primary = substitute(family);
    QStringList families{primary};
    // The Ming face follows as a fallback for Chinese characters unless it is already the primary,
    // so it is never listed twice.
    if (primary != QLatin1String(MingFamily))
        families << QString::fromLatin1(MingFamily);
    font.setFamilies(families);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // No ligatures: "ff" stays two letters, so the printed text reads and searches as typed.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace printing
