// The CAN frame tables, their two byte maps and the DMX table, as the user works them.
#include "gui/common/qt_prompt.h"
#include "gui/tables/U_Rec_Info.h"
#include "gui/tables/byte_map_editor.h"
#include "gui/tables/rule_table_model.h"
#include "support/controls.h"
#include "support/modal_closer.h"
#include "support/table_windows.h"

#include <QClipboard>
#include <QFrame>
#include <QMenu>
#include <QScreen>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// One frame table as its test expects it, on the screen and on disk. The receive and the send
// table share one test body, so what differs between them is kept here as data: a column added to
// one window is a change to its values, not to the test.
struct FrameWindow
{
    const char* window;
    const char* file;
    const char* root;
    const char* section;
    // The column titles from left to right. They run in step with widths: entry c of both lists
    // describes the same column of the grid.
    QStringList titles;
    // Pixel widths as the view reports them. The receive columns add up to 729 and the send
    // columns to 731, within the 759 pixels of the window.
    std::vector<int> widths;
    // The least Dimension the window accepts. The test enters this number in row 1, where it must
    // pass, and one less in row 2, where it must be refused: 0 for the receive table, -1 for the
    // send table.
    int min_dimension;
};

const FrameWindow kReceive{"TFCAN_Rec_Frames", "Receive_Frame.xml", "PROFINET_to_Receive_CAN", "Receive_Frames",
    {"N", "Cob-ID", "Type", "Dimension", "TimeOut", "Mnemonic"}, {64, 110, 85, 75, 85, 310}, 1};
const FrameWindow kSend{"TFCAN_Send_Frame", "Send_Frame.xml", "PROFINET_to_Send_CAN", "Send_Frames",
    {"N", "Cob-ID", "Type", "Dimension", "Send Frame Type", "Timer Send", "Mnemonic"}, {64, 110, 85, 71, 106, 85, 210},
    0};

// The titles come from the model, not from the header widget, so they are the texts in the
// language set at the moment of the call.
QStringList headers(RuleTableView* view)
{
    QStringList titles;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        titles << view->model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// The model says how many columns there are, but a width belongs to the view, so it is asked
// there.
std::vector<int> widths(RuleTableView* view)
{
    std::vector<int> w;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        w.push_back(view->columnWidth(c));
    return w;
}

// Name and text together, as in "Btn_OK=OK", so that a button with the right caption under a wrong
// name fails too. The list follows the child order of P_Button, which is the order the buttons
// were created in; creating them in another order changes the result.
QStringList buttons(QWidget* w)
{
    QStringList names;
    for (auto* b : control(w, "P_Button")->findChildren<QPushButton*>())
        names << b->objectName() + "=" + b->text();
    return names;
}

// Makes n frames with the decimal Cob-IDs 1 to n, all of which pass as 11-bit numbers for n up to
// 2047. The extra text goes in as written, so it has to be complete attributes, such as
// TimeOut="5".
std::string frame_rows(int n, const std::string& extra)
{
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += R"(<row Cob_Id=")" + std::to_string(i + 1) + R"x(" Type="2.0A (11 bits)" Dimension="8" )x" + extra
            + "/>";
    return rows;
}

// The frame documents the byte maps read, two frames each unless said.
std::string frames(bool receive, const std::vector<std::pair<std::string, std::string>>& cob_and_dimension)
{
    // The values are put into the XML without escaping. That lets a test pass a Dimension that is
    // no number, but a quote or an ampersand in a value would break the document.
    std::string rows;
    for (const auto& [cob, dim] : cob_and_dimension)
        rows += R"(<row Cob_Id=")" + cob + R"x(" Type="2.0A (11 bits)" Dimension=")x" + dim + R"(" Mnemonic=""/>)";
    // With no pairs the section is still written, only without rows: a document that can be read
    // and holds zero frames, which is another case than one that cannot be read.
    return receive ? "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows + "</Receive_Frames></PROFINET_to_Receive_CAN>"
                   : "<PROFINET_to_Send_CAN><Send_Frames>" + rows + "</Send_Frames></PROFINET_to_Send_CAN>";
}

// One row of a map document, with p[0] as B1, p[1] as B2 and so on. Fewer than eight values leave
// the later attributes out: {3, 4} gives B1="3" B2="4" and nothing for B3 to B8, which the map
// then shows as none.
std::string info_row(const std::vector<int>& p)
{
    std::string attrs;
    for (size_t k = 0; k < p.size(); ++k)
        attrs += " B" + std::to_string(k + 1) + "=\"" + std::to_string(p[k]) + "\"";
    return "<row" + attrs + "/>";
}

// The box of byte k, counted from 1 to 8 as in the control names. The temporary string behind
// qPrintable lives until the whole expression is done, so the pointer is good for the call but
// must not be kept.
QLineEdit* edit(QWidget* w, int k)
{
    return control<QLineEdit>(w, qPrintable(QStringLiteral("Edit%1").arg(k)));
}

// Each panel as the user sees it: its edit box's text, in parentheses when the panel is
// disabled and says "Not in use".
QStringList panels(QWidget* w)
{
    // Enabled state and label have to agree. If they do not, the text gets a question mark in
    // front, which no expected list contains, so a panel in a mixed state fails the comparison
    // instead of passing as one of the two. Since isVisible is false for children of a hidden
    // window, call it while the window is shown.
    QStringList shown;
    for (int k = 1; k <= 8; ++k) {
        auto* panel = control(w, qPrintable(QStringLiteral("Panel%1").arg(k)));
        auto* not_in_use = control<QLabel>(w, qPrintable(QStringLiteral("L_Not_In_Use%1").arg(k)));
        const QString text = edit(w, k)->text();
        if (panel->isEnabled() && !not_in_use->isVisible())
            shown << text;
        else if (!panel->isEnabled() && not_in_use->isVisible())
            shown << "(" + text + ")";
        else
            shown << "?" + text;
    }
    return shown;
}

// Takes the items by row, hidden ones included. Where a search may have hidden some, listed_now
// gives what the user sees.
QStringList listed(QWidget* w)
{
    QStringList items;
    auto* list = control<QListWidget>(w, "ListBox1");
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Typed into the box of byte k, which Tab then leaves.
void enter_position(QWidget* w, int k, const QString& text)
{
    // The selection makes the typed text replace the old one instead of being added to it. Whether
    // the position is taken shows only after the Tab, when the box loses the focus; a refusal then
    // brings the focus back, so callers check the focus after this returns, not before.
    QLineEdit* box = edit(w, k);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    // Work the window has queued for after the focus change is done here, before the caller looks
    // at the result.
    QCoreApplication::processEvents();
}

// The key goes to the widget given, not to whichever has the focus. Tests that follow the user's
// focus pass QApplication::focusWidget() themselves.
void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(w, k, modifiers);
    QCoreApplication::processEvents();
}

// A map of two frames of three and two bytes, nothing placed yet, in the window shown.
TFByteMapEditor* open_two_frames(FamilyProject& f, bool receive)
{
    // 496 bytes of data make 0 to 495 the valid positions. The map document is not touched, so a
    // second call in the same project opens with whatever was saved in between; several tests rely
    // on that to see what OK wrote.
    f.write("ParGen.xml",
        receive ? "<Par_Gen><Eth_NumByte_IN>496</Eth_NumByte_IN></Par_Gen>"
                : "<Par_Gen><Eth_NumByte_OUT>496</Eth_NumByte_OUT></Par_Gen>");
    f.write(receive ? "Receive_Frame.xml" : "Send_Frame.xml", frames(receive, {{"0x100", "3"}, {"0x200", "2"}}));
    return f.open_active<TFByteMapEditor>(receive ? "TF_Rec_Info" : "TF_Sen_Info");
}

// A CSV's lines, each split at its commas (the map's cells hold none).
std::vector<QStringList> csv_lines(const std::string& csv)
{
    // Both line endings are taken, and the break after the last line yields no extra entry. Empty
    // cells within a line are kept, so a column has the same index in each line as in the heading.
    std::vector<QStringList> lines;
    for (const QString& line : QString::fromStdString(csv).split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts))
        lines.push_back(line.split(','));
    return lines;
}

// Puts the lines back together after a test has changed cells, the last line ended like the
// others.
std::string csv_text(const std::vector<QStringList>& lines)
{
    std::string csv;
    for (const auto& line : lines)
        csv += line.join(',').toStdString() + "\r\n";
    return csv;
}

// The search hides items and does not remove them, so a row number in the list stays the frame's
// number in the map. For that reason the hidden ones are skipped here and not expected to be gone.
QStringList listed_now(QWidget* w)
{
    QStringList items;
    auto* list = control<QListWidget>(w, "ListBox1");
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            items << list->item(i)->text();
    return items;
}

} // namespace

// Each test makes its own FamilyProject, so none depends on documents another one left behind.
// Where a test runs for both directions, either a _data slot gives the rows or a loop makes a new
// project for each turn.
class TestCanDmxTables : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots as tests, except those ending in _data: such a slot fills the
    // table for the test whose name it carries, and the pairing rests on the name alone.
    void frameTablesEditCheckAndSave_data();
    void frameTablesEditCheckAndSave();
    void aFullFrameTableIsCheckedThroughItsLastRow();
    void byteMapLayoutAndItsFrames();
    void byteMapListsMnemonicsAndOffersTheFrameTable_data();
    void byteMapListsMnemonicsAndOffersTheFrameTable();
    void byteMapStoresOrRefusesWhatIsTyped();
    void aRefusalInARealMessageBoxKeepsTheFrameAndTheFocus();
    void aClickOnAnotherFrameAfterARefusalKeepsListAndBoxesTogether();
    void receiveMapRefusesABytePositionUsedTwice();
    void sendMapSavesSharedPositions();
    void byteMapSaysWhatItCouldNotPair();
    void byteMapMarksAndAsksAboutUnsavedEntries_data();
    void byteMapMarksAndAsksAboutUnsavedEntries();
    void byteMapUndoesAndRedoesEachEntry();
    void byteMapButtonsHaveIconsAndHints();
    void byteMapCsvGoesThroughTheWindowAsOneStep();
    void byteMapFindKeepsListAndBoxesTogether();
    void byteMapTakesTheRoomItIsGivenAndRemembersIt();
    void byteMapCopiesAndPastesBlocksAsASpreadsheetDoes();
    void byteMapRestoredAfterMinimisingKeepsItsEntries();
    void byteMapMarksEveryFailingFrameAsYouType();
    void dmxChannelsDefaultsCheckAndSave();
    void dmxDocumentsOfOtherSizes();
    void everyWindowFollowsALanguageChange();
};

// The column name has to be the one QFETCH asks for, with the same type, or the fetch aborts at
// run time; the compiler does not notice.
void TestCanDmxTables::frameTablesEditCheckAndSave_data()
{
    QTest::addColumn<bool>("receive");
    QTest::newRow("receive") << true;
    QTest::newRow("send") << false;
}

