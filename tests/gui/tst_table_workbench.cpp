// The rule-table editors as a workbench, on a 1024 x 768 screen: their size, the find line, CSV
// files in the window, and every button's icon and hint.
#include "gui/tables/rule_table_editor.h"
#include "gui/tables/rule_table_model.h"
#include "gui/tables/rule_table_view.h"
#include "support/controls.h"
#include "support/modal_closer.h"
#include "support/table_windows.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

using Fixture = FamilyProject;

// Three editors that open at different sizes: 900 wide for the first, wider than the screen for
// the second, and 798 for the third. That lets the size test tell a window's own size from one
// shared by mistake.
const char* const kSetAccessWindow = "TFSetAccess";
const char* const kTcpWindow = "TFModbus_TCP_Master_Set_Access";
const char* const kRestartWindow = "TFReStart_Devices";

// Three read rows and an empty write table. "Boiler" occurs in rows 1 and 3, so a search can match
// some rows and skip one between them. Tests also compare the file on the disk with this string
// exactly, so a change of spacing or attribute order matters.
const std::string kSetAccessDocument =
    R"(<EtherNetIP_to_Modbus><Modbus_Read>)"
    R"(<row Slave_ID="1" Type="Holding Register" Address="0" NPoint="1" PollTime="100" MaxError="0" Position="0" Bit="0" Swap="N" Mnemonic="Boiler"/>)"
    R"(<row Slave_ID="2" Type="Coil Status" Address="8" NPoint="8" PollTime="100" MaxError="0" Position="4" Bit="3" Swap="N" Mnemonic="Pump"/>)"
    R"(<row Slave_ID="3" Type="Coil Status" Address="9" NPoint="8" PollTime="100" MaxError="0" Position="5" Bit="0" Swap="N" Mnemonic="Boiler spare"/>)"
    R"(</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>)";

// Column 0 holds the row's number, counted from 1. Returning that text, not a position among the
// visible rows, shows whether filtering leaves the numbering alone.
QStringList visible_rows(RuleTableView* g)
{
    QStringList rows;
    for (int r = 0; r < g->model()->rowCount(); ++r)
        if (!g->isRowHidden(r))
            rows << g->model()->index(r, 0).data().toString();
    return rows;
}

} // namespace

// Each test builds its own project, writes a document if it needs one, and only then opens the
// editor, which loads it. Edits stay in the grid until OK, so several tests compare the grid, the
// title's asterisk and the file separately.
class TestTableWorkbench : public QObject
{
    Q_OBJECT
private slots:
    void opensWholeOnTheScreenAndRemembersTheUsersSize();
    void theGridsTakeTheRoomAndThePanelStaysAtTheBottom();
    void restoredAfterMinimisingTheGridKeepsItsEdits();
    void findLeavesOnlyMatchingRowsInViewAndEscapeClosesIt();
    void csvImportGoesIntoTheGridAndOkSavesIt();
    void aRefusedImportNamesEveryProblemAndChangesNothing();
    void exportWritesTheTableAsTheGridHoldsIt();
    void everyButtonHasAnIconAndAHint();
    void theFindLineFitsEveryEditor();
};

