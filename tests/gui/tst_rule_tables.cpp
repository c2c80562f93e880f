// The rule-table editors through their real grids: the model, the delegate, the row buttons,
// the check on OK and the document it writes.
#include "core/tables/mb_tcp_master.h"
#include "core/tables/set_access.h"
#include "gui/app/UTrelmareFirmWare.h"
#include "gui/tables/rule_table_editor.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/rule_table_view.h"
#include "support/controls.h"
#include "support/table_windows.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// The name under which the fixture finds this editor. The tests that open it work on
// Set_Access.xml, where Slave_ID is the key column that decides how far a table reaches.
const char* const kSetAccessWindow = "TFSetAccess";
// The second editor, kept in MB_TCP_Master.xml. Its key column is IP_Address, so the same rules on
// missing keys are met here with another attribute.
const char* const kTcpWindow = "TFModbus_TCP_Master_Set_Access";

using Fixture = FamilyProject;

// The index t is the one w->tables() and the tab pages use too: 0 is the read table, 1 the write
// table. A test that mixes these three ways of reaching a table relies on that shared order.
RuleTableView* grid(TFRuleTableEditor* w, int t)
{
    return w->grid(t);
}

// Sets the named cells of row as an edit of the grid would.
void set_cells(RuleTableView* view, int row, const std::vector<std::pair<const char*, const char*>>& cells)
{
    // Values go through the model's setData, so the views hear of the change. A refusal stops the
    // whole run with qFatal, because a QVERIFY in a helper would return from the helper alone and
    // let the test go on with a half-filled row.
    for (const auto& [attribute, value] : cells)
        if (!view->model()->setData(index_of(view, row, attribute), QString::fromUtf8(value)))
            qFatal("%s refused %s", attribute, value);
}

// Each key to whatever holds the focus, as a keyboard sends it.
void keys(const QString& typed)
{
    // The focus is looked up again for each character, since the first one may open a cell editor
    // that takes it. With "45" typed on a grid cell, the 4 goes to the grid and the 5 to the
    // editor it opened. Something in an active window must hold the focus beforehand.
    for (const QChar ch : typed)
        QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
}

// Single keys with modifiers go through here. Events are run afterwards, so that an editor closing
// or the focus moving through a queued call is finished before the next key looks for its target.
void key(int code, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(code), modifiers);
    QCoreApplication::processEvents();
}

// With no widget in focus the result is an empty string, so a comparison fails with a readable
// name instead of the test crashing on a null pointer.
QString focus_name()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// The tests tell the sample rows apart by Mnemonic: "one" and "two" on the read table, "w" on the
// write table. After rows are inserted, deleted or pasted, that text shows which row ended up
// where.
const std::string kTcpRead1 = R"(<row IP_Address="10.0.0.1" Port="502" Slave_ID="1" Type="Holding Register" )"
                              R"(Address="0" NPoint="1" PollTime="100" MaxError="0" Position="0" Bit="0" )"
                              R"(Swap="N" Swap_Word="N" Mnemonic="one"/>)";
const std::string kTcpRead2 = R"(<row IP_Address="10.0.0.2" Port="502" Slave_ID="2" Type="Coil Status" )"
                              R"(Address="8" NPoint="8" PollTime="100" MaxError="0" Position="4" Bit="3" )"
                              R"(Swap="Y" Swap_Word="N" Mnemonic="two"/>)";
// A write row carries OnChange and Force_F16 in addition to the attributes of a read row, which is
// one reason why the two tables differ in their columns.
const std::string kTcpWrite1 = R"(<row IP_Address="10.0.0.9" Port="502" Slave_ID="9" Type="Coil Status" )"
                               R"(Address="0" NPoint="1" PollTime="0" OnChange="N" MaxError="0" Position="0" )"
                               R"(Bit="0" Swap="N" Swap_Word="N" Force_F16="N" Mnemonic="w"/>)";
// Two read rows and one write row, all complete, so the editor loads them without a message. The
// cancel test also compares the file with this very text to prove that nothing was written.
const std::string kTcpDocument = "<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read>" + kTcpRead1 + kTcpRead2
    + "</Modbus_Read><Modbus_Write>" + kTcpWrite1 + "</Modbus_Write></EtherNetIP_to_Modbus_TCP_Master>";

} // namespace

// Apart from the first test, which drives a bare model, the tests open an editor through a fixture
// of their own, act on its grid and buttons, and then compare three things: the cells, the prompts
// recorded in f.prompt and the file in the project. Answers to questions must be queued in
// f.prompt.answers before the press that raises them. Row numbers in messages start at 1, while
// the indices in the code start at 0.
class TestRuleTables : public QObject
{
    Q_OBJECT
private slots:
    void modelServesTheGridAndPassesTheModelTester();
    void editorsBuildWhenFirstShownAndKeepTheTextsOfTheirCreation();
    void setAccessEditsThroughTheDelegateAndSavesTheExactDocument();
    void typingIntoACellStartsItsEditor();
    void insertAndDeleteAskWithTheRowNumber();
    void pasteOutcomesInTheTcpEditor();
    void okWithAFailingRowShowsItsMessageAndWritesNothing();
    void loadIssuesAreShownWhenTheWindowOpens();
    void aFailedWriteShowsWhyAndKeepsTheEntries();
    void enterAndTitleDoubleClickFollowTheSettings();
    void cancelAsksBeforeDroppingChangesAndTheNextShowingStartsAfresh();
    // Qt Test pairs this slot with the next by the _data suffix: it runs first, and the test is
    // then called once for each row added here. Renaming one without the other breaks the pair.
    void listCellsTakeEveryKeyTyped_data();
    void listCellsTakeEveryKeyTyped();
    void aPickFromTheOpenedListEndsTheEdit();
    void ctrlTabLeavesTheGridAndCtrlReturnPressesOk();
    void aRefusedOkPutsTheFocusOnTheFailingCell();
    void okAsksBeforeLeavingOutRowsAfterAnEmptyKey();
};

