/*
 * Holds the editing, saving and deleting that trading documents and stock adjustments share. A
 * subclass must run the builders (makeDateField, makeRemarks, makeLines) while it builds its form,
 * before clearRecord or any load, because the date box, remarks and grids stay null until then.
 * validateSave checks the header and lines in a fixed order and then calls the subclass hooks
 * validateHeader and prepareLines. It keeps the lines and amounts that fillDocument later copies
 * into the document that storeRecord hands to the document service. Saving or deleting a stored
 * record passes the stamp shown in the stamp label, and fail() keeps any failure that has its own
 * message until reportFailedSave or reportFailedDelete shows it.
 */
#include "trading/StockDocumentEditor.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "forms/GridBinding.h"
#include "masters/frmProductFind.h"
#include "trading/DocumentMessages.h"
#include "documents/DocumentService.h"
#include "documents/DocumentStore.h"
#include "forms/BoundControl.h"
#include "trading/ItemGrid.h"
#include "ui/Messages.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace trading {

StockDocumentEditor::StockDocumentEditor(documents::DocType type, QWidget* parent)
    : forms::RecordEditor(parent), m_type(type) {
    // The code, type and user labels exist from construction; the date, remarks and grids are
    // created later by the builders.
    m_code = widgets::displayLabel(this, QStringLiteral("lblTmaCode"));
    m_code->setMinimumWidth(100);
    m_typeLabel = new QLabel(typeCode(), this);
    m_typeLabel->setObjectName(QStringLiteral("lblTmaType"));
    // The type label is never shown; it carries the type code so the declarations, which map
    // lblTmaType to sTMA_TYPE, write it with the record.
    m_typeLabel->setVisible(false);
    m_user = widgets::displayLabel(this, QStringLiteral("lblTmaUser"));
    m_user->setMinimumWidth(80);
}

StockDocumentEditor::~StockDocumentEditor() = default;

// ---- Building the window ----

void StockDocumentEditor::setUpCommands(const QString& printCaption, bool printShown) {
    addPrintCommand(printCaption);
    // A widget in a tool bar is hidden through the action that holds it, so the loop looks for the
    // action whose widget is command button 6 and hides that action.
    if (!printShown)
        for (QToolBar* bar = toolBar(); QAction * a : bar->actions())
            if (bar->widgetForAction(a) == commandButton(6))
                a->setVisible(false);
    commandButton(5)->setToolTip(QStringLiteral("Find Quotation Record"));
    // Command 7 only gets a caption saying it is not in use; applyChineseBase clears that caption
    // again.
    commandButton(7)->setText(QStringLiteral("Not in use"));
    toolBar()->addSeparator();
}

void StockDocumentEditor::addUserBox(const forms::EditorDeclaration& d) {
    // The expanding spacer takes the free width, which pushes the user caption and the user name
    // to the right end of the tool bar.
    auto* spacer = new QWidget(this);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar()->addWidget(spacer);
    toolBar()->addWidget(d.makeLabel(this, QStringLiteral("lbl2_user")));
    toolBar()->addWidget(m_user);
}

QLineEdit* StockDocumentEditor::makeDateField() {
    m_date = new QLineEdit(this);
    m_date->setObjectName(QStringLiteral("txt_fd_0"));
    // watch registers the box, so an edit there counts as a change of the record.
    watch(m_date);
    return m_date;
}

QPlainTextEdit* StockDocumentEditor::makeRemarks(const QString& name, int maxHeight) {
    m_remarks = new QPlainTextEdit(this);
    m_remarks->setObjectName(name);
    m_remarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_remarks->setMaximumHeight(maxHeight);
    watch(m_remarks);
    return m_remarks;
}

