/*
 * Runs each editor, report screen and dialog through a layout check, and also tests window
 * placement and grid column widths. Each Case's Opener builds and shows one window. faultsOf then
 * walks that window's widget tree through inspect, which collects faults from three sources: the
 * layout minimum, child geometry and clippedContent. The test deletes the window before opening
 * the next case. init and cleanup build and tear down the session and program values around every
 * test slot. The other slots check keptInside's arithmetic, per-user remembered placement in the
 * MDI area and Grid column widths, and confirm that the check reports faults planted on purpose.
 */
#include "config/frmConfig.h"
#include "data/ProgramValues.h"
#include "documents/DocType.h"
#include "masters/frmCompany.h"
#include "masters/frmCompanyFind.h"
#include "masters/frmMAST01.h"
#include "masters/frmMAST02.h"
#include "masters/frmMasterFind.h"
#include "masters/frmProduct.h"
#include "masters/frmProductFind.h"
#include "reports/ReportRegistry.h"
#include "reports/frmRptMenu.h"
#include "security/frmPassword.h"
#include "security/frmUser.h"
#include "security/frmUserFind.h"
#include "settlement/frmPayment.h"
#include "settlement/frmPaymentFind.h"
#include "settlement/frmUnpaidFind.h"
#include "shell/frmAbout.h"
#include "shell/frmLogin.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "shell/frmTransfer.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "trading/frmAdjustment.h"
#include "trading/frmAdjustmentFind.h"
#include "trading/frmQuotation.h"
#include "trading/frmQuotationFind.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Builds a slash-joined path from the widget up to, but not including, window, and uses the class
// name where a widget has no object name. For example, an unnamed QLineEdit inside a widget named
// grpTop gives "grpTop/QLineEdit". If window is not an ancestor, the walk runs up to the top-level
// widget.
QString pathOf(const QWidget* w, const QWidget* window) {
    QStringList names;
    for (; w && w != window; w = w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName());
    return names.join(u'/');
}

QString plain(QString text) {
    // Removes each ampersand that is followed by another character, so a caption is measured
    // without its mnemonic marker. Because of the lookahead, only the second of a doubled "&&"
    // goes: "A && B" becomes "A & B", and "&File" becomes "File".
    text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    return text;
}

// Measures each newline-separated line on its own and keeps the largest advance, because a
// multi-line caption is only as wide as its longest line.
int widestLine(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = qMax(widest, fm.horizontalAdvance(plain(line)));
    return widest;
}

// Widgets whose insides are their own business (a combo's line edit, a grid's viewport).
bool isLeaf(const QWidget* w) {
    // inspect still checks these widgets through clippedContent but never recurses into their
    // children.
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractButton*>(w) ||
           qobject_cast<const QLabel*>(w);
}