// The write table is chosen because it has two check-box columns that the read table lacks,
// OnChange and Force_F16. The model tester is attached before the first edit, so it watches each
// signal sent below and reports a broken model rule as a failure of this test.
void TestRuleTables::modelServesTheGridAndPassesTheModelTester()
{
    const TableDesc& desc = mb_tcp_master::document().tables[mb_tcp_master::Write];
    RuleTable table(desc);
    RuleTableModel model(table);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    QCOMPARE(model.rowCount(), 512);
    // The 15 attributes of a write row and the row number in front of them make 16. An attribute's
    // column in the model is therefore one higher than its index in the table.
    QCOMPARE(model.columnCount(), 16);
    const auto at = [&](int row, const char* attribute) {
        return model.index(row, RuleTableModel::model_column(desc.column_of(attribute)));
    };
    // Column 0 numbers the rows and cannot be edited.
    QCOMPARE(model.index(4, 0).data().toInt(), 5);
    // The number is derived from the row's position, so index 4 reads 5, and an edit of it would
    // have nowhere to go.
    QVERIFY(!(model.flags(model.index(4, 0)) & Qt::ItemIsEditable));
    QVERIFY(model.setData(at(0, "IP_Address"), QStringLiteral("10.0.0.1")));
    // The table itself has no number column: IP_Address is cell 0 of the row here, though it
    // stands in column 1 of the model.
    QCOMPARE(table.cell(0, 0), std::string("10.0.0.1"));
    // A check box: its tick as the state, "Y"/"N" as the text, nothing drawn as text.
    QVERIFY(model.setData(at(0, "OnChange"), int(Qt::Checked), Qt::CheckStateRole));
    QCOMPARE(at(0, "OnChange").data(Qt::EditRole).toString(), QStringLiteral("Y"));
    QVERIFY(!at(0, "OnChange").data(Qt::DisplayRole).isValid());
    // This box has not been touched and still counts as unchecked. A text column must answer with
    // an invalid value instead, because a view draws a check box wherever it gets a valid check
    // state.
    QCOMPARE(at(0, "Force_F16").data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(!at(0, "Mnemonic").data(Qt::CheckStateRole).isValid());
    // Tints group the fields.
    QCOMPARE(at(0, "Slave_ID").data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xE0, 0xFA, 0xFE));
    QCOMPARE(at(0, "PollTime").data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xA8, 0xFF, 0xA8));
    QCOMPARE(at(0, "Position").data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFC, 0xD6, 0xF4));
    QCOMPARE(at(0, "Swap_Word").data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0xFF, 0xA8));
    QCOMPARE(at(0, "Force_F16").data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xD5, 0xD5, 0xFF));
    QCOMPARE(at(0, "Mnemonic").data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::white));
    // The lists: fixed items, and "0" .. bound - 1 once the bound is known.
    QCOMPARE(at(0, "Type").data(RuleTableModel::ListItemsRole).toStringList(),
        (QStringList{"Coil Status", "Holding Register"}));
    // Before the bound is known the list is empty. A bound of 4 then gives "0" to "3", so the
    // bound itself is not a position that can be chosen.
    QVERIFY(at(0, "Position").data(RuleTableModel::ListItemsRole).toStringList().isEmpty());
    model.set_bound(4);
    QCOMPARE(at(0, "Position").data(RuleTableModel::ListItemsRole).toStringList(), (QStringList{"0", "1", "2", "3"}));
    // The first list holds the titles and the second the tool tips, matched by column. The empty
    // tool tip of column 0 comes back as an invalid value, so that no empty tip pops up.
    model.set_headers({"N", "Slave IP Address"}, {QString(), "the slave's address"});
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Slave IP Address"));
    QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), QStringLiteral("the slave's address"));
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // The row operations of the core, seen by the views.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The row count stays at 512, so an insertion is a shift of contents: row 0 moves to row 1,
    // and the views learn of it through a single dataChanged. Deleting row 0 then brings the
    // address back to where it was.
    QVERIFY(model.Insert_Row(0));
    QCOMPARE(table.cell(1, 0), std::string("10.0.0.1"));
    QCOMPARE(changed.count(), 1);
    QVERIFY(model.Delete_Row(0));
    QCOMPARE(table.cell(0, 0), std::string("10.0.0.1"));
    // Valid rows are 0 to 511, so 512 is the first index past the end and has to be refused.
    QVERIFY(!model.Delete_Row(512));
    table.clear();
    // The table was cleared behind the model's back, which sends no signal. The reload is what
    // tells the views that their contents are out of date.
    model.reload();
    QCOMPARE(at(0, "IP_Address").data().toString(), QString());
}

// Two moments matter here: the texts on the controls are those of the editors' creation, while the
// text of a message is looked up when it is shown. The order of the steps is essential, as the
// language has to change after the creation and before the first showing.
void TestRuleTables::editorsBuildWhenFirstShownAndKeepTheTextsOfTheirCreation()
{
    Fixture f;
    for (const char* name : {kSetAccessWindow, kTcpWindow}) {
        QVERIFY2(!f.editor(name)->built(), name);
        QVERIFY2(!f.editor(name)->findChild<QTableView*>(), name);
    }
    // Another language after their creation: Change_Language leaves both editors alone.
    f.home.write("LANGUAGE/Test.lng",
        "\xEF\xBB\xBFSTR600 = Accessi Modbus\r\nSTR606 = Lettura\r\nSTR609 = ID Slave\r\n"
        "STR650 = \u00B6Cancellare la riga \u00B6\r\nSTR1300 = Accessi TCP\r\n"
        "STR1302 = Conferma\r\n");
    // From here on the program speaks the new language, so an English title further down proves
    // that the editor held on to its old text and not that the language failed to load.
    QCOMPARE(f.app.preview_language("Test"), std::string("Test"));
    f.main->Change_Language();

    auto* w = f.open(kSetAccessWindow);
    QVERIFY(w->built());
    QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus Access"));
    auto* pages = control<QTabWidget>(w, "PageControl1");
    QCOMPARE(pages->tabText(0), QStringLiteral("Modbus Read"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Modbus Write"));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TS_Modbus_Read"));
    QCOMPARE(grid(w, 0)->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Slave ID"));
    QCOMPARE(grid(w, 0)->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N"));
    QCOMPARE(control<QPushButton>(w, "Btn_DelRow")->text(), QStringLiteral("Delete Row"));
    QCOMPARE(w->size(), QSize(900, 337));
    QCOMPARE(grid(w, 0)->columnWidth(2), 115);
    QCOMPARE(grid(w, 1)->columnWidth(11), 75);
    // A message is read at the moment it is shown.
    f.prompt.answers = {false};
    // The fresh grid stands on its first row, hence the 1 in the question. The queued answer is
    // No, so nothing is deleted.
    press(w, "Btn_DelRow");
    // The pilcrows of the language file do not reach the message, but the blank before the second
    // one does. They mark the ends of a text whose outer blanks count; without that blank the row
    // number would stick to the word before it.
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"q: Cancellare la riga 1"}));
    w->hide();

    w = f.open(kTcpWindow);
    QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus TCP Master Access"));
    QCOMPARE(control<QPushButton>(w, "Btn_OK")->text(), QStringLiteral("OK"));
    QCOMPARE(control<QPushButton>(w, "Btn_CopyRow")->text(), QStringLiteral("Copy Row"));
    QCOMPARE(control<QPushButton>(w, "Btn_PasteRow")->geometry(), QRect(606, 6, 110, 28));
    QCOMPARE(w->size(), QSize(1100, 337));
    // A language set again on the window itself (as Change_Language would) reaches its controls.
    w->Set_Lang();
    QCOMPARE(w->windowTitle(), QStringLiteral("Accessi TCP"));
    QCOMPARE(control<QPushButton>(w, "Btn_OK")->text(), QStringLiteral("Conferma"));
    // Test.lng brings no text for this button, so it stays English while its neighbours change.
    QCOMPARE(control<QPushButton>(w, "Btn_CopyRow")->text(), QStringLiteral("Copy Row"));
}

