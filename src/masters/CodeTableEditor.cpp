/*
 * Edits one small code table in a grid, with the table, its columns and the cell limits taken from
 * a fixed list of definitions looked up by type key. The constructor builds a three-button toolbar
 * over a grid whose hidden Key column holds the code each row is stored under. LoadCodeRows fills
 * the grid and sets the hidden counter from the last row's code. Leaving a cell runs
 * SaveActiveRow, which inserts a keyless row or updates a keyed one, then copies the code into
 * Key. Add and Save & Close first commit the open cell and save the active row. Remove deletes by
 * key and restores the stored values when the delete is refused. Without a definition, usable() is
 * false and every reading or writing path returns early.
 */
#include "masters/CodeTableEditor.h"

#include "data/Convert.h"
#include "data/Money.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/GridBinding.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "ui/Prompt.h"
#include "widgets/Grid.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace masters {

namespace {

// The rate cell accepts values from -99999999.99 to 99999999.99 with two decimals.
constexpr double RateLimit = 99999999.99;

// The integer part of a text's leading number; 0 when it has none.
qint64 leadingNumber(const QString& text) {
    // section keeps only what precedes the first dot, so a numeric text of 12.75 gives 12;
    // anything toLongLong cannot read, including an empty section, falls to 0 through ok.
    const QString number = data::NumericText(text);
    bool ok = false;
    const qint64 value = number.section(u'.', 0, 0).toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

// Linear, case-sensitive search over six entries; an unknown type gives nullopt. Only
// CURRENCY_RATE names a rate column, so only that table gets the fourth grid column.
std::optional<CodeTableDefinition> CodeTableDefinition::forType(const QString& type) {
    static const CodeTableDefinition tables[] = {
        {QStringLiteral("WAREHOUSE"), QStringLiteral("Warehouse"), QStringLiteral("WAREHOUSE"),
         QStringLiteral("WAR_CODE"), QStringLiteral("WAR_DESC"), QString(), 3, 40},
        {QStringLiteral("CATEGORY"), QStringLiteral("Category"), QStringLiteral("CATEGORY"),
         QStringLiteral("CAT_CODE"), QStringLiteral("CAT_DESC"), QString(), 4, 100},
        {QStringLiteral("COUNTRY"), QStringLiteral("Original Country"), QStringLiteral("COUNTRY"),
         QStringLiteral("COU_CODE"), QStringLiteral("COU_DESC"), QString(), 2, 20},
        {QStringLiteral("PAY_METHOD"), QStringLiteral("Payment Method"), QStringLiteral("PAY_METHOD"),
         QStringLiteral("PAM_CODE"), QStringLiteral("PAM_DESC"), QString(), 2, 20},
        {QStringLiteral("PAY_TERM"), QStringLiteral("Payment Term"), QStringLiteral("PAY_TERM"),
         QStringLiteral("PAT_CODE"), QStringLiteral("PAT_DESC"), QString(), 2, 20},
        {QStringLiteral("CURRENCY_RATE"), QStringLiteral("Currency Rate"), QStringLiteral("CURRENCY_RATE"),
         QStringLiteral("CUR_CODE"), QStringLiteral("CUR_DESC"), QStringLiteral("CUR_RATE"), 3, 50},
    };
    for (const CodeTableDefinition& t : tables)
        if (t.type == type)
            return t;
    return std::nullopt;
}

// A missing definition becomes a default one with an empty table name, which is what makes
// usable() false.
CodeTableEditor::CodeTableEditor(const std::optional<CodeTableDefinition>& def, int widthTwips,
                                 int heightTwips, const QString& fileItemCaption, QWidget* parent)
    : ui::ChildWindow(parent), m_def(def.value_or(CodeTableDefinition())) {
    setDesign(QStringLiteral("LEFT_TOP"), widthTwips, heightTwips);
    setWindowTitle(m_def.caption);
    buildForm(fileItemCaption);
}

void CodeTableEditor::buildForm(const QString& fileItemCaption) {
    static const char* const captions[] = {"&Add", "&Remove", "&Save && Close"};
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnl_toolbar"));
    auto* buttons = new QHBoxLayout(panel);
    buttons->setContentsMargins(4, 4, 4, 4);
    // Index 0 is Add, 1 Remove, 2 Save & Close; itemButton and the unusable-window check below
    // depend on this order.
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), panel);
        m_buttons[i]->setObjectName(QStringLiteral("cmdItem_%1").arg(i));
        buttons->addWidget(m_buttons[i]);
    }
    buttons->addStretch();
    connect(m_buttons[0], &QPushButton::clicked, this, &CodeTableEditor::addRow);
    connect(m_buttons[1], &QPushButton::clicked, this, &CodeTableEditor::RemoveActiveRow);
    connect(m_buttons[2], &QPushButton::clicked, this, &CodeTableEditor::saveAndClose);

    const bool rate = !m_def.rateColumn.isEmpty();
    m_grid = new widgets::Grid(this);
    m_grid->setObjectName(QStringLiteral("grdItem"));
    // Key is counted among the columns but hidden, so the user sees Code and Description, plus
    // Rate when the table has one.
    m_grid->setMaxCols(rate ? 4 : 3);
    m_grid->setColumnHeader(CodeCol, QStringLiteral("Code"));
    m_grid->setColumnHeader(KeyCol, QStringLiteral("Key"));
    m_grid->setColumnHeader(DescCol, QStringLiteral("Description"));
    m_grid->setColumnText(CodeCol, m_def.codeLimit);
    // The user cannot edit Key; it is written only by loading, by a successful save and by
    // restoreRow.
    m_grid->setColumnStatic(KeyCol);
    m_grid->setColHidden(KeyCol, true);
    m_grid->setColumnText(DescCol, m_def.descLimit);
    m_grid->setColWidthChars(CodeCol, 10);
    m_grid->setColWidthChars(DescCol, rate ? 40 : 60);
    if (rate) {
        m_grid->setColumnHeader(RateCol, QStringLiteral("Rate"));
        m_grid->setColumnDecimal(RateCol, -RateLimit, RateLimit, 2);
        m_grid->setColWidthChars(RateCol, 14);
    }
    m_grid->setAppendButton(m_buttons[0]);
    // The result of the save is dropped here: a refused row keeps its typed text and is tried
    // again on the next leave.
    connect(m_grid, &widgets::Grid::leaveCell, this, [this] { SaveActiveRow(); });

    // The counter lives as text in a hidden label; lastId reads it with toLongLong, so text that
    // is not a number reads as 0.
    m_lastId = new QLabel(QStringLiteral("0"), this);
    m_lastId->setObjectName(QStringLiteral("lbl_last_id"));
    m_lastId->setVisible(false);

    m_fileItem = addFileMenu(fileItemCaption, QKeySequence()); // closes without saving the active row
    setClosesOnEscape(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(m_grid, 1);

    // Only Save & Close stays enabled, so a window without a table can still be closed.
    if (!usable()) {
        for (QPushButton* b : m_buttons)
            b->setEnabled(b == m_buttons[2]);
        m_grid->setReadOnly(true);
    }
}