// What does not show whole in one control, or nothing.
QString clippedContent(QWidget* w) {
    // Uses the widget's own font metrics, so text is measured in whatever font the form gave the
    // control.
    const QFontMetrics fm = w->fontMetrics();
    const QSize size = w->size();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        // A value box is as tall as a text box in the same font, even while it is empty.
        if (label->frameShape() != QFrame::NoFrame && label->pixmap().isNull()) {
            // A throwaway line edit in the label's font supplies the reference height for a
            // framed, picture-less label.
            QLineEdit box;
            box.setFont(label->font());
            if (box.sizeHint().height() > size.height())
                return QStringLiteral("value box %1 px high, a text box %2")
                    .arg(size.height())
                    .arg(box.sizeHint().height());
        }
        // Empty, word-wrapped and rich-text labels are skipped, since a plain horizontal advance
        // says nothing reliable about how they fit.
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
            return {};
        // Needed width is the widest line plus margin and frame on both sides, plus the indent
        // only when it is positive. For example, a 120 px line with margin 0 and a 1 px frame
        // needs 122 px.
        const int need = widestLine(fm, label->text()) + 2 * label->margin() + 2 * label->frameWidth() +
                         (label->indent() > 0 ? label->indent() : 0);
        if (need > size.width())
            return QStringLiteral("text \"%1\" needs %2 px, has %3")
                .arg(label->text())
                .arg(need)
                .arg(size.width());
        // Compares one line's font height against the area inside the frame and margins.
        if (fm.height() > label->contentsRect().height())
            return QStringLiteral("text \"%1\" cut at the bottom").arg(label->text());
        return {};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        // Check boxes and radio buttons use their size hint, which includes the indicator as well
        // as the text.
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            if (button->sizeHint().width() > size.width())
                return QStringLiteral("\"%1\" needs %2 px, has %3")
                    .arg(button->text())
                    .arg(button->sizeHint().width())
                    .arg(size.width());
        } else if (!button->text().isEmpty()) {
            // Adds 8 px of padding to the caption's advance; for example, a caption measuring 18
            // px needs a button at least 26 px wide.
            const int need = widestLine(fm, button->text()) + 8;
            if (need > size.width())
                return QStringLiteral("caption \"%1\" needs %2 px, has %3")
                    .arg(button->text())
                    .arg(need)
                    .arg(size.width());
        }
        // Applies to every button kind, including check and radio buttons, after the width test.
        if (button->minimumSizeHint().height() > size.height())
            return QStringLiteral("cut at the bottom");
        return {};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // The style computes the full combo size from the current text's advance and the font
        // height, so the frame and arrow of the running style are counted. Only the current text
        // is measured, not the other items.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QSize need = combo->style()->sizeFromContents(
            QStyle::CT_ComboBox, &option, QSize(fm.horizontalAdvance(combo->currentText()), fm.height()),
            combo);
        if (need.width() > size.width() || need.height() > size.height())
            return QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                .arg(combo->currentText())
                .arg(need.width())
                .arg(need.height())
                .arg(size.width())
                .arg(size.height());
        return {};
    }
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w)) {
        // Line edits and spin boxes are judged only against their own minimum size hint, in both
        // directions.
        if (w->minimumSizeHint().height() > size.height() || w->minimumSizeHint().width() > size.width())
            return QStringLiteral("box %1x%2 under its least %3x%4")
                .arg(size.width())
                .arg(size.height())
                .arg(w->minimumSizeHint().width())
                .arg(w->minimumSizeHint().height());
        return {};
    }
    if (auto* table = qobject_cast<QTableView*>(w)) {
        const QHeaderView* header = table->horizontalHeader();
        // With the header hidden, there is no caption to cut.
        if (header->isHidden())
            return {};
        for (int i = 0; i < header->count(); ++i) {
            // Hidden or zero-width sections are skipped, because they show no caption at all.
            if (header->isSectionHidden(i) || header->sectionSize(i) == 0)
                continue;
            // The section size hint is the width the header needs to draw its caption whole.
            const int need = header->sectionSizeHint(i);
            if (need > header->sectionSize(i))
                return QStringLiteral("column header \"%1\" needs %2 px, has %3")
                    .arg(table->model()->headerData(i, Qt::Horizontal).toString())
                    .arg(need)
                    .arg(header->sectionSize(i));
        }
        return {};
    }
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
        // Adds 16 px to the title width for the group frame around it.
        if (!group->title().isEmpty() && widestLine(fm, group->title()) + 16 > size.width())
            return QStringLiteral("title \"%1\" wider than the box").arg(group->title());
    }
    // Any other widget has no content of its own to judge, and its children are reached by
    // inspect's recursion.
    return {};
}

bool shows(const QWidget* w) {
    // Only visible, non-window widgets with a nonzero area count, so separate windows parented to
    // a form are not checked as its children.
    return !w->isHidden() && !w->isWindow() && w->width() > 0 && w->height() > 0;
}

