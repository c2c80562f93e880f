// The CANopen editors (SDO server and client, PDO, node guarding, restart) through their real
// grids, and the EDS file the family's main window writes.
#include "core/app/main_buttons.h"
#include "gui/tables/UReStart_Devices.h"
#include "support/cli_ports.h"
#include "support/modal_closer.h"
#include "support/table_windows.h"
#include "support/temp_home.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <fstream>
#include <map>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

// The project's general parameters, cut down to the sizes of the input and output areas. The
// editors take the highest address from them: with pargen(100, 20) an address in the output area
// may run from 0 to 19.
std::string pargen(int input, int output)
{
    return "<Par_Gen><EtherNetIP_NB_Input>" + std::to_string(input) + "</EtherNetIP_NB_Input><EtherNetIP_NB_Output>"
        + std::to_string(output) + "</EtherNetIP_NB_Output></Par_Gen>";
}

// Node guarding and restart have no PageControl1. The call does nothing there, so tests can use it
// on every window without asking first.
void show_tab(TFRuleTableEditor* w, int t)
{
    if (auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl1")))
        pages->setCurrentIndex(t);
}

QStringList headers(QAbstractItemModel* model)
{
    QStringList out;
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    return out;
}

// Each button as "name=text", so one comparison covers the set of buttons, their captions and the
// order in which findChildren lists them.
QStringList panel_buttons(QWidget* w)
{
    QStringList out;
    for (auto* b : control(w, "P_Button")->findChildren<QPushButton*>())
        out << b->objectName() + "=" + b->text();
    return out;
}

// Binary mode keeps each line end as it is on disk, so a difference between \r\n and \n would show
// in a comparison. A file that can't be opened reads as an empty string.
std::string file_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Stands in for the main window's save dialog: records what it was asked and answers name (a
// path, or a name typed in the folder it opens in; empty: cancelled).
struct SaveDialog
{
    // Counts the calls since the last when_saving, which resets it. A value of 1 shows that the
    // dialog came up exactly once for that click.
    int asked = 0;
    std::filesystem::path folder;
    std::string filter;
    QString title;
};

// Puts a recording lambda in the place of the main window's save dialog. It keeps a reference to
// seen, which has to live through the click that follows, but its own copy of name. Call it again
// before each click that needs a fresh count or another answer.
void when_saving(TFTrelmareFirmWare& main, SaveDialog& seen, const QString& name)
{
    seen = SaveDialog{};
    main.save_dialog = [&seen, name](QWidget*, const std::filesystem::path& folder, std::string_view filter,
                           const QString& title) {
        ++seen.asked;
        seen.folder = folder;
        seen.filter = filter;
        seen.title = title;
        const std::filesystem::path typed = name.toStdString();
        // The empty name is tested first because joining it to the folder would give a path that
        // isn't empty, and a cancel would look like a choice. "Converter" becomes
        // folder/Converter, while an absolute path is returned untouched.
        return name.isEmpty() ? std::filesystem::path() : typed.is_absolute() ? typed : folder / typed;
    };
}

} // namespace

// The tests build their own FamilyProject, so none relies on files or settings left by another.
// QtTest runs the private slots in the order declared here and takes a slot ending in _data as the
// source of rows for the test of the same name.
class TestCanopenTables : public QObject
{
    Q_OBJECT
private slots:
    void windowsHaveTheirGridsButtonsAndTexts();
    void languageChangeReachesOnlyThePdoAndSdoClientWindows();
    void okWithGoodRowsWritesTheExactDocument();
    void okWithAFailingRowShowsItsMessageAndWritesNothing_data();
    void okWithAFailingRowShowsItsMessageAndWritesNothing();
    void moreRowsThanTheGridAreSaidAndNotSaved();
    void restartSelectAllAndClearAll();
    void buttonsOfTheMainWindowOpenTheEditors();
    void edsFileFromTheMainWindow();
    void edsFileRefusalsNotesAndFailures();
};

