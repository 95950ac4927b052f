/*
 * Builds a record editor window: a toolbar and a Record menu whose commands (New, Save, Delete,
 * Find, optional Print) each first commit any grid cell still being typed, then run one shared
 * protocol, while subclasses supply the table, the controls and their own rules through hooks. The
 * typed save mode and changed flag move only through setSaveMode, which also mirrors them into
 * hidden labels and switches the commands on or off from one table. A save or a delete runs in one
 * transaction; on failure the engine fault is read before the rollback, the stamp label is
 * restored and the failure is reported. When a stamped update is refused because the stored stamp
 * moved, resolveConflict compares the record as loaded, as stored now and as typed.
 */
#include "forms/RecordEditor.h"

#include "data/Convert.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/RecordBinding.h"
#include "ui/BusyCursor.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "ui/Prompt.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// Creates an invisible label that is found by its object name; it only mirrors state, so it is
// never added to a layout.
QLabel* hiddenLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setVisible(false);
    return label;
}

// Which commands each event turns on: New, Save, Delete, Find, Print, 7.
struct CommandState {
    EditorEvent event;
    const char* name;
    // on[i] applies to the command numbered CommandIndexes[i], so the two arrays must stay in the
    // same order and both six long.
    bool on[6];
};

// These are command numbers, not positions: 1 and 4 are the menu separators and are skipped.
constexpr int CommandIndexes[6] = {0, 2, 3, 5, 6, 7};

// One row per event. Reading AFTER_FIELD_CHANGED through CommandIndexes gives New 0 on, Save 2 on,
// Delete 3 off, Find 5 on, Print 6 off, 7 on.
const CommandState States[] = {
    {EditorEvent::AfterNew, "AFTER_NEW", {false, false, false, true, false, true}},
    {EditorEvent::AfterFind, "AFTER_FIND", {true, false, true, true, true, true}},
    {EditorEvent::AfterSave, "AFTER_SAVE", {true, false, true, true, true, true}},
    {EditorEvent::AfterFieldChanged, "AFTER_FIELD_CHANGED", {true, true, false, true, false, true}},
};

// Why the save or delete under way was refused: the transaction's file fault comes first (a
// refusal after it is only its consequence).
data::EngineFault refusal() {
    // With no database open there is nothing to name, so a default-constructed fault is returned.
    const data::Database* db = data::program().Db.get();
    if (!db)
        return {};
    const data::EngineFault& during = db->transactionFault();
    // Example: a disk error during the transaction followed by a refused statement yields the disk
    // error. A refusal without a file fault yields lastFault. With lastFault empty, the
    // transaction's fault is returned whatever it holds.
    return during.isFileFault() || db->lastFault().isNone() ? during : db->lastFault();
}

} // namespace

