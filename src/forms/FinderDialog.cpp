/*
 * Gives every finder dialog its shared frame: a read-only, sortable grid of hits, Find and Cancel
 * buttons, an optional Clear button, keyboard handling and placement on the main window. A
 * finder's constructor builds its search fields, may add the Clear button and switch to Chinese
 * captions, then calls arrange and placeAndShow. ShowFinder runs the dialog modally, or hands it
 * to an installed hook instead. The search and the choice are left to the finder through search
 * and choose, which are reached from Find, Enter and double clicks.
 */
#include "forms/FinderDialog.h"

#include "data/ProgramValues.h"
#include "ui/Placement.h"
#include "widgets/Controls.h"
#include "widgets/Grid.h"
#include "widgets/KeyboardOrder.h"
#include "widgets/TextInput.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace forms {

namespace {

// Empty unless setFinderHook was given a function; ShowFinder checks it on every call.
FinderHook g_hook;

} // namespace

FinderDialog::FinderDialog(const QString& context, int designWidth, int designHeight)
    : QDialog(ui::MainWindow()), m_context(context), m_designWidth(designWidth),
      m_designHeight(designHeight) {
    // A fixed-size dialog with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    m_grid = new widgets::Grid(this);
    m_grid->setObjectName(QStringLiteral("grd_find"));
    m_grid->setReadOnly(true);
    m_grid->setRowSelect(true);
    m_grid->setSortable(true, data::program().DateFormat);
    // A long list keeps coming in while the finder is open; Cancel, Esc and a new search act
    // at once instead of waiting for its end.
    m_grid->setBackgroundFill(true);
    m_find = new QPushButton(QStringLiteral("&Find"), this);
    m_find->setObjectName(QStringLiteral("cmd_find"));
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmd_cancel"));
    // Neither button becomes the default, so Enter in a search box is left to keyPressEvent, which
    // runs search itself.
    m_find->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_find, &QPushButton::clicked, this, [this] { search(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &widgets::Grid::doubleClicked, this, [this] { choose(); });
    // Enter on a row is its double click.
    connect(m_grid, &widgets::Grid::enterPressed, this, [this](int, int row) {
        // Rows are numbered from 1, so 0 means no row is active and Enter does nothing.
        if (row > 0)
            choose();
    });
}

QPushButton* FinderDialog::addClearButton() {
    // Must be called before arrange and applyChineseButtonCaptions, which include the Clear button
    // only when m_clear is set.
    m_clear = new QPushButton(QStringLiteral("C&lear"), this);
    m_clear->setObjectName(QStringLiteral("cmd_clear"));
    m_clear->setAutoDefault(false);
    return m_clear;
}

void FinderDialog::applyChineseButtonCaptions() {
    const QFont font = widgets::chineseFont();
    m_find->setText(QStringLiteral("尋找"));
    m_find->setFont(font);
    m_cancel->setText(QStringLiteral("取消"));
    m_cancel->setFont(font);
    if (m_clear) {
        m_clear->setText(QStringLiteral("清除"));
        m_clear->setFont(font);
    }
}

void FinderDialog::keyPressEvent(QKeyEvent* event) {
    // Keys the search boxes leave unused: Enter finds, Down goes to the list.
    QWidget* focus = focusWidget();
    // A search box here is any focused widget that is not the grid, not inside the grid and not a
    // button, so Enter on a button still presses it.
    const bool inBox = focus && focus != m_grid && !m_grid->isAncestorOf(focus) &&
                       !qobject_cast<QAbstractButton*>(focus);
    // The keypad modifier is allowed so that Enter on the keypad counts as plain.
    const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (inBox && plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        search();
        return;
    }
    if (inBox && plain && event->key() == Qt::Key_Down && m_grid->maxRows() > 0) {
        event->accept();
        // With no active row the list starts at row 1, so Down lands on the first hit; an already
        // active row is kept.
        if (m_grid->activeRow() == 0)
            m_grid->setActiveRow(1);
        m_grid->setFocus(Qt::TabFocusReason);
        return;
    }
    QDialog::keyPressEvent(event);
}

void FinderDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keyboard is prepared on the first show only; later shows of the same dialog skip it.
    if (!m_keyboardReady) {
        m_keyboardReady = true;
        widgets::prepareKeyboard(this);
    }
}

QString FinderDialog::activeCode() const {
    const int row = m_grid->activeRow();
    // Column 1 is trimmed here, and a row number of 0 gives an empty code.
    return row > 0 ? m_grid->cellText(1, row).trimmed() : QString();
}

bool FinderDialog::activateCode(const QString& code) {
    for (int r = 1; r <= m_grid->maxRows(); ++r) {
        // Exact, untrimmed comparison; the first matching row from the top wins.
        if (m_grid->cellText(1, r) == code) {
            m_grid->setActiveRow(r);
            return true;
        }
    }
    return false;
}

void FinderDialog::arrange(QLayout* searchFields) {
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_find);
    if (m_clear)
        buttons->addWidget(m_clear);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(searchFields, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
}

void FinderDialog::placeAndShow() {
    widgets::guardTextInput(this);
    ui::PlaceForm(ui::MainWindow(), this, QStringLiteral("CENTER"), m_designWidth, m_designHeight);
    // The size PlaceForm gave is frozen, so the dialog cannot be resized.
    setFixedSize(size());
}

void ShowFinder(FinderDialog& finder) {
    // While a hook is set, the finder is never executed; the hook alone drives it.
    if (g_hook) {
        g_hook(finder);
        return;
    }
    finder.exec();
}

void setFinderHook(FinderHook hook) {
    // An empty function turns the hook off, and exec is used again.
    g_hook = std::move(hook);
}

} // namespace forms
