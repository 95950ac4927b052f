#include "widgets/Grid.h"

#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

using widgets::CellKind;
using widgets::Grid;

namespace {

// Column `col` of rows 1 to the last.
QStringList columnTexts(const Grid& grid, int col) {
    QStringList texts;
    for (int row = 1; row <= grid.maxRows(); ++row)
        texts << grid.cellText(col, row);
    return texts;
}

// A shown grid of `cols` columns whose column 1 holds `texts` and column 2 the same texts with "2".
void setUp(Grid& grid, int cols, const QStringList& texts) {
    grid.setMaxCols(cols);
    grid.setMaxRows(int(texts.size()));
    for (int row = 1; row <= texts.size(); ++row) {
        grid.setCellText(1, row, texts.at(row - 1));
        if (cols > 1)
            grid.setCellText(2, row, texts.at(row - 1) + "2");
    }
    grid.resize(600, 400);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

QModelIndex cell(const Grid& grid, int col, int row) {
    return grid.model()->index(row - 1, col - 1);
}

QPoint centre(const Grid& grid, int col, int row) {
    return grid.visualRect(cell(grid, col, row)).center();
}

void doubleClick(Grid& grid, int col, int row) {
    // A widget double click in Qt Test is the second click only.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(grid, col, row));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre(grid, col, row));
}

// Opens the cell's editor as the user would, clears it, types and presses Return.
// Returns what the editor held just before Return.
QString typeInto(Grid& grid, int col, int row, const QString& keys) {
    grid.setActiveCell(col, row);
    grid.edit(cell(grid, col, row));
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell(grid, col, row)));
    if (!editor)
        return QStringLiteral("<no editor>");
    editor->clear();
    QTest::keyClicks(editor, keys);
    const QString typed = editor->text();
    QTest::keyClick(editor, Qt::Key_Return);
    // The commit on Return is queued.
    QCoreApplication::processEvents();
    return typed;
}

// A source of `total` rows, "r1" .. in column 1 and twice the number in column 2, that takes a
// little time per batch, as a statement does, so a fill of a few thousand rows outlasts its
// first slice. It notes when the fill lets it go.
struct SlowSource {
    int total = 0;
    int next = 1;
    bool* released = nullptr;
    ~SlowSource() {
        if (released)
            *released = true;
    }
};

widgets::GridModel::FillStep slowFill(Grid& grid, int total, bool* released = nullptr) {
    auto source = std::make_shared<SlowSource>();
    source->total = total;
    source->released = released;
    widgets::GridModel* model = grid.gridModel();
    return [source, model](int count) {
        QThread::msleep(2);
        for (int n = 0; n < count && source->next <= source->total; ++n, ++source->next) {
            model->appendLoadedRow();
            model->setLoadedText(0, QByteArray("r") + QByteArray::number(source->next));
            model->setLoadedText(1, QByteArray::number(source->next * 2));
        }
        return source->next <= source->total;
    };
}

} // namespace

class tst_Grid : public QObject {
    Q_OBJECT

private slots:
    void rowCountGrowsAndShrinks();
    void currentCellAndHeaderRow();
    void insertAndDeleteShiftWholeRows_data();
    void insertAndDeleteShiftWholeRows();
    void columnsKeepTextsAndTakeOneBasedSetUp();
    void textEditorCutsAtMaxLength();
    void numberEditorsRefuseWhatIsOutOfRange_data();
    void numberEditorsRefuseWhatIsOutOfRange();
    void onlyEditableKindsOpenAnEditor_data();
    void onlyEditableKindsOpenAnEditor();
    void buttonCellClickReportsItsCell();
    void checkBoxToggleIsAUserEdit();
    void cellChangedOnlyForUserEdits();
    void doubleClickAndEnterReportTheActiveCell();
    void entryKeysMoveOnAddPickEmptyAndCopy();
    void headerClickSortsByTheColumnsKind_data();
    void headerClickSortsByTheColumnsKind();
    void userMovesEmitLeaveCellFromTheCellLeft();
    void programMovesEmitNoLeaveCell();
    void gotFocusOnlyWhenFocusComesFromOutside();
    void bulkLoadSendsOneReset();
    void fillReadsWhatTheProgramAsksFor();
    void backgroundFillGoesOnWhileShown();
    void textsSurviveRewritesAndRemovals();
};

