/*
 * Tests the System Configuration window, frmConfig, as the main window's System menu opens it. The
 * tests cover access by user right, captions in the running language, switching language on Save,
 * code-length validation, the Correct buttons that recompute last numbers from the data, literal
 * storage of company text and all-or-nothing saving. Each test builds a Session, which connects a
 * fresh test data file, stores and sets the language, grants rights and starts frmMDI. Results are
 * read back through data::GetParam and a sorted SYS_PARAM snapshot, and messages are read from the
 * session's ScriptedPrompt.
 */
#include "config/frmConfig.h"
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "ui/Messages.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDataFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <memory>

using config::frmConfig;
using shell::frmMDI;

namespace {

// CompanyParams and CompanyBoxes are parallel lists: entry i of one is the SYS_PARAM row stored
// from entry i of the other. companyTextIsStoredLiterally indexes both, and its six typed values,
// by the same i, so order and length must match.
const QStringList CompanyParams{QStringLiteral("CORP_NAME"),  QStringLiteral("CORP_ADDR1"),
                                QStringLiteral("CORP_ADDR2"), QStringLiteral("CORP_ADDR3"),
                                QStringLiteral("CORP_TEL"),   QStringLiteral("CORP_FAX")};
const QStringList CompanyBoxes{QStringLiteral("txtCorpName"), QStringLiteral("txtAddr1"),
                               QStringLiteral("txtAddr2"),    QStringLiteral("txtAddr3"),
                               QStringLiteral("txtTel"),      QStringLiteral("txtFax")};

// A logged-in program on a fresh data file: the stored and the running language agree, as
// after a login, and the main window is up with the given rights.
struct Session {
    testing::TestDataFile file;
    testing::ScriptedPrompt prompt;
    // Declared last, so it is destroyed first: the main window goes away while the prompt and the
    // data file still exist.
    std::unique_ptr<frmMDI> main;

    // A failing QVERIFY here only returns from the constructor, so the test carries on with a
    // partly built Session, where main stays null if the failure comes before make_unique. Each
    // number in rights indexes UserRights and must be within its size.
    explicit Session(const QString& language, std::initializer_list<int> rights = {6}) {
        // Must come first; SetParam and GetParam below work through the connection it makes.
        file.connectProgram();
        data::ProgramValues& p = data::program();
        QVERIFY(data::SetParam(QStringLiteral("LANGUAGE"), language));
        p.Language = language;
        p.CorpName = data::GetParam(QStringLiteral("CORP_NAME"));
        // program() is shared across Sessions in one process, so rights are cleared before the
        // given ones are set, and an earlier Session's rights do not carry over.
        p.UserRights.fill(false);
        for (int n : rights)
            p.UserRights[size_t(n)] = true;
        ui::fsb_Message();
        main = std::make_unique<frmMDI>();
        QVERIFY(main->startUp());
        main->applyRights();
        main->show();
    }

    // System, System Configuration, as the menu runs it.
    frmConfig* open() {
        // The window is searched from the newest subwindow back, so the latest frmConfig is
        // returned if an earlier one is still open. The result is nullptr when the command opened
        // nothing, as without right 6.
        main->fsb_system(1);
        const QList<QMdiSubWindow*> subs = main->mdiArea()->subWindowList();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            if (auto* w = qobject_cast<frmConfig*>((*it)->widget()))
                return w;
        return nullptr;
    }

    // Clicking Close only schedules deletion; sending the posted DeferredDelete events runs it
    // now, and the QPointer becomes null only if the window was really destroyed. A failing
    // QVERIFY returns from this helper only, not from the test.
    static void close(frmConfig* window) {
        QPointer<frmConfig> watched(window);
        window->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
    }
};

QLineEdit* box(QWidget* w, const QString& name) {
    return w->findChild<QLineEdit*>(name);
}
QRadioButton* option(QWidget* w, int i) {
    // optLang_0 is the English option and optLang_1 the Chinese one, as the caption rows show.
    return w->findChild<QRadioButton*>(QStringLiteral("optLang_%1").arg(i));
}
QString buttonText(QWidget* w, const QString& name) {
    return w->findChild<QAbstractButton*>(name)->text();
}
bool isRed(const QLineEdit* e) {
    // Compares with pure red only; Correct marks a box this way, and any other shade counts as not
    // red.
    return e->palette().color(QPalette::Base) == QColor(Qt::red);
}

// Every SYS_PARAM row as stored, in a fixed order.
QStringList storedValues() {
    QStringList values;
    // Sorted by SYS_ID with each row joined as ID=value, so two snapshots are equal exactly when
    // no row was added, removed or changed.
    data::Cursor c =
        data::RunQuery(QStringLiteral("select SYS_ID, SYS_VALUE from SYS_PARAM order by SYS_ID"));
    for (; !c.eof(); c.next())
        values << c.field(0).toString() + QLatin1Char('=') + c.field(1).toString();
    return values;
}

} // namespace

