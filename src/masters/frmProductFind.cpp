/*
 * Finds products for a search dialog and hands the chosen one back to whatever opened it. The
 * constructor builds two find boxes, a warehouse combo with a hidden list of the matching codes,
 * and a six-column grid. It then fills the two warehouse lists, and choosing the first warehouse
 * runs the first search. search builds its statement from the boxes and the current warehouse
 * through searchSql, and loads the result into the grid. choose acts on the context: in the
 * product editor it loads the code there, and on a document or adjustment line it goes through
 * fsb_Put_Item.
 */
#include "masters/frmProductFind.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "documents/DocType.h"
#include "forms/GridBinding.h"
#include "forms/RecordLoader.h"
#include "masters/ProductLineTarget.h"
#include "ui/BusyCursor.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace masters {

namespace {

// Documents and adjustments take the product into a line; payments have no lines.
bool takesLines(const QString& context) {
    // A context that is not a document type, such as PRODUCT, gives an empty optional and so
    // false.
    const std::optional<documents::DocType> type = documents::parseDocType(context);
    return type && documents::kind(*type) != documents::Kind::Payment;
}

// Sales documents take the selling price; purchases and adjustments keep their own.
bool takesSellingPrice(const QString& context) {
    // Both must hold, so a purchase document or any kind other than trading gives false.
    const std::optional<documents::DocType> type = documents::parseDocType(context);
    return type && documents::kind(*type) == documents::Kind::Trading &&
           documents::side(*type) == documents::Side::Sales;
}

// The same list drives both the statement searchSql builds and the grid load in search, so its six
// entries line up with grid columns 1 to 6.
const QStringList Specs{QStringLiteral("01sa.PRO_CODE"),  QStringLiteral("02sa.PRO_DESC"),
                        QStringLiteral("03sa.PRO_BRAND"), QStringLiteral("04sa.PRO_MODEL"),
                        QStringLiteral("05nb.CBA_QTY"),   QStringLiteral("06na.PRO_UNIT_PRICE")};

} // namespace

frmProductFind::frmProductFind(const QString& context)
    : forms::FinderDialog(context, DesignWidth, DesignHeight) {
    setObjectName(QStringLiteral("frmProductFind"));
    setWindowTitle(QStringLiteral("Find Product"));

    static const char* const names[] = {"lbl2_product_code", "lbl2_description", "lbl2_warehouse"};
    static const char* const captions[] = {"Product Code", "Decription", "Warehouse"};
    // Indexes 0 and 1 label the two find boxes and index 2 the warehouse list, as the layout rows
    // below place them.
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        m_labels[i]->setObjectName(QString::fromLatin1(names[i]));
    }
    for (int i = 0; i < 2; ++i) {
        m_boxes[i] = new QLineEdit(this);
        m_boxes[i]->setObjectName(QStringLiteral("txt_find_%1").arg(i));
        // The buddy lets the label's mnemonic move focus to its box.
        m_labels[i]->setBuddy(m_boxes[i]);
    }
    m_warDesc = new QComboBox(this);
    m_warDesc->setObjectName(QStringLiteral("cmbWarDesc"));
    m_labels[2]->setBuddy(m_warDesc);
    // Holds the warehouse codes in the same order as cmbWarDesc shows their descriptions;
    // warehouseCode reads it at the combo's index.
    m_warCode = new QListWidget(this);
    m_warCode->setObjectName(QStringLiteral("lstWarCode"));
    m_warCode->setVisible(false);
    // As the default button it is the one pressed by Enter.
    findButton()->setDefault(true);

    widgets::Grid* g = grid();
    g->setMaxCols(6);
    static const char* const headers[] = {"Product Code", "Description",   "Brand",
                                          "Model",        "Current Stock", "Unit Price"};
    static const double widths[] = {9, 30, 12, 12, 10, 10};
    // Grid columns are numbered from 1, hence the c - 1 into the arrays.
    for (int c = 1; c <= 6; ++c) {
        g->setColumnHeader(c, QString::fromLatin1(headers[c - 1]));
        g->setColWidthChars(c, widths[c - 1]);
    }
    // Stock and price, columns 5 and 6, are numbers and sit to the right.
    g->setColumnAlignment(5, Qt::AlignRight | Qt::AlignVCenter);
    g->setColumnAlignment(6, Qt::AlignRight | Qt::AlignVCenter);

    auto* boxes = new QGridLayout;
    boxes->addWidget(m_labels[0], 0, 0);
    boxes->addWidget(m_boxes[0], 0, 1);
    boxes->addWidget(m_labels[1], 1, 0);
    boxes->addWidget(m_boxes[1], 1, 1);
    boxes->addWidget(m_labels[2], 2, 0);
    boxes->addWidget(m_warDesc, 2, 1);
    arrange(boxes);

    // The Chinese captions only replace the English texts set above, so object names, buddies and
    // widths stay as they are.
    if (data::program().isChinese()) {
        setWindowTitle(QStringLiteral("尋找貨品"));
        const QString chinese[] = {QStringLiteral("貨品編號"), QStringLiteral("描述"),
                                   QStringLiteral("貨倉")};
        for (int i = 0; i < 3; ++i) {
            m_labels[i]->setText(chinese[i]);
            widgets::setBold(m_labels[i], false);
        }
        static const char* const chineseHeaders[] = {"貨品編號", "描述", "牌子", "型號", "存量", "單價"};
        for (int c = 1; c <= 6; ++c)
            g->setColumnHeader(c, QString::fromUtf8(chineseHeaders[c - 1]));
        applyChineseButtonCaptions();
    }
    placeAndShow();

    // Item i of the visible list and of the hidden one are the same warehouse: both are filled
    // in code order. The search runs once both are complete.
    m_warDesc->blockSignals(true);
    forms::FillList(m_warDesc, QStringLiteral("WAREHOUSE"), QStringLiteral("WAR_DESC"),
                    QStringLiteral("WAR_CODE"));
    forms::FillList(m_warCode, QStringLiteral("WAREHOUSE"), QStringLiteral("WAR_CODE"),
                    QStringLiteral("WAR_CODE"));
    // Clearing the choice while signals are blocked makes the setCurrentIndex(0) below a real
    // change. It emits currentIndexChanged once and so runs the first search. With no warehouses
    // nothing is chosen and no search runs here.
    m_warDesc->setCurrentIndex(-1);
    m_warDesc->blockSignals(false);
    connect(m_warDesc, &QComboBox::currentIndexChanged, this, [this] { search(); });
    if (m_warDesc->count() > 0)
        m_warDesc->setCurrentIndex(0);
}

