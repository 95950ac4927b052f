/*
 * Builds the SQL condition for an open portion, qualifying the column when an alias is given.
 */
#include "data/OpenPortion.h"

namespace data {

QString OpenPortion(const QString& alias) {
    const QString column = alias.isEmpty() ? QStringLiteral("TPA_PAID") : alias + QStringLiteral(".TPA_PAID");
    return column + QStringLiteral(" = 'N'");
}

} // namespace data
