/*
 * Edits the priced trading documents of the types in the Texts table on top of
 * StockDocumentEditor; each type's row picks its captions, its print command and whether the
 * payment schedule shows. Edits to quantity, price or discount cells, the percent off or the
 * shipment charge recompute the line amounts and the gross and net totals, and the schedule
 * amounts follow from the net total. After each change the item and payment memories remember
 * their grid, so a refused cell can be put back. A save computes the same figures again in
 * prepareLines and keeps them for fillDocument, and printing is either the whole document or one
 * schedule portion.
 */
#include "trading/frmQuotation.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "forms/GridBinding.h"
#include "forms/RecordBinding.h"
#include "trading/DocumentMessages.h"
#include "trading/DocumentPrintout.h"
#include "documents/Schedule.h"
#include "trading/DocumentTotals.h"
#include "trading/ItemGrid.h"
#include "trading/ScheduleGrid.h"
#include "trading/frmQuotationFind.h"
#include "trading/rptInvoice.h"
#include "trading/rptQuotation.h"
#include "ui/BusyCursor.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/TextInput.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace trading {

namespace {

using data::Money;
using documents::CanRemovePortion;
using documents::NewSchedule;
using documents::RemoveVerdict;

// What the type changes on the screen.
struct TypeTexts {
    // The type this row of captions belongs to; the strings that follow are UTF-8.
    documents::DocType type;
    const char* caption;
    const char* codeLabel;
    const char* partyLabel;
    const char* print; // empty: no print command in the tool bar
    const char* chineseCaption;
    const char* chineseCodeLabel;
    const char* chinesePartyLabel;
    const char* chinesePrint;
    const char* noPayment; // empty: the schedule is shown
};

// One row per document type; textsFor looks a type up here.
const TypeTexts Texts[] = {
    {documents::DocType::QT, "Quotation", "Quotation No.", "Customer Code", "&Print Quote", "報價單", "報價單編號", "客戶",
     "列印報價單", "No Payment Schedule Required for Quotation"},
    {documents::DocType::SC, "Quotation", "Quotation No.", "Customer Code", "&Print Quote", "銷售合約", "銷售合約編號", "客戶",
     "列印合約", ""},
    {documents::DocType::ST, "Sales Transaction", "Sales Trans. No.", "Customer Code", "", "銷售交易", "銷售交易編號", "客戶",
     "", ""},
    {documents::DocType::SR, "Sales Return", "Sales Return No.", "Customer Code", "", "銷售退貨", "銷售退貨編號", "客戶", "",
     ""},
    {documents::DocType::PO, "Purchase List", "Purchase List No.", "Vendor Code", "Print Purchase List", "採購單", "採購單編號",
     "商戶", "列印採購單", "No Payment Schedule Required for Purchase List"},
    {documents::DocType::PT, "Purchase Transaction", "Purchase Trans. No.", "Vendor Code", "", "採購交易", "採購交易編號",
     "商戶", "", ""},
    {documents::DocType::PR, "Purchase Return", "Purchase Return No.", "Vendor Code", "", "採購退貨", "採購退貨編號", "商戶",
     "", ""},
};

const TypeTexts& textsFor(documents::DocType type) {
    for (const TypeTexts& t : Texts)
        if (type == t.type)
            return t;
    // A type not in the table falls back to the first row, the quotation's.
    return Texts[0];
}

const QColor SalesBand(128, 128, 255);
const QColor PurchaseBand(255, 192, 128);

// The header's controls in the order they are loaded and written.
forms::EditorDeclaration documentDeclaration(const TypeTexts& t) {
    using forms::FieldRole;
    // Turns the table's UTF-8 strings into QStrings for the captions.
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    return forms::EditorDeclaration({
        {"lblTmaCode", "sTMA_CODE", FieldRole::Key, "lbl2TmaCode", u(t.codeLabel), u(t.chineseCodeLabel)},
        {"txt_fd_0", "dTMA_DATE", FieldRole::Field, "lbl2_date", "Date", "日期"},
        {"txt_fd_1", "sTMA_REF_NO", FieldRole::Field, "lbl2_reference_no", "Reference No.", "參考編號"},
        {"txt_fd_2", "sTMA_REMARK", FieldRole::Field, "lbl2_remarks", "Remarks", "附註"},
        {"txt_fd_3", "mTMA_SHIPMENT_CHARGE", FieldRole::Field, "lbl2_shipment_charge",
         "%OFF  +  Shipment Charge", "運輸費用"},
        {"cmb_fd_0", "sTMA_PAY_TERM", FieldRole::Field, "lbl2_payment_term", "Payment Term", "付帳條款"},
        {"cmb_fd_1", "sTMA_PAY_METHOD", FieldRole::Field, "lbl2_payment_method", "Payment Method",
         "付款方式"},
        {"cmb_fd_2", "sTMA_CUR_CODE", FieldRole::Field, "lbl2_currency_rate", "Currency Rate", "貨幣"},
        {"cmbAttentionTo", "sTMA_ATTENTION_TO", FieldRole::Field, "lbl2_attention_to", "Attention To",
         "收取人"},
        {"lblTmaUser", "sTMA_USER", FieldRole::Field, "lbl2_user", "User", "使用者"},
        {"lblTmaType", "sTMA_TYPE", FieldRole::Field, {}, {}, {}},
        {"lblComCode", "sCOM_CODE", FieldRole::Field, "lbl2ComCode", u(t.partyLabel), u(t.chinesePartyLabel)},
        {"lstCurRate", "nTMA_CUR_RATE", FieldRole::Field, {}, {}, {}},
        {"lblGrossTotal", "mTMA_GROSS_TOTAL", FieldRole::Field, "lbl2_gross_total", "Gross Total", "總貨價"},
        {"txt_fd_4", "nTMA_PERCENT_OFF", FieldRole::Field, {}, {}, {}},
        {"lblNetTotal", "mTMA_NET_TOTAL", FieldRole::Field, "lbl2_net_total", "=  Net Total", "總計"},
        {"lbl_stamp", "nTMA_STAMP", FieldRole::Stamp, {}, {}, {}},
        {"lblComDescE", "sCOM_DESC_E", FieldRole::Joined, {}, {}, {}},
        {"lblComDescC", "sCOM_DESC_C", FieldRole::Joined, {}, {}, {}},
    });
}

// A shipment charge must be a plain number: "1,200" would be read as 1.
bool isNumeric(const QString& text) {
    // The trimmed text must be an optional sign and digits with at most one point: "12", "-3.",
    // ".5" and "+1.25" pass, while "1,200", "1e3" and "." fail.
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)$)"));
    return number.match(text.trimmed()).hasMatch();
}