QString frmProductFind::warehouseCode() const {
    // Index -1 (nothing chosen) gives no item and so an empty code, which searchSql turns into
    // every warehouse.
    const QListWidgetItem* item = m_warCode->item(m_warDesc->currentIndex());
    return item ? item->text() : QString();
}

QString frmProductFind::searchSql(const QString& code, const QString& description, const QString& warehouse) {
    // The warehouse is matched exactly, with "=" so its index serves it: a pattern round its
    // code would also take in the stock of every warehouse whose code merely contains it.
    // Without a warehouse every stock row is taken.
    return forms::LoadGridJoinWhereSql(
        QStringLiteral("PRODUCT"), QStringLiteral("CURRENT_BALANCE"), Specs,
        {data::SqlContains(QStringLiteral("a.PRO_CODE"), code.trimmed()),
         data::SqlContains(QStringLiteral("a.PRO_DESC"), description.trimmed()),
         warehouse.isEmpty() ? QStringLiteral("b.WAR_CODE is not null")
                             : data::SqlExact(QStringLiteral("b.WAR_CODE"), warehouse)},
        QStringLiteral("a.PRO_CODE"), QStringLiteral("b.PRO_CODE"), QStringLiteral("a.PRO_CODE"),
        QStringLiteral("="));
}

void frmProductFind::search() {
    ui::BusyCursor busy;
    // Emptying the grid first keeps the rows of an earlier search from staying below a shorter
    // result.
    grid()->setMaxRows(0);
    forms::LoadGridQuery(grid(), searchSql(m_boxes[0]->text(), m_boxes[1]->text(), warehouseCode()), Specs);
}

void frmProductFind::choose() {
    // Grid rows start at 1, so 0 or less means no row is active.
    if (grid()->activeRow() <= 0)
        return;
    const QString type = context();
    // From the product editor the code is loaded there. The finder closes even when the code cell
    // is empty or the opener is not a RecordLoader.
    if (type == QLatin1String("PRODUCT")) {
        const QString code = activeCode();
        if (!code.isEmpty())
            if (auto* editor = parentAs<forms::RecordLoader>())
                editor->fsb_Find(code);
        accept();
    } else if (takesLines(type)) {
        fsb_Put_Item();
    }
    // Any other context hands nothing back and the finder stays open.
}

void frmProductFind::fsb_Put_Item() {
    widgets::Grid* g = grid();
    const int row = g->activeRow();
    auto* target = parentAs<ProductLineTarget>();
    if (row <= 0 || !target)
        return;
    ProductChoice product;
    product.code = forms::GetCell(g, 1, row);
    // A product already on a line is refused with a message, and the finder stays open for another
    // choice.
    if (target->holdsProduct(product.code)) {
        ui::prompt().ok(ui::messages().MsgProductAlreadyAdded);
        return;
    }
    product.description = forms::GetCell(g, 2, row);
    product.brand = forms::GetCell(g, 3, row);
    product.model = forms::GetCell(g, 4, row);
    product.stockQty = forms::GetCell(g, 5, row);
    // The warehouse comes from the list above the grid, the one the stock column was searched in.
    product.warehouse = warehouseCode();
    // Other contexts leave unitPrice unset, so the line keeps its own price.
    if (takesSellingPrice(context()))
        product.unitPrice = data::NumericText(forms::GetCell(g, 6, row));
    if (target->putProduct(product))
        accept();
}

} // namespace masters
