// Undo and redo, the cell clipboard and the grid's menu of the rule-table editors, through the
// keys a user presses.
#include "gui/tables/grid_editing.h"
#include "gui/tables/rule_table_editor.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/rule_table_view.h"
#include "support/controls.h"
#include "support/table_windows.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// The name open_active gets for the window that most of these tests edit. Its grid 0 shows the
// Modbus_Read rows and its grid 1 the Modbus_Write rows.
const char* const kTcpWindow = "TFModbus_TCP_Master_Set_Access";

// Two filled rows to read and one to write; the other rows of each table stay empty, and some
// tests type or paste into them. The two read rows differ in most attributes, so a row that moved
// or was overwritten can be told by its values. The attributes stand in column order, which the
// clipboard tests rely on: Slave_ID, Type and Address of the first row copy as 1, Holding
// Register, 0.
const std::string kTcpDocument =
    R"(<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read>)"
    R"(<row IP_Address="10.0.0.1" Port="502" Slave_ID="1" Type="Holding Register" Address="0" NPoint="1" )"
    R"(PollTime="100" MaxError="0" Position="0" Bit="0" Swap="N" Swap_Word="N" Mnemonic="one"/>)"
    R"(<row IP_Address="10.0.0.2" Port="502" Slave_ID="2" Type="Coil Status" Address="8" NPoint="8" )"
    R"(PollTime="100" MaxError="0" Position="4" Bit="3" Swap="Y" Swap_Word="N" Mnemonic="two"/>)"
    R"(</Modbus_Read><Modbus_Write>)"
    R"(<row IP_Address="10.0.0.9" Port="502" Slave_ID="9" Type="Coil Status" Address="0" NPoint="1" )"
    R"(PollTime="0" OnChange="N" MaxError="0" Position="0" Bit="0" Swap="N" Swap_Word="N" Force_F16="N" )"
    R"(Mnemonic="w"/></Modbus_Write></EtherNetIP_to_Modbus_TCP_Master>)";

// Control is the default modifier, so a plain key such as Delete or Return has to pass
// Qt::NoModifier. Pending events are processed before returning, so a check right after the call
// sees what the key set off.
void key(QWidget* to, int code, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(to, static_cast<Qt::Key>(code), modifiers);
    QCoreApplication::processEvents();
}

// The cells from row, attribute to the right and down, selected as Shift and the arrows do.
void select(RuleTableView* view, int row, const char* attribute, int down, int right)
{
    view->setFocus();
    // An arrow away and back, as the hand does: the selection then starts at this cell.
    view->setCurrentIndex(index_of(view, row == 0 ? 1 : row - 1, attribute));
    // Row 0 has no row above it, so it is reached from row 1 with Up; any other row is reached
    // from the one before it with Down.
    key(view, row == 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    // down and right count the steps beyond the first cell, not the size of the block: 1 and 2
    // select two rows of three columns.
    for (int i = 0; i < down; ++i)
        key(view, Qt::Key_Down, Qt::ShiftModifier);
    for (int i = 0; i < right; ++i)
        key(view, Qt::Key_Right, Qt::ShiftModifier);
}

// The popup menu a right-click opens over the grid's current cell, handed to inspect and
// then closed with a key of its own.
void with_menu(RuleTableView* view, const std::function<void(QMenu*)>& use)
{
    bool seen = false;
    // Queued before the click, because a menu that runs its own event loop would keep the click
    // from returning until it is closed. The lambda refers to seen and use, so it has to run
    // before this function returns. The callback it hands the menu to must also close that menu,
    // by picking an entry or by calling close().
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = true;
        use(menu);
    });
    // Through the window, as the system hands a right-click over.
    QWidget* window = view->window();
    // visualRect is in the viewport's coordinates while the click goes to the native window, so
    // the cell's centre is mapped from one to the other.
    const QPoint at = view->viewport()->mapTo(window, view->visualRect(view->currentIndex()).center());
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    QCoreApplication::processEvents();
    QTest::qWait(0);
    QVERIFY2(seen, "no menu opened");
}

} // namespace

