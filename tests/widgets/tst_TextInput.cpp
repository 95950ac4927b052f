#include "widgets/Grid.h"
#include "widgets/TextInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusTipEvent>
#include <QVBoxLayout>
#include <QtTest>

using widgets::Grid;

namespace {

const QString Emoji = QStringLiteral("😀");

// The status tips that reach a window: what its main window's status line would show.
class StatusLine : public QObject {
public:
    explicit StatusLine(QWidget* window) { window->installEventFilter(this); }
    QStringList shown;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::StatusTip)
            shown << static_cast<QStatusTipEvent*>(event)->tip();
        return false;
    }
};

void paste(QWidget* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

bool hasHalfPair(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return true;
    }
    return false;
}

} // namespace

class tst_TextInput : public QObject {
    Q_OBJECT

private slots:
    // What a paste leaves in a one-line and in a multi-line box.
    void pastedControlCharactersAreDropped_data() {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("oneLine");
        QTest::addColumn<QString>("multiLine");
        const QString nul = QString(QChar(u'\0'));
        QTest::newRow("NUL inside") << "AB" + nul + "CD"
                                    << "ABCD"
                                    << "ABCD";
        QTest::newRow("escape and bell") << "a\x1b[31mb\x07"
                                         << "a[31mb"
                                         << "a[31mb";
        QTest::newRow("delete and C1") << QString("x\x7f") + QChar(0x85) + "y"
                                       << "xy"
                                       << "xy";
        QTest::newRow("tab and line breaks") << "a\tb\r\nc\nd"
                                             << "a b c d"
                                             << "a b\nc\nd";
        QTest::newRow("half a pair") << "p" + QString(QChar(0xD83D)) + "q" + Emoji << "pq" + Emoji
                                     << "pq" + Emoji;
        QTest::newRow("joined emoji and accents kept")
            << QString::fromUtf8("👩\u200d💻 café") << QString::fromUtf8("👩\u200d💻 café")
            << QString::fromUtf8("👩\u200d💻 café");
    }
    void pastedControlCharactersAreDropped() {
        QFETCH(QString, pasted);
        QFETCH(QString, oneLine);
        QFETCH(QString, multiLine);

        // What other ways in (imports) take from a text is what the boxes keep.
        QCOMPARE(widgets::cleanInput(pasted), oneLine);
        QCOMPARE(widgets::cleanInput(pasted, true), multiLine);

        QWidget window;
        auto* line = new QLineEdit(&window);
        auto* box = new QPlainTextEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(line);
        layout->addWidget(box);
        widgets::guardTextInput(&window);
        window.show();

        QSignalSpy edited(line, &QLineEdit::textEdited);
        paste(line, pasted);
        QCOMPARE(line->text(), oneLine);
        QVERIFY(!edited.isEmpty()); // a paste is the user's edit, cleaned or not

        box->setPlainText(QStringLiteral("start "));
        box->moveCursor(QTextCursor::End);
        paste(box, pasted);
        QCOMPARE(box->toPlainText(), "start " + multiLine);
        // One Undo takes back the paste and its cleaning together.
        box->undo();
        QCOMPARE(box->toPlainText(), QStringLiteral("start "));
    }

    // A limit counts characters as the data file does, and text going past it is cut at a
    // character's edge just before the cursor, however it arrives.
    void limitsCountWholeCharacters() {
        QLineEdit box;
        widgets::setTextLimit(&box, 20);
        QCOMPARE(widgets::textLimit(&box), 20);
        box.show();

        const QString seventeen = QStringLiteral("ABCDEFGHIJKLMNOPQ");
        paste(&box, seventeen + Emoji + Emoji + Emoji + Emoji);
        QCOMPARE(box.text(), seventeen + Emoji + Emoji + Emoji);
        QCOMPARE(widgets::characterCount(box.text()), 20);

        // Typed at the limit: refused whole, the rest untouched.
        box.setCursorPosition(3);
        QTest::keyClicks(&box, QStringLiteral("z"));
        QCOMPARE(box.text(), seventeen + Emoji + Emoji + Emoji);

        // One place left and two pasted emoji: the first fits whole, the second goes.
        box.setText(QStringLiteral("0123456789012345678"));
        box.setCursorPosition(10);
        paste(&box, Emoji + Emoji);
        QCOMPARE(box.text(), QStringLiteral("0123456789") + Emoji + QStringLiteral("012345678"));
        QCOMPARE(box.cursorPosition(), 12);

        // Twenty emoji fit in twenty characters; a text set by the program is held to it too.
        box.setText(Emoji.repeated(25));
        QCOMPARE(box.text(), Emoji.repeated(20));
        QVERIFY(!hasHalfPair(box.text()));
        QCOMPARE(box.text().toUtf8(), Emoji.repeated(20).toUtf8());
    }

