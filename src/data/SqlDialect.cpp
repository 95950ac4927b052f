#include "data/SqlDialect.h"

#include <QList>
#include <vector>

namespace data::dialect {

QString now() {
    return QStringLiteral("datetime('now','localtime')");
}

QString limit(int n) {
    return QStringLiteral(" limit %1").arg(n);
}

QChar likeEscapeCharacter() {
    return u'\\';
}

QString likeEscapeClause() {
    return QStringLiteral(" escape '\\'");
}

QString nulCharacter() {
    return QStringLiteral("char(0)");
}

QString caseInsensitive() {
    return QStringLiteral(" collate nocase");
}

std::optional<QString> prefixUpperBound(const QString& prefix) {
    // NOCASE compares the UTF-8 bytes (so code points in order) after turning A-Z into a-z.
    // The bound is the folded prefix with its last character raised by one; a capital letter
    // there would fold back down, so '@' + 1 becomes '[', the next character a folded text
    // can hold. The highest character cannot be raised: it goes and the one before is raised.
    std::vector<char32_t> points;
    points.reserve(size_t(prefix.size()));
    for (const auto c : prefix.toUcs4())
        points.push_back(c >= u'A' && c <= u'Z' ? char32_t(c + (u'a' - u'A')) : char32_t(c));
    while (!points.empty()) {
        char32_t& last = points.back();
        if (last >= 0x10FFFF) {
            points.pop_back();
            continue;
        }
        ++last;
        if (last == 0xD800) // surrogates are no characters: the next one is U+E000
            last = 0xE000;
        else if (last >= u'A' && last <= u'Z')
            last = u'[';
        return QString::fromUcs4(points.data(), qsizetype(points.size()));
    }
    return std::nullopt;
}

} // namespace data::dialect