// Each test opens a FamilyProject of its own, so tables, history and prompts do not carry over
// between tests. The clipboard belongs to the whole application, so a test that checks it first
// fills it itself.
class TestGridEditing : public QObject
{
    Q_OBJECT
private slots:
    void everyEditIsOneStepThatTheKeysUndoAndRedo();
    void undoShowsTheChangeOnItsTabAndANewShowingForgetsIt();
    void copyPutsTheSelectedCellsAsTabSeparatedText();
    void pasteTakesASpreadsheetsBlockAsOneStep();
    void aRefusedPasteNamesEveryCellAndPastesNothing();
    void cutClearsTheCellsAndDeleteClearsWithoutCopying();
    void theMenuOffersTheEditsAndRowOperationsWithTheirKeys();
    void theRowKeysPressTheWindowsButtons();
};

// Runs each kind of edit through the same sequence: snapshot, edit, undo, a second undo, redo,
// undo, and redo by the other key. Whole tables are compared, so a change left behind in a cell or
// row other than the edited one fails too.
void TestGridEditing::everyEditIsOneStepThatTheKeysUndoAndRedo()
{
    const struct
    {
        const char* name;
        const char* window;
        // The project is passed along with the window because an edit may need an answer ready in
        // its prompt, as the deleted row does.
        std::function<void(FamilyProject&, TFRuleTableEditor*)> edit;
    } cases[] = {
        {"typed cell", kTcpWindow,
            [](FamilyProject&, TFRuleTableEditor* w) { type(w->grid(0), 1, "Slave_ID", QStringLiteral("77")); }},
        {"picked list item", kTcpWindow,
            [](FamilyProject&, TFRuleTableEditor* w) {
                choose(w->grid(0), 0, "Type", QStringLiteral("Input Register"));
            }},
        {"ticked box", kTcpWindow, [](FamilyProject&, TFRuleTableEditor* w) { click(w->grid(0), 0, "Swap_Word"); }},
        {"inserted row", kTcpWindow,
            [](FamilyProject&, TFRuleTableEditor* w) {
                w->grid(0)->go_to(0);
                press(w, "Btn_InsRow");
            }},
        {"deleted row", kTcpWindow,
            [](FamilyProject& f, TFRuleTableEditor* w) {
                // Deleting a row asks for confirmation, so the answer has to be waiting before the
                // button is pressed.
                f.prompt.answers = {true};
                w->grid(0)->go_to(0);
                press(w, "Btn_DelRow");
            }},
        {"pasted row", kTcpWindow,
            [](FamilyProject&, TFRuleTableEditor* w) {
                // Copies the second filled row over row 5, which is empty in the document, so the
                // paste is sure to change the table.
                w->grid(0)->go_to(1);
                press(w, "Btn_CopyRow");
                w->grid(0)->go_to(5);
                press(w, "Btn_PasteRow");
            }},
        {"select all", "TFReStart_Devices", [](FamilyProject&, TFRuleTableEditor* w) { press(w, "Btn_SelectAll"); }},
        {"imported rows", kTcpWindow,
            [](FamilyProject&, TFRuleTableEditor* w) {
                // A copy of the table is changed and then handed over whole. The row is deleted
                // first, so index 3 counts in the table that has already moved up by one.
                RuleTable rows = w->tables()[0];
                rows.Delete_Row(0);
                rows.set_cell(3, 0, "10.0.0.4");
                QVERIFY(w->model(0)->replace_rows(rows));
            }},
    };
    for (const auto& c : cases) {
        // A new project for each case starts with an empty history, which the second undo below
        // depends on.
        FamilyProject f;
        f.write("MB_TCP_Master.xml", kTcpDocument);
        auto* w = f.open_active(c.window);
        const std::vector<RuleTable> before = w->tables();
        c.edit(f, w);
        const std::vector<RuleTable> after = w->tables();
        // An edit that changed nothing would pass the undo and redo checks below without testing
        // them, so the change itself is checked first.
        QVERIFY2(after != before, c.name);
        QWidget* grid = w->grid(0);

        // One undo has to bring back everything; an edit recorded as several steps would be only
        // partly undone here.
        key(grid, Qt::Key_Z);
        QVERIFY2(w->tables() == before, c.name);
        key(grid, Qt::Key_Z); // nothing more to undo
        QVERIFY2(w->tables() == before, c.name);
        // Redo still works after the undo that had nothing to do, so that idle key press must not
        // drop the undone step.
        key(grid, Qt::Key_Y);
        QVERIFY2(w->tables() == after, c.name);
        key(grid, Qt::Key_Z);
        // Ctrl+Shift+Z is the second key for redo and must lead to the same tables as Ctrl+Y.
        key(grid, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY2(w->tables() == after, c.name);
        // Checks that the model hands out the restored text as well. The model has one column in
        // front of the table's own, so its column 1 is column 0 of the table.
        QVERIFY2(w->model(0)->index(0, 1).data(Qt::EditRole).toString() == QString::fromStdString(after[0].cell(0, 0)),
            c.name);
    }
}

// The edit is made on the second tab and undone from the first, to show that the history belongs
// to the window and not to a single grid.
void TestGridEditing::undoShowsTheChangeOnItsTabAndANewShowingForgetsIt()
{
    FamilyProject f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open_active(kTcpWindow);
    auto* pages = control<QTabWidget>(w, "PageControl1");
    pages->setCurrentIndex(1);
    type(w->grid(1), 0, "Mnemonic", QStringLiteral("changed"));
    pages->setCurrentIndex(0);
    w->grid(0)->setFocus();

    key(w->grid(0), Qt::Key_Z);
    QCOMPARE(pages->currentIndex(), 1);
    QCOMPARE(cell(w, 1, 0, "Mnemonic"), QStringLiteral("w"));
    QCOMPARE(w->grid(1)->currentIndex(), index_of(w->grid(1), 0, "Mnemonic"));

    // The change is redone before hiding so that the history holds a step that can be undone.
    // Otherwise can_undo() would be false below even if the history outlived the new showing.
    key(w->grid(1), Qt::Key_Y);
    w->hide();
    w = f.open_active(kTcpWindow);
    QVERIFY(!w->editing()->history().can_undo());
    key(w->grid(0), Qt::Key_Z);
    QCOMPARE(cell(w, 1, 0, "Mnemonic"), QStringLiteral("w")); // the document, as loaded again
}

void TestGridEditing::copyPutsTheSelectedCellsAsTabSeparatedText()
{
    FamilyProject f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open_active(kTcpWindow);
    auto* read = w->grid(0);

    select(read, 0, "Slave_ID", 1, 2);
    key(read, Qt::Key_C);
    // Tabs separate the cells and a carriage return with line feed ends each row, the last one
    // included.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\tHolding Register\t0\r\n2\tCoil Status\t8\r\n"));

    // Only the current cell, with nothing selected; a check box as its letter.
    read->selectionModel()->clearSelection();
    read->setCurrentIndex(index_of(read, 1, "Swap"));
    // setCurrentIndex selects the cell it moves to, so the selection is cleared once more. The
    // cell stays current, and that alone decides what is copied.
    read->selectionModel()->clearSelection();
    key(read, Qt::Key_C);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Y\r\n"));

    // A row the filter hides is left out, of the copy and of the clearing alike.
    read->setRowHidden(1, true);
    // Row 2 is empty in the document; it gets a text so that its part in the copy and in the
    // clearing can be seen.
    type(read, 2, "Mnemonic", QStringLiteral("three"));
    select(read, 0, "Mnemonic", 1, 0); // Shift+Down passes over the hidden row
    key(read, Qt::Key_X);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\r\nthree\r\n"));
    // The hidden row lies between the two cut ones and keeps its text.
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QStringLiteral("two"));
    QCOMPARE(cell(w, 0, 2, "Mnemonic"), QString());
}