void setBackground(QWidget* w, const QColor& colour) {
    // Without autoFillBackground a plain widget does not paint its palette's Window colour.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
}

// One hook shared by every editor in the program; when it is set, printouts go to it instead of
// the default viewer.
frmQuotation::PreviewHook g_previewHook;

} // namespace

void frmQuotation::setPreviewHook(PreviewHook hook) {
    g_previewHook = std::move(hook);
}

frmQuotation::frmQuotation(const QString& type, QWidget* parent)
    : frmQuotation(documents::parseDocType(type).value_or(documents::DocType::QT), parent) {}

frmQuotation::frmQuotation(documents::DocType type, QWidget* parent) : StockDocumentEditor(type, parent) {
    setObjectName(QStringLiteral("frmQuotation"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    const TypeTexts& t = textsFor(type);
    setWindowTitle(QString::fromUtf8(t.caption));
    const forms::EditorDeclaration declaration = documentDeclaration(t);
    buildForm(declaration);
    widgets::guardTextInput(this);
    declare(declaration);
    {
        // The lists are filled under the guard so adding their items does not count as a change.
        // m_rates gets CUR_RATE in the same CUR_CODE order as the currency list, so row i holds
        // the rate of currency i, which prepareLines and keepParallel rely on.
        FillGuard guard(this);
        forms::FillList(m_lists[0], QStringLiteral("PAY_TERM"), QStringLiteral("PAT_DESC"),
                        QStringLiteral("PAT_CODE"));
        forms::FillList(m_lists[1], QStringLiteral("PAY_METHOD"), QStringLiteral("PAM_DESC"),
                        QStringLiteral("PAM_CODE"));
        forms::FillList(m_lists[2], QStringLiteral("CURRENCY_RATE"), QStringLiteral("CUR_CODE"),
                        QStringLiteral("CUR_CODE"));
        forms::FillListNumbers(m_rates, QStringLiteral("CURRENCY_RATE"), QStringLiteral("CUR_RATE"),
                               QStringLiteral("CUR_CODE"));
    }
    if (data::program().isChinese())
        applyChineseCaptions();
    startNewRecord();
}

frmQuotation::~frmQuotation() = default;

void frmQuotation::buildForm(const forms::EditorDeclaration& d) {
    const TypeTexts& t = textsFor(docType());
    const bool purchase = documents::isPurchase(docType());

    // Tool bar: the print command by type, the title panel, the user.
    setUpCommands(QString::fromUtf8(*t.print ? t.print : "&Print Quote"), *t.print != '\0');
    m_title = new QLabel(windowTitle(), this);
    m_title->setObjectName(QStringLiteral("pnlFunction"));
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Sunken);
    m_title->setMinimumWidth(200);
    m_title->setAlignment(Qt::AlignCenter);
    widgets::setBold(m_title, true);
    // A style sheet: the tool bar's style would not paint a palette background.
    const QColor titleColour = purchase ? PurchaseBand : SalesBand;
    m_title->setStyleSheet(QStringLiteral("QLabel { background-color: %1; }").arg(titleColour.name()));
    toolBar()->addWidget(m_title);
    addUserBox(d);

    // Header.
    m_party.code = widgets::displayLabel(this, QStringLiteral("lblComCode"));
    m_party.code->setMinimumWidth(80);
    m_party.nameEnglish = widgets::displayLabel(this, QStringLiteral("lblComDescE"));
    m_party.nameChinese = widgets::displayLabel(this, QStringLiteral("lblComDescC"));
    m_partyButton = new QPushButton(QStringLiteral("..."), this);
    m_partyButton->setToolTip(QStringLiteral("Choose the customer or vendor"));
    m_partyButton->setObjectName(QStringLiteral("cmdCom"));
    m_partyButton->setFixedWidth(28);
    makeDateField();
    // The three boxes take the txt_fd_ numbers the declaration uses; txt_fd_2 is the remarks box
    // made below, and field() maps these numbers back.
    for (auto [box, index] : {std::pair{&m_reference, 1}, {&m_shipmentCharge, 3}, {&m_percentOff, 4}}) {
        *box = new QLineEdit(this);
        (*box)->setObjectName(QStringLiteral("txt_fd_%1").arg(index));
        (*box)->setMaxLength(20);
    }
    m_shipmentCharge->setAlignment(Qt::AlignRight);
    m_percentOff->setAlignment(Qt::AlignRight);
    m_shipmentCharge->setMaximumWidth(90);
    m_percentOff->setMaximumWidth(50);
    QPlainTextEdit* remarks = makeRemarks(QStringLiteral("txt_fd_2"), 54);
    for (int i = 0; i < 3; ++i) {
        m_lists[i] = new QComboBox(this);
        m_lists[i]->setObjectName(QStringLiteral("cmb_fd_%1").arg(i));
        // Unlike the attention box, the three lists are watched, so choosing an entry counts as a
        // change.
        watch(m_lists[i]);
    }
    m_rates = new QListWidget(this);
    m_rates->setObjectName(QStringLiteral("lstCurRate"));
    m_rates->setVisible(false);
    // Attention To takes free text or one of the party's contacts; typing there alone is no change.
    m_party.attention = new QComboBox(this);
    m_party.attention->setObjectName(QStringLiteral("cmbAttentionTo"));
    m_party.attention->setEditable(true);
    // Hidden; printPortion puts the sequence number to print here before preparing the invoice.
    m_printSeqNo = new QLabel(this);
    m_printSeqNo->setObjectName(QStringLiteral("lblTpaSeqNo"));
    m_printSeqNo->setVisible(false);
    watch(m_reference);
    // The charge and percent off are not watched; onChargeChanged recomputes and marks the change
    // itself.
    connect(m_shipmentCharge, &QLineEdit::textChanged, this, &frmQuotation::onChargeChanged);
    connect(m_percentOff, &QLineEdit::textChanged, this, &frmQuotation::onChargeChanged);
    connect(m_partyButton, &QPushButton::clicked, this, &frmQuotation::openPartyFinder);

    auto* header = new QGridLayout;
    header->setHorizontalSpacing(8);
    header->setVerticalSpacing(4);
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(m_party.code);
    partyRow->addWidget(m_partyButton);
    partyRow->addStretch();
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2TmaCode")), 0, 0);
    header->addWidget(codeLabel(), 0, 1, Qt::AlignLeft);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2ComCode")), 1, 0);
    header->addLayout(partyRow, 1, 1);
    header->addWidget(m_party.nameEnglish, 2, 1);
    header->addWidget(m_party.nameChinese, 3, 1);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_attention_to")), 4, 0);
    header->addWidget(m_party.attention, 4, 1);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_date")), 0, 2);
    header->addWidget(dateField(), 0, 3);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_reference_no")), 1, 2);
    header->addWidget(m_reference, 1, 3);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_payment_term")), 2, 2);
    header->addWidget(m_lists[0], 2, 3);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_payment_method")), 3, 2);
    header->addWidget(m_lists[1], 3, 3);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_currency_rate")), 4, 2);
    header->addWidget(m_lists[2], 4, 3);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_remarks")), 5, 0, Qt::AlignTop);
    header->addWidget(remarks, 5, 1, 1, 3);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    bodyLayout()->addLayout(header);

    // The two tabs: lines, schedule.
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabItem"));
    auto* itemsPage = new QWidget(m_tabs);
    itemsPage->setLayout(makeLines(itemsPage));
    m_tabs->addTab(itemsPage, QStringLiteral("Product Items"));

    auto* payPage = new QWidget(m_tabs);
    m_pay = new ScheduleGrid(docType(), payPage);
    m_payButtons[0] = new QPushButton(QStringLiteral("Add"), payPage);
    m_payButtons[0]->setObjectName(QStringLiteral("cmdPay_0"));
    m_payButtons[1] = new QPushButton(QStringLiteral("Remove"), payPage);
    m_payButtons[1]->setObjectName(QStringLiteral("cmdPay_1"));
    m_noPayment = new QLabel(
        QString::fromUtf8(*t.noPayment ? t.noPayment : "No Payment Schedule Required for Sales Contract"),
        payPage);
    m_noPayment->setObjectName(QStringLiteral("lblNoPaymentMsg"));
    m_noPayment->setAlignment(Qt::AlignCenter);
    widgets::setBold(m_noPayment, true);
    auto* payLayout = new QHBoxLayout(payPage);
    payLayout->addWidget(m_pay, 1);
    payLayout->addWidget(m_noPayment, 1);
    auto* payButtons = new QVBoxLayout;
    payButtons->addWidget(m_payButtons[0]);
    payButtons->addWidget(m_payButtons[1]);
    payButtons->addStretch();
    payLayout->addLayout(payButtons);
    m_tabs->addTab(payPage, QStringLiteral(" Payment Schedule"));
    // Types with a no-payment text show that text in place of the schedule grid and its two
    // buttons.
    const bool scheduleShown = !*t.noPayment;
    m_pay->setVisible(scheduleShown);
    m_payButtons[0]->setVisible(scheduleShown);
    m_payButtons[1]->setVisible(scheduleShown);
    m_noPayment->setVisible(!scheduleShown);
    bodyLayout()->addWidget(m_tabs, 1);

    // Every edit of a line cell or a schedule cell runs its handler, which marks the change and
    // recomputes where the column needs it.
    connect(itemGrid(), &widgets::Grid::cellChanged, this, &frmQuotation::onItemChanged);
    connect(m_pay, &widgets::Grid::cellChanged, this, &frmQuotation::onPayChanged);
    connect(m_pay, &widgets::Grid::buttonClicked, this, [this](int col, int row) {
        // Only the Print column's button prints, and it prints that row's portion.
        if (col == ScheduleGrid::Print)
            printPortion(row);
    });
    m_pay->setAppendButton(m_payButtons[0]);
    connect(m_payButtons[0], &QPushButton::clicked, this, &frmQuotation::addPortion);
    connect(m_payButtons[1], &QPushButton::clicked, this, &frmQuotation::removePortion);

    // The bottom bar on its coloured band.
    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("pnlTotal"));
    band->setFrameShape(QFrame::StyledPanel);
    setBackground(band, purchase ? PurchaseBand : SalesBand);
    m_gross = widgets::displayLabel(band, QStringLiteral("lblGrossTotal"));
    m_net = widgets::displayLabel(band, QStringLiteral("lblNetTotal"));
    // The totals get the Base colour so they read as boxes on the coloured band.
    for (QLabel* total : {m_gross, m_net}) {
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setMinimumWidth(100);
        total->setAutoFillBackground(true);
        QPalette p = total->palette();
        p.setColor(QPalette::Window, palette().color(QPalette::Base));
        total->setPalette(p);
    }
    // The bar reads as a formula: gross x percent off + charge = net.
    auto* times = widgets::namedLabel(band, QStringLiteral("Label9"), QStringLiteral("x"));
    auto* bar = new QHBoxLayout(band);
    bar->setContentsMargins(6, 4, 6, 4);
    bar->addWidget(d.makeLabel(band, QStringLiteral("lbl2_gross_total")));
    bar->addWidget(m_gross);
    bar->addWidget(times);
    bar->addWidget(m_percentOff);
    bar->addWidget(d.makeLabel(band, QStringLiteral("lbl2_shipment_charge")));
    bar->addWidget(m_shipmentCharge);
    bar->addWidget(d.makeLabel(band, QStringLiteral("lbl2_net_total")));
    bar->addWidget(m_net);
    bar->addStretch();
    bodyLayout()->addWidget(band);
}

