/*
 * Opens the currency rate table, passing "Exit" where frmMAST01 passes "Cancel", and loads its
 * rows.
 */
#include "masters/frmMAST02.h"

namespace masters {

frmMAST02::frmMAST02(QWidget* parent)
    : CodeTableEditor(CodeTableDefinition::forType(QStringLiteral("CURRENCY_RATE")), DesignWidth,
                      DesignHeight, QStringLiteral("Exit"), parent) {
    setObjectName(QStringLiteral("frmMAST02"));
    LoadCodeRows();
}

} // namespace masters