void TestGridEditing::pasteTakesASpreadsheetsBlockAsOneStep()
{
    FamilyProject f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open_active(kTcpWindow);
    auto* read = w->grid(0);
    const std::vector<RuleTable> before = w->tables();

    // As a spreadsheet copies three rows of four cells: a line break after each, a truth value,
    // a type in its own letter case.
    QGuiApplication::clipboard()->setText(QStringLiteral(
        "10.0.0.5\t502\t5\tinput register\r\n10.0.0.6\t503\t6\tCOIL STATUS\r\n\"10.0.0.7\"\t504\t7\tInput Status\r\n"));
    read->setFocus();
    // The current cell is the top left corner of the paste: three lines of four cells land in rows
    // 1 to 3, from IP_Address to Type.
    read->setCurrentIndex(index_of(read, 1, "IP_Address"));
    key(read, Qt::Key_V);
    QVERIFY(f.prompt.shown.empty());
    QCOMPARE(cell(w, 0, 0, "IP_Address"), QStringLiteral("10.0.0.1"));
    QCOMPARE(cell(w, 0, 1, "IP_Address"), QStringLiteral("10.0.0.5"));
    // The item is matched whatever its letter case and stored in the column's own spelling.
    QCOMPARE(cell(w, 0, 1, "Type"), QStringLiteral("Input Register"));
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QStringLiteral("two")); // right of the block
    QCOMPARE(cell(w, 0, 2, "Type"), QStringLiteral("Coil Status"));
    // The quotes around this address in the clipboard text are not part of the value.
    QCOMPARE(cell(w, 0, 3, "IP_Address"), QStringLiteral("10.0.0.7"));
    QCOMPARE(cell(w, 0, 3, "Port"), QStringLiteral("504"));
    // The pasted cells stay selected.
    QCOMPARE(read->selectionModel()->selectedIndexes().size(), 12);

    // All twelve cells come back with one undo, including those of rows 2 and 3, which were empty.
    key(read, Qt::Key_Z);
    QVERIFY(w->tables() == before);

    // One cell over a selection fills it.
    QGuiApplication::clipboard()->setText(QStringLiteral("Y"));
    // Selects Swap and Swap_Word in rows 0 and 1. Three of these four cells hold N beforehand, so
    // a paste into the first cell alone would fail the loop below.
    select(read, 0, "Swap", 1, 1);
    key(read, Qt::Key_V);
    for (const int row : {0, 1})
        for (const char* attribute : {"Swap", "Swap_Word"})
            QCOMPARE(cell(w, 0, row, attribute), QStringLiteral("Y"));

    // A block copied in this window goes back in unchanged, in another row.
    select(read, 0, "IP_Address", 0, 12);
    // Twelve steps to the right of IP_Address reach Mnemonic, so all thirteen columns of the row
    // are copied, list items and check boxes among them.
    key(read, Qt::Key_C);
    read->setCurrentIndex(index_of(read, 4, "IP_Address"));
    // With no selection left, the paste starts at the current cell of the empty row 4.
    read->selectionModel()->clearSelection();
    key(read, Qt::Key_V);
    QCOMPARE(w->tables()[0].row_texts(4), w->tables()[0].row_texts(0));
}