void tst_Grid::rowCountGrowsAndShrinks() {
    Grid grid;
    setUp(grid, 2, {"a", "b", "c"});
    QCOMPARE(grid.activeRow(), 1);

    grid.setMaxRows(5);
    QCOMPARE(columnTexts(grid, 1), QStringList({"a", "b", "c", "", ""}));
    grid.setMaxRows(2);
    grid.setMaxRows(4);
    // Rows dropped by shrinking do not come back.
    QCOMPARE(columnTexts(grid, 1), QStringList({"a", "b", "", ""}));

    grid.setMaxRows(0);
    QCOMPARE(grid.maxRows(), 0);
    QCOMPARE(grid.activeRow(), 0);
    QCOMPARE(grid.activeCol(), 0);
    grid.setMaxRows(-3);
    QCOMPARE(grid.maxRows(), 0);
    grid.setMaxRows(1);
    QCOMPARE(grid.activeRow(), 1);
    QCOMPARE(grid.cellText(1, 1), QString());
}

void tst_Grid::currentCellAndHeaderRow() {
    Grid grid;
    setUp(grid, 3, {"a", "b"});

    grid.setRow(2);
    grid.setCol(3);
    grid.setText("x");
    QCOMPARE(grid.cellText(3, 2), QString("x"));
    QCOMPARE(grid.text(), QString("x"));
    // The program's current cell is not the user's.
    QCOMPARE(grid.activeRow(), 1);

    grid.setRow(0);
    grid.setText("Name");
    QCOMPARE(grid.columnHeader(3), QString("Name"));
    QCOMPARE(grid.model()->headerData(2, Qt::Horizontal).toString(), QString("Name"));
    QCOMPARE(grid.cellText(1, 0), QString("A"));

    for (const auto& [col, row] : {std::pair{1, 3}, {4, 1}, {0, 1}, {1, -1}}) {
        grid.setRow(row);
        grid.setCol(col);
        grid.setText("y");
        QCOMPARE(grid.text(), QString());
    }
    QCOMPARE(grid.maxRows(), 2);
    QCOMPARE(grid.maxCols(), 3);
}

void tst_Grid::insertAndDeleteShiftWholeRows_data() {
    QTest::addColumn<bool>("insert");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("done");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("insert at 1") << true << 1 << true << QStringList{"", "a", "b", "c"};
    QTest::newRow("insert at 2") << true << 2 << true << QStringList{"a", "", "b", "c"};
    QTest::newRow("insert after the last appends") << true << 4 << true << QStringList{"a", "b", "c", ""};
    QTest::newRow("insert at 0 refused") << true << 0 << false << QStringList{"a", "b", "c"};
    QTest::newRow("insert at 5 refused") << true << 5 << false << QStringList{"a", "b", "c"};
    QTest::newRow("delete 1") << false << 1 << true << QStringList{"b", "c"};
    QTest::newRow("delete 2") << false << 2 << true << QStringList{"a", "c"};
    QTest::newRow("delete the last") << false << 3 << true << QStringList{"a", "b"};
    QTest::newRow("delete 0 refused") << false << 0 << false << QStringList{"a", "b", "c"};
    QTest::newRow("delete 4 refused") << false << 4 << false << QStringList{"a", "b", "c"};
}

void tst_Grid::insertAndDeleteShiftWholeRows() {
    QFETCH(bool, insert);
    QFETCH(int, row);
    QFETCH(bool, done);
    QFETCH(QStringList, expected);

    Grid grid;
    setUp(grid, 3, {"a", "b", "c"});
    QCOMPARE(insert ? grid.insertRowAt(row) : grid.deleteRowAt(row), done);
    QCOMPARE(columnTexts(grid, 1), expected);
    // The other columns move with their row.
    QStringList second;
    for (const QString& text : expected)
        second << (text.isEmpty() ? QString() : text + "2");
    QCOMPARE(columnTexts(grid, 2), second);
}

