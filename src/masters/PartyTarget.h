#pragma once

#include <QString>
#include <QStringList>

namespace masters {

// The customer or vendor chosen in the company finder, with what a document or payment
// header shows of it.
struct PartyChoice {
    QString code;
    QString nameEnglish;  // COM_DESC_E
    QString nameChinese;  // COM_DESC_C
    QStringList contacts; // PEO_DESC of its contact persons, in the order the table gives them
};

// A window whose record names a party (a document, a payment): the company finder opened from
// it hands the chosen party here.
class PartyTarget {
public:
    virtual ~PartyTarget() = default;
    // Shows the party: code, both names, and the contacts as the choices of Attention To with
    // the first one selected.
    virtual void putParty(const PartyChoice& party) = 0;
};

} // namespace masters
