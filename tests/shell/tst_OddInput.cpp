// Odd input through the real windows: control characters pasted into boxes and cells, emoji at
// a box's limit, and line discounts that are percentages.

#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "forms/FinderDialog.h"
#include "masters/frmCompanyFind.h"
#include "masters/frmMAST01.h"
#include "masters/frmProduct.h"
#include "security/frmUser.h"
#include "settlement/frmPaymentFind.h"
#include "shell/frmLogin.h"
#include "shell/frmMDI.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestSession.h"
#include "trading/DocumentMessages.h"
#include "trading/EditorDriver.h"
#include "trading/ItemGrid.h"
#include "trading/frmQuotation.h"
#include "ui/Messages.h"
#include "widgets/Grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

using testing::rows;
using testing::scalar;
using trading::frmQuotation;

namespace {

const QChar Nul(u'\0');
const QString Emoji = QStringLiteral("😀");

void paste(QWidget* box, const QString& text) {
    box->setFocus();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Replaces what the box holds with the clipboard's text, as Ctrl+A, Ctrl+V do.
void pasteOver(QLineEdit* box, const QString& text) {
    box->selectAll();
    paste(box, text);
}

// Opens the cell's editor, pastes into it and presses Return.
void pasteIntoCell(widgets::Grid* g, int col, int row, const QString& text) {
    const QModelIndex index = g->model()->index(row - 1, col - 1);
    g->setCurrentIndex(index);
    g->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(index));
    QVERIFY2(editor, "no cell editor opened");
    editor->selectAll();
    paste(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Types into the cell's editor key by key and presses Return; the editor, if still open.
QLineEdit* typeIntoCell(widgets::Grid* g, int col, int row, const QString& keys) {
    const QModelIndex index = g->model()->index(row - 1, col - 1);
    g->setCurrentIndex(index);
    g->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(index));
    if (!editor)
        return nullptr;
    editor->selectAll();
    QTest::keyClicks(editor, keys);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return qobject_cast<QLineEdit*>(g->indexWidget(index));
}

QString stored(const char* sql) {
    return scalar(QString::fromUtf8(sql));
}

} // namespace

class tst_OddInput : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing::TestSession> m_session;

private slots:
    void init() {
        m_session = std::make_unique<testing::TestSession>();
        data::ProgramValues& p = data::program();
        p.CurrentUser = QStringLiteral("ADMIN");
        p.UserRights.fill(true);
        p.UserRights[0] = false;
        driver::addFixture();
    }
    void cleanup() {
        forms::setFinderHook({});
        m_session.reset();
    }

    // A NUL or an escape code pasted into a master's boxes and cells is dropped; the rest is
    // stored whole.
    void mastersStoreNoControlCharacters() {
        testing::ScriptedPrompt prompt;
        {
            masters::frmProduct e;
            e.show();
            pasteOver(e.field(0), "Blue" + QString(Nul) + "Ink\x1b Pen");
            QCOMPARE(e.field(0)->text(), QStringLiteral("BlueInk Pen"));
            forms::setFinderHook([](forms::FinderDialog& finder) {
                finder.search();
                if (finder.activateCode(QStringLiteral("0001")))
                    finder.choose();
            });
            e.categoryButton()->click();
            forms::setFinderHook({});
            QVERIFY(e.saveRecord());
            QCOMPARE(
                stored(
                    "select PRO_DESC || '|' || length(PRO_DESC) from PRODUCT where PRO_DESC like 'BlueInk%'"),
                QStringLiteral("BlueInk Pen|11"));
        }
        {
            data::program().CurrentType = QStringLiteral("CATEGORY");
            masters::frmMAST01 e(QStringLiteral("CATEGORY"));
            e.show();
            e.itemButton(0)->click();
            widgets::Grid* g = e.grid();
            const int row = g->maxRows();
            pasteIntoCell(g, 3, row, "Office" + QString(Nul) + "\tSupplies");
            QCOMPARE(g->cellText(3, row), QStringLiteral("Office Supplies"));
            g->setCurrentIndex(g->model()->index(row - 1, 0)); // leaving the cell writes the row
            QCOMPARE(stored("select count(*) from CATEGORY where CAT_DESC = 'Office Supplies'"),
                     QStringLiteral("1"));
        }
        {
            std::unique_ptr<security::frmUser> e(security::frmUser::open());
            QVERIFY(e);
            e->show();
            pasteOver(e->field(0), "CL" + QString(Nul) + "ERK");
            pasteOver(e->field(1), "Chan" + QString(Nul) + " Tai\x07 Man");
            pasteOver(e->field(2), QStringLiteral("pw"));
            pasteOver(e->field(3), QStringLiteral("pw"));
            QVERIFY(e->saveRecord());
            QCOMPARE(rows("select USR_CODE, USR_NAME from USER_MASTER where USR_CODE <> 'ADMIN'"),
                     QStringList{QStringLiteral("CLERK|Chan Tai Man")});
        }
        QCOMPARE(prompt.shown(), QStringList(2, ui::messages().MsgSaveOk)); // the code table saves quietly
    }

