#include "trading/frmAdjustment.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "forms/GridBinding.h"
#include "masters/frmProductFind.h"
#include "trading/DocumentMessages.h"
#include "trading/DocumentStore.h"
#include "trading/ItemGrid.h"
#include "trading/frmAdjustmentFind.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace trading {

namespace {

// The header's controls in the order they are loaded and written; the user is shown only.
forms::EditorDeclaration adjustmentDeclaration() {
    using forms::FieldRole;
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

frmAdjustment::frmAdjustment(QWidget* parent) : forms::RecordEditor(parent), m_type(QStringLiteral("AD")) {
    setObjectName(QStringLiteral("frmAdjustment"));
    setDesign(QStringLiteral("LEFT_TOP"), DesignWidth, DesignHeight);
    setWindowTitle(QStringLiteral("Adjustment"));
    const forms::EditorDeclaration declaration = adjustmentDeclaration();
    buildForm(declaration);
    declare(declaration);
    if (data::program().isChinese())
        applyChineseCaptions();
    startNewRecord();
}

frmAdjustment::~frmAdjustment() = default;

void frmAdjustment::buildForm(const forms::EditorDeclaration& d) {
    // Print (6) and 7 are not in use and never shown.
    addPrintCommand(QStringLiteral("Not in use"));
    for (QToolBar* bar = toolBar(); QAction * a : bar->actions())
        if (bar->widgetForAction(a) == commandButton(6))
            a->setVisible(false);
    commandButton(5)->setToolTip(QStringLiteral("Find Quotation Record"));
    commandButton(7)->setText(QStringLiteral("Not in use"));
    toolBar()->addSeparator();
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar()->addWidget(spacer);
    toolBar()->addWidget(d.makeLabel(this, QStringLiteral("lbl2_user")));
    m_user = widgets::displayLabel(this, QStringLiteral("lblTmaUser"));
    m_user->setMinimumWidth(80);
    toolBar()->addWidget(m_user);

    m_code = widgets::displayLabel(this, QStringLiteral("lblTmaCode"));
    m_code->setMinimumWidth(100);
    m_typeLabel = new QLabel(m_type, this);
    m_typeLabel->setObjectName(QStringLiteral("lblTmaType"));
    m_typeLabel->setVisible(false);
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("txt_fd_0"));
    m_date->setMaximumWidth(120);
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(QStringLiteral("txt_fd_1"));
    m_remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_remarks->setMaximumHeight(70);
    watch(m_date);
    watch(m_remarks);

    auto* header = new QGridLayout;
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2TmaCode")), 0, 0);
    header->addWidget(m_code, 0, 1, Qt::AlignLeft);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_date")), 1, 0);
    header->addWidget(m_date, 1, 1, Qt::AlignLeft);
    header->addWidget(d.makeLabel(this, QStringLiteral("lbl2_remarks")), 2, 0, Qt::AlignTop);
    header->addWidget(m_remarks, 2, 1);
    header->setColumnStretch(1, 1);
    bodyLayout()->addLayout(header);

    m_items = new ItemGrid(m_type, this);
    watch(m_items);
    connect(m_items, &widgets::Grid::buttonClicked, this, [this](int col, int) {
        if (col == ItemGrid::Pick)
            openProductFinder();
    });
    m_itemButtons[0] = new QPushButton(QStringLiteral("Add"), this);
    m_itemButtons[0]->setObjectName(QStringLiteral("cmdItem_0"));
    m_itemButtons[1] = new QPushButton(QStringLiteral("Remove"), this);
    m_itemButtons[1]->setObjectName(QStringLiteral("cmdItem_1"));
    connect(m_itemButtons[0], &QPushButton::clicked, this, &frmAdjustment::addItem);
    connect(m_itemButtons[1], &QPushButton::clicked, this, &frmAdjustment::removeItem);
    auto* lines = new QHBoxLayout;
    lines->addWidget(m_items, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_itemButtons[0]);
    buttons->addWidget(m_itemButtons[1]);
    buttons->addStretch();
    lines->addLayout(buttons);
    bodyLayout()->addLayout(lines, 1);

    m_itemsStored = new widgets::Grid(this);
    m_itemsStored->setObjectName(QStringLiteral("grdItem2"));
    m_itemsStored->setMaxCols(m_items->maxCols());
    m_itemsStored->setVisible(false);
}

void frmAdjustment::applyChineseCaptions() {
    setWindowTitle(QStringLiteral("存量調整"));
    applyChineseCommandCaptions();
    commandButton(6)->setText(QString());
    commandButton(7)->setText(QString());
    declaration().applyCaptions(this, true);
    const QFont font = widgets::chineseFont();
    m_itemButtons[0]->setText(QStringLiteral("加進"));
    m_itemButtons[1]->setText(QStringLiteral("移除"));
    for (QPushButton* b : m_itemButtons)
        b->setFont(font);
    m_items->applyChineseHeaders();
}

std::optional<data::CodeSeries> frmAdjustment::series() const {
    return data::seriesForType(m_type);
}

void frmAdjustment::clearRecord() {
    const std::optional<data::CodeSeries> s = series();
    m_code->setText(s ? data::ProposeCode(*s) : QString());
    m_date->setText(data::ShowDate(QDate::currentDate()));
    m_remarks->clear();
    m_typeLabel->setText(m_type);
    m_user->setText(data::program().CurrentUser);
    m_items->setMaxRows(0);
}

bool frmAdjustment::loadChildRows(const QString& code) {
    // The lines as loaded, kept aside (a copy of the grid).
    m_itemsStored->setRows(m_items->loadDocument(code));
    return true;
}

void frmAdjustment::openFinder() {
    data::program().CurrentType = m_type;
    frmAdjustmentFind finder(m_type);
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

void frmAdjustment::addItem() {
    forms::AddRemoveRow(0, m_items);
    markChanged();
}

void frmAdjustment::removeItem() {
    forms::AddRemoveRow(1, m_items);
    markChanged();
}

void frmAdjustment::openProductFinder() {
    data::program().CurrentType = m_type;
    masters::frmProductFind finder(m_type);
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

bool frmAdjustment::holdsProduct(const QString& code) const {
    return m_items->holdsProduct(code);
}

bool frmAdjustment::putProduct(const masters::ProductChoice& product) {
    bool put;
    {
        FillGuard guard(this);
        put = m_items->putProduct(product);
    }
    if (put)
        markChanged();
    return put;
}

void frmAdjustment::refuse(const QString& message, QWidget* focus) {
    ui::prompt().ok(message);
    if (focus)
        focus->setFocus();
}

bool frmAdjustment::validateSave() {
    m_failure.clear();
    const ui::MessageTexts& m = ui::messages();
    if (code().isEmpty()) {
        refuse(m.MsgCallHelp);
        return false;
    }
    if (!data::ParseDate(m_date->text()).isValid()) {
        refuse(m.MsgEnterValidDate, m_date);
        return false;
    }
    if (m_items->maxRows() == 0) {
        refuse(m.MsgAddProductItems, m_itemButtons[0]);
        return false;
    }
    // A line without a product would be stored and posted with empty codes.
    if (const int row = m_items->firstRowWithoutProduct()) {
        m_items->setActiveCell(ItemGrid::Pick, row);
        refuse(m.MsgAddProductItems, m_items);
        return false;
    }
    DocumentLines lines;
    int bad = 0;
    if (!m_items->readLines(&lines, &bad)) {
        m_items->setActiveCell(ItemGrid::Quantity, bad);
        refuse(messages::LineOutOfRange(bad), m_items);
        return false;
    }
    for (int i = 0; i < lines.size(); ++i) {
        if (!m_items->withinLimits(lines[i])) {
            m_items->setActiveCell(ItemGrid::Quantity, i + 1);
            refuse(messages::LineOutOfRange(i + 1), m_items);
            return false;
        }
    }
    m_lines = std::move(lines);
    return true;
}

bool frmAdjustment::replaceChildRows() {
    // Read inside the save's transaction: the stamp just checked says they are the lines loaded.
    const QString key = code();
    m_stored = StoredLines(key);
    if (!DeleteLines(key))
        return false;
    const stock::PostingResult undo = UndoPosting(m_type, m_stored, UndoFor::Save);
    if (!undo.ok()) {
        m_failure = messages::Posting(undo);
        return false;
    }
    return true;
}

bool frmAdjustment::writeChildRows() {
    const QString key = code();
    const MissingCode missing = FindMissingCode(m_lines);
    if (missing.line) {
        m_failure = missing.warehouse ? messages::WarehouseGone(missing.line, missing.code)
                                      : messages::ProductGone(missing.line, missing.code);
        return false;
    }
    if (!SaveLines(key, m_lines, {}))
        return false;
    const stock::PostingResult post =
        PostLines(m_type, m_lines, saveMode() == forms::SaveMode::Edit ? &m_stored : nullptr);
    if (!post.ok()) {
        m_failure = messages::Posting(post);
        return false;
    }
    return true;
}

void frmAdjustment::afterSave() {
    forms::CopyGrid(m_items, m_itemsStored);
}

void frmAdjustment::reportFailedSave(const forms::SaveFailure& failure) {
    if (!failure.busy && !m_failure.isEmpty()) {
        ui::prompt().ok(m_failure);
        return;
    }
    if (!failure.busy && failure.step == forms::SaveStep::Header) {
        ui::prompt().ok(ui::messages().MsgRecordChanged);
        if (saveMode() == forms::SaveMode::Add && StoredStamp(code())) {
            // Another copy stored an adjustment under this number first: take the next one.
            const std::optional<data::CodeSeries> s = series();
            QString next = data::ProposeCode(*s);
            if (StoredStamp(next))
                next = s->prefix + QString::number(data::RecomputeSeries(*s).toLongLong() + 1)
                                       .rightJustified(s->width, u'0');
            FillGuard guard(this);
            m_code->setText(next);
        }
        return;
    }
    forms::RecordEditor::reportFailedSave(failure);
}

bool frmAdjustment::deleteChildRows() {
    m_failure.clear();
    const QString key = code();
    const std::optional<qint64> stamp = StoredStamp(key);
    if (!stamp || *stamp != stampLabel()->text().trimmed().toLongLong()) {
        m_failure = ui::messages().MsgRecordChanged;
        return false;
    }
    const DocumentLines stored = StoredLines(key);
    if (!DeleteLines(key))
        return false;
    const stock::PostingResult undo = UndoPosting(m_type, stored, UndoFor::Delete);
    if (!undo.ok()) {
        m_failure = messages::Posting(undo);
        return false;
    }
    return true;
}

void frmAdjustment::reportFailedDelete(const forms::DeleteFailure& failure) {
    if (!failure.busy && !m_failure.isEmpty()) {
        ui::prompt().ok(m_failure);
        return;
    }
    if (!failure.busy && failure.step == forms::DeleteStep::Header) {
        ui::prompt().ok(ui::messages().MsgRecordChanged);
        return;
    }
    forms::RecordEditor::reportFailedDelete(failure);
}

} // namespace trading