void TestTableWorkbench::opensWholeOnTheScreenAndRemembersTheUsersSize()
{
    Fixture f;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The sizes below hold only on this screen, so a run on another one stops here with a clear
    // reason.
    QCOMPARE(screen.size(), QSize(1024, 768));
    const auto sizes = f.home / "Trelmar_windows.xml";

    // 1100 pixels wide by its layout: as wide as the screen lets it be, frame and all.
    auto* tcp = f.open(kTcpWindow);
    QVERIFY(tcp->frameGeometry().width() <= screen.width());
    QVERIFY(screen.contains(tcp->frameGeometry()));
    // Only the width is cut: 337 pixels already fit the height of the screen.
    QCOMPARE(tcp->height(), 337);
    QVERIFY(tcp->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The window can be made both narrower than it opened and wider than the screen, so fitting it
    // did not fix its size.
    QVERIFY(tcp->minimumWidth() < tcp->width() && tcp->maximumWidth() > screen.width());
    tcp->hide();
    // A size the user did not give is not remembered.
    QVERIFY(!std::filesystem::exists(sizes));

    auto* w = f.open(kSetAccessWindow);
    QCOMPARE(w->size(), QSize(900, 337));
    QCOMPARE(w->frameGeometry().center(), screen.center());
    // A size unlike the default in both directions, and one that fits the screen, so it must come
    // back unchanged. It is written when the window is hidden.
    w->resize(700, 600);
    w->hide();
    QVERIFY(std::filesystem::exists(sizes));
    w = f.open(kSetAccessWindow);
    QCOMPARE(w->size(), QSize(700, 600));
    // The larger window is centred anew. Keeping the old top left corner would leave it off
    // centre.
    QCOMPARE(w->frameGeometry().center(), screen.center());
    w->hide();
    // Each window its own; a remembered size larger than the screen is fitted again.
    QCOMPARE(f.open(kRestartWindow)->size(), QSize(798, 337));
    f.editor(kRestartWindow)->hide();
    // Entries are found by the name FSetAccess, without the leading T that open() takes. 3000 x
    // 2000 is larger than the screen both ways.
    f.home.write("Trelmar_windows.xml",
        "<Window_Sizes><window name=\"FSetAccess\" width=\"3000\" height=\"2000\"/></Window_Sizes>");
    w = f.open(kSetAccessWindow);
    QVERIFY(screen.contains(w->frameGeometry()));
}

void TestTableWorkbench::theGridsTakeTheRoomAndThePanelStaysAtTheBottom()
{
    Fixture f;
    for (const char* name : {kSetAccessWindow, kRestartWindow}) {
        auto* w = f.open(name);
        w->resize(760, 520);
        // Lets pending layout work run, so that the positions read below belong to the new size.
        QCoreApplication::processEvents();
        auto* panel = control<QWidget>(w, "P_Button");
        QCOMPARE(panel->geometry(), QRect(0, 480, 760, 40));
        QCOMPARE(control<QPushButton>(w, "Btn_OK")->geometry(), QRect(16, 6, 110, 28));
        // An editor with several tables holds them in a tab control. One without it has its grid
        // directly in the window, so the grid is measured instead.
        QWidget* middle = w->findChild<QTabWidget*>("PageControl1");
        if (!middle)
            middle = w->grid(0);
        // From the top: 69 pixels above the grid, then 520 - 69 - 40 - 20 = 391 for the grid,
        // which ends at 460. The status line takes 460 to 480 and the button panel 480 to 520, so
        // nothing overlaps and no gap is left.
        QCOMPARE(middle->geometry(), QRect(0, 69, 760, 520 - 69 - 40 - 20));
        QCOMPARE(control(w, "P_Status")->geometry(), QRect(0, 460, 760, 20));
        w->hide();
    }
}

void TestTableWorkbench::restoredAfterMinimisingTheGridKeepsItsEdits()
{
    Fixture f;
    f.write("Set_Access.xml", kSetAccessDocument);
    auto* w = f.open(kSetAccessWindow);
    // Typed but not saved, so the document on the disk still says Boiler. Loading it again on the
    // way back from the task bar would bring the old text back.
    type(w->grid(0), 0, "Mnemonic", "Changed");
    restore_from_task_bar(w);
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("Changed"));
    // The asterisk marks unsaved changes. It must survive too, or the window would pass for
    // unchanged.
    QVERIFY(w->windowTitle().endsWith(" *"));
}