QHBoxLayout* StockDocumentEditor::makeLines(QWidget* parent) {
    m_items = new ItemGrid(m_type, parent);
    m_itemButtons[0] = new QPushButton(QStringLiteral("Add"), parent);
    m_itemButtons[0]->setObjectName(QStringLiteral("cmdItem_0"));
    m_itemButtons[1] = new QPushButton(QStringLiteral("Remove"), parent);
    m_itemButtons[1]->setObjectName(QStringLiteral("cmdItem_1"));
    // Only the Pick column's button opens the product finder; clicks in other button columns are
    // ignored here.
    connect(m_items, &widgets::Grid::buttonClicked, this, [this](int col, int) {
        if (col == ItemGrid::Pick)
            openProductFinder();
    });
    m_items->setAppendButton(m_itemButtons[0]);
    connect(m_itemButtons[0], &QPushButton::clicked, this, &StockDocumentEditor::addItem);
    connect(m_itemButtons[1], &QPushButton::clicked, this, &StockDocumentEditor::removeItem);
    auto* lines = new QHBoxLayout;
    lines->addWidget(m_items, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_itemButtons[0]);
    buttons->addWidget(m_itemButtons[1]);
    buttons->addStretch();
    lines->addLayout(buttons);

    // Lines as last loaded or saved.
    m_itemsStored = new widgets::Grid(this);
    m_itemsStored->setObjectName(QStringLiteral("grdItem2"));
    // The hidden copy gets the same column count as the line grid, so loadChildRows can hand it
    // the loaded rows and afterSave can copy the grid into it column for column.
    m_itemsStored->setMaxCols(m_items->maxCols());
    m_itemsStored->setVisible(false);
    return lines;
}

void StockDocumentEditor::applyChineseBase(const QString& title, const QString& printCaption) {
    setWindowTitle(title);
    applyChineseCommandCaptions();
    commandButton(6)->setText(printCaption);
    commandButton(7)->setText(QString());
    declaration().applyCaptions(this, true);
    const QFont font = widgets::chineseFont();
    m_itemButtons[0]->setText(QStringLiteral("加進"));
    m_itemButtons[1]->setText(QStringLiteral("移除"));
    for (QPushButton* b : m_itemButtons)
        b->setFont(font);
    m_items->applyChineseHeaders();
}

// ---- Lines ----

void StockDocumentEditor::addItem() {
    // AddRemoveRow with 0 adds a row and with 1 removes one, as removeItem uses it; the record is
    // marked changed before linesEdited runs, as that hook expects.
    forms::AddRemoveRow(0, m_items);
    markChanged();
    linesEdited(LineEdit::Added);
}

void StockDocumentEditor::removeItem() {
    forms::AddRemoveRow(1, m_items);
    markChanged();
    linesEdited(LineEdit::Removed);
}

void StockDocumentEditor::openProductFinder() {
    // The finder gets the type code and runs with this editor, a ProductLineTarget, as its parent
    // form.
    masters::frmProductFind finder(typeCode());
    finder.fsbSetParentForm(this);
    forms::ShowFinder(finder);
}

bool StockDocumentEditor::holdsProduct(const QString& code) const {
    return m_items->holdsProduct(code);
}

bool StockDocumentEditor::putProduct(const masters::ProductChoice& product) {
    bool put;
    {
        // The guard covers only the grid's own filling of the row, so those cell writes count as
        // filling; the change is then marked once, after the guard ends.
        FillGuard guard(this);
        put = m_items->putProduct(product);
    }
    if (put) {
        // The choice itself is a change of the record.
        markChanged();
        linesEdited(LineEdit::Picked);
    }
    return put;
}

// ---- New and load ----

std::optional<data::CodeSeries> StockDocumentEditor::series() const {
    return data::seriesFor(documents::sysId(m_type));
}

void StockDocumentEditor::clearRecord() {
    const std::optional<data::CodeSeries> s = series();
    // A type without a code series gets an empty code, and validateSave then refuses the save
    // until a code is there.
    m_code->setText(s ? data::ProposeCode(*s) : QString());
    m_date->setText(data::ShowDate(QDate::currentDate()));
    m_remarks->clear();
    m_typeLabel->setText(typeCode());
    m_user->setText(data::program().CurrentUser);
    // Zero rows empties the line grid; the hidden copy of the stored lines is left as it was.
    m_items->setMaxRows(0);
}

// loadDocument fills the line grid and returns its rows, which the hidden copy keeps; this base
// step always reports success.
bool StockDocumentEditor::loadChildRows(const QString& code) {
    // The lines as loaded, kept aside (a copy of the grid).
    m_itemsStored->setRows(m_items->loadDocument(code));
    return true;
}

namespace {

// Builds the conflict list's rows for lines. The key is the product code, a space and the
// warehouse code. The text is the quantity, followed by " x price, discount%" when priced, so
// quantity 3 at price P with discount 5 reads "3 x P, 5%".
forms::ChildRows lineRows(const DocumentLines& lines, bool priced) {
    forms::ChildRows rows;
    rows.caption = data::program().isChinese() ? QStringLiteral("貨品") : QStringLiteral("Line");
    for (const DocumentLine& l : lines) {
        QString text = QString::number(l.quantity);
        if (priced)
            text += QStringLiteral(" x %1, %2%").arg(l.unitPrice.toString(), l.discountPercent.toSql());
        rows.rows.append({l.productCode + u' ' + l.warehouseCode, text});
    }
    return rows;
}

} // namespace

