/*
 * Tests the code table editors (frmMAST01 for the plain code tables, frmMAST02 for currency rates)
 * by driving their grid as a user would: clicking cells, typing through the cell editor and
 * pressing the item buttons, then checking both the grid's cells and the rows stored in the data
 * file. Each test gets a new test data file connected as the program's database, the default
 * language with its message texts loaded, and a scripted prompt that records every message shown
 * and gives the yes/no answers queued for it. A row is written only when a cell of it is left, so
 * most checks call goTo after typeIn to make that write happen. Grid positions are given as
 * 1-based column and row throughout.
 */
#include "data/ProgramValues.h"
#include "data/Sql.h"
#include "masters/CodeTableEditor.h"
#include "masters/frmMAST01.h"
#include "masters/frmMAST02.h"
#include "shell/frmMDI.h"
#include "shell/frmMenu.h"
#include "support/ScriptedPrompt.h"
#include "support/SqlProbe.h"
#include "support/TestDataFile.h"
#include "ui/Messages.h"
#include "widgets/Grid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

using masters::CodeTableEditor;
using masters::frmMAST01;
using masters::frmMAST02;
using widgets::Grid;

using testing::rows;

namespace {

// A set-up statement must change at least one row: zero or an error stops the whole run with
// qFatal, so a fixture that did nothing cannot pass unnoticed; a delete on an already empty table
// would stop it too.
void exec(const QString& sql) {
    if (data::ExecuteSql(sql) <= 0)
        qFatal("set-up statement refused: %s", qPrintable(sql));
}

// Reads the shown text of columns 1 to maxCols; for a code table the cells come out as code,
// stored key and description, e.g. {"HK1", "HK1", "Main Warehouse"}, and frmMAST02 adds the rate
// as a fourth cell.
QStringList gridRow(const Grid* g, int row) {
    QStringList cells;
    for (int c = 1; c <= g->maxCols(); ++c)
        cells << g->cellText(c, row);
    return cells;
}

// The user clicks a cell, leaving the one they were on.
void goTo(Grid* g, int col, int row) {
    // The model is 0-based and takes (row, column), so grid cell (3, 2) becomes model index (1,
    // 2); moving the current index is what leaves the previous cell and so writes its row.
    g->setCurrentIndex(g->model()->index(row - 1, col - 1));
}

// The user clicks a cell, types over it through the cell editor (its limits apply) and ends the
// edit as a toolbar command does, without moving (Return would move on and write the row).
void typeIn(Grid* g, int col, int row, const QString& keys) {
    // Moving first also leaves whatever cell was current, which may already write that row before
    // any typing.
    goTo(g, col, row);
    const QModelIndex index = g->model()->index(row - 1, col - 1);
    // Typing goes through the real cell editor so its length limit applies: "ZYXWVUTSRQ" typed
    // into a warehouse code keeps only "ZYX".
    g->edit(index);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(index));
    QVERIFY2(editor, "no cell editor opened");
    editor->clear();
    QTest::keyClicks(editor, keys);
    // commitEdit puts the text into the cell but keeps the current cell, so the row is not yet
    // written; a later goTo or button click writes it.
    g->commitEdit();
}

// The program's current type is set before construction in either case; if constexpr picks at
// compile time between the constructor taking the type and the default one.
template <class Editor> std::unique_ptr<Editor> open(const QString& type) {
    data::program().CurrentType = type;
    std::unique_ptr<Editor> editor;
    if constexpr (std::is_constructible_v<Editor, QString>)
        editor = std::make_unique<Editor>(type);
    else
        editor = std::make_unique<Editor>();
    // Shown, since the closing tests check that the window becomes hidden.
    editor->show();
    return editor;
}

// Item button 0 is Add, 1 is Remove and 2 is Save & Close, as the captions checked in
// chineseCaptionsOnOpen show.
void click(CodeTableEditor& e, int index) {
    e.itemButton(index)->click();
}

// Texts are read at each call, so they follow whatever language fsb_Message last loaded.
const ui::MessageTexts& msg() {
    return ui::messages();
}

} // namespace

class tst_CodeTables : public QObject {
    Q_OBJECT

private:
    // A new data file for each test, so rows stored by one test never reach another.
    std::unique_ptr<testing::TestDataFile> m_file;
    std::unique_ptr<testing::ScriptedPrompt> m_prompt;

private slots:
    void init() {
        m_file = std::make_unique<testing::TestDataFile>();
        m_file->connectProgram();
        // chineseCaptionsOnOpen switches the language; clearing it here and reloading the messages
        // puts every later test back on the default texts.
        data::program().Language.clear();
        ui::fsb_Message();
        m_prompt = std::make_unique<testing::ScriptedPrompt>();
    }
    void cleanup() {
        m_prompt.reset();
        m_file.reset();
    }