void tst_Grid::columnsKeepTextsAndTakeOneBasedSetUp() {
    Grid grid;
    setUp(grid, 3, {"x"});
    grid.setCellText(3, 1, "z");
    grid.setMaxCols(2);
    grid.setMaxCols(3);
    QCOMPARE(grid.cellText(1, 1), QString("x"));
    QCOMPARE(grid.cellText(2, 1), QString("x2"));
    QCOMPARE(grid.cellText(3, 1), QString());

    grid.setColWidth(2, 77);
    QCOMPARE(grid.horizontalHeader()->sectionSize(1), 77);
    grid.setColHidden(3, true);
    QVERIFY(grid.QTableView::isColumnHidden(2));
    QVERIFY(!grid.QTableView::isColumnHidden(1));

    grid.setColWidthChars(1, 10);
    const int ten = grid.colWidth(1);
    grid.setColWidthChars(1, 20);
    QVERIFY(ten >= 10 * grid.fontMetrics().averageCharWidth());
    QVERIFY(grid.colWidth(1) >= ten + 10 * grid.fontMetrics().averageCharWidth() - 1);

    QVERIFY(grid.rowHeadersVisible());
    QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toInt(), 1);
    grid.setRowHeadersVisible(false);
    QVERIFY(grid.verticalHeader()->isHidden());

    grid.setColumnInteger(2, 0, 10);
    const auto alignment = Qt::Alignment(grid.model()->index(0, 1).data(Qt::TextAlignmentRole).toInt());
    QVERIFY(alignment & Qt::AlignRight);
}

void tst_Grid::textEditorCutsAtMaxLength() {
    Grid grid;
    setUp(grid, 2, {""});
    grid.setColumnText(1, 5);
    QSignalSpy changed(&grid, &Grid::cellChanged);

    QCOMPARE(typeInto(grid, 1, 1, "abcdefgh"), QString("abcde"));
    QCOMPARE(grid.cellText(1, 1), QString("abcde"));
    QCOMPARE(changed.count(), 1);

    // The program may store longer texts; the limit is the user's.
    grid.setCellText(1, 1, "abcdefgh");
    QCOMPARE(grid.cellText(1, 1), QString("abcdefgh"));
    // A column without a limit takes long texts from the user.
    QCOMPARE(typeInto(grid, 2, 1, QString(300, 'q')).size(), 300);
}

void tst_Grid::numberEditorsRefuseWhatIsOutOfRange_data() {
    QTest::addColumn<bool>("decimal");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("after");

    // Where the cell keeps `before`, Return leaves the editor open and leaving the cell reverts it.
    QTest::newRow("integer in range") << false << 0.0 << 100.0 << "7"
                                      << "42"
                                      << "42";
    QTest::newRow("integer above the maximum") << false << 0.0 << 100.0 << "7"
                                               << "150"
                                               << "7";
    // A negative number is refused whole, not turned positive by dropping its minus.
    QTest::newRow("integer minus refused") << false << 0.0 << 100.0 << "7"
                                           << "-5"
                                           << "7";
    QTest::newRow("integer letters not typed") << false << 0.0 << 100.0 << "7"
                                               << "1a2"
                                               << "12";
    QTest::newRow("integer leading zeros") << false << 0.0 << 100.0 << ""
                                           << "007"
                                           << "7";
    QTest::newRow("integer emptied") << false << 0.0 << 100.0 << "7"
                                     << ""
                                     << "";
    QTest::newRow("integer below a minimum") << false << 10.0 << 100.0 << "50"
                                             << "5"
                                             << "50";
    QTest::newRow("decimal shown with two places") << true << 0.0 << 99999999.99 << ""
                                                   << "12.5"
                                                   << "12.50";
    QTest::newRow("decimal third place not typed") << true << 0.0 << 99999999.99 << ""
                                                   << "12.345"
                                                   << "12.34";
    QTest::newRow("decimal above the maximum") << true << 0.0 << 1000.0 << "5.00"
                                               << "1500"
                                               << "5.00";
    QTest::newRow("decimal comma not typed") << true << 0.0 << 1000.0 << ""
                                             << "1,5"
                                             << "15.00";
    QTest::newRow("decimal negative range") << true << -100.0 << 100.0 << ""
                                            << "-2.5"
                                            << "-2.50";
}

void tst_Grid::numberEditorsRefuseWhatIsOutOfRange() {
    QFETCH(bool, decimal);
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(QString, before);
    QFETCH(QString, keys);
    QFETCH(QString, after);

    Grid grid;
    setUp(grid, 2, {""});
    if (decimal)
        grid.setColumnDecimal(2, minimum, maximum);
    else
        grid.setColumnInteger(2, int(minimum), int(maximum));
    grid.setCellText(2, 1, before);
    QSignalSpy changed(&grid, &Grid::cellChanged);

    typeInto(grid, 2, 1, keys);
    const bool refused = after == before && !keys.isEmpty();
    QCOMPARE(grid.isEditing(), refused);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(grid, 1, 1));
    QVERIFY(!grid.isEditing());
    QCOMPARE(grid.cellText(2, 1), after);
    QCOMPARE(changed.count(), after == before ? 0 : 1);
}

