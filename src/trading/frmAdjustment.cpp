/*
 * Edits stock adjustments on top of StockDocumentEditor. It declares the header controls (code,
 * date, remarks, type, stamp and the user caption), lays out the header above the line grid, and
 * opens the adjustment finder. It adds no header checks or line figures of its own, so the base's
 * defaults apply to validateHeader and prepareLines.
 */
#include "trading/frmAdjustment.h"

#include "data/ProgramValues.h"
#include "forms/FinderDialog.h"
#include "trading/ItemGrid.h"
#include "trading/frmAdjustmentFind.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/TextInput.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace trading {

namespace {

// The header's controls in the order they are loaded and written; the user is shown only.
forms::EditorDeclaration adjustmentDeclaration() {
    using forms::FieldRole;
    // Each entry names a control, the field it holds, its role and its caption label with English
    // and Chinese texts; the last entry only gives the user caption.
    return forms::EditorDeclaration({
        {"lblTmaCode", "sTMA_CODE", FieldRole::Key, "lbl2TmaCode", "Transaction No.", "編號"},
        {"txt_fd_0", "dTMA_DATE", FieldRole::Field, "lbl2_date", "Date", "日期"},
        {"txt_fd_1", "sTMA_REMARK", FieldRole::Field, "lbl2_remarks", "Remarks", "備註"},
        {"lblTmaType", "sTMA_TYPE", FieldRole::Field, {}, {}, {}},
        {"lbl_stamp", "nTMA_STAMP", FieldRole::Stamp, {}, {}, {}},
        {{}, {}, FieldRole::Caption, "lbl2_user", "User:", "使用者"},
    });
}

} // namespace

frmAdjustment::frmAdjustment(QWidget* parent) : StockDocumentEditor(documents::DocType::AD, parent) {
    setObjectName(QStringLiteral("frmAdjustment"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    setWindowTitle(QStringLiteral("Adjustment"));
    const forms::EditorDeclaration declaration = adjustmentDeclaration();
    // The controls are built before declare, which names them. The new record starts last, once
    // the date box, remarks and grid exist for clearRecord.
    buildForm(declaration);
    widgets::guardTextInput(this);
    declare(declaration);
    if (data::program().isChinese())
        applyChineseBase(QStringLiteral("存量調整"), QString());
    startNewRecord();
}

frmAdjustment::~frmAdjustment() = default;

void frmAdjustment::buildForm(const forms::EditorDeclaration& d) {
    // Print (6) and 7 are not in use and never shown.
    setUpCommands(QStringLiteral("Not in use"), false);
    addUserBox(d);

    QLineEdit* date = makeDateField();
    date->setMaximumWidth(120);
    QPlainTextEdit* remarks = makeRemarks(QStringLiteral("txt_fd_1"), 70);

    auto* header = new QGridLayout;
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2TmaCode")), 0, 0);
    header->addWidget(codeLabel(), 0, 1, Qt::AlignLeft);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_date")), 1, 0);
    header->addWidget(date, 1, 1, Qt::AlignLeft);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_remarks")), 2, 0, Qt::AlignTop);
    header->addWidget(remarks, 2, 1);
    header->setColumnStretch(1, 1);
    bodyLayout()->addLayout(header);

    bodyLayout()->addLayout(makeLines(this), 1);
    // The grid itself is watched here, in addition to the date and remarks boxes that the builders
    // watch.
    watch(itemGrid());
}

bool frmAdjustment::reportRefusedHeader() {
    // An adjustment whose header was refused was changed or taken by another copy.
    if (!StockDocumentEditor::reportRefusedHeader())
        ui::prompt().ok(ui::messages().MsgRecordChanged);
    return true;
}

void frmAdjustment::openFinder() {
    // The finder gets the type code and runs with this editor as its parent form, which loads the
    // chosen adjustment.
    frmAdjustmentFind finder(typeCode());
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

} // namespace trading