    // A document's reference and remarks: control characters go, line breaks stay in the
    // remarks, and an emoji at the reference's limit is stored whole.
    void documentTextsAreStoredWhole() {
        testing::ScriptedPrompt prompt;
        data::program().CurrentType = QStringLiteral("QT");
        frmQuotation e(QStringLiteral("QT"));
        e.show();
        driver::chooseParty(e, QStringLiteral("C00001"));
        driver::addLine(e, QStringLiteral("P1"), QStringLiteral("2"));
        const QString seventeen = QStringLiteral("REF-0123456789ABC");
        pasteOver(e.field(1), seventeen + Nul + Emoji + Emoji + Emoji + Emoji);
        auto* remarks = e.findChild<QPlainTextEdit*>(QStringLiteral("txt_fd_2"));
        QVERIFY(remarks);
        remarks->clear();
        paste(remarks, "Deliver\x1b[0m" + QString(Nul) + " before noon\r\nGate 3\x07");
        QVERIFY(e.saveRecord());
        QCOMPARE(prompt.last(), ui::messages().MsgSaveOk);

        // Twenty characters as the data file counts them, the last three the emoji, none cut.
        QCOMPARE(stored("select length(TMA_REF_NO) from TRANS_MASTER"), QStringLiteral("20"));
        QCOMPARE(stored("select TMA_REF_NO from TRANS_MASTER"), seventeen + Emoji + Emoji + Emoji);
        QCOMPARE(stored("select count(*) from TRANS_MASTER where TMA_REF_NO like '%?%'"), QStringLiteral("0"));
        QCOMPARE(stored("select TMA_REMARK from TRANS_MASTER"),
                 QStringLiteral("Deliver[0m before noon\nGate 3"));

        // Loaded again, the reference shows as stored.
        frmQuotation again(QStringLiteral("QT"));
        driver::find(again, QStringLiteral("QT000001"));
        QCOMPARE(again.field(1)->text(), seventeen + Emoji + Emoji + Emoji);
    }

    // The search boxes of the finders and the login box take a pasted NUL out, so the search
    // and the login still work on the rest.
    void findersAndLoginIgnoreANul() {
        {
            data::program().CurrentType = QStringLiteral("CU");
            masters::frmCompanyFind finder(QStringLiteral("CU"));
            finder.show();
            pasteOver(finder.findBox(1), "Harb" + QString(Nul) + "our");
            finder.search();
            QCOMPARE(finder.grid()->maxRows(), 1);
            QCOMPARE(finder.grid()->cellText(1, 1), QStringLiteral("C00001"));
        }
        {
            driver::exec("insert into PAYMENT_MASTER (PMA_CODE, PMA_TYPE, COM_CODE, PMA_DATE, PMA_TOTAL, "
                         "PMA_CHEQUE_NO, PMA_CUR_DESC) values ('SP000001', 'SP', 'C00001', '2026-11-01', 10, "
                         "'CHQ', 'HKD'), ('SP000002', 'SP', 'C00002', '2026-11-02', 20, 'CHQ', 'HKD')");
            data::program().CurrentType = QStringLiteral("SP");
            settlement::frmPaymentFind finder(QStringLiteral("SP"));
            finder.show();
            pasteOver(finder.findBox(4), "C0" + QString(Nul) + "0001");
            QCOMPARE(finder.findBox(4)->text(), QStringLiteral("C00001"));
            finder.search();
            QCOMPARE(finder.grid()->maxRows(), 1);
            QCOMPARE(finder.grid()->cellText(1, 1), QStringLiteral("SP000001"));
        }
        {
            testing::ScriptedPrompt prompt;
            data::ProgramValues& p = data::program();
            p.Db.reset();
            p.DataFilePath = m_session->file().path();
            p.DataPassword = m_session->file().password();
            shell::frmLogin login;
            login.show();
            pasteOver(login.userIdBox(), "ad" + QString(Nul) + "min");
            pasteOver(login.passwordBox(), "ADMIN" + QString(Nul) + "PW");
            QCOMPARE(login.login(), shell::frmLogin::Outcome::LoggedIn);
            QCOMPARE(prompt.shown(), QStringList());
        }
    }

