#pragma once

#include "data/BoundControl.h"
#include "data/CodeNumbering.h"
#include "shell/ChildWindow.h"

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

namespace data {

// A record editor: the record commands (New 0, Save 2, Delete 3, Find 5, Print 6) as toolbar
// buttons cmd_record_i and as items itm_record_i of its Record menu, the hidden state labels,
// and the protocol of New, Save, Delete, Find and Close, written once. An editor declares its
// table, its bound controls and its own rules through the hooks below.
class RecordEditor : public shell::ChildWindow {
    Q_OBJECT
public:
    explicit RecordEditor(QWidget* parent = nullptr);
    ~RecordEditor() override;

    QString saveMode() const;     // "ADD" or "EDIT"
    QString fieldChanged() const; // "N" or "Y"
    QString stamp() const;
    // "AFTER_NEW", "AFTER_FIND", "AFTER_SAVE" or "AFTER_FIELD_CHANGED": the state and which
    // commands are on. Any other event changes nothing.
    void SetSaveMode(const QString& event);

    // The commands; buttons and menu items call these.
    void newRecord();
    void saveRecord();
    void deleteRecord();
    void findRecord();
    virtual void printRecord() {}
    // Loads the record with this code, as a finder hands it back. A code that is no longer
    // there leaves a new record on screen.
    virtual void fsb_Find(const QString& code);

    QAbstractButton* commandButton(int index) const;
    QAction* recordItem(int index) const;
    QList<QMenu*> ownMenus() const override;

    // The user changed something: marks the record changed (unless the program is filling).
    void markChanged();
    bool isFilling() const { return m_filling > 0; }

protected:
    // ---- What each editor declares ----
    virtual QString table() const = 0;
    virtual ControlList keyControls() const = 0;
    // The fields written by insert and update, ending with the stamp label.
    virtual ControlList fieldControls() const = 0;
    // The controls a load fills, in the order of the select; keys then fields unless overridden.
    virtual ControlList loadControls() const { return keyControls() + fieldControls(); }
    // The series that numbers new records, if the editor numbers them.
    virtual std::optional<CodeSeries> series() const { return std::nullopt; }

    // ---- The editor's own rules ----
    // Empties the bound controls and puts defaults in, including a proposed code; the base has
    // already set the stamp to "0" and sets the save mode afterwards.
    virtual void clearRecord() = 0;
    // Checks before a save; shows its own message and returns false to stop.
    virtual bool validateSave() { return true; }
    // Checks before a delete is asked for.
    virtual bool canDelete() { return true; }
    // Child rows, inside the save's or delete's transaction. False fails the save.
    virtual bool deleteChildRows() { return true; }
    virtual bool writeChildRows() { return true; }
    virtual bool loadRecord(const QString& code);
    virtual void loadChildRows(const QString& /*code*/) {}
    // Whether fsb_Find starts from a cleared record (the product editor keeps what it shows).
    virtual bool clearsBeforeFind() const { return true; }
    // The document editors roll a failed save back without a message.
    virtual bool reportsFailedSave() const { return true; }
    virtual void openFinder() = 0;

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
    void commitGridEdits();
    void addCommand(int index, const QString& buttonCaption, const QString& itemCaption,
                    const QKeySequence& key);
    void setCommandEnabled(int index, bool enabled);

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

} // namespace data