void TestCanopenTables::windowsHaveTheirGridsButtonsAndTexts()
{
    // What one editor window should look like. Windows with a single grid leave tabs, tab_texts
    // and more_titles empty, and the checks below use the empty tabs list to expect no tab
    // control.
    struct Shape
    {
        const char* window;
        const char* form;
        QSize size;
        QStringList grids, tabs, tab_texts;
        // Applies to each grid of the window, as both tables of a two-tab editor have the same
        // number of rows.
        int rows;
        QStringList titles;      // of the first grid
        QStringList more_titles; // of the second grid, if any
        QStringList buttons;
    };
    const QStringList row_buttons{"Btn_OK=OK", "Btn_Cancel=Cancel", "Btn_DelRow=Delete Row", "Btn_InsRow=Insert Row"};
    const QStringList server_titles{"N°", "Index", "SubIndex", "N Byte", "Add Byte1", "Add Byte2", "Add Byte3",
        "Add Byte4", "Mnemonic"};
    const Shape shapes[] = {
        {"TFSet_SDO_Server_Access", "FSet_SDO_Server_Access", {798, 337}, {"sga", "sgb"},
            {"TS_SDO_Read", "TS_SDO_Write"}, {"SDO in Read", "SDO in Write"}, 500, server_titles, server_titles,
            row_buttons},
        {"TFSet_SDO_Client_Access", "FSet_SDO_Client_Access", {798, 337}, {"sga", "sgb"},
            {"TS_SDO_Read", "TS_SDO_Write"}, {"SDO Read", "SDO Write"}, 256,
            {"N°", "ID Device", "Index", "SubIndex", "N Byte", "Poll Time", "Add Byte1", "Add Byte2", "Add Byte3",
                "Add Byte4", "Mnemonic"},
            {"N°", "ID Device", "Index", "SubIndex", "N Byte", "Poll Time", "On Change", "Add Byte1", "Add Byte2",
                "Add Byte3", "Add Byte4", "Mnemonic"},
            row_buttons},
        {"TFSet_PDO_Access", "FSet_PDO_Access", {798, 337}, {"sga", "sgb"}, {"TS_Receive_PDO", "TS_Transmit_PDO"},
            {"Receive PDO", "Transmit PDO"}, 30,
            {"N", "COB-ID", "Dimension", "Add B1", "Add B2", "Add B3", "Add B4", "Add B5", "Add B6", "Add B7", "Add B8",
                "TimeOut", "Mnemonic"},
            {"N", "COB-ID", "Dimension", "Add B1", "Add B2", "Add B3", "Add B4", "Add B5", "Add B6", "Add B7", "Add B8",
                "Send Time", "On Change", "Mnemonic"},
            row_buttons},
        {"TFNodeGuard", "FNodeGuard", {700, 337}, {"ASG"}, {}, {}, 32,
            {"N", "Device ID", "Guard Time", "Life Time Factor", "Mnemonic"}, {}, row_buttons},
        {"TFReStart_Devices", "FReStart_Devices", {798, 337}, {"sga"}, {}, {}, 127,
            {"CANopen ID", "Enable ReStart", "Mnemonic"}, {},
            {"Btn_OK=OK", "Btn_Cancel=Cancel", "Btn_SelectAll=Select All", "Btn_ClearAll=Clear All"}},
    };
    FamilyProject f;
    for (const Shape& s : shapes) {
        auto* w = f.open(s.window);
        // The project has none of the editors' documents yet, and opening a window on a missing
        // document must not bring up a message.
        QVERIFY2(f.prompt.shown.empty(), s.window);
        QCOMPARE(w->objectName(), QString::fromLatin1(s.form));
        QCOMPARE(w->size(), s.size);
        QCOMPARE(panel_buttons(w), s.buttons);
        auto* pages = w->findChild<QTabWidget*>(QStringLiteral("PageControl1"));
        // Works in both directions: a window with listed tabs must have the control, and one
        // without them must not.
        QCOMPARE(pages != nullptr, !s.tabs.isEmpty());
        for (int t = 0; t < s.grids.size(); ++t) {
            auto* grid = control<RuleTableView>(w, qPrintable(s.grids[t]));
            // The grid found by its object name must be the very one that grid(t) returns. The
            // other tests address tables by number and rely on this order.
            QCOMPARE(grid, w->grid(t));
            QCOMPARE(grid->model()->rowCount(), s.rows);
            // The first column numbers the rows from 1, so the last row shows the row count: model
            // row 499 of an SDO server grid reads 500.
            QCOMPARE(grid->model()->index(s.rows - 1, 0).data().toInt(), s.rows);
            QCOMPARE(headers(grid->model()), t == 0 ? s.titles : s.more_titles);
            if (pages) {
                QCOMPARE(pages->widget(t)->objectName(), s.tabs[t]);
                QCOMPARE(pages->tabText(t), s.tab_texts[t]);
            }
        }
        if (pages)
            QCOMPARE(pages->currentIndex(), 0);
        // Every column in sight, without a scroll bar across.
        for (int t = 0; t < s.grids.size(); ++t) {
            show_tab(w, t);
            // A page that has just come to the front gets its final size only when the pending
            // layout events are handled. Without this the viewport width below could still be the
            // old one.
            QCoreApplication::processEvents();
            int columns = 0;
            for (int c = 0; c < w->grid(t)->model()->columnCount(); ++c)
                columns += w->grid(t)->columnWidth(c);
            // The sum of the column widths must fit the visible part of the grid, which is
            // narrower than the window because frame, row header and vertical scroll bar take
            // their share.
            QVERIFY2(columns <= w->grid(t)->viewport()->width(), s.window);
        }
        w->hide();
    }
}

void TestCanopenTables::languageChangeReachesOnlyThePdoAndSdoClientWindows()
{
    // The expected outcome for one window after the language change. The title tells whether the
    // window follows it, and the question tells whether a text is looked up at the moment of use.
    struct Case
    {
        const char* window;
        QString english_title;
        bool follows;
        std::string question; // the delete question in the new language; none without Btn_DelRow
    };
    const Case cases[] = {
        {"TFSet_PDO_Access", "Set PDO Access", true, "PDO riga 1"},
        {"TFSet_SDO_Client_Access", "Set SDO Client Access", true, "Client riga 1"},
        {"TFSet_SDO_Server_Access", "Set SDO Server Access", false, "Server riga 1"},
        {"TFNodeGuard", "Node Guarding Access", false, "Guard riga 1"},
        {"TFReStart_Devices", "ReStart CANopen Devices", false, ""},
    };
    FamilyProject f;
    f.home.write("LANGUAGE/Test.lng",
        "\xEF\xBB\xBF"
        "STR900 = PDO nuovo\r\nSTR958 = PDO riga \u00B6\r\n"
        "STR1000 = Client nuovo\r\nSTR1050 = Client riga \u00B6\r\n"
        "STR1100 = Server nuovo\r\nSTR1141 = Server riga \u00B6\r\n"
        "STR2300 = Guard nuovo\r\nSTR2315 = Guard riga \u00B6\r\n"
        "STR2400 = Restart nuovo\r\nSTR2404 = Tutti\r\n");
    QCOMPARE(f.app.preview_language("Test"), std::string("Test"));
    // The language is chosen first and then passed on by the main window. Both steps come before
    // the windows are opened and looked at.
    f.main->Change_Language();
    for (const Case& c : cases) {
        auto* w = f.open(c.window);
        // Only used where follows is true. For the other windows the value is worked out as well,
        // but the comparison takes english_title.
        const QString renamed = QString::fromLatin1(c.window).contains("PDO") ? QStringLiteral("PDO nuovo")
                                                                              : QStringLiteral("Client nuovo");
        QCOMPARE(w->windowTitle(), c.follows ? renamed : c.english_title);
        // A question is read at the moment it is asked, in every window.
        if (!c.question.empty()) {
            // The question is answered with no, so nothing is deleted and only its wording is
            // under test. It names row 1, the row the window stands on after opening.
            f.prompt.answers = {false};
            press(w, "Btn_DelRow");
            QCOMPARE(texts(f.prompt), std::vector<std::string>{"q: " + c.question});
        }
        w->hide();
    }
    // The language file has "Tutti" among its restart texts, yet the button keeps its English
    // caption, just as the window keeps its title.
    QCOMPARE(control<QPushButton>(f.editor("TFReStart_Devices"), "Btn_SelectAll")->text(),
        QStringLiteral("Select All"));
}