void tst_Grid::onlyEditableKindsOpenAnEditor_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("editable");

    QTest::newRow("text") << int(CellKind::Text) << false << true;
    QTest::newRow("integer") << int(CellKind::Integer) << false << true;
    QTest::newRow("static") << int(CellKind::Static) << false << false;
    QTest::newRow("button") << int(CellKind::Button) << false << false;
    QTest::newRow("text in a read-only grid") << int(CellKind::Text) << true << false;
}

void tst_Grid::onlyEditableKindsOpenAnEditor() {
    QFETCH(int, kind);
    QFETCH(bool, readOnly);
    QFETCH(bool, editable);

    Grid grid;
    setUp(grid, 1, {"5"});
    switch (CellKind(kind)) {
    case CellKind::Integer:
        grid.setColumnInteger(1, 0, 9);
        break;
    case CellKind::Static:
        grid.setColumnStatic(1);
        break;
    case CellKind::Button:
        grid.setColumnButton(1, "...");
        break;
    default:
        break;
    }
    grid.setReadOnly(readOnly);
    grid.setActiveCell(1, 1);

    // Typing on the cell, F2 and a double click are the ways in.
    QTest::keyClick(&grid, Qt::Key_3);
    QCOMPARE(grid.isEditing(), editable);
    if (!editable) {
        QTest::keyClick(&grid, Qt::Key_F2);
        doubleClick(grid, 1, 1);
        QVERIFY(!grid.isEditing());
        QCOMPARE(grid.cellText(1, 1), QString("5"));
    }
}

void tst_Grid::buttonCellClickReportsItsCell() {
    Grid grid;
    setUp(grid, 3, {"a", "b", "c"});
    grid.setColumnButton(3, "...");
    QList<int> activeWhenClicked;
    QStringList events;
    connect(&grid, &Grid::buttonClicked, &grid, [&](int col, int row) {
        events << QString("button %1,%2").arg(col).arg(row);
        activeWhenClicked << grid.activeRow();
    });
    connect(&grid, &Grid::cellChanged, &grid,
            [&](int col, int row) { events << QString("changed %1,%2").arg(col).arg(row); });

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(grid, 3, 2));
    QCOMPARE(events, QStringList{"button 3,2"});
    QCOMPARE(activeWhenClicked, QList<int>{2});

    // Pressed on one row and released on another is no click.
    events.clear();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, centre(grid, 3, 1));
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, centre(grid, 3, 3));
    QCOMPARE(events, QStringList());

    // A click on a button while another cell is being edited commits that edit first.
    grid.setActiveCell(1, 3);
    grid.edit(cell(grid, 1, 3));
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell(grid, 1, 3)));
    QVERIFY(editor);
    editor->setText("typed");
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(grid, 3, 3));
    QCOMPARE(events, QStringList({"changed 1,3", "button 3,3"}));
    QCOMPARE(grid.cellText(1, 3), QString("typed"));

    events.clear();
    grid.setActiveCell(3, 1);
    QTest::keyClick(&grid, Qt::Key_Space);
    QCOMPARE(events, QStringList{"button 3,1"});
}

void tst_Grid::checkBoxToggleIsAUserEdit() {
    Grid grid;
    setUp(grid, 2, {"", ""});
    grid.setColumnCheckBox(2);
    QSignalSpy changed(&grid, &Grid::cellChanged);

    grid.setCellText(2, 2, "1");
    QCOMPARE(grid.model()->index(1, 1).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    QCOMPARE(changed.count(), 0);

    grid.setActiveCell(2, 1);
    QTest::keyClick(&grid, Qt::Key_Space);
    QCOMPARE(grid.cellText(2, 1), QString("1"));
    QTest::keyClick(&grid, Qt::Key_Space);
    QCOMPARE(grid.cellText(2, 1), QString("0"));
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0), QVariantList({2, 1}));

    grid.setReadOnly(true);
    QTest::keyClick(&grid, Qt::Key_Space);
    QCOMPARE(grid.cellText(2, 1), QString("0"));
}

void tst_Grid::cellChangedOnlyForUserEdits() {
    Grid grid;
    setUp(grid, 3, {"a", "b"});
    QSignalSpy changed(&grid, &Grid::cellChanged);

    grid.setCellText(3, 2, "program");
    grid.setRow(1);
    grid.setCol(1);
    grid.setText("program");
    grid.setRows({{"x", "y", "z"}});
    grid.appendRow();
    QCOMPARE(changed.count(), 0);

    // Committing the text the cell already holds is no change.
    typeInto(grid, 2, 1, "y");
    QCOMPARE(changed.count(), 0);

    typeInto(grid, 3, 2, "new");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0), QVariantList({3, 2}));
    QCOMPARE(grid.cellText(3, 2), QString("new"));
}