    // A new row is inserted when the user leaves one of its cells and is then stored under its
    // code; later leaves update it by that key, also when the code itself was changed.
    void rowsAreWrittenWhenACellIsLeft() {
        // Only one warehouse row, HK1, is in a new data file.
        auto e = open<frmMAST01>(QStringLiteral("WAREHOUSE"));
        Grid* g = e->grid();
        QCOMPARE(e->windowTitle(), QStringLiteral("Warehouse"));
        QCOMPARE(g->maxRows(), 1);
        QCOMPARE(gridRow(g, 1), (QStringList{"HK1", "HK1", "Main Warehouse"}));
        QVERIFY(g->isColHidden(CodeTableEditor::KeyCol));

        // Add appends an empty row and makes it the active one.
        click(*e, 0);
        QCOMPARE(g->maxRows(), 2);
        QCOMPARE(g->activeRow(), 2);
        QCOMPARE(gridRow(g, 2), (QStringList{"", "", ""})); // no proposal outside categories
        typeIn(g, 1, 2, QStringLiteral("KL1"));
        QCOMPARE(g->cellText(CodeTableEditor::KeyCol, 2), QString()); // not written before leaving
        goTo(g, 3, 2);
        // Leaving the code cell for the description wrote the row, and the hidden key now holds
        // the stored code.
        QCOMPARE(g->cellText(CodeTableEditor::KeyCol, 2), QStringLiteral("KL1"));
        typeIn(g, 3, 2, QStringLiteral("Kowloon"));
        goTo(g, 1, 2);
        goTo(g, 3, 2); // the same values again: written again, quietly
        QCOMPARE(rows(QStringLiteral("select WAR_CODE,WAR_DESC from WAREHOUSE order by 1")),
                 (QStringList{"HK1|Main Warehouse", "KL1|Kowloon"}));

        // A stored row takes a new code in place.
        typeIn(g, 1, 2, QStringLiteral("KL2"));
        // Leaving for row 1 writes row 2 by its old key KL1, then the key follows the new code
        // KL2.
        goTo(g, 1, 1);
        QCOMPARE(gridRow(g, 2), (QStringList{"KL2", "KL2", "Kowloon"}));
        QCOMPARE(rows(QStringLiteral("select WAR_CODE,WAR_DESC from WAREHOUSE order by 1")),
                 (QStringList{"HK1|Main Warehouse", "KL2|Kowloon"}));

        // An empty row is not written; a row without a code is refused.
        click(*e, 0);
        // Leaving a row with nothing typed writes nothing and shows no message.
        goTo(g, 1, 1);
        QVERIFY(m_prompt->shown().isEmpty());
        typeIn(g, 3, 3, QStringLiteral("No code"));
        goTo(g, 1, 3);
        // The description-only row is not stored: the count stays at the two earlier warehouses.
        QCOMPARE(m_prompt->shown(), QStringList{msg().MsgCodeMissing});
        QCOMPARE(rows(QStringLiteral("select count(*) from WAREHOUSE")), QStringList{"2"});

        // Add saves the row it leaves; the missing code is reported and the row still comes.
        m_prompt->clear();
        click(*e, 0);
        QCOMPARE(m_prompt->shown(), QStringList{msg().MsgCodeMissing});
        // Row 3 without a code is reported again, yet Add still appends row 4.
        QCOMPARE(g->maxRows(), 4);
    }

