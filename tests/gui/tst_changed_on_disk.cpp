// Every kind of window that saves a document, while a second program (trelmar-cli) changes that
// document between the window's opening and its OK.
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "gui/comm/UParGen.h"
#include "gui/common/qt_prompt.h"
#include "gui/tables/byte_map_editor.h"
#include "support/cli_run.h"
#include "support/modal_closer.h"
#include "support/table_windows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

std::string project_file(const FamilyProject& f, const std::string& name)
{
    // The full path, as the question about a changed document names its files.
    return (f.home / ("PROJECTS/Plant/" + name)).string();
}

void type_into(QWidget* w, const char* name, const QString& text)
{
    auto* box = control<QLineEdit>(w, name);
    // Takes the focus as the Tab key would give it and replaces the whole text. The closing Tab
    // moves the focus on, so the box finishes its editing as it does for a user, and pending
    // events are handled before the caller goes on.
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// One kind of window: its document, how the user changes it, how the second program does.
struct SavingWindow
{
    // Names the test row, so a failure tells which window it was.
    const char* name;
    std::string document;                     // the file OK writes
    std::function<void(FamilyProject&)> seed; // the project before the window opens
    std::function<QWidget*(FamilyProject&)> open;
    // Leaves a change in the window that is not saved yet; OK must then write it as the text in
    // mine.
    std::function<void(QWidget*)> user_edit;
    // trelmar-cli's arguments but the project, with the files they name written.
    std::function<std::vector<std::string>(FamilyProject&)> second_program;
    // Both are searched for in the raw XML, so each must be text that only its own change can
    // produce, such as B1="5" against B1="7".
    std::string mine, theirs;                   // what each change puts into the saved file
    // Decides what an overwrite must leave: with true, both changes are in the file afterwards;
    // with false, only the user's.
    bool theirs_survives_overwrite;             // the window does not show what they changed
    // Called after a reload and compared with shown_theirs, to prove that the window itself was
    // refreshed and not just the file kept.
    std::function<std::string(QWidget*)> shown; // what the window shows of the change
    std::string shown_theirs;
    int question;
    // In the order in which the question's text takes them. The byte maps name two files, their
    // own first and then the frame table's.
    std::vector<std::string> question_files;
};

// One row to read and none to write. The user edits the first section and the second program fills
// the other, so the two changes never touch the same row, yet OK still has to ask.
const char* const kSetAccess =
    R"(<EtherNetIP_to_Modbus><Modbus_Read>)"
    R"(<row Slave_ID="1" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" )"
    R"(Bit="0" Swap="N" Mnemonic="old"/>)"
    R"(</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>)";

std::string frames(bool receive, const std::string& rows)
{
    // The root element differs with the direction, and so does the element round the rows.
    return receive ? "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows + "</Receive_Frames></PROFINET_to_Receive_CAN>"
                   : "<PROFINET_to_Send_CAN><Send_Frames>" + rows + "</Send_Frames></PROFINET_to_Send_CAN>";
}

// The receive and send maps differ only in names, files and texts, so one function describes both.
// The lambdas run after it has returned and therefore capture by value.
SavingWindow byte_map(bool receive)
{
    const std::string frame_file = receive ? "Receive_Frame.xml" : "Send_Frame.xml";
    const std::string info_file = receive ? "Receive_Info.xml" : "Send_Info.xml";
    const char* window = receive ? "TF_Rec_Info" : "TF_Sen_Info";
    return {receive ? "receive map" : "send map", info_file,
        [=](FamilyProject& f) {
            // The frame table is written too, as the map takes its rows from it. Dimension 2 gives
            // the frame two bytes: B1 and B2 hold the positions 0 and 1, and the other six hold
            // 65535.
            f.write(frame_file, frames(receive, R"x(<row Cob_Id="0x181" Type="2.0A (11 bits)" Dimension="2"/>)x"));
            f.write(info_file,
                std::string(receive ? "<Receive_Frames_Info>" : "<Send_Frames_Info>")
                    + R"(<row B1="0" B2="1" B3="65535" B4="65535" B5="65535" B6="65535" B7="65535" B8="65535"/>)"
                    + (receive ? "</Receive_Frames_Info>" : "</Send_Frames_Info>"));
        },
        [=](FamilyProject& f) -> QWidget* { return f.open_active<TFByteMapEditor>(window); },
        [](QWidget* w) { type_into(w, "Edit1", "5"); },
        [=](FamilyProject& f) -> std::vector<std::string> {
            // The file changes B1 from 0 to 7 while the window holds an unsaved 5, so each side's
            // value can be told apart.
            f.home.write("map.csv", "B1,B2\n7,8\n");
            return {"table", "import", receive ? "can-rx-info" : "can-tx-info", (f.home / "map.csv").string()};
        },
        R"(B1="5")", R"(B1="7")", false,
        [](QWidget* w) { return std::to_string(static_cast<TFByteMapEditor*>(w)->map().position(0, 1)); }, "7",
        receive ? kTextRecInfoChangedOnDisk : kTextSenInfoChangedOnDisk, {info_file, frame_file}};
}