void TestTableWorkbench::findLeavesOnlyMatchingRowsInViewAndEscapeClosesIt()
{
    Fixture f;
    f.write("Set_Access.xml", kSetAccessDocument);
    auto* w = f.open(kSetAccessWindow);
    auto* g = w->grid(0);
    auto* find = control<QLineEdit>(w, "E_Find");
    QVERIFY(!find->isVisible());

    QTest::keyClick(g, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(find->isVisible());
    // The keyboard has to move to the find line, or what is typed next would go into the grid.
    QCOMPARE(QApplication::focusWidget(), find);
    // Typed in small letters while the cells say "Boiler", so the search has to ignore case. Row
    // 2, Pump, drops out.
    QTest::keyClicks(find, "boiler");
    // Row numbers stay the rows' own.
    QCOMPARE(visible_rows(g), (QStringList{"1", "3"}));
    // Added to what is there, making "boiler s". Only "Boiler spare" contains that, so the space
    // counts as part of the text.
    QTest::keyClicks(find, " s");
    QCOMPARE(visible_rows(g), (QStringList{"3"}));

    // The switch alone: the rows that are saved.
    find->clear();
    // The find text was cleared first, so only the switch is filtering now: three filled rows
    // remain and the blank ones are hidden.
    control<QCheckBox>(w, "CB_Used_Rows")->click();
    QCOMPARE(visible_rows(g), (QStringList{"1", "2", "3"}));
    // A row that gains its key comes into view.
    w->model(0)->setData(g->model()->index(3, 1), QStringLiteral("4"));
    QCOMPARE(visible_rows(g), (QStringList{"1", "2", "3", "4"}));

    QTest::keyClick(find, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QVERIFY(!find->isVisible());
    // All 512 rows of the table are back, so closing the line also lifted the used-rows switch.
    QCOMPARE(visible_rows(g).size(), 512);
    QCOMPARE(QApplication::focusWidget(), g);
    // The next Escape is the window's Cancel again.
    f.prompt.answers = {true};
    QTest::keyClick(g, Qt::Key_Escape);
    QVERIFY(!w->isVisible());
}

void TestTableWorkbench::csvImportGoesIntoTheGridAndOkSavesIt()
{
    Fixture f;
    f.write("Set_Access.xml", kSetAccessDocument);
    const auto csv = f.home / "polls.csv";
    // As a spreadsheet saves it: a byte-order mark, CR LF, the columns in an order of its own.
    f.home.write("polls.csv",
        "\xEF\xBB\xBFMnemonic,Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Swap\r\n"
        "\"Tank, north\",7,Input Register,100,2,250,3,10,0,Y\r\n");
    auto* w = f.open(kSetAccessWindow);
    // Taken before the import, to compare with after the undo. The third value comes from the
    // second row, which the imported file does not have.
    const QStringList loaded{cell(w, 0, 0, "Mnemonic"), cell(w, 0, 0, "Type"), cell(w, 0, 1, "Slave_ID")};
    QString dialog;
    auto done = choose_in_dialog(QString::fromStdString(csv.string()), &dialog);
    QTest::keyClick(w->grid(0), Qt::Key_I, Qt::ControlModifier);
    QVERIFY(*done);
    QCOMPARE(dialog, QStringLiteral("FSetAccess"));
    // The message may be evaluated even when the check passes, so the condition inside it avoids
    // reading the first entry of an empty list.
    QVERIFY2(f.prompt.shown.empty(), f.prompt.shown.empty() ? "" : f.prompt.shown[0].text.c_str());
    // The empty last value shows that the import replaces the table. Had it been merged, the
    // second row would still hold Slave_ID 2. The comma in the quoted name must not split the
    // field either.
    const QStringList imported{QStringLiteral("Tank, north"), QStringLiteral("Input Register"), QString()};
    const auto now = [&] {
        return QStringList{cell(w, 0, 0, "Mnemonic"), cell(w, 0, 0, "Type"), cell(w, 0, 1, "Slave_ID")};
    };
    QCOMPARE(now(), imported);
    QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus Access *"));
    // The import is one step of undo: taken back whole, and done again (the keys are the
    // window's shortcuts, which only an active window takes).
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w->grid(0), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(now(), loaded);
    // Undo leads back to the loaded state, so the asterisk has to go as well as the rows.
    QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus Access"));
    QTest::keyClick(w->grid(0), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(now(), imported);
    QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus Access *"));
    // Not on the disk until OK.
    QCOMPARE(f.read("Set_Access.xml"), QString::fromStdString(kSetAccessDocument));
    press(w, "Btn_OK");
    QVERIFY(!w->isVisible());
    // The attributes are in the document's own order, though the CSV file began with Mnemonic. The
    // three old rows are gone and the empty write table is kept.
    QCOMPARE(f.read("Set_Access.xml"),
        QStringLiteral("<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"7\" Type=\"Input Register\" "
                       "Address=\"100\" NPoint=\"2\" PollTime=\"250\" MaxError=\"3\" Position=\"10\" Bit=\"0\" "
                       "Swap=\"Y\" Mnemonic=\"Tank, north\"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>"));
}

void TestTableWorkbench::aRefusedImportNamesEveryProblemAndChangesNothing()
{
    Fixture f;
    f.write("Set_Access.xml", kSetAccessDocument);
    f.home.write("bad.csv",
        "Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic\r\n"
        "1,Coil Status\r\n"
        ",Coil Status,0,1,100,0,0,0,a\r\n"
        "3,Coil Status,0,1,100,0,0,0,b\r\n");
    auto* w = f.open(kSetAccessWindow);
    // A copy, so it keeps the old contents whatever the import does to the editor's tables.
    const std::vector<RuleTable> before = w->tables();
    QVERIFY(!w->import_csv_file(f.home / "bad.csv"));
    // Both problems come in a single message, so the user can mend the file in one go. The "e" in
    // front is the kind of prompt.
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: Nothing was imported from bad.csv:\n"
                                  "Line 2: 2 fields, but the first line names 9 columns.\n"
                                  "Line 3: Slave_ID is empty; the table ends at the first row without it, so this row "
                                  "and those after it would be lost."}));
    QVERIFY(w->tables() == before);
    QCOMPARE(w->windowTitle(), QStringLiteral("Set Modbus Access"));

    // A file that is not there, or no plain file: named, with the system's reason.
    std::filesystem::create_directories(f.home / "folder.csv");
    for (const char* name : {"gone.csv", "folder.csv"}) {
        // Cleared for each name, so that the count of one and the first entry belong to this
        // attempt.
        f.prompt.shown.clear();
        QVERIFY(!w->import_csv_file(f.home / name));
        QCOMPARE(f.prompt.shown.size(), size_t(1));
        QVERIFY2(f.prompt.shown[0].text.starts_with("Nothing was imported from " + std::string(name) + ":\n"),
            f.prompt.shown[0].text.c_str());
        QVERIFY(w->tables() == before);
    }
}