void TestGridEditing::aRefusedPasteNamesEveryCellAndPastesNothing()
{
    FamilyProject f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open_active(kTcpWindow);
    auto* read = w->grid(0);
    const std::vector<RuleTable> before = w->tables();

    // Rows here count from 0 while the messages count from 1, so row 511 is reported as row 512.
    // In the first case only the second line is valid, and both bad cells must be named. The
    // second and third cases run past the last column and the last row, and only the size of the
    // block is reported. The last two offer a check box and a list values they do not have.
    const struct
    {
        const char* block;
        int row;
        const char* attribute;
        std::string message;
    } cases[] = {
        {"5\tHolding\r\n6\tInput Register\r\n7\tCoil\r\n", 0, "Slave_ID",
            "e: Nothing was pasted, as the clipboard holds what these cells cannot take:\n"
            "Row 1, Type: \"Holding\" is not one of the column's items.\n"
            "Row 3, Type: \"Coil\" is not one of the column's items."},
        {"x\tmaybe", 0, "Mnemonic",
            "e: Nothing was pasted, as the clipboard holds what these cells cannot take:\n"
            "The block of 1 rows and 2 columns does not fit from row 1, Mnemonic: the table has 512 rows and ends with Mnemonic."},
        {"1\r\n2\r\n", 511, "Swap",
            "e: Nothing was pasted, as the clipboard holds what these cells cannot take:\n"
            "The block of 2 rows and 1 columns does not fit from row 512, Swap: the table has 512 rows and ends with Mnemonic."},
        {"maybe", 0, "Swap",
            "e: Nothing was pasted, as the clipboard holds what these cells cannot take:\n"
            "Row 1, Swap: \"maybe\" is neither Y (ticked) nor N (not ticked)."},
        {"600", 0, "Position",
            "e: Nothing was pasted, as the clipboard holds what these cells cannot take:\n"
            "Row 1, Position: \"600\" is not one of the column's items."},
    };
    // The cases share one window, because a refused paste must leave the tables as they were for
    // the next one.
    for (const auto& c : cases) {
        // Cleared for each case, so the comparison also proves that a refusal shows exactly one
        // message.
        f.prompt.shown.clear();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.block));
        read->setFocus();
        read->setCurrentIndex(index_of(read, c.row, c.attribute));
        key(read, Qt::Key_V);
        QCOMPARE(texts(f.prompt), std::vector<std::string>{c.message});
        QVERIFY(w->tables() == before);
    }
    // Five refused pastes have left no step behind; an empty step would make Ctrl+Z seem to do
    // nothing.
    QVERIFY(!w->editing()->history().can_undo());
}

