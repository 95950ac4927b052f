#pragma once

#include "documents/PaymentService.h"

#include <QString>
#include <QStringList>

// What the user reads about a payment that was refused, in the current language.
namespace settlement {

// The whole message for a refused payment save: the failed-save line,
// then, where the payment or one of its lines is to blame, a line naming it and why. currency is
// the payment currency's description, for the reasons about it.
QString describe(const documents::PaymentFailure& failure, const QString& currency = {});
// The second line alone; empty where the first says it all.
QString describeDetail(const documents::PaymentFailure& failure, const QString& currency = {});

// The message when `reference` is chosen for row `row` (from 1) while another row of `listed`
// already holds the same portion; empty when it may be chosen.
QString DuplicateLineMessage(const QStringList& listed, int row, const QString& reference);

} // namespace settlement