std::vector<SavingWindow> saving_windows()
{
    // The list is built anew on each call and the test rows hold only an index into it, so its
    // order must not depend on anything that changes between calls.
    std::vector<SavingWindow> windows = {
        {"rule table, a tab never opened", "Set_Access.xml",
            [](FamilyProject& f) { f.write("Set_Access.xml", kSetAccess); },
            [](FamilyProject& f) -> QWidget* { return f.open("TFSetAccess"); },
            [](QWidget* w) { type(static_cast<TFRuleTableEditor*>(w)->grid(0), 0, "Mnemonic", "mine"); },
            [](FamilyProject& f) -> std::vector<std::string> {
                f.home.write("w.csv",
                    "Slave_ID,Type,Address,NPoint,PollTime,OnChange,MaxError,Position,Bit,Swap,"
                    "Force_F16,Mnemonic\n7,Holding Register,10,2,0,Y,0,4,0,N,N,theirs\n");
                // The section is named because the import goes to the tab that the window has not
                // opened. After a reload, shown reads that tab's first row.
                return {"table", "import", "modbus", (f.home / "w.csv").string(), "--section", "Modbus_Write"};
            },
            R"(Mnemonic="mine")", R"(Mnemonic="theirs")", false,
            [](QWidget* w) { return cell(static_cast<TFRuleTableEditor*>(w), 1, 0, "Mnemonic").toStdString(); },
            "theirs", kTextChangedOnDisk, {"Set_Access.xml"}},
        {"DMX table", "DMX.xml", [](FamilyProject&) {},
            [](FamilyProject& f) -> QWidget* { return f.open("TFDMXDefVal"); },
            [](QWidget* w) { type(static_cast<TFRuleTableEditor*>(w)->grid(0), 0, "Mnemonic", "mine"); },
            [](FamilyProject& f) -> std::vector<std::string> {
                // Nothing is seeded for this window, so it opens on the project as FamilyProject
                // made it.
                f.home.write("d.csv", "Default_Value,Mnemonic\n3,theirs\n");
                return {"table", "import", "dmx", (f.home / "d.csv").string()};
            },
            R"(Mnemonic="mine")", R"(Mnemonic="theirs")", false,
            [](QWidget* w) { return cell(static_cast<TFRuleTableEditor*>(w), 0, 0, "Mnemonic").toStdString(); },
            "theirs", kTextChangedOnDisk, {"DMX.xml"}},
        byte_map(true),
        byte_map(false),
        {"Set Communication, a key it does not show", "ParGen.xml", [](FamilyProject&) {},
            [](FamilyProject& f) -> QWidget* {
                auto* w = f.window<TFParGen>("TFParGen");
                // Forgets earlier messages, so that what is recorded from here on comes from this
                // window.
                f.prompt.shown.clear();
                if (!w->FormShow())
                    qFatal("Set Communication does not load");
                // A lambda that returns a window cannot use QVERIFY, which returns without a
                // value, so a failed load ends the whole program with qFatal.
                w->show();
                if (!QTest::qWaitForWindowExposed(w))
                    qFatal("Set Communication is not shown");
                return w;
            },
            [](QWidget* w) { type_into(w, "E_IP4", "77"); },
            [](FamilyProject&) -> std::vector<std::string> {
                // Sets another key than the user's edit, which changes EtherNetIP_IP4. An
                // overwrite is expected to keep both: 77 from the window and 100 from the second
                // program.
                return {"comm", "set", "EtherNetIP_NB_Input=100"};
            },
            "<EtherNetIP_IP4>77<", "<EtherNetIP_NB_Input>100<", true,
            [](QWidget* w) { return control<QLineEdit>(w, "E_NB_Input")->text().toStdString(); }, "100",
            kTextParGenChangedOnDisk, {"ParGen.xml"}},
    };
    return windows;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// The first test runs each saving window through each answer to the question, using a fake prompt.
// The second covers a change in a file that the window only depends on, and the third puts the
// question in a real message box and answers it with keys.
class TestChangedOnDisk : public QObject
{
    Q_OBJECT
private slots:
    void okAsksWhenTheDocumentChangedOnDisk_data();
    void okAsksWhenTheDocumentChangedOnDisk();
    void aChangeOfTheFramesAlsoCounts();
    void theRealBoxAnswersByItsKeys();
};

// choice: -1 no second program at all; else the button taken (0 overwrite, 1 reload, 2 back),
// or 3 for a box closed without a button.
void TestChangedOnDisk::okAsksWhenTheDocumentChangedOnDisk_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("choice");
    const auto windows = saving_windows();
    // Five windows with five choices each make 25 rows.
    for (int w = 0; w < static_cast<int>(windows.size()); ++w)
        for (const auto& [choice, what] :
            {std::pair{-1, "unchanged"}, {0, "overwrite"}, {1, "reload"}, {2, "back"}, {3, "box closed"}})
            QTest::addRow("%s, %s", windows[static_cast<size_t>(w)].name, what) << w << choice;
}