// Only the three buttons, the Code and Description headers and the File menu are translated; the
// Rate header keeps its English text.
void CodeTableEditor::applyChineseCaptions() {
    static const char* const captions[] = {"新增(&N)", "刪除(&D)", "存儲及退出(&S)"};
    for (int i = 0; i < 3; ++i)
        m_buttons[i]->setText(QString::fromUtf8(captions[i]));
    m_grid->setColumnHeader(CodeCol, QStringLiteral("編號"));
    m_grid->setColumnHeader(DescCol, QStringLiteral("描述"));
    fileMenu()->setTitle(QStringLiteral("檔案(&F)"));
    m_fileItem->setText(QStringLiteral("取消"));
}

QPushButton* CodeTableEditor::itemButton(int index) const {
    // Any index outside 0 to 2 gives nullptr.
    return index >= 0 && index < 3 ? m_buttons[index] : nullptr;
}

QList<QMenu*> CodeTableEditor::ownMenus() const {
    return {fileMenu()};
}

qint64 CodeTableEditor::lastId() const {
    return m_lastId->text().toLongLong();
}

void CodeTableEditor::setLastId(qint64 id) {
    m_lastId->setText(QString::number(id));
}

QString CodeTableEditor::cell(int col, int row) const {
    return m_grid->cellText(col, row).trimmed();
}

// The base handles the event first. After each change of parent, the close box is stripped again
// from the new parent if it is a QMdiSubWindow.
bool CodeTableEditor::event(QEvent* event) {
    const bool result = ui::ChildWindow::event(event);
    if (event->type() == QEvent::ParentChange)
        removeCloseBox();
    return result;
}