// Checks parent against its layout minimum, then checks each shown child for containment, pairwise
// overlap and clipping, and recurses into it. All faults are appended to faults with paths
// relative to window.
void inspect(QWidget* parent, const QWidget* window, QStringList& faults) {
    if (QLayout* layout = parent->layout()) {
        // totalMinimumSize includes the layout's margins, so this comparison catches a parent
        // squeezed below what its layout can fit.
        const QSize least = layout->totalMinimumSize();
        if (least.width() > parent->width() || least.height() > parent->height())
            faults << QStringLiteral("%1: %2x%3 under its layout's least %4x%5")
                          .arg(pathOf(parent, window))
                          .arg(parent->width())
                          .arg(parent->height())
                          .arg(least.width())
                          .arg(least.height());
    }
    // Only direct widget children are gathered; grandchildren are reached by recursion.
    QList<QWidget*> children;
    for (QObject* o : parent->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && shows(c))
            children << c;
    // parent->rect() starts at 0,0, which is the same coordinate space as the children's
    // geometry().
    const QRect inside = parent->rect();
    for (int i = 0; i < children.size(); ++i) {
        QWidget* c = children.at(i);
        if (!inside.contains(c->geometry()))
            faults << QStringLiteral("%1: outside its parent").arg(pathOf(c, window));
        // Starting j at i+1 compares each pair once, so an overlapping pair is reported once.
        for (int j = i + 1; j < children.size(); ++j)
            if (c->geometry().intersects(children.at(j)->geometry()))
                faults << QStringLiteral("%1: overlaps %2")
                              .arg(pathOf(c, window), pathOf(children.at(j), window));
        const QString clipped = clippedContent(c);
        if (!clipped.isEmpty())
            faults << pathOf(c, window) + QStringLiteral(": ") + clipped;
        if (auto* tabs = qobject_cast<QTabWidget*>(c)) {
            // Every page, not only the one on top.
            for (int p = 0; p < tabs->count(); ++p) {
                // Each page is made current before inspection; afterwards the tab widget is left
                // on page 0, not on the page it showed before.
                tabs->setCurrentIndex(p);
                inspect(tabs->widget(p), window, faults);
            }
            tabs->setCurrentIndex(0);
        } else if (!isLeaf(c)) {
            inspect(c, window, faults);
        }
    }
}

QStringList faultsOf(QWidget* window) {
    QStringList faults;
    // Pending events are handled first, so layouts and resizes have settled before any geometry is
    // read.
    QApplication::processEvents();
    inspect(window, window, faults);
    return faults;
}

using Opener = std::function<QWidget*()>;

// name prefixes every fault the case produces; open returns the shown widget, or nullptr, which
// the test reports as "did not open".
struct Case {
    QString name;
    Opener open;
};

void grantAll() {
    // Sets every entry of UserRights to true.
    data::program().UserRights.fill(true);
}

} // namespace

class tst_Layout : public QObject {
    Q_OBJECT

private:
    // Created anew in init and destroyed in cleanup, so each test slot runs against its own
    // session.
    std::unique_ptr<testing::TestSession> m_session;
    // Only the tests that start the main window fill this; cleanup deletes its sub-windows before
    // resetting it.
    std::unique_ptr<shell::frmMDI> m_main;
    // Filled by buildCases, which clears it first, so calling it again does not duplicate cases.
    QList<Case> m_cases;

    // An editor or screen inside the main window, as a command opens it.
    Opener child(std::function<ui::ChildWindow*()> make) {
        // The lambda captures this, so m_main is read when the case is opened, not when it is
        // built. A null sub-window yields nullptr rather than a dangling widget.
        return [this, make]() -> QWidget* {
            ui::ChildWindow* w = make();
            QMdiSubWindow* sub = m_main->openChild(w);
            return sub ? sub->widget() : nullptr;
        };
    }
    // A dialog placed over the main window as it places itself, shown without its modal loop.
    template <typename Dialog> static Opener dialog(std::function<Dialog*()> make) {
        // The dialog is shown with show() instead of exec(), so no modal loop blocks the test.
        // WA_DeleteOnClose still applies if the dialog closes itself, and otherwise the test
        // deletes it.
        return [make]() -> QWidget* {
            Dialog* d = make();
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->show();
            return d;
        };
    }