void tst_Grid::doubleClickAndEnterReportTheActiveCell() {
    // A finder's grid inside a dialog whose default button must not take the grid's Enter.
    QDialog dialog;
    auto* grid = new Grid(&dialog);
    auto* find = new QPushButton("Find", &dialog);
    find->setDefault(true);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    layout->addWidget(find);
    grid->setMaxCols(3);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setRows({{"C1", "one"}, {"C2", "two"}, {"C3", "three"}, {"C4", "four"}});
    dialog.resize(500, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy doubled(grid, &Grid::doubleClicked);
    QSignalSpy entered(grid, &Grid::enterPressed);
    QSignalSpy found(find, &QPushButton::clicked);

    doubleClick(*grid, 2, 4);
    QCOMPARE(doubled.count(), 1);
    QCOMPARE(doubled.at(0), QVariantList({2, 4}));
    QCOMPARE(grid->activeRow(), 4);
    QCOMPARE(grid->cellText(1, grid->activeRow()), QString("C4"));

    QTest::keyClick(grid, Qt::Key_Up);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(entered.count(), 1);
    QCOMPARE(entered.at(0), QVariantList({2, 3}));
    QCOMPARE(found.count(), 0);

    grid->setMaxRows(0);
    QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(entered.count(), 2);
    QCOMPARE(entered.at(1), QVariantList({0, 0}));

    // In an editable grid, Return while editing commits the cell and is not the grid's Enter.
    grid->setReadOnly(false);
    grid->setMaxRows(1);
    typeInto(*grid, 1, 1, "typed");
    QCOMPARE(grid->cellText(1, 1), QString("typed"));
    QCOMPARE(entered.count(), 2);
}

// A line grid as the editors have it: a static code, a text, the "..." picker, a quantity and a
// hidden column, with an Add button beside it that appends and enters a row.
void tst_Grid::entryKeysMoveOnAddPickEmptyAndCopy() {
    QDialog dialog;
    auto* grid = new Grid(&dialog);
    auto* add = new QPushButton("Add", &dialog);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(grid);
    layout->addWidget(add);
    grid->setMaxCols(5);
    grid->setColumnStatic(1);
    grid->setColumnButton(3, "...");
    grid->setColumnInteger(4, 0, 999);
    grid->setColHidden(5, true);
    grid->setRows({{"s1", "a", "", "1", "h1"}, {"s2", "b", "", "2", "h2"}});
    grid->setAppendButton(add);
    connect(add, &QPushButton::clicked, grid, [grid] {
        grid->appendRow();
        grid->enterRow(grid->maxRows());
    });
    dialog.resize(500, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSignalSpy picked(grid, &Grid::buttonClicked);
    QSignalSpy changed(grid, &Grid::cellChanged);
    const auto at = [grid] { return QString("%1,%2").arg(grid->activeCol()).arg(grid->activeRow()); };

    QCOMPARE(grid->entryColumns(), QList<int>({2, 4}));
    // Return in an open cell commits it and moves past the static and button cells.
    QCOMPARE(typeInto(*grid, 2, 1, "typed"), QString("typed"));
    QCOMPARE(grid->cellText(2, 1), QString("typed"));
    QCOMPARE(at(), QString("4,1"));
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(at(), QString("2,2"));
    grid->setActiveCell(4, 2);
    QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(grid->maxRows(), 3);
    QCOMPARE(at(), QString("2,3"));
    QVERIFY(grid->hasFocus());
    // Where Add is off, Enter at the end stays put.
    add->setEnabled(false);
    grid->setActiveCell(4, 3);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->maxRows(), 3);
    QCOMPARE(at(), QString("4,3"));

    // F4 and Alt+Down press the row's picker, also from an open cell editor.
    grid->setActiveCell(2, 1);
    QTest::keyClick(grid, Qt::Key_F4);
    QCOMPARE(picked.count(), 1);
    QCOMPARE(picked.at(0), QVariantList({3, 1}));
    QCOMPARE(at(), QString("3,1"));
    grid->setActiveCell(4, 2);
    grid->edit(cell(*grid, 4, 2));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell(*grid, 4, 2)));
    QVERIFY(editor);
    editor->clear();
    QTest::keyClicks(editor, "7");
    QTest::keyClick(editor, Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(picked.count(), 2);
    QCOMPARE(picked.at(1), QVariantList({3, 2}));
    QCOMPARE(grid->cellText(4, 2), QString("7"));

    // Delete empties a typed cell as an edit; a static cell keeps its text.
    changed.clear();
    grid->setActiveCell(2, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->cellText(2, 1), QString());
    QCOMPARE(changed.count(), 1);
    grid->setActiveCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    QCOMPARE(grid->cellText(1, 1), QString("s1"));

    // Ctrl+C: the shown cells of the row, without the button and hidden columns.
    grid->setActiveCell(4, 2);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("s2\tb\t7\n"));
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->clearSelection();
    grid->selectRow(0);
    grid->selectionModel()->select(cell(*grid, 1, 3),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("s1\t\t1\n\t\t\n"));
}