void TestCanopenTables::okWithGoodRowsWritesTheExactDocument()
{
    FamilyProject f;
    // SDO server: the cells as typed, hexadecimal forms included; the addresses a row's size
    // does not use are saved as they stand.
    auto* w = f.open("TFSet_SDO_Server_Access");
    type(w->grid(0), 0, "Index", "0x2000");
    type(w->grid(0), 0, "SubIndex", "1");
    type(w->grid(0), 0, "NByte", "2");
    type(w->grid(0), 0, "Address_B1", "0");
    type(w->grid(0), 0, "Address_B2", "1");
    // With an NByte of 2 only the first two addresses are checked, so this text must neither stop
    // the save nor be lost.
    type(w->grid(0), 0, "Address_B3", "junk");
    // Holds the characters that matter in an XML attribute. In the saved text & becomes &amp; and
    // < becomes &lt;, while > stays as it is.
    type(w->grid(0), 0, "Mnemonic", "Speed & <rpm>");
    show_tab(w, 1);
    // The "$" and "x" prefixes count as hexadecimal, so $2001 is inside 0x2000 to 0x5FFF and x0A
    // is 10. The file must keep the spelling of the user and not a converted number.
    fill(w->grid(1), 0,
        {{"Index", "$2001"}, {"SubIndex", "x0A"}, {"NByte", "4"}, {"Address_B1", "4"}, {"Address_B2", "5"},
            {"Address_B3", "6"}, {"Address_B4", "7"}});
    // A gap ends the table: the row after it is neither checked nor saved, once the user agrees.
    fill(w->grid(1), 2, {{"Index", "0"}});
    f.prompt.answers = {true};
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row 2 has no Index, so the table ends there: rows 3 to 3 "
                                  "will not be saved. Save anyway?"}));
    QVERIFY(!w->isVisible());
    // The whole text is compared, so attribute order and empty attributes count too: a cell never
    // filled is saved as "" and not left out.
    QCOMPARE(f.read("SDO_Server.xml"),
        QString(R"(<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index="0x2000" SubIndex="1" NByte="2" Address_B1="0" )"
                R"(Address_B2="1" Address_B3="junk" Address_B4="" Mnemonic="Speed &amp; &lt;rpm>"/></SDO_Read>)"
                R"(<SDO_Write><row Index="$2001" SubIndex="x0A" NByte="4" Address_B1="4" Address_B2="5" )"
                R"(Address_B3="6" Address_B4="7" Mnemonic=""/></SDO_Write></EtherNetIP_to_SDO_CANopen>)"));

    // SDO client: On Change ticked by a click.
    w = f.open("TFSet_SDO_Client_Access");
    show_tab(w, 1);
    // Device_ID, SubIndex and Poll_Time stand at the highest values the check allows, 127, 255 and
    // 100000000, so a limit that is off by one would turn up here as an error message.
    fill(w->grid(1), 0,
        {{"Device_ID", "127"}, {"Index", "0x1000"}, {"SubIndex", "255"}, {"NByte", "1"}, {"Poll_Time", "100000000"},
            {"Address_B1", "499"}});
    click(w->grid(1), 0, "On_Change");
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    // A table without rows is still written, as an empty element, so the document has both of its
    // sections.
    QCOMPARE(f.read("SDO_Client.xml"),
        QString(R"(<EtherNetIP_to_SDO_CANopen><SDO_Read/><SDO_Write><row Device_ID="127" Index="0x1000" )"
                R"(SubIndex="255" NByte="1" Poll_Time="100000000" On_Change="Y" Address_B1="499" Address_B2="" )"
                R"(Address_B3="" Address_B4="" Mnemonic=""/></SDO_Write></EtherNetIP_to_SDO_CANopen>)"));

    // PDO: only the first Dimension addresses are checked.
    w = f.open("TFSet_PDO_Access");
    fill(w->grid(0), 0,
        {{"COB-ID", "0x201"}, {"Dimension", "2"}, {"Address_B1", "0"}, {"Address_B2", "1"}, {"Address_B3", "x"},
            {"TimeOut", "1000"}});
    show_tab(w, 1);
    fill(w->grid(1), 0, {{"COB-ID", "0x181"}, {"Dimension", "1"}, {"Address_B1", "499"}, {"Send_Time", "0"}});
    click(w->grid(1), 0, "On_Change");
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(f.read("PDO.xml"),
        QString(R"(<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID="0x201" Dimension="2" Address_B1="0" )"
                R"(Address_B2="1" Address_B3="x" Address_B4="" Address_B5="" Address_B6="" Address_B7="" )"
                R"(Address_B8="" TimeOut="1000" Mnemonic=""/></Receive_PDO><Transmit_PDO><row COB-ID="0x181" )"
                R"(Dimension="1" Address_B1="499" Address_B2="" Address_B3="" Address_B4="" Address_B5="" )"
                R"(Address_B6="" Address_B7="" Address_B8="" Send_Time="0" On_Change="Y" Mnemonic=""/>)"
                R"(</Transmit_PDO></EtherNetIP_to_SDO_CANopen>)"));

    // Node guarding: rows 1 and 2, row 4 after the gap dropped; the version comment follows the root.
    w = f.open("TFNodeGuard");
    // GuardTime and LifeTimeFactor at their upper limits. The next row takes the lower limit 1 for
    // both, and $7F, which is 127, as the highest NodeID.
    fill(w->grid(0), 0, {{"NodeID", "1"}, {"GuardTime", "65535"}, {"LifeTimeFactor", "255"}, {"Mnemonic", "a"}});
    fill(w->grid(0), 1, {{"NodeID", "$7F"}, {"GuardTime", "1"}, {"LifeTimeFactor", "1"}});
    // 200 is above the limit of 127. As the row lies behind the gap at row 3, it is only named in
    // the question and brings no error.
    fill(w->grid(0), 3, {{"NodeID", "200"}});
    f.prompt.answers = {true};
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row 3 has no NodeID, so the table ends there: rows 4 to 4 "
                                  "will not be saved. Save anyway?"}));
    QCOMPARE(f.read("Node_Guard.xml"),
        QString(R"(<Node_Guarding><row NodeID="1" GuardTime="65535" LifeTimeFactor="255" Mnemonic="a"/>)"
                R"(<row NodeID="$7F" GuardTime="1" LifeTimeFactor="1" Mnemonic=""/></Node_Guarding>)"
                R"(<!--SW_VERSION = 1.303-->)"));

    // Each reopens with what was saved.
    w = f.open("TFNodeGuard");
    // The cell shows the text as it was typed and not 127, so opening and saving again would not
    // alter the document.
    QCOMPARE(cell(w, 0, 1, "NodeID"), QStringLiteral("$7F"));
    QCOMPARE(cell(w, 0, 3, "NodeID"), QString());
    w->hide();
    w = f.open("TFSet_PDO_Access");
    // The saved "Y" must come back as a ticked box, so the check state is read here and not the
    // text.
    QCOMPARE(index_of(w->grid(1), 0, "On_Change").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
}