class tst_Config : public QObject {
    Q_OBJECT

private slots:
    // CurrentType lives in shared program state and is emptied before every test function.
    void init() { data::program().CurrentType.clear(); }

    // The inner block destroys the first Session before the second is built, so they never share
    // the data file.
    void opensOnlyWithTheSystemRight() {
        {
            // Rights 1 to 5 without 6: the command opens nothing and the panel stays in view.
            Session s(QStringLiteral("ENGLISH"), {1, 2, 3, 4, 5});
            QVERIFY(!s.open());
            QVERIFY(s.main->panel()->isVisible());
        }
        Session s(QStringLiteral("ENGLISH"));
        frmConfig* w = s.open();
        QVERIFY(w);
        QCOMPARE(w->parentWidget()->geometry(), QRect(0, 0, 400, 437)); // 6000 x 6550 twips, top left
        // The panel is hidden while the window is open and comes back once it closes.
        QVERIFY(!s.main->panel()->isVisible());
        QCOMPARE(w->tabs()->currentIndex(), 0);
        QCOMPARE(box(w, QStringLiteral("txtCorpName"))->text(), data::GetParam(QStringLiteral("CORP_NAME")));
        QCOMPARE(box(w, QStringLiteral("txtQuotation"))->text(), QStringLiteral("000000"));
        Session::close(w);
        QVERIFY(s.main->panel()->isVisible());

        // File, Close does the same, and its shortcut is Ctrl+Q.
        w = s.open();
        // itm_file_0 is the first item of the window's File menu.
        QAction* closeItem = w->findChild<QAction*>(QStringLiteral("itm_file_0"));
        QCOMPARE(closeItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QPointer<frmConfig> watched(w);
        closeItem->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());
        QVERIFY(s.main->panel()->isVisible());
    }

