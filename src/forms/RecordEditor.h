#pragma once

#include "data/CodeNumbering.h"
#include "data/Database.h"
#include "forms/BoundControl.h"
#include "forms/EditorDeclaration.h"
#include "forms/RecordLoader.h"
#include "ui/ChildWindow.h"

#include <QStringList>
#include <optional>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QVBoxLayout;

namespace widgets {
class Grid;
}

namespace forms {

// "ADD": the record on screen is new and not yet stored; "EDIT": it was loaded or saved.
enum class SaveMode { Add, Edit };
// What moves an editor from one state to the next.
enum class EditorEvent { AfterNew, AfterFind, AfterSave, AfterFieldChanged };
// Where a save stopped when it failed.
enum class SaveStep { Begin, Header, ReplaceChildren, WriteChildren, Commit };
// Where a delete stopped when it failed.
enum class DeleteStep { Begin, Children, Header, Commit };
// A failed save or delete: the step, and the engine's fault behind it (none when the editor's
// own rule stopped it).
template <typename Step> struct Failure {
    Step step;
    data::EngineFault fault;
};
using SaveFailure = Failure<SaveStep>;
using DeleteFailure = Failure<DeleteStep>;

// Child rows of a record (lines, schedule, settled portions) as the conflict list shows them:
// a key that names the row within its section, and what the row holds.
struct ChildRow {
    QString key;
    QString text;
};
struct ChildRows {
    QString caption;
    QList<ChildRow> rows;
};

// A record editor: the record commands (New 0, Save 2, Delete 3, Find 5, Print 6) as toolbar
// buttons cmd_record_i and as items itm_record_i of its Record menu, the hidden state labels,
// and the protocol of New, Save, Delete, Find and Close, written once. An editor declares its
// table and its bound controls and adds its own rules through the hooks below.
//
// The state is kept typed and mirrored into the hidden labels lbl_save_mode ("ADD"/"EDIT") and
// lbl_field_changed ("N"/"Y"), which other windows and the acceptance checks read.
class RecordEditor : public ui::ChildWindow, public RecordLoader {
    Q_OBJECT
public:
    explicit RecordEditor(QWidget* parent = nullptr);
    ~RecordEditor() override;

    SaveMode saveMode() const { return m_mode; }
    bool isChanged() const { return m_changed; }
    // "N" or "Y", as lbl_field_changed shows it.
    QString fieldChanged() const { return m_changed ? QStringLiteral("Y") : QStringLiteral("N"); }
    QString stamp() const;
    // The state and which commands are on.
    void setSaveMode(EditorEvent event);
    // The same by the event's name ("AFTER_NEW", "AFTER_FIND", "AFTER_SAVE",
    // "AFTER_FIELD_CHANGED"); any other name changes nothing.
    void SetSaveMode(const QString& event);

    // The commands; buttons and menu items call these. Save and Delete tell whether they did.
    void newRecord();
    bool saveRecord();
    bool deleteRecord();
    void findRecord();
    virtual void printRecord() {}
    void fsb_Find(const QString& code) override;

    QAbstractButton* commandButton(int index) const;
    QAction* recordItem(int index) const;
    QList<QMenu*> ownMenus() const override;

    // The user changed something: marks the record changed (unless the program is filling).
    void markChanged();
    bool isFilling() const { return m_filling > 0; }

protected:
    // ---- What each editor declares ----
    virtual QString table() const = 0;
    // The declared controls; the defaults read the declaration.
    virtual ControlList keyControls() const { return m_declaration.keyControls(); }
    // The fields written by insert and update, ending with the stamp label.
    virtual ControlList fieldControls() const { return m_declaration.fieldControls(); }
    // The controls a load fills, in the order of the select: keys, fields, the stamp.
    virtual ControlList loadControls() const { return m_declaration.loadControls(); }
    // The series that numbers new records, if the editor numbers them.
    virtual std::optional<data::CodeSeries> series() const { return std::nullopt; }
    // Binds the editor's declaration once its controls exist; the stamp label is "lbl_stamp".
    void declare(EditorDeclaration declaration);
    const EditorDeclaration& declaration() const { return m_declaration; }

    // ---- The editor's own rules ----
    // Empties the bound controls and puts defaults in, including a proposed code; the base has
    // already set the stamp to "0" and sets the save mode afterwards.
    virtual void clearRecord() = 0;
    // Checks before a save; shows its own message and returns false to stop.
    virtual bool validateSave() { return true; }

    // The save runs in one transaction: the header (update with the stamp, or the series'
    // number and an insert), then for a stored record replaceChildRows, then writeChildRows.
    // A step that fails rolls everything back; it may show its own message first.
    // Removes (and undoes the effects of) the child rows the stored record had.
    virtual bool replaceChildRows() { return true; }
    // Writes the child rows (and their effects) as the screen shows them.
    virtual bool writeChildRows() { return true; }
    // After a successful commit, before the success message.
    virtual void afterSave() {}
    // A failed save has been rolled back and the stamp label restored; tells the user why the
    // record was refused. The default shows "Failed to Save Record." (or that another copy took
    // the new record's number). A file fault (disk, lock) never comes here: the base names it,
    // whatever step it hit.
    virtual void reportFailedSave(const SaveFailure& failure);
    // A new record whose number another copy stored first: names the taken number and puts the
    // next free one in its place, so that the next Save stores the typed record under it. False
    // when the number is not taken.
    bool takeNextFreeCode();