void TestTableWorkbench::exportWritesTheTableAsTheGridHoldsIt()
{
    Fixture f;
    f.write("Set_Access.xml", kSetAccessDocument);
    auto* w = f.open(kSetAccessWindow);
    // Changes the second row in the grid only, so the export and the document differ, and the
    // export shows which of them it was made from.
    type(w->grid(0), 1, "Mnemonic", "=Pump 2");
    // Given without an extension, while the result is read from out.csv.
    const auto out = f.home / "out";
    auto done = choose_in_dialog(QString::fromStdString(out.string()));
    QTest::keyClick(w->grid(0), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(*done);
    QVERIFY2(f.prompt.shown.empty(), f.prompt.shown.empty() ? "" : f.prompt.shown[0].text.c_str());
    // The dialog adds the extension; a cell a spreadsheet would run is guarded.
    const std::string csv = f.home.read("out.csv");
    // Only the header and the first three lines up to row 2 are compared, in the table's own
    // column order. The changed cell begins with "=", so it is written with an apostrophe in
    // front, which makes a spreadsheet take it as text.
    QVERIFY2(csv.starts_with("Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Swap,Mnemonic\r\n"
                             "1,Holding Register,0,1,100,0,0,0,N,Boiler\r\n"
                             "2,Coil Status,8,8,100,0,4,3,N,'=Pump 2\r\n"),
        csv.c_str());
    // The grid is exported, not the document.
    QCOMPARE(f.read("Set_Access.xml"), QString::fromStdString(kSetAccessDocument));

    // Into a folder: refused with the system's reason.
    std::filesystem::create_directories(f.home / "folder.csv");
    QVERIFY(!w->export_csv_file(f.home / "folder.csv"));
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QVERIFY(f.prompt.shown[0].text.find("folder.csv") != std::string::npos);
}

void TestTableWorkbench::everyButtonHasAnIconAndAHint()
{
    Fixture f;
    int editors = 0;
    for (auto* top : QApplication::topLevelWidgets()) {
        auto* w = qobject_cast<TFRuleTableEditor*>(top);
        if (!w)
            continue;
        ++editors;
        // The list of top-level widgets includes editors that have not been shown yet. Their
        // controls must be built before they can be looked up.
        w->ensure_built();
        for (auto* b : control<QWidget>(w, "P_Button")->findChildren<QPushButton*>()) {
            // Gives the window and the button in a failure message, since one loop covers every
            // editor.
            const QString where = w->objectName() + "." + b->objectName();
            QVERIFY2(!b->icon().isNull(), qPrintable(where));
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(where));
            QVERIFY2(b->isFlat(), qPrintable(where));
        }
        // These two are in the find line and not in the button panel, so the loop above does not
        // reach them.
        for (const char* csv : {"Btn_Import_CSV", "Btn_Export_CSV"}) {
            auto* b = control<QPushButton>(w, csv);
            QVERIFY2(!b->icon().isNull() && !b->toolTip().isEmpty(), csv);
        }
    }
    // Without a lower limit the test would pass even if the loop had found no editor at all.
    QVERIFY(editors >= 14);
}