void TestChangedOnDisk::okAsksWhenTheDocumentChangedOnDisk()
{
    QFETCH(int, window);
    QFETCH(int, choice);
    const SavingWindow c = saving_windows()[static_cast<size_t>(window)];
    FamilyProject f;
    c.seed(f);
    QWidget* w = c.open(f);
    QVERIFY(w->isVisible());
    c.user_edit(w);

    std::string after_cli;
    // The second program runs after the user's edit and before OK, so the file changes under a
    // window with unsaved work. With -1 it does not run at all.
    if (choice >= 0) {
        std::vector<std::string> args = c.second_program(f);
        args.insert(args.end(), {"--project", "Plant"});
        const CliResult cli = run_cli(f.home.path(), args);
        QVERIFY2(cli.status == 0, cli.err.c_str());
        // Kept to show later that reload and back leave the file exactly as the second program
        // wrote it.
        after_cli = f.read(c.document).toStdString();
        // Had the import changed nothing, the rest of the test would prove nothing.
        QVERIFY(contains(after_cli, c.theirs));
        // The number is the position of the button to take. For 3 nothing is queued, and the fake
        // prompt answers as a box closed without a button.
        if (choice < 3)
            f.prompt.choices_taken = {static_cast<std::size_t>(choice)};
    }
    // From here on, the prompt records only what OK asks.
    f.prompt.shown.clear();
    press(w, "Btn_OK");

    const std::string saved = f.read(c.document).toStdString();
    // The control case: with no change on disk, OK must save and close without a question.
    if (choice < 0) {
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        QVERIFY(!w->isVisible());
        QVERIFY(contains(saved, c.mine));
        return;
    }
    std::vector<std::string> files;
    for (const auto& name : c.question_files)
        files.push_back(project_file(f, name));
    // Comparing the whole list also proves that exactly one question was asked.
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"c: " + fill_in(f.app.lang[c.question], files)});
    // The order is part of the check, as the choices 0, 1 and 2 are positions in this list.
    QCOMPARE(f.prompt.offered.back(),
        (std::vector<std::string>{f.app.lang[kTextChoiceOverwrite], f.app.lang[kTextChoiceReload],
            f.app.lang[kTextChoiceBack]}));
    switch (choice) {
    case 0:
        QVERIFY(!w->isVisible());
        QVERIFY(contains(saved, c.mine));
        QCOMPARE(contains(saved, c.theirs), c.theirs_survives_overwrite);
        break;
    case 1:
        // The window now shows the file; nothing of the user's edit is left to save.
        QVERIFY(w->isVisible());
        QCOMPARE(saved, after_cli);
        QCOMPARE(c.shown(w), c.shown_theirs);
        f.prompt.shown.clear();
        // A second OK must not ask again: the reload has to make the file's new state the one that
        // later changes are measured against.
        press(w, "Btn_OK");
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        QVERIFY(!w->isVisible());
        QVERIFY(contains(f.read(c.document).toStdString(), c.theirs));
        QVERIFY(!contains(f.read(c.document).toStdString(), c.mine));
        break;
    // Back and a closed box must do the same: the window stays open with the file untouched.
    default:
        QVERIFY(w->isVisible());
        QCOMPARE(saved, after_cli);
        break;
    }
}

