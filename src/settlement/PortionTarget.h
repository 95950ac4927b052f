#pragma once

#include <QString>

namespace settlement {

// An open schedule portion chosen in the receivable or payable finder, as the finder lists it.
struct PortionChoice {
    QString reference; // "ST000015-2"
    QString date;      // the document's date as shown
    QString remark;
    QString amount;   // "0.00"
    QString currency; // the document's currency description
    QString rate;     // the document's currency rate, plain number text
};

// A payment: the finder lists the open portions of its party and puts the chosen one into the
// line whose button opened it.
class PortionTarget {
public:
    virtual ~PortionTarget() = default;
    // The party whose portions are offered; empty when none is chosen yet.
    virtual QString portionParty() const = 0;
    // Fills the line; false, after telling the user why, when the portion may not be listed
    // there (it is on another line already): the finder then stays open for another choice.
    virtual bool putPortion(const PortionChoice& portion) = 0;
};

} // namespace settlement