// Each row names a window, the table in it, the two area sizes, the cells to fill and the message
// expected. The bad row is placed last, because the test takes the last row as the one that fails.
void TestCanopenTables::okWithAFailingRowShowsItsMessageAndWritesNothing_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("table");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    QTest::addColumn<QList<QStringList>>("rows"); // attribute=value ...
    // An empty message means that the rows must pass: the window closes and the file is written.
    QTest::addColumn<QString>("message");

    // QtTest wants the streamed value to have exactly the type given to addColumn, and a bare
    // braced list has none. This lambda gives it one.
    const auto rows = [](std::initializer_list<QStringList> r) { return QList<QStringList>(r); };
    // Each of these base rows passes its table's check. A case changes only what it needs, so the
    // message can come from nothing else.
    const QStringList server{"Index=0x2000", "SubIndex=1", "NByte=1", "Address_B1=0"};
    const QStringList client{"Device_ID=1", "Index=0x1000", "SubIndex=0", "NByte=1", "Poll_Time=0", "Address_B1=0"};
    const QStringList rx{"COB-ID=0x201", "Dimension=1", "Address_B1=0", "TimeOut=0"};
    const QStringList tx{"COB-ID=0x181", "Dimension=1", "Address_B1=0", "Send_Time=0"};
    const QStringList guard{"NodeID=1", "GuardTime=1", "LifeTimeFactor=1"};
    // Returns the base row with some attributes replaced. The old entry is removed first, so no
    // name appears twice: but(rx, {"Dimension=2"}) keeps COB-ID, Address_B1 and TimeOut and ends
    // with Dimension=2. The changed order is harmless, as cells are filled by name.
    const auto but = [](QStringList base, const QStringList& overrides) {
        for (const QString& o : overrides) {
            const QString name = o.section('=', 0, 0);
            base.removeIf([&](const QString& b) { return b.section('=', 0, 0) == name; });
            base << o;
        }
        return base;
    };

    // Two good rows come first, so the number in the message must be that of the bad row. They are
    // identical, which also shows that a repeated Index and SubIndex is no error here. 0x1FFF is
    // one below the lowest Index.
    QTest::newRow("server index below range, row 3")
        << "TFSet_SDO_Server_Access" << 0 << 500 << 500 << rows({server, server, but(server, {"Index=0x1FFF"})})
        << "Error row 3!! [SDO in Read] Index must be between 0x2000 and 0x5FFF";
    // The two areas differ in size so that a mix-up shows. Address 20 would be fine in the input
    // area of 100 bytes, but it is one past the end of the 20 output bytes.
    QTest::newRow("server read addresses lie in the output area")
        << "TFSet_SDO_Server_Access" << 0 << 100 << 20 << rows({but(server, {"Address_B1=20"})})
        << "Error row 1!! [SDO in Read] Address Byte1 must be between 0 and 19";
    // Address_B1=99 is the last byte of the input area and passes, so the message has to name
    // Byte2, which lies one further.
    QTest::newRow("server write addresses lie in the input area")
        << "TFSet_SDO_Server_Access" << 1 << 100 << 20
        << rows({but(server, {"Address_B1=99", "NByte=2", "Address_B2=100"})})
        << "Error row 1!! [SDO in Write] Address Byte2 must be between 0 and 99";
    QTest::newRow("server size 3") << "TFSet_SDO_Server_Access" << 0 << 500 << 500 << rows({but(server, {"NByte=3"})})
                                   << "Error row 1!! [SDO in Read] N Byte must be 1 or 2 or 4";
    QTest::newRow("server sub-index blank minus one")
        << "TFSet_SDO_Server_Access" << 1 << 500 << 500 << rows({but(server, {"SubIndex= -1"})})
        << "Error row 1!! [SDO in Write] SubIndex must be between 0x00 and 0xFF";
    // The areas are the other way round than in the server: what the client reads goes to the
    // input area, and what it writes comes from the output area.
    QTest::newRow("client read addresses lie in the input area")
        << "TFSet_SDO_Client_Access" << 0 << 20 << 100 << rows({but(client, {"Address_B1=20"})})
        << "Error row 1!! [SDO Read] Address Byte1 must be between 0 and 19";
    // With an NByte of 4 all four addresses are checked. The first three are good, so the error
    // must come from the last.
    QTest::newRow("client write addresses lie in the output area")
        << "TFSet_SDO_Client_Access" << 1 << 100 << 20
        << rows({but(client, {"NByte=4", "Address_B1=0", "Address_B2=1", "Address_B3=2", "Address_B4=20"})})
        << "Error row 1!! [SDO Write] Address Byte4 must be between 0 and 19";
    QTest::newRow("client device 128") << "TFSet_SDO_Client_Access" << 0 << 500 << 500
                                       << rows({but(client, {"Device_ID=128"})})
                                       << "Error row 1!! [SDO Read] Device ID must be between 1 and 127";
    // Text that is no number gets the same range message as a number that is too large.
    QTest::newRow("client poll time no number")
        << "TFSet_SDO_Client_Access" << 1 << 500 << 500 << rows({but(client, {"Poll_Time=fast"})})
        << "Error row 1!! [SDO Write] Poll Time must be between 0 and 100000000";
    QTest::newRow("pdo cob-id 0x800") << "TFSet_PDO_Access" << 0 << 500 << 500 << rows({but(rx, {"COB-ID=0x800"})})
                                      << "Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF";
    QTest::newRow("pdo dimension 9") << "TFSet_PDO_Access" << 1 << 500 << 500 << rows({tx, but(tx, {"Dimension=9"})})
                                     << "Error row 2!! [Transmit PDO] Dimension must be between 1 and 8";
    // The counterpart of the case that follows. Here the Dimension of 2 brings the second address
    // into the check, and 16 is one past the last byte of the area.
    QTest::newRow("pdo receive addresses lie in the input area")
        << "TFSet_PDO_Access" << 0 << 16 << 500 << rows({but(rx, {"Dimension=2", "Address_B2=16"})})
        << "Error row 1!! [Receive PDO] Address Byte2 must be between 0 and 15";
    // The same address 16 is let through, because the Dimension is still 1 and only Address_B1 is
    // checked.
    QTest::newRow("pdo address past the dimension unchecked")
        << "TFSet_PDO_Access" << 0 << 16 << 500 << rows({but(rx, {"Address_B2=16"})}) << "";
    QTest::newRow("pdo transmit addresses lie in the output area")
        << "TFSet_PDO_Access" << 1 << 500 << 8 << rows({but(tx, {"Address_B1=8"})})
        << "Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and 7";
    QTest::newRow("pdo send time") << "TFSet_PDO_Access" << 1 << 500 << 500 << rows({but(tx, {"Send_Time=100000001"})})
                                   << "Error row 1!! [Transmit PDO] Send Time must be between 0 and 100000000";
    // The node guarding window has no tabs, so its messages carry no table name in square
    // brackets.
    QTest::newRow("guard device 128") << "TFNodeGuard" << 0 << 500 << 500 << rows({but(guard, {"NodeID=128"})})
                                      << "Error row 1!! Device ID must be between 1 and 127";
    QTest::newRow("guard time 0") << "TFNodeGuard" << 0 << 500 << 500 << rows({guard, but(guard, {"GuardTime=0"})})
                                  << "Error row 2!! Guard Time must be between 1 and 65535 ms";
    // 0x100 is 256, one above the limit, so the range check has to work on the value of a
    // hexadecimal cell and not on its text.
    QTest::newRow("guard life time factor 256")
        << "TFNodeGuard" << 0 << 500 << 500 << rows({but(guard, {"LifeTimeFactor=0x100"})})
        << "Error row 1!! Life Time Factor must be between 1 and 255 ms";
}