    // Must run after m_main exists, because the openers for child windows, frmAbout and
    // frmTransfer use it when they are called.
    void buildCases() {
        m_cases.clear();
        for (const char* type : {"CU", "VE"})
            m_cases << Case{QStringLiteral("frmCompany %1").arg(QLatin1String(type)),
                            child([type] { return new masters::frmCompany(QString::fromLatin1(type)); })};
        m_cases << Case{QStringLiteral("frmProduct"), child([] { return new masters::frmProduct; })};
        for (const char* table : {"WAREHOUSE", "CATEGORY", "COUNTRY", "PAY_METHOD", "PAY_TERM"})
            m_cases << Case{QStringLiteral("frmMAST01 %1").arg(QLatin1String(table)),
                            child([table] { return new masters::frmMAST01(QString::fromLatin1(table)); })};
        m_cases << Case{QStringLiteral("frmMAST02"), child([] { return new masters::frmMAST02; })};
        m_cases << Case{QStringLiteral("frmConfig"), child([] { return new config::frmConfig; })};
        m_cases << Case{QStringLiteral("frmUser"), child([] { return security::frmUser::open(); })};
        m_cases << Case{QStringLiteral("frmPassword"), child([] { return new security::frmPassword; })};
        for (const char* type : {"QT", "ST", "SR", "PO", "PT", "PR"})
            m_cases << Case{QStringLiteral("frmQuotation %1").arg(QLatin1String(type)), child([type] {
                                // CurrentType is set to the same type as the constructor argument
                                // before each trading or payment form is built, and the last value
                                // set stays in place for later cases.
                                data::program().CurrentType = QString::fromLatin1(type);
                                return new trading::frmQuotation(QString::fromLatin1(type));
                            })};
        m_cases << Case{QStringLiteral("frmAdjustment"), child([] {
                            data::program().CurrentType = QStringLiteral("AD");
                            return new trading::frmAdjustment;
                        })};
        for (const char* type : {"SP", "PP"})
            m_cases << Case{QStringLiteral("frmPayment %1").arg(QLatin1String(type)), child([type] {
                                data::program().CurrentType = QString::fromLatin1(type);
                                return new settlement::frmPayment(QString::fromLatin1(type));
                            })};
        for (const char* group : {"SALES_REPORTS", "PURCHASE_REPORTS", "INVENTORY_REPORTS"})
            m_cases << Case{QStringLiteral("frmRptMenu %1").arg(QLatin1String(group)),
                            child([group] { return new reports::frmRptMenu(QString::fromLatin1(group)); })};
        // Adds one case per registry entry, so every report screen listed there is opened and
        // checked.
        for (const reports::ReportEntry& entry : reports::ReportRegistry::entries()) {
            const QString id = QString::fromLatin1(entry.id);
            m_cases << Case{QStringLiteral("report %1").arg(id),
                            child([id] { return reports::ReportRegistry::openScreen(id); })};
        }

        for (const char* type : {"CU", "VE"})
            m_cases << Case{QStringLiteral("frmCompanyFind %1").arg(QLatin1String(type)),
                            dialog<masters::frmCompanyFind>(
                                [type] { return new masters::frmCompanyFind(QString::fromLatin1(type)); })};
        m_cases << Case{QStringLiteral("frmProductFind"), dialog<masters::frmProductFind>([] {
                            return new masters::frmProductFind(QStringLiteral("PRODUCT"));
                        })};
        m_cases << Case{QStringLiteral("frmMasterFind"), dialog<masters::frmMasterFind>([] {
                            return new masters::frmMasterFind(QStringLiteral("CATEGORY"));
                        })};
        m_cases << Case{QStringLiteral("frmUserFind"),
                        dialog<security::frmUserFind>([] { return new security::frmUserFind; })};
        for (const char* type : {"SP", "PP"}) {
            m_cases << Case{QStringLiteral("frmPaymentFind %1").arg(QLatin1String(type)),
                            dialog<settlement::frmPaymentFind>([type] {
                                return new settlement::frmPaymentFind(QString::fromLatin1(type));
                            })};
            m_cases << Case{QStringLiteral("frmUnpaidFind %1").arg(QLatin1String(type)),
                            dialog<settlement::frmUnpaidFind>([type] {
                                // Passes nullptr as the second argument; this case only checks the
                                // dialog's layout.
                                return new settlement::frmUnpaidFind(QString::fromLatin1(type), nullptr);
                            })};
        }
        m_cases << Case{QStringLiteral("frmAdjustmentFind"), dialog<trading::frmAdjustmentFind>([] {
                            return new trading::frmAdjustmentFind(QStringLiteral("AD"));
                        })};
        for (const char* type : {"QT", "ST", "PO", "PT"})
            m_cases << Case{QStringLiteral("frmQuotationFind %1").arg(QLatin1String(type)),
                            dialog<trading::frmQuotationFind>(
                                [type] { return new trading::frmQuotationFind(QString::fromLatin1(type)); })};
        m_cases << Case{QStringLiteral("frmLogin"),
                        dialog<shell::frmLogin>([] { return new shell::frmLogin; })};
        m_cases << Case{QStringLiteral("frmAbout"),
                        dialog<shell::frmAbout>([this] { return new shell::frmAbout(m_main.get()); })};
        m_cases << Case{QStringLiteral("frmTransfer"),
                        dialog<shell::frmTransfer>([this] { return new shell::frmTransfer(m_main.get()); })};
    }

private slots:
    void init() {
        // A fresh session comes before any program value is set, because the values below are
        // written into the program data.
        m_session = std::make_unique<testing::TestSession>();
        data::ProgramValues& p = data::program();
        p.CurrentUser = QStringLiteral("ADMIN");
        p.AppTitle = QStringLiteral("Quelmara 3.0");
        // Every right is granted, so the test runs with all of them set.
        grantAll();
    }
    void cleanup() {
        if (m_main) {
            // Sub-windows go first while the MDI area still exists; then the main window itself is
            // reset.
            for (QMdiSubWindow* sub : m_main->mdiArea()->subWindowList())
                delete sub;
            m_main.reset();
        }
        // Language is cleared and fsb_Message is called again, the same pairing the layout test
        // uses after setting Language.
        data::program().Language.clear();
        ui::fsb_Message();
        m_session.reset();
    }