void frmQuotation::applyChineseCaptions() {
    const TypeTexts& t = textsFor(docType());
    // The title panel keeps the English caption.
    applyChineseBase(QString::fromUtf8(t.chineseCaption), QString::fromUtf8(t.chinesePrint));
    const QFont font = widgets::chineseFont();
    commandButton(6)->setFont(font);
    m_tabs->setTabText(0, QStringLiteral("貨品"));
    m_tabs->setTabText(1, QStringLiteral("付款安排"));
    m_tabs->tabBar()->setFont(font);
    m_payButtons[0]->setText(QStringLiteral("加進"));
    m_payButtons[1]->setText(QStringLiteral("移除"));
    for (QPushButton* b : m_payButtons)
        b->setFont(font);
    m_pay->applyChineseHeaders();
    m_partyButton->setToolTip(QStringLiteral("選擇客戶或供應商"));
}

QLineEdit* frmQuotation::field(int index) const {
    // Index n is the box named txt_fd_n; index 2 is the remarks, a plain text edit, so it and any
    // other index give nullptr.
    switch (index) {
    case 0:
        return dateField();
    case 1:
        return m_reference;
    case 3:
        return m_shipmentCharge;
    case 4:
        return m_percentOff;
    default:
        return nullptr;
    }
}

void frmQuotation::clearRecord() {
    StockDocumentEditor::clearRecord();
    for (QLineEdit* box : {m_reference, m_shipmentCharge, m_percentOff})
        box->clear();
    for (QLabel* l : {m_party.code, m_party.nameEnglish, m_party.nameChinese, m_gross, m_net})
        l->clear();
    // Each list that has entries goes back to its first entry; an empty list is left alone.
    for (QComboBox* list : m_lists)
        if (list->count() > 0)
            list->setCurrentIndex(0);
    m_party.attention->setEditText(QString());
    // The schedule gets NewSchedule's portions for every type, whether it is shown or not.
    m_pay->showPortions(NewSchedule());
    m_tabs->setCurrentIndex(0);
    // The memories take the cleared grids, so the first refused edit returns to this state.
    m_itemMemory.remember(*itemGrid());
    m_payMemory.remember(*m_pay);
}