// One life of a frame table: opened empty, refused twice by OK, a row inserted and deleted, saved,
// and opened again. The steps build on each other, as the rows typed first are the ones the saved
// document is compared with at the end.
void TestCanDmxTables::frameTablesEditCheckAndSave()
{
    QFETCH(bool, receive);
    const FrameWindow& fw = receive ? kReceive : kSend;
    // The number of the window's first text. The delete question is found from it: 1900 + 18 =
    // 1918 for the receive table, 2100 + 19 = 2119 for the send table.
    const int first = receive ? 1900 : 2100;
    FamilyProject f;
    auto* w = f.open(fw.window);
    // The project has no frame document yet. A missing one is an empty table, not something to
    // report.
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(w->size(), QSize(759, 337));
    QCOMPARE(w->windowTitle(), receive ? QStringLiteral("Receive CAN Frames") : QStringLiteral("Send CAN Frames"));
    QCOMPARE(control<QLabel>(w, "L_SW_Desc")->text(), w->windowTitle());
    // Four buttons, no copy and paste.
    QCOMPARE(buttons(w),
        (QStringList{"Btn_OK=OK", "Btn_Cancel=Cancel", "Btn_DelRow=Delete Row", "Btn_InsRow=Insert Row"}));
    auto* sga = control<RuleTableView>(w, "sga");
    QCOMPARE(headers(sga), fw.titles);
    QCOMPARE(widths(sga), fw.widths);
    // The table has a fixed 500 rows whatever the document holds, and column 0 shows the row
    // number from 1, so index 499 reads 500.
    QCOMPARE(sga->model()->rowCount(), 500);
    QCOMPARE(sga->model()->index(499, 0).data().toInt(), 500);

    // Row 1 at the 2.0A bound, row 2 one past it.
    type(sga, 0, "Cob_Id", "0x7FF");
    // Here choose gives back the list the cell offers, so the choices and their order are checked
    // along with the entry.
    QCOMPARE(choose(sga, 0, "Type", "2.0A (11 bits)"), (QStringList{"2.0A (11 bits)", "2.0B (29 bits)"}));
    type(sga, 0, "Dimension", QString::number(fw.min_dimension));
    // 10000000 ms is the greatest time allowed. Row 1 must pass with it;
    // aFullFrameTableIsCheckedThroughItsLastRow has the value one above.
    type(sga, 0, receive ? "TimeOut" : "Timer_Send", "10000000");
    if (!receive)
        QCOMPARE(choose(sga, 0, "Send_Type", "On Timer"), (QStringList{"On Data Change", "On Timer"}));
    type(sga, 0, "Mnemonic", "Motor <A>");
    // 2048 is 0x800, the first number that does not fit in 11 bits. It is typed in decimal so that
    // both notations reach the check and the saved document.
    type(sga, 1, "Cob_Id", "2048");
    choose(sga, 1, "Type", "2.0A (11 bits)");
    type(sga, 1, "Dimension", "8");
    type(sga, 1, receive ? "TimeOut" : "Timer_Send", "0");
    // Moves the cursor away from the wrong cell. Without it the check of the current cell after OK
    // could pass although OK had not moved anything.
    sga->go_to(4);
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"e: Error row 2!! CAN Cob-Id must be between 0x000 and 0x7FF"});
    // The cursor stands on the cell found wrong.
    QCOMPARE(sga->currentIndex(), index_of(sga, 1, "Cob_Id"));
    QVERIFY(w->isVisible());
    // A refused OK leaves no file at all, not even one with the rows that were right.
    QVERIFY(!f.exists(fw.file));
    // The same number as a 2.0B frame; one under the Dimension's lower bound fails.
    choose(sga, 1, "Type", "2.0B (29 bits)");
    // Row 2 now passes the Cob-ID check, as 2048 fits in 29 bits, so the next thing found wrong is
    // this Dimension: 0 in the receive table, -1 in the send table.
    type(sga, 1, "Dimension", QString::number(fw.min_dimension - 1));
    // The prompt collects what it was asked to show. It has to be emptied before each step whose
    // messages are compared, or the earlier ones are counted again.
    f.prompt.shown.clear();
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt),
        std::vector<std::string>{receive ? "e: Error row 2!! CAN Dimension must be between 1 and 8"
                                         : "e: Error row 2!! CAN Dimension must be between 0 and 8"});
    QCOMPARE(sga->currentIndex(), index_of(sga, 1, "Dimension"));
    type(sga, 1, "Dimension", "8");

    // Insert and delete: the delete question with the row number.
    sga->go_to(1);
    // The new row goes in at the cursor, index 1, and pushes the row with 2048 down to index 2.
    // Deleting it afterwards brings 2048 back to index 1.
    press(w, "Btn_InsRow");
    QCOMPARE(cell(w, 0, 1, "Cob_Id"), QString());
    QCOMPARE(cell(w, 0, 2, "Cob_Id"), QStringLiteral("2048"));
    f.prompt.shown.clear();
    // The answer is laid ready before the button is pressed, because the question is asked and
    // answered inside press.
    f.prompt.answers = {true};
    press(w, "Btn_DelRow");
    // Messages count rows from 1 while the cursor counts from 0: the cursor on index 1 gives row
    // number 2.
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"q: Are you sure to delete the Row number 2"});
    // The text in the table ends before the number, which the window adds; a translation therefore
    // has to keep the number at the end.
    QCOMPARE(f.app.text(first + (receive ? 18 : 19)), std::string("Are you sure to delete the Row number "));
    QCOMPARE(cell(w, 0, 1, "Cob_Id"), QStringLiteral("2048"));

    f.prompt.shown.clear();
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());
    // Two rows out of 500 are written, the untouched ones are not. A Cob-ID keeps the notation it
    // was typed in, cells left blank become empty attributes, and in an attribute "<" is escaped
    // while ">" stays.
    const QString rows = receive
        ? QStringLiteral(R"x(<row Cob_Id="0x7FF" Type="2.0A (11 bits)" Dimension="1" TimeOut="10000000" )x"
                         R"x(Mnemonic="Motor &lt;A>"/><row Cob_Id="2048" Type="2.0B (29 bits)" Dimension="8" )x"
                         R"(TimeOut="0" Mnemonic=""/>)")
        : QStringLiteral(R"x(<row Cob_Id="0x7FF" Type="2.0A (11 bits)" Dimension="0" Send_Type="On Timer" )x"
                         R"x(Timer_Send="10000000" Mnemonic="Motor &lt;A>"/><row Cob_Id="2048" Type="2.0B (29 bits)" )x"
                         R"(Dimension="8" Send_Type="" Timer_Send="0" Mnemonic=""/>)");
    // All values go into one arg call, which replaces the markers in a single pass. Chained calls
    // would search the inserted rows for markers as well.
    QCOMPARE(f.read(fw.file),
        QStringLiteral("<%1><%2>%3</%2></%1><!--SW_VERSION = 1.100-->")
            .arg(QLatin1String(fw.root), QLatin1String(fw.section), rows));

    // Opened again from its button, it shows what was saved.
    const char* button = receive ? "Btn_CAN_Rec_Frame" : "Btn_CAN_Send_Frame";
    QVERIFY(f.main->findChild<QPushButton*>(button)->isEnabled());
    QString opened_with;
    // Btn_Click comes back only after the window is closed, so the look inside is queued
    // beforehand and runs in the window's own event loop. The reject ends that loop; without it
    // the test would hang.
    QTimer::singleShot(0, [&] {
        opened_with = cell(w, 0, 1, "Cob_Id");
        w->reject();
    });
    f.main->Btn_Click(f.main->findChild<QPushButton*>(button));
    QCOMPARE(opened_with, QStringLiteral("2048"));
}

// The table is filled to its last row and only that row is wrong, with a TimeOut of 10000001, one
// past the bound. A check that stopped one row early would find nothing and close the window.
void TestCanDmxTables::aFullFrameTableIsCheckedThroughItsLastRow()
{
    FamilyProject f;
    f.write("Receive_Frame.xml",
        "<PROFINET_to_Receive_CAN><Receive_Frames>" + frame_rows(499, R"(TimeOut="5")")
            + R"x(<row Cob_Id="500" Type="2.0A (11 bits)" Dimension="8" TimeOut="10000001"/>)x"
            + "</Receive_Frames></PROFINET_to_Receive_CAN>");
    auto* w = f.open("TFCAN_Rec_Frames");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"e: Error row 500!! TimeOut must be between 0 and 10000000 ms"});
    // Index 499 is the row the message calls 500.
    QCOMPARE(w->grid(0)->current_row(), 499);
    QVERIFY(w->isVisible());
}

// The measures and texts of the map window as it first opens, then which panels are in use for a
// frame, the way in from the main window, and the window without frames.
void TestCanDmxTables::byteMapLayoutAndItsFrames()
{
    FamilyProject f;
    // Two notations of a Cob-ID, 0x and $; the list has to show each as it stands in the document.
    // The Dimensions 3 and 8 give one frame with panels to spare and one that uses all.
    f.write("Receive_Frame.xml", frames(true, {{"0x181", "3"}, {"$2A0", "8"}}));
    // Sixteen different positions, so a byte shown from the wrong frame or column cannot match by
    // chance.
    f.write("Receive_Info.xml",
        "<Receive_Frames_Info>" + info_row({0, 1, 2, 3, 4, 5, 6, 7}) + info_row({8, 9, 10, 11, 12, 13, 14, 15})
            + "</Receive_Frames_Info>");
    auto* w = f.open<TFByteMapEditor>("TF_Rec_Info");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(w->size(), QSize(654, 508));
    QCOMPARE(w->windowTitle(), QStringLiteral("Receive CAN Frames Info"));
    QCOMPARE(control<QLabel>(w, "L_SW_Desc")->text(), QStringLiteral("Receive CAN Frames Info"));
    QCOMPARE(control<QLabel>(w, "ST_Title_Cob")->pos(), QPoint(16, 70));
    QCOMPARE(control<QLabel>(w, "ST_Title_Cob")->text(), QStringLiteral("COB ID"));
    QCOMPARE(control<QLabel>(w, "ST_Title_Bytes")->pos(), QPoint(192, 70));
    QCOMPARE(control<QLabel>(w, "ST_Title_Bytes")->text(), QStringLiteral("Bytes"));
    QCOMPARE(control(w, "ListBox1")->geometry(), QRect(8, 88, 169, 377));
    for (int k = 1; k <= 8; ++k) {
        const QString n = QString::number(k);
        // The panels stand 48 pixels apart: Panel8 begins at 88 + 48 * 7 = 424 and ends at 424 +
        // 41 = 465, level with the bottom of the list at 88 + 377.
        QCOMPARE(control(w, qPrintable("Panel" + n))->geometry(), QRect(184, 88 + 48 * (k - 1), 457, 41));
        QCOMPARE(control<QLabel>(w, qPrintable("L_Byte" + n))->pos(), QPoint(16, 16));
        QCOMPARE(control<QLabel>(w, qPrintable("L_Byte" + n))->text(), "Byte " + n + " of frame CAN go to byte");
        QCOMPARE(edit(w, k)->geometry(), QRect(208, 13, 57, 19));
        QCOMPARE(control<QLabel>(w, qPrintable("L_Of_EtherNetIP" + n))->pos(), QPoint(272, 16));
        QCOMPARE(control<QLabel>(w, qPrintable("L_Of_EtherNetIP" + n))->text(), QStringLiteral("of EtherNet/IP"));
        QCOMPARE(control<QLabel>(w, qPrintable("L_Not_In_Use" + n))->pos(), QPoint(376, 16));
        QCOMPARE(control<QLabel>(w, qPrintable("L_Not_In_Use" + n))->text(), QStringLiteral("Not in use"));
        // Each text ends before the next control of its row begins.
        QVERIFY(control(w, qPrintable("L_Byte" + n))->geometry().right() < edit(w, k)->x());
        // right() is the last pixel inside the rectangle, x + width - 1, so "less than" means the
        // two do not share a pixel. A longer text or another font would fail here before it was
        // drawn over its neighbour.
        QVERIFY(control(w, qPrintable("L_Of_EtherNetIP" + n))->geometry().right()
            < control(w, qPrintable("L_Not_In_Use" + n))->x());
    }
    // The button lies in the panel at the bottom, so its own position is relative to that and has
    // to be mapped to the window: 40 pixels of panel, 6 within it, gives 474.
    QCOMPARE(control(w, "Btn_OK")->mapTo(w, QPoint(0, 0)), QPoint(16, 508 - 40 + 6));
    QCOMPARE(control(w, "Btn_Cancel")->geometry(), QRect(134, 6, 110, 28));

    // The frames by Cob-ID, the first shown: bytes beyond its Dimension not in use.
    QCOMPARE(listed(w), (QStringList{"0x181", "$2A0"}));
    QCOMPARE(control<QListWidget>(w, "ListBox1")->currentRow(), 0);
    // The first info row has the positions 3 to 7 for bytes 4 to 8, but the frame's Dimension is
    // 3. Those bytes read none and not the numbers in the document.
    QCOMPARE(panels(w), (QStringList{"0", "1", "2", "(none)", "(none)", "(none)", "(none)", "(none)"}));
    control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
    QCOMPARE(w->shown_frame(), 1);
    QCOMPARE(panels(w), (QStringList{"8", "9", "10", "11", "12", "13", "14", "15"}));

    // Opened from the main window's button; the send map likewise.
    w->hide();
    for (const auto& [button, form] :
        {std::pair{"Btn_CAN_Rec_Info", "F_Rec_Info"}, {"Btn_CAN_Send_Info", "F_Sen_Info"}}) {
        QString opened;
        // Queued before the click, as the click does not return while the window is open. If no
        // modal window came up, the name stays empty and the comparison fails, rather than a null
        // pointer being used.
        QTimer::singleShot(0, [&opened] {
            QWidget* m = QApplication::activeModalWidget();
            opened = m ? m->objectName() : QString();
            if (m)
                qobject_cast<QDialog*>(m)->reject();
        });
        f.main->Btn_Click(f.main->findChild<QPushButton*>(button));
        QCOMPARE(opened, QString::fromLatin1(form));
    }
    QCOMPARE(f.window<TFByteMapEditor>("TF_Sen_Info")->windowTitle(), QStringLiteral("Send CAN Frames Info"));

    // Without frames the list is empty and every panel disabled.
    f.write("Receive_Frame.xml", frames(true, {}));
    // The two rows left in it would not match zero frames, and a difference in number is something
    // the opening can report. Removed, the opening has to be silent.
    std::filesystem::remove(f.home / "PROJECTS/Plant/Receive_Info.xml");
    w = f.open<TFByteMapEditor>("TF_Rec_Info");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(listed(w), QStringList{});
    // -1 stands for no frame; callers must not use it as an index into the map.
    QCOMPARE(w->shown_frame(), -1);
    for (int k = 1; k <= 8; ++k)
        QVERIFY(!control(w, qPrintable(QStringLiteral("Panel%1").arg(k)))->isEnabled());
}