void tst_Grid::headerClickSortsByTheColumnsKind_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("ascending");
    // Numbers by value (not "10" before "9"), dates by day, text without case; empties first.
    QTest::newRow("numbers") << QStringList{"10", "9", "", "1,200.50", "-3"}
                             << QStringList{"", "-3", "9", "10", "1,200.50"};
    QTest::newRow("dates") << QStringList{"02/01/2026", "31/12/2025", "15/06/2024"}
                           << QStringList{"15/06/2024", "31/12/2025", "02/01/2026"};
    QTest::newRow("text") << QStringList{"beta", "Alpha", "gamma", "10 pens"}
                          << QStringList{"10 pens", "Alpha", "beta", "gamma"};
}

void tst_Grid::headerClickSortsByTheColumnsKind() {
    QFETCH(QStringList, cells);
    QFETCH(QStringList, ascending);
    Grid grid;
    grid.setReadOnly(true);
    grid.setRowSelect(true);
    grid.setSortable(true, "dd/MM/yyyy");
    QVector<QStringList> rows;
    for (int i = 0; i < cells.size(); ++i)
        rows << QStringList{QString("k%1").arg(i), cells.at(i)};
    grid.setMaxCols(2);
    grid.setRows(rows);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    grid.setActiveRow(1);
    const QString activeKey = grid.cellText(1, 1);
    QHeaderView* header = grid.horizontalHeader();
    const QPoint second(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);

    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(columnTexts(grid, 2), ascending);
    QCOMPARE(grid.cellText(1, grid.activeRow()), activeKey); // the cursor stays on its row
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    QCOMPARE(columnTexts(grid, 2), descending);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

void tst_Grid::userMovesEmitLeaveCellFromTheCellLeft() {
    Grid grid;
    setUp(grid, 3, {"a", "b", "c"});
    QStringList events;
    connect(&grid, &Grid::leaveCell, &grid, [&](int col, int row, int newCol, int newRow) {
        events << QString("leave %1,%2 to %3,%4 active %5,%6")
                      .arg(col)
                      .arg(row)
                      .arg(newCol)
                      .arg(newRow)
                      .arg(grid.activeCol())
                      .arg(grid.activeRow());
    });
    connect(&grid, &Grid::cellChanged, &grid, [&](int col, int row) {
        events << QString("changed %1,%2 reads %3").arg(col).arg(row).arg(grid.cellText(col, row));
    });

    grid.setActiveCell(1, 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClick(&grid, Qt::Key_Right);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(grid, 1, 3));
    QCOMPARE(events, QStringList({"leave 1,1 to 1,2 active 1,1", "leave 1,2 to 2,2 active 1,2",
                                  "leave 2,2 to 1,3 active 2,2"}));
    QCOMPARE(grid.activeRow(), 3);

    // Return out of an edited cell: the new text is in the cell before the cell is left.
    events.clear();
    grid.edit(cell(grid, 1, 3));
    auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell(grid, 1, 3)));
    QVERIFY(editor);
    editor->setText("new");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the commit on Return is queued
    QCOMPARE(events, QStringList({"changed 1,3 reads new", "leave 1,3 to 2,3 active 1,3"}));

    // Tab out of an edited cell keeps the text and goes on to the next control, not the next cell.
    events.clear();
    QLineEdit after(grid.window());
    after.show();
    grid.edit(cell(grid, 2, 3));
    editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell(grid, 2, 3)));
    QVERIFY(editor);
    editor->setText("tabbed");
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(events, QStringList({"changed 2,3 reads tabbed"}));
    QCOMPARE(grid.activeCol(), 2);
    QVERIFY(!grid.isEditing());
}