// Fills one row by mouse and keyboard, adds a second row that must be dropped, and compares the
// saved file character by character. Any change in the order of attributes, the escaping or the
// spacing of the output shows up here.
void TestRuleTables::setAccessEditsThroughTheDelegateAndSavesTheExactDocument()
{
    Fixture f;
    auto* w = f.open(kSetAccessWindow);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    auto* read = grid(w, 0);
    type(read, 0, "Slave_ID", "1");
    // Besides picking an item, choose returns the list that the editor offered, so that the one
    // call checks both the contents of the list and the choice.
    QCOMPARE(choose(read, 0, "Type", "Holding Register"),
        (QStringList{"Coil Status", "Input Status", "Holding Register", "Input Register"}));
    type(read, 0, "Address", "0");
    type(read, 0, "NPoint", "2");
    type(read, 0, "PollTime", "100");
    type(read, 0, "MaxError", "3");
    // Without a communication document the read table's positions lie below 500 input bytes.
    const QStringList positions = choose(read, 0, "Position", "4");
    // A limit of 500 bytes gives the positions 0 to 499. The Bit list below has 8 entries, one for
    // each bit of the byte that Position names.
    QCOMPARE(positions.size(), 500);
    QCOMPARE(positions.last(), QStringLiteral("499"));
    QCOMPARE(choose(read, 0, "Bit", "0").size(), 8);
    // The first click turns the empty cell into "Y". The two clicks further down go to "N" and
    // back, so the second comparison would fail if either of them were lost or counted twice.
    click(read, 0, "Swap");
    // The text holds the characters that XML treats specially. In the saved file <, & and the
    // quotation marks are escaped while > stays as it is, which XML allows inside an attribute
    // value.
    type(read, 0, "Mnemonic", "Pump <1> & \"2\"");
    QCOMPARE(cell(w, 0, 0, "Swap"), QStringLiteral("Y"));
    click(read, 0, "Swap");
    click(read, 0, "Swap");
    QCOMPARE(cell(w, 0, 0, "Swap"), QStringLiteral("Y"));

    // A list cell whose text the list lacks keeps it unless an item is chosen.
    type(read, 1, "Slave_ID", "2");
    // The text is put straight into the table, since the list would not offer this spelling. It
    // differs from "Coil Status" in case alone, which is enough for the list to open with nothing
    // selected.
    w->tables()[0].set_cell(1, 1, "coil status");
    const QModelIndex type_cell = index_of(read, 1, "Type");
    read->edit(type_cell);
    auto* list = qobject_cast<QComboBox*>(read->indexWidget(type_cell));
    QVERIFY(list);
    QCOMPARE(list->currentIndex(), -1);
    // Return with nothing selected must not store an empty text or the first item, or opening a
    // cell to look at it would alter a document.
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(cell(w, 0, 1, "Type"), QStringLiteral("coil status"));
    // The key is emptied but the Type stays, so row 2 still holds something that saving would
    // drop. That leftover is what raises the question below.
    type(read, 1, "Slave_ID", "");

    // Row 2 kept its Type: saving without it is asked first.
    f.prompt.answers = {true};
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row 2 has no Slave_ID, so the table ends there: rows 2 to 2 "
                                  "will not be saved. Save anyway?"}));
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    // The second row is absent and the unused write table appears as an empty element. The
    // attributes follow the order of the table's columns.
    QCOMPARE(f.read("Set_Access.xml"),
        QStringLiteral(
            R"(<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID="1" Type="Holding Register" Address="0" )"
            R"(NPoint="2" PollTime="100" MaxError="3" Position="4" Bit="0" Swap="Y" )"
            R"(Mnemonic="Pump &lt;1> &amp; &quot;2&quot;"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>)"));

    // Opened again, the grid shows what was saved.
    w = f.open(kSetAccessWindow);
    QCOMPARE(grid(w, 0)->model()->data(index_of(grid(w, 0), 0, "Position")).toString(), QStringLiteral("4"));
    QCOMPARE(grid(w, 0)->model()->data(index_of(grid(w, 0), 0, "Swap"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// Covers what the keyboard does on a cell that is current but not yet open: a character starts the
// editor, Return neither moves nor presses a button, and the space bar ticks a box.
void TestRuleTables::typingIntoACellStartsItsEditor()
{
    Fixture f;
    auto* w = f.open(kTcpWindow);
    w->activateWindow();
    // QApplication::focusWidget() answers for the active window, so the test has to wait until the
    // window system has activated this one; otherwise the lookup after the first key could return
    // null.
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* read = grid(w, 0);
    read->setFocus();
    read->setCurrentIndex(index_of(read, 0, "IP_Address"));
    QTest::keyClick(read, '1');
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor));
    QTest::keyClicks(editor, "0.0.0.7");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(cell(w, 0, 0, "IP_Address"), QStringLiteral("10.0.0.7"));
    // Enter with the setting off leaves the cell where it is and presses no button.
    QCOMPARE(read->currentIndex(), index_of(read, 0, "IP_Address"));
    QVERIFY(w->isVisible());
    // In a dialog an unhandled Return presses the default button. Sent to the grid with no editor
    // open, it must stop there, or the window would save and close.
    QTest::keyClick(read, Qt::Key_Return);
    QVERIFY(w->isVisible());
    QCOMPARE(read->currentIndex(), index_of(read, 0, "IP_Address"));
    // The space bar ticks a check-box cell.
    read->setCurrentIndex(index_of(read, 0, "Swap_Word"));
    QTest::keyClick(read, Qt::Key_Space);
    QCOMPARE(cell(w, 0, 0, "Swap_Word"), QStringLiteral("Y"));
}

void TestRuleTables::insertAndDeleteAskWithTheRowNumber()
{
    Fixture f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open(kTcpWindow);
    auto* read = grid(w, 0);
    read->go_to(1);
    press(w, "Btn_InsRow");
    // Inserting loses nothing, so it goes ahead without a question, unlike deleting.
    QVERIFY(f.prompt.shown.empty());
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("one"));
    // The blank row took index 1 and pushed "two" down to index 2. Its Swap is an empty text, not
    // "N": a row that was just inserted holds nothing in its check boxes either.
    QCOMPARE(cell(w, 0, 1, "IP_Address"), QString());
    QCOMPARE(cell(w, 0, 1, "Swap"), QString());
    QCOMPARE(cell(w, 0, 2, "Mnemonic"), QStringLiteral("two"));

    read->go_to(2);
    // One answer is used up by each question: the first press is declined and leaves the row, the
    // second deletes it. Row index 2 is announced as number 3 both times.
    f.prompt.answers = {false, true};
    press(w, "Btn_DelRow");
    QCOMPARE(cell(w, 0, 2, "Mnemonic"), QStringLiteral("two"));
    press(w, "Btn_DelRow");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Are you sure to delete the Row number 3",
            "q: Are you sure to delete the Row number 3"}));
    QCOMPARE(cell(w, 0, 2, "Mnemonic"), QString());
    // The row was emptied, yet its number is still 3, since the number belongs to the position and
    // not to the contents.
    QCOMPARE(read->model()->index(2, 0).data().toInt(), 3);

    // On the other tab, its own grid.
    control<QTabWidget>(w, "PageControl1")->setCurrentIndex(1);
    grid(w, 1)->go_to(0);
    f.prompt.shown.clear();
    f.prompt.answers = {true};
    press(w, "Btn_DelRow");
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"q: Are you sure to delete the Row number 1"}));
    // The button acts on the grid of the tab in front. The read table has a used row at the same
    // index, and it must be left alone.
    QCOMPARE(cell(w, 1, 0, "Mnemonic"), QString());
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("one"));
}