// Each direction has its own sentence, because the maps read in opposite ways: receiving places a
// frame's byte in the input data, sending names the output byte that fills it.
void TestCanDmxTables::byteMapListsMnemonicsAndOffersTheFrameTable_data()
{
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QString>("hint");
    QTest::newRow("receive") << true
                             << "No frames to receive are defined yet. Define them first in the Receive CAN Frames "
                                "table; then this window places each byte of a frame in the EtherNet/IP input data.";
    QTest::newRow("send") << false
                          << "No frames to send are defined yet. Define them first in the Send CAN Frames table; then "
                             "this window names, for each byte of a frame, the byte of the EtherNet/IP output data "
                             "that fills it.";
}

// How the list names its frames, and the way out when there are none: the hint, the button to the
// frame table, and the map taking up the frames defined there without being closed.
void TestCanDmxTables::byteMapListsMnemonicsAndOffersTheFrameTable()
{
    QFETCH(bool, receive);
    QFETCH(QString, hint);
    const FrameWindow& fw = receive ? kReceive : kSend;
    const char* map_window = receive ? "TF_Rec_Info" : "TF_Sen_Info";
    FamilyProject f;
    const QString longest = QStringLiteral("Pressure of the second hydraulic circuit, left side");
    // The three forms a line can take: a Mnemonic that fits, one far too long for the list, and no
    // Mnemonic attribute at all.
    const std::string rows = R"(<row Cob_Id="0x181" Dimension="2" Mnemonic="Motor"/><row Cob_Id="$2A0" Dimension="2" )"
                             R"(Mnemonic=")"
        + longest.toStdString() + R"("/><row Cob_Id="0x7FF" Dimension="2"/>)";
    f.write(fw.file,
        std::string("<") + fw.root + "><" + fw.section + ">" + rows + "</" + fw.section + "></" + fw.root + ">");

    // The Cob-ID first, the Mnemonic after it as far as the list is wide; the list where it was.
    auto* w = f.open<TFByteMapEditor>(map_window);
    auto* list = control<QListWidget>(w, "ListBox1");
    QCOMPARE(list->geometry(), QRect(8, 88, 169, 377));
    const QStringList items = listed(w);
    QCOMPARE(items.size(), 3);
    QCOMPARE(items[0], QStringLiteral("0x181  Motor"));
    // The Cob-ID has to stay readable, so a line too long is cut at its end and finished with an
    // ellipsis. How much remains depends on the font, so only the beginning and the last character
    // are compared.
    QVERIFY2(items[1].startsWith(QStringLiteral("$2A0  Pressure")) && items[1].endsWith(QChar(0x2026)),
        qPrintable(items[1]));
    QCOMPARE(items[2], QStringLiteral("0x7FF"));
    // Measured against the viewport, which is the list without its frame and scroll bar; the
    // list's full width of 169 would let through a text that is partly covered.
    for (int i = 0; i < list->count(); ++i)
        QVERIFY2(list->fontMetrics().horizontalAdvance(items[i]) <= list->viewport()->width(), qPrintable(items[i]));
    QVERIFY(!list->horizontalScrollBar()->isVisible());
    // The tool tip holds the whole text, so nothing is lost by the cutting.
    QCOMPARE(list->item(1)->toolTip(), "$2A0  " + longest);
    QVERIFY(!control(w, "P_No_Frames")->isVisible());
    QVERIFY(control(w, "Panel1")->isVisible());
    w->hide();

    // Without frames, the hint and the button to the frame table stand where the boxes would.
    f.write(fw.file, std::string("<") + fw.root + "/>");
    // Opening again reads the documents anew; the frames of the first showing must be gone
    // although their window was used before.
    w = f.open<TFByteMapEditor>(map_window);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(listed(w), QStringList{});
    auto* hint_panel = control(w, "P_No_Frames");
    QVERIFY(hint_panel->isVisible());
    // The rectangle is the room of the eight panels: from 184, 88, as wide as a panel, 457, and as
    // high as the list, 377.
    QVERIFY(QRect(184, 88, 457, 377).contains(hint_panel->geometry()));
    for (int k = 1; k <= 8; ++k)
        QVERIFY(!control(w, qPrintable(QStringLiteral("Panel%1").arg(k)))->isVisible());
    QCOMPARE(control<QLabel>(w, "L_No_Frames")->text(), hint);
    auto* define = control<QPushButton>(w, "Btn_Define_Frames");
    QCOMPARE(define->text(), QStringLiteral("Define &Frames"));
    QVERIFY(define->isEnabled());
    // The button has the focus from the start, so Enter or Space is enough to go on.
    QCOMPARE(w->focusWidget(), define);
    QVERIFY(define->geometry().top() > control(w, "L_No_Frames")->geometry().bottom());

    // It opens the frame table as the main window's step does; a frame defined there and saved
    // is the map's on return.
    QString opened;
    // Runs inside the frame table's event loop while press below is waiting. It plays the user
    // there: fills one row, presses OK and thereby closes the table.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        opened = modal ? modal->objectName() : QString();
        auto* frames_window = f.editor(fw.window);
        // If another window came up, it is closed and the rest left out. The test then fails at
        // the comparison of the name and does not hang in a window nobody closes.
        if (modal != frames_window) {
            if (modal)
                qobject_cast<QDialog*>(modal)->reject();
            return;
        }
        auto* sga = control<RuleTableView>(frames_window, "sga");
        type(sga, 0, "Cob_Id", "0x300");
        choose(sga, 0, "Type", "2.0A (11 bits)");
        type(sga, 0, "Dimension", "2");
        type(sga, 0, receive ? "TimeOut" : "Timer_Send", "100");
        type(sga, 0, "Mnemonic", "Pump");
        press(frames_window, "Btn_OK");
    });
    press(w, "Btn_Define_Frames");
    QCOMPARE(opened, QString::fromLatin1(receive ? "FCAN_Rec_Frames" : "FCAN_Send_Frame"));
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    // The map stayed open under the frame table. It has taken the new frame into its list and
    // shown it, since there was none to show before.
    QVERIFY(w->isVisible());
    QCOMPARE(listed(w), QStringList{QStringLiteral("0x300  Pump")});
    QCOMPARE(w->shown_frame(), 0);
    QVERIFY(!hint_panel->isVisible());
    // A Dimension of 2 puts the first two panels in use, both still without a position.
    QCOMPARE(panels(w), (QStringList{"none", "none", "(none)", "(none)", "(none)", "(none)", "(none)", "(none)"}));
    w->hide();

    // A map window with no frame table to open gives the hint, its button disabled.
    if (receive) {
        // The window is made directly here, not through the main window. Its button is disabled,
        // so it cannot take the focus; the list gets it instead.
        f.write(fw.file, std::string("<") + fw.root + "/>");
        TF_Rec_Info lone(f.services, f.main.get());
        lone.show();
        QVERIFY(control(&lone, "P_No_Frames")->isVisible());
        QVERIFY(!control(&lone, "Btn_Define_Frames")->isEnabled());
        QCOMPARE(lone.focusWidget(), control(&lone, "ListBox1"));
    }
}