void TestCanopenTables::okWithAFailingRowShowsItsMessageAndWritesNothing()
{
    QFETCH(QString, window);
    QFETCH(int, table);
    QFETCH(int, input);
    QFETCH(int, output);
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, message);

    FamilyProject f;
    // The sizes are in place before the window opens, since they decide which addresses are
    // accepted.
    f.write("ParGen.xml", pargen(input, output));
    auto* w = f.open(qPrintable(window));
    const std::string file = w->kind().file_name;
    // The cells are set through the model, so the second table can be filled while the first tab
    // is showing. The text is split at the first equals sign only: the part before it names the
    // column and the rest is the value.
    for (int r = 0; r < rows.size(); ++r)
        for (const QString& c : rows[r])
            w->model(table)->setData(index_of(w->grid(table), r, qPrintable(c.section('=', 0, 0))), c.section('=', 1));
    // Moves away from the bad row, to the first tab and another row. The checks at the end would
    // otherwise pass even if the editor never went to the failing row.
    show_tab(w, 0);
    w->grid(0)->go_to(5);
    press(w, "Btn_OK");
    if (message.isEmpty()) {
        QCOMPARE(texts(f.prompt), std::vector<std::string>{});
        QVERIFY(!w->isVisible());
        QVERIFY(f.exists(file));
        return;
    }
    QCOMPARE(texts(f.prompt), std::vector<std::string>{"e: " + message.toStdString()});
    QVERIFY(w->isVisible());
    // Nothing in this test created the file beforehand, so its absence shows that the check ran
    // before any writing.
    QVERIFY(!f.exists(file));
    // The failing row stands behind the message.
    QCOMPARE(w->active_table(), table);
    // Rows count from 0 in the grid and from 1 in the message: with three rows filled, "Error row
    // 3" goes with current row 2.
    QCOMPARE(w->grid(table)->current_row(), int(rows.size()) - 1);
}

