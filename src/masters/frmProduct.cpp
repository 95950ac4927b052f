#include "masters/frmProduct.h"

#include "data/Convert.h"
#include "data/GridBinding.h"
#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/RecordBinding.h"
#include "data/Sql.h"
#include "masters/frmMasterFind.h"
#include "masters/frmProductFind.h"
#include "shell/Messages.h"
#include "shell/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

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

constexpr int FieldLimits[8] = {100, 30, 30, 10, 10, 10, 10, 10};
const char* const FieldColumns[8] = {"PRO_DESC",  "PRO_BRAND",     "PRO_MODEL",    "PRO_SIZE",
                                     "PRO_COLOR", "PRO_UNIT_DESC", "PRO_SAFE_QTY", "PRO_UNIT_PRICE"};
constexpr int SafeQty = 6;
constexpr int UnitPrice = 7;
constexpr int MaxStockQty = 99999999;

QLabel* display(QWidget* parent, const QString& name) {
    QLabel* label = widgets::displayLabel(parent, name);
    label->setMinimumWidth(80);
    return label;
}

// A number as the stored value reads it in full: a sign, digits and one decimal point. Text
// that would be stored as a different number ("1,000" as 1, "1e3" as 1) is refused.
bool isNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    return number.match(text.trimmed()).hasMatch();
}

// Quantities are counted in whole units; a fraction rounds half to even.
qint64 wholeUnits(data::Money quantity) {
    const qint64 units = quantity.units();
    qint64 whole = units / data::Money::Scale;
    const qint64 rest = units % data::Money::Scale;
    const qint64 twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > data::Money::Scale || (twice == data::Money::Scale && (whole & 1)))
        whole += units < 0 ? -1 : 1;
    return whole;
}

} // namespace

