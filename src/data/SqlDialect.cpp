#include "data/SqlDialect.h"

#include <QList>
#include <vector>

namespace data::dialect {

namespace {

Database::Backend g_backend = Database::Backend::File;

bool server() {
    return g_backend == Database::Backend::Server;
}

} // namespace

Database::Backend backend() {
    return g_backend;
}

void setBackend(Database::Backend backend) {
    g_backend = backend;
}

QString now() {
    // The server's session runs in the desktop's time zone (set when it connects).
    return server() ? QStringLiteral("localtimestamp(0)") : QStringLiteral("datetime('now','localtime')");
}

QString limit(int n) {
    return QStringLiteral(" limit %1").arg(n);
}

QString nullsFirst() {
    return server() ? QStringLiteral(" nulls first") : QString();
}

QChar likeEscapeCharacter() {
    return u'\\';
}

QString likeEscapeClause() {
    // Both read a backslash in a literal as itself (the server's standard strings are on).
    return QStringLiteral(" escape '\\'");
}

QString nulCharacter() {
    return server() ? QStringLiteral("''") : QStringLiteral("char(0)");
}

QString caseInsensitive() {
    // Server text columns are citext under the "C" collation: a citext literal compares as the
    // column does, folding ASCII case only, in code point order like NOCASE.
    return server() ? QStringLiteral("::citext") : QStringLiteral(" collate nocase");
}

bool comparisonFoldsBeyondAscii() {
    return server();
}

QString caseInsensitiveText() {
    return server() ? QStringLiteral("citext COLLATE \"C\"") : QStringLiteral("TEXT COLLATE NOCASE");
}

QString temporaryTable(const QString& name) {
    return (server() ? QStringLiteral("pg_temp.") : QStringLiteral("temp.")) + name;
}

QString engineVersionQuery() {
    return server() ? QStringLiteral("select current_setting('server_version')")
                    : QStringLiteral("select sqlite_version()");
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