void TestCanopenTables::moreRowsThanTheGridAreSaidAndNotSaved()
{
    FamilyProject f;
    std::string many;
    // The SubIndex starts again at 0 after 255, so each of the 600 rows passes the check and only
    // their number is at fault. It also tells which row was loaded last: row 500 has k = 499 and
    // so SubIndex 243.
    for (int k = 0; k < 600; ++k)
        many += R"(<row Index="0x2000" SubIndex=")" + std::to_string(k % 256) + R"(" NByte="1" Address_B1="0"/>)";
    f.write("SDO_Server.xml",
        "<EtherNetIP_to_SDO_CANopen><SDO_Read>" + many + "</SDO_Read></EtherNetIP_to_SDO_CANopen>");
    auto* w = f.open("TFSet_SDO_Server_Access");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: SDO_Read holds 600 rows, but the table takes only 500: the "
                                  "rows after row 500 were not loaded and will be dropped at the "
                                  "next save."}));
    QCOMPARE(cell(w, 0, 499, "SubIndex"), QString::number(499 % 256));
    // Drops the message from loading, so that the next comparison sees only what OK brings up. The
    // user was told when the window opened and is not told again on saving.
    f.prompt.shown.clear();
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    const std::string saved = f.read("SDO_Server.xml").toStdString();
    size_t count = 0;
    // Counts the row elements in the saved text. Starting again at at + 1 steps off the match just
    // found, without which the loop would not end.
    for (size_t at = saved.find("<row "); at != std::string::npos; at = saved.find("<row ", at + 1))
        ++count;
    QCOMPARE(count, size_t(500));

    // The restart list has its 127 nodes, whatever the document holds.
    std::string restart;
    // Three rows more than there are nodes. The mnemonics n1 to n130 show that the first 127 are
    // kept, as the last grid row has to read n127.
    for (int k = 0; k < 130; ++k)
        restart += R"(<row Enable_ReStart="Y" Mnemonic="n)" + std::to_string(k + 1) + R"("/>)";
    f.write("ReStart.xml", "<Enable_ReStart_CANopen>" + restart + "</Enable_ReStart_CANopen>");
    w = f.open("TFReStart_Devices");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: Enable_ReStart_CANopen holds 130 rows, but the table takes "
                                  "only 127: the rows after row 127 were not loaded and will be "
                                  "dropped at the next save."}));
    QCOMPARE(cell(w, 0, 126, "Mnemonic"), QStringLiteral("n127"));
}

void TestCanopenTables::restartSelectAllAndClearAll()
{
    FamilyProject f;
    // Fewer rows than nodes: the others are not restarted.
    f.write("ReStart.xml",
        R"(<Enable_ReStart_CANopen><row Enable_ReStart="Y" Mnemonic="drive"/><row Mnemonic="x"/>)"
        R"(<row Enable_ReStart="Y"/></Enable_ReStart_CANopen><!--SW_VERSION = 1.303-->)");
    auto* w = qobject_cast<TFReStart_Devices*>(f.open("TFReStart_Devices"));
    QVERIFY(w);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QStringList ticks;
    for (int row = 0; row < 127; ++row)
        ticks << cell(w, 0, row, "Enable_ReStart");
    QCOMPARE(ticks.mid(0, 4), (QStringList{"Y", "N", "Y", "N"}));
    // All 127 nodes less the two that the document enables. A node without a row counts as "N"
    // just like one without the attribute.
    QCOMPARE(ticks.count(QStringLiteral("N")), 125);
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QStringLiteral("x"));
    QCOMPARE(w->grid(0)->model()->index(126, 0).data().toInt(), 127);

    // Some cell far from the first row, to see that the two buttons change the ticks but leave the
    // cursor where the user put it.
    const QModelIndex current = w->grid(0)->model()->index(40, 2);
    w->grid(0)->setCurrentIndex(current);
    press(w, "Btn_SelectAll");
    for (int row = 0; row < 127; ++row)
        QCOMPARE(index_of(w->grid(0), row, "Enable_ReStart").data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(w->grid(0)->currentIndex(), current);
    QCOMPARE(cell(w, 0, 0, "Mnemonic"), QStringLiteral("drive"));
    press(w, "Btn_ClearAll");
    for (int row = 0; row < 127; ++row)
        QCOMPARE(cell(w, 0, row, "Enable_ReStart"), QStringLiteral("N"));

    // OK saves every node as it stands, with no check.
    press(w, "Btn_SelectAll");
    // Changes a node that had no row in the document. It must be saved in sixth place, with the
    // nodes before it keeping their positions.
    w->model(0)->setData(index_of(w->grid(0), 5, "Mnemonic"), QStringLiteral("pump"));
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());
    std::string rows;
    // The expected document has a row for each of the 127 nodes, with an empty mnemonic where none
    // was given. Position stands for the node, so leaving out blank rows would shift those that
    // follow.
    for (int row = 0; row < 127; ++row)
        rows += std::string(R"(<row Enable_ReStart="Y" Mnemonic=")")
            + (row == 0        ? "drive"
                    : row == 1 ? "x"
                    : row == 5 ? "pump"
                               : "")
            + R"("/>)";
    QCOMPARE(f.read("ReStart.xml"),
        QString::fromStdString(
            "<Enable_ReStart_CANopen>" + rows + "</Enable_ReStart_CANopen><!--SW_VERSION = 1.303-->"));

    // Without a document every node reads "N"; Cancel writes nothing.
    std::filesystem::remove(f.project() / "ReStart.xml");
    w = qobject_cast<TFReStart_Devices*>(f.open("TFReStart_Devices"));
    QCOMPARE(cell(w, 0, 0, "Enable_ReStart"), QStringLiteral("N"));
    QCOMPARE(cell(w, 0, 126, "Enable_ReStart"), QStringLiteral("N"));
    // Makes a change worth saving, so that the missing file after Cancel proves something.
    press(w, "Btn_SelectAll");
    press(w, "Btn_Cancel");
    QVERIFY(!f.exists("ReStart.xml"));
}