    // A line discount is a percentage: "12.5" is twelve and a half, above 100 is refused and
    // the status line says why, as it does for a negative price; what is stored agrees.
    void lineDiscountIsAPercentage() {
        testing::ScriptedPrompt prompt;
        shell::frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        main.show();
        main.item(QStringLiteral("mnu_sales"), 1)->trigger();
        const QList<QMdiSubWindow*> subs = main.mdiArea()->subWindowList(QMdiArea::CreationOrder);
        auto* e = qobject_cast<frmQuotation*>(subs.last()->widget());
        QVERIFY(e);
        driver::chooseParty(*e, QStringLiteral("C00001"));
        driver::addLine(*e, QStringLiteral("P1"), QStringLiteral("2")); // 12.50 each
        widgets::Grid* g = e->itemGrid();

        QVERIFY(!typeIntoCell(g, 9, 1, QStringLiteral("12.5")));
        QCOMPARE(g->cellText(9, 1), QStringLiteral("12.5"));
        QCOMPARE(g->cellText(10, 1), QStringLiteral("21.88")); // 25.00 less 12.5 %
        // Return on the last line's last entry cell added a line, which goes again.
        QCOMPARE(g->maxRows(), 2);
        QCOMPARE(g->activeRow(), 2);
        driver::click(*e, "cmdItem_1");
        QCOMPARE(g->maxRows(), 1);

        QLineEdit* open = typeIntoCell(g, 9, 1, QStringLiteral("150"));
        QVERIFY2(open, "Return kept a discount above 100");
        QCOMPARE(main.statusBar()->currentMessage(), QStringLiteral("The value must be between 0 and 100."));
        QTest::keyClicks(open, QStringLiteral("0")); // a fourth digit cannot lead to a percentage
        QCOMPARE(open->text(), QStringLiteral("150"));
        g->commitEdit();
        QCOMPARE(g->cellText(9, 1), QStringLiteral("12.5"));

        // A negative price is refused as a whole, not turned positive by dropping the minus.
        const QString listPrice = g->cellText(8, 1);
        QLineEdit* price = typeIntoCell(g, 8, 1, QStringLiteral("-3"));
        QVERIFY2(price, "Return kept a negative price");
        QCOMPARE(price->text(), QStringLiteral("-3"));
        QCOMPARE(main.statusBar()->currentMessage(),
                 QStringLiteral("The value must be between 0 and 99999999.99."));
        g->commitEdit();
        QCOMPARE(g->cellText(8, 1), listPrice);

        QVERIFY(e->saveRecord());
        QCOMPARE(rows("select TIT_DISCOUNT_PERCENT, TIT_SUB_TOTAL from TRANS_ITEM"),
                 QStringList{QStringLiteral("12.5|21.88")});
        QCOMPARE(scalar("select TMA_NET_TOTAL from TRANS_MASTER"), QStringLiteral("21.88"));
        e->closeWindow();
    }

    // A document stored with a discount above 100 (before the cell took only percentages) is not
    // saved again until the discount is corrected; the message says which line, in either language.
    void aStoredDiscountAbove100StopsTheSave_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "";
        QTest::newRow("Chinese") << "CHINESE";
    }
    void aStoredDiscountAbove100StopsTheSave() {
        QFETCH(QString, language);
        data::program().Language = language;
        ui::fsb_Message();
        testing::ScriptedPrompt prompt;
        {
            data::program().CurrentType = QStringLiteral("QT");
            frmQuotation e(QStringLiteral("QT"));
            driver::chooseParty(e, QStringLiteral("C00001"));
            driver::addLine(e, QStringLiteral("P1"), QStringLiteral("2"));
            driver::addLine(e, QStringLiteral("P2"), QStringLiteral("1"));
            QVERIFY(e.saveRecord());
        }
        driver::exec("update TRANS_ITEM set TIT_DISCOUNT_PERCENT = 125 where PRO_CODE = 'P2'");
        frmQuotation e(QStringLiteral("QT"));
        driver::find(e, QStringLiteral("QT000001"));
        const int row = e.itemGrid()->cellText(1, 1) == QLatin1String("P2") ? 1 : 2;
        e.markChanged();
        const QStringList before = driver::snapshot();
        prompt.clear();
        QVERIFY(!e.saveRecord());
        QCOMPARE(prompt.shown(), QStringList{trading::messages::DiscountOutOfRange(row)});
        QVERIFY(prompt.last().contains(language.isEmpty() ? QStringLiteral("between 0 and 100")
                                                          : QStringLiteral("0至100")));
        QCOMPARE(e.itemGrid()->activeCol(), 9);
        QCOMPARE(e.itemGrid()->activeRow(), row);
        QCOMPARE(driver::snapshot(), before);
    }
};

QTEST_MAIN(tst_OddInput)
#include "tst_OddInput.moc"