    // The save's transaction; the default runs the bound header and the steps above. An editor
    // whose records a service saves runs that instead, and tells where it stopped.
    virtual std::optional<SaveFailure> storeRecord() { return runSave(); }

    // The delete asks first, then checks, then runs in one transaction: deleteChildRows, the
    // header row.
    // Checks after the user said Yes, before anything is written; shows its own message.
    virtual bool checkDelete() { return true; }
    // Inside the delete's transaction, before the header row goes.
    virtual bool deleteChildRows() { return true; }
    // A failed delete has been rolled back; the default shows "Failed to Delete Record.". File
    // faults are named by the base, as for a save.
    virtual void reportFailedDelete(const DeleteFailure& failure);
    // The delete's transaction; the default runs deleteChildRows and the header row.
    virtual std::optional<DeleteFailure> removeStored() { return runDelete(); }

    virtual bool loadRecord(const QString& code);
    // After the header was found; false leaves the record in "ADD".
    virtual bool loadChildRows(const QString& /*code*/) { return true; }
    // Whether fsb_Find starts from a cleared record (the product editor keeps what it shows).
    virtual bool clearsBeforeFind() const { return true; }
    virtual void openFinder() = 0;

    // ---- A save refused by another user's change ----
    // The child rows as the screen shows them, and as stored now under the code.
    virtual QList<ChildRows> shownChildRows() const { return {}; }
    virtual QList<ChildRows> storedChildRows(const QString& /*code*/) const { return {}; }
    // A field's caption in the list of differences; the declared caption by default. Empty
    // leaves the field out.
    virtual QString fieldCaption(const QWidget* control) const;
    // The stored record's stamp is no longer the one loaded: lists what differs between the
    // record as loaded, as stored now and as typed, then keeps the typing under the stamp now
    // stored (a second Save overwrites knowingly) or reloads the stored record. False, showing
    // nothing, when the stamp did not move (the refusal has another cause).
    bool resolveConflict();

    // ---- Building the window ----
    // The form's own area under the toolbar.
    QVBoxLayout* bodyLayout() const { return m_body; }
    QToolBar* toolBar() const { return m_toolBar; }
    QMenu* recordMenu() const { return m_recordMenu; }
    QLabel* stampLabel() const { return m_stamp; }
    // Adds the Print command (6) where the editor has one.
    void addPrintCommand(const QString& caption);
    // The Chinese captions of the commands and menus (a window applies them when it opens).
    void applyChineseCommandCaptions();

    // Changes the user makes to these mark the record changed.
    void watch(QWidget* control);
    void watch(widgets::Grid* grid);
    QString code() const;
    // Runs step one of New: clear, defaults, a proposed code, "AFTER_NEW".
    void startNewRecord();

    // Program fills inside a FillGuard do not mark the record changed.
    class FillGuard {
    public:
        explicit FillGuard(RecordEditor* editor) : m_editor(editor) { ++m_editor->m_filling; }
        ~FillGuard() { --m_editor->m_filling; }
        FillGuard(const FillGuard&) = delete;
        FillGuard& operator=(const FillGuard&) = delete;

    private:
        RecordEditor* m_editor;
    };

    bool queryClose() override;

private:
    // A cell still being typed in belongs to the record: store it before a command reads it.
    // True when one was open.
    bool commitGridEdits();
    void addCommand(int index, const QString& buttonCaption, const QString& itemCaption,
                    const QKeySequence& key);
    void setCommandEnabled(int index, bool enabled);
    // The save's steps inside its transaction; the step that failed, or nothing.
    std::optional<SaveFailure> runSave();
    std::optional<DeleteFailure> runDelete();

    // A record as the conflict list compares it: the field values parallel to fieldControls()
    // without the stamp, the stamp, the child rows.
    struct RecordImage {
        bool exists = false;
        QStringList fields;
        QString stamp;
        QList<ChildRows> children;
    };
    RecordImage storedImage(const QString& code) const;
    RecordImage shownImage() const;
    QStringList differences(const RecordImage& loaded, const RecordImage& now, const RecordImage& yours) const;

    RecordImage m_loaded; // the stored record as last loaded or saved here
    SaveMode m_mode = SaveMode::Add;
    bool m_changed = false;
    EditorDeclaration m_declaration;
    QLabel* m_saveMode;
    QLabel* m_fieldChanged;
    QLabel* m_stamp;
    QToolBar* m_toolBar;
    QVBoxLayout* m_body;
    QMenu* m_recordMenu;
    QAction* m_quit;
    QHash<int, QAbstractButton*> m_buttons;
    QHash<int, QAction*> m_items;
    int m_filling = 0;
};

} // namespace forms
