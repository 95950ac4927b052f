#pragma once

#include "ui/ChildWindow.h"

#include <QString>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;

namespace widgets {
class Grid;
}

namespace masters {

// One code table: the key its command hands over, the window caption, the table and its
// columns, and the most characters the code and description cells take.
struct CodeTableDefinition {
    QString type;
    QString caption;
    QString table;
    QString codeColumn;
    QString descColumn;
    QString rateColumn; // empty: the table has no rate
    int codeLimit = 0;
    int descLimit = 0;

    static std::optional<CodeTableDefinition> forType(const QString& type);
};

// A grid editor working directly on a code table: one grid row per table row, each row written
// as soon as the user leaves one of its cells. The hidden Key column holds the code a row is
// stored under (empty for a row not stored yet), so a stored row can change its code in place.
// Every statement stands alone; there is no record-level save.
class CodeTableEditor : public ui::ChildWindow {
    Q_OBJECT
public:
    enum Column { CodeCol = 1, KeyCol = 2, DescCol = 3, RateCol = 4 };

    const CodeTableDefinition& definition() const { return m_def; }
    widgets::Grid* grid() const { return m_grid; }
    QPushButton* itemButton(int index) const;
    QAction* fileItem() const { return m_fileItem; }
    QList<QMenu*> ownMenus() const override;
    // The last code number (lbl_last_id).
    qint64 lastId() const;

    // Reloads the grid from the table.
    void LoadCodeRows();
    // Writes the active row: insert when it has no key, update by its key otherwise. False when
    // a message had to be shown (missing code, refusal); a refused update puts the row back as
    // it is stored.
    bool SaveActiveRow();
    // The commands of cmdItem(0), cmdItem(1) and cmdItem(2); the File menu item closes the
    // window without saving the active row.
    void addRow();
    void RemoveActiveRow();
    void saveAndClose();

protected:
    // An unknown table (no definition) gives a window that reads and writes nothing.
    CodeTableEditor(const std::optional<CodeTableDefinition>& def, int widthTwips, int heightTwips,
                    const QString& fileItemCaption, QWidget* parent);

    // What the two editors do differently.
    virtual bool requiresCode() const = 0;
    virtual bool proposesCodes() const = 0;
    // Whether the database's own text is shown before the editor's message.
    virtual bool showsEngineErrors() const = 0;
    // Whether every update also writes the code (else only when it changed).
    virtual bool alwaysWritesCode() const = 0;

    void applyChineseCaptions();
    bool event(QEvent* event) override;
    // Typing still open in a cell has not been written: closing asks first.
    bool queryClose() override;

private:
    void buildForm(const QString& fileItemCaption);
    void removeCloseBox();
    QString cell(int col, int row) const;
    void setLastId(qint64 id);
    // Puts the stored values of the row with this key back into a grid row.
    void restoreRow(int row, const QString& key);
    bool usable() const { return !m_def.table.isEmpty(); }

    CodeTableDefinition m_def;
    widgets::Grid* m_grid = nullptr;
    QPushButton* m_buttons[3] = {};
    QAction* m_fileItem = nullptr;
    QLabel* m_lastId = nullptr;
};

} // namespace masters