// What a box accepts, what it turns into, and what a refusal holds fast: the focus, the frame and
// the typed text, until the entry is put right.
void TestCanDmxTables::byteMapStoresOrRefusesWhatIsTyped()
{
    for (const bool receive : {true, false}) {
        FamilyProject f;
        const char* window = receive ? "TF_Rec_Info" : "TF_Sen_Info";
        f.write("ParGen.xml",
            receive ? "<Par_Gen><Eth_NumByte_IN>496</Eth_NumByte_IN></Par_Gen>"
                    : "<Par_Gen><Eth_NumByte_OUT>496</Eth_NumByte_OUT></Par_Gen>");
        f.write(receive ? "Receive_Frame.xml" : "Send_Frame.xml", frames(receive, {{"0x100", "3"}, {"0x200", "2"}}));
        auto* w = f.open_active<TFByteMapEditor>(window);
        // A count, not the last position: 496 bytes make 495 the highest number accepted.
        QCOMPARE(w->map().Num_Byte_Max(), 496);
        QCOMPARE(panels(w), (QStringList{"none", "none", "none", "(none)", "(none)", "(none)", "(none)", "(none)"}));

        // The upper bound itself, a number with blanks around it and a plain one. The blanks are
        // gone when the box shows the position again.
        enter_position(w, 1, "495");
        enter_position(w, 2, " 17 ");
        enter_position(w, 3, "7");
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        QCOMPARE(panels(w), (QStringList{"495", "17", "7", "(none)", "(none)", "(none)", "(none)", "(none)"}));
        enter_position(w, 3, "NONE");
        // None is stored as 65535, and any letter case of the word is taken. The box then shows
        // the usual lower-case form and not what was typed. Frames count from 0 in position, bytes
        // from 1.
        QCOMPARE(w->map().position(0, 3), 65535);
        QCOMPARE(edit(w, 3)->text(), QStringLiteral("none"));
        enter_position(w, 3, "");
        QCOMPARE(w->map().position(0, 3), 65535);

        // One past the data: refused with the byte's own message, the focus back in its box,
        // nothing stored; the list keeps the frame while the box holds the refused text.
        enter_position(w, 2, "496");
        QCOMPARE(texts(f.prompt),
            std::vector<std::string>{"e: Error Byte 2!! Value have to be between 0 to 495 or none"});
        // The text ends before the limit, which the window adds from the byte count, here 495,
        // followed by "or none".
        QCOMPARE(f.app.text(receive ? 2017 : 2217), std::string("Error Byte 2!! Value have to be between 0 to "));
        QCOMPARE(QApplication::focusWidget(), edit(w, 2));
        QCOMPARE(w->map().position(0, 2), 17);
        QCOMPARE(edit(w, 2)->text(), QStringLiteral("496"));
        // The frame is changed in the list directly, without leaving the box by a click. The
        // window has to turn this down as well and set the list back to row 0, or list and boxes
        // would show different frames.
        control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
        QCOMPARE(w->shown_frame(), 0);
        QCOMPARE(control<QListWidget>(w, "ListBox1")->currentRow(), 0);
        QCOMPARE(edit(w, 2)->text(), QStringLiteral("496"));
        // OK by the keyboard takes the box first and refuses again; nothing is written.
        f.prompt.shown.clear();
        // The handler is called without a click, so the focus does not leave the box first. The
        // message has to come from OK itself, and exactly once.
        w->Btn_OKClick();
        QCOMPARE(texts(f.prompt),
            std::vector<std::string>{"e: Error Byte 2!! Value have to be between 0 to 495 or none"});
        QVERIFY(w->isVisible());
        QVERIFY(!f.exists(receive ? "Receive_Info.xml" : "Send_Info.xml"));

        // Put right, the next frame can be shown; Enter in a box takes its position.
        f.prompt.shown.clear();
        enter_position(w, 2, "18");
        control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
        QCOMPARE(panels(w), (QStringList{"none", "none", "(none)", "(none)", "(none)", "(none)", "(none)", "(none)"}));
        edit(w, 1)->setFocus(Qt::TabFocusReason);
        // A line edit selects its content when it gets the focus by Tab, so the typed text
        // replaces "none". 0x1F is taken as hexadecimal and shown as 31.
        QTest::keyClicks(edit(w, 1), "0x1F");
        QTest::keyClick(edit(w, 1), Qt::Key_Return);
        QCOMPARE(edit(w, 1)->text(), QStringLiteral("31"));
        QVERIFY2(w->isVisible(), "Enter in a box does not close the window");
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});

        press(w, "Btn_OK");
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        QVERIFY(!w->isVisible());
        const std::string root = receive ? "Receive_Frames_Info" : "Send_Frames_Info";
        // Eight attributes are written for each frame, whatever its Dimension. Bytes without a
        // position and bytes beyond the Dimension both become 65535.
        QCOMPARE(f.read(receive ? "Receive_Info.xml" : "Send_Info.xml"),
            QString::fromStdString("<" + root + ">"
                + R"(<row B1="495" B2="18" B3="65535" B4="65535" B5="65535" B6="65535" B7="65535" B8="65535"/>)"
                + R"(<row B1="31" B2="65535" B3="65535" B4="65535" B5="65535" B6="65535" B7="65535" B8="65535"/>)"
                + "</" + root + "><!--SW_VERSION = 1.100-->"));
    }
}

// The user's hands: the message box of a refusal is modal, and the focus comes and goes with it.
void TestCanDmxTables::aRefusalInARealMessageBoxKeepsTheFrameAndTheFocus()
{
    // The other tests use a prompt that only records. Here QtPrompt opens real boxes, which take
    // the focus away from the edit box, so a refusal can set off another loss of focus, and this
    // must not lead to a second message.
    FamilyProject f;
    f.write("Receive_Frame.xml", frames(true, {{"0x100", "8"}, {"0x200", "8"}}));
    QtPrompt boxes(f.app);
    Services services{f.view(boxes), f.app};
    // Made on the stack after the services it refers to, so it is destroyed before them.
    TF_Rec_Info w(services, f.main.get());
    w.show();
    w.activateWindow();
    // QApplication::focusWidget() gives a widget only while a window of the program is active. All
    // focus checks below depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&w));

    // Every message box is read and closed as it comes.
    QStringList shown;
    // A message box blocks the code that opened it but runs an event loop, in which this timer
    // goes on firing. Each box is thus read and accepted within about 10 ms; without the timer the
    // first refusal would stop the test for good.
    QTimer closer;
    connect(&closer, &QTimer::timeout, [&shown] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown << box->text();
            box->accept();
        }
    });
    closer.start(10);
    // Until the boxes are gone and the window has the focus back; this platform has no window
    // manager to give it back.
    const auto settle = [&w] {
        // The fixed wait leaves time for a second, unwanted box to come up and be recorded as
        // well. Waiting only for the first to close would miss it.
        QTest::qWait(200);
        w.activateWindow();
        return QTest::qWaitForWindowActive(&w);
    };

    edit(&w, 2)->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(edit(&w, 2), "999");
    QTest::keyClick(edit(&w, 2), Qt::Key_Tab);
    QVERIFY(settle());
    // One entry means one message: the box opening over the window did not count as leaving the
    // edit box again. No settings document was written, so the limit is that of the default 496
    // bytes.
    QCOMPARE(shown, QStringList{"Error Byte 2!! Value have to be between 0 to 495 or none"});
    QCOMPARE(QApplication::focusWidget(), edit(&w, 2));

    // A click on another frame leaves the box first: refused again, and the frame stays.
    auto* list = control<QListWidget>(&w, "ListBox1");
    // An item view gets its mouse events through the viewport, and visualItemRect is given in the
    // viewport's coordinates, so the click has to go there and not to the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QVERIFY(settle());
    QCOMPARE(shown.size(), 2);
    QCOMPARE(w.shown_frame(), 0);
    // The click had chosen row 1. After the refusal the list must be back on the frame that the
    // boxes show.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(edit(&w, 2)->text(), QStringLiteral("999"));
    QCOMPARE(QApplication::focusWidget(), edit(&w, 2));

    // A click on OK: said once, nothing written.
    QTest::mouseClick(control<QPushButton>(&w, "Btn_OK"), Qt::LeftButton);
    QVERIFY(settle());
    // Both the loss of focus and the OK handler take the box, yet the user must see one message
    // for the one click: three in all, not four.
    QCOMPARE(shown.size(), 3);
    QVERIFY(w.isVisible());
    QVERIFY(!f.exists("Receive_Info.xml"));
    QCOMPARE(QApplication::focusWidget(), edit(&w, 2));
    // Put right, the click shows the frame.
    edit(&w, 2)->selectAll();
    QTest::keyClicks(edit(&w, 2), "4");
    // The click does two things in this order: it leaves the box, which stores 4 for the first
    // frame, and then shows the second. Taken the other way round, the 4 would end up in the wrong
    // frame.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QVERIFY(settle());
    QCOMPARE(shown.size(), 3);
    QCOMPARE(w.shown_frame(), 1);
    QCOMPARE(w.map().position(0, 2), 4);
    // The timer is stopped once no more boxes are expected, before the window is hidden.
    closer.stop();
    w.hide();
}

// After a refused change of frame, three things must name the same frame: the boxes, the list's
// current row and its highlighted row. If they differed, the user would type positions into a
// frame other than the one highlighted.
void TestCanDmxTables::aClickOnAnotherFrameAfterARefusalKeepsListAndBoxesTogether()
{
    for (const bool receive : {true, false}) {
        FamilyProject f;
        f.write(receive ? "Receive_Frame.xml" : "Send_Frame.xml",
            frames(receive, {{"0x005", "8"}, {"0x100", "8"}, {"0x200", "8"}}));
        auto* w = f.open_active<TFByteMapEditor>(receive ? "TF_Rec_Info" : "TF_Sen_Info");
        auto* list = control<QListWidget>(w, "ListBox1");
        const auto click_frame = [list](int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
            QCoreApplication::processEvents();
        };
        // The list can have several rows selected, so selection and current row are separate and
        // one can be set back without the other. This reads the selection; currentRow is checked
        // next to it.
        const auto highlighted = [list] {
            QList<int> rows;
            for (auto* item : list->selectedItems())
                rows << list->row(item);
            return rows;
        };
        click_frame(2);
        QCOMPARE(w->shown_frame(), 2);
        // The first refusal, by Tab. The click below leaves the same box with the same text and
        // makes the second.
        enter_position(w, 2, "9999");
        QCOMPARE(texts(f.prompt).size(), size_t(1));

        // Leaving the box for frame 0x100 refuses it again; the list stays on the frame shown.
        click_frame(1);
        QCOMPARE(texts(f.prompt).size(), size_t(2));
        QCOMPARE(w->shown_frame(), 2);
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(highlighted(), QList<int>{2});
        QCOMPARE(QApplication::focusWidget(), edit(w, 2));

        // What is typed next belongs to the frame both show.
        enter_position(w, 2, "9");
        enter_position(w, 3, "10");
        QCOMPARE(w->map().position(2, 2), 9);
        QCOMPARE(w->map().position(2, 3), 10);
        // The frame that was clicked in vain has received nothing: the 10 typed after the refusal
        // is in frame 2, where the window stood.
        QCOMPARE(w->map().position(1, 3), 65535);
        click_frame(1);
        QCOMPARE(w->shown_frame(), 1);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(highlighted(), QList<int>{1});
        QCOMPARE(edit(w, 3)->text(), QStringLiteral("none"));
        QCOMPARE(texts(f.prompt).size(), size_t(2));

        // Ctrl+Return from a box still being typed in takes it, then saves.
        edit(w, 1)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit(w, 1), "20");
        // Return alone only takes the box; with Ctrl it takes the box and then does what OK does.
        // The saved row below with B1="20" shows that the text not yet left was included.
        QTest::keyClick(edit(w, 1), Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCOMPARE(texts(f.prompt).size(), size_t(2));
        QVERIFY(!w->isVisible());
        const QString saved = f.read(receive ? "Receive_Info.xml" : "Send_Info.xml");
        // The rows are searched and not the whole document compared; the row for 0x100 has only
        // its first byte, the one for 0x200 its second and third.
        QVERIFY2(saved.contains(QStringLiteral(R"(<row B1="20" B2="65535" B3="65535")")), qPrintable(saved));
        QVERIFY2(saved.contains(QStringLiteral(R"(<row B1="65535" B2="9" B3="10")")), qPrintable(saved));
    }
}

// Two received bytes on one position would overwrite each other in the input data. The entry
// itself is stored without a message; OK is what refuses the map.
void TestCanDmxTables::receiveMapRefusesABytePositionUsedTwice()
{
    FamilyProject f;
    f.write("Receive_Frame.xml", frames(true, {{"0x181", "8"}, {"0x281", "4"}, {"0x381", "8"}}));
    f.write("Receive_Info.xml",
        "<Receive_Frames_Info>" + info_row({10, 11, 65535, 65535, 65535, 65535, 65535, 65535})
            + info_row({20, 21, 22, 23, 65535, 65535, 65535, 65535})
            + info_row({30, 65535, 65535, 65535, 65535, 65535, 65535, 65535}) + "</Receive_Frames_Info>");
    // Kept to show that the refused OK left the existing document exactly as it was.
    const QString before = f.read("Receive_Info.xml");
    auto* w = f.open_active<TFByteMapEditor>("TF_Rec_Info");
    control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
    // Position 10 already belongs to byte 1 of 0x181, so the map now holds it twice.
    enter_position(w, 3, "10");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    // Moves on to a third frame, so that the window has to come back to the frame at fault;
    // otherwise the checks after OK would hold without its doing anything.
    control<QListWidget>(w, "ListBox1")->setCurrentRow(2);
    press(w, "Btn_OK");
    // The later use is named first and the earlier one after it. The window then shows the later
    // one, frame index 1, byte 3, as the place to correct.
    QCOMPARE(texts(f.prompt),
        std::vector<std::string>{
            "e: Error!! The Byte 10 is used in COB ID 0x281 in Byte 3 and in COB ID 0x181 in Byte 1"});
    // The frame and byte the message names are shown, and nothing is written.
    QCOMPARE(w->shown_frame(), 1);
    QCOMPARE(control<QListWidget>(w, "ListBox1")->currentRow(), 1);
    QCOMPARE(QApplication::focusWidget(), edit(w, 3));
    QVERIFY(w->isVisible());
    QCOMPARE(f.read("Receive_Info.xml"), before);
}

