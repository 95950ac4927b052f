#include "data/SqlDialect.h"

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

} // namespace data::dialect