// Pasting depends on three conditions: a row was copied since the window was shown, it was copied
// on the same tab, and the target is blank or the user agrees to overwrite it. Each block below
// changes one of them and keeps the others.
void TestRuleTables::pasteOutcomesInTheTcpEditor()
{
    Fixture f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    auto* w = f.open(kTcpWindow);
    auto* read = grid(w, 0);
    auto* pages = control<QTabWidget>(w, "PageControl1");

    // Nothing copied in this showing, though the program's clipboard may hold a row.
    TFRuleTableEditor::Copy_Row_List().clear();
    read->go_to(3);
    press(w, "Btn_PasteRow");
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"e: Error!!! Copy a valid row before Paste it"}));

    read->go_to(0);
    press(w, "Btn_CopyRow");
    // Into a blank row: no question.
    f.prompt.shown.clear();
    read->go_to(3);
    press(w, "Btn_PasteRow");
    QVERIFY(f.prompt.shown.empty());
    // All texts of the row are compared at once, so a column left out by the copy would be
    // noticed.
    QCOMPARE(w->tables()[0].row_texts(3), w->tables()[0].row_texts(0));
    // Into a row holding only a ticked box: no question either.
    click(read, 4, "Swap");
    read->go_to(4);
    press(w, "Btn_PasteRow");
    QVERIFY(f.prompt.shown.empty());
    // The tick set just before is overwritten by the "N" of the copied row. A box alone does not
    // make a row count as used, which is why no question came.
    QCOMPARE(cell(w, 0, 4, "Swap"), QStringLiteral("N"));
    // Into a used row: asked, and only Yes overwrites.
    read->go_to(1);
    // No comes first and must leave "two" in place; Yes then replaces it by "one". In the opposite
    // order the refusal could not be told from a paste that had already happened.
    f.prompt.answers = {false, true};
    press(w, "Btn_PasteRow");
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QStringLiteral("two"));
    press(w, "Btn_PasteRow");
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QStringLiteral("one"));
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row Already used. Do you want to overwrite the values?",
            "q: Row Already used. Do you want to overwrite the values?"}));

    // A row copied on the read tab cannot be pasted on the write tab.
    f.prompt.shown.clear();
    pages->setCurrentIndex(1);
    grid(w, 1)->go_to(2);
    press(w, "Btn_PasteRow");
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"e: Error!!! Copy a valid row before Paste it"}));
    QCOMPARE(cell(w, 1, 2, "IP_Address"), QString());
    // Copying there clears the read tab's right to paste.
    grid(w, 1)->go_to(0);
    // There is one copied row for the whole window, not one for each tab. After this copy the read
    // tab, where pasting worked a moment ago, refuses again.
    press(w, "Btn_CopyRow");
    pages->setCurrentIndex(0);
    read->go_to(6);
    f.prompt.shown.clear();
    press(w, "Btn_PasteRow");
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"e: Error!!! Copy a valid row before Paste it"}));

    // A new showing needs a new copy.
    pages->setCurrentIndex(1);
    w->hide();
    w = f.open(kTcpWindow);
    // The tab widget found earlier is still the right one, because the same window is shown again.
    // It returns to the first tab although it was hidden on the second.
    QCOMPARE(pages->currentIndex(), 0);
    pages->setCurrentIndex(1);
    grid(w, 1)->go_to(3);
    press(w, "Btn_PasteRow");
    // One message is expected although the previous one was not cleared by hand, so this relies on
    // f.open starting with an empty record of prompts.
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"e: Error!!! Copy a valid row before Paste it"}));
}

