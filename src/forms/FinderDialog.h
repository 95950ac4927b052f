#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QLayout;
class QPushButton;

namespace widgets {
class Grid;
}

namespace forms {

// A modal finder: searches one kind of record, lists the hits in grd_find and hands the
// chosen one back to the window that opened it, either to be loaded there (load mode, through
// RecordLoader) or to be used inside the opener's record (fill mode, through the hand-over
// interface beside each finder that the opener implements). It keeps its parent and its
// context: the type the opener serves, given to the constructor.
class FinderDialog : public QDialog {
    Q_OBJECT
public:
    void fsbSetParentForm(QWidget* parentForm) { m_parentForm = parentForm; }
    QWidget* parentForm() const { return m_parentForm; }
    QString context() const { return m_context; }
    widgets::Grid* grid() const { return m_grid; }

    // Runs the search with what the boxes hold now.
    virtual void search() = 0;
    // Hands the active row back (double click, or Enter where the finder takes it).
    virtual void choose() = 0;
    // Selects the row whose column 1 holds this code, as a user's click would; false if none.
    bool activateCode(const QString& code);

protected:
    // Centred on the main window at its design size (twips).
    FinderDialog(const QString& context, int designWidth, int designHeight);
    // The opener as the interface the finder hands its choice to; nullptr when it is none.
    template <typename Target>
    Target* parentAs() const {
        return dynamic_cast<Target*>(m_parentForm.data());
    }
    // Builds the common buttons and grid; call once from the finder's constructor.
    QPushButton* findButton() const { return m_find; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* addClearButton();
    void applyChineseButtonCaptions();
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The code in column 1 of the active row; empty when there is none.
    QString activeCode() const;
    // The usual arrangement: the search fields with the buttons beside them, the grid below.
    void arrange(QLayout* searchFields);
    // Call at the end of the finder's constructor, once its controls exist.
    void placeAndShow();

private:
    QPointer<QWidget> m_parentForm;
    QString m_context;
    widgets::Grid* m_grid;
    QPushButton* m_find;
    QPushButton* m_cancel;
    QPushButton* m_clear = nullptr;
    bool m_keyboardReady = false;
    int m_designWidth;
    int m_designHeight;
};

// Shows a finder modally. Tests install a hook that drives the finder instead of a user.
using FinderHook = std::function<void(FinderDialog&)>;
void ShowFinder(FinderDialog& finder);
void setFinderHook(FinderHook hook);

} // namespace forms