void TestCanopenTables::buttonsOfTheMainWindowOpenTheEditors()
{
    FamilyProject f;
    const std::pair<const char*, const char*> buttons[] = {{"Btn_SDO_Server_CANopen", "FSet_SDO_Server_Access"},
        {"Btn_SDO_Client_CANopen", "FSet_SDO_Client_Access"}, {"Btn_PDO_CANopen", "FSet_PDO_Access"},
        {"Btn_NodeGuard_CANopen", "FNodeGuard"}, {"Btn_ReStart_Devices_CANopen", "FReStart_Devices"}};
    for (const auto& [button, form] : buttons) {
        auto* b = f.main->findChild<QPushButton*>(button);
        // The null test comes first in the condition, so a missing button fails with its name
        // instead of crashing the test.
        QVERIFY2(b && b->isEnabled(), button);
        QString opened;
        // Has to be set up before the click, because Btn_Click does not return while the editor is
        // open as a modal window. The handler notes which form came up and rejects it, which lets
        // the click finish.
        auto done = when_modal([&opened](QWidget* w) {
            opened = w->objectName();
            qobject_cast<QDialog*>(w)->reject();
        });
        f.main->Btn_Click(b);
        // Tells that a modal window did appear. If none had, opened would be empty and the
        // comparison below would give a less clear failure.
        QVERIFY2(*done, button);
        QCOMPARE(opened, QString::fromLatin1(form));
    }
    QVERIFY(f.main->findChild<QPushButton*>("Btn_CANopen_EDS")->isEnabled());
}

void TestCanopenTables::edsFileFromTheMainWindow()
{
    FamilyProject f;
    // One COB-ID is written with 0x and the other with $. Both must appear in the EDS file in the
    // same form, as 0x00000201 and 0x00000181.
    f.write("PDO.xml",
        R"(<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID="0x201" Dimension="2"/></Receive_PDO>)"
        R"(<Transmit_PDO><row COB-ID="$181" Dimension="1"/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>)");
    // The three rows share Index 0x2000 across reading and writing, so the EDS file must list one
    // object and not three. SubIndex 10 shows that sub-objects are named in hexadecimal: its
    // section is [2000subA].
    f.write("SDO_Server.xml",
        R"(<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index="0x2000" SubIndex="2" NByte="2" Address_B1="0" )"
        R"(Address_B2="1"/></SDO_Read><SDO_Write><row Index="0x2000" SubIndex="1" NByte="1" Address_B1="0"/>)"
        R"(<row Index="0x2000" SubIndex="10" NByte="4" Address_B1="1" Address_B2="2" Address_B3="3" Address_B4="4"/>)"
        R"(</SDO_Write></EtherNetIP_to_SDO_CANopen>)");

    // A name typed without an extension takes the dialog's; nothing is asked on the way.
    SaveDialog seen;
    when_saving(*f.main, seen, QStringLiteral("Converter"));
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_CANopen_EDS"));
    QCOMPARE(seen.asked, 1);
    // The dialog has to open in the project's folder, which is also where the typed name ends up.
    QCOMPARE(seen.folder, f.project());
    QCOMPARE(seen.filter, std::string("Electronic Data Sheet (*.eds)|*.eds"));
    QCOMPARE(seen.title, QStringLiteral("Create CANopen EDS File of Converter"));
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});

    // The command line writes the same bytes at the same time of day.
    const std::string written = f.read("Converter.eds").toStdString();
    CliPorts cli;
    // Lies outside the project folder, so the list of .eds files made at the end does not pick it
    // up.
    const auto by_cli = f.home / "by_cli.eds";
    QCOMPARE(cli.run(f.home.path(), {"eds", "write", by_cli.string(), "--project", "Plant"}), 0);
    // Both routes must give the same bytes, the creation time included, which works only because
    // the test's clock stands still.
    QCOMPARE(written, file_bytes(by_cli));
    // And it describes the project's tables.
    for (const char* line : {"NrOfRXPDO=1\r\n", "NrOfTXPDO=1\r\n", "[1400sub1]\r\n", "DefaultValue=0x00000201\r\n",
             "DefaultValue=0x00000181\r\n", "[ManufacturerObjects]\r\nSupportedObjects=1\r\n1=0x2000\r\n",
             "[2000subA]\r\n", "CreationTime=01:07PM\r\nCreationDate=07-03-2024\r\n"})
        QVERIFY2(written.find(line) != std::string::npos, line);

    // Picking the file again replaces it; cancelling writes nothing.
    f.wall_clock.at.hour = 0;
    // A full path that already has its extension, as a dialog returns it when an existing file is
    // picked.
    when_saving(*f.main, seen, QString::fromStdString((f.project() / "Converter.eds").string()));
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_CANopen_EDS"));
    QCOMPARE(seen.asked, 1);
    QVERIFY(f.read("Converter.eds").contains("CreationTime=12:07AM\r\n"));
    when_saving(*f.main, seen, QString());
    f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_CANopen_EDS"));
    // The dialog did come up this time too, so it was the empty answer that kept the file from
    // being written.
    QCOMPARE(seen.asked, 1);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    std::vector<std::string> eds;
    for (const auto& e : std::filesystem::directory_iterator(f.project()))
        if (e.path().extension() == ".eds")
            eds.push_back(e.path().filename().string());
    // After two saves and a cancel there is one file. This also rules out a doubled extension such
    // as Converter.eds.eds.
    QCOMPARE(eds, std::vector<std::string>{"Converter.eds"});
}