void TestTableWorkbench::theFindLineFitsEveryEditor()
{
    Fixture f;
    for (auto* top : QApplication::topLevelWidgets()) {
        auto* w = qobject_cast<TFRuleTableEditor*>(top);
        if (!w)
            continue;
        w->show();
        // The window is shown first and the line opened after it, because the positions below are
        // meant for a line that is in view.
        w->Find_Click();
        auto* bar = control<QWidget>(w, "P_Find");
        QCOMPARE(bar->width(), w->width());
        const QList<QWidget*> parts{control<QWidget>(w, "E_Find"), control<QWidget>(w, "CB_Used_Rows"),
            control<QWidget>(w, "Btn_Import_CSV"), control<QWidget>(w, "Btn_Export_CSV")};
        for (int i = 0; i < parts.size(); ++i) {
            const QString where = w->objectName() + "." + parts[i]->objectName();
            // rect() starts at 0, 0 and a part's geometry is relative to the line that holds it,
            // so the two can be compared directly.
            QVERIFY2(bar->rect().contains(parts[i]->geometry()), qPrintable(where));
            // Starting at i + 1 compares each pair once and never a part with itself: four parts
            // give six pairs.
            for (int j = i + 1; j < parts.size(); ++j)
                QVERIFY2(!parts[i]->geometry().intersects(parts[j]->geometry()),
                    qPrintable(where + " / " + parts[j]->objectName()));
        }
        // The grid starts below the line.
        QWidget* middle = w->findChild<QTabWidget*>("PageControl1");
        // QRect::bottom() is the last pixel row inside the rectangle, top + height - 1, so the
        // grid has to start one further down.
        QCOMPARE((middle ? middle : w->grid(0))->y(), bar->geometry().bottom() + 1);
        w->hide();
    }
}

QTEST_MAIN(TestTableWorkbench)
#include "tst_table_workbench.moc"