QList<forms::ChildRows> StockDocumentEditor::shownChildRows() const {
    DocumentLines lines;
    int bad = 0;
    m_items->readLines(&lines, &bad);
    // Adjustment grids are listed without prices, since their lines carry codes and quantities
    // only.
    return {lineRows(lines, !m_items->isAdjustment())};
}

QList<forms::ChildRows> StockDocumentEditor::storedChildRows(const QString& code) const {
    // A refused read lists no lines: the conflict list then shows them as removed.
    return {lineRows(documents::storedLines(code).value, !m_items->isAdjustment())};
}

// ---- Save ----

void StockDocumentEditor::refuse(const QString& message, QWidget* focus) {
    ui::prompt().ok(message);
    // A null focus leaves the focus where it was.
    if (focus)
        focus->setFocus();
}

bool StockDocumentEditor::fail(const documents::Failure& failure) {
    // A Refused failure is not kept, so m_failure stays empty and the report falls through to the
    // general save or delete message.
    if (failure.reason != documents::Reason::Refused)
        m_failure = failure;
    return false;
}

QString StockDocumentEditor::failureText() const {
    // Empty when no failure was kept, which is how both report methods tell that no specific
    // message applies.
    return m_failure ? messages::describe(*m_failure) : QString();
}

bool StockDocumentEditor::validateSave() {
    // Cleared first so that a failure kept by an earlier attempt cannot be reported for this one.
    m_failure.reset();
    const ui::MessageTexts& m = ui::messages();
    // The checks stop at the first refusal; those about lines first call showLines so that the
    // cell they point at is in view.
    if (code().isEmpty()) {
        refuse(m.MsgCallHelp);
        return false;
    }
    if (!data::ParseDate(m_date->text()).isValid()) {
        refuse(ui::invalidDateMessage(), m_date);
        return false;
    }
    if (m_items->maxRows() == 0) {
        showLines();
        refuse(m.MsgAddProductItems, m_itemButtons[0]);
        return false;
    }
    // A line without a product would be stored and posted with empty codes.
    if (const int row = m_items->firstRowWithoutProduct()) {
        showLines();
        m_items->setActiveCell(ItemGrid::Pick, row);
        refuse(m.MsgAddProductItems, m_items);
        return false;
    }
    if (!validateHeader())
        return false;

    DocumentLines lines;
    int bad = 0;
    // On failure, bad holds the row, counted from 1, whose figures were out of range; it becomes
    // the active cell.
    if (!m_items->readLines(&lines, &bad)) {
        showLines();
        m_items->setActiveCell(ItemGrid::Quantity, bad);
        refuse(messages::LineOutOfRange(bad), m_items);
        return false;
    }
    // Lines count from 0 here and rows from 1, hence i + 1: the third line is row 3.
    for (int i = 0; i < lines.size(); ++i) {
        if (!m_items->withinLimits(lines[i])) {
            showLines();
            // A discount over 100 % (stored before the cell took only percentages) has its own message.
            const bool discount = !m_items->isAdjustment() && !ItemGrid::discountWithinLimits(lines[i]);
            m_items->setActiveCell(discount ? ItemGrid::Discount : ItemGrid::Quantity, i + 1);
            refuse(discount ? messages::DiscountOutOfRange(i + 1) : messages::LineOutOfRange(i + 1), m_items);
            return false;
        }
    }
    // prepareLines fills one amount per line or leaves the list empty, and it shows its own
    // message when it refuses.
    QList<data::Money> amounts;
    if (!prepareLines(lines, &amounts))
        return false;
    // The kept lines and amounts are replaced only after every check has passed, so a refused save
    // leaves the previous ones untouched.
    m_lines = std::move(lines);
    m_amounts = std::move(amounts);
    return true;
}

void StockDocumentEditor::fillDocument(documents::Document& d) const {
    // Header fields come straight from the controls, but the lines and amounts come from the last
    // successful validateSave, not from the grid as it stands now.
    d.type = m_type;
    d.header.code = code();
    d.header.date = m_date->text();
    d.header.remark = m_remarks->toPlainText();
    d.header.user = m_user->text();
    d.lines = m_lines;
    d.amounts = m_amounts;
}

