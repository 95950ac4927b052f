#include "../trading/EditorDriver.h"

#include "masters/frmCompany.h"
#include "masters/frmCompanyFind.h"
#include "settlement/frmPayment.h"
#include "shell/frmAbout.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "trading/ItemGrid.h"
#include "trading/frmQuotation.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using trading::frmQuotation;

namespace {

// The control's own name, or its nearest named owner's (the line edit inside a combo box).
QString nameOf(QWidget* w) {
    while (w && w->objectName().isEmpty())
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

QWidget* focused(QWidget* window) {
    QWidget* f = QApplication::focusWidget();
    return f && window->isAncestorOf(f) ? f : window->focusWidget();
}

void show(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The names Tab visits from the focus, up to `count` stops.
QStringList tabWalk(QWidget& window, int count, bool back = false) {
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QTest::keyClick(focused(&window), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        names << nameOf(focused(&window));
    }
    return names;
}

// Whether `wanted` appear in `walk` in this order (other stops may lie between).
bool inOrder(const QStringList& walk, const QStringList& wanted) {
    qsizetype at = 0;
    for (const QString& name : walk)
        if (at < wanted.size() && name == wanted.at(at))
            ++at;
    return at == wanted.size();
}

// Keys as a user types them: the first opens the cell editor, the rest go to wherever the focus is.
void typeKeys(const QString& keys) {
    for (QChar c : keys)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

std::unique_ptr<frmQuotation> salesEditor() {
    data::program().CurrentType = QStringLiteral("ST");
    return std::make_unique<frmQuotation>(QStringLiteral("ST"));
}

} // namespace

class tst_Keyboard : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    void init() {
        m_session = std::make_unique<testing::TestSession>();
        data::program().CurrentUser = QStringLiteral("ADMIN");
        driver::addFixture();
    }
    void cleanup() { m_session.reset(); }

    // The document editor opens in its date; Tab reads the header row by row, then the lines and
    // their buttons; Tab leaves the remarks instead of typing a tab; Shift+Tab goes back.
    void documentHeaderTabsInReadingOrder() {
        testing::ScriptedPrompt prompt;
        auto e = salesEditor();
        show(*e);
        QCOMPARE(nameOf(focused(e.get())), QStringLiteral("txt_fd_0"));
        const QStringList walk = tabWalk(*e, 14);
        QVERIFY2(inOrder(walk, {"cmdCom", "txt_fd_1", "cmb_fd_0", "cmb_fd_1", "cmbAttentionTo", "cmb_fd_2",
                                "txt_fd_2", "grdItem", "cmdItem_0", "cmdItem_1"}),
                 qPrintable(walk.join(u' ')));
        auto* remarks = e->findChild<QPlainTextEdit*>(QStringLiteral("txt_fd_2"));
        remarks->setFocus();
        QTest::keyClick(remarks, Qt::Key_Tab);
        QCOMPARE(remarks->toPlainText(), QString());
        QVERIFY(!remarks->hasFocus());
        QCOMPARE(tabWalk(*e, 1, true), QStringList{"txt_fd_2"});
    }

    // Add by keyboard, the product from F4, quantity and price typed with Return between, and
    // Return at the end adds the next line.
    void documentLinesByKeyboard() {
        testing::ScriptedPrompt prompt;
        auto e = salesEditor();
        show(*e);
        driver::chooseParty(*e, QStringLiteral("C00001"));
        auto* add = e->findChild<QPushButton*>(QStringLiteral("cmdItem_0"));
        add->setFocus();
        QTest::keyClick(add, Qt::Key_Space);
        trading::ItemGrid* g = e->itemGrid();
        QCOMPARE(g->maxRows(), 1);
        QVERIFY(g->hasFocus());
        QCOMPARE(g->activeCol(), int(trading::ItemGrid::Quantity));
        // A space now types into the line; it does not add another.
        QTest::keyClick(g, Qt::Key_Space);
        QCOMPARE(g->maxRows(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

        forms::setFinderHook([](forms::FinderDialog& finder) {
            if (finder.activateCode(QStringLiteral("P1")))
                finder.choose();
        });
        QTest::keyClick(g, Qt::Key_F4);
        forms::setFinderHook({});
        QCOMPARE(g->cellText(trading::ItemGrid::Code, 1), QStringLiteral("P1"));

        g->setActiveCell(trading::ItemGrid::Quantity, 1);
        typeKeys(QStringLiteral("3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(g->cellText(trading::ItemGrid::Quantity, 1), QStringLiteral("3"));
        QCOMPARE(g->activeCol(), int(trading::ItemGrid::UnitPrice));
        QTest::keyClick(g, Qt::Key_Delete);
        QCOMPARE(g->cellText(trading::ItemGrid::UnitPrice, 1), QString());
        typeKeys(QStringLiteral("2.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(g->cellText(trading::ItemGrid::Amount, 1), QStringLiteral("7.50"));
        QTest::keyClick(g, Qt::Key_Return); // past the discount: a new line
        QCOMPARE(g->maxRows(), 2);
        QCOMPARE(g->activeRow(), 2);
        QCOMPARE(g->activeCol(), int(trading::ItemGrid::Quantity));

        g->setActiveRow(1);
        QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("P1\tBlue Pen\tPilot\tBP-1\tHK1\t3\t")));
    }

    // Contacts: Enter on the last cell of the last contact adds one; in the payment editor the new
    // line waits on its "..." and F4 opens the unpaid finder for it.
    void otherLineGrids() {
        testing::ScriptedPrompt prompt;
        data::program().CurrentType = QStringLiteral("CUSTOMER");
        masters::frmCompany company(data::program().CurrentType);
        show(company);
        auto* contacts = company.findChild<widgets::Grid*>(QStringLiteral("grdItem"));
        driver::click(company, "cmdItem_0");
        QCOMPARE(contacts->activeCol(), 1);
        contacts->setActiveCell(5, 1);
        QTest::keyClick(contacts, Qt::Key_Return);
        QCOMPARE(contacts->maxRows(), 2);
        QCOMPARE(contacts->activeRow(), 2);
        QCOMPARE(contacts->activeCol(), 1);

        data::program().CurrentType = QStringLiteral("SP");
        settlement::frmPayment payment(QStringLiteral("SP"));
        show(payment);
        forms::setFinderHook([](forms::FinderDialog& finder) {
            if (finder.activateCode(QStringLiteral("C00001")))
                finder.choose();
        });
        payment.chooseParty();
        driver::click(payment, "cmdItem_0");
        widgets::Grid* lines = payment.itemGrid();
        QVERIFY(lines->hasFocus());
        QCOMPARE(lines->activeCol(), 6);
        QString opened;
        forms::setFinderHook([&opened](forms::FinderDialog& finder) { opened = finder.objectName(); });
        QTest::keyClick(lines, Qt::Key_Down, Qt::AltModifier);
        forms::setFinderHook({});
        QCOMPARE(opened, QStringLiteral("frmUnpaidFind"));
    }

    // A window opens with the grid's columns as its user left them; another user has their own.
    void windowsAndColumnsRememberedPerUser() {
        testing::ScriptedPrompt prompt;
        {
            auto e = salesEditor();
            show(*e);
            e->itemGrid()->setColWidth(trading::ItemGrid::Description, 311);
            e->itemGrid()->horizontalHeader()->moveSection(trading::ItemGrid::Quantity - 1, 0);
            e->closeWindow();
        }
        auto again = salesEditor();
        show(*again);
        QCOMPARE(again->itemGrid()->colWidth(trading::ItemGrid::Description), 311);
        QCOMPARE(again->itemGrid()->horizontalHeader()->logicalIndex(0), trading::ItemGrid::Quantity - 1);
        QCOMPARE(again->itemGrid()->entryColumns().first(), int(trading::ItemGrid::Quantity));
        again->closeWindow();

        data::program().CurrentUser = QStringLiteral("CLERK");
        auto other = salesEditor();
        show(*other);
        QCOMPARE(other->itemGrid()->horizontalHeader()->logicalIndex(0), 0);
        other->closeWindow();
        data::program().CurrentUser = QStringLiteral("ADMIN");
    }

    // The "..." buttons say what they choose, in the window's language.
    void iconButtonsHaveToolTips() {
        for (const QString& language : {QString(), QStringLiteral("CHINESE")}) {
            data::program().Language = language;
            auto e = salesEditor();
            const QString party = e->findChild<QPushButton*>(QStringLiteral("cmdCom"))->toolTip();
            const QString product = e->itemGrid()
                                        ->model()
                                        ->index(0, trading::ItemGrid::Pick - 1)
                                        .data(Qt::ToolTipRole)
                                        .toString();
            e->itemGrid()->setMaxRows(1);
            const QString cell =
                e->itemGrid()->model()->index(0, trading::ItemGrid::Pick - 1).data(Qt::ToolTipRole).toString();
            QVERIFY(product.isEmpty() || product == cell);
            if (language.isEmpty()) {
                QCOMPARE(party, QStringLiteral("Choose the customer or vendor"));
                QCOMPARE(cell, QStringLiteral("Choose the product (F4)"));
            } else {
                QCOMPARE(party, QStringLiteral("選擇客戶或供應商"));
                QCOMPARE(cell, QStringLiteral("選擇產品 (F4)"));
            }
        }
        data::program().Language.clear();
    }

    // About names the version, the libraries and the data file open now.
    void aboutTellsWhatSupportAsks() {
        const QString details = shell::frmAbout::detailsText();
        QVERIFY2(details.contains(QStringLiteral("Version 3.")), qPrintable(details));
        QVERIFY(details.contains(QStringLiteral("Qt ") + QString::fromLatin1(qVersion())));
        if (data::program().Db->isServer()) {
            // The server's own version where the engine line is, and the database by its name.
            QVERIFY2(QRegularExpression(QStringLiteral("\nPostgreSQL \\d+\\.\\d+")).match(details).hasMatch(),
                     qPrintable(details));
            QVERIFY2(!details.contains(QStringLiteral("SQLCipher")) && !details.contains(QStringLiteral("unknown")),
                     qPrintable(details));
            QVERIFY2(details.contains(QStringLiteral("\nDatabase: ") + data::program().Db->displayName() + u'\n'),
                     qPrintable(details));
        } else {
            QVERIFY2(QRegularExpression(QStringLiteral("SQLCipher \\d+\\.\\d+.* \\(SQLite 3\\.")).match(details).hasMatch(),
                     qPrintable(details));
            const QString file = QFileInfo(m_session->file().path()).fileName();
            QVERIFY2(QRegularExpression(QStringLiteral("Data file: /\\S+/") + QRegularExpression::escape(file) + u'\n')
                         .match(details)
                         .hasMatch(),
                     qPrintable(details));
        }
        QVERIFY(details.contains(QStringLiteral("Licence: ")));
        shell::frmAbout about(nullptr);
        QCOMPARE(about.findChild<QLabel*>(QStringLiteral("lbl_details"))->text(), details);
    }

    // Finders: the first box has the focus; Enter there finds, Down goes to the list, Enter on
    // a row chooses it; Esc anywhere cancels.
    void finderKeys() {
        testing::ScriptedPrompt prompt;
        auto e = salesEditor();
        masters::frmCompanyFind finder(QStringLiteral("ST"));
        finder.fsbSetParentForm(e.get());
        finder.findBox(0)->setText(QStringLiteral("C00002"));
        finder.grid()->setMaxRows(0);
        show(finder);
        QWidget* first = focused(&finder);
        QCOMPARE(first, static_cast<QWidget*>(finder.findBox(0)));
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(finder.grid()->maxRows(), 1);
        QVERIFY(finder.isVisible());
        QTest::keyClick(first, Qt::Key_Down);
        QVERIFY(finder.grid()->hasFocus());
        QCOMPARE(finder.grid()->activeRow(), 1);
        QTest::keyClick(finder.grid(), Qt::Key_Return);
        QVERIFY(!finder.isVisible());
        QCOMPARE(finder.result(), int(QDialog::Accepted));
        QCOMPARE(driver::label(*e, "lblComCode"), QStringLiteral("C00002"));

        masters::frmCompanyFind again(QStringLiteral("ST"));
        again.fsbSetParentForm(e.get());
        show(again);
        QTest::keyClick(again.grid(), Qt::Key_Escape);
        QCOMPARE(again.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(tst_Keyboard)
#include "tst_Keyboard.moc"
