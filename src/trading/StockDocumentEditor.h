#pragma once

#include "data/Money.h"
#include "documents/DocType.h"
#include "documents/Document.h"
#include "documents/Failure.h"
#include "forms/RecordEditor.h"
#include "masters/ProductLineTarget.h"
#include "trading/DocumentLine.h"

#include <QList>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class Grid;
}

namespace trading {

class ItemGrid;

// An editor of a TRANS_MASTER record whose item lines move stock: the trading documents and the
// stock adjustments. It holds what they do alike: the type, the header's code, date, remarks, user
// and type controls, the line grid with its Add and Remove buttons and the hidden copy of the
// lines as loaded, the product finder, and the save and delete steps. A save of a stored record
// takes back what its stored lines did before the new lines are written and posted; a delete
// first checks that the stored record is still the one loaded, then takes its lines back out of
// stock. Any step that is refused keeps what it has to tell the user for the failure report.
class StockDocumentEditor : public forms::RecordEditor, public masters::ProductLineTarget {
    Q_OBJECT
public:
    ~StockDocumentEditor() override;

    ItemGrid* itemGrid() const { return m_items; }
    widgets::Grid* storedItemGrid() const { return m_itemsStored; }
    // txt_fd_0.
    QLineEdit* dateField() const { return m_date; }
    QPlainTextEdit* remarks() const { return m_remarks; }

    // The commands of the lines, as their buttons run them.
    void addItem();
    void removeItem();
    void openProductFinder();

    // ProductLineTarget
    bool holdsProduct(const QString& code) const override;
    bool putProduct(const masters::ProductChoice& product) override;

protected:
    // The type decides the series, the stock moves and the grid's columns.
    StockDocumentEditor(documents::DocType type, QWidget* parent);

    documents::DocType docType() const { return m_type; }
    // "QT" ..., as stored in TMA_TYPE.
    QString typeCode() const { return documents::code(m_type); }
    QLabel* codeLabel() const { return m_code; }
    QLabel* typeLabel() const { return m_typeLabel; }
    QLabel* userLabel() const { return m_user; }
    QPushButton* itemButton(int index) const { return m_itemButtons[index]; }

    // ---- Building the window ----
    // The commands: Print (6) with its caption, hidden where the type prints nothing; 7 unused.
    void setUpCommands(const QString& printCaption, bool printShown);
    // The user box at the right end of the tool bar.
    void addUserBox(const forms::EditorDeclaration& declaration);
    // The date box (txt_fd_0) and the remarks box, watched for changes.
    QLineEdit* makeDateField();
    QPlainTextEdit* makeRemarks(const QString& name, int maxHeight);
    // The line grid with its Add and Remove buttons beside it, on parent, and the hidden copy of
    // the lines (grdItem2).
    QHBoxLayout* makeLines(QWidget* parent);
    // The Chinese captions both editors share: the title, the commands, the declared labels, the
    // line buttons and the grid's headings.
    void applyChineseBase(const QString& title, const QString& printCaption);

    // ---- RecordEditor ----
    QString table() const override { return QStringLiteral("TRANS_MASTER"); }
    std::optional<data::CodeSeries> series() const override;
    // A proposed code, today's date, no remarks, the type, the user, no lines.
    void clearRecord() override;
    // The code, the date, the lines (one product each, within their limits), then
    // validateHeader() and prepareLines() in between; keeps the lines for the save.
    bool validateSave() override;
    // The document the editor shows, saved or removed by the document service in one transaction.
    std::optional<forms::SaveFailure> storeRecord() override;
    std::optional<forms::DeleteFailure> removeRecord() override;
    void afterSave() override;
    void reportFailedSave(const forms::SaveFailure& failure) override;
    void reportFailedDelete(const forms::DeleteFailure& failure) override;
    bool loadChildRows(const QString& code) override;
    QList<forms::ChildRows> shownChildRows() const override;
    QList<forms::ChildRows> storedChildRows(const QString& code) const override;

    // ---- What each editor adds ----
    // Its own header checks, after the lines are known to be there and before they are read.
    virtual bool validateHeader() { return true; }
    // Its own figures from the lines read; *amounts is one per line for priced lines, left empty
    // for lines of codes and quantities only. Shows its own message and returns false to stop.
    virtual bool prepareLines(const DocumentLines& /*lines*/, QList<data::Money>* /*amounts*/) {
        return true;
    }
    // The document as the editor holds it: the base fills the type, code, date, remarks, user
    // and the lines validateSave read; each editor adds its own header fields and schedule.
    virtual void fillDocument(documents::Document& document) const;
    // The header was refused in the save's first step and no step left a message: tells the user
    // and returns true, or false for the general failure message. A new record whose number
    // another copy stored first takes the next free number.
    virtual bool reportRefusedHeader();
    // Brings the lines into view before a refusal points at them.
    virtual void showLines() {}
    enum class LineEdit { Added, Removed, Picked };
    // After the user added, removed or picked a line; the record is already marked changed.
    virtual void linesEdited(LineEdit /*edit*/) {}

    // Tells the user and puts the focus where the fault is.
    void refuse(const QString& message, QWidget* focus = nullptr);
    // Keeps why the failing step failed, for the report after the rollback; returns false for
    // the step to return. A refusal of the data file is left to the general report.
    bool fail(const documents::Failure& failure);
    // The failing step's message, with the stock on hand read after the rollback; empty when
    // the general report applies.
    QString failureText() const;

private:
    documents::DocType m_type;
    QLabel* m_code;
    QLabel* m_typeLabel;
    QLabel* m_user;
    QLineEdit* m_date = nullptr;
    QPlainTextEdit* m_remarks = nullptr;
    QPushButton* m_itemButtons[2] = {};
    ItemGrid* m_items = nullptr;
    widgets::Grid* m_itemsStored = nullptr;

    DocumentLines m_lines;        // the lines validateSave read, for the save's steps
    QList<data::Money> m_amounts; // their amounts, for priced lines
    std::optional<documents::Failure> m_failure; // why the failing step failed
};

} // namespace trading