void tst_Grid::programMovesEmitNoLeaveCell() {
    Grid grid;
    setUp(grid, 2, {"a", "b", "c", "d"});
    QSignalSpy left(&grid, &Grid::leaveCell);

    grid.setActiveRow(3);
    QCOMPARE(grid.activeRow(), 3);
    // The removed row is the active one: the cursor moves to a neighbour without leaving a cell that
    // is going away.
    QVERIFY(grid.deleteRowAt(3));
    QVERIFY(grid.activeRow() >= 1 && grid.activeRow() <= 3);
    grid.insertRowAt(1);
    grid.setRows({{"x"}, {"y"}});
    QCOMPARE(grid.activeRow(), 1);
    grid.setMaxRows(0);
    grid.setMaxRows(2);
    grid.setActiveCell(2, 2);
    QCOMPARE(grid.activeCol(), 2);
    grid.setActiveCell(3, 1); // no such column: nothing moves
    QCOMPARE(grid.activeCol(), 2);
    QCOMPARE(left.count(), 0);
}

void tst_Grid::gotFocusOnlyWhenFocusComesFromOutside() {
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* grid = new Grid(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(grid);
    grid->setMaxCols(2);
    grid->setMaxRows(2);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    QSignalSpy focused(grid, &Grid::gotFocus);

    grid->setFocus();
    QCOMPARE(focused.count(), 1);

    // Into the cell's editor and back is staying inside the grid.
    grid->edit(cell(*grid, 1, 1));
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell(*grid, 1, 1)));
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(focused.count(), 1);

    box->setFocus();
    grid->setFocus();
    QCOMPARE(focused.count(), 2);
}