    void languageOptionShowsTheStoredValue_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("selected");
        QTest::newRow("ENGLISH") << "ENGLISH" << 0;
        QTest::newRow("CHINESE") << "CHINESE" << 1;
        QTest::newRow("empty runs in English but selects Chinese") << "" << 1;
        QTest::newRow("any other value selects Chinese") << "FRENCH" << 1;
    }

    void languageOptionShowsTheStoredValue() {
        QFETCH(QString, stored);
        QFETCH(int, selected);
        Session s(stored);
        frmConfig* w = s.open();
        // Only the exact value ENGLISH checks option 0; empty and any other value check option 1,
        // and the other option must be left unchecked.
        QVERIFY(option(w, selected)->isChecked());
        QVERIFY(!option(w, 1 - selected)->isChecked());
    }

    void captionsFollowTheLanguageAtOpening_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts"); // title, tabs 0-2, labels, buttons, menu
        QTest::addColumn<bool>("bold");
        QTest::newRow("English") << "ENGLISH"
                                 << QStringList{"System Configuration",
                                                "Company Information",
                                                "Code Settings",
                                                "Advanced Settings",
                                                "Company Name",
                                                "Last Codes",
                                                "Product ",
                                                "V.I.P.",
                                                "Correct",
                                                "Language",
                                                "English",
                                                "Chinese",
                                                "&Save",
                                                "&Close",
                                                "&File",
                                                "Close"}
                                 << true;
        QTest::newRow("Chinese") << "CHINESE" << QStringList{"系統設定", "公司資料", "編號設定", "進階設定",
                                                             "公司名稱", "最後編號", "貨品",     "貴賓會員",
                                                             "修正",     "語言",     "英文",     "中文",
                                                             "儲存",     "關閉",     "檔案(&F)", "離開"}
                                 << false;
    }

    void captionsFollowTheLanguageAtOpening() {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QFETCH(bool, bold);
        Session s(language);
        frmConfig* w = s.open();
        // Order must match the texts column: title, three tab captions, labels, frame titles,
        // buttons, then the File menu and its item.
        const QStringList shown{w->windowTitle(),
                                w->tabs()->tabText(0),
                                w->tabs()->tabText(1),
                                w->tabs()->tabText(2),
                                w->findChild<QLabel*>(QStringLiteral("lbl2_corp_name"))->text(),
                                w->findChild<QGroupBox*>(QStringLiteral("fra2_last_codes"))->title(),
                                w->findChild<QLabel*>(QStringLiteral("lbl2_code_9"))->text(),
                                w->findChild<QLabel*>(QStringLiteral("lbl2_code_10"))->text(),
                                buttonText(w, QStringLiteral("cmdRepair_4")),
                                w->findChild<QGroupBox*>(QStringLiteral("fra2_language"))->title(),
                                option(w, 0)->text(),
                                option(w, 1)->text(),
                                buttonText(w, QStringLiteral("cmdSave")),
                                buttonText(w, QStringLiteral("cmdClose")),
                                w->findChild<QMenu*>(QStringLiteral("mnu_file"))->title(),
                                w->findChild<QAction*>(QStringLiteral("itm_file_0"))->text()};
        QCOMPARE(shown, texts);
        // The company labels are bold in English and plain in Chinese.
        for (const char* label : {"lbl2_corp_name", "lbl2_address", "lbl2_tel", "lbl2_fax"})
            QCOMPARE(w->findChild<QLabel*>(QString::fromLatin1(label))->font().bold(), bold);
        // The prefix label for series 6 reads PL in either language.
        QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lbl2_prefix_6"))->text(), QStringLiteral("PL"));
    }

    // The main window and panel switch at once and the confirmation is in the new language;
    // the open configuration window keeps its own until it is opened again.
    void savingALanguageSwitchesTheProgram_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("wrongLength");
        QTest::addColumn<QStringList>("mainCaptions"); // mnu_rpt, itm_inv(3), cmd_inv(3), fra_sales, title
        QTest::addColumn<QString>("reopenedSave");
        QTest::newRow("English to Chinese")
            << "ENGLISH" << 1 << "CHINESE"
            << "成功儲存記錄"
            << "編號長度不合"
            << QStringList{"報表(&Y)", "存量調整", "存量調整", "銷售功能", "Quel批發系統 3.0"} << "儲存";
        QTest::newRow("Chinese to English")
            << "CHINESE" << 0 << "ENGLISH"
            << "Save Record(s) Sucessfully."
            << "Wrong Code Length. Please Enter Again."
            << QStringList{"&Report", "Adjustment", "Adjustment", "Sales", "Quel Sales 3.0"} << "&Save";
    }

    // Save is pressed from tab 2 with the other language's option chosen. The confirmation already
    // appears in the new language, and both the stored and the running language change. The main
    // window is relabelled, while this window keeps its own captions and stays on tab 2.
    void savingALanguageSwitchesTheProgram() {
        QFETCH(QString, from);
        QFETCH(int, choose);
        QFETCH(QString, to);
        QFETCH(QString, confirmation);
        QFETCH(QString, wrongLength);
        QFETCH(QStringList, mainCaptions);
        QFETCH(QString, reopenedSave);
        Session s(from);
        frmConfig* w = s.open();
        const QString ownTitle = w->windowTitle();
        const QString ownSave = buttonText(w, QStringLiteral("cmdSave"));
        w->tabs()->setCurrentIndex(2);
        option(w, choose)->click();
        w->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();

        QCOMPARE(s.prompt.shown(), QStringList{confirmation});
        QCOMPARE(data::GetParam(QStringLiteral("LANGUAGE")), to);
        QCOMPARE(data::program().Language, to);
        const QStringList relabelled{
            s.main->menu(QStringLiteral("mnu_rpt"))->title(),
            s.main->item(QStringLiteral("mnu_inv"), 3)->text(),
            s.main->panel()->button(QStringLiteral("cmd_inv"), 3)->text(),
            s.main->panel()->findChild<QGroupBox*>(QStringLiteral("fra_sales"))->title(),
            data::program().AppTitle};
        QCOMPARE(relabelled, mainCaptions);
        QVERIFY(s.main->windowTitle().contains(mainCaptions.last()));

        QCOMPARE(w->windowTitle(), ownTitle);
        QCOMPARE(buttonText(w, QStringLiteral("cmdSave")), ownSave);
        QCOMPARE(w->tabs()->currentIndex(), 2);
        // The next message this window shows is already in the new language.
        box(w, QStringLiteral("txtCustomer"))->setText(QStringLiteral("1234"));
        QVERIFY(!w->save());
        QCOMPARE(s.prompt.last(), wrongLength);

        // Closing and reopening builds the captions again, this time in the new language.
        Session::close(w);
        w = s.open();
        QCOMPARE(buttonText(w, QStringLiteral("cmdSave")), reopenedSave);
        QVERIFY(option(w, choose)->isChecked());
    }

    void wrongCodeLengthStoresNothing_data() {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("four-digit customer") << "txtCustomer"
                                             << "1234"
                                             << "1234";
        // The box takes six characters while typing, so seven typed digits show as six, yet Save
        // wants five.
        QTest::newRow("V.I.P. takes six while typing, Save wants five") << "txtVip"
                                                                        << "1234567"
                                                                        << "123456";
        QTest::newRow("five-digit quotation") << "txtQuotation"
                                              << "12345"
                                              << "12345";
        // The blanks stay in the box but are not counted, leaving four digits.
        QTest::newRow("blanks do not count") << "txtSalesPayment"
                                             << " 1234 "
                                             << " 1234 ";
        QTest::newRow("empty product") << "txtProduct"
                                       << ""
                                       << "";
    }

    // Besides the bad code, the company name, the quotation and the language are changed, so the
    // checks show that none of them is stored when one code is refused.
    void wrongCodeLengthStoresNothing() {
        QFETCH(QString, boxName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Session s(QStringLiteral("ENGLISH"));
        const QString menuBefore = s.main->menu(QStringLiteral("mnu_rpt"))->title();
        const QStringList storedBefore = storedValues();
        frmConfig* w = s.open();
        box(w, QStringLiteral("txtCorpName"))->setText(QStringLiteral("Renamed Ltd"));
        box(w, QStringLiteral("txtQuotation"))->setText(QStringLiteral("000123"));
        QLineEdit* codeBox = box(w, boxName);
        codeBox->clear();
        // keyClicks sends key events one by one, so the box's limits apply as while typing.
        QTest::keyClicks(codeBox, typed);
        QCOMPARE(codeBox->text(), shown);
        option(w, 1)->click();
        w->tabs()->setCurrentIndex(2);

        QVERIFY(!w->save());
        QCOMPARE(s.prompt.shown(), QStringList{QStringLiteral("Wrong Code Length. Please Enter Again.")});
        // After a refusal the window moves to tab 1, where the code boxes are, although tab 2 was
        // current.
        QCOMPARE(w->tabs()->currentIndex(), 1);
        QCOMPARE(storedValues(), storedBefore);
        QCOMPARE(data::program().Language, QStringLiteral("ENGLISH"));
        QCOMPARE(s.main->menu(QStringLiteral("mnu_rpt"))->title(), menuBefore);
    }

    // A number that outgrew its width is shown whole, so Save refuses it rather than storing
    // a cut, smaller number.
    void anOverlongStoredNumberIsNotCut() {
        Session s(QStringLiteral("ENGLISH"));
        // Set after the Session and before opening, because the window reads the values when it
        // opens; seven digits exceed the quotation's six.
        QVERIFY(data::SetParam(QStringLiteral("QT_CODE"), QStringLiteral("1000000")));
        frmConfig* w = s.open();
        QCOMPARE(box(w, QStringLiteral("txtQuotation"))->text(), QStringLiteral("1000000"));
        QVERIFY(!w->save());
        QCOMPARE(s.prompt.last(), QStringLiteral("Wrong Code Length. Please Enter Again."));
        QCOMPARE(data::GetParam(QStringLiteral("QT_CODE")), QStringLiteral("1000000"));
    }

    void correctRecomputesFromTheData_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("sysId");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        const auto doc = [](const char* code) {
            // The document type is the code's first two letters, so PO000077 gets type PO.
            return QStringLiteral("insert into TRANS_MASTER (TMA_CODE, TMA_TYPE) values ('%1', '%2')")
                .arg(QLatin1String(code), QLatin1String(code).left(2));
        };
        const auto party = [](const char* code) {
            // Codes starting with C become customers (CU); any other first letter makes a vendor
            // (VE).
            return QStringLiteral("insert into COMPANY (COM_CODE, COM_TYPE) values ('%1', '%2')")
                .arg(QLatin1String(code), QLatin1String(code[0] == 'C' ? "CU" : "VE"));
        };
        const auto payment = [](const char* code) {
            return QStringLiteral("insert into PAYMENT_MASTER (PMA_CODE, PMA_TYPE) values ('%1', '%2')")
                .arg(QLatin1String(code), QLatin1String(code).left(2));
        };
        const auto product = [](const char* code) {
            return QStringLiteral("insert into PRODUCT (PRO_CODE) values ('%1')").arg(QLatin1String(code));
        };
        QTest::newRow("no quotation") << 1 << "QT_CODE" << QStringList{doc("ST000500")} << "000000";
        // Only QT documents count: QT000009 and QT000210 give 000210, and ST000500 is ignored.
        QTest::newRow("highest quotation")
            << 1 << "QT_CODE" << QStringList{doc("QT000009"), doc("QT000210"), doc("ST000500")} << "000210";
        QTest::newRow("purchase lists are PO documents")
            << 6 << "PO_CODE" << QStringList{doc("PO000077"), doc("PT000100"), doc("PO000012")} << "000077";
        // Only CU rows count: C00003 and C00012 give the five-digit 00012, and V00099 is ignored.
        QTest::newRow("customers apart from vendors")
            << 0 << "CU_CODE" << QStringList{party("C00003"), party("C00012"), party("V00099")} << "00012";
        QTest::newRow("vendors apart from customers")
            << 5 << "VE_CODE" << QStringList{party("C00012"), party("V00099")} << "00099";
        QTest::newRow("sales payments apart from purchase payments")
            << 4 << "SP_CODE" << QStringList{payment("SP000031"), payment("PP000040")} << "000031";
        // Product codes are taken whole, so 000045 and 000123 give 000123.
        QTest::newRow("products, every code")
            << 9 << "PRODUCT_CODE" << QStringList{product("000045"), product("000123")} << "000123";
        // With no members the result is zeros at the series' width, five for V.I.P.
        QTest::newRow("no V.I.P. member") << 10 << "VIP_CODE" << QStringList{} << "00000";
    }

    void correctRecomputesFromTheData() {
        QFETCH(int, row);
        QFETCH(QString, sysId);
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        Session s(QStringLiteral("ENGLISH"));
        for (const QString& sql : rows)
            QCOMPARE(data::ExecuteSql(sql, true), 1);
        // A last number that has drifted from the data.
        const QString drifted(expected.size(), QLatin1Char('9'));
        QVERIFY(data::SetParam(sysId, drifted));

        frmConfig* w = s.open();
        QLineEdit* target = w->seriesBox(row);
        QCOMPARE(target->text(), drifted);
        QVERIFY(!isRed(target));
        // Correct only rewrites and marks the box; the stored value stays the drifted one until
        // Save.
        w->findChild<QPushButton*>(QStringLiteral("cmdRepair_%1").arg(row))->click();
        QCOMPARE(target->text(), expected);
        QVERIFY(isRed(target));
        // Every one of the SeriesCount boxes is checked, so only the corrected series may be
        // marked.
        for (int i = 0; i < frmConfig::SeriesCount; ++i)
            QCOMPARE(isRed(w->seriesBox(i)), i == row);
        QCOMPARE(data::GetParam(sysId), drifted); // nothing stored until Save

        QVERIFY(w->save());
        QCOMPARE(s.prompt.last(), QStringLiteral("Save Record(s) Sucessfully."));
        QCOMPARE(data::GetParam(sysId), expected);
        QVERIFY(isRed(target)); // until the window closes
    }

    void companyTextIsStoredLiterally() {
        Session s(QStringLiteral("ENGLISH"));
        frmConfig* w = s.open();
        // Quotes and SQL text must come back exactly as typed, apart from surrounding blanks: the
        // empty line stays empty and "''" stays two quote characters.
        const QStringList typed{"O'Brien's Trading",
                                "  12 'Harbour' Road  ",
                                "",
                                "Kowloon",
                                "2511'; update SYS_PARAM set SYS_VALUE = 'x'; --",
                                "''"};
        for (int i = 0; i < CompanyBoxes.size(); ++i)
            box(w, CompanyBoxes[i])->setText(typed[i]);
        box(w, QStringLiteral("txtCustomer"))->setText(QStringLiteral("00042"));
        // The leading blank is trimmed, leaving the five digits V.I.P. codes take, stored as
        // 00007.
        box(w, QStringLiteral("txtVip"))->setText(QStringLiteral(" 00007"));

        QVERIFY(w->save());
        QCOMPARE(s.prompt.shown(), QStringList{QStringLiteral("Save Record(s) Sucessfully.")});
        for (int i = 0; i < CompanyParams.size(); ++i)
            QCOMPARE(data::GetParam(CompanyParams[i]), typed[i].trimmed());
        QCOMPARE(data::GetParam(QStringLiteral("CU_CODE")), QStringLiteral("00042"));
        QCOMPARE(data::GetParam(QStringLiteral("VIP_CODE")), QStringLiteral("00007"));
        // No option was clicked, so the language stays as stored.
        QCOMPARE(data::GetParam(QStringLiteral("LANGUAGE")), QStringLiteral("ENGLISH"));
    }

    // Every value is stored or none: a value that cannot be stored is no success.
    void aValueThatCannotBeStoredStoresNothing_data() {
        QTest::addColumn<QStringList>("sabotage");
        // With the row gone, its update affects no row, and that must count as a failure.
        QTest::newRow("missing row") << QStringList{QStringLiteral("delete from SYS_PARAM where SYS_ID = 'VIP_CODE'")};
        // A trigger that refuses one row's update, in each engine's own words.
        QTest::newRow("refused update")
            << (testing::onServer()
                    ? QStringList{QStringLiteral("create function refuse_pp() returns trigger language plpgsql as "
                                                 "$$ begin raise exception 'refused'; end $$"),
                                  QStringLiteral("create trigger refuse_pp before update on SYS_PARAM for each row "
                                                 "when (old.SYS_ID = 'PP_CODE') execute function refuse_pp()")}
                    : QStringList{QStringLiteral("create trigger refuse_pp before update on SYS_PARAM when "
                                                 "old.SYS_ID = 'PP_CODE' begin select raise(abort, 'refused'); end")});
    }

    void aValueThatCannotBeStoredStoresNothing() {
        QFETCH(QStringList, sabotage);
        Session s(QStringLiteral("ENGLISH"));
        const QString menuBefore = s.main->menu(QStringLiteral("mnu_rpt"))->title();
        // The sabotage runs straight on the connection before the window opens, and the engine's
        // error is shown if it fails.
        for (const QString& sql : sabotage)
            QVERIFY2(data::program().Db->execute(sql) >= 0, qPrintable(data::program().Db->lastError()));
        // Nothing may have been shown yet, so the later check sees only Save's own message.
        QVERIFY(s.prompt.shown().isEmpty());
        const QStringList storedBefore = storedValues();
        frmConfig* w = s.open();
        box(w, QStringLiteral("txtCorpName"))->setText(QStringLiteral("Renamed Ltd"));
        box(w, QStringLiteral("txtCustomer"))->setText(QStringLiteral("00042"));
        box(w, QStringLiteral("txtVip"))->setText(QStringLiteral("00042"));
        // Several values and the language change at once, so any partial storage would show in the
        // snapshot, the running language or the menu.
        option(w, 1)->click();

        QVERIFY(!w->save());
        QCOMPARE(s.prompt.shown(), QStringList{QStringLiteral("Failed to Save Record.")});
        // The failed Save must not leave a transaction open on the shared connection.
        QVERIFY(!data::program().Db->inTransaction());
        QCOMPARE(storedValues(), storedBefore);
        QCOMPARE(data::program().Language, QStringLiteral("ENGLISH"));
        QCOMPARE(s.main->menu(QStringLiteral("mnu_rpt"))->title(), menuBefore);
    }
};

QTEST_MAIN(tst_Config)
#include "tst_Config.moc"