    // Refused writes: the row keeps what was typed, with the old key, so the next save of the
    // row tries again; the table keeps what is stored.
    void refusedCodesKeepTheStoredRow_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("setUp");
        // row 0 stands for a row added with Add; gridAfter is the whole grid row after leaving,
        // query and storedAfter what the table holds then.
        QTest::addColumn<int>("row"); // 0: a row added with Add
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("gridAfter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("storedAfter");

        const QString product =
            QStringLiteral("insert into PRODUCT(PRO_CODE,CAT_CODE) values('000001','0001')");
        const QString warehouses = QStringLiteral("select WAR_CODE,WAR_DESC from WAREHOUSE order by 1");
        const QString categories = QStringLiteral("select CAT_CODE,CAT_DESC from CATEGORY order by 1");
        // "hk1" is refused as a duplicate of HK1, so codes are compared without regard to case;
        // the new row's key stays empty as nothing was stored.
        QTest::newRow("new row, code stored in another case")
            << "WAREHOUSE"
            << "" << 0 << "hk1" << msg().MsgSaveDuplicate << QStringList{"hk1", "", ""} << warehouses
            << QStringList{"HK1|Main Warehouse"};
        QTest::newRow("re-code to a stored code")
            << "WAREHOUSE"
            << "insert into WAREHOUSE values('KL1','Kowloon')" << 2 << "HK1" << msg().MsgSaveDuplicateOrInUse
            << QStringList{"HK1", "KL1", "Kowloon"} << warehouses
            << QStringList{"HK1|Main Warehouse", "KL1|Kowloon"};
        // The product refers to category 0001, so renaming it is refused as a duplicate or in-use
        // code.
        QTest::newRow("re-code of a category products use")
            << "CATEGORY" << product << 1 << "0009" << msg().MsgSaveDuplicateOrInUse
            << QStringList{"0009", "0001", "General"} << categories << QStringList{"0001|General"};
        // Two statements joined by ';' here, run one by one by the test.
        QTest::newRow("re-code of a warehouse holding stock")
            << "WAREHOUSE"
            << product + ";insert into CURRENT_BALANCE(PRO_CODE,WAR_CODE,CBA_QTY) values('000001','HK1',5)"
            << 1 << "HK9" << msg().MsgSaveDuplicateOrInUse << QStringList{"HK9", "HK1", "Main Warehouse"}
            << warehouses << QStringList{"HK1|Main Warehouse"};
        // An empty message means no prompt at all; the key follows the new code 0009.
        QTest::newRow("re-code of an unused category goes through")
            << "CATEGORY"
            << "" << 1 << "0009"
            << "" << QStringList{"0009", "0009", "General"} << categories << QStringList{"0009|General"};
    }