void TestGridEditing::cutClearsTheCellsAndDeleteClearsWithoutCopying()
{
    FamilyProject f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open_active(kTcpWindow);
    auto* read = w->grid(0);
    const std::vector<RuleTable> before = w->tables();

    select(read, 0, "Mnemonic", 1, 0);
    key(read, Qt::Key_X);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\r\ntwo\r\n"));
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QString());
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QString());
    // Both cleared cells return with a single undo.
    key(read, Qt::Key_Z);
    QVERIFY(w->tables() == before);

    // Covers Port and Slave_ID of the second row; IP_Address, just left of them, must keep its
    // value.
    select(read, 1, "Port", 0, 1);
    key(read, Qt::Key_Delete, Qt::NoModifier);
    QCOMPARE(cell(w, 0, 1, "Port"), QString());
    QCOMPARE(cell(w, 0, 1, "Slave_ID"), QString());
    QCOMPARE(cell(w, 0, 1, "IP_Address"), QStringLiteral("10.0.0.2"));
    // Still the text from the cut above: neither the undo nor Delete has touched the clipboard.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\r\ntwo\r\n"));

    // An open line editor keeps Delete and the clipboard keys for its own text.
    read->setCurrentIndex(index_of(read, 0, "Mnemonic"));
    read->edit(read->currentIndex());
    auto* line = qobject_cast<QLineEdit*>(read->indexWidget(read->currentIndex()));
    QVERIFY(line);
    // Puts the cursor before the first letter with nothing selected, so Delete turns "one" into
    // "ne". Had the grid taken the key, the cell would be empty.
    line->setCursorPosition(0);
    key(line, Qt::Key_Delete, Qt::NoModifier);
    // Return commits the editor's text to the model, where the check reads it.
    key(line, Qt::Key_Return, Qt::NoModifier);
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("ne"));
}

