/*
 * Edits one sales or purchase payment: a header stored in PAYMENT_MASTER with the party's two
 * names joined from COMPANY, and a grid in which each row lists one open schedule portion picked
 * in the unpaid finder. m_lines holds one documents::PaymentLine per grid row, and
 * matchLinesToRows resizes it to the row count before the lines are read, so the cells only
 * display those values. The currency combo, the hidden rate list and m_currencyCodes are filled
 * from one query and stay index-parallel. The total is worked out from the lines and the chosen
 * rate. Saving validates, rereads the chosen rate from CURRENCY_RATE and passes payment() to
 * documents::PaymentService, whose failure stage is mapped onto the editor's save or delete steps.
 */
#include "settlement/frmPayment.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "documents/PaymentService.h"
#include "forms/GridBinding.h"
#include "forms/RecordBinding.h"
#include "settlement/PaymentMessages.h"
#include "settlement/frmPaymentFind.h"
#include "settlement/frmUnpaidFind.h"
#include "settlement/rptReceipt.h"
#include "trading/DocumentPrintout.h"
#include "ui/BusyCursor.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"
#include "widgets/TextInput.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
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
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace settlement {

using data::Money;
using documents::DocType;
using documents::PaymentFailure;

namespace {

// Shared by every payment window. setReceiptViewer replaces it and printRecord passes it to the
// printout. A default-constructed std::function is empty until a viewer is set.
frmPayment::ReceiptViewer g_receiptViewer;

bool chinese() {
    return data::program().isChinese();
}

QString inLanguage(const QString& english, const QString& chineseText) {
    return chinese() ? chineseText : english;
}

// Builds a failure that carries only a reason, for the refusals validateSave decides before
// anything is stored; its other fields keep their defaults.
PaymentFailure failureFor(PaymentFailure::Reason reason) {
    PaymentFailure f;
    f.reason = reason;
    return f;
}

// The header's controls in the order they are loaded and written, then the party's names that
// a load takes from COMPANY.
forms::EditorDeclaration paymentDeclaration(bool purchase) {
    using forms::FieldRole;
    // Entries with no label name (the type, the rate list, the stamp and the two joined names) get
    // no caption. The purchase flag changes only the captions of the key and the party.
    return forms::EditorDeclaration({
        {"lblPmaCode", "sPMA_CODE", FieldRole::Key, "lbl2_tma_code",
         purchase ? "Purchase Payment No." : "Sales Payment No.", purchase ? "採購帳目編號" : "銷售帳目編號"},
        {"txt_fd_0", "dPMA_DATE", FieldRole::Field, "lbl2_date", "Date", "日期"},
        {"txt_fd_1", "sPMA_CHEQUE_NO", FieldRole::Field, "lbl2_cheque_no", "Cheque No.", "支票"},
        {"txt_fd_2", "sPMA_REMARK", FieldRole::Field, "lbl2_memo", "Memo", "備忘"},
        {"cmb_fd_0", "sPMA_CUR_DESC", FieldRole::Field, "lbl2_currency", "Currency", "貨幣"},
        {"cmbAttentionTo", "sPMA_ATTENTION_TO", FieldRole::Field, "lbl2_attention_to", "Attention To",
         "收取人"},
        {"lblPmaUser", "sPMA_USER", FieldRole::Field, "lbl2_user", "User", "使用者"},
        {"lblPmaType", "sPMA_TYPE", FieldRole::Field, {}, {}, {}},
        {"lblComCode", "sCOM_CODE", FieldRole::Field, "lbl2_com_code", purchase ? "Vendor" : "Customer Code",
         purchase ? "商戶編號" : "客戶編號"},
        {"lstCurRate", "nPMA_CUR_RATE", FieldRole::Field, {}, {}, {}},
        {"lblPmaTotal", "mPMA_TOTAL", FieldRole::Field, "lbl2_total", "Total", "總額"},
        {"lbl_stamp", "nPMA_STAMP", FieldRole::Stamp, {}, {}, {}},
        {"lblComDescE", "sCOM_DESC_E", FieldRole::Joined, {}, {}, {}},
        {"lblComDescC", "sCOM_DESC_C", FieldRole::Joined, {}, {}, {}},
    });
}

} // namespace

frmPayment::frmPayment(const QString& type, QWidget* parent)
    : forms::RecordEditor(parent), m_type(documents::parseDocType(type) == DocType::PP ? DocType::PP : DocType::SP) {
    setObjectName(QStringLiteral("frmPayment"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    const bool purchase = documents::isPurchase(m_type);
    setWindowTitle(documents::name(m_type, false));
    // Light blue for money received, light orange for money paid.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, purchase ? QColor(255, 192, 128) : QColor(128, 128, 255));
    setPalette(palette);
    setAutoFillBackground(true);

    addPrintCommand(QStringLiteral("&Print Receipt"));
    // The same declaration serves buildForm, which creates the named controls and their caption
    // labels, and then declare, so the controls exist before they are declared.
    const forms::EditorDeclaration declaration = paymentDeclaration(purchase);
    buildForm(declaration);
    widgets::guardTextInput(this);
    declare(declaration);
    // Hiding only the button would leave its toolbar action visible, so the action whose widget is
    // that button is hidden as well.
    if (purchase) {
        // Receipts are for sales payments only.
        for (QAction* a : toolBar()->actions())
            if (toolBar()->widgetForAction(a) == commandButton(6))
                a->setVisible(false);
        commandButton(6)->setVisible(false);
    }
    m_user->setText(data::program().CurrentUser);
    m_typeLabel->setText(documents::code(m_type));
    // Currencies are read before startNewRecord so that clearRecord has a first currency and its
    // rate to select.
    fillCurrencies();
    if (chinese())
        applyChineseCaptions();
    startNewRecord();
}

void frmPayment::buildForm(const forms::EditorDeclaration& d) {
    // The toolbar: the commands, an empty function panel and the user box.
    auto* functions = new QFrame(this);
    functions->setObjectName(QStringLiteral("pnlFunction"));
    functions->setMinimumWidth(40);
    toolBar()->addSeparator();
    toolBar()->addWidget(functions);
    m_user = widgets::displayLabel(this, QStringLiteral("lblPmaUser"));
    m_user->setMinimumWidth(90);
    auto* userBox = new QWidget(this);
    auto* userLayout = new QHBoxLayout(userBox);
    userLayout->setContentsMargins(8, 0, 4, 0);
    userLayout->addWidget(d.makeLabel(userBox, QStringLiteral("lbl2_user")));
    userLayout->addWidget(m_user);
    toolBar()->addWidget(userBox);

    m_code = widgets::displayLabel(this, QStringLiteral("lblPmaCode"));
    m_code->setMinimumWidth(100);
    m_typeLabel = new QLabel(this);
    m_typeLabel->setObjectName(QStringLiteral("lblPmaType"));
    // Never shown. It only carries the type code set in the constructor, which the declaration
    // maps to sPMA_TYPE.
    m_typeLabel->setVisible(false);
    m_date = widgets::namedLineEdit(this, QStringLiteral("txt_fd_0"));
    m_cheque = widgets::namedLineEdit(this, QStringLiteral("txt_fd_1"));
    m_cheque->setMaxLength(20);
    m_party.code = widgets::displayLabel(this, QStringLiteral("lblComCode"));
    m_party.code->setMinimumWidth(90);
    m_partyButton = new QPushButton(QStringLiteral("..."), this);
    m_partyButton->setToolTip(QStringLiteral("Choose the customer or vendor"));
    m_partyButton->setObjectName(QStringLiteral("cmdCom"));
    m_partyButton->setFixedWidth(32);
    m_party.nameEnglish = widgets::displayLabel(this, QStringLiteral("lblComDescE"));
    m_party.nameChinese = widgets::displayLabel(this, QStringLiteral("lblComDescC"));
    m_party.attention = new QComboBox(this);
    m_party.attention->setObjectName(QStringLiteral("cmbAttentionTo"));
    m_party.attention->setEditable(true);
    m_party.attention->setInsertPolicy(QComboBox::NoInsert);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("txt_fd_2"));
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setMaximumHeight(64);
    // These are the only inputs watched directly for edits. The labels are filled by code, and a
    // party arrives through putParty, which marks the change itself.
    for (QWidget* w : {static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_cheque),
                       static_cast<QWidget*>(m_memo), static_cast<QWidget*>(m_party.attention)})
        watch(w);
    connect(m_partyButton, &QPushButton::clicked, this, &frmPayment::chooseParty);

    auto* header = new QGridLayout;
    header->setHorizontalSpacing(10);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_tma_code")), 0, 0);
    header->addWidget(m_code, 0, 1, Qt::AlignLeft);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_date")), 0, 2);
    header->addWidget(m_date, 0, 3);
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(m_party.code);
    partyRow->addWidget(m_partyButton);
    partyRow->addStretch();
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_com_code")), 1, 0);
    header->addLayout(partyRow, 1, 1);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_cheque_no")), 1, 2);
    header->addWidget(m_cheque, 1, 3);
    header->addWidget(m_party.nameEnglish, 2, 1);
    header->addWidget(m_party.nameChinese, 3, 1);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_attention_to")), 4, 0);
    header->addWidget(m_party.attention, 4, 1);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_memo")), 2, 2, Qt::AlignTop);
    header->addWidget(m_memo, 2, 3, 3, 1);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    bodyLayout()->addLayout(header);

    m_grid = new widgets::Grid(this);
    m_grid->setObjectName(QStringLiteral("grdItem"));
    m_grid->setMaxCols(7);
    static const char* const headers[] = {"Invoice No.", "Date", "Remarks", "Amount",
                                          "Currency",    "",     "cur_rate"};
    static const double widths[] = {13, 12, 26, 12, 16, 3, 0};
    // Every column except the button is static, so the user cannot type a reference, amount or
    // rate. A width of 0 leaves the rate column's width unset.
    for (int c = 1; c <= 7; ++c) {
        m_grid->setColumnHeader(c, QString::fromLatin1(headers[c - 1]));
        if (c != ColButton)
            m_grid->setColumnStatic(c); // filled by the finder and by Load only
        if (widths[c - 1] > 0)
            m_grid->setColWidthChars(c, widths[c - 1]);
    }
    m_grid->setColumnAlignment(ColAmount, Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setColumnButton(ColButton, QStringLiteral("..."));
    m_grid->setColumnToolTip(ColButton, QStringLiteral("Choose the invoice to pay (F4)"));
    m_grid->setColHidden(ColRate, true);
    // The grid keeps the plain window colour around its cells; only the form is tinted.
    QPalette plain = m_grid->palette();
    plain.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    m_grid->setPalette(plain);
    watch(m_grid);
    // buttonClicked gives the column first and then the row. Only the button column opens the
    // finder.
    connect(m_grid, &widgets::Grid::buttonClicked, this, [this](int col, int row) {
        if (col == ColButton)
            chooseLine(row);
    });
    // Entering the grid brings the total up to date with its lines; only an edit is a change.
    connect(m_grid, &widgets::Grid::gotFocus, this, [this] {
        FillGuard guard(this);
        recalcTotal();
    });

    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_add->setObjectName(QStringLiteral("cmdItem_0"));
    m_remove = new QPushButton(QStringLiteral("Remove"), this);
    m_remove->setObjectName(QStringLiteral("cmdItem_1"));
    m_grid->setAppendButton(m_add);
    connect(m_add, &QPushButton::clicked, this, &frmPayment::addLine);
    connect(m_remove, &QPushButton::clicked, this, &frmPayment::removeLine);
    auto* linesRow = new QHBoxLayout;
    linesRow->addWidget(m_grid, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    linesRow->addLayout(buttons);
    bodyLayout()->addLayout(linesRow, 1);

    m_currency = new QComboBox(this);
    m_currency->setObjectName(QStringLiteral("cmb_fd_0"));
    m_currency->setMinimumWidth(160);
    // activated fires only on the user's own choice, not on setCurrentIndex from clearRecord or a
    // load, so those do not mark the record changed.
    connect(m_currency, &QComboBox::activated, this, &frmPayment::chooseCurrency);
    // Never shown. Row k holds the rate text of currency k, and chosenRate and storedRate read it
    // at the combo's index.
    m_rates = new QListWidget(this);
    m_rates->setObjectName(QStringLiteral("lstCurRate"));
    m_rates->setVisible(false);
    m_total = widgets::displayLabel(this, QStringLiteral("lblPmaTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(120);
    auto* footer = new QHBoxLayout;
    footer->addWidget(d.makeLabel(this, QStringLiteral("lbl2_currency")));
    footer->addWidget(m_currency);
    footer->addStretch();
    footer->addWidget(d.makeLabel(this, QStringLiteral("lbl2_total")));
    footer->addWidget(m_total);
    // The extra spacing matches the Add button's width, so the total ends in line with the grid
    // and not under the buttons column.
    footer->addSpacing(m_add->sizeHint().width() + 6);
    bodyLayout()->addLayout(footer);
}

void frmPayment::fillCurrencies() {
    // Description, rate and code from one read, so that item k of each list is one currency.
    FillGuard guard(this);
    m_currency->clear();
    m_rates->clear();
    m_currencyCodes.clear();
    // Ordered by code, so index 0, which clearRecord selects, is the currency with the lowest
    // code.
    for (data::Cursor c = data::RunQuery(
             QStringLiteral("select CUR_CODE, CUR_DESC, CUR_RATE from CURRENCY_RATE order by CUR_CODE"));
         !c.eof(); c.next()) {
        m_currencyCodes.append(data::FieldValue(c.field(0), u's'));
        m_currency->addItem(data::FieldValue(c.field(1), u's'));
        m_rates->addItem(data::FieldValue(c.field(2), u'n'));
    }
}

void frmPayment::applyChineseCaptions() {
    setWindowTitle(documents::name(m_type, true));
    applyChineseCommandCaptions();
    declaration().applyCaptions(this, true);
    m_partyButton->setToolTip(QStringLiteral("選擇客戶或供應商"));
    m_grid->setColumnToolTip(ColButton, QStringLiteral("選擇要付款的發票 (F4)"));
    const QFont font = widgets::chineseFont();
    m_add->setText(QStringLiteral("加進"));
    m_add->setFont(font);
    m_remove->setText(QStringLiteral("移除"));
    m_remove->setFont(font);
    if (QAbstractButton* print = commandButton(6)) {
        print->setText(QStringLiteral("列印收據"));
        print->setFont(font);
    }
    // Only the five text columns get Chinese headers. The button column's empty header and the
    // hidden rate column keep what buildForm set.
    static const char* const headers[] = {"票據編號", "日期", "附註", "金額", "貨幣"};
    for (int c = 1; c <= 5; ++c)
        m_grid->setColumnHeader(c, QString::fromUtf8(headers[c - 1]));
}

std::optional<data::CodeSeries> frmPayment::series() const {
    return data::seriesForType(documents::code(m_type));
}

QString frmPayment::partyCode() const {
    return m_party.code->text().trimmed();
}

QString frmPayment::totalText() const {
    return m_total->text();
}

void frmPayment::clearRecord() {
    const std::optional<data::CodeSeries> s = series();
    // A type with no code series gets an empty code, which validateSave later refuses with
    // MsgCallHelp.
    m_code->setText(s ? data::ProposeCode(*s) : QString());
    m_date->setText(data::ShowDate(QDate::currentDate()));
    m_cheque->clear();
    m_memo->clear();
    m_party.code->clear();
    m_party.nameEnglish->clear();
    m_party.nameChinese->clear();
    m_total->clear();
    // The rate list follows the combo's index. With no currencies both are at -1 and chosenRate
    // returns nothing.
    m_currency->setCurrentIndex(m_currency->count() > 0 ? 0 : -1);
    m_rates->setCurrentRow(m_currency->currentIndex());
    m_party.attention->clear();
    m_party.attention->setEditText(QString());
    // The grid drops to zero rows and m_lines is emptied with it, so lines and rows still match.
    m_grid->setMaxRows(0);
    m_lines.clear();
    // The user box keeps its value: the user of the last payment loaded here is stored with the
    // next new one.
}

QStringList frmPayment::references() const {
    QStringList refs;
    for (const documents::PaymentLine& l : m_lines)
        refs.append(l.reference);
    return refs;
}

void frmPayment::matchLinesToRows() {
    const int rows = std::max(0, m_grid->maxRows());
    while (m_lines.size() > rows)
        m_lines.removeLast();
    while (m_lines.size() < rows)
        m_lines.append(documents::PaymentLine{});
}

void frmPayment::showLine(int row) {
    const documents::PaymentLine& l = m_lines[row - 1];
    m_grid->setCellText(ColReference, row, l.reference);
    m_grid->setCellText(ColDate, row, data::ShowDate(l.documentDate));
    m_grid->setCellText(ColRemark, row, l.remark);
    // A line with no reference is an empty row, so its amount and rate cells stay blank instead of
    // showing a zero value.
    m_grid->setCellText(ColAmount, row, l.reference.isEmpty() ? QString() : l.amount.toString());
    m_grid->setCellText(ColCurrency, row, l.currency);
    m_grid->setCellText(ColRate, row, l.reference.isEmpty() ? QString() : l.documentRate.toSql());
}

std::optional<Money> frmPayment::chosenRate() const {
    const int index = m_currency->currentIndex();
    // The bounds also cover -1 (nothing chosen) and a rate list shorter than the combo.
    if (index < 0 || index >= m_rates->count())
        return std::nullopt;
    return Money::fromText(m_rates->item(index)->text());
}

documents::Payment frmPayment::payment() const {
    documents::Payment p;
    p.type = m_type;
    p.code = code();
    p.date = data::ParseDate(m_date->text());
    p.party = partyCode();
    p.chequeNo = m_cheque->text();
    p.attentionTo = m_party.attention->currentText();
    p.currency = m_currency->currentText();
    const int index = m_currency->currentIndex();
    // A stored currency no longer listed keeps the rate it was stored with: nothing to check.
    if (index >= 0 && index < m_currencyCodes.size() && !forms::isUnlistedItem(m_currency, index))
        p.currencyCode = m_currencyCodes[index];
    // The rate comes from the hidden list, so after validateSave it is the rate just read from
    // CURRENCY_RATE.
    p.rate = chosenRate();
    p.remark = m_memo->toPlainText();
    p.user = m_user->text();
    p.lines = m_lines;
    return p;
}

void frmPayment::recalcTotal() {
    // Lines are matched first, so rows added or removed since the last fill count. Example: 100.00
    // at document rate 1 plus 50.00 at 7.8 gives 100 + 390 = 490, and at a payment rate of 7.8
    // that is about 62.82. A missing or zero rate empties the box.
    matchLinesToRows();
    m_total->setText(documents::CalcPaymentTotal(m_lines, chosenRate()).text());
}

void frmPayment::chooseCurrency(int index) {
    // When this is called directly rather than from the combo's signal, the index may not be
    // current yet, so it is set before the total is worked out.
    if (index != m_currency->currentIndex())
        m_currency->setCurrentIndex(index);
    markChanged();
    recalcTotal();
}

void frmPayment::chooseParty() {
    trading::PartyControls::openFinder(documents::code(m_type), this);
}

void frmPayment::putParty(const masters::PartyChoice& party) {
    {
        FillGuard guard(this);
        m_party.put(party);
    }
    markChanged(); // a new party is a change; the lines already listed stay
}

void frmPayment::addLine() {
    // The unpaid finder offers the portions of portionParty, which is this code. Lines are
    // therefore refused until a party is chosen, and focus goes to the party button.
    if (partyCode().isEmpty()) {
        ui::prompt().ok(ui::messages().MsgSelectCustomer);
        m_partyButton->setFocus();
        return;
    }
    matchLinesToRows();
    // Lines are matched before the grid grows, so the new row receives a fresh empty line in
    // recalcTotal and existing lines keep their rows.
    forms::AddRemoveRow(0, m_grid);
    recalcTotal();
    markChanged();
}

void frmPayment::removeLine() {
    if (partyCode().isEmpty()) {
        ui::prompt().ok(ui::messages().MsgSelectCustomer);
        m_partyButton->setFocus();
        return;
    }
    matchLinesToRows();
    // The active row and row count are read before the grid changes. Only when the grid really
    // lost a row is that row's line removed. Example: with 3 rows and row 2 active, m_lines[1]
    // goes and the old third line now sits on row 2, so the later match changes nothing.
    const int row = m_grid->activeRow();
    const int before = m_grid->maxRows();
    forms::AddRemoveRow(1, m_grid);
    if (m_grid->maxRows() < before && row >= 1 && row <= m_lines.size())
        m_lines.removeAt(row - 1);
    recalcTotal();
    markChanged();
}

void frmPayment::chooseLine(int row) {
    if (row < 1 || row > m_grid->maxRows())
        return;
    m_grid->setActiveRow(row);
    // m_lineRow tells putPortion which line to fill. It is set only for the finder's lifetime; the
    // inner block destroys the finder before the row is reset to 0.
    m_lineRow = row;
    {
        frmUnpaidFind finder(documents::code(m_type), this);
        forms::ShowFinder(finder);
    }
    m_lineRow = 0;
    // The total is recomputed whether or not a portion was chosen.
    recalcTotal();
}

bool frmPayment::putPortion(const PortionChoice& portion) {
    const int row = m_lineRow;
    // m_lineRow is 0 outside chooseLine, so a call with no finder open, or for a row that no
    // longer exists, returns false.
    if (row < 1 || row > m_grid->maxRows())
        return false;
    matchLinesToRows();
    // One portion is settled once: a second line for it is refused while the user chooses.
    const QString duplicate = DuplicateLineMessage(references(), row, portion.reference);
    if (!duplicate.isEmpty()) {
        ui::prompt().ok(duplicate);
        return false;
    }
    // Amount, rate and date are parsed from the finder's texts into the line, which the total and
    // the save use, while the cells below show the texts unparsed.
    m_lines[row - 1] = documents::PaymentLine{portion.reference, Money::fromText(portion.amount),
                                              Money::fromText(portion.rate), data::ParseDate(portion.date),
                                              portion.remark, portion.currency};
    // The finder's texts are shown as it lists them.
    m_grid->setCellText(ColReference, row, portion.reference);
    m_grid->setCellText(ColDate, row, portion.date);
    m_grid->setCellText(ColRemark, row, portion.remark);
    m_grid->setCellText(ColAmount, row, portion.amount);
    m_grid->setCellText(ColCurrency, row, portion.currency);
    m_grid->setCellText(ColRate, row, portion.rate);
    markChanged();
    return true;
}

std::optional<Money> frmPayment::storedRate(int index) const {
    // A stored currency that is no longer listed has no rate now but the one it was stored with.
    if (forms::isUnlistedItem(m_currency, index) && forms::isUnlistedItem(m_rates, index))
        return Money::fromText(m_rates->item(index)->text());
    // Index -1, or a position beyond the codes read, has no currency code to look up.
    if (index < 0 || index >= m_currencyCodes.size())
        return std::nullopt;
    // Read again on each save, so a rate changed in CURRENCY_RATE after the lists were filled is
    // the one used. The code passes through data::SqlText.
    data::Cursor c = data::RunQuery(QStringLiteral("select CUR_RATE from CURRENCY_RATE where CUR_CODE = %1")
                                        .arg(data::SqlText(m_currencyCodes[index])));
    // No row means the currency is no longer in CURRENCY_RATE, which validateSave refuses as
    // CurrencyGone.
    if (c.eof())
        return std::nullopt;
    return Money::fromField(c.field(0));
}

void frmPayment::refuse(const PaymentFailure& failure) {
    // describe words the failure with the chosen currency's description at hand.
    ui::prompt().ok(describe(failure, m_currency->currentText()));
}

bool frmPayment::validateSave() {
    if (code().isEmpty()) {
        ui::prompt().ok(ui::messages().MsgCallHelp);
        return false;
    }
    if (!data::ParseDate(m_date->text()).isValid()) {
        ui::prompt().ok(ui::invalidDateMessage());
        m_date->setFocus();
        return false;
    }
    // Lines are matched to the rows first, so the emptiness check counts the grid's current rows.
    matchLinesToRows();
    if (m_lines.isEmpty()) {
        ui::prompt().ok(ui::messages().MsgAddPaymentItems);
        m_add->setFocus();
        return false;
    }
    const int index = m_currency->currentIndex();
    if (index < 0 || index >= m_rates->count()) {
        // Recalculated first so the total box is emptied to match the refusal.
        recalcTotal();
        refuse(failureFor(PaymentFailure::Reason::NoCurrency));
        return false;
    }
    // The rate stored with the payment is the currency's rate now, not when the window opened.
    const std::optional<Money> rate = storedRate(index);
    if (!rate) {
        refuse(failureFor(PaymentFailure::Reason::CurrencyGone));
        return false;
    }
    // The fresh rate replaces the listed one, so chosenRate, the total and payment() all use it.
    // The row is selected again to keep the list on the combo's index.
    m_rates->item(index)->setText(rate->toSql());
    m_rates->setCurrentRow(index);
    recalcTotal();
    // The total is worked out again from the same lines and rate. Any failure other than ZeroRate
    // is reported as out of range, since a missing currency was ruled out above.
    const documents::PaymentTotal total = payment().total();
    if (!total.ok()) {
        refuse(failureFor(total.failure == documents::PaymentTotal::Failure::ZeroRate
                              ? PaymentFailure::Reason::ZeroRate
                              : PaymentFailure::Reason::OutOfRange));
        return false;
    }
    return true;
}

std::optional<forms::SaveFailure> frmPayment::storeRecord() {
    m_failureDetail.clear();
    std::optional<qint64> stampRead;
    // Only an edit sends the stamp read at load; a new payment has no stamp to send.
    if (saveMode() == forms::SaveMode::Edit)
        stampRead = stamp().trimmed().toLongLong();
    const documents::PaymentOutcome saved = documents::PaymentService().save(payment(), stampRead);
    if (saved.ok()) {
        FillGuard guard(this);
        // The stamp this save wrote replaces the one read, so the next save from this window sends
        // the current one.
        stampLabel()->setText(QString::number(saved.stamp));
        return std::nullopt;
    }
    const PaymentFailure& f = *saved.failure;
    // What the payment's lines or currency are to blame for is told with its reason; the header's
    // own refusals go the way of every editor's.
    m_failureDetail = describeDetail(f, m_currency->currentText());
    // f.line counts from 1; the failing line becomes the grid's active row.
    if (f.line > 0)
        m_grid->setActiveRow(f.line);
    forms::SaveStep step = forms::SaveStep::WriteChildren;
    // A failure with a detail stays at WriteChildren so reportFailedSave shows MsgSaveFailed with
    // that line. Other failures are mapped stage by stage, and Check reports as Header.
    if (m_failureDetail.isEmpty()) {
        switch (f.stage) {
        case PaymentFailure::Stage::Begin:
            step = forms::SaveStep::Begin;
            break;
        case PaymentFailure::Stage::Check:
        case PaymentFailure::Stage::Header:
            step = forms::SaveStep::Header;
            break;
        case PaymentFailure::Stage::Lines:
            step = forms::SaveStep::WriteChildren;
            break;
        case PaymentFailure::Stage::Commit:
            step = forms::SaveStep::Commit;
            break;
        }
    }
    return forms::SaveFailure{step, f.fault};
}

void frmPayment::reportFailedSave(const forms::SaveFailure& failure) {
    if (failure.step == forms::SaveStep::Header) {
        // A new payment whose number another copy took goes under the next free one.
        if (!takeNextFreeCode() && !resolveConflict())
            ui::prompt().ok(ui::messages().MsgRecordChanged);
    } else if (failure.step == forms::SaveStep::WriteChildren && !m_failureDetail.isEmpty())
        ui::prompt().ok(ui::withLine(ui::messages().MsgSaveFailed, m_failureDetail));
    else
        forms::RecordEditor::reportFailedSave(failure);
}

std::optional<forms::DeleteFailure> frmPayment::removeRecord() {
    // A payment that holds no portion any more is not deleted.
    const documents::PaymentOutcome removed = documents::PaymentService().remove(code());
    if (removed.ok())
        return std::nullopt;
    const PaymentFailure& f = *removed.failure;
    // Stages with no branch of their own, Check and Lines, report as Children.
    forms::DeleteStep step = forms::DeleteStep::Children;
    if (f.stage == PaymentFailure::Stage::Begin)
        step = forms::DeleteStep::Begin;
    else if (f.stage == PaymentFailure::Stage::Header)
        step = forms::DeleteStep::Header;
    else if (f.stage == PaymentFailure::Stage::Commit)
        step = forms::DeleteStep::Commit;
    return forms::DeleteFailure{step, f.fault};
}

bool frmPayment::loadRecord(const QString& code) {
    // Fills the load controls from the payment table aliased a, joined to COMPANY on COM_CODE for
    // the joined name controls, keyed by the payment code passed through SqlText.
    if (!forms::LoadRecordJoin(table(), QStringLiteral("COMPANY"), QStringLiteral("COM_CODE"),
                               QStringLiteral("COM_CODE"), loadControls(), declaration().joinedControls(),
                               {QStringLiteral("a.PMA_CODE")}, {data::SqlText(code)}))
        return false;
    // A currency no longer listed keeps the rate it was stored with.
    forms::keepParallel(m_currency, m_rates);
    return true;
}

bool frmPayment::loadChildRows(const QString& code) {
    const documents::PaymentLoaded loaded = documents::PaymentService().load(code);
    if (!loaded.ok())
        return false;
    // In the payment's own order, so that saving again keeps each line at its position.
    m_lines = loaded.payment->lines;
    // Rows are set before showLine so each row exists when its cells are written, and m_lines
    // already matches the row count.
    m_grid->setMaxRows(int(m_lines.size()));
    for (int row = 1; row <= m_lines.size(); ++row)
        showLine(row);
    // The stored total stays until the lines or the currency are touched.
    return true;
}

QList<forms::ChildRows> frmPayment::shownChildRows() const {
    forms::ChildRows rows;
    rows.caption = inLanguage(QStringLiteral("Line"), QStringLiteral("項目"));
    // One reference and amount pair per row as the grid shows them, the same pair storedChildRows
    // reads from the stored payment.
    for (int r = 1; r <= m_grid->maxRows(); ++r)
        rows.rows.append({m_grid->cellText(ColReference, r), m_grid->cellText(ColAmount, r)});
    return {rows};
}

QList<forms::ChildRows> frmPayment::storedChildRows(const QString& code) const {
    forms::ChildRows rows;
    rows.caption = inLanguage(QStringLiteral("Line"), QStringLiteral("項目"));
    const documents::PaymentLoaded loaded = documents::PaymentService().load(code);
    if (loaded.ok())
        for (const documents::PaymentLine& l : loaded.payment->lines)
            rows.rows.append({l.reference, l.amount.toString()});
    return {rows};
}

QString frmPayment::fieldCaption(const QWidget* control) const {
    // The hidden rate list gets no caption.
    return control == m_rates ? QString() : forms::RecordEditor::fieldCaption(control);
}

void frmPayment::openFinder() {
    frmPaymentFind finder(documents::code(m_type));
    // The finder is given this window through fsbSetParentForm and lists payments of this window's
    // type.
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

void frmPayment::setReceiptViewer(ReceiptViewer viewer) {
    g_receiptViewer = std::move(viewer);
}

void frmPayment::printRecord() {
    // The receipt shows the stored payment: only a sales payment, saved and unchanged.
    if (m_type != DocType::SP || saveMode() != forms::SaveMode::Edit || isChanged())
        return;
    rptReceipt::Prepared receipt = [this] {
        // The busy cursor lasts only while the receipt is prepared, not while it is shown.
        ui::BusyCursor busy;
        return rptReceipt::prepare(code());
    }();
    // An empty viewer, the state until setReceiptViewer sets one, leaves the printout to its
    // preview window.
    trading::DocumentPrintout::show(std::move(receipt), this, g_receiptViewer);
}

} // namespace settlement