namespace {

// The stamp the editor shows, as the data file holds it: a whole number, or nothing.
std::optional<qint64> shownStamp(const QString& text) {
    // Trims, then accepts only a whole number: " 42 " gives 42, while "", "4.2" or "abc" give
    // nothing.
    bool whole = false;
    const qint64 stamp = text.trimmed().toLongLong(&whole);
    return whole ? std::optional<qint64>(stamp) : std::nullopt;
}

} // namespace

std::optional<forms::SaveFailure> StockDocumentEditor::storeRecord() {
    documents::Document d;
    fillDocument(d);
    std::optional<qint64> expected;
    // Only an edit passes an expected stamp, which lets the service refuse a record changed since
    // it was loaded; a new record passes none.
    if (saveMode() == forms::SaveMode::Edit) {
        expected = shownStamp(stampLabel()->text());
        // A stamp that cannot be read is reported like a refused header, with no fault attached.
        if (!expected)
            return forms::SaveFailure{forms::SaveStep::Header, {}};
    }
    const documents::Read<documents::Saved> saved = documents::DocumentService().save(d, expected);
    if (saved.ok()) {
        // The new stamp is written under the guard so it does not count as a user's change, and
        // the next save expects it.
        FillGuard guard(this);
        stampLabel()->setText(QString::number(saved.value.stamp));
        return std::nullopt;
    }
    const documents::Failure& f = *saved.failure;
    using documents::Reason;
    // These four reasons are left to reportRefusedHeader. Every other reason is kept for
    // failureText and reported as a failed child write carrying the service's fault.
    switch (f.reason) {
    case Reason::Changed:
    case Reason::Missing:
    case Reason::NumberTaken:
    case Reason::PartyMissing:
        // The header was refused: the editor tells which way (conflict, next number, party).
        return forms::SaveFailure{forms::SaveStep::Header, {}};
    default:
        fail(f);
        return forms::SaveFailure{forms::SaveStep::WriteChildren, f.fault};
    }
}

void StockDocumentEditor::afterSave() {
    FillGuard guard(this);
    // After a save the hidden copy takes the grid's lines, so it again holds them as last saved.
    forms::CopyGrid(m_items, m_itemsStored);
}

bool StockDocumentEditor::reportRefusedHeader() {
    // In an edit, a refused header means the stored record changed. resolveConflict handles that,
    // and when it returns false the user gets the record-changed message; either way the report
    // ends here.
    if (saveMode() == forms::SaveMode::Edit) {
        if (!resolveConflict())
            ui::prompt().ok(ui::messages().MsgRecordChanged);
        return true;
    }
    // Another copy saved a record under the same number first: this one takes the next free
    // number, so that Save stores it.
    return takeNextFreeCode();
}

void StockDocumentEditor::reportFailedSave(const forms::SaveFailure& failure) {
    // A kept failure is reported first, then a refused header, and only then the general report of
    // RecordEditor.
    if (m_failure) {
        ui::prompt().ok(failureText());
        return;
    }
    if (failure.step == forms::SaveStep::Header && reportRefusedHeader())
        return;
    forms::RecordEditor::reportFailedSave(failure);
}

// ---- Delete ----

std::optional<forms::DeleteFailure> StockDocumentEditor::removeRecord() {
    m_failure.reset();
    // The stock is taken back by the stored lines; they are the ones on screen only while the
    // stamp is the one loaded.
    const std::optional<qint64> stamp = shownStamp(stampLabel()->text());
    // Without a readable stamp no delete is tried, and the delete is treated as refused because
    // the record changed.
    const documents::Done removed = stamp ? documents::DocumentService().remove(code(), *stamp)
                                          : documents::Done(documents::Failure::of(documents::Reason::Changed));
    if (removed.ok())
        return std::nullopt;
    documents::Failure f = *removed.failure;
    // A record that is gone since it was loaded is described the same way as a changed one.
    if (f.reason == documents::Reason::Missing)
        f.reason = documents::Reason::Changed;
    fail(f);
    // Every delete failure from here is reported as the children step with the service's fault.
    return forms::DeleteFailure{forms::DeleteStep::Children, f.fault};
}

void StockDocumentEditor::reportFailedDelete(const forms::DeleteFailure& failure) {
    // Same order as for a save: a kept failure first, then the step, then the general report.
    if (m_failure) {
        ui::prompt().ok(failureText());
        return;
    }
    if (failure.step == forms::DeleteStep::Header) {
        ui::prompt().ok(ui::messages().MsgRecordChanged);
        return;
    }
    forms::RecordEditor::reportFailedDelete(failure);
}

} // namespace trading