// ---- Lines, totals and schedule ----

bool frmQuotation::RecalcTotals(QString* error) {
    DocumentLines lines;
    int bad = 0;
    // A line that cannot be read is named by its row, with bad counting from 1.
    if (!itemGrid()->readLines(&lines, &bad)) {
        if (error)
            *error = messages::AmountOutOfRange(bad);
        return false;
    }
    const DocumentTotals totals =
        trading::RecalcTotals(lines, NumericValue(m_percentOff->text()), NumericValue(m_shipmentCharge->text()));
    if (!totals.ok) {
        // A failedLine other than 0 names the line whose amount went out of range; 0 means the
        // gross or net total did.
        if (error)
            *error = totals.failedLine ? messages::AmountOutOfRange(totals.failedLine)
                                       : messages::TotalOutOfRange();
        return false;
    }
    // The computed figures are written under the guard, so they count as filling and not as the
    // user's edit.
    FillGuard guard(this);
    itemGrid()->showAmounts(totals.amounts);
    m_gross->setText(totals.gross.toString());
    m_net->setText(totals.net.toString());
    return true;
}

bool frmQuotation::RecalcSchedule(QString* error) {
    SchedulePortions portions;
    int bad = 0;
    if (!m_pay->readPortions(&portions, &bad) ||
        !documents::RecalcSchedule(Money::fromText(m_net->text()), portions, &bad)) {
        if (error)
            *error = messages::PortionOutOfRange(bad);
        return false;
    }
    FillGuard guard(this);
    m_pay->showAmounts(portions);
    return true;
}