// A byte map's rows are its frame table's: a second program changing the frames makes the
// map's OK ask too, though the map's own file is untouched.
void TestChangedOnDisk::aChangeOfTheFramesAlsoCounts()
{
    // Only the seed and the user's edit are taken from the description. Its second program would
    // change the map's own file, which is just what must not happen here.
    const SavingWindow c = byte_map(true);
    FamilyProject f;
    c.seed(f);
    QWidget* w = c.open(f);
    c.user_edit(w);
    const QString info_before = f.read("Receive_Info.xml");
    // The import keeps the frame 0x181 and adds 0x182, so the frame table grows from one row to
    // two under the open map.
    f.home.write("frames.csv",
        "Cob_Id,Type,Dimension,TimeOut,Mnemonic\n0x181,2.0A (11 bits),2,0,\n"
        "0x182,2.0A (11 bits),1,0,\n");
    const CliResult cli = run_cli(f.home.path(),
        {"table", "import", "can-rx", (f.home / "frames.csv").string(), "--project", "Plant"});
    QVERIFY2(cli.status == 0, cli.err.c_str());
    // No choice is queued, so the question ends like a closed box: the window stays open and the
    // user's 5 does not reach the file.
    press(w, "Btn_OK");
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'c');
    QVERIFY(w->isVisible());
    QCOMPARE(f.read("Receive_Info.xml"), info_before);
}

// The message box the windows really show: the three texts of the language table, each button
// by its underlined letter, and Escape and Enter going back.
void TestChangedOnDisk::theRealBoxAnswersByItsKeys()
{
    FamilyProject f;
    // The real prompt is used here in place of the fake one, with the language table of the same
    // project.
    QtPrompt boxes(f.app);
    // Each answer is the button's position: 0 overwrite, 1 reload, 2 back. The letter B comes from
    // the text "Go &back", not from its first letter.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::size_t answer;
    } cases[] = {
        {Qt::Key_O, Qt::AltModifier, 0},
        {Qt::Key_R, Qt::AltModifier, 1},
        {Qt::Key_B, Qt::AltModifier, 2},
        {Qt::Key_Escape, Qt::NoModifier, 2},
        {Qt::Key_Return, Qt::NoModifier, 2},
    };
    for (const auto& c : cases) {
        QStringList seen;
        // Must be set up before the question, because ask_changed_on_disk does not return until
        // the box is closed. The callback reads the buttons first, as the key press closes the
        // box.
        const auto done = when_modal([&](QWidget* w) {
            for (auto* b : w->findChildren<QPushButton*>())
                seen << b->text();
            QTest::keyClick(w, c.key, c.modifiers);
        });
        const auto answer = ask_changed_on_disk(boxes, f.app.lang, "changed");
        // Without this, a box that never came up could pass for one that was answered.
        QVERIFY(*done);
        QCOMPARE(answer, static_cast<OnDiskChoice>(c.answer));
        // Platforms arrange the buttons of a box differently, so the texts are compared sorted.
        // The ampersand sorts before the letter G, which puts "Go &back" last.
        seen.sort();
        QCOMPARE(seen, (QStringList{"&Overwrite", "&Reload", "Go &back"}));
    }
}

QTEST_MAIN(TestChangedOnDisk)
#include "tst_changed_on_disk.moc"