// The counterpart of the receive test: for sending, one byte of the output data may fill bytes of
// several frames, so position 10 in both frames is no error and is saved as it is.
void TestCanDmxTables::sendMapSavesSharedPositions()
{
    FamilyProject f;
    f.write("Send_Frame.xml", frames(false, {{"0x181", "8"}, {"0x281", "4"}}));
    f.write("Send_Info.xml",
        "<Send_Frames_Info>" + info_row({10, 11, 65535, 65535, 65535, 65535, 65535, 65535})
            + info_row({20, 21, 10, 23, 65535, 65535, 65535, 65535}) + "</Send_Frames_Info>");
    auto* w = f.open<TFByteMapEditor>("TF_Sen_Info");
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());
    QVERIFY(f.read("Send_Info.xml").contains(R"(<row B1="20" B2="21" B3="10" B4="23" B5="65535")"));
}

// Everything that went wrong while loading is said in one message at the opening, and the window
// still opens with the best it can make of the documents.
void TestCanDmxTables::byteMapSaysWhatItCouldNotPair()
{
    FamilyProject f;
    // Three info rows for two frames: said at the opening, never silently paired.
    f.write("Receive_Frame.xml", frames(true, {{"0x181", "2"}, {"0x182", "x"}}));
    // Rows and frames have no key in common and belong together by their order, so a third row for
    // two frames puts all pairs in doubt, not just the last.
    f.write("Receive_Info.xml",
        "<Receive_Frames_Info>" + info_row({1, 2}) + info_row({3, 4}) + info_row({5, 6}) + "</Receive_Frames_Info>");
    // An element that is never closed, so the settings cannot be read and the default of 496 bytes
    // has to serve.
    f.write("ParGen.xml", "<Par_Gen>");
    auto* w = f.open<TFByteMapEditor>("TF_Rec_Info");
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    const std::string& said = f.prompt.shown[0].text;
    QCOMPARE(f.prompt.shown[0].kind, 'e');
    // The reason in parentheses is the XML reader's own wording. The text is compared before and
    // after it, so the test does not depend on how the reader puts it.
    QVERIFY2(said.starts_with("The communication settings cannot be read ("), said.c_str());
    QVERIFY2(said.ends_with(
                 "): the positions are limited by the default byte counts.\n\n"
                 "Receive_Info.xml holds 3 rows, but Receive_Frame.xml holds 2 frames. The rows belong to the frames "
                 "by position: check every frame's bytes before saving. Frames without a row start with no positions, "
                 "and rows after the last frame will be dropped at the next save.\n\n"
                 "Frame 2 (COB ID 0x182): the Dimension x is not a number from 0 to 8; it is taken as 8, so all eight "
                 "bytes are shown."),
        said.c_str());
    QCOMPARE(w->map().Num_Byte_Max(), 496);
    QCOMPARE(listed(w), (QStringList{"0x181", "0x182"}));
    control<QListWidget>(w, "ListBox1")->setCurrentRow(1);
    // A Dimension that is no number counts as 8, so all panels are in use. The info row gives two
    // positions and the missing attributes read none.
    QCOMPARE(panels(w), (QStringList{"3", "4", "none", "none", "none", "none", "none", "none"}));
    // The three findings are also kept one by one, apart from the joined text the user was shown.
    QCOMPARE(w->load_messages().size(), size_t(3));

    // A frame document that cannot be read: no frame, and the map says what a save would do.
    w->hide();
    f.write("Send_Frame.xml", "<PROFINET_to_Send_CAN><Send_Frames>");
    // The settings can be read again, which leaves the frame document as the one cause for a
    // message.
    f.write("ParGen.xml", "<Par_Gen/>");
    w = f.open<TFByteMapEditor>("TF_Sen_Info");
    QCOMPARE(texts(f.prompt),
        std::vector<std::string>{"e: Send_Frame.xml cannot be read, so no frame is known and the "
                                 "map shows none. Saving now would replace Send_Info.xml with an "
                                 "empty map."});
    QCOMPARE(listed(w), QStringList{});
}

// Both directions with each of the three ways to close make six rows, named like "receive Escape"
// in the test output.
void TestCanDmxTables::byteMapMarksAndAsksAboutUnsavedEntries_data()
{
    QTest::addColumn<bool>("receive");
    QTest::addColumn<QString>("way");
    for (const bool receive : {true, false})
        for (const char* way : {"Btn_Cancel", "Escape", "close box"})
            QTest::addRow("%s %s", receive ? "receive" : "send", way) << receive << QString::fromLatin1(way);
}

// When the window asks before closing. It compares the map with what was loaded, counts text still
// in a box, and writes nothing when the user agrees to leave.
void TestCanDmxTables::byteMapMarksAndAsksAboutUnsavedEntries()
{
    QFETCH(bool, receive);
    QFETCH(QString, way);
    FamilyProject f;
    const QString title = receive ? QStringLiteral("Receive CAN Frames Info") : QStringLiteral("Send CAN Frames Info");
    const std::vector<std::string> question{"q: Do you want to exit without saving changes?"};
    const auto leave = [&way](TFByteMapEditor* w) {
        if (way == QLatin1String("Btn_Cancel"))
            press(w, "Btn_Cancel");
        else if (way == QLatin1String("Escape"))
            key(QApplication::focusWidget(), Qt::Key_Escape);
        else
            w->close();
        QCoreApplication::processEvents();
    };

    // Nothing changed: it closes at once.
    auto* w = open_two_frames(f, receive);
    QCOMPARE(w->windowTitle(), title);
    leave(w);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());

    // The mark follows what the map holds, not how many entries were made.
    w = open_two_frames(f, receive);
    // 5 differs from the loaded none, so the title gets its mark. Setting none again makes the map
    // equal to the loaded one and the mark goes, although two entries were made.
    enter_position(w, 1, "5");
    QCOMPARE(w->windowTitle(), title + " *");
    enter_position(w, 1, "none");
    QCOMPARE(w->windowTitle(), title);
    enter_position(w, 2, "0x10");
    QCOMPARE(w->windowTitle(), title + " *");

    // Refused, the window stays with its entries; agreed, it closes and writes nothing.
    f.prompt.answers = {false};
    leave(w);
    QCOMPARE(texts(f.prompt), question);
    QVERIFY(w->isVisible());
    // 0x10 is stored as 16, and the question answered with no has left it alone.
    QCOMPARE(w->map().position(0, 2), 16);
    f.prompt.shown.clear();
    f.prompt.answers = {true};
    leave(w);
    QCOMPARE(texts(f.prompt), question);
    QVERIFY(!w->isVisible());
    QVERIFY(!f.exists(receive ? "Receive_Info.xml" : "Send_Info.xml"));

    // Typed and not yet stored counts too; saved, the next showing starts unmarked.
    f.prompt.shown.clear();
    w = open_two_frames(f, receive);
    QCOMPARE(w->windowTitle(), title);
    edit(w, 3)->setFocus(Qt::TabFocusReason);
    edit(w, 3)->selectAll();
    QTest::keyClicks(edit(w, 3), "9");
    f.prompt.answers = {false};
    // The 9 is only in the box and the map has not changed. Leaving without asking would lose it
    // unnoticed.
    leave(w);
    QCOMPARE(texts(f.prompt), question);
    QVERIFY(w->isVisible());
    f.prompt.shown.clear();
    // The no kept the window open with the 9 still typed. OK takes it from the box and saves it,
    // which the next opening confirms.
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());
    w = open_two_frames(f, receive);
    QCOMPARE(w->map().position(0, 3), 9);
    QCOMPARE(w->windowTitle(), title);
    leave(w);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());
}

// Entries as steps: what counts as one, where undo and redo lead the user, how typing in a box
// keeps its own undo, and when the steps are dropped.
void TestCanDmxTables::byteMapUndoesAndRedoesEachEntry()
{
    for (const bool receive : {true, false}) {
        FamilyProject f;
        auto* w = open_two_frames(f, receive);
        const QString title = w->windowTitle();
        auto* list = control<QListWidget>(w, "ListBox1");
        enter_position(w, 1, "10");
        enter_position(w, 2, "11");
        enter_position(w, 2, "11");  // the same again is no step
        enter_position(w, 3, "496"); // refused: no step
        // One message from the 496, which was refused and therefore is no step.
        QCOMPARE(texts(f.prompt).size(), size_t{1});
        enter_position(w, 3, "12");
        list->setFocus(Qt::TabFocusReason);
        key(list, Qt::Key_Down);
        QCOMPARE(w->shown_frame(), 1);
        enter_position(w, 1, "20");
        // Four steps: 10, 11 and 12 in the first frame and 20 in the second. The repeated 11 and
        // the refused 496 are not among them.
        QCOMPARE(w->history().steps(), size_t{4});

        // Each key one step, wherever the focus is, the step's frame and box shown.
        struct Press
        {
            Qt::KeyboardModifiers modifiers;
            Qt::Key key;
            // The place the window must show after the key: the frame counted from 0, the byte
            // from 1.
            int frame, byte;
            QStringList panels;
            bool marked;
        };
        // Bytes 4 to 8 of a frame with a Dimension of 3. The frame with 2 has one unused byte
        // more, which is why its lists add another "(none)": 2 + 5 + 1 = 8.
        const QStringList none3{"(none)", "(none)", "(none)", "(none)", "(none)"};
        // Three undos take back 20, 12 and 11, in that order. The redos bring 11, 12 and 20 again,
        // one of them by Ctrl+Shift+Z, which does the same as Ctrl+Y. The last Ctrl+Y finds
        // nothing to redo and must change neither map nor view. The mark is there throughout,
        // since the 10 is never undone here.
        const std::vector<Press> presses{
            {Qt::ControlModifier, Qt::Key_Z, 1, 1, QStringList{"none", "none"} + none3 + QStringList{"(none)"}, true},
            {Qt::ControlModifier, Qt::Key_Z, 0, 3, QStringList{"10", "11", "none"} + none3, true},
            {Qt::ControlModifier, Qt::Key_Z, 0, 2, QStringList{"10", "none", "none"} + none3, true},
            {Qt::ControlModifier, Qt::Key_Y, 0, 2, QStringList{"10", "11", "none"} + none3, true},
            {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z, 0, 3, QStringList{"10", "11", "12"} + none3, true},
            {Qt::ControlModifier, Qt::Key_Y, 1, 1, QStringList{"20", "none"} + none3 + QStringList{"(none)"}, true},
            {Qt::ControlModifier, Qt::Key_Y, 1, 1, QStringList{"20", "none"} + none3 + QStringList{"(none)"}, true},
        };
        for (size_t i = 0; i < presses.size(); ++i) {
            const Press& p = presses[i];
            // Each key goes to where the step before left the focus, so undo and redo have to work
            // from any of the boxes they lead to.
            key(QApplication::focusWidget(), p.key, p.modifiers);
            const QByteArray where = QByteArray::number(static_cast<int>(i));
            QVERIFY2(w->shown_frame() == p.frame, where);
            QVERIFY2(list->currentRow() == p.frame, where);
            QVERIFY2(QApplication::focusWidget() == edit(w, p.byte), where);
            QVERIFY2(panels(w) == p.panels, where);
            QVERIFY2(w->windowTitle().endsWith(" *") == p.marked, where);
        }

        // Text typed and not yet stored is the box's own to undo: the map's steps stay.
        edit(w, 2)->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit(w, 2), "7");
        key(edit(w, 2), Qt::Key_Z, Qt::ControlModifier);
        // The box undoes its own typing and shows none again. Had the window taken the key, the 20
        // in the map would be gone instead.
        QCOMPARE(edit(w, 2)->text(), QStringLiteral("none"));
        QCOMPARE(w->map().position(1, 1), 20);
        QCOMPARE(w->history().steps(), size_t{4});

        // All undone, the map is as loaded again; an entry then drops what was undone.
        for (int i = 0; i < 4; ++i)
            key(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->windowTitle(), title);
        QVERIFY(!w->history().can_undo());
        // The fourth undo led back to the first frame, so this goes into its byte 1. It is a new
        // entry after undone ones, so those can no longer be redone: the Ctrl+Y below leaves 30 in
        // place and byte 2 empty.
        enter_position(w, 1, "30");
        key(list, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->map().position(0, 1), 30);
        QCOMPARE(w->map().position(0, 2), 65535);
        QCOMPARE(w->history().steps(), size_t{1});

        // What OK saves is what the undoing left.
        f.prompt.shown.clear();
        press(w, "Btn_OK");
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        QVERIFY(!w->isVisible());
        const std::string root = receive ? "Receive_Frames_Info" : "Send_Frames_Info";
        QCOMPARE(f.read(receive ? "Receive_Info.xml" : "Send_Info.xml"),
            QString::fromStdString("<" + root + ">"
                + R"(<row B1="30" B2="65535" B3="65535" B4="65535" B5="65535" B6="65535" B7="65535" B8="65535"/>)"
                + R"(<row B1="65535" B2="65535" B3="65535" B4="65535" B5="65535" B6="65535" B7="65535" B8="65535"/>)"
                + "</" + root + "><!--SW_VERSION = 1.100-->"));

        // A new showing has no steps of the one before.
        w = open_two_frames(f, receive);
        // The list is the one found at the first showing; the test relies on the window being kept
        // and shown again, not built anew. With the steps cleared, the key must not take back the
        // 30 that was saved before.
        key(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->map().position(0, 1), 30);
        QCOMPARE(w->windowTitle(), title);
        w->hide();
    }
}