void frmQuotation::onItemChanged(int col, int row) {
    markChanged();
    // Only the columns from Quantity to Discount carry figures; an edit of any other cell is only
    // marked as a change.
    if (col >= ItemGrid::Quantity && col <= ItemGrid::Discount) {
        QString error;
        if (!RecalcTotals(&error)) {
            // Refused: the cell goes back to what it held, and the figures with it.
            m_itemMemory.restore(*itemGrid(), col, row);
            ui::prompt().ok(error);
            // Computed again after the restore, so the amounts and totals match the cell as it
            // was.
            RecalcTotals();
        }
        // The schedule follows the net total whether or not the cell was refused.
        RecalcSchedule();
    }
    // The grid as it now stands becomes the state the next refusal restores.
    m_itemMemory.remember(*itemGrid());
}

void frmQuotation::onPayChanged(int col, int row) {
    markChanged();
    // Only a changed percentage can move the portion amounts.
    if (col == ScheduleGrid::Percent) {
        QString error;
        if (!RecalcSchedule(&error)) {
            m_payMemory.restore(*m_pay, col, row);
            ui::prompt().ok(error);
            RecalcSchedule();
        }
    }
    m_payMemory.remember(*m_pay);
}

void frmQuotation::onChargeChanged() {
    if (isFilling())
        return; // loaded totals are shown as stored
    // With no lines there is nothing to compute, but the edit still counts as a change.
    if (itemGrid()->maxRows() > 0) {
        // A figure beyond the range shows no net total; Save says why.
        if (!RecalcTotals())
            m_net->clear();
        RecalcSchedule();
    }
    markChanged();
}