    // A number cell that drops a key says why on the status line, and so does one that cannot
    // keep the value on Return.
    void cellsSayWhyTheyRefuseAKey_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("notice");
        QTest::newRow("letter in a whole number") << "integer"
                                                  << "1a"
                                                  << "1"
                                                  << "Only a whole number can be typed here.";
        QTest::newRow("point in a whole number") << "integer"
                                                 << "12.5"
                                                 << "125"
                                                 << "Only a whole number can be typed here.";
        QTest::newRow("comma in a percentage")
            << "percent"
            << "1,5"
            << "15"
            << "Only a number can be typed here, with \".\" before the decimals.";
        QTest::newRow("third decimal") << "percent"
                                       << "12.555"
                                       << "12.55"
                                       << "At most 2 decimal places can be typed here.";
        QTest::newRow("four digits over 100") << "percent"
                                              << "1000"
                                              << "100"
                                              << "The value must be between 0 and 100.";
        QTest::newRow("text at its limit") << "text"
                                           << "abcdef"
                                           << "abcde"
                                           << "At most 5 characters can be typed here.";
        QTest::newRow("nothing refused") << "percent"
                                         << "12.5"
                                         << "12.5"
                                         << "";
    }
    void cellsSayWhyTheyRefuseAKey() {
        QFETCH(QString, kind);
        QFETCH(QString, keys);
        QFETCH(QString, kept);
        QFETCH(QString, notice);

        QWidget window;
        auto* grid = new Grid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setMaxCols(1);
        grid->setMaxRows(1);
        if (kind == QLatin1String("integer"))
            grid->setColumnInteger(1, 0, 99999999);
        else if (kind == QLatin1String("percent"))
            grid->setColumnDecimal(1, 0, 100, 2, false);
        else
            grid->setColumnText(1, 5);
        StatusLine status(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QModelIndex cell = grid->model()->index(0, 0);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(editor);
        QTest::keyClicks(editor, keys);
        QCOMPARE(editor->text(), kept);
        QCOMPARE(status.shown, notice.isEmpty() ? QStringList() : QStringList{notice});
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(grid->cellText(1, 1), kept);
    }

    // 150 can be typed on the way to 15.0, and a minus before a number, but neither is kept:
    // Return leaves the editor open and says why, and nothing turns a negative number positive.
    void aValueOutOfRangeIsRefusedWithANotice_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("above 100") << "150";
        QTest::newRow("negative") << "-5";
        QTest::newRow("minus alone") << "-";
    }
    void aValueOutOfRangeIsRefusedWithANotice() {
        QFETCH(QString, typed);
        QWidget window;
        auto* grid = new Grid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setMaxCols(1);
        grid->setMaxRows(1);
        grid->setColumnDecimal(1, 0, 100, 2, false);
        grid->setCellText(1, 1, QStringLiteral("10"));
        StatusLine status(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QModelIndex cell = grid->model()->index(0, 0);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, typed);
        QCOMPARE(editor->text(), typed);
        QVERIFY(status.shown.isEmpty());
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(grid->isEditing());
        QVERIFY(!status.shown.isEmpty());
        QCOMPARE(status.shown.last(), QStringLiteral("The value must be between 0 and 100."));
        // A command that takes what is typed (Save) keeps the stored value.
        grid->commitEdit();
        QCOMPARE(grid->cellText(1, 1), QStringLiteral("10"));
    }

    void noticesFollowTheLanguage() {
        widgets::InputNoticeTexts chinese = widgets::englishInputNotices();
        chinese.wholeNumber = QStringLiteral("此處只可輸入整數。");
        widgets::setInputNoticeTexts(chinese);
        QWidget window;
        auto* grid = new Grid(&window);
        (new QVBoxLayout(&window))->addWidget(grid);
        grid->setMaxCols(1);
        grid->setMaxRows(1);
        grid->setColumnInteger(1, 0, 10);
        StatusLine status(&window);
        window.show();
        const QModelIndex cell = grid->model()->index(0, 0);
        grid->edit(cell);
        QTest::keyClicks(grid->indexWidget(cell), QStringLiteral("x"));
        widgets::setInputNoticeTexts(widgets::englishInputNotices());
        QCOMPARE(status.shown, QStringList{QStringLiteral("此處只可輸入整數。")});
    }
};

QTEST_MAIN(tst_TextInput)
#include "tst_TextInput.moc"