// Each control has its own hint in each direction, so a receive text that slipped into the send
// window is found. Of the edit boxes, the first and the last stand for the eight.
void TestCanDmxTables::byteMapButtonsHaveIconsAndHints()
{
    struct Hint
    {
        const char* control;
        // Numbers in the text table, one for each direction.
        int receive_text, send_text;
    };
    const std::vector<Hint> hints{{"Btn_OK", 2043, 2238}, {"Btn_Cancel", 2044, 2239}, {"Btn_Define_Frames", 2042, 2237},
        {"Edit1", 2045, 2240}, {"Edit8", 2045, 2240}, {"Btn_Import_CSV", 2046, 2241}, {"Btn_Export_CSV", 2047, 2242},
        {"E_Find", 2048, 2243}};
    for (const bool receive : {true, false}) {
        FamilyProject f;
        auto* w = f.open<TFByteMapEditor>(receive ? "TF_Rec_Info" : "TF_Sen_Info");
        for (const Hint& h : hints) {
            auto* c = control(w, h.control);
            const std::string hint = f.app.text(receive ? h.receive_text : h.send_text);
            // Checked first, because a missing text and a missing tool tip would both be empty and
            // compare as equal.
            QVERIFY2(!hint.empty(), h.control);
            QCOMPARE(c->toolTip(), QString::fromStdString(hint));
            // An icon is asked of the buttons; the edit boxes among the controls have a hint
            // alone.
            if (auto* b = qobject_cast<QPushButton*>(c))
                QVERIFY2(!b->icon().isNull(), h.control);
        }
        w->hide();
    }
}

// Export and import through the window. The export shows the map as it stands, unsaved entries
// included; the import changes the map in the window, not the document on disk, and can be undone
// as a whole.
void TestCanDmxTables::byteMapCsvGoesThroughTheWindowAsOneStep()
{
    for (const bool receive : {true, false}) {
        FamilyProject f;
        auto* w = open_two_frames(f, receive);
        auto* list = control<QListWidget>(w, "ListBox1");
        const std::string info = receive ? "Receive_Info.xml" : "Send_Info.xml";
        enter_position(w, 1, "10");
        // Typed and not yet left: the export takes it first, as OK would.
        edit(w, 2)->setFocus(Qt::TabFocusReason);
        edit(w, 2)->selectAll();
        QTest::keyClicks(edit(w, 2), "11");

        // Ctrl+E even where a line edit has a use for it; the map as the window shows it.
        const auto out = f.project() / "map.csv";
        // The answer to the file dialog is arranged before the key, because the dialog holds up
        // the call until it is closed. Checking done afterwards shows that a dialog really came
        // up.
        auto done = choose_in_dialog(QString::fromStdString(out.string()));
        key(edit(w, 2), Qt::Key_E, Qt::ControlModifier);
        QVERIFY(*done);
        auto lines = csv_lines(f.home.read("PROJECTS/Plant/map.csv"));
        // A heading and one line for each of the two frames.
        QCOMPARE(lines.size(), size_t{3});
        // The columns are found by their heading, so the test holds if others are added or moved.
        // indexOf gives -1 for a missing one, which has to be ruled out before it is used as an
        // index.
        const int b1 = static_cast<int>(lines[0].indexOf("B1"));
        const int b2 = static_cast<int>(lines[0].indexOf("B2"));
        QVERIFY(b1 >= 0 && b2 >= 0);
        QCOMPARE(lines[1][b1], QStringLiteral("10"));
        QCOMPARE(lines[1][b2], QStringLiteral("11"));
        // In the file, no position is the number kNone and not the word the boxes show.
        QCOMPARE(lines[2][b1], QString::number(ByteMap::kNone));
        // The export has taken the typed 11 into the map but must not have saved the map itself.
        QVERIFY(!f.read(info).contains("B1=\"10\""));

        // An import: into the window only, one step however many bytes it changes.
        lines[1][b2] = "5";
        lines[2][b1] = "7";
        const auto in = f.project() / "in.csv";
        f.write("in.csv", csv_text(lines));
        const QString on_disk = f.read(info);
        const size_t steps = w->history().steps();
        done = choose_in_dialog(QString::fromStdString(in.string()));
        key(edit(w, 3), Qt::Key_I, Qt::ControlModifier);
        QVERIFY(*done);
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        // Two bytes in two frames were changed, yet the count goes up by one.
        QCOMPARE(w->history().steps(), steps + 1);
        QCOMPARE(w->map().position(0, 2), 5);
        QCOMPARE(w->map().position(1, 1), 7);
        QCOMPARE(panels(w).mid(0, 3), (QStringList{"10", "5", "none"}));
        QVERIFY(w->windowTitle().endsWith(TFByteMapEditor::kModifiedMark));
        QCOMPARE(f.read(info), on_disk);

        // One undo takes back both bytes: 5 becomes 11 again and 7 becomes none. The 10, which the
        // file repeated unchanged, stays.
        key(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->map().position(0, 2), 11);
        QCOMPARE(w->map().position(1, 1), ByteMap::kNone);
        QCOMPARE(w->map().position(0, 1), 10);
        key(list, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->map().position(0, 2), 5);
        QCOMPARE(w->map().position(1, 1), 7);

        // A refused import names every problem in one message and changes nothing.
        f.write("bad.csv", lines[0].join(',').toStdString() + "\r\n1,2\r\n3\r\n");
        // The heading of the file is right, but its two lines have too few cells. All positions
        // are kept for comparison, as even the part that could be read must not be taken over.
        const auto before = w->map().positions();
        done = choose_in_dialog(QString::fromStdString((f.project() / "bad.csv").string()));
        key(list, Qt::Key_I, Qt::ControlModifier);
        QVERIFY(*done);
        const auto shown = texts(f.prompt);
        QCOMPARE(shown.size(), size_t{1});
        QVERIFY2(shown[0].find("bad.csv") != std::string::npos, shown[0].c_str());
        // Two line breaks or more mean that the problems stand on lines of their own and not just
        // the first is told. The wording is left open.
        QVERIFY2(std::count(shown[0].begin(), shown[0].end(), '\n') >= 2, shown[0].c_str());
        QCOMPARE(w->map().positions(), before);
        QCOMPARE(w->history().steps(), steps + 1);

        // OK saves what the import brought.
        f.prompt.shown.clear();
        press(w, "Btn_OK");
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        QVERIFY(!w->isVisible());
        QVERIFY(f.read(info).contains(R"(<row B1="10" B2="5" B3="65535")"));
        QVERIFY(f.read(info).contains(R"(<row B1="7" B2="65535")"));
    }
}