void frmQuotation::linesEdited(LineEdit edit) {
    // A removed line changes the totals at once, and the schedule follows the new net total.
    if (edit == LineEdit::Removed) {
        RecalcTotals();
        RecalcSchedule();
    }
    // A picked product's amounts follow at the next change of quantity, price or discount.
    m_itemMemory.remember(*itemGrid());
}

void frmQuotation::addPortion() {
    markChanged();
    // AddRemoveRow with 0 appends a portion, and the memory then remembers the grid with it.
    forms::AddRemoveRow(0, m_pay);
    m_payMemory.remember(*m_pay);
}

void frmQuotation::removePortion() {
    markChanged();
    SchedulePortions portions;
    // CanRemovePortion needs only the paid flags, so each portion carries its row's flag and
    // nothing else.
    for (int r = 1; r <= m_pay->maxRows(); ++r) {
        SchedulePortion p;
        p.paid = m_pay->cellText(ScheduleGrid::Paid, r).trimmed();
        portions.append(p);
    }
    // The verdict for the active row: Remove deletes it, PaymentMade tells the user a payment was
    // made, Ignore does nothing.
    switch (CanRemovePortion(portions, m_pay->activeRow())) {
    case RemoveVerdict::Remove:
        m_pay->deleteRowAt(m_pay->activeRow());
        break;
    case RemoveVerdict::PaymentMade:
        ui::prompt().ok(ui::messages().MsgPaymentMade);
        break;
    case RemoveVerdict::Ignore:
        break;
    }
    m_payMemory.remember(*m_pay);
}

// ---- Finders ----

void frmQuotation::openPartyFinder() {
    // The party finder gets the type code and this editor.
    PartyControls::openFinder(typeCode(), this);
}

void frmQuotation::putParty(const masters::PartyChoice& party) {
    {
        // The party's controls are filled under the guard, and the change is marked once
        // afterwards.
        FillGuard guard(this);
        m_party.put(party);
    }
    markChanged();
}

