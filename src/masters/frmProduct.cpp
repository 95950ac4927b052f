/*
 * Edits one product record with its per-warehouse stock quantities and shows its latest and
 * average unit cost. productDeclaration binds the controls to PRODUCT columns, with the category
 * description joined from CATEGORY, and buildForm creates those controls under the same object
 * names; the RecordEditor base then drives loading, saving and deleting through the overrides
 * here. Stock rows pass through the grid: showStockRows fills it and stockRowsShown reads it back
 * for writeChildRows. The category is picked in frmMasterFind, which calls back putCategory.
 */
#include "masters/frmProduct.h"

#include "data/Convert.h"
#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/GridBinding.h"
#include "forms/RecordBinding.h"
#include "masters/frmMasterFind.h"
#include "masters/frmProductFind.h"
#include "stock/ProductStock.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"
#include "widgets/TextInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

namespace masters {

namespace {

// Maximum lengths of txt_fd_0 to txt_fd_7 in order: 100 for the description, 30 for brand and
// model, 10 for the rest. SafeQty and UnitPrice index the same eight boxes, txt_fd_6 and txt_fd_7.
constexpr int FieldLimits[8] = {100, 30, 30, 10, 10, 10, 10, 10};
constexpr int SafeQty = 6;
constexpr int UnitPrice = 7;
// Upper bound of the stock grid's quantity column.
constexpr int MaxStockQty = 99999999;

// A display label made by widgets::displayLabel, at least 80 wide; the category code's minimum is
// lowered to 50 afterwards.
QLabel* display(QWidget* parent, const QString& name) {
    QLabel* label = widgets::displayLabel(parent, name);
    label->setMinimumWidth(80);
    return label;
}

// A number as the stored value reads it in full: a sign, digits and one decimal point. Text
// that would be stored as a different number ("1,000" as 1, "1e3" as 1) is refused.
bool isNumber(const QString& text) {
    // Examples: "12", "-3.5", "7." and ".5" match; "1,000", "1e3" and "." do not. Blanks around
    // the text are ignored, since it is trimmed first.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return number.match(text.trimmed()).hasMatch();
}

// The thirteen controls of the record in the order they are loaded and written; the category's
// description comes from the joined CATEGORY row.
forms::EditorDeclaration productDeclaration() {
    using forms::FieldRole;
    // Entries with no column name, such as the two cost captions, only give a label's name and
    // captions; chkEnabled, the stamp and the joined description get no label.
    return forms::EditorDeclaration({
        {"lblProCode", "sPRO_CODE", FieldRole::Key, "lbl2_product_code", "Product Code", "貨品"},
        {"txt_fd_0", "sPRO_DESC", FieldRole::Field, "lbl2_description", "Product Description", "描述"},
        {"txt_fd_1", "sPRO_BRAND", FieldRole::Field, "lbl2_brand_name", "Brand Name", "牌子"},
        {"txt_fd_2", "sPRO_MODEL", FieldRole::Field, "lbl2_model_no", "Model No.", "型號"},
        {"txt_fd_3", "sPRO_SIZE", FieldRole::Field, "lbl2_size", "Size", "尺碼"},
        {"txt_fd_4", "sPRO_COLOR", FieldRole::Field, "lbl2_color", "Color", "顏色"},
        {"txt_fd_5", "sPRO_UNIT_DESC", FieldRole::Field, "lbl2_unit", "Unit", "單位"},
        {"txt_fd_6", "nPRO_SAFE_QTY", FieldRole::Field, "lbl2_safe_qty", "Safe Qty", "安全量"},
        {"txt_fd_7", "nPRO_UNIT_PRICE", FieldRole::Field, "lbl2_unit_price", "Unit Price", "單價"},
        {"lblCatCode", "sCAT_CODE", FieldRole::Field, "lbl2_category_code", "Category Code", "類別"},
        {"chkEnabled", "bPRO_ENABLED", FieldRole::Field, {}, {}, {}},
        {"cmb_fd_0", "sCOU_DESC", FieldRole::Field, "lbl2_made_in", "Made In", "來源地"},
        {"lbl_stamp", "nPRO_STAMP", FieldRole::Stamp, {}, {}, {}},
        {"lblCatDesc", "sCAT_DESC", FieldRole::Joined, {}, {}, {}},
        {"lbl_unit_cost", {}, FieldRole::Caption, "lbl2_latest_unit_cost", "Latest Unit Cost", "最新成本價"},
        {"lbl_avg_cost", {}, FieldRole::Caption, "lbl2_avg_unit_cost", "Avg. Unit Cost", "平均成本價"},
    });
}

} // namespace

// buildForm runs before declare, so every object name the declaration refers to already belongs to
// a control.
frmProduct::frmProduct(QWidget* parent) : forms::RecordEditor(parent) {
    setObjectName(QStringLiteral("frmProduct"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    setWindowTitle(QStringLiteral("Product"));
    const forms::EditorDeclaration declaration = productDeclaration();
    buildForm(declaration);
    widgets::guardTextInput(this);
    declare(declaration);
    // The origin list is filled from COUNTRY and then gets "N/A" as its last item, which
    // clearRecord selects for a new product.
    forms::FillList(m_origin, QStringLiteral("COUNTRY"), QStringLiteral("COU_DESC"));
    m_origin->addItem(QStringLiteral("N/A"));
    if (data::program().isChinese())
        applyChineseCaptions();
    startNewRecord();
}

// Only the eight boxes, the enabled box and the stock grid are watched; the category labels and
// the origin list mark changes themselves through putCategory and the activated signal.
void frmProduct::buildForm(const forms::EditorDeclaration& d) {
    m_code = display(this, QStringLiteral("lblProCode"));
    for (int i = 0; i < 8; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("txt_fd_%1").arg(i));
        m_fields[i]->setMaxLength(FieldLimits[i]);
        watch(m_fields[i]);
    }
    m_catCode = display(this, QStringLiteral("lblCatCode"));
    m_catCode->setMinimumWidth(50);
    m_catDesc = display(this, QStringLiteral("lblCatDesc"));
    m_categoryButton = new QPushButton(QStringLiteral("..."), this);
    m_categoryButton->setToolTip(QStringLiteral("Choose the category"));
    m_categoryButton->setObjectName(QStringLiteral("cmdCat"));
    m_categoryButton->setFixedWidth(28);
    connect(m_categoryButton, &QPushButton::clicked, this, &frmProduct::chooseCategory);

    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_enabled->setObjectName(QStringLiteral("chkEnabled"));
    watch(m_enabled);
    // The enabled box sits on the toolbar, not in the form grid.
    toolBar()->addSeparator();
    toolBar()->addWidget(m_enabled);

    // Any origin may be typed, but only choosing an item counts as a change.
    m_origin = new QComboBox(this);
    m_origin->setObjectName(QStringLiteral("cmb_fd_0"));
    m_origin->setEditable(true);
    m_origin->setInsertPolicy(QComboBox::NoInsert);
    m_origin->setCompleter(nullptr);
    connect(m_origin, &QComboBox::activated, this, &frmProduct::markChanged);

    m_unitCost = display(this, QStringLiteral("lbl_unit_cost"));
    m_avgCost = display(this, QStringLiteral("lbl_avg_cost"));

    auto* category = new QHBoxLayout;
    category->addWidget(m_catCode);
    category->addWidget(m_catDesc, 1);
    category->addWidget(m_categoryButton);

    // Four columns of label and value pairs; the description spans columns 1 to 3, and columns 1
    // and 3 take the spare width.
    auto* form = new QGridLayout;
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_product_code")), 0, 0);
    form->addWidget(m_code, 0, 1, Qt::AlignLeft);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_category_code")), 0, 2);
    form->addLayout(category, 0, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_description")), 1, 0);
    form->addWidget(m_fields[0], 1, 1, 1, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_brand_name")), 2, 0);
    form->addWidget(m_fields[1], 2, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_model_no")), 2, 2);
    form->addWidget(m_fields[2], 2, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_made_in")), 3, 0);
    form->addWidget(m_origin, 3, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_size")), 3, 2);
    form->addWidget(m_fields[3], 3, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_color")), 4, 0);
    form->addWidget(m_fields[4], 4, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_unit")), 4, 2);
    form->addWidget(m_fields[5], 4, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_safe_qty")), 5, 0);
    form->addWidget(m_fields[6], 5, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_unit_price")), 5, 2);
    form->addWidget(m_fields[7], 5, 3);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_latest_unit_cost")), 6, 0);
    form->addWidget(m_unitCost, 6, 1);
    form->addWidget(d.makeLabel(this, QStringLiteral("lbl2_avg_unit_cost")), 6, 2);
    form->addWidget(m_avgCost, 6, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    bodyLayout()->addLayout(form);

    // Column 1 holds the warehouse description and is static, column 2 the quantity as an integer
    // from 0 to MaxStockQty, and hidden column 3 the warehouse code that a save writes back.
    m_stock = new widgets::Grid(this);
    m_stock->setObjectName(QStringLiteral("grd_cba"));
    m_stock->setMaxCols(3);
    m_stock->setColumnHeader(1, QStringLiteral("Warehouse"));
    m_stock->setColumnHeader(2, QStringLiteral("Current Qty"));
    m_stock->setColumnStatic(1);
    m_stock->setColumnInteger(2, 0, MaxStockQty);
    m_stock->setColHidden(3, true);
    m_stock->setColWidthChars(1, 40);
    m_stock->setColWidthChars(2, 14);
    watch(m_stock);
    bodyLayout()->addWidget(m_stock, 1);
}

// Called only in Chinese mode, after buildForm, so every control it renames exists.
void frmProduct::applyChineseCaptions() {
    m_categoryButton->setToolTip(QStringLiteral("選擇類別"));
    setWindowTitle(QStringLiteral("貨品"));
    applyChineseCommandCaptions();
    declaration().applyCaptions(this, true);
    m_enabled->setText(QStringLiteral("應用中"));
    m_stock->setColumnHeader(1, QStringLiteral("貨倉"));
    m_stock->setColumnHeader(2, QStringLiteral("現存量"));
}

std::optional<data::CodeSeries> frmProduct::series() const {
    return data::seriesFor(QStringLiteral("PRODUCT_CODE"));
}

void frmProduct::clearRecord() {
    // With a code series the next proposed code is shown; without one the code label stays empty.
    const std::optional<data::CodeSeries> s = series();
    m_code->setText(s ? data::ProposeCode(*s) : QString());
    for (QLineEdit* f : m_fields)
        f->clear();
    m_unitCost->clear();
    m_avgCost->clear();
    m_catCode->clear();
    m_catDesc->clear();
    m_enabled->setChecked(true);
    m_origin->setCurrentIndex(m_origin->count() - 1);
    // A new product gets a stock row in every warehouse on its first save.
    showStockRows(stock::ProductStock::everyWarehouse());
}

// The grid is emptied before the new rows are set, so no row of the previous product remains; each
// stock row fills columns 1 to 3 as description, quantity and warehouse code.
void frmProduct::showStockRows(const QList<stock::StockRow>& rows) {
    QVector<QStringList> texts;
    texts.reserve(rows.size());
    for (const stock::StockRow& row : rows)
        texts.append({row.warehouseDescription, row.quantity, row.warehouse});
    m_stock->setMaxRows(0);
    m_stock->setRows(texts);
}

// Reads every grid row from 1 to maxRows back as warehouse code, description and quantity, the
// reverse of the column mapping in showStockRows.
QList<stock::StockRow> frmProduct::stockRowsShown() const {
    QList<stock::StockRow> rows;
    for (int r = 1; r <= m_stock->maxRows(); ++r)
        rows.append(
            {forms::GetCell(m_stock, 3, r), forms::GetCell(m_stock, 1, r), forms::GetCell(m_stock, 2, r)});
    return rows;
}

// This editor is set as the finder's parent form; frmMasterFind::choose hands the chosen row back
// through putCategory.
void frmProduct::chooseCategory() {
    frmMasterFind finder(QStringLiteral("CATEGORY"));
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

void frmProduct::putCategory(const QString& code, const QString& description) {
    // The description is always replaced, while a change is marked only when the code differs, so
    // choosing the same category again leaves the record unchanged.
    m_catDesc->setText(description);
    const QString before = m_catCode->text();
    m_catCode->setText(code);
    // A different code is a change of the record.
    if (code != before)
        markChanged();
}

// Checks stop at the first failure, after its message and with focus on the control to correct:
// the category first, then Safe Qty, then Unit Price. Both numbers may be left empty; e.g. "1,000"
// in Unit Price fails and focuses txt_fd_7.
bool frmProduct::validateSave() {
    const ui::MessageTexts& m = ui::messages();
    if (m_catCode->text().trimmed().isEmpty()) {
        ui::prompt().ok(m.MsgEnterCategory);
        m_categoryButton->setFocus();
        return false;
    }
    const QPair<int, QString> numbers[] = {{SafeQty, m.MsgSafeQtyNumeric},
                                           {UnitPrice, m.MsgUnitPriceNumeric}};
    for (const auto& [index, message] : numbers) {
        const QString text = m_fields[index]->text();
        if (!text.trimmed().isEmpty() && !isNumber(text)) {
            ui::prompt().ok(message);
            m_fields[index]->setFocus();
            return false;
        }
    }
    return true;
}

bool frmProduct::replaceChildRows() {
    // Written again from the grid; a product with no stock row to replace is not saved.
    return stock::ProductStock::removeRows(code());
}

bool frmProduct::writeChildRows() {
    // The first refusal fails the whole save, which is then rolled back.
    return stock::ProductStock::insertRows(code(), stockRowsShown());
}

bool frmProduct::loadRecord(const QString& code) {
    // Joined to its category: a product without its category row is not found.
    return forms::LoadRecordJoin(QStringLiteral("PRODUCT"), QStringLiteral("CATEGORY"),
                                 QStringLiteral("CAT_CODE"), QStringLiteral("CAT_CODE"), loadControls(),
                                 declaration().joinedControls(), {QStringLiteral("PRO_CODE")},
                                 {data::SqlText(code)});
}

// Always succeeds; the stock rows and both costs come from stock::ProductStock, and the costs are
// only shown.
bool frmProduct::loadChildRows(const QString& code) {
    showStockRows(stock::ProductStock::rowsOf(code));
    m_unitCost->setText(stock::ProductStock::LatestUnitCost(code));
    m_avgCost->setText(stock::ProductStock::AverageUnitCost(code));
    return true;
}

// Only a failure at the header step looks up what still uses the product; if nothing is found, or
// another step failed, the base report is used.
void frmProduct::reportFailedDelete(const forms::DeleteFailure& failure) {
    const QString usedBy =
        failure.step == forms::DeleteStep::Header ? ui::stillUsedBy(table(), code()) : QString();
    if (usedBy.isEmpty())
        RecordEditor::reportFailedDelete(failure);
    else
        ui::prompt().ok(ui::withLine(ui::messages().MsgDeleteFailed, usedBy));
}

// The product finder is opened with this editor as its parent form.
void frmProduct::openFinder() {
    frmProductFind finder(QStringLiteral("PRODUCT"));
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

} // namespace masters