void TestCanopenTables::edsFileRefusalsNotesAndFailures()
{
    FamilyProject f;
    // Clicks the EDS button with the given answer to the dialog. The result says only that the
    // dialog was asked once, not that a file was written. Earlier messages are cleared first, so
    // each check sees those of its own click.
    const auto build = [&f](const QString& name) {
        SaveDialog seen;
        f.prompt.shown.clear();
        when_saving(*f.main, seen, name);
        f.main->Btn_Click(f.main->findChild<QPushButton*>("Btn_CANopen_EDS"));
        return seen.asked == 1;
    };
    // Known contents under the name that each refused build picks. If they are still there
    // afterwards, the refusal came before the file was touched.
    f.write("Old.eds", "old");

    // An index that is no number: said, and the old file stays.
    f.write("SDO_Server.xml",
        R"(<EtherNetIP_to_SDO_CANopen><SDO_Read/><SDO_Write><row Index="0x2000" SubIndex="1" )"
        R"(NByte="1"/><row Index="abc" SubIndex="1" NByte="1"/></SDO_Write></EtherNetIP_to_SDO_CANopen>)");
    QVERIFY(build(QStringLiteral("Old.eds")));
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: Row 2 of SDO_Write in SDO_Server.xml: Index is missing or "
                                  "not an integer, so the EDS file was not written."}));
    QCOMPARE(f.read("Old.eds"), QStringLiteral("old"));

    // A row the editor's own check refuses, in the editor's words.
    f.write("SDO_Server.xml",
        R"(<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index="4096" SubIndex="1" NByte="1" )"
        R"(Address_B1="0"/></SDO_Read></EtherNetIP_to_SDO_CANopen>)");
    QVERIFY(build(QStringLiteral("Old.eds")));
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: The EDS file was not written, as SDO_Server.xml does not "
                                  "pass its table's check: Error row 1!! [SDO in Read] Index "
                                  "must be between 0x2000 and 0x5FFF"}));
    QCOMPARE(f.read("Old.eds"), QStringLiteral("old"));
    // This document would go on being refused and hide the PDO cases that follow.
    std::filesystem::remove(f.project() / "SDO_Server.xml");

    // A document the editor loads nothing from is no empty list.
    f.write("PDO.xml",
        R"(<?xml version="1.0"?><EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID="0x201" )"
        R"(Dimension="1"/></Receive_PDO></EtherNetIP_to_SDO_CANopen>)");
    QVERIFY(build(QStringLiteral("Old.eds")));
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: The EDS file was not written, as PDO.xml does not begin "
                                  "with its root element, so nothing in it can be read."}));
    QCOMPARE(f.read("Old.eds"), QStringLiteral("old"));

    // More PDOs than the converter has: written, and the user told what was left out.
    std::string receive;
    // One row more than the 30 PDOs allowed. The COB-IDs are written in decimal, from 512 to 542,
    // and stay below the limit of 0x7FF, so only the count stands out.
    for (int k = 0; k < 31; ++k)
        receive += R"(<row COB-ID=")" + std::to_string(0x200 + k) + R"(" Dimension="1"/>)";
    f.write("PDO.xml",
        "<EtherNetIP_to_SDO_CANopen><Receive_PDO>" + receive + "</Receive_PDO></EtherNetIP_to_SDO_CANopen>");
    QVERIFY(build(QStringLiteral("Old.eds")));
    // The note is of kind "i" and not "e", because the file is written all the same.
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"i: Receive_PDO in PDO.xml holds 31 PDOs, but the converter "
                                  "has only 30: the EDS file describes the first 30 and leaves "
                                  "out the rest."}));
    QVERIFY(f.read("Old.eds").contains("NrOfRXPDO=30\r\n"));

    // A folder that is not there: the disk's refusal, nothing written.
    QVERIFY(build(QString::fromStdString((f.project() / "missing" / "New.eds").string())));
    // PDO.xml still holds 31 rows, yet the failure is the only message: the note about left-out
    // PDOs is not shown for a file that was not written.
    QCOMPARE(f.prompt.shown.size(), size_t(1));
    QCOMPARE(f.prompt.shown[0].kind, 'e');
    // Only the file name is looked for, as the wording of the reason may differ from one system to
    // another.
    QVERIFY2(f.prompt.shown[0].text.find("New.eds") != std::string::npos, f.prompt.shown[0].text.c_str());
    // The missing folder must not be created on the way either.
    QVERIFY(!std::filesystem::exists(f.project() / "missing"));
}

// Supplies main() with the application object that widgets need before any window is made. As the
// test class is declared in a .cpp file, its moc output has to be included below it.
QTEST_MAIN(TestCanopenTables)
#include "tst_canopen_tables.moc"