// The search line filters the list while the user types. The boxes have to follow: they keep their
// frame while it is listed, change to a listed one when it is not, and show none when nothing
// fits.
void TestCanDmxTables::byteMapFindKeepsListAndBoxesTogether()
{
    for (const bool receive : {true, false}) {
        FamilyProject f;
        f.write("ParGen.xml",
            receive ? "<Par_Gen><Eth_NumByte_IN>496</Eth_NumByte_IN></Par_Gen>"
                    : "<Par_Gen><Eth_NumByte_OUT>496</Eth_NumByte_OUT></Par_Gen>");
        std::string doc = frames(receive, {{"0x100", "1"}, {"0x200", "2"}, {"0x310", "3"}});
        // Each turn fills the first Mnemonic that is still empty. The pattern is 11 characters
        // long, and a filled one no longer matches it, so the three names go to the three frames
        // in order.
        for (const char* m : {"Motor", "Valve", "Motor2"})
            doc.replace(doc.find(R"(Mnemonic="")"), 11, std::string(R"(Mnemonic=")") + m + "\"");
        f.write(receive ? "Receive_Frame.xml" : "Send_Frame.xml", doc);
        auto* w = f.open_active<TFByteMapEditor>(receive ? "TF_Rec_Info" : "TF_Sen_Info");
        auto* list = control<QListWidget>(w, "ListBox1");
        auto* find = control<QLineEdit>(w, "E_Find");
        QVERIFY(!find->isVisible());
        // The full list, taken before the search, from which the expected lines are picked by row.
        const QStringList all = listed(w);
        QCOMPARE(all.size(), 3);

        key(list, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(find->isVisible());
        QCOMPARE(QApplication::focusWidget(), find);
        QVERIFY(find->geometry().bottom() < list->geometry().top());

        struct Typed
        {
            const char* keys;
            // Without clearing, the keys are added to what the line already holds.
            bool clear_first;
            QList<int> listed;
            int frame;
        };
        // The text grows over the first three entries: MOTOR finds rows 0 and 2, MOTOR2 leaves row
        // 2, MOTOR2x finds nothing. Cleared, 0x2 matches the Cob-ID 0x200 alone. Cleared again,
        // all are listed and the frame shown stays at 1.
        const std::vector<Typed> typed{
            {"MOTOR", false, {0, 2}, 0}, // either field, any letter case; the frame shown stays
            {"2", false, {2}, 2},        // the frame shown hidden: the one listed takes its place
            {"x", false, {}, -1},        // none listed: no frame in the boxes
            {"0x2", true, {1}, 1},       // the Cob-ID
            {"", true, {0, 1, 2}, 1},
        };
        for (size_t i = 0; i < typed.size(); ++i) {
            const Typed& t = typed[i];
            if (t.clear_first)
                QTest::keyClick(find, Qt::Key_A, Qt::ControlModifier), QTest::keyClick(find, Qt::Key_Backspace);
            QTest::keyClicks(find, t.keys);
            QCoreApplication::processEvents();
            const QByteArray where = QByteArray::number(static_cast<int>(i));
            QStringList want;
            for (const int r : t.listed)
                want << all[r];
            QVERIFY2(listed_now(w) == want, qPrintable(where + " " + listed_now(w).join("/") + " " + find->text()));
            QVERIFY2(w->shown_frame() == t.frame, where);
            QVERIFY2(list->currentRow() == t.frame, where);
            // All three frames have a Dimension of at least 1, so byte 1 is in use in each and has
            // no position yet.
            if (t.frame >= 0)
                QVERIFY2(edit(w, 1)->isEnabled() && edit(w, 1)->text() == "none", where);
        }

        // Escape closes the line and lists every frame; the next Escape is Cancel.
        QTest::keyClicks(find, "Valve");
        // The first Escape belongs to the search line. Frame 1, which Valve had found, stays shown
        // when the full list returns.
        key(find, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QVERIFY(!find->isVisible());
        QCOMPARE(listed_now(w), all);
        QCOMPARE(w->shown_frame(), 1);
        QCOMPARE(list->currentRow(), 1);
        // No entry was made, so the second Escape closes the window without asking.
        key(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }
}

// Which parts grow with the window and which do not, and that the size is kept for the next
// opening, separately for each of the two maps.
void TestCanDmxTables::byteMapTakesTheRoomItIsGivenAndRemembersIt()
{
    FamilyProject f;
    f.write("Receive_Frame.xml",
        "<PROFINET_to_Receive_CAN><Receive_Frames><row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"8\" "
        "Mnemonic=\"Boiler room pressure and temperature\"/></Receive_Frames></PROFINET_to_Receive_CAN>");
    auto* w = f.open_active<TFByteMapEditor>("TF_Rec_Info");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(w->size(), QSize(654, 508));
    QCOMPARE(w->frameGeometry().center(), screen.center());
    QVERIFY(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    // No upper limit on the width; otherwise the maximise button would be there without effect.
    QVERIFY(w->maximumWidth() > screen.width());
    auto* list = control<QListWidget>(w, "ListBox1");
    const QString cut_short = list->item(0)->text();
    QVERIFY2(cut_short.endsWith(QStringLiteral("…")), qPrintable(cut_short));

    // The list takes the room, the panels keep their size beside it, the buttons the bottom.
    w->resize(780, 640);
    QCoreApplication::processEvents();
    // The window has grown by 780 - 654 = 126 pixels in width and 640 - 508 = 132 in height. The
    // list gets both, the panels beside it move right by 126 and keep their size.
    QCOMPARE(list->geometry(), QRect(8, 88, 169 + 126, 377 + 132));
    QCOMPARE(control(w, "Panel1")->geometry(), QRect(184 + 126, 88, 457, 41));
    QCOMPARE(control(w, "Panel8")->geometry(), QRect(184 + 126, 88 + 7 * 48, 457, 41));
    QCOMPARE(control(w, "ST_Title_Bytes")->pos(), QPoint(192 + 126, 70));
    QCOMPARE(control(w, "P_Button")->geometry(), QRect(0, 640 - 40, 780, 40));
    QCOMPARE(control(w, "Btn_OK")->geometry(), QRect(16, 6, 110, 28));
    // 16 pixels stay free at the right edge; the further 1 is there because right() is the last
    // pixel inside.
    QCOMPARE(control(w, "Btn_Export_CSV")->geometry().right(), 780 - 16 - 1);
    // The text cut short at the first size is fitted again to the wider list and now complete.
    QCOMPARE(list->item(0)->text(), QStringLiteral("0x181  Boiler room pressure and temperature"));
    key(list, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(control(w, "E_Find")->geometry(), QRect(8, 88, 169 + 126, 22));
    // The search line takes the list's place at the top, 22 pixels high with 2 below it. The list
    // gives up those 24 pixels and its lower edge does not move.
    QCOMPARE(list->geometry(), QRect(8, 88 + 24, 169 + 126, 377 + 132 - 24));
    key(control(w, "E_Find"), Qt::Key_Escape);
    QCOMPARE(list->geometry(), QRect(8, 88, 169 + 126, 377 + 132));
    // Never smaller than the panels need.
    QCOMPARE(w->minimumSize(), QSize(654, 508));

    // The next opening has the user's size, centred; the send map its own.
    w->hide();
    w = f.open_active<TFByteMapEditor>("TF_Rec_Info");
    QCOMPARE(w->size(), QSize(780, 640));
    QCOMPARE(w->frameGeometry().center(), screen.center());
    w->hide();
    // The send map was never resized and opens at its own size, so the size stored for the receive
    // map is not shared.
    QCOMPARE(f.open<TFByteMapEditor>("TF_Sen_Info")->size(), QSize(654, 508));
}

// The clipboard works as in a spreadsheet: frames are rows, bytes are columns, tabs separate the
// cells. A block goes in whole or not at all and is one step of undo.
void TestCanDmxTables::byteMapCopiesAndPastesBlocksAsASpreadsheetDoes()
{
    for (const bool receive : {true, false}) {
        FamilyProject f;
        auto* w = open_two_frames(f, receive);
        auto* list = control<QListWidget>(w, "ListBox1");
        QClipboard* clipboard = QGuiApplication::clipboard();
        enter_position(w, 1, "10");
        enter_position(w, 2, "11");

        // Ctrl+A and Ctrl+C in the list: each frame a row, as far as its bytes are in use.
        list->setFocus(Qt::TabFocusReason);
        key(list, Qt::Key_A, Qt::ControlModifier);
        key(list, Qt::Key_C, Qt::ControlModifier);
        // Rows are as long as their Dimension, three cells and two, so unused bytes are not
        // copied. An empty byte is the word none, and lines end in CR LF.
        QCOMPARE(clipboard->text(), QStringLiteral("10\t11\tnone\r\nnone\tnone\r\n"));

        // A spreadsheet's block at the current frame, one step of undo however many bytes.
        const size_t steps = w->history().steps();
        // Ctrl+A had selected both frames; the paste is to start at the first one alone.
        list->setCurrentRow(0);
        // Line ends without CR are accepted as well, and the break after the last line adds no
        // empty row.
        clipboard->setText(QStringLiteral("1\t2\t3\n4\t5\n"));
        key(list, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        QCOMPARE(w->map().copy_block(0, 1).rows, (std::vector<std::vector<std::string>>{{"1", "2", "3"}, {"4", "5"}}));
        QCOMPARE(panels(w).mid(0, 3), (QStringList{"1", "2", "3"}));
        QCOMPARE(w->history().steps(), steps + 1);
        key(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->map().copy_block(0, 1).rows,
            (std::vector<std::vector<std::string>>{{"10", "11", "none"}, {"none", "none"}}));

        // In a box a block spreads from its byte over the frames after it; one cell is the
        // box's own paste.
        list->setCurrentRow(0);
        clipboard->setText(QStringLiteral("7\r\n8\r\n"));
        edit(w, 2)->setFocus(Qt::TabFocusReason);
        key(edit(w, 2), Qt::Key_V, Qt::ControlModifier);
        // The block is one column of two rows pasted at byte 2, so 7 goes to the first frame and 8
        // to the same byte of the second.
        QCOMPARE(w->map().position(0, 2), 7);
        QCOMPARE(w->map().position(1, 2), 8);
        clipboard->setText(QStringLiteral("9"));
        edit(w, 3)->setFocus(Qt::TabFocusReason);
        edit(w, 3)->selectAll();
        key(edit(w, 3), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit(w, 3)->text(), QStringLiteral("9"));
        // A single cell is ordinary typing to the box: the map gets it when the box is left, with
        // the usual check, and not at the paste.
        QCOMPARE(w->map().position(0, 3), ByteMap::kNone);
        key(edit(w, 3), Qt::Key_Tab);
        QCOMPARE(w->map().position(0, 3), 9);

        // Any cell refused: one message naming each, nothing pasted.
        const auto before = w->map().positions();
        const size_t now = w->history().steps();
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentRow(0);
        // Three faults in one block: 496 is past the last position 495, x is no position, and the
        // third cell of the second row falls on a byte that a frame of Dimension 2 does not have.
        // The 1 and 2 would be fine but must not be pasted either.
        clipboard->setText(QStringLiteral("496\tx\n1\t2\t3\n"));
        key(list, Qt::Key_V, Qt::ControlModifier);
        const auto shown = texts(f.prompt);
        QCOMPARE(shown.size(), size_t{1});
        QVERIFY2(shown[0].find("Nothing was pasted") != std::string::npos, shown[0].c_str());
        for (const char* part : {"byte 1: \"496\" is not a position from 0 to 495", "byte 2: \"x\"",
                 "Frame 2 (COB ID 0x200), byte 3: \"3\" cannot be placed, as the frame's Dimension is 2"})
            QVERIFY2(shown[0].find(part) != std::string::npos, shown[0].c_str());
        QCOMPARE(w->map().positions(), before);
        QCOMPARE(w->history().steps(), now);

        // Ctrl+X: copied, then none, one step; the menu offers it all with the keys.
        f.prompt.shown.clear();
        // From the first frame to the second, whose byte 2 still holds the 8 from the paste above.
        key(list, Qt::Key_Down);
        key(list, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("none\t8\r\n"));
        QCOMPARE(list->selectedItems().size(), 1);
        QCOMPARE(w->map().position(1, 2), ByteMap::kNone);
        QCOMPARE(w->history().steps(), now + 1);
        // The caller owns the menu it gets and deletes it. It is read here without being opened,
        // which would block until something was chosen.
        std::unique_ptr<QMenu> menu(w->context_menu(w));
        QStringList entries;
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                entries << a->objectName() + " " + a->shortcut().toString();
        QCOMPARE(entries,
            (QStringList{"A_Undo Ctrl+Z", "A_Redo Ctrl+Y", "A_Cut Ctrl+X", "A_Copy Ctrl+C", "A_Paste Ctrl+V",
                "A_Find Ctrl+F", "A_Import_CSV Ctrl+I", "A_Export_CSV Ctrl+E"}));
        // The menu entry does the same as the key: it takes back the cut and the 8 returns.
        menu->findChild<QAction*>("A_Undo")->trigger();
        QCOMPARE(w->map().position(1, 2), 8);
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        w->hide();
    }
}

// A window coming back from the task bar is shown again without being opened again. If it loaded
// its documents at that moment, the 10 not yet saved would be lost along with its step.
void TestCanDmxTables::byteMapRestoredAfterMinimisingKeepsItsEntries()
{
    FamilyProject f;
    auto* w = open_two_frames(f, true);
    enter_position(w, 1, "10");
    QVERIFY(w->modified());
    restore_from_task_bar(w);
    QCOMPARE(w->map().position(0, 1), 10);
    QVERIFY(w->windowTitle().endsWith(TFByteMapEditor::kModifiedMark));
    QCOMPARE(w->history().steps(), size_t{1});
}

// The marks on frames and boxes, which report the same faults as OK but while the user types,
// without a message. F8 leads from one fault to the next.
void TestCanDmxTables::byteMapMarksEveryFailingFrameAsYouType()
{
    FamilyProject f;
    f.write("ParGen.xml", "<Par_Gen><Eth_NumByte_IN>100</Eth_NumByte_IN></Par_Gen>");
    f.write("Receive_Frame.xml", frames(true, {{"0x181", "8"}, {"0x281", "4"}, {"0x381", "8"}, {"0x481", "2"}}));
    // The data became smaller since the map was made: frame 4's position is past it.
    f.write("Receive_Info.xml",
        "<Receive_Frames_Info>" + info_row({10, 11}) + info_row({20}) + info_row({30}) + info_row({40, 150})
            + "</Receive_Frames_Info>");
    // Opening a map with a position out of range succeeds, so that it can be corrected here.
    auto* w = f.open_active<TFByteMapEditor>("TF_Rec_Info");
    auto* list = control<QListWidget>(w, "ListBox1");
    // The rows that carry a failure mark. A row with the tint but no icon, or the reverse, comes
    // out as a negative number, row 0 as -1 and row 2 as -3, so a half-set mark can never equal an
    // expected list.
    const auto marked = [list] {
        // The tint, and a sign that a selected item shows too; -1 - i for one without the other.
        QList<int> frames;
        for (int i = 0; i < list->count(); ++i) {
            const bool tinted = list->item(i)->background().color() == kFailureTint;
            const bool sign = !list->item(i)->icon().isNull();
            if (tinted != sign)
                frames << -1 - i;
            else if (tinted)
                frames << i;
        }
        return frames;
    };
    // The one box marked as failing: 0 for none, its number from 1 to 8, or -1 if more than one is
    // marked.
    const auto failing_box = [w] {
        int failing = 0;
        for (int k = 1; k <= 8; ++k)
            if (edit(w, k)->property("failing").toBool())
                failing = failing ? -1 : k;
        return failing;
    };
    // 100 bytes end at position 99, so the 150 in the fourth frame fails from the start.
    QCOMPARE(marked(), QList<int>{3});
    QVERIFY2(list->item(3)->toolTip().contains("Error Byte 2!! Value have to be between 0 to 99 or none"),
        qPrintable(list->item(3)->toolTip()));
    // The frame shown is the first, which is in order; a fault in another frame does not mark a
    // box here.
    QCOMPARE(failing_box(), 0);

    // A position used twice marks the frame the moment it is stored; its box says why.
    list->setCurrentRow(1);
    enter_position(w, 3, "10");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    // Of the two frames that use position 10, the later is marked and the first, index 0, is not,
    // in keeping with the message OK would give.
    QCOMPARE(marked(), (QList<int>{1, 3}));
    QCOMPARE(failing_box(), 3);
    const QString duplicate = "Error!! The Byte 10 is used in COB ID 0x281 in Byte 3 and in COB ID 0x181 in Byte 1";
    // Compared by its beginning, so the box may say more after the fault.
    QVERIFY2(edit(w, 3)->toolTip().startsWith(duplicate), qPrintable(edit(w, 3)->toolTip()));
    QVERIFY(list->item(1)->toolTip().contains(duplicate));

    // F8 and Shift+F8 go round the failing frames, to the byte at fault.
    list->setCurrentRow(0);
    list->setFocus(Qt::TabFocusReason);
    // From frame 0 the key goes to 1, skips the sound frame 2 to reach 3, and starts over at 1.
    // Shift+F8 goes back from 1 past 0 and round the end to 3.
    key(list, Qt::Key_F8);
    QCOMPARE(w->shown_frame(), 1);
    QCOMPARE(QApplication::focusWidget(), edit(w, 3));
    key(edit(w, 3), Qt::Key_F8);
    QCOMPARE(w->shown_frame(), 3);
    QCOMPARE(QApplication::focusWidget(), edit(w, 2));
    QCOMPARE(failing_box(), 2);
    key(edit(w, 2), Qt::Key_F8);
    QCOMPARE(w->shown_frame(), 1);
    key(edit(w, 3), Qt::Key_F8, Qt::ShiftModifier);
    QCOMPARE(w->shown_frame(), 3);

    // Put right, the marks go; undone, they come back.
    enter_position(w, 2, "41");
    // The 41 has cured the fourth frame, shown after the last key. Now the second is put right: 12
    // is used nowhere else.
    list->setCurrentRow(1);
    enter_position(w, 3, "12");
    QCOMPARE(marked(), QList<int>{});
    QCOMPARE(failing_box(), 0);
    QCOMPARE(list->item(1)->toolTip(), QString());
    // Takes back the 12, so byte 3 is 10 once more and collides again. The 41 was an earlier step
    // and stays, so the fourth frame remains unmarked.
    key(list, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(marked(), QList<int>{1});
    QCOMPARE(failing_box(), 3);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    w->hide();
}

// A table with one row for each of the 512 DMX channels. It cannot be made longer or shorter: the
// button panel holds OK and Cancel alone.
void TestCanDmxTables::dmxChannelsDefaultsCheckAndSave()
{
    FamilyProject f;
    auto* w = f.open("TFDMXDefVal");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(w->size(), QSize(475, 337));
    QCOMPARE(w->windowTitle(), QStringLiteral("DMX Default Value"));
    QCOMPARE(buttons(w), (QStringList{"Btn_OK=OK", "Btn_Cancel=Cancel"}));
    auto* grid = control<RuleTableView>(w, "ACG_DMX_Def_Val");
    QCOMPARE(headers(grid), (QStringList{"Channel", "Default Value", "Mnemonic"}));
    QCOMPARE(widths(grid), (std::vector<int>{100, 100, 250}));
    QCOMPARE(grid->model()->rowCount(), 512);
    QCOMPARE(grid->model()->index(511, 0).data().toInt(), 512);
    // Without a document a channel starts at 0, not blank; a blank value would be refused by OK.
    QCOMPARE(cell(w, 0, 299, "Default_Value"), QStringLiteral("0"));

    // Channel 300 at 256, then blank: the same message; at 255 it passes.
    for (const QString& value : {QStringLiteral("256"), QString()}) {
        type(grid, 299, "Default_Value", value);
        f.prompt.shown.clear();
        press(w, "Btn_OK");
        QCOMPARE(texts(f.prompt),
            std::vector<std::string>{"e: Error row 300!! Default Value must be between 0 and 255"});
        // Channel 300 is index 299; the cursor is set on the row found wrong.
        QCOMPARE(grid->current_row(), 299);
        QVERIFY(!f.exists("DMX.xml"));
    }
    type(grid, 299, "Default_Value", "255");
    type(grid, 0, "Mnemonic", "Dimmer 1");
    f.prompt.shown.clear();
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());
    // Unlike the frame tables, all rows are written, untouched ones too. A row carries no channel
    // number, so its place in the document is the channel, and leaving one out would shift those
    // after it.
    std::string rows = R"(<Row Default_Value="0" Mnemonic="Dimmer 1"/>)";
    for (int channel = 2; channel <= 512; ++channel)
        rows += channel == 300 ? R"(<Row Default_Value="255" Mnemonic=""/>)"
                               : R"(<Row Default_Value="0" Mnemonic=""/>)";
    QCOMPARE(f.read("DMX.xml"),
        QString::fromStdString("<DMX_Default_Values>" + rows + "</DMX_Default_Values><!--SW_VERSION = 1.101-->"));
}

// Documents with fewer and with more rows than the table has: the first is filled up in silence,
// the second loses rows and the user must be told.
void TestCanDmxTables::dmxDocumentsOfOtherSizes()
{
    FamilyProject f;
    // Makes n rows. i % 256 keeps the values between 0 and 255 for any n, so row 256 gets 0. Row 3
    // has no value at all.
    const auto document = [](int n) {
        std::string rows;
        for (int i = 1; i <= n; ++i)
            rows += i == 3 ? R"(<Row Mnemonic="no value"/>)"
                           : R"(<Row Default_Value=")" + std::to_string(i % 256) + R"(" Mnemonic="ch)"
                    + std::to_string(i) + R"("/>)";
        return "<DMX_Default_Values>" + rows + "</DMX_Default_Values>";
    };
    f.write("DMX.xml", document(10));
    auto* w = f.open("TFDMXDefVal");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(cell(w, 0, 9, "Default_Value"), QStringLiteral("10"));
    QCOMPARE(cell(w, 0, 9, "Mnemonic"), QStringLiteral("ch10"));
    // A row without the attribute gets the same 0 as a channel that has no row, such as number 11
    // below.
    QCOMPARE(cell(w, 0, 2, "Default_Value"), QStringLiteral("0"));
    QCOMPARE(cell(w, 0, 10, "Default_Value"), QStringLiteral("0"));
    QCOMPARE(cell(w, 0, 10, "Mnemonic"), QString());
    w->hide();

    f.write("DMX.xml", document(600));
    w = f.open("TFDMXDefVal");
    // 88 of the 600 rows find no place. The message says so at the opening, since the next save
    // would drop them from the document for good.
    QCOMPARE(texts(f.prompt),
        std::vector<std::string>{"e: DMX_Default_Values holds 600 rows, but the table takes only 512: the rows "
                                 "after row 512 were not loaded and will be dropped at the next "
                                 "save."});
    // The last row that fits is loaded, so the limit cuts after 512 and not before.
    QCOMPARE(cell(w, 0, 511, "Mnemonic"), QStringLiteral("ch512"));
}

// A language change has to reach windows already built and those built only later, so both kinds
// are opened before the texts are compared.
void TestCanDmxTables::everyWindowFollowsALanguageChange()
{
    FamilyProject f;
    // Two of the five already built, three not yet: each follows, and shows the texts when built.
    f.open("TFCAN_Rec_Frames")->hide();
    f.open<TFByteMapEditor>("TF_Sen_Info")->hide();
    // The file begins with the UTF-8 byte order mark, which must not become part of the first key.
    // It translates a few texts only; the others have to stay as they are.
    f.home.write("LANGUAGE/Test.lng",
        "\xEF\xBB\xBFSTR1900 = Trame CAN ricevute\r\nSTR1907 = Identificativo\r\n"
        "STR2100 = Trame CAN inviate\r\nSTR1404 = Canale\r\nSTR2000 = Mappa ricevute\r\n"
        "STR2015 = Non usato\r\nSTR2200 = Mappa inviate\r\nSTR2206 = Primo byte\r\n");
    QCOMPARE(f.app.preview_language("Test"), std::string("Test"));
    f.main->Change_Language();

    // The DMX window's title is not in the file, so it keeps its English text while its column
    // heading Channel changes.
    const std::pair<const char*, const char*> titles[] = {{"TFCAN_Rec_Frames", "Trame CAN ricevute"},
        {"TFCAN_Send_Frame", "Trame CAN inviate"}, {"TFDMXDefVal", "DMX Default Value"},
        {"TF_Rec_Info", "Mappa ricevute"}, {"TF_Sen_Info", "Mappa inviate"}};
    // Asking for a window builds it if need be, so the loop covers the two that exist and the
    // three that do not yet.
    for (const auto& [window, title] : titles)
        QCOMPARE(f.main->window(window)->windowTitle(), QString::fromUtf8(title));
    auto* frames_window = f.open("TFCAN_Rec_Frames");
    QCOMPARE(frames_window->grid(0)->model()->headerData(1, Qt::Horizontal).toString(),
        QStringLiteral("Identificativo"));
    QCOMPARE(headers(f.open("TFDMXDefVal")->grid(0)).first(), QStringLiteral("Canale"));
    auto* send_map = f.open<TFByteMapEditor>("TF_Sen_Info");
    QCOMPARE(control<QLabel>(send_map, "L_Byte1")->text(), QStringLiteral("Primo byte"));
    // The heading inside the window is a text of its own, apart from the title. The file
    // translates the title alone, so this one stays English.
    QCOMPARE(control<QLabel>(send_map, "L_SW_Desc")->text(), QStringLiteral("Send CAN Frames Info"));
    auto* receive_map = f.open<TFByteMapEditor>("TF_Rec_Info");
    QCOMPARE(control<QLabel>(receive_map, "L_Not_In_Use8")->text(), QStringLiteral("Non usato"));
}

// Makes the QApplication the widgets need and runs the slots. As the class with Q_OBJECT is
// declared in a source file and not in a header, the moc output has to be included below it.
QTEST_MAIN(TestCanDmxTables)
#include "tst_can_dmx_tables.moc"