void CodeTableEditor::removeCloseBox() {
    // The window is closed by its own commands only.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub)
        return;
    const Qt::WindowFlags flags = sub->windowFlags();
    // Flags are rewritten only while they still allow a close box or lack CustomizeWindowHint; Qt
    // honours individual title-bar hints only with that hint set.
    if (flags & Qt::WindowCloseButtonHint || !(flags & Qt::CustomizeWindowHint))
        sub->setWindowFlags((flags | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                            ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
}

void CodeTableEditor::LoadCodeRows() {
    if (!usable())
        return;
    const bool rate = !m_def.rateColumn.isEmpty();
    QString columns = m_def.codeColumn + u',' + m_def.descColumn;
    if (rate)
        columns += u',' + m_def.rateColumn;
    // The rows come sorted by code, so the last grid row holds the highest code in the database's
    // ordering. The cursor and scratch buffer are shared pointers so they live as long as the fill
    // callback's copy.
    auto rows = std::make_shared<data::Cursor>(data::RunQuery(
        QStringLiteral("select %1 from %2 order by %3").arg(columns, m_def.table, m_def.codeColumn)));
    // Emptying the grid first keeps the reload from appending to old rows.
    m_grid->setMaxRows(0);
    // Each text goes from the statement into the grid once; the code twice, as code and key.
    widgets::GridModel* model = m_grid->gridModel();
    // FieldValueUtf8 returns views that may point into this one buffer, so the code view is used
    // for both its columns before the description read can reuse it.
    auto scratch = std::make_shared<QByteArray>();
    m_grid->fill([rows, model, rate, scratch](int count) {
        for (int n = 0; n < count && !rows->eof(); ++n, rows->next()) {
            model->appendLoadedRow();
            const QByteArrayView code = data::FieldValueUtf8(*rows, 0, u's', *scratch);
            // Model columns are addressed one lower than the grid's one-based columns.
            model->setLoadedText(CodeCol - 1, code);
            model->setLoadedText(KeyCol - 1, code);
            model->setLoadedText(DescCol - 1, data::FieldValueUtf8(*rows, 1, u's', *scratch));
            if (rate)
                model->setLoadedText(RateCol - 1, data::Money::fromField(rows->field(2)).toString().toUtf8());
        }
        // Returning true tells fill that rows remain in the cursor.
        return !rows->eof();
    });
    const int last = m_grid->maxRows();
    // The counter resumes from the last code: a last code of 0042 gives 42. An empty table gives
    // 0.
    setLastId(last == 0 ? 0 : leadingNumber(m_grid->cellText(CodeCol, last)));
}

bool CodeTableEditor::SaveActiveRow() {
    const int row = m_grid->activeRow();
    // No rows, or no active row, counts as nothing to save and reports success.
    if (!usable() || m_grid->maxRows() == 0 || row < 1)
        return true;
    const QString code = cell(CodeCol, row);
    const QString key = cell(KeyCol, row);
    const QString desc = cell(DescCol, row);
    const bool hasRate = !m_def.rateColumn.isEmpty();
    const QString rateCell = hasRate ? cell(RateCol, row) : QString();
    if (code.isEmpty() && key.isEmpty() && desc.isEmpty() && rateCell.isEmpty())
        return true; // an empty row is not written
    // Editors that do not require a code may write a row whose code is empty.
    if (code.isEmpty() && requiresCode()) {
        ui::prompt().ok(ui::messages().MsgCodeMissing);
        m_grid->setFocus();
        return false;
    }

    // Every typed text is quoted with its apostrophes doubled, so it is stored as typed and
    // cannot change the statement. The rate is a plain decimal number.
    const QString rate = data::NumericText(rateCell);
    QString sql;
    bool inUseMessage = false;
    // A row with no key was never stored, so it is inserted rather than updated.
    if (key.isEmpty()) {
        QString columns = m_def.codeColumn + u',' + m_def.descColumn;
        QString values = data::SqlText(code) + QStringLiteral(", ") + data::SqlText(desc);
        if (hasRate) {
            columns += u',' + m_def.rateColumn;
            values += QStringLiteral(", ") + rate;
        }
        sql = QStringLiteral("insert into %1(%2) values(%3)").arg(m_def.table, columns, values);
    } else {
        // When the code has not changed and the editor does not always write it, the code column
        // is left out of the update. Example: key 01 with code 02 gives "set CODE = '02', DESC =
        // ... where CODE = '01'".
        const bool writesCode = alwaysWritesCode() || code != key;
        QStringList assignments;
        if (writesCode)
            assignments << m_def.codeColumn + QStringLiteral(" = ") + data::SqlText(code);
        assignments << m_def.descColumn + QStringLiteral(" = ") + data::SqlText(desc);
        if (hasRate)
            assignments << m_def.rateColumn + QStringLiteral(" = ") + rate;
        sql = QStringLiteral("update %1 set %2 where %3 = %4")
                  .arg(m_def.table, assignments.join(u','), m_def.codeColumn, data::SqlText(key));
        // The in-use message is chosen only when the code itself changes, since other rows may
        // still refer to the old code.
        inUseMessage = writesCode;
    }

    // Zero affected rows also counts as failure, as when an update's key no longer matches any
    // stored row.
    if (data::ExecuteSql(sql) <= 0) {
        if (ui::reportLastFileFault())
            return false; // the row is fine; the file refused it
        if (showsEngineErrors())
            data::ReportError(data::program().Db->lastError());
        const ui::MessageTexts& m = ui::messages();
        ui::prompt().ok(inUseMessage ? m.MsgSaveDuplicateOrInUse : m.MsgSaveDuplicate);
        // The grid keeps what the user typed and the key stays as it was, so the next save of
        // the row tries again.
        return false;
    }
    // From now on the row is updated under its new code.
    m_grid->setCellText(KeyCol, row, code);
    return true;
}

// Called when a delete is refused, so the grid shows the stored values again instead of edits that
// were never written.
void CodeTableEditor::restoreRow(int row, const QString& key) {
    const bool rate = !m_def.rateColumn.isEmpty();
    QString columns = m_def.codeColumn + u',' + m_def.descColumn;
    if (rate)
        columns += u',' + m_def.rateColumn;
    data::Cursor stored =
        data::RunQuery(QStringLiteral("select %1 from %2 where %3 = %4")
                           .arg(columns, m_def.table, m_def.codeColumn, data::SqlText(key)));
    // Returning here leaves whatever the row shows.
    if (stored.eof())
        return; // gone meanwhile: nothing to show but what was typed
    const QString code = data::FieldValue(stored.field(0), u's');
    m_grid->setCellText(CodeCol, row, code);
    m_grid->setCellText(KeyCol, row, code);
    m_grid->setCellText(DescCol, row, data::FieldValue(stored.field(1), u's'));
    if (rate)
        m_grid->setCellText(RateCol, row, data::Money::fromField(stored.field(2)).toString());
}

void CodeTableEditor::addRow() {
    if (!usable())
        return;
    m_grid->commitEdit(); // the shortcut leaves the cell open
    SaveActiveRow();      // whatever its outcome, the new row comes
    // The appended row becomes the last row, so maxRows gives its index.
    forms::AddRemoveRow(0, m_grid);
    const int row = m_grid->maxRows();
    // The cursor goes to the new row, so typing (or Remove) acts on it.
    m_grid->setActiveCell(CodeCol, row);
    // The counter advances even if the proposed code is later changed or already exists; the
    // insert then decides. The code is zero-padded to the code width: counter 7 with codeLimit 3
    // gives 008.
    if (proposesCodes()) {
        setLastId(lastId() + 1);
        // qMax keeps the width at least 1 when a definition sets no limit.
        const int width = qMax(m_def.codeLimit, 1);
        m_grid->setCellText(CodeCol, row, QStringLiteral("%1").arg(lastId(), width, 10, QLatin1Char('0')));
        m_grid->setFocus();
    }
}

void CodeTableEditor::RemoveActiveRow() {
    const int row = m_grid->activeRow();
    if (!usable() || row <= 0)
        return;
    // An empty key means the row was never stored, so it goes without asking and without a
    // statement.
    const QString key = cell(KeyCol, row);
    if (!key.isEmpty()) {
        if (!ui::prompt().yesNo(ui::messages().MsgConfirmDelete, true, false)) {
            m_grid->setFocus();
            return;
        }
        const QString sql = QStringLiteral("delete from %1 where %2 = %3")
                                .arg(m_def.table, m_def.codeColumn, data::SqlText(key));
        // Unless a file fault was already reported, the message lists what still refers to the
        // code; then the stored values go back into the row.
        if (data::ExecuteSql(sql) <= 0) {
            if (!ui::reportLastFileFault())
                ui::prompt().ok(ui::withLine(ui::messages().MsgDeleteReferenced, ui::stillUsedBy(m_def.table, key)));
            restoreRow(row, key);
            m_grid->setFocus();
            return;
        }
    } else {
        // A proposed number that never reached the table is given back.
        const QString code = cell(CodeCol, row);
        // The counter steps back only when the code's numeric text equals the counter as
        // QString::number writes it and the counter is above zero, so it never goes negative.
        if (lastId() > 0 && data::NumericText(code) == QString::number(lastId()))
            setLastId(lastId() - 1);
    }
    // The grid row is removed only once the table row is gone or was never stored.
    forms::AddRemoveRow(1, m_grid);
    m_grid->setFocus();
}

void CodeTableEditor::saveAndClose() {
    m_grid->commitEdit(); // the shortcut leaves the cell open
    SaveActiveRow();      // a failure has been shown; the window closes all the same
    closeWindow();
}

// With no cell being edited, the window closes without asking.
bool CodeTableEditor::queryClose() {
    if (!m_grid->isEditing())
        return true;
    // Kept in the grid, so that No leaves the typing where it was, to be written on leaving.
    m_grid->commitEdit();
    return ui::ConfirmClose(QStringLiteral("Y"));
}

} // namespace masters