void TestRuleTables::okWithAFailingRowShowsItsMessageAndWritesNothing()
{
    Fixture f;
    // The byte counts have to be in the project before the window opens, as the lists checked
    // below already reflect them.
    f.write("ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>100</EtherNetIP_NB_Output></Par_Gen>");
    auto* w = f.open(kTcpWindow);
    auto* read = grid(w, 0);
    // Crosswise: the read table offers the output's 100 positions, the write table the input's 496.
    QCOMPARE(read->model()->data(index_of(read, 0, "Position"), RuleTableModel::ListItemsRole).toStringList().size(),
        100);
    QCOMPARE(grid(w, 1)
                 ->model()
                 ->data(index_of(grid(w, 1), 0, "Position"), RuleTableModel::ListItemsRole)
                 .toStringList()
                 .size(),
        496);
    // Every value is fine by itself; the sum is not. Six holding registers of two bytes take 12
    // bytes, and from position 90 they would reach 102, past the 100 available. Moved to 80
    // further down, they end at 92 and fit.
    for (const auto& [attribute, value] : std::vector<std::pair<const char*, const char*>>{{"IP_Address", "10.0.0.1"},
             {"Port", "502"}, {"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "6"},
             {"PollTime", "100"}, {"MaxError", "0"}, {"Position", "90"}, {"Bit", "0"}})
        read->model()->setData(index_of(read, 0, attribute), QString::fromLatin1(value));
    // The grid is sent away from the faulty row first, so that finding it on row 0 after the press
    // proves that the refusal moved it there.
    read->go_to(5);
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{
            "e: Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"}));
    QVERIFY(w->isVisible());
    QVERIFY(!f.exists("MB_TCP_Master.xml"));
    QCOMPARE(read->current_row(), 0);

    // A failure on the write tab brings that tab forward.
    read->model()->setData(index_of(read, 0, "Position"), QStringLiteral("80"));
    auto* write = grid(w, 1);
    // The last part, 300, is beyond the 255 that an IPv4 address allows. The read row had to be
    // put right before this, because the read table is checked first and its message would hide
    // this one.
    write->model()->setData(index_of(write, 0, "IP_Address"), QStringLiteral("10.0.0.300"));
    f.prompt.shown.clear();
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{
            "e: Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"}));
    QCOMPARE(control<QTabWidget>(w, "PageControl1")->currentIndex(), 1);
    QVERIFY(!f.exists("MB_TCP_Master.xml"));

    // Without the write row everything passes: the read row is saved as it stands, the boxes
    // never ticked or cleared as the empty texts they hold.
    write->model()->setData(index_of(write, 0, "IP_Address"), QString());
    f.prompt.shown.clear();
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());
    QCOMPARE(f.read("MB_TCP_Master.xml"),
        QStringLiteral(R"(<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read><row IP_Address="10.0.0.1" Port="502" )"
                       R"(Slave_ID="1" Type="Holding Register" Address="0" NPoint="6" PollTime="100" MaxError="0" )"
                       R"(Position="80" Bit="0" Swap="" Swap_Word="" Mnemonic=""/></Modbus_Read><Modbus_Write/>)"
                       R"(</EtherNetIP_to_Modbus_TCP_Master>)"));
}

// Three kinds of damage: a row that lacks a required attribute, a file cut off in the middle, and
// a file with two top-level elements. The first keeps the rows before the fault, the other two
// show empty grids.
void TestRuleTables::loadIssuesAreShownWhenTheWindowOpens()
{
    Fixture f;
    f.write("Set_Access.xml",
        R"(<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID="5" Type="Coil Status" Address="0" NPoint="8" )"
        R"(PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic="kept"/><row Slave_ID="6" Type="Coil Status"/>)"
        R"(</Modbus_Read></EtherNetIP_to_Modbus>)");
    // This file is left unclosed on purpose, so that two problems meet in one opening. They must
    // arrive as a single message, the settings first and the document after a blank line.
    f.write("ParGen.xml", "<Par_Gen>");
    auto* w = f.open(kSetAccessWindow);
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    // This is a reference into the list of prompts, so it holds until that list is cleared or
    // grows. It has to be used up before the window is opened again.
    const std::string& said = f.prompt.shown[0].text;
    QCOMPARE(f.prompt.shown[0].kind, 'e');
    // The parser's own wording stands between the parentheses. Comparing the start and the end
    // leaves it out, so the test does not depend on how the parser phrases its errors.
    QVERIFY2(said.starts_with("The communication settings cannot be read ("), said.c_str());
    QVERIFY2(said.ends_with("): the positions are limited by the default byte counts.\n\n"
                            "Loading stopped at row 2 of Modbus_Read: the attribute Address is missing. The rows "
                            "from there on were not loaded and will be dropped at the next save."),
        said.c_str());
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("kept"));
    // Swap is missing from the file as well, but it is read as "N", whereas a missing Address
    // stops the loading. Row 2 is then dropped as a whole, even though its Slave_ID could be read.
    QCOMPARE(cell(w, 0, 0, "Swap"), QStringLiteral("N"));
    QCOMPARE(cell(w, 0, 1, "Slave_ID"), QString());

    // A document that is no XML at all: said so, and the grids are empty.
    w->hide();
    f.write("Set_Access.xml", "<EtherNetIP_to_Modbus><Modbus_Read>");
    // The settings are made readable again, so that the one message left is about the document.
    f.write("ParGen.xml", "<Par_Gen/>");
    w = f.open(kSetAccessWindow);
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QVERIFY(f.prompt.shown[0].text.starts_with("The document cannot be read ("));
    QCOMPARE(cell(w, 0, 0, "Slave_ID"), QString());

    // Well-formed only in part: nothing of it is shown, the place is named, and Cancel keeps it.
    w->hide();
    const std::string two_roots =
        "<EtherNetIP_to_Modbus><Modbus_Read/></EtherNetIP_to_Modbus>\n"
        "<EtherNetIP_to_Modbus><Modbus_Write><row Slave_ID=\"2\"/></Modbus_Write></EtherNetIP_to_Modbus>";
    f.write("Set_Access.xml", two_roots);
    f.prompt.shown.clear();
    w = f.open(kSetAccessWindow);
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    // Here the text is copied, so it stays usable whatever happens to the list of prompts.
    const std::string malformed = f.prompt.shown[0].text;
    QVERIFY2(malformed.find("Set_Access.xml: line 2, column 1: a second top-level element") != std::string::npos,
        malformed.c_str());
    QCOMPARE(cell(w, 1, 0, "Slave_ID"), QString());
    // The grids are empty while the file is not, yet this counts as unchanged: Cancel leaves
    // without a question and the file keeps its text for repair by hand.
    press(w, "Btn_Cancel");
    QCOMPARE(f.read("Set_Access.xml"), QString::fromStdString(two_roots));
}

void TestRuleTables::aFailedWriteShowsWhyAndKeepsTheEntries()
{
    Fixture f;
    // A folder where the document belongs: it can be neither read nor replaced.
    std::filesystem::create_directories(f.home / "PROJECTS/Plant/MB_TCP_Master.xml");
    auto* w = f.open(kTcpWindow);
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QVERIFY(f.prompt.shown[0].text.starts_with("The document cannot be read ("));
    auto* read = grid(w, 0);
    for (const auto& [attribute, value] : std::vector<std::pair<const char*, const char*>>{{"IP_Address", "10.0.0.1"},
             {"Port", "502"}, {"Slave_ID", "1"}, {"Type", "Coil Status"}, {"Address", "0"}, {"NPoint", "1"},
             {"PollTime", "100"}, {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}})
        read->model()->setData(index_of(read, 0, attribute), QString::fromLatin1(value));
    // Drops the message about loading, so that the count below refers to the failed save alone.
    f.prompt.shown.clear();
    press(w, "Btn_OK");
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'e');
    QVERIFY2(f.prompt.shown[0].text.find("MB_TCP_Master.xml") != std::string::npos, f.prompt.shown[0].text.c_str());
    // A failed save must not close the window, since the entries exist nowhere else. The message
    // names the file, so the user can clear the obstacle and press OK again.
    QVERIFY(w->isVisible());
    QCOMPARE(cell(w, 0, 0, "IP_Address"), QStringLiteral("10.0.0.1"));
    QVERIFY(std::filesystem::is_directory(f.home / "PROJECTS/Plant/MB_TCP_Master.xml"));
}