void frmQuotation::openFinder() {
    frmQuotationFind finder(typeCode());
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

void frmQuotation::takeAsNewDocument() {
    {
        // Keeps the party, lines and figures on screen and makes them a new document with a
        // proposed code, today's date and stamp 0; only a sales transaction also starts over with
        // a new schedule.
        FillGuard guard(this);
        const std::optional<data::CodeSeries> s = series();
        codeLabel()->setText(s ? data::ProposeCode(*s) : QString());
        dateField()->setText(data::ShowDate(QDate::currentDate()));
        typeLabel()->setText(typeCode());
        stampLabel()->setText(QStringLiteral("0"));
        if (docType() == documents::DocType::ST) {
            m_pay->showPortions(NewSchedule());
            m_tabs->setCurrentIndex(0);
        }
        m_payMemory.remember(*m_pay);
    }
    // The editor then stands as it does after New.
    setSaveMode(forms::EditorEvent::AfterNew);
    // Nothing of it is stored yet: Save is offered and closing asks.
    markChanged();
}

// ---- Load ----

bool frmQuotation::loadRecord(const QString& code) {
    // Inner join: a document without a party is not found.
    if (!forms::LoadRecordJoin(table(), QStringLiteral("COMPANY"), QStringLiteral("COM_CODE"),
                               QStringLiteral("COM_CODE"), loadControls(), declaration().joinedControls(),
                               {QStringLiteral("TMA_CODE")}, {data::SqlText(code)}))
        return false;
    // A currency no longer listed keeps the rate it was stored with.
    forms::keepParallel(m_lists[2], m_rates);
    return true;
}

bool frmQuotation::loadChildRows(const QString& code) {
    // The base loads the lines; the schedule follows only for types that have one, and a failed
    // schedule read fails the whole load.
    StockDocumentEditor::loadChildRows(code);
    if (documents::hasSchedule(docType())) {
        const documents::Read<SchedulePortions> schedule = documents::loadSchedule(code);
        if (!schedule.ok())
            return false;
        m_pay->showPortions(schedule.value);
    }
    // Remembered once both grids are filled, so a refused edit returns to the loaded state.
    m_itemMemory.remember(*itemGrid());
    m_payMemory.remember(*m_pay);
    return true;
}

// ---- A save refused by another user's change ----

namespace {

// Rows for the conflict list. A stored portion is keyed by its stored sequence number and a shown
// one by its row position from 1; the text is the remark, then the percentage with a percent sign.
forms::ChildRows scheduleRows(const SchedulePortions& portions, bool stored) {
    forms::ChildRows rows;
    rows.caption = data::program().isChinese() ? QStringLiteral("付款安排") : QStringLiteral("Payment Schedule");
    for (int i = 0; i < portions.size(); ++i) {
        const SchedulePortion& p = portions[i];
        rows.rows.append({stored ? p.storedSeqNo : QString::number(i + 1),
                          QStringLiteral("%1 %2%").arg(p.remark, p.percent.toSql())});
    }
    return rows;
}

} // namespace

QList<forms::ChildRows> frmQuotation::shownChildRows() const {
    QList<forms::ChildRows> rows = StockDocumentEditor::shownChildRows();
    SchedulePortions portions;
    // A schedule that cannot be read is left out of the shown rows.
    if (documents::hasSchedule(docType()) && m_pay->readPortions(&portions))
        rows << scheduleRows(portions, false);
    return rows;
}

QList<forms::ChildRows> frmQuotation::storedChildRows(const QString& code) const {
    QList<forms::ChildRows> rows = StockDocumentEditor::storedChildRows(code);
    if (documents::hasSchedule(docType()))
        rows << scheduleRows(documents::loadSchedule(code).value, true);
    return rows;
}

QString frmQuotation::fieldCaption(const QWidget* control) const {
    // The bottom bar's captions stand between two boxes; in the list each box is named.
    const bool chinese = data::program().isChinese();
    if (control == m_percentOff)
        return chinese ? QStringLiteral("折扣") : QStringLiteral("%OFF");
    if (control == m_shipmentCharge)
        return chinese ? QStringLiteral("運輸費用") : QStringLiteral("Shipment Charge");
    if (control == m_rates)
        return {}; // follows the currency
    return StockDocumentEditor::fieldCaption(control);
}

// ---- Save ----

void frmQuotation::showLines() {
    // The lines are on the first tab.
    m_tabs->setCurrentIndex(0);
}

bool frmQuotation::validateHeader() {
    const ui::MessageTexts& m = ui::messages();
    // An empty charge is allowed; any other text must be a plain number.
    const QString charge = m_shipmentCharge->text().trimmed();
    if (!charge.isEmpty() && !isNumeric(charge)) {
        refuse(m.MsgShipmentNumeric, m_shipmentCharge);
        return false;
    }
    // A document without a party could never be found, loaded or printed again.
    if (m_party.code->text().trimmed().isEmpty()) {
        refuse(m.MsgSelectCustomer, m_partyButton);
        return false;
    }
    return true;
}

bool frmQuotation::prepareLines(const DocumentLines& lines, QList<Money>* amounts) {
    // The figures are computed again from the lines as they stand, so what is stored always
    // agrees with them.
    const DocumentTotals totals =
        trading::RecalcTotals(lines, NumericValue(m_percentOff->text()), NumericValue(m_shipmentCharge->text()));
    if (!totals.ok) {
        // Line and total refusals are told apart the same way as in RecalcTotals.
        refuse(totals.failedLine ? messages::AmountOutOfRange(totals.failedLine)
                                 : messages::TotalOutOfRange());
        return false;
    }
    SchedulePortions portions;
    const bool scheduled = documents::hasSchedule(docType());
    if (scheduled) {
        int bad = 0;
        // Both schedule refusals switch to the schedule tab and point at the portion bad names,
        // counted from 1.
        if (!m_pay->readPortions(&portions, &bad)) {
            m_tabs->setCurrentIndex(1);
            refuse(messages::PortionOutOfRange(bad), m_pay);
            return false;
        }
        // The paid flags are copied before RecalcSchedule, so the loop after it can clear again
        // every flag that was empty.
        QStringList flags;
        for (const SchedulePortion& p : portions)
            flags << p.paid;
        if (!documents::RecalcSchedule(totals.net, portions, &bad)) {
            m_tabs->setCurrentIndex(1);
            refuse(messages::PortionOutOfRange(bad), m_pay);
            return false;
        }
        // The amounts follow the net total; a portion never computed keeps its empty flag.
        for (int i = 0; i < portions.size(); ++i)
            if (flags[i].isEmpty())
                portions[i].paid.clear();
    }
    {
        FillGuard guard(this);
        itemGrid()->showAmounts(totals.amounts);
        m_gross->setText(totals.gross.toString());
        m_net->setText(totals.net.toString());
        if (scheduled)
            m_pay->showAmounts(portions);
        // The rate stored is the chosen currency's rate at this moment.
        m_rates->setCurrentRow(m_lists[2]->currentIndex());
    }
    *amounts = totals.amounts;
    // Kept for fillDocument, which writes the gross and net totals computed here rather than the
    // text of the labels.
    m_totals = totals;
    m_portions = std::move(portions);
    return true;
}

void frmQuotation::fillDocument(documents::Document& d) const {
    StockDocumentEditor::fillDocument(d);
    documents::DocumentHeader& h = d.header;
    h.referenceNo = m_reference->text();
    h.shipmentCharge = m_shipmentCharge->text();
    h.percentOff = m_percentOff->text();
    // The lists and the attention box give their values through controlValue; the rate is the row
    // prepareLines chose to match the currency.
    h.payTerm = forms::controlValue(m_lists[0]);
    h.payMethod = forms::controlValue(m_lists[1]);
    h.currency = forms::controlValue(m_lists[2]);
    h.currencyRate = forms::controlValue(m_rates);
    h.attentionTo = forms::controlValue(m_party.attention);
    h.party = m_party.code->text();
    h.grossTotal = m_totals.gross.toString();
    h.netTotal = m_totals.net.toString();
    // Only types that have a schedule send one with the document.
    if (documents::hasSchedule(docType()))
        d.schedule = m_portions;
}

void frmQuotation::afterSave() {
    StockDocumentEditor::afterSave();
    FillGuard guard(this);
    if (documents::hasSchedule(docType()))
        m_pay->markStored(documents::paidPortions(code()).value);
    m_itemMemory.remember(*itemGrid());
    m_payMemory.remember(*m_pay);
}

bool frmQuotation::reportRefusedHeader() {
    const QString party = m_party.code->text().trimmed();
    // A refused header whose party is no longer in COMPANY is reported as needing a party;
    // otherwise the base decides.
    if (data::RunQuery(QStringLiteral("select 1 from COMPANY where COM_CODE = %1").arg(data::SqlText(party)))
            .eof()) {
        // Removed in another copy since it was chosen.
        refuse(ui::messages().MsgSelectCustomer, m_partyButton);
        return true;
    }
    return StockDocumentEditor::reportRefusedHeader();
}

// ---- Delete ----

bool frmQuotation::checkDelete() {
    // A portion shown paid refuses the delete too, even if its payment went meanwhile; the
    // stored ones are checked by the delete itself.
    for (int r = 1; documents::hasSchedule(docType()) && r <= m_pay->maxRows(); ++r)
        if (m_pay->cellText(ScheduleGrid::Paid, r).trimmed() == QLatin1String("Y")) {
            ui::prompt().ok(ui::messages().MsgPaymentMade);
            return false;
        }
    return true;
}

// ---- Print ----

void frmQuotation::showPrintout(DocumentPrintout::Prepared printout) {
    // The preview hook, when set, takes the printout in place of the default viewer.
    DocumentPrintout::show(std::move(printout), this,
                           g_previewHook ? DocumentPrintout::Viewer(g_previewHook)
                                         : DocumentPrintout::Viewer());
}

void frmQuotation::printRecord() {
    // Types with an empty print text have no whole-document printout.
    if (textsFor(docType()).print[0] == '\0')
        return; // the other types print per schedule portion
    // The busy cursor lives only inside the lambda, so it shows while the report is prepared and
    // is gone before the printout is shown.
    DocumentPrintout::Prepared printout = [this] {
        ui::BusyCursor busy;
        return rptQuotation::prepare(code());
    }();
    showPrintout(std::move(printout));
}

void frmQuotation::printPortion(int row) {
    // A row outside 1 to maxRows prints nothing.
    if (row < 1 || row > m_pay->maxRows())
        return;
    // The number is a stored portion's own, or the row's own number for a portion not yet stored.
    m_printSeqNo->setText(m_pay->portionToPrint(row));
    DocumentPrintout::Prepared printout = [this] {
        ui::BusyCursor busy;
        return rptInvoice::prepare(code(), m_printSeqNo->text());
    }();
    showPrintout(std::move(printout));
}

} // namespace trading