void tst_Grid::bulkLoadSendsOneReset() {
    Grid grid;
    setUp(grid, 6, {"old"});
    QSignalSpy resets(grid.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(grid.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(grid.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy texts(grid.model(), &QAbstractItemModel::dataChanged);

    // The binder's way: empty, then append and write row by row.
    const int rows = 20000;
    grid.beginBulkLoad();
    grid.setMaxRows(0);
    for (int row = 1; row <= rows; ++row) {
        grid.appendRow();
        grid.setRow(row);
        for (int col = 1; col <= 6; ++col) {
            grid.setCol(col);
            grid.setText(QString("%1.%2").arg(row).arg(col));
        }
    }
    grid.endBulkLoad();
    QCOMPARE(resets.count(), 1);
    QCOMPARE(inserted.count() + removed.count() + texts.count(), 0);
    QCOMPARE(grid.maxRows(), rows);
    QCOMPARE(grid.cellText(1, 1), QString("1.1"));
    QCOMPARE(grid.cellText(6, rows), QString("20000.6"));
    QCOMPARE(grid.model()->index(12344, 3).data().toString(), QString("12345.4"));
    QCOMPARE(grid.activeRow(), 1);

    // Ready-made rows: extra texts dropped, missing ones empty.
    grid.setRows({{"1", "2", "3", "4", "5", "6", "7"}, {"only"}});
    QCOMPARE(resets.count(), 2);
    QCOMPARE(grid.maxRows(), 2);
    QCOMPARE(grid.maxCols(), 6);
    QCOMPARE(grid.cellText(6, 1), QString("6"));
    QCOMPARE(columnTexts(grid, 2), QStringList({"2", ""}));
    QCOMPARE(inserted.count() + removed.count() + texts.count(), 0);

    // After the load the grid notifies again.
    grid.appendRow();
    QCOMPARE(inserted.count(), 1);
}

void tst_Grid::fillReadsWhatTheProgramAsksFor() {
    Grid grid; // not shown: nothing goes on in the background
    grid.setMaxCols(2);
    grid.setBackgroundFill(true);
    const int rows = 20000;
    grid.fill(slowFill(grid, rows));
    QVERIFY(grid.isFilling()); // the first slice holds some of the rows
    const int first = grid.model()->rowCount();
    QVERIFY(first > 0 && first < rows);
    QCOMPARE(grid.activeRow(), 1);

    // A cell is read as far as its row; the row count reads the rest.
    QCOMPARE(grid.cellText(2, 15000), QString("30000"));
    QVERIFY(grid.model()->rowCount() >= 15000);
    QCOMPARE(grid.maxRows(), rows);
    QVERIFY(!grid.isFilling());
    QCOMPARE(grid.cellText(1, rows), QString("r20000"));
    QCOMPARE(grid.cellText(1, rows + 1), QString());

    // Emptying the grid abandons a fill and lets its source go at once; so does a new fill.
    bool released = false;
    grid.setMaxRows(0);
    grid.fill(slowFill(grid, rows, &released));
    QVERIFY(grid.isFilling());
    grid.setMaxRows(0);
    QVERIFY(released);
    QVERIFY(!grid.isFilling());
    QCOMPARE(grid.maxRows(), 0);
    released = false;
    grid.fill(slowFill(grid, rows, &released));
    grid.fill(slowFill(grid, 3));
    QVERIFY(released);
    QCOMPARE(columnTexts(grid, 1), QStringList({"r1", "r2", "r3"}));

    // A row inserted in the middle of a fill goes where it was asked, among all the rows.
    grid.setMaxRows(0);
    grid.fill(slowFill(grid, rows));
    QVERIFY(grid.insertRowAt(rows));
    QCOMPARE(grid.maxRows(), rows + 1);
    QCOMPARE(grid.cellText(1, rows + 1), QString("r20000"));
    QCOMPARE(grid.cellText(1, rows), QString());

    // Without background filling the whole source is read at once.
    Grid editor;
    editor.setMaxCols(2);
    editor.fill(slowFill(editor, 5000));
    QVERIFY(!editor.isFilling());
    QCOMPARE(editor.model()->rowCount(), 5000);
}

void tst_Grid::backgroundFillGoesOnWhileShown() {
    Grid grid;
    setUp(grid, 2, {});
    grid.setBackgroundFill(true);
    bool released = false;
    const int rows = 20000;
    grid.fill(slowFill(grid, rows, &released));
    QVERIFY(grid.isFilling());
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    const int first = grid.model()->rowCount();
    // The rest comes in between events, without the program asking.
    QTRY_VERIFY_WITH_TIMEOUT(grid.model()->rowCount() > first, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!grid.isFilling(), 20000);
    QCOMPARE(grid.model()->rowCount(), rows);
    QVERIFY(released);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(grid.cellText(2, rows), QString("40000"));

    // Hidden, the fill waits, and the cursor is back; shown again, it goes on.
    grid.setMaxRows(0);
    grid.fill(slowFill(grid, rows));
    grid.hide();
    QVERIFY(!QApplication::overrideCursor());
    const int waiting = grid.model()->rowCount();
    QTest::qWait(100);
    QCOMPARE(grid.model()->rowCount(), waiting);
    grid.show();
    QTRY_VERIFY_WITH_TIMEOUT(!grid.isFilling(), 20000);
    QCOMPARE(grid.model()->rowCount(), rows);
    QVERIFY(!QApplication::overrideCursor());
}

void tst_Grid::textsSurviveRewritesAndRemovals() {
    // Rewritten and removed texts leave garbage in the grid's buffer until it is compacted;
    // every text must read back as the program last wrote it, through any number of those.
    Grid grid;
    grid.setMaxCols(3);
    grid.setMaxRows(40);
    QVector<QStringList> expected(40, QStringList{QString(), QString(), QString()});
    QRandomGenerator random(20261213);
    const QString pieces[] = {QString("x"), QString("客戶"), QString("\U0001F600"), QString(" a b "),
                              QString()};
    for (int round = 0; round < 4000; ++round) {
        const int choice = random.bounded(10);
        if (choice == 0 && !expected.isEmpty()) {
            const int row = random.bounded(int(expected.size()));
            QVERIFY(grid.deleteRowAt(row + 1));
            expected.remove(row);
        } else if (choice == 1) {
            const int row = random.bounded(int(expected.size()) + 1);
            QVERIFY(grid.insertRowAt(row + 1));
            expected.insert(row, QStringList{QString(), QString(), QString()});
        } else if (!expected.isEmpty()) {
            const int row = random.bounded(int(expected.size()));
            const int col = random.bounded(3);
            QString text = QString::number(round);
            text += pieces[random.bounded(5)].repeated(random.bounded(300));
            grid.setCellText(col + 1, row + 1, text);
            expected[row][col] = text;
        }
    }
    grid.setMaxCols(2); // dropping a column is garbage too
    QCOMPARE(grid.maxRows(), int(expected.size()));
    for (int row = 0; row < expected.size(); ++row)
        for (int col = 0; col < 2; ++col)
            QCOMPARE(grid.cellText(col + 1, row + 1), expected[row][col]);
}

QTEST_MAIN(tst_Grid)
#include "tst_Grid.moc"
