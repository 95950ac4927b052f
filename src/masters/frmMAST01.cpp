/*
 * Opens the two-column code table chosen by type and loads its rows at once.
 */
#include "masters/frmMAST01.h"

#include "data/ProgramValues.h"

namespace masters {

frmMAST01::frmMAST01(const QString& type, QWidget* parent)
    : CodeTableEditor(CodeTableDefinition::forType(type), DesignWidth, DesignHeight, QStringLiteral("Cancel"),
                      parent) {
    setObjectName(QStringLiteral("frmMAST01"));
    // The window caption stays English in both languages.
    if (data::program().isChinese())
        applyChineseCaptions();
    LoadCodeRows();
}

bool frmMAST01::proposesCodes() const {
    // Only the category table proposes codes; every other type leaves the code to be typed.
    return definition().type == QLatin1String("CATEGORY");
}

} // namespace masters