    void everyWindowShowsEveryControlWhole_data() {
        QTest::addColumn<QString>("language");
        // The English row passes an empty string, which is the same value cleanup restores.
        QTest::newRow("English") << QString();
        QTest::newRow("Chinese") << QStringLiteral("CHINESE");
    }

    // At its opening size, in both languages, no control of any window is cut, pushed out of its
    // parent or laid over another.
    void everyWindowShowsEveryControlWhole() {
        QFETCH(QString, language);
        // The scripted prompt lives for the whole test, covering the main window's startup as well
        // as every case.
        testing::ScriptedPrompt prompt;
        data::program().Language = language;
        ui::fsb_Message();
        m_main = std::make_unique<shell::frmMDI>();
        QVERIFY(m_main->startUp());
        m_main->applyRights();
        // A fixed 1024x740 size makes the panel check and the placement of each child window the
        // same on every run.
        m_main->resize(1024, 740);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        // Registered before the cases are built, because the dialogs and child windows are opened
        // over this main window.
        ui::setMainWindow(m_main.get());

        buildCases();
        // The main window's panel is checked first, in the chosen language, before any case opens.
        QStringList faults = faultsOf(m_main->panel());
        for (const Case& c : std::as_const(m_cases)) {
            QWidget* w = c.open();
            if (!w) {
                faults << c.name + QStringLiteral(": did not open");
                continue;
            }
            for (const QString& fault : faultsOf(w))
                faults << c.name + QStringLiteral(": ") + fault;
            // A child window lives inside a QMdiSubWindow, so deleting the sub-window removes
            // both. A dialog has no such parent and is deleted directly.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
                delete sub;
            else
                delete w;
            // Lets deletion and any deferred events finish before the next case opens.
            QApplication::processEvents();
        }
        // Every fault is printed before the check, but the failure message shows only the first
        // one.
        for (const QString& fault : std::as_const(faults))
            qWarning().noquote() << fault;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.value(0)));
    }

    void rememberedPlaceKeptInside_data() {
        QTest::addColumn<QRect>("remembered");
        QTest::addColumn<QRect>("kept");
        QTest::newRow("inside stays") << QRect(40, 30, 600, 400) << QRect(40, 30, 600, 400);
        // 700+600 exceeds 1000, so x becomes 1000-600=400; 500+400 exceeds 700, so y becomes 300.
        QTest::newRow("over the right and bottom moves in")
            << QRect(700, 500, 600, 400) << QRect(400, 300, 600, 400);
        QTest::newRow("above and left moves in") << QRect(-80, -20, 600, 400) << QRect(0, 0, 600, 400);
        // At 1500x900 the rectangle is larger than the 1000x700 area, so it takes the whole area
        // at 0,0.
        QTest::newRow("larger than the area shrinks to it")
            << QRect(50, 50, 1500, 900) << QRect(0, 0, 1000, 700);
        // A 50x40 rectangle is below the 200x150 least size, so it grows to that size and keeps
        // its 10,10 corner.
        QTest::newRow("smaller than its least grows") << QRect(10, 10, 50, 40) << QRect(10, 10, 200, 150);
    }

    void rememberedPlaceKeptInside() {
        QFETCH(QRect, remembered);
        QFETCH(QRect, kept);
        // keptInside takes the remembered rectangle, the area size and the least size, in that
        // order.
        QCOMPARE(ui::keptInside(remembered, QSize(1000, 700), QSize(200, 150)), kept);
    }

    // An editor opens where its user left it, inside the main window however small that is now;
    // another user gets the designed place; a maximised editor closed leaves the panel as it was.
    void windowsRememberTheirPlacePerUser() {
        testing::ScriptedPrompt prompt;
        m_main = std::make_unique<shell::frmMDI>();
        QVERIFY(m_main->startUp());
        m_main->applyRights();
        m_main->resize(1024, 740);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        ui::setMainWindow(m_main.get());
        QMdiArea* area = m_main->mdiArea();
        // fsb_inv(2) is the command used to open the product editor. The lambda returns the active
        // sub-window only if it holds the widget named frmProduct.
        auto openProduct = [&]() -> QMdiSubWindow* {
            m_main->fsb_inv(2);
            QMdiSubWindow* sub = area->activeSubWindow();
            return sub && sub->widget()->objectName() == QLatin1String("frmProduct") ? sub : nullptr;
        };

        QMdiSubWindow* sub = openProduct();
        QVERIFY(sub);
        const QRect designed = sub->geometry();
        // The moved rectangle differs from the designed one in position and in size, so restoring
        // both is tested.
        const QRect moved(120, 60, designed.width() + 90, designed.height() + 40);
        sub->setGeometry(moved);
        sub->close();
        // Lets the close finish before the editor is opened again.
        QApplication::processEvents();

        sub = openProduct();
        QVERIFY(sub);
        QCOMPARE(sub->geometry(), moved);
        sub->close();
        QApplication::processEvents();

        // Under another user id, the editor must come back at its designed place, not ADMIN's.
        data::program().CurrentUser = QStringLiteral("CLERK");
        sub = openProduct();
        QVERIFY(sub);
        QCOMPARE(sub->geometry(), designed);
        sub->close();
        QApplication::processEvents();
        // ADMIN is restored so the later steps find its remembered place again.
        data::program().CurrentUser = QStringLiteral("ADMIN");

        // A smaller main window than when it was left: the editor comes whole inside it.
        m_main->resize(700, 500);
        QApplication::processEvents();
        sub = openProduct();
        QVERIFY(sub);
        // The check is against the viewport, not the whole MDI area, because sub-windows are
        // placed inside the viewport.
        QVERIFY2(area->viewport()->rect().contains(sub->geometry()),
                 qPrintable(QDebug::toString(sub->geometry())));
        sub->close();
        QApplication::processEvents();
        m_main->resize(1024, 740);
        QApplication::processEvents();

        // Records the panel frame's geometry before the maximise round, to compare against
        // afterwards.
        const QRect panel = m_main->panel()->parentWidget()->geometry();
        sub = openProduct();
        QVERIFY(sub);
        sub->showMaximized();
        QApplication::processEvents();
        sub->close();
        QApplication::processEvents();
        QWidget* panelFrame = m_main->panel()->parentWidget();
        QVERIFY(panelFrame->isVisible());
        QVERIFY(!panelFrame->isMaximized());
        // Closing a maximised editor must leave the panel frame visible, not maximised and at its
        // earlier geometry.
        QCOMPARE(panelFrame->geometry(), panel);

        // Left maximised, it opens maximised, and closing it still leaves the panel alone.
        sub = openProduct();
        QVERIFY(sub);
        QVERIFY(sub->isMaximized());
        sub->close();
        QApplication::processEvents();
        QVERIFY(!panelFrame->isMaximized());
        QCOMPARE(panelFrame->geometry(), panel);

        // The report menu has no caption bar to move it by: it stays centred in a resized main window.
        auto openReports = [&]() -> QMdiSubWindow* {
            // fsb_report(0) is the command that opens the report menu, which the lambda accepts
            // only if it is named frmRptMenu.
            m_main->fsb_report(0);
            QMdiSubWindow* sub = area->activeSubWindow();
            return sub && sub->widget()->objectName() == QLatin1String("frmRptMenu") ? sub : nullptr;
        };
        sub = openReports();
        QVERIFY(sub);
        // Closed through closeWindow on the child window rather than through the sub-window.
        static_cast<ui::ChildWindow*>(sub->widget())->closeWindow();
        QApplication::processEvents();
        m_main->resize(900, 700);
        QApplication::processEvents();
        sub = openReports();
        QVERIFY(sub);
        // A tolerance of 1 px allows for rounding when centring halves an odd difference.
        QVERIFY(qAbs(sub->geometry().center().x() - area->viewport()->rect().center().x()) <= 1);
        QVERIFY(qAbs(sub->geometry().center().y() - area->viewport()->rect().center().y()) <= 1);
    }

    // A designed width never cuts the caption, nor does a caption set later; once the grid shows,
    // a width the user leaves (restored in pixels) stands.
    void gridColumnsAreAsWideAsTheirCaptions() {
        widgets::Grid grid;
        // Grid column numbers start at 1 while header sections start at 0, so column 1 is compared
        // with section 0 and column 2 with section 1.
        grid.setMaxCols(2);
        grid.setColumnHeader(1, QStringLiteral("Current Stock Quantity"));
        // A width of 2 characters is far narrower than the caption, so the grid has to raise it to
        // at least the caption's size hint.
        grid.setColWidthChars(1, 2);
        QVERIFY(grid.colWidth(1) >= grid.horizontalHeader()->sectionSizeHint(0));
        grid.setColWidthChars(2, 2);
        // The width is taken before the caption is set, so the rise caused by setColumnHeader can
        // be seen.
        const int narrow = grid.colWidth(2);
        grid.setColumnHeader(2, QStringLiteral("Payment Method Description"));
        QVERIFY(grid.colWidth(2) > narrow);
        QVERIFY(grid.colWidth(2) >= grid.horizontalHeader()->sectionSizeHint(1));
        grid.show();
        QApplication::processEvents();
        // Once the grid has been shown, a pixel width set by setColWidth must survive hiding and
        // showing, even though it is narrower than the caption.
        grid.setColWidth(1, 40);
        grid.hide();
        grid.show();
        QApplication::processEvents();
        QCOMPARE(grid.colWidth(1), 40);
    }

    // The check itself sees a cut caption, a box pushed under its neighbour and a cut header.
    void theCheckSeesClippedControls() {
        QWidget window;
        window.resize(300, 200);
        // The 40x20 label is far narrower than its text, which should produce a "needs" fault.
        auto* label = new QLabel(QStringLiteral("A rather long caption for its box"), &window);
        label->setGeometry(0, 0, 40, 20);
        auto* edit = new QLineEdit(&window);
        // The edit at 20,10 overlaps the label's 0,0,40,20 rectangle, which should produce an
        // "overlaps" fault.
        edit->setGeometry(20, 10, 100, 24);
        auto* table = new QTableWidget(1, 1, &window);
        table->setHorizontalHeaderLabels({QStringLiteral("Current Stock Quantity")});
        table->setGeometry(0, 60, 200, 100);
        // A 30 px section cannot hold the caption, which should produce a column header fault.
        table->horizontalHeader()->resizeSection(0, 30);
        window.show();
        const QStringList faults = faultsOf(&window);
        const QString all = faults.join(u'\n');
        QVERIFY2(all.contains(QStringLiteral("needs")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("overlaps")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("column header \"Current Stock Quantity\"")), qPrintable(all));

        QWidget fine;
        // A window laid out by QVBoxLayout with a short caption and an edit box must yield no
        // fault at all.
        auto* layout = new QVBoxLayout(&fine);
        layout->addWidget(new QLabel(QStringLiteral("Caption"), &fine));
        layout->addWidget(new QLineEdit(&fine));
        fine.show();
        QVERIFY2(faultsOf(&fine).isEmpty(), qPrintable(faultsOf(&fine).join(u'\n')));
    }
};

// QTEST_MAIN provides main(), which creates the application object the widgets need and runs every
// private slot.
QTEST_MAIN(tst_Layout)
#include "tst_Layout.moc"