    void refusedCodesKeepTheStoredRow() {
        QFETCH(QString, type);
        QFETCH(QString, setUp);
        QFETCH(int, row);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QStringList, gridAfter);
        QFETCH(QString, query);
        QFETCH(QStringList, storedAfter);
        // SkipEmptyParts keeps an empty setUp from reaching exec, which would stop the run on a
        // statement that changed nothing.
        for (const QString& sql : setUp.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            exec(sql);

        auto e = open<frmMAST01>(type);
        Grid* g = e->grid();
        // A row added with Add takes the last row index.
        if (row == 0) {
            click(*e, 0);
            row = g->maxRows();
        }
        // Row 1 is read before typing so a refusal on another row can be shown to leave it as it
        // was.
        const QStringList others = row > 1 ? gridRow(g, 1) : QStringList();
        typeIn(g, 1, row, code);
        // Leaving the code cell for the description of the same row triggers the write under test.
        goTo(g, 3, row);
        QCOMPARE(m_prompt->shown(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(gridRow(g, row), gridAfter);
        if (row > 1)
            QCOMPARE(gridRow(g, 1), others);
        QCOMPARE(rows(query), storedAfter);
    }

    void removeDeletesStoredRowsOnlyWhenAnswered() {
        exec(QStringLiteral("insert into WAREHOUSE values('KL1','Kowloon')"));
        auto e = open<frmMAST01>(QStringLiteral("WAREHOUSE"));
        Grid* g = e->grid();

        // Row 2 holds KL1; answering No to the delete question keeps it in the grid.
        goTo(g, 1, 2);
        m_prompt->answer(false);
        click(*e, 1);
        QCOMPARE(m_prompt->shown(), QStringList{msg().MsgConfirmDelete});
        QCOMPARE(g->maxRows(), 2);

        m_prompt->clear();
        m_prompt->answer(true);
        click(*e, 1);
        QCOMPARE(m_prompt->shown(), QStringList{msg().MsgConfirmDelete});
        QCOMPARE(g->maxRows(), 1);
        QCOMPARE(gridRow(g, 1).first(), QStringLiteral("HK1"));
        QCOMPARE(rows(QStringLiteral("select WAR_CODE from WAREHOUSE")), QStringList{"HK1"});

        // A row never stored goes without a question.
        m_prompt->clear();
        click(*e, 0);
        // typeIn does not leave the cell, so TMP is never stored and Remove takes it without
        // asking.
        typeIn(g, 1, 2, QStringLiteral("TMP"));
        click(*e, 1);
        QVERIFY(m_prompt->shown().isEmpty());
        QCOMPARE(g->maxRows(), 1);

        // Nothing to remove: nothing happens.
        exec(QStringLiteral("delete from PAY_TERM"));
        auto empty = open<frmMAST01>(QStringLiteral("PAY_TERM"));
        click(*empty, 1);
        QVERIFY(m_prompt->shown().isEmpty());
        // Remove on an empty grid neither asks nor fails.
        QCOMPARE(empty->grid()->maxRows(), 0);
    }

    void removeOfAReferencedRowIsRefusedAndTheRowRestored_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QStringList>("stored");
        // The tail of the message: each referencing table with its row count, e.g. one
        // CURRENT_BALANCE row and two TRANS_ITEM rows give "stock rows (1), document lines (2).".
        QTest::addColumn<QString>("usedBy"); // what the message names
        QTest::newRow("category of a product")
            << "CATEGORY"
            << "insert into PRODUCT(PRO_CODE,CAT_CODE) values('000001','0001')"
            << QStringList{"0001", "0001", "General"} << "products (1).";
        QTest::newRow("warehouse of document lines and stock")
            << "WAREHOUSE"
            << "insert into TRANS_MASTER(TMA_CODE,TMA_TYPE) values('ST000001','ST');"
               "insert into TRANS_ITEM(TMA_CODE,TIT_SEQ_NO,WAR_CODE) values('ST000001','001','HK1'),"
               "('ST000001','002','HK1');"
               "insert into CURRENT_BALANCE(PRO_CODE,WAR_CODE,CBA_QTY) values('000001','HK1',3)"
            << QStringList{"HK1", "HK1", "Main Warehouse"} << "stock rows (1), document lines (2).";
    }

    void removeOfAReferencedRowIsRefusedAndTheRowRestored() {
        QFETCH(QString, type);
        QFETCH(QString, reference);
        QFETCH(QStringList, stored);
        // No SkipEmptyParts here: each reference statement must insert rows, so a stray ';' would
        // stop the run.
        for (const QString& sql : reference.split(QLatin1Char(';')))
            exec(sql);
        auto e = open<frmMAST01>(type);
        Grid* g = e->grid();
        // Typed but not yet left: Remove sees the row as typed.
        typeIn(g, 3, 1, QStringLiteral("Changed"));
        m_prompt->answer(true);
        // Answered Yes, the delete is tried and refused; the question and the refusal are the two
        // messages expected.
        click(*e, 1);
        QFETCH(QString, usedBy);
        QCOMPARE(m_prompt->shown(),
                 (QStringList{msg().MsgConfirmDelete, msg().MsgDeleteReferenced + "\nIt is still used by " + usedBy}));
        QCOMPARE(g->maxRows(), 1);
        // The row shows the stored values again, dropping the typed "Changed".
        QCOMPARE(gridRow(g, 1), stored);
        QCOMPARE(rows(QStringLiteral("select count(*) from ") + e->definition().table), QStringList{"1"});
    }

    // Apostrophes and statement text are stored as typed; nothing typed changes a statement.
    void quotesAreStoredLiterally() {
        auto e = open<frmMAST01>(QStringLiteral("PAY_METHOD"));
        Grid* g = e->grid();
        // left(20) fits the pay method description limit and gives "Bob's'); delete from", with
        // both apostrophes and statement text kept.
        const QString desc = QStringLiteral("Bob's'); delete from PAY_METHOD; --");
        click(*e, 0);
        // "O'" fills the two-character pay method code.
        typeIn(g, 1, 2, QStringLiteral("O'"));
        typeIn(g, 3, 2, desc.left(20));
        goTo(g, 1, 2);
        QVERIFY(m_prompt->shown().isEmpty());
        QCOMPARE(rows(QStringLiteral("select PAM_CODE,PAM_DESC from PAY_METHOD order by 1")),
                 (QStringList{"CA|Cash", "O'|" + desc.left(20)}));

        // A code with a LIKE wildcard is stored as typed; it replaces O' by its key, and "'%"
        // sorts before "CA".
        typeIn(g, 1, 2, QStringLiteral("'%"));
        goTo(g, 3, 2);
        QCOMPARE(rows(QStringLiteral("select PAM_CODE from PAY_METHOD order by 1")),
                 (QStringList{"'%", "CA"}));

        // A second editor reads back what the first one stored.
        auto again = open<frmMAST01>(QStringLiteral("PAY_METHOD"));
        QCOMPARE(gridRow(again->grid(), 1), (QStringList{"'%", "'%", desc.left(20)}));
        // Makes the "'%" row the one Remove acts on.
        again->grid()->setActiveCell(1, 1);
        m_prompt->answer(true);
        click(*again, 1);
        QCOMPARE(rows(QStringLiteral("select PAM_CODE from PAY_METHOD")), QStringList{"CA"});
        QCOMPARE(m_prompt->shown(), QStringList{msg().MsgConfirmDelete});
    }

    void typingStopsAtTheLengthLimits_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("codeLimit");
        QTest::addColumn<int>("descLimit");
        QTest::newRow("warehouse") << "WAREHOUSE" << 3 << 40;
        QTest::newRow("category") << "CATEGORY" << 4 << 100;
        QTest::newRow("origin") << "COUNTRY" << 2 << 20;
        QTest::newRow("pay method") << "PAY_METHOD" << 2 << 20;
        QTest::newRow("pay term") << "PAY_TERM" << 2 << 20;
        // The currency table is edited by frmMAST02, so the test picks the editor by type.
        QTest::newRow("currency") << "CURRENCY_RATE" << 3 << 50;
    }