void TestRuleTables::enterAndTitleDoubleClickFollowTheSettings()
{
    Fixture f;
    auto* w = f.open(kTcpWindow);
    auto* read = grid(w, 0);
    const auto at = [read](int row, int column) { return read->model()->index(row, column); };
    // A reference to the live settings: the assignments below take effect on the window that is
    // already open, without showing it again.
    auto& s = f.app.settings;

    const auto double_click_title = [read](int column) {
        QHeaderView* header = read->horizontalHeader();
        // The click lands in the middle of the title. Close to its edge it would hit the resize
        // handle, where a Qt table fits the column by itself and the setting would not be tested.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    };
    // Cell 12 of the table is column 13 of the grid, the Mnemonic. Being written past the model,
    // it needs the reload below before the view knows about the long text.
    w->tables()[0].set_cell(7, 12, std::string(80, 'W'));
    read->rule_model()->reload();
    const int mnemonic = 13;
    double_click_title(mnemonic);
    // With the setting off the double click leaves the column at its width of 144.
    QCOMPARE(read->columnWidth(mnemonic), 144);
    s.Double_Click_Auto_Size = true;
    // A double click on a data cell fits nothing.
    read->scrollTo(at(0, mnemonic));
    QTest::mouseDClick(read->viewport(), Qt::LeftButton, {}, read->visualRect(at(0, mnemonic)).center());
    QCOMPARE(read->columnWidth(mnemonic), 144);
    double_click_title(mnemonic);
    // The exact width depends on the font, so a lower limit is used: 80 letters W need more than
    // 400 pixels as soon as each is wider than 5.
    QVERIFY2(read->columnWidth(mnemonic) > 400, qPrintable(QString::number(read->columnWidth(mnemonic))));

    // Enter moves only with its setting on: right, then to the next row, then round to row 1.
    read->setCurrentIndex(at(0, 3));
    // The result tells whether the key was taken as a jump. With the setting off it is false, and
    // the caller is free to treat Return in the usual way.
    QVERIFY(!read->Jump_Next_Field(Qt::Key_Return));
    s.Enable_Jump_Field_Tables = true;
    QTest::keyClick(read, Qt::Key_Return);
    QCOMPARE(read->currentIndex(), at(0, 4));
    read->setCurrentIndex(at(0, 13));
    QTest::keyClick(read, Qt::Key_Enter);
    // Column 13 is the last one, so the jump goes on in the next row, and there to column 1,
    // because column 0 holds the row number. From row 511, the last, it comes round to row 0.
    QCOMPARE(read->currentIndex(), at(1, 1));
    read->setCurrentIndex(at(511, 13));
    QTest::keyClick(read, Qt::Key_Return);
    QCOMPARE(read->currentIndex(), at(0, 1));
    QVERIFY(read->Jump_Next_Field(Qt::Key_Return));
    QVERIFY(!read->Jump_Next_Field(Qt::Key_Tab));
    // From an open cell editor: the text is kept and the next cell follows.
    read->setCurrentIndex(at(2, 2));
    read->edit(at(2, 2));
    auto* line = qobject_cast<QLineEdit*>(read->indexWidget(at(2, 2)));
    QVERIFY(line);
    QTest::keyClicks(line, "502");
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(cell(w, 0, 2, "Port"), QStringLiteral("502"));
    // Two things have to happen on one key: the text is stored in the cell being left, and the
    // grid moves on. Had the jump come first without storing, the Port would be empty.
    QCOMPARE(read->currentIndex(), at(2, 3));
    QVERIFY(w->isVisible());

    // The Modbus master table has neither convenience, whatever the settings.
    w->hide();
    // Both settings are still on from the steps above, so a cell that stays put here shows that
    // this window ignores them.
    auto* plain = f.open(kSetAccessWindow);
    auto* g = grid(plain, 0);
    g->setCurrentIndex(g->model()->index(0, 3));
    QTest::keyClick(g, Qt::Key_Return);
    QCOMPARE(g->currentIndex(), g->model()->index(0, 3));
    QVERIFY(plain->isVisible());
}

// The three ways out share one rule: leave at once when nothing differs, otherwise ask, stay on No
// and discard on Yes. All of them run on one project, so the file must come through each round
// unchanged for the next one to start properly.
void TestRuleTables::cancelAsksBeforeDroppingChangesAndTheNextShowingStartsAfresh()
{
    Fixture f;
    f.write("MB_TCP_Master.xml", kTcpDocument);
    const std::string question = "q: Do you want to exit without saving changes?";
    const struct
    {
        const char* way;
        std::function<void(TFRuleTableEditor*)> leave;
    } ways[] = {
        {"Cancel", [](TFRuleTableEditor* w) { press(w, "Btn_Cancel"); }},
        {"Escape", [](TFRuleTableEditor* w) { QTest::keyClick(grid(w, 0), Qt::Key_Escape); }},
        {"close box", [](TFRuleTableEditor* w) { w->close(); }},
    };
    for (const auto& way : ways) {
        auto* w = f.open(kTcpWindow);
        QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus TCP Master Access"));
        // Unchanged: at once.
        way.leave(w);
        QVERIFY2(f.prompt.shown.empty(), way.way);
        QVERIFY2(!w->isVisible(), way.way);

        w = f.open(kTcpWindow);
        type(grid(w, 0), 0, "Mnemonic", "changed");
        // The asterisk in the title appears as soon as the grid differs from what was loaded, so
        // the user can see beforehand whether leaving will ask.
        QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus TCP Master Access *"));
        // No has to keep both the window and the entry. The same way out is then tried again with
        // Yes.
        f.prompt.answers = {false};
        way.leave(w);
        QCOMPARE(texts(f.prompt), std::vector<std::string>{question});
        QVERIFY2(w->isVisible(), way.way);
        QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("changed"));

        f.prompt.shown.clear();
        f.prompt.answers = {true};
        way.leave(w);
        QCOMPARE(texts(f.prompt), std::vector<std::string>{question});
        QVERIFY2(!w->isVisible(), way.way);
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QCOMPARE(f.read("MB_TCP_Master.xml"), QString::fromStdString(kTcpDocument));
        // The window object is reused, so the old entry would still be there if opening did not
        // load the file anew.
        w = f.open(kTcpWindow);
        QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("one"));
        w->hide();
    }

    // What the grid differs in counts, not that it was touched: a text typed back is no change.
    auto* w = f.open(kTcpWindow);
    type(grid(w, 0), 0, "Mnemonic", "changed");
    type(grid(w, 0), 0, "Mnemonic", "one");
    // The text passed through "changed" and came back to "one". The asterisk is gone again, and
    // Cancel asks nothing.
    QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus TCP Master Access"));
    press(w, "Btn_Cancel");
    QVERIFY(f.prompt.shown.empty());
    QVERIFY(!w->isVisible());

    // Through the main window's button, as the user opens it.
    w->hide();
    bool opened = false;
    // The timer has to be set before the click, because the click opens a modal window and does
    // not return until that is closed. The timer fires inside the window's own event loop, notes
    // which window is in front and closes it, which lets Btn_Click return.
    QTimer::singleShot(0, [&] {
        opened = QApplication::activeModalWidget() == w;
        w->reject();
    });
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_Modbus_TCP_Master"));
    QVERIFY(opened);
}