void TestGridEditing::theMenuOffersTheEditsAndRowOperationsWithTheirKeys()
{
    FamilyProject f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open_active(kTcpWindow);
    auto* read = w->grid(0);
    read->setFocus();
    read->setCurrentIndex(index_of(read, 0, "Mnemonic"));

    // Nothing has been edited yet, so Undo and Redo are listed but switched off. The entries are
    // compared as one list, which fixes their order, separators and keys as well as their texts.
    with_menu(read, [](QMenu* menu) {
        QStringList entries;
        for (const QAction* a : menu->actions())
            entries << (a->isSeparator() ? QStringLiteral("-")
                                         : a->text() + (a->isEnabled() ? "" : " (off)") + " "
                        + a->shortcut().toString(QKeySequence::PortableText));
        QCOMPARE(entries,
            (QStringList{"&Undo (off) Ctrl+Z", "&Redo (off) Ctrl+Y", "-", "Cu&t Ctrl+X", "&Copy Ctrl+C",
                "&Paste Ctrl+V", "C&lear Cells Del", "-", "Delete Row Ctrl+-", "Insert Row Ctrl++",
                "Copy Row Ctrl+Shift+C", "Paste Row Ctrl+Shift+V"}));
        // Its own key picks an entry.
        QTest::keyClick(menu, Qt::Key_L);
    });
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QString());

    // The first entry is Undo, now enabled because clearing the cell was recorded as a step.
    with_menu(read, [](QMenu* menu) {
        QVERIFY(menu->actions().front()->isEnabled());
        QTest::keyClick(menu, Qt::Key_U);
    });
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("one"));

    // A window without the row copy offers only the rows it has.
    auto* access = f.open_active("TFSetAccess");
    access->grid(0)->setFocus();
    // Only entries with "Row" in their text are collected, so the editing entries do not matter
    // here. This callback picks nothing and therefore closes the menu itself.
    with_menu(access->grid(0), [](QMenu* menu) {
        QStringList rows;
        for (const QAction* a : menu->actions())
            if (a->text().contains(QLatin1String("Row")))
                rows << a->text();
        QCOMPARE(rows, (QStringList{"Delete Row", "Insert Row"}));
        menu->close();
    });
}

// Follows the mnemonics through the keys: inserting at row 0 gives empty, one, two; copying row 1
// over row 0 gives one, one, two; deleting row 0 gives one, two.
void TestGridEditing::theRowKeysPressTheWindowsButtons()
{
    FamilyProject f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open_active(kTcpWindow);
    auto* read = w->grid(0);
    read->setFocus();
    read->go_to(0);

    key(read, Qt::Key_Plus);
    QCOMPARE(cell(w, 0, 0, "IP_Address"), QString());
    QCOMPARE(cell(w, 0, 1, "IP_Address"), QStringLiteral("10.0.0.1"));
    read->go_to(1);
    key(read, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    read->go_to(0);
    key(read, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("one"));
    // The deletion asks first, and its question counts rows from 1.
    f.prompt.answers = {true};
    key(read, Qt::Key_Minus);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"q: Are you sure to delete the Row number 1"});
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("one"));
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QStringLiteral("two"));
    // The insertion, the paste and the deletion are one step each; copying a row changes nothing
    // and adds none.
    QCOMPARE(w->editing()->history().steps(), 3u);

    // After a click on a button the window still takes back what it did.
    press(w, "Btn_InsRow");
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QString());
    auto* button = control<QPushButton>(w, "Btn_InsRow");
    // The focus leaves the grid, so undo has to be reached through the window.
    button->setFocus();
    key(button, Qt::Key_Z);
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("one"));
    // The cell keys stay the grid's: Delete on a button clears nothing.
    key(button, Qt::Key_Delete, Qt::NoModifier);
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("one"));
}

// Provides the QApplication that the widgets need. The moc file is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGridEditing)
#include "tst_grid_editing.moc"
