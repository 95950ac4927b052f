/*
 * Fills an editor's party labels and contact box from a finder choice, and opens the company
 * finder tied to that editor.
 */
#include "trading/PartyControls.h"

#include "data/ProgramValues.h"
#include "forms/FinderDialog.h"
#include "masters/PartyTarget.h"
#include "masters/frmCompanyFind.h"

#include <QComboBox>
#include <QLabel>

namespace trading {

void PartyControls::put(const masters::PartyChoice& party) const {
    code->setText(party.code);
    nameEnglish->setText(party.nameEnglish);
    nameChinese->setText(party.nameChinese);
    // The box is cleared first so an earlier party's contacts do not remain; with no contacts,
    // nothing is chosen.
    attention->clear();
    attention->addItems(party.contacts);
    if (attention->count() > 0)
        attention->setCurrentIndex(0);
}

void PartyControls::openFinder(const QString& type, QWidget* editor) {
    masters::frmCompanyFind finder(type);
    finder.fsbSetParentForm(editor);
    forms::ShowFinder(finder);
}

} // namespace trading
