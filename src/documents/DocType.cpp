/*
 * Turns a DocType into its stored code, series row and name by reading the traits table, parses
 * codes back and builds IN lists. A compile-time check keeps each row at its enum position, which
 * traits() relies on when it indexes the table.
 */
#include "documents/DocType.h"

#include <QStringList>

namespace documents {

QString code(DocType type) { return QString::fromLatin1(traits(type).code); }

QString sysId(DocType type) { return QString::fromLatin1(traits(type).sysId); }

QString name(DocType type, bool chinese) {
    return chinese ? QString::fromUtf8(traits(type).chinese) : QString::fromLatin1(traits(type).english);
}

std::optional<DocType> parseDocType(QStringView text) {
    // A linear scan over the table's codes: "st" and "St" both give ST.
    for (const DocTypeTraits& t : DocTypeTable)
        if (text.compare(QLatin1String(t.code), Qt::CaseInsensitive) == 0)
            return t.type;
    return std::nullopt;
}

QString sqlList(const QList<DocType>& types) {
    QStringList literals;
    for (DocType t : types)
        literals << QLatin1Char('\'') + code(t) + QLatin1Char('\'');
    return literals.join(QStringLiteral(", "));
}

} // namespace documents

namespace {
// traits() indexes the table by the enum's value.
constexpr bool tableFollowsEnum() {
    // Fails the build when a row is added or moved out of enum order.
    for (std::size_t i = 0; i < documents::DocTypeTable.size(); ++i)
        if (static_cast<std::size_t>(documents::DocTypeTable[i].type) != i)
            return false;
    return true;
}
static_assert(tableFollowsEnum());
} // namespace