// The labels start as a fresh record reads: ADD, unchanged, stamp 0. The commands stay enabled
// until the first setSaveMode call applies a row of States.
RecordEditor::RecordEditor(QWidget* parent) : ui::ChildWindow(parent) {
    m_saveMode = hiddenLabel(this, QStringLiteral("lbl_save_mode"), QStringLiteral("ADD"));
    m_fieldChanged = hiddenLabel(this, QStringLiteral("lbl_field_changed"), QStringLiteral("N"));
    m_stamp = hiddenLabel(this, QStringLiteral("lbl_stamp"), QStringLiteral("0"));

    m_quit = addFileMenu(QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
    setClosesOnEscape(true);

    m_recordMenu = new QMenu(QStringLiteral("&Record"), this);
    m_recordMenu->setObjectName(QStringLiteral("mnu_record"));
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tlb_record"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    addCommand(0, QStringLiteral("&New"), QStringLiteral("&New Record"), QKeySequence(Qt::CTRL | Qt::Key_N));
    // The separators take the numbers 1 and 4, so the item names itm_record_i keep counting in
    // menu order.
    m_recordMenu->addSeparator()->setObjectName(QStringLiteral("itm_record_1"));
    addCommand(2, QStringLiteral("&Save"), QStringLiteral("&Save Record"),
               QKeySequence(Qt::CTRL | Qt::Key_S));
    addCommand(3, QStringLiteral("&Delete"), QStringLiteral("&Delete Record"),
               QKeySequence(Qt::CTRL | Qt::Key_D));
    m_recordMenu->addSeparator()->setObjectName(QStringLiteral("itm_record_4"));
    addCommand(5, QStringLiteral("&Find"), QStringLiteral("&Find Record"),
               QKeySequence(Qt::CTRL | Qt::Key_F));
    // Command 7 has no caption, menu item or handler. It exists hidden so that States can switch
    // it and callers can reach it as cmd_record_7 through commandButton.
    auto* hidden = new QToolButton(this);
    hidden->setObjectName(QStringLiteral("cmd_record_7"));
    hidden->setVisible(false);
    m_buttons.insert(7, hidden);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    // Subclasses fill this through bodyLayout(); stretch 1 gives it all the height the toolbar
    // leaves.
    m_body = new QVBoxLayout;
    m_body->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(m_body, 1);
}

void RecordEditor::addCommand(int index, const QString& buttonCaption, const QString& itemCaption,
                              const QKeySequence& key) {
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(QStringLiteral("cmd_record_%1").arg(index));
    button->setText(buttonCaption);
    m_toolBar->addWidget(button);
    m_buttons.insert(index, button);

    // An empty item caption, which addPrintCommand passes, gives a toolbar button only, so
    // recordItem returns null for that index.
    QAction* item = nullptr;
    if (!itemCaption.isEmpty()) {
        item = m_recordMenu->addAction(itemCaption);
        item->setObjectName(QStringLiteral("itm_record_%1").arg(index));
        item->setShortcut(key);
        // The shortcut works while the editor has the focus, whichever menu bar is showing.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(item);
        m_items.insert(index, item);
    }
    // The button and the menu item share this lambda. Grid edits are committed first so that the
    // command reads the typed cell value; an index without a case only commits.
    auto run = [this, index] {
        commitGridEdits();
        switch (index) {
        case 0:
            newRecord();
            break;
        case 2:
            saveRecord();
            break;
        case 3:
            deleteRecord();
            break;
        case 5:
            findRecord();
            break;
        case 6:
            printRecord();
            break;
        default:
            break;
        }
    };
    connect(button, &QToolButton::clicked, this, run);
    if (item)
        connect(item, &QAction::triggered, this, run);
}

RecordEditor::~RecordEditor() {
    // Grids destroyed with the window may still report an open cell: not to a half-gone editor.
    for (widgets::Grid* grid : findChildren<widgets::Grid*>())
        disconnect(grid, nullptr, this, nullptr);
}

bool RecordEditor::commitGridEdits() {
    bool open = false;
    for (widgets::Grid* grid : findChildren<widgets::Grid*>()) {
        // Once one grid was found editing, the short-circuit skips isEditing, but commitEdit still
        // runs for every grid.
        open = open || grid->isEditing();
        grid->commitEdit();
    }
    return open;
}

void RecordEditor::addPrintCommand(const QString& caption) {
    addCommand(6, caption, QString(), QKeySequence());
}

QString RecordEditor::stamp() const {
    return m_stamp->text();
}

QAbstractButton* RecordEditor::commandButton(int index) const {
    return m_buttons.value(index);
}
QAction* RecordEditor::recordItem(int index) const {
    return m_items.value(index);
}
QList<QMenu*> RecordEditor::ownMenus() const {
    return {fileMenu(), m_recordMenu};
}

void RecordEditor::setCommandEnabled(int index, bool enabled) {
    // Either half may be missing: command 6 has neither before addPrintCommand and no menu item
    // after it, and command 7 has no menu item.
    if (QAbstractButton* b = m_buttons.value(index))
        b->setEnabled(enabled);
    if (QAction* a = m_items.value(index))
        a->setEnabled(enabled);
}

void RecordEditor::setSaveMode(EditorEvent event) {
    for (const CommandState& s : States) {
        if (s.event != event)
            continue;
        // AfterFieldChanged leaves the mode as it was: a changed new record stays ADD, and a
        // changed loaded one stays EDIT.
        if (event == EditorEvent::AfterNew)
            m_mode = SaveMode::Add;
        else if (event != EditorEvent::AfterFieldChanged)
            m_mode = SaveMode::Edit;
        m_changed = event == EditorEvent::AfterFieldChanged;
        m_saveMode->setText(m_mode == SaveMode::Add ? QStringLiteral("ADD") : QStringLiteral("EDIT"));
        m_fieldChanged->setText(fieldChanged());
        for (int i = 0; i < 6; ++i)
            setCommandEnabled(CommandIndexes[i], s.on[i]);
        // Each event has one row, so the return stops after the first match.
        return;
    }
}

void RecordEditor::SetSaveMode(const QString& event) {
    // The names are unique, so at most one row applies, and an unknown name matches none.
    for (const CommandState& s : States)
        if (event == QLatin1String(s.name))
            setSaveMode(s.event);
}

void RecordEditor::markChanged() {
    // Program fills run inside a FillGuard, which holds m_filling above zero, so their change
    // signals are ignored here.
    if (!isFilling())
        setSaveMode(EditorEvent::AfterFieldChanged);
}

void RecordEditor::watch(QWidget* control) {
    // Only the first matching type is connected; a widget of none of these types raises no change.
    if (auto* w = qobject_cast<QLineEdit*>(control))
        connect(w, &QLineEdit::textChanged, this, &RecordEditor::markChanged);
    else if (auto* w = qobject_cast<QCheckBox*>(control))
        connect(w, &QCheckBox::toggled, this, &RecordEditor::markChanged);
    else if (auto* w = qobject_cast<QComboBox*>(control))
        connect(w, &QComboBox::currentTextChanged, this, &RecordEditor::markChanged);
    else if (auto* w = qobject_cast<QPlainTextEdit*>(control))
        connect(w, &QPlainTextEdit::textChanged, this, &RecordEditor::markChanged);
    else if (auto* w = qobject_cast<QTextEdit*>(control))
        connect(w, &QTextEdit::textChanged, this, &RecordEditor::markChanged);
}

void RecordEditor::watch(widgets::Grid* grid) {
    connect(grid, &widgets::Grid::cellChanged, this, &RecordEditor::markChanged);
}

QString RecordEditor::code() const {
    const ControlList keys = keyControls();
    // This is the first key control's value, trimmed; it is empty when the editor declares no key.
    return keys.isEmpty() ? QString() : controlValue(keys.first()).trimmed();
}

void RecordEditor::startNewRecord() {
    {
        // The guard ends before setSaveMode, so the clearing does not flip the record to changed;
        // AFTER_NEW then sets ADD and clears the flag.
        FillGuard guard(this);
        m_stamp->setText(QStringLiteral("0"));
        // A choice only the last record carried is no choice for the next one.
        for (QWidget* control : fieldControls())
            dropUnlistedItems(control);
        clearRecord();
    }
    setSaveMode(EditorEvent::AfterNew);
}

void RecordEditor::newRecord() {
    // ConfirmClose receives the changed flag as "Y" or "N", and New proceeds only when it returns
    // true.
    if (ui::ConfirmClose(fieldChanged()))
        startNewRecord();
}

void RecordEditor::findRecord() {
    if (ui::ConfirmClose(fieldChanged()))
        openFinder();
}

bool RecordEditor::queryClose() {
    // Typing still open in a cell is a change like any other: kept in the grid, and asked about.
    const bool typing = commitGridEdits();
    // An open cell forces "Y" even when the changed flag is not yet set.
    return ui::ConfirmClose(typing ? QStringLiteral("Y") : fieldChanged());
}

bool RecordEditor::loadRecord(const QString& code) {
    const ControlList keys = keyControls();
    if (keys.isEmpty())
        return false;
    // The code is wrapped by data::SqlText because LoadRecord takes key values as complete SQL
    // literals; only the first key control's column is matched.
    return LoadRecord(table(), loadControls(), {controlColumn(keys.first())}, {data::SqlText(code)});
}

void RecordEditor::declare(EditorDeclaration declaration) {
    // The declaration is moved in before binding, so the one that gets bound is the copy this
    // editor keeps.
    m_declaration = std::move(declaration);
    m_declaration.bind(this);
}

void RecordEditor::fsb_Find(const QString& code) {
    // Clearing ends in AFTER_NEW, so a code that is not found leaves a cleared ADD record. An
    // editor that keeps its screen keeps its previous mode.
    if (clearsBeforeFind())
        startNewRecord();
    bool found;
    {
        FillGuard guard(this);
        // Child rows load only after the header was found. The whole fill runs guarded, so it does
        // not mark the record changed.
        found = loadRecord(code) && loadChildRows(code);
    }
    if (found) {
        // The comparison image is read back from the database, not from the screen, and only after
        // a successful find.
        m_loaded = storedImage(code);
        setSaveMode(EditorEvent::AfterFind);
    }
}

std::optional<SaveFailure> RecordEditor::runSave() {
    // A refused BEGIN returns before any step runs, so there is nothing to roll back.
    if (!data::BeginTrans())
        return SaveFailure{SaveStep::Begin, refusal()};
    std::optional<SaveStep> failed;
    if (m_mode == SaveMode::Edit) {
        // true makes UpdateRecord check and raise the stamp; on success the stamp label already
        // shows the new value.
        if (!UpdateRecord(table(), keyControls(), fieldControls(), true))
            failed = SaveStep::Header;
        else if (!replaceChildRows())
            failed = SaveStep::ReplaceChildren;
    } else {
        // The number is stored inside the transaction: a failed save gives it back.
        if (const std::optional<data::CodeSeries> s = series())
            data::StoreCodeNumber(*s, code());
        if (!InsertRecord(table(), keyControls(), fieldControls()))
            failed = SaveStep::Header;
    }
    // This runs in both modes, once the header step has passed.
    if (!failed && !writeChildRows())
        failed = SaveStep::WriteChildren;
    // Committed before any message shows: an open message box must not hold the lock that the
    // other copies of the program are waiting for.
    if (!failed && !data::CommitTrans())
        failed = SaveStep::Commit;
    if (!failed)
        return std::nullopt;
    const data::EngineFault fault = refusal(); // before the rollback ends the transaction
    data::RollbackTrans();
    return SaveFailure{*failed, fault};
}

bool RecordEditor::saveRecord() {
    if (!validateSave())
        return false;
    // The label is read first because a successful UpdateRecord rewrites it even when a later step
    // fails and the row is rolled back.
    const QString stampRead = m_stamp->text();
    std::optional<SaveFailure> failed;
    {
        // The busy cursor is scoped to the transaction, so it is restored before any message box
        // shows.
        ui::BusyCursor busy;
        failed = storeRecord();
    }
    if (failed) {
        m_stamp->setText(stampRead); // the stored stamp was rolled back with the rest
        // File faults are named here for every step; only other refusals reach the overridable
        // reporter.
        if (failed->fault.isFileFault())
            ui::reportFileFault(failed->fault);
        else
            reportFailedSave(*failed);
        return false;
    }
    afterSave();
    // The image is re-read after the commit, with the code now stored, so the next conflict
    // compares against this save.
    m_loaded = storedImage(code());
    ShowResult(QStringLiteral("SAVE"), true);
    setSaveMode(EditorEvent::AfterSave);
    return true;
}

void RecordEditor::reportFailedSave(const SaveFailure& failure) {
    // Only a header failure can mean a taken number. When takeNextFreeCode handles it, its own
    // message replaces the generic failure.
    if (failure.step != SaveStep::Header || !takeNextFreeCode())
        ShowResult(QStringLiteral("SAVE"), false);
}

bool RecordEditor::takeNextFreeCode() {
    const std::optional<data::CodeSeries> s = series();
    const ControlList keys = keyControls();
    // Only a new record in a numbered series can have lost its number to another copy.
    if (m_mode != SaveMode::Add || !s || keys.isEmpty())
        return false;
    // This is true when the series' table already holds the code, that is when the query returns a
    // row.
    const auto stored = [&s](const QString& code) {
        return !data::RunQuery(QStringLiteral("select 1 from %1 where %2 = %3")
                                   .arg(s->table, s->column, data::SqlText(code)))
                    .eof();
    };
    const QString taken = code();
    // A header refused for a code nobody stored has another cause, so false lets the generic
    // message show.
    if (taken.isEmpty() || !stored(taken))
        return false;
    QString next = data::ProposeCode(*s);
    // Example: prefix "C", width 5 and RecomputeSeries giving 41 produce "C00042". The proposal is
    // replaced only when it is empty or already taken.
    if (next.isEmpty() || stored(next)) {
        // The series lags behind the codes stored: the one after the highest.
        const qint64 highest = data::RecomputeSeries(*s).toLongLong();
        next = s->prefix + QString::number(highest + 1).rightJustified(s->width, u'0');
    }
    {
        // The guard keeps the new code from marking the record changed; the rest of the typed
        // record stays as it was.
        FillGuard guard(this);
        setControlValue(keys.first(), next);
    }
    ui::prompt().ok(ui::messages().MsgNumberTaken.arg(taken, next));
    return true;
}

QString RecordEditor::fieldCaption(const QWidget* control) const {
    const bool chinese = data::program().isChinese();
    // Fields are matched by object name, and the language flag picks the Chinese or the English
    // caption.
    for (const BoundField& f : m_declaration.fields()) {
        if (f.control != control->objectName())
            continue;
        QString caption = chinese ? f.chinese : f.english;
        caption.remove(u'&');
        // "=  Net Total" reads "Net Total".
        while (!caption.isEmpty() && QStringLiteral("=+: ").contains(caption.front()))
            caption.remove(0, 1);
        return caption.trimmed();
    }
    return {};
}

RecordEditor::RecordImage RecordEditor::storedImage(const QString& code) const {
    RecordImage image;
    const ControlList keys = keyControls();
    const ControlList fields = fieldControls(); // the stamp last
    if (keys.isEmpty() || fields.isEmpty() || code.isEmpty())
        return image;
    // Selecting fieldControls puts the stamp in the last column, in the same order shownImage
    // uses.
    data::Cursor row =
        data::RunQuery(LoadRecordSql(table(), fields, {controlColumn(keys.first())}, {data::SqlText(code)}));
    if (row.eof())
        return image;
    image.exists = true;
    // Every column but the last is converted by its control's kind, so it compares equal to the
    // text controlValue shows.
    for (int i = 0; i + 1 < fields.size(); ++i)
        image.fields << data::FieldValue(row.field(i), controlKind(fields[i]));
    image.stamp = row.field(int(fields.size()) - 1).toString().trimmed();
    image.children = storedChildRows(code);
    return image;
}

RecordEditor::RecordImage RecordEditor::shownImage() const {
    RecordImage image;
    // This image is always marked as existing: it is the typed record, which is compared but never
    // looked up.
    image.exists = true;
    const ControlList fields = fieldControls();
    for (int i = 0; i + 1 < fields.size(); ++i)
        image.fields << controlValue(fields[i]);
    image.stamp = m_stamp->text();
    image.children = shownChildRows();
    return image;
}

QStringList RecordEditor::differences(const RecordImage& loaded, const RecordImage& now,
                                      const RecordImage& yours) const {
    const ui::MessageTexts& m = ui::messages();
    const auto shown = [&m](const QString& value) { return value.isEmpty() ? m.Empty : value; };
    QStringList lines;
    const ControlList fields = fieldControls();
    // Index i in every image is field i of fieldControls, stamp excluded. Fields without a
    // caption, or unchanged by the other user, are left out whatever was typed.
    for (int i = 0; i < now.fields.size() && i < loaded.fields.size(); ++i) {
        const QString caption = fieldCaption(fields[i]);
        if (caption.isEmpty() || now.fields[i] == loaded.fields[i])
            continue;
        lines << m.ConflictField.arg(caption, shown(loaded.fields[i]), shown(now.fields[i]),
                                     shown(yours.fields.value(i)));
    }
    // Sections are matched by position. A section missing from the loaded image reads as empty, so
    // all of its current rows count as added.
    for (int s = 0; s < now.children.size(); ++s) {
        const ChildRows& after = now.children[s];
        const ChildRows before = loaded.children.value(s);
        const ChildRows typed = yours.children.value(s);
        const auto find = [](const ChildRows& rows, const QString& key) -> std::optional<QString> {
            for (const ChildRow& r : rows.rows)
                if (r.key == key)
                    return r.text;
            return std::nullopt;
        };
        // For each loaded row: one now gone is listed as removed, and one with different text as
        // changed, with the typed text of the same key. Rows found only now are listed as added.
        for (const ChildRow& r : before.rows) {
            const std::optional<QString> stored = find(after, r.key);
            if (!stored)
                lines << m.ConflictRemoved.arg(after.caption, r.key + u' ' + r.text);
            else if (*stored != r.text)
                lines << m.ConflictField.arg(after.caption + u' ' + r.key, r.text, *stored,
                                             shown(find(typed, r.key).value_or(QString())));
        }
        for (const ChildRow& r : after.rows)
            if (!find(before, r.key))
                lines << m.ConflictAdded.arg(after.caption, r.key + u' ' + r.text);
    }
    return lines;
}

bool RecordEditor::resolveConflict() {
    const QString key = code();
    const RecordImage now = storedImage(key);
    // When the mode is not EDIT, the row was deleted meanwhile, or the stamp is still the one
    // shown, the refusal is not another user's change.
    if (m_mode != SaveMode::Edit || !now.exists || now.stamp == m_stamp->text().trimmed())
        return false;
    const QStringList lines = differences(m_loaded, now, shownImage());
    if (ui::prompt().keepMine(ui::messages().MsgRecordChanged, lines.join(u'\n'))) {
        // The typing stays; the next save replaces the other user's change knowingly.
        FillGuard guard(this);
        // Taking the stored stamp lets the next stamped update match, so that save overwrites the
        // other change.
        m_stamp->setText(now.stamp);
        m_loaded = now;
    } else {
        // This reloads the stored record and discards the typing.
        fsb_Find(key);
    }
    return true;
}

std::optional<DeleteFailure> RecordEditor::runDelete() {
    // Children and header go together: a refused header delete keeps the children too.
    if (!data::BeginTrans())
        return DeleteFailure{DeleteStep::Begin, refusal()};
    // This needs at least one key control, which deleteRecord checks before calling removeStored.
    std::optional<DeleteStep> failed;
    if (!deleteChildRows())
        failed = DeleteStep::Children;
    else if (!DeleteRows(table(), {controlColumn(keyControls().first())}, {data::SqlText(code())}))
        failed = DeleteStep::Header;
    else if (!data::CommitTrans())
        failed = DeleteStep::Commit;
    if (!failed)
        return std::nullopt;
    // The fault is read before the rollback ends the transaction, as for a save.
    const data::EngineFault fault = refusal();
    data::RollbackTrans();
    return DeleteFailure{*failed, fault};
}

bool RecordEditor::deleteRecord() {
    // The default answer is No; the key and checkDelete are tested only after the user agrees.
    if (!ui::prompt().yesNo(ui::messages().MsgConfirmDelete, false))
        return false;
    if (keyControls().isEmpty() || !checkDelete())
        return false;
    std::optional<DeleteFailure> failed;
    {
        ui::BusyCursor busy;
        failed = removeStored();
    }
    if (failed) {
        if (failed->fault.isFileFault())
            ui::reportFileFault(failed->fault);
        else
            reportFailedDelete(*failed);
        return false;
    }
    ShowResult(QStringLiteral("DELETE"), true);
    // The shown record no longer exists, so the screen is cleared and the editor returns to ADD.
    startNewRecord();
    return true;
}

void RecordEditor::reportFailedDelete(const DeleteFailure& /*failure*/) {
    ShowResult(QStringLiteral("DELETE"), false);
}

void RecordEditor::applyChineseCommandCaptions() {
    // Only New, Save, Delete and Find get Chinese captions, and only their buttons get the font;
    // the Print command keeps its caption.
    const QFont font = widgets::chineseFont();
    const QList<QPair<int, QString>> captions{{0, QStringLiteral("新增(&N)")},
                                              {2, QStringLiteral("存儲(&S)")},
                                              {3, QStringLiteral("刪除(&D)")},
                                              {5, QStringLiteral("尋找(&F)")}};
    for (const auto& [index, caption] : captions) {
        if (QAbstractButton* b = m_buttons.value(index)) {
            b->setText(caption);
            b->setFont(font);
        }
        if (QAction* a = m_items.value(index))
            a->setText(caption);
    }
    fileMenu()->setTitle(QStringLiteral("檔案(&F)"));
    m_quit->setText(QStringLiteral("離開"));
    m_recordMenu->setTitle(QStringLiteral("記錄(&R)"));
}

} // namespace forms