    void typingStopsAtTheLengthLimits() {
        QFETCH(QString, type);
        QFETCH(int, codeLimit);
        QFETCH(int, descLimit);
        std::unique_ptr<CodeTableEditor> e;
        if (type == QLatin1String("CURRENCY_RATE"))
            e = open<frmMAST02>(type);
        else
            e = open<frmMAST01>(type);
        Grid* g = e->grid();
        click(*e, 0);
        const int row = g->maxRows();
        ::typeIn(g, 1, row, QStringLiteral("ZYXWVUTSRQ"));
        ::typeIn(g, 3, row, QString(120, QLatin1Char('d')));
        goTo(g, 1, row);
        QVERIFY(m_prompt->shown().isEmpty());
        const QString table = e->definition().table;
        // The code pattern finds the new row; for a warehouse the expected row is "ZYX|40": the
        // code cut to 3 characters, the 120 typed letters to 40.
        QCOMPARE(
            rows(QStringLiteral("select %1,length(%2) from %3 where %1 like 'Z%'")
                     .arg(e->definition().codeColumn, e->definition().descColumn, table)),
            QStringList{QStringLiteral("ZYXWVUTSRQ").left(codeLimit) + u'|' + QString::number(descLimit)});
    }

    void categoryCodesAreProposedAndGivenBack_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<qint64>("lastId");
        QTest::addColumn<QString>("proposed");
        // The proposal is the last id plus one in four digits: 0 gives "0001", 7 gives "0008".
        QTest::newRow("empty table") << QStringList{} << qint64(0) << "0001";
        QTest::newRow("highest code last") << QStringList{"0001", "0007"} << qint64(7) << "0008";
        // The last id comes from the code that sorts last: GEN is no number, so it is 0 although
        // 0001 is stored, and the proposal "0001" is not checked against the table here.
        QTest::newRow("last code no number") << QStringList{"0001", "GEN"} << qint64(0) << "0001";
    }

    void categoryCodesAreProposedAndGivenBack() {
        QFETCH(QStringList, codes);
        QFETCH(qint64, lastId);
        QFETCH(QString, proposed);
        exec(QStringLiteral("delete from CATEGORY"));
        for (const QString& c : codes)
            exec(QStringLiteral("insert into CATEGORY values('%1','Cat %1')").arg(c));
        auto e = open<frmMAST01>(QStringLiteral("CATEGORY"));
        Grid* g = e->grid();
        QCOMPARE(e->lastId(), lastId);
        // The hidden label shows the same number for other windows to read.
        QCOMPARE(e->findChild<QLabel*>(QStringLiteral("lbl_last_id"))->text(), QString::number(lastId));
        click(*e, 0);
        QCOMPARE(g->cellText(1, g->maxRows()), proposed);
        QCOMPARE(g->activeRow(), g->maxRows());

        // Removed before it was stored: the next Add proposes the same number again.
        click(*e, 1);
        QCOMPARE(e->lastId(), lastId);
        click(*e, 0);
        QCOMPARE(g->cellText(1, g->maxRows()), proposed);
        // The proposed row was never stored, so its removal asked nothing.
        QCOMPARE(int(m_prompt->shown().size()), 0);
    }

    void categoryProposalsCountProposalsNotTyping() {
        exec(QStringLiteral("delete from CATEGORY"));
        auto e = open<frmMAST01>(QStringLiteral("CATEGORY"));
        Grid* g = e->grid();
        click(*e, 0);
        click(*e, 0); // stores 0001 (no description needed) and proposes 0002
        QCOMPARE(rows(QStringLiteral("select CAT_CODE from CATEGORY")), QStringList{"0001"});
        QCOMPARE(g->cellText(1, 2), QStringLiteral("0002"));

        // 0050 typed over the proposed 0002; the next Add stores it and proposes 0003, since the
        // counter moved on the proposal, not on the typed number.
        typeIn(g, 1, 2, QStringLiteral("0050"));
        click(*e, 0);
        QCOMPARE(g->cellText(1, 3), QStringLiteral("0003")); // the overwritten number plus one

        // A removed row gives back only the number it still carries.
        typeIn(g, 1, 3, QStringLiteral("0077"));
        click(*e, 1);
        // The removed row carried 0077, not its proposal 0003, so nothing is given back and the
        // counter stays at 3.
        QCOMPARE(e->lastId(), qint64(3));
        click(*e, 0);
        // The freed row 3 takes the next proposal, 0004.
        QCOMPARE(g->cellText(1, 3), QStringLiteral("0004"));

        // Someone else stored the next number meanwhile: the proposal is refused as a duplicate.
        exec(QStringLiteral("insert into CATEGORY values('0005','Elsewhere')"));
        click(*e, 0);
        // This Add stored 0004 from row 3 and proposed 0005, which the other insert already holds.
        QCOMPARE(g->cellText(1, 4), QStringLiteral("0005"));
        m_prompt->clear();
        goTo(g, 3, 4);
        QCOMPARE(m_prompt->shown(), QStringList{msg().MsgSaveDuplicate});
        QCOMPARE(rows(QStringLiteral("select CAT_CODE from CATEGORY order by 1")),
                 (QStringList{"0001", "0004", "0005", "0050"}));
    }

    void currencyRateColumn() {
        // Whatever type is passed, this editor opens on the currency table.
        auto e = open<frmMAST02>(QStringLiteral("ANYTHING"));
        Grid* g = e->grid();
        QCOMPARE(e->windowTitle(), QStringLiteral("Currency Rate"));
        // The rate is shown with two decimals; the stored value is the number itself, so 7.80
        // reads back as 7.8.
        QCOMPARE(gridRow(g, 1), (QStringList{"HKD", "HKD", "Hong Kong Dollar", "1.00"}));

        click(*e, 0);
        typeIn(g, 1, 2, QStringLiteral("USD"));
        typeIn(g, 3, 2, QStringLiteral("US Dollar"));
        typeIn(g, 4, 2, QStringLiteral("7.80"));
        goTo(g, 1, 2);
        QVERIFY(m_prompt->shown().isEmpty());
        QCOMPARE(rows(QStringLiteral("select CUR_CODE,CUR_DESC,CUR_RATE from CURRENCY_RATE order by 1")),
                 (QStringList{"HKD|Hong Kong Dollar|1", "USD|US Dollar|7.8"}));

        // Every update rewrites the code: a refusal shows the database's text, then the message.
        typeIn(g, 1, 2, QStringLiteral("hkd"));
        goTo(g, 3, 2);
        // Exactly two prompts: the database's own refusal text first, then the editor's message.
        QCOMPARE(int(m_prompt->shown().size()), 2);
        QVERIFY(!m_prompt->shown().first().isEmpty());
        QCOMPARE(m_prompt->shown().last(), msg().MsgSaveDuplicateOrInUse);
        // The typed code stays on screen while the key keeps USD, the row's stored code.
        QCOMPARE(gridRow(g, 2), (QStringList{"hkd", "USD", "US Dollar", "7.80"}));
        // The typing stays under the old key: leaving another cell of the row tries it again,
        // and once corrected the row goes through.
        m_prompt->clear();
        // typeIn first moves back to the code cell, leaving the description, so the still refused
        // "hkd" row is tried again and refused before EUR is typed.
        typeIn(g, 1, 2, QStringLiteral("EUR"));
        QCOMPARE(m_prompt->shown().last(), msg().MsgSaveDuplicateOrInUse);
        m_prompt->clear();
        // Leaving the code cell writes EUR under the key USD, and the key follows it.
        goTo(g, 3, 2);
        QVERIFY(m_prompt->shown().isEmpty());
        QCOMPARE(gridRow(g, 2), (QStringList{"EUR", "EUR", "US Dollar", "7.80"}));
        QCOMPARE(rows(QStringLiteral("select CUR_CODE from CURRENCY_RATE order by 1")),
                 (QStringList{"EUR", "HKD"}));

        // A row with only a rate has no code test: it is written with an empty code.
        m_prompt->clear();
        click(*e, 0);
        // Only the rate is typed, with no code.
        typeIn(g, 4, 3, QStringLiteral("2"));
        goTo(g, 1, 3);
        QVERIFY(m_prompt->shown().isEmpty());
        QCOMPARE(rows(QStringLiteral("select CUR_RATE from CURRENCY_RATE where CUR_CODE = ''")),
                 QStringList{"2"});

        // A new editor reads the stored rows; the rate is again shown with two decimals.
        auto again = open<frmMAST02>(QStringLiteral("CURRENCY_RATE"));
        QCOMPARE(gridRow(again->grid(), 2), (QStringList{"EUR", "EUR", "US Dollar", "7.80"}));
    }

    // Save & Close writes the row being typed in both editors; Cancel and Exit close without it.
    void closingCommands_data() {
        QTest::addColumn<bool>("currency");
        QTest::addColumn<bool>("save");
        // The data file's own row plus the typed JP when the row is saved.
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("code table, Save & Close") << false << true << 2;
        QTest::newRow("code table, Cancel") << false << false << 1;
        QTest::newRow("currency, Save & Close") << true << true << 2;
        QTest::newRow("currency, Exit") << true << false << 1;
    }

    void closingCommands() {
        QFETCH(bool, currency);
        QFETCH(bool, save);
        QFETCH(int, rowsAfter);
        std::unique_ptr<CodeTableEditor> e;
        if (currency)
            e = open<frmMAST02>(QStringLiteral("CURRENCY_RATE"));
        else
            e = open<frmMAST01>(QStringLiteral("COUNTRY"));
        QSignalSpy closed(e.get(), &ui::ChildWindow::closed);
        click(*e, 0);
        // typeIn ends the edit without leaving the cell, so only Save & Close writes JP.
        typeIn(e->grid(), 1, 2, QStringLiteral("JP"));
        if (save)
            click(*e, 2);
        else
            e->fileItem()->trigger();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!e->isVisible());
        QCOMPARE(rows(QStringLiteral("select count(*) from ") + e->definition().table),
                 QStringList{QString::number(rowsAfter)});
    }

    // Typing still open in a cell has not been written: closing the window (Cancel, or leaving
    // the program) asks first; No keeps the typing, which leaving the cell then writes.
    void closingWhileACellIsTypedAsks() {
        auto e = open<frmMAST01>(QStringLiteral("COUNTRY"));
        QSignalSpy closed(e.get(), &ui::ChildWindow::closed);
        const QModelIndex cell = e->grid()->model()->index(0, CodeTableEditor::DescCol - 1);
        goTo(e->grid(), CodeTableEditor::DescCol, 1);
        // The cell editor stays open with no commitEdit, which is what makes closing ask.
        e->grid()->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(e->grid()->indexWidget(cell));
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, QStringLiteral("Macau"));
        // No to the close question keeps the window and the typing.
        m_prompt->answer(false);
        e->fileItem()->trigger();
        QCOMPARE(m_prompt->shown(), QStringList{msg().MsgNotSavedCloseAnyway});
        QCOMPARE(closed.count(), 0);
        QCOMPARE(e->grid()->cellText(CodeTableEditor::DescCol, 1), QStringLiteral("Macau"));
        // Save & Close writes the still typed description and closes the window.
        click(*e, 2);
        QCOMPARE(closed.count(), 1);
        QCOMPARE(rows(QStringLiteral("select COU_DESC from COUNTRY")), QStringList{QStringLiteral("Macau")});
    }

    // Each command of the main window opens its table, placed at the top left at its size and
    // without a close box; closing the window brings the panel back.
    void mainWindowOpensEachTable_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QSize>("size");
        // The sizes the sub window must take for each editor class.
        const QSize mast01(600, 455), mast02(533, 367);
        QTest::newRow("warehouse") << "inv" << 0 << "frmMAST01"
                                   << "Warehouse"
                                   << "WAREHOUSE" << mast01;
        QTest::newRow("category") << "inv" << 1 << "frmMAST01"
                                  << "Category"
                                  << "CATEGORY" << mast01;
        QTest::newRow("origin") << "master" << 2 << "frmMAST01"
                                << "Original Country"
                                << "COUNTRY" << mast01;
        QTest::newRow("currency") << "master" << 3 << "frmMAST02"
                                  << "Currency Rate"
                                  << "CURRENCY_RATE" << mast02;
        QTest::newRow("pay method") << "master" << 4 << "frmMAST01"
                                    << "Payment Method"
                                    << "PAY_METHOD" << mast01;
        QTest::newRow("pay term") << "master" << 5 << "frmMAST01"
                                  << "Payment Term"
                                  << "PAY_TERM" << mast01;
    }

    void mainWindowOpensEachTable() {
        QFETCH(QString, menu);
        QFETCH(int, index);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, table);
        QFETCH(QSize, size);
        // All rights cleared, then only these two entries set, before applyRights uses them.
        data::program().UserRights.fill(false);
        data::program().UserRights[3] = data::program().UserRights[5] = true;
        shell::frmMDI main;
        QVERIFY(main.startUp());
        main.applyRights();
        main.resize(1000, 700);
        main.show();
        if (menu == QLatin1String("inv"))
            main.fsb_inv(index);
        else
            main.fsb_master(index);
        // The one editor opened by the command.
        auto* e = main.findChild<CodeTableEditor*>();
        QVERIFY(e);
        QCOMPARE(e->objectName(), window);
        QCOMPARE(e->windowTitle(), caption);
        QCOMPARE(e->definition().table, table);
        QCOMPARE(e->grid()->maxRows(), 1); // the data file's own row
        QVERIFY(!main.panel()->isVisible());
        auto* sub = qobject_cast<QMdiSubWindow*>(e->parentWidget());
        QVERIFY(sub);
        // Placed at the top left of the MDI area at the editor's own size.
        QCOMPARE(sub->geometry(), QRect(QPoint(0, 0), size));
        QVERIFY(!(sub->windowFlags() & Qt::WindowCloseButtonHint));
        main.mdiArea()->setActiveSubWindow(sub);
        // With the editor active the menu bar holds only the editor's File menu.
        QCOMPARE(main.menuBar()->actions().size(), 1);
        QCOMPARE(main.menuBar()->actions().first()->menu()->objectName(), QStringLiteral("mnu_file"));

        e->fileItem()->trigger();
        // QTRY_VERIFY keeps processing events until the editor is gone, so a removal that comes
        // later through the event loop still passes.
        QTRY_VERIFY(!main.findChild<CodeTableEditor*>());
        QVERIFY(main.panel()->isVisible());
    }

    void chineseCaptionsOnOpen() {
        data::program().Language = QStringLiteral("CHINESE");
        ui::fsb_Message();
        auto e = open<frmMAST01>(QStringLiteral("CATEGORY"));
        // The caption stays English while buttons, headers and menus follow the language.
        QCOMPARE(e->windowTitle(), QStringLiteral("Category"));
        QCOMPARE(e->itemButton(0)->text(), QStringLiteral("新增(&N)"));
        QCOMPARE(e->itemButton(1)->text(), QStringLiteral("刪除(&D)"));
        QCOMPARE(e->itemButton(2)->text(), QStringLiteral("存儲及退出(&S)"));
        QCOMPARE(e->grid()->columnHeader(1), QStringLiteral("編號"));
        QCOMPARE(e->grid()->columnHeader(3), QStringLiteral("描述"));
        QCOMPARE(e->ownMenus().first()->title(), QStringLiteral("檔案(&F)"));
        QCOMPARE(e->fileItem()->text(), QStringLiteral("取消"));
        QCOMPARE(e->fileItem()->objectName(), QStringLiteral("itm_file_0"));
        // Messages follow the language.
        e->grid()->setActiveCell(1, 1);
        // An empty code, then leaving the cell, brings the missing-code message in the loaded
        // language.
        typeIn(e->grid(), 1, 1, QString());
        goTo(e->grid(), 3, 1);
        QCOMPARE(m_prompt->shown(), QStringList{QStringLiteral("欠缺編號")});

        // The currency editor stays English.
        auto currency = open<frmMAST02>(QStringLiteral("CURRENCY_RATE"));
        QCOMPARE(currency->itemButton(2)->text(), QStringLiteral("&Save && Close"));
        QCOMPARE(currency->ownMenus().first()->title(), QStringLiteral("&File"));
        QCOMPARE(currency->fileItem()->text(), QStringLiteral("Exit"));
        QCOMPARE(currency->grid()->columnHeader(4), QStringLiteral("Rate"));
        QCOMPARE(currency->grid()->columnHeader(1), QStringLiteral("Code"));
    }
};

QTEST_MAIN(tst_CodeTables)
#include "tst_CodeTables.moc"
