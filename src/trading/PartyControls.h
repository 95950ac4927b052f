#pragma once

#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace masters {
struct PartyChoice;
}

namespace trading {

// The party of a document or a payment as its editor shows it: the code (lblComCode), both names
// (lblComDescE, lblComDescC) and the Attention To box (cmbAttentionTo) with the party's contacts.
// The editor makes and lays out the controls; this fills them.
struct PartyControls {
    QLabel* code = nullptr;
    QLabel* nameEnglish = nullptr;
    QLabel* nameChinese = nullptr;
    QComboBox* attention = nullptr;

    // Shows the party the company finder handed over, its first contact chosen.
    void put(const masters::PartyChoice& party) const;

    // The company finder for the editor of this type: customers for the sales side, vendors for
    // the purchase side. The chosen party goes to the editor's PartyTarget.
    static void openFinder(const QString& type, QWidget* editor);
};

} // namespace trading
