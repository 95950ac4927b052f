#pragma once

#include <QString>

namespace data {

// The one definition of an open schedule portion: owed, and free to be settled by a payment. Its
// paid flag is 'N'; a portion never filled (amount 0, no flag) is owed nowhere. The condition on
// TRANS_PAYMENT_ITEM (or the view over it) under the given alias, or unqualified without one.
QString OpenPortion(const QString& alias = QString());

} // namespace data