void TestRuleTables::listCellsTakeEveryKeyTyped_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<bool>("f2"); // opened by F2 first, else by the first key typed
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces"); // after typed, then typed_after
    QTest::addColumn<QString>("typed_after");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("stored");

    QTest::newRow("two digits, Enter") << "Position" << false << "45" << 0 << "" << int(Qt::Key_Return) << "45";
    QTest::newRow("F2, three digits, Tab") << "Position" << true << "123" << 0 << "" << int(Qt::Key_Tab) << "123";
    // After 4 and 5 the Backspace takes back the 5, and the 9 then makes 49. An editor that kept
    // just the last key would end on 9.
    QTest::newRow("a digit taken back") << "Position" << false << "45" << 1 << "9" << int(Qt::Key_Return) << "49";
    // The blank has to count as a character of the search here, although it is also the key that
    // opens a list or ticks a box. "Input " fits two items, and the R decides between them.
    QTest::newRow("words with a blank") << "Type" << false << "Input R" << 0 << "" << int(Qt::Key_Return)
                                        << "Input Register";
    // "inp" fits both Input Status and Input Register; the first in the list wins.
    QTest::newRow("any letter case") << "Type" << true << "inp" << 0 << "" << int(Qt::Key_Tab) << "Input Status";
    // H finds Holding Register. No item begins with HX and none with X, so the second key is
    // ignored and the choice stays.
    QTest::newRow("a key no item follows changes nothing")
        << "Type" << false << "HX" << 0 << "" << int(Qt::Key_Return) << "Holding Register";
    // No item begins with HC, but one begins with C, so the search starts again from that key and
    // moves from Holding Register to Coil Status.
    QTest::newRow("a key that begins an item alone starts afresh")
        << "Type" << false << "HC" << 0 << "" << int(Qt::Key_Return) << "Coil Status";
    // The cell was empty and must be so afterwards, although the list had already moved to 45.
    QTest::newRow("Escape keeps the cell") << "Position" << false << "45" << 0 << "" << int(Qt::Key_Escape) << "";
}

void TestRuleTables::listCellsTakeEveryKeyTyped()
{
    QFETCH(QString, attribute);
    QFETCH(bool, f2);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, typed_after);
    QFETCH(int, end);
    QFETCH(QString, stored);

    Fixture f;
    // The window has to be active and not merely visible, since the keys go to whatever holds the
    // focus.
    auto* w = f.open_active(kSetAccessWindow);
    auto* read = grid(w, 0);
    const QByteArray name = attribute.toLatin1();
    read->setFocus();
    read->setCurrentIndex(index_of(read, 0, name.constData()));
    if (f2)
        key(Qt::Key_F2);
    keys(typed);
    // Proves that the editor is open and has the focus after the first part of the keys, whether
    // F2 or a character opened it. Otherwise the Backspace below would reach the grid.
    QVERIFY(qobject_cast<QComboBox*>(QApplication::focusWidget()));
    for (int i = 0; i < backspaces; ++i)
        key(Qt::Key_Backspace);
    keys(typed_after);
    key(end);
    QCOMPARE(cell(w, 0, 0, name.constData()), stored);
}

void TestRuleTables::aPickFromTheOpenedListEndsTheEdit()
{
    Fixture f;
    auto* w = f.open_active(kSetAccessWindow);
    auto* read = grid(w, 0);
    read->setFocus();
    read->setCurrentIndex(index_of(read, 0, "Type"));
    key(Qt::Key_F2);
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(list);
    list->showPopup();
    QAbstractItemView* items = list->view();
    // A click sent before the popup is on the screen could be lost, so the test waits for its
    // window.
    QVERIFY(QTest::qWaitForWindowExposed(items->window()));
    // Item 1 of the list is Input Status, the text expected in the cell below.
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(1, 0)).center());
    QCoreApplication::processEvents();
    QCOMPARE(cell(w, 0, 0, "Type"), QStringLiteral("Input Status"));
    // No editor is left on the cell: the pick alone stored the value and closed the list, with no
    // Return needed.
    QVERIFY(!read->indexWidget(index_of(read, 0, "Type")));
}