frmProduct::frmProduct(QWidget* parent) : data::RecordEditor(parent) {
    setObjectName(QStringLiteral("frmProduct"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    setWindowTitle(QStringLiteral("Product"));
    buildForm();
    data::FillList(m_origin, QStringLiteral("COUNTRY"), QStringLiteral("COU_DESC"));
    m_origin->addItem(QStringLiteral("N/A"));
    if (data::program().isChinese())
        applyChineseCaptions();
    startNewRecord();
}

void frmProduct::buildForm() {
    m_code = display(this, QStringLiteral("lblProCode"));
    data::setControlTag(m_code, QStringLiteral("sPRO_CODE"));
    data::setControlTag(stampLabel(), QStringLiteral("nPRO_STAMP"));
    for (int i = 0; i < 8; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(QStringLiteral("txt_fd_%1").arg(i));
        m_fields[i]->setMaxLength(FieldLimits[i]);
        data::setControlTag(m_fields[i],
                            (i == SafeQty || i == UnitPrice ? QStringLiteral("n") : QStringLiteral("s")) +
                                QString::fromLatin1(FieldColumns[i]));
        watch(m_fields[i]);
    }
    m_catCode = display(this, QStringLiteral("lblCatCode"));
    m_catCode->setMinimumWidth(50);
    data::setControlTag(m_catCode, QStringLiteral("sCAT_CODE"));
    m_catDesc = display(this, QStringLiteral("lblCatDesc"));
    data::setControlTag(m_catDesc, QStringLiteral("sCAT_DESC"));
    m_categoryButton = new QPushButton(QStringLiteral("..."), this);
    m_categoryButton->setObjectName(QStringLiteral("cmdCat"));
    m_categoryButton->setFixedWidth(28);
    connect(m_categoryButton, &QPushButton::clicked, this, &frmProduct::chooseCategory);

    m_enabled = new QCheckBox(QStringLiteral("Enabled"), this);
    m_enabled->setObjectName(QStringLiteral("chkEnabled"));
    data::setControlTag(m_enabled, QStringLiteral("bPRO_ENABLED"));
    watch(m_enabled);
    toolBar()->addSeparator();
    toolBar()->addWidget(m_enabled);

    // Any origin may be typed, but only choosing an item counts as a change.
    m_origin = new QComboBox(this);
    m_origin->setObjectName(QStringLiteral("cmb_fd_0"));
    m_origin->setEditable(true);
    m_origin->setInsertPolicy(QComboBox::NoInsert);
    m_origin->setCompleter(nullptr);
    data::setControlTag(m_origin, QStringLiteral("sCOU_DESC"));
    connect(m_origin, &QComboBox::activated, this, &frmProduct::markChanged);

    m_unitCost = display(this, QStringLiteral("lbl_unit_cost"));
    m_avgCost = display(this, QStringLiteral("lbl_avg_cost"));

    auto* category = new QHBoxLayout;
    category->addWidget(m_catCode);
    category->addWidget(m_catDesc, 1);
    category->addWidget(m_categoryButton);

    auto* form = new QGridLayout;
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_product_code"), QStringLiteral("Product Code")), 0, 0);
    form->addWidget(m_code, 0, 1, Qt::AlignLeft);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_category_code"), QStringLiteral("Category Code")), 0,
        2);
    form->addLayout(category, 0, 3);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_description"), QStringLiteral("Product Description")),
        1, 0);
    form->addWidget(m_fields[0], 1, 1, 1, 3);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_brand_name"), QStringLiteral("Brand Name")), 2, 0);
    form->addWidget(m_fields[1], 2, 1);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_model_no"), QStringLiteral("Model No.")),
                    2, 2);
    form->addWidget(m_fields[2], 2, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_made_in"), QStringLiteral("Made In")), 3,
                    0);
    form->addWidget(m_origin, 3, 1);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_size"), QStringLiteral("Size")), 3, 2);
    form->addWidget(m_fields[3], 3, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_color"), QStringLiteral("Color")), 4, 0);
    form->addWidget(m_fields[4], 4, 1);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_unit"), QStringLiteral("Unit")), 4, 2);
    form->addWidget(m_fields[5], 4, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_safe_qty"), QStringLiteral("Safe Qty")), 5,
                    0);
    form->addWidget(m_fields[6], 5, 1);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_unit_price"), QStringLiteral("Unit Price")), 5, 2);
    form->addWidget(m_fields[7], 5, 3);
    form->addWidget(widgets::namedLabel(this, QStringLiteral("lbl2_latest_unit_cost"),
                                        QStringLiteral("Latest Unit Cost")),
                    6, 0);
    form->addWidget(m_unitCost, 6, 1);
    form->addWidget(
        widgets::namedLabel(this, QStringLiteral("lbl2_avg_unit_cost"), QStringLiteral("Avg. Unit Cost")), 6,
        2);
    form->addWidget(m_avgCost, 6, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    bodyLayout()->addLayout(form);

    m_stock = new widgets::Grid(this);
    m_stock->setObjectName(QStringLiteral("grd_cba"));
    m_stock->setMaxCols(3);
    m_stock->setColumnHeader(1, QStringLiteral("Warehouse"));
    m_stock->setColumnHeader(2, QStringLiteral("Current Qty"));
    m_stock->setColumnStatic(1);
    m_stock->setColumnInteger(2, 0, MaxStockQty);
    m_stock->setColumnHidden(3, true);
    m_stock->setColumnWidthChars(1, 40);
    m_stock->setColumnWidthChars(2, 14);
    watch(m_stock);
    bodyLayout()->addWidget(m_stock, 1);
}

void frmProduct::applyChineseCaptions() {
    setWindowTitle(QStringLiteral("貨品"));
    applyChineseCommandCaptions();
    const QList<QPair<const char*, QString>> labels{
        {"lbl2_category_code", QStringLiteral("類別")},
        {"lbl2_product_code", QStringLiteral("貨品")},
        {"lbl2_description", QStringLiteral("描述")},
        {"lbl2_brand_name", QStringLiteral("牌子")},
        {"lbl2_model_no", QStringLiteral("型號")},
        {"lbl2_made_in", QStringLiteral("來源地")},
        {"lbl2_size", QStringLiteral("尺碼")},
        {"lbl2_color", QStringLiteral("顏色")},
        {"lbl2_unit", QStringLiteral("單位")},
        {"lbl2_safe_qty", QStringLiteral("安全量")},
        {"lbl2_unit_price", QStringLiteral("單價")},
        {"lbl2_latest_unit_cost", QStringLiteral("最新成本價")},
        {"lbl2_avg_unit_cost", QStringLiteral("平均成本價")},
    };
    for (const auto& [name, text] : labels)
        findChild<QLabel*>(QString::fromLatin1(name))->setText(text);
    m_enabled->setText(QStringLiteral("應用中"));
    m_stock->setColumnHeader(1, QStringLiteral("貨倉"));
    m_stock->setColumnHeader(2, QStringLiteral("現存量"));
}

data::ControlList frmProduct::keyControls() const {
    return {m_code};
}

data::ControlList frmProduct::fieldControls() const {
    data::ControlList fields;
    for (QLineEdit* f : m_fields)
        fields << f;
    fields << m_catCode << m_enabled << m_origin << stampLabel();
    return fields;
}

std::optional<data::CodeSeries> frmProduct::series() const {
    return data::seriesFor(QStringLiteral("PRODUCT_CODE"));
}

void frmProduct::clearRecord() {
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
    fillStockFromWarehouses();
}

void frmProduct::fillStockFromWarehouses() {
    // A new product gets a stock row in every warehouse on its first save.
    QVector<QStringList> rows;
    for (data::Cursor c = data::RunQuery(QStringLiteral("select * from WAREHOUSE order by WAR_CODE"));
         !c.eof(); c.next())
        rows.append({data::FieldValue(c.field(QStringLiteral("WAR_DESC")), u's'), QStringLiteral("0"),
                     data::FieldValue(c.field(QStringLiteral("WAR_CODE")), u's')});
    m_stock->setMaxRows(0);
    m_stock->setRows(rows);
}

void frmProduct::chooseCategory() {
    data::program().CurrentType = QStringLiteral("CATEGORY");
    const QString before = m_catCode->text();
    frmMasterFind finder;
    finder.fsbSetParentForm(this);
    data::ShowFinder(finder);
    // The finder writes the code last; a different code is a change of the record.
    if (m_catCode->text() != before)
        markChanged();
}

bool frmProduct::validateSave() {
    const shell::MessageTexts& m = shell::messages();
    if (m_catCode->text().trimmed().isEmpty()) {
        shell::prompt().ok(m.MsgEnterCategory);
        m_categoryButton->setFocus();
        return false;
    }
    const QPair<int, QString> numbers[] = {{SafeQty, m.MsgSafeQtyNumeric},
                                           {UnitPrice, m.MsgUnitPriceNumeric}};
    for (const auto& [index, message] : numbers) {
        const QString text = m_fields[index]->text();
        if (!text.trimmed().isEmpty() && !isNumber(text)) {
            shell::prompt().ok(message);
            m_fields[index]->setFocus();
            return false;
        }
    }
    return true;
}

bool frmProduct::deleteChildRows() {
    // On save the rows are written again from the grid, and a product with no stock row to
    // replace is not saved. On delete they go with the product: the data file keeps no stock
    // of a product that no longer exists.
    return data::DeleteRows(QStringLiteral("CURRENT_BALANCE"), {QStringLiteral("PRO_CODE")},
                            {data::SqlText(code())});
}

bool frmProduct::writeChildRows() {
    // One row per grid row; the first refusal fails the whole save, which is then rolled back.
    const QString product = data::SqlText(code());
    for (int r = 1; r <= m_stock->maxRows(); ++r) {
        const QString sql = QStringLiteral("insert into CURRENT_BALANCE (WAR_CODE, PRO_CODE, CBA_QTY, "
                                           "CBA_LAST_UPDATE) values(%1,%2,%3, %4)")
                                .arg(data::SqlText(data::GetCell(m_stock, 3, r)), product,
                                     data::SqlValue(data::GetCell(m_stock, 2, r), u'n'), data::SqlNow());
        if (data::ExecuteSql(sql) <= 0)
            return false;
    }
    return true;
}

bool frmProduct::loadRecord(const QString& code) {
    // Joined to its category: a product without its category row is not found.
    return data::LoadRecordJoin(QStringLiteral("PRODUCT"), QStringLiteral("CATEGORY"),
                                QStringLiteral("CAT_CODE"), QStringLiteral("CAT_CODE"), loadControls(),
                                {m_catDesc}, {QStringLiteral("PRO_CODE")}, {data::SqlText(code)});
}

void frmProduct::loadChildRows(const QString& code) {
    QVector<QStringList> rows;
    for (data::Cursor c = data::RunQuery(
             QStringLiteral(
                 "select distinct b.WAR_DESC as b1, a.CBA_QTY as a1, b.WAR_CODE as b2 from CURRENT_BALANCE "
                 "a, WAREHOUSE b where a.WAR_CODE = b.WAR_CODE and a.PRO_CODE = %1 order by b.WAR_CODE")
                 .arg(data::SqlText(code)));
         !c.eof(); c.next())
        rows.append({data::FieldValue(c.field(0), u's'), data::FieldValue(c.field(1), u'n'),
                     data::FieldValue(c.field(2), u's')});
    m_stock->setMaxRows(0);
    m_stock->setRows(rows);
    m_unitCost->setText(LatestUnitCost(code));
    m_avgCost->setText(AverageUnitCost(code));
}

QString frmProduct::LatestUnitCost(const QString& code) {
    data::Cursor c = data::RunQuery(
        QStringLiteral(
            "select TIT_UNIT_PRICE as a1, TIT_DISCOUNT_PERCENT as a2 from TRANS_ITEM a, TRANS_MASTER b "
            "where a.TMA_CODE = b.TMA_CODE and a.PRO_CODE = %1 and b.TMA_TYPE = 'PT' "
            "order by b.TMA_CODE desc limit 1")
            .arg(data::SqlText(code)));
    data::Money price, discount;
    if (!c.eof()) {
        price = data::Money::fromField(c.field(0));
        discount = data::Money::fromField(c.field(1));
    }
    const data::Money hundred = data::Money::fromInteger(100);
    return (price * (hundred - discount) / hundred).toString();
}

QString frmProduct::AverageUnitCost(const QString& code) {
    // Summed here rather than by the database so that the amounts add up exactly.
    data::Money quantity, amount;
    for (data::Cursor c = data::RunQuery(
             QStringLiteral("select b.TMA_TYPE, a.TIT_QTY, a.TIT_SUB_TOTAL from TRANS_ITEM a, TRANS_MASTER b "
                            "where a.TMA_CODE = b.TMA_CODE and a.PRO_CODE = %1 and b.TMA_TYPE in ('PT','PR')")
                 .arg(data::SqlText(code)));
         !c.eof(); c.next()) {
        const bool bought = c.field(0).toString().compare(QLatin1String("PT"), Qt::CaseInsensitive) == 0;
        const data::Money qty = data::Money::fromField(c.field(1));
        const data::Money subTotal = data::Money::fromField(c.field(2));
        quantity += bought ? qty : -qty;
        amount += bought ? subTotal : -subTotal;
    }
    const qint64 net = wholeUnits(quantity);
    if (net <= 0)
        return QString();
    return (amount / data::Money::fromInteger(net)).toString();
}

void frmProduct::openFinder() {
    data::program().CurrentType = QStringLiteral("PRODUCT");
    frmProductFind finder;
    finder.fsbSetParentForm(this);
    data::ShowFinder(finder);
}

} // namespace masters
