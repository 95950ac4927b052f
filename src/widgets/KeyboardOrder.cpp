/*
 * Builds the window's Tab order from where its controls sit on the screen, and chooses the control
 * where typing starts. collect walks the widget tree one parent at a time: it sorts the direct
 * children into reading order, goes into tab pages, scroll-area contents and plain containers, and
 * appends the controls that take Tab focus to one list. orderTabsVisually then links each
 * neighbouring pair of that list with QWidget::setTabOrder. firstInput walks the focus chain this
 * leaves. prepareKeyboard therefore orders the chain first, then moves the focus only when no
 * control inside the window already has it.
 */
#include "widgets/KeyboardOrder.h"

#include "widgets/Grid.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <algorithm>

namespace widgets {

namespace {

// TabFocus is a bit that StrongFocus and WheelFocus also contain, so those policies count here
// too; ClickFocus and NoFocus do not.
bool takesTab(const QWidget* widget) {
    return widget->focusPolicy() & Qt::TabFocus;
}

// Reading order: rows of controls whose tops lie within `band` of the row's first, each row
// left to right. Controls at one place (the pages of a stack) keep the order they were made in.
void sortByReading(QList<QWidget*>& widgets, int band) {
    std::stable_sort(widgets.begin(), widgets.end(),
                     [](const QWidget* a, const QWidget* b) { return a->y() < b->y(); });
    // Each row is measured from its first control, not from the previous one, so a slow drift does
    // not merge rows. With a band of 8 and tops 0, 5, 9, 12, the rows are {0, 5} and {9, 12}.
    for (qsizetype start = 0; start < widgets.size();) {
        qsizetype end = start + 1;
        while (end < widgets.size() && widgets.at(end)->y() - widgets.at(start)->y() <= band)
            ++end;
        std::stable_sort(widgets.begin() + start, widgets.begin() + end,
                         [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
        start = end;
    }
}

void collect(QWidget* parent, QList<QWidget*>& chain, int band) {
    if (QLayout* layout = parent->layout())
        layout->activate(); // a page not shown yet has its places too
    QList<QWidget*> children;
    // Child windows such as dialogs are skipped, so they keep a Tab order of their own.
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow())
            children << child;
    }
    sortByReading(children, band);
    for (QWidget* child : children) {
        // The tab widget comes before its pages' controls, and every page is collected, not only
        // the current one.
        if (auto* tabs = qobject_cast<QTabWidget*>(child)) {
            chain << tabs;
            for (int i = 0; i < tabs->count(); ++i)
                collect(tabs->widget(i), chain, band);
        } else if (auto* scroll = qobject_cast<QScrollArea*>(child); scroll && scroll->widget()) {
            collect(scroll->widget(), chain, band);
        } else if (takesTab(child)) {
            // QPlainTextEdit does not derive from QTextEdit, so each needs its own check.
            if (auto* plain = qobject_cast<QPlainTextEdit*>(child))
                plain->setTabChangesFocus(true);
            else if (auto* rich = qobject_cast<QTextEdit*>(child))
                rich->setTabChangesFocus(true);
            chain << child;
        } else {
            // Only containers that do not take Tab focus are searched. The inner parts of a
            // focusable control are never added on their own.
            collect(child, chain, band);
        }
    }
}

bool takesTyping(const QWidget* widget) {
    if (auto* box = qobject_cast<const QLineEdit*>(widget))
        return !box->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    if (auto* rich = qobject_cast<const QTextEdit*>(widget))
        return !rich->isReadOnly();
    if (auto* grid = qobject_cast<const Grid*>(widget))
        return !grid->isReadOnly();
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QListView*>(widget);
}

} // namespace

void orderTabsVisually(QWidget* window) {
    QList<QWidget*> chain;
    // The band is half the font's height, but at least 4 pixels: a height of 14 gives 7.
    collect(window, chain, qMax(4, window->fontMetrics().height() / 2));
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

QWidget* firstInput(QWidget* window) {
    QWidget* firstFocusable = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // The chain can run through widgets outside this window, so those are passed over.
        if (!window->isAncestorOf(w) || !w->isVisibleTo(window) || !w->isEnabled() || !takesTab(w))
            continue;
        if (takesTyping(w))
            return w;
        if (!firstFocusable)
            firstFocusable = w;
    }
    return firstFocusable;
}

void prepareKeyboard(QWidget* window) {
    orderTabsVisually(window);
    QWidget* focus = window->focusWidget();
    // A focus the window has already set is kept as it is.
    if (focus && focus != window && window->isAncestorOf(focus))
        return;
    if (QWidget* first = firstInput(window))
        first->setFocus(Qt::TabFocusReason);
}

} // namespace widgets