void TestRuleTables::ctrlTabLeavesTheGridAndCtrlReturnPressesOk()
{
    // The same keys are tried on two different windows, each with a fresh project. In both of them
    // column 1 is a plain text cell, which the name CellText below depends on.
    for (const char* window : {kSetAccessWindow, "TFCAN_Rec_Frames"}) {
        Fixture f;
        auto* w = f.open_active(window);
        auto* g = grid(w, 0);
        const QString grid_name = g->objectName();
        g->setFocus();
        g->go_to(0, 1);
        // Tab stays in the grid, moving from cell to cell.
        key(Qt::Key_Tab);
        QCOMPARE(focus_name(), grid_name);
        QCOMPARE(g->currentIndex().column(), 2);
        // Ctrl+Tab from an open cell editor keeps what was typed and goes to the buttons.
        g->go_to(0, 1);
        keys("12");
        QCOMPARE(focus_name(), QStringLiteral("CellText"));
        key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(focus_name(), QStringLiteral("Btn_OK"));
        QCOMPARE(g->model()->index(0, 1).data().toString(), QStringLiteral("12"));
        key(Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(focus_name(), QStringLiteral("Btn_Cancel"));
        // Qt reports Tab together with Shift as Key_Backtab, so the way back needs this key code
        // as well as the Shift modifier.
        key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(focus_name(), QStringLiteral("Btn_OK"));
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focus_name(), grid_name);
        // The grid still stands on the cell it was left from, so coming back by keyboard continues
        // the work at the same place.
        QCOMPARE(g->model()->index(0, 1), g->currentIndex());
        // Ctrl+Shift+Tab leaves the grid backwards, to the control before it.
        key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        // Which control comes before the grid is left open here; it matters that the focus got
        // out, and that a plain Tab leads back in.
        QVERIFY(focus_name() != grid_name);
        key(Qt::Key_Tab);
        QCOMPARE(focus_name(), grid_name);

        // Ctrl+Return presses OK from an open cell editor: the row is checked with the text
        // just typed, and refused, the window stays.
        g->go_to(0, 1);
        keys("99999");
        key(Qt::Key_Return, Qt::ControlModifier);
        // The typed text replaced the "12" from before instead of being added to it, and it was
        // stored before the check ran. Without that the check would have seen the old value.
        QCOMPARE(g->model()->index(0, 1).data().toString(), QStringLiteral("99999"));
        QCOMPARE(texts(f.prompt).size(), size_t(1));
        QVERIFY(w->isVisible());
        // Emptied, the table saves and the window closes.
        g->go_to(0, 1);
        key(Qt::Key_Delete);
        // The x makes sure that an editor is open and the Backspace empties it, so Ctrl+Return
        // stores an empty key. The table then has no rows left to check.
        keys("x");
        key(Qt::Key_Backspace);
        key(Qt::Key_Return, Qt::ControlModifier);
        // Still the one message from the refusal, so this save went through without another.
        QCOMPARE(texts(f.prompt).size(), size_t(1));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }
}

void TestRuleTables::aRefusedOkPutsTheFocusOnTheFailingCell()
{
    Fixture f;
    auto* w = f.open_active(kSetAccessWindow);
    auto* read = grid(w, 0);
    // Every value but NPoint is acceptable: 126 is one more than the 125 registers allowed.
    set_cells(read, 0,
        {{"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "126"}, {"PollTime", "100"},
            {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}});
    read->setFocus();
    read->go_to(0, 1);
    key(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(focus_name(), QStringLiteral("Btn_OK"));
    // The space bar presses the button that has the focus. OK is reached without the mouse, so the
    // focus demonstrably has to travel from the button back into the grid.
    key(Qt::Key_Space);
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: Error row 1!! [Modbus Read] NPoint must be between 1 and 125"}));
    QCOMPARE(QApplication::focusWidget(), read);
    QCOMPARE(read->currentIndex(), index_of(read, 0, "NPoint"));
    // Put right there by the keyboard, Ctrl+Return saves.
    keys("125");
    // The digits were typed without choosing a cell first. They reach NPoint because the refusal
    // left both the focus and the current cell there.
    key(Qt::Key_Return, Qt::ControlModifier);
    QVERIFY(!w->isVisible());
    QVERIFY(f.read("Set_Access.xml").contains(QStringLiteral("NPoint=\"125\"")));
}

// A table ends at its first row without a key, so whatever stands below would be lost on saving.
// Three rounds place the gap differently and check which rows the question names.
void TestRuleTables::okAsksBeforeLeavingOutRowsAfterAnEmptyKey()
{
    Fixture f;
    auto* w = f.open(kTcpWindow);
    auto* read = grid(w, 0);
    auto* write = grid(w, 1);
    // One complete row, used for several positions, so that no round fails on a value and the
    // question about the gap is the one prompt.
    const std::vector<std::pair<const char*, const char*>> row{{"IP_Address", "10.0.0.1"}, {"Port", "502"},
        {"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "1"}, {"PollTime", "100"},
        {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}};
    set_cells(read, 0, row);
    read->go_to(0);
    press(w, "Btn_CopyRow");
    // Pasted after an empty row, and a row of a mnemonic only further on.
    read->go_to(2);
    press(w, "Btn_PasteRow");
    set_cells(read, 5, {{"Mnemonic", "note"}});
    // A tick alone holds nothing that would be lost.
    click(write, 3, "Swap");

    f.prompt.shown.clear();
    press(w, "Btn_OK");
    // Rows 1, 3 and 6 hold something. The gap is row 2, and the range runs from the first to the
    // last row with contents behind it, which gives 3 to 6.
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row 2 has no IP_Address, so the table ends there: rows 3 "
                                  "to 6 will not be saved. Save anyway?"}));
    // No answer was queued, and the window stays open as it would after a No.
    QVERIFY(w->isVisible());
    QVERIFY(!f.exists("MB_TCP_Master.xml"));
    // The current cell is the missing key itself, so the user can fill the gap straight away.
    QCOMPARE(read->currentIndex(), index_of(read, 1, "IP_Address"));

    // The write table is asked about in its turn, its tab brought forward.
    set_cells(read, 1, row);
    set_cells(read, 5, {{"Mnemonic", ""}});
    set_cells(write, 0, {{"Mnemonic", "w"}});
    f.prompt.shown.clear();
    press(w, "Btn_OK");
    // Here the row without a key is the one that has contents, so it counts among the rows lost
    // and the range is 1 to 1.
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row 1 has no IP_Address, so the table ends there: rows 1 "
                                  "to 1 will not be saved. Save anyway?"}));
    QCOMPARE(control<QTabWidget>(w, "PageControl1")->currentIndex(), 1);
    QCOMPARE(write->currentIndex(), index_of(write, 0, "IP_Address"));

    // Yes saves what the table holds up to its end.
    set_cells(read, 5, {{"Mnemonic", "note"}});
    set_cells(write, 0, {{"Mnemonic", ""}});
    f.prompt.shown.clear();
    f.prompt.answers = {true};
    press(w, "Btn_OK");
    // Rows 1 to 3 are complete now, so the gap is row 4. Row 5 is empty too and not worth naming,
    // hence 6 to 6. The ticked Swap in the write table is passed over.
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row 4 has no IP_Address, so the table ends there: rows 6 "
                                  "to 6 will not be saved. Save anyway?"}));
    QVERIFY(!w->isVisible());
    w = f.open(kTcpWindow);
    // Three rows come back from the file: the two next to each other at the top and the pasted
    // one. The note in row 6 was given up with the Yes.
    QCOMPARE(w->tables()[0].used_rows(), 3);
    QCOMPARE(cell(w, 0, 5, "Mnemonic"), QString());
}

// Supplies the main function with a QApplication, which the widgets need. The moc include after it
// is required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestRuleTables)
#include "tst_rule_tables.moc"
