// The NMEA 2000 and J1939 frame tables through their real grids: their layouts and texts, the
// byte budgets of the communication document, loading, copy and paste, the conveniences, and
// the main window's buttons that open them.
#include "support/table_windows.h"

#include <QHeaderView>
#include <QTimer>
#include <QtTest>

using namespace trelmar;
using namespace trelmar::testing;

namespace {

using CellList = std::vector<std::pair<const char*, const char*>>;

// These names are the keys by which the tests open the four windows; the windows' own object names
// lack the leading T.
const char* const kReceiveNmea = "TFReceiveNMEA";
const char* const kTransmitNmea = "TFTransmitNMEA";
const char* const kReceiveJ1939 = "TFReceiveJ1939";
const char* const kTransmitJ1939 = "TFTransmitJ1939";

RuleTableView* sga(TFRuleTableEditor* w)
{
    return control<RuleTableView>(w, "sga");
}

// The role picks what is read: DisplayRole gives the titles, ToolTipRole the hints. A column
// without such data gives an empty string, so the list keeps one entry per column.
QStringList header_texts(RuleTableView* view, int role)
{
    QStringList texts;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        texts << view->model()->headerData(c, Qt::Horizontal, role).toString();
    return texts;
}

std::vector<int> widths(RuleTableView* view)
{
    std::vector<int> out;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        out.push_back(view->columnWidth(c));
    return out;
}

// Lists the buttons in their order as children of the panel, so a comparison checks the order as
// well as the set.
QStringList button_names(TFRuleTableEditor* w)
{
    QStringList names;
    for (auto* b : control(w, "P_Button")->findChildren<QPushButton*>())
        names << b->objectName();
    return names;
}

// Counts the opening row tags of a saved document. The blank after the name is part of the
// pattern, so only a tag with attributes counts.
int rows_in(const std::string& document)
{
    int count = 0;
    for (size_t at = document.find("<row "); at != std::string::npos; at = document.find("<row ", at + 1))
        ++count;
    return count;
}

} // namespace

// Each test starts from a FamilyProject of its own. The row copied with Btn_CopyRow is different:
// it is reached through a static function and so is shared by all editors.
class TestFrameTables : public QObject
{
    Q_OBJECT
private slots:
    void windowsFollowTheirLayoutAndEveryLanguageChange();
    void transmitNmeaEditsThroughTheDelegateAndSavesTheExactDocument();
    void okHoldsEveryRowToTheBudgetOfTheCommunicationDocument();
    void loadingFillsMissingAttributesAndReportsRowsBeyondTheGrid();
    void j1939CopyAndPasteNeedACopyInTheSameOpening();
    void onlyTheJ1939TablesHaveTheConveniences();
    void theFamilysButtonsOpenTheFourWindows();
};

void TestFrameTables::windowsFollowTheirLayoutAndEveryLanguageChange()
{
    // One window's expected look. Titles and widths both begin with the number column, so their
    // entries match by position.
    struct Case
    {
        const char* window;
        const char* form;
        QSize size;
        QStringList buttons;
        QStringList titles; // the number column's first
        std::vector<int> widths;
        QString first_hint, last_hint; // over the first and last data column's titles
    };
    // The NMEA tables offer four buttons; the J1939 tables add copy and paste behind them.
    const QStringList plain{"Btn_OK", "Btn_Cancel", "Btn_DelRow", "Btn_InsRow"};
    const QStringList copying = plain + QStringList{"Btn_CopyRow", "Btn_PasteRow"};
    const std::vector<Case> cases = {
        {kReceiveNmea, "FReceiveNMEA", {810, 337}, plain,
            {"N", "PGN", "Source Address", "Transport Protocol", "Fast Packet", "Start Byte", "N° Byte", "Cancel Data",
                "Mnemonic"},
            {40, 80, 100, 115, 75, 65, 55, 75, 180}, {}, {}},
        {kTransmitNmea, "FTransmitNMEA", {810, 337}, plain,
            {"N", "Priority", "PGN", "Source Address", "Transport Protocol", "Fast Packet", "Num Byte",
                "Transmition Type", "Send Timer", "Mnemonic"},
            {40, 50, 80, 95, 115, 75, 60, 110, 70, 90}, {}, {}},
        {kReceiveJ1939, "FReceiveJ1939", {800, 337}, copying,
            {"N", "Data Page", "PGN", "Source Address", "Transport Protocol", "Start Byte", "N° Byte", "Cancel Data",
                "Mnemonic"},
            {40, 65, 85, 95, 113, 65, 55, 75, 180}, "Select the DataPage of Receive J1939 frame",
            "Insert a description of Receive J1939 frame"},
        {kTransmitJ1939, "FTransmitJ1939", {800, 337}, copying,
            {"N", "Priority", "Data Page", "PGN", "Source Address", "Num Byte", "Request", "Data Change", "On Timer",
                "Send Timer", "Mnemonic"},
            {40, 50, 65, 85, 95, 60, 55, 80, 60, 70, 115}, "Insert the Priority of Transmit J1939 frame [0..7]",
            "Insert a description of Transmit J1939 frame"},
    };

    FamilyProject f;
    for (const auto& c : cases) {
        auto* w = f.open(c.window);
        // No document exists yet, and opening an empty table must not raise a message.
        QVERIFY2(f.prompt.shown.empty(), c.window);
        QCOMPARE(w->objectName(), QString::fromLatin1(c.form));
        QCOMPARE(w->size(), c.size);
        QVERIFY(!w->findChild<QTabWidget*>());
        auto* grid = sga(w);
        QCOMPARE(grid->model()->rowCount(), 62);
        // The number column counts from 1 while model rows count from 0, so the last row, 61,
        // shows 62.
        QCOMPARE(grid->model()->index(61, 0).data().toInt(), 62);
        QCOMPARE(header_texts(grid, Qt::DisplayRole), c.titles);
        QCOMPARE(widths(grid), c.widths);
        QCOMPARE(button_names(w), c.buttons);
        // Buttons are 110 wide and 118 apart, starting at 16. With four the last one ends at 16 +
        // 354 + 110 - 1 = 479, with six at 715. The 1 is taken off because QRect::right() is the
        // last pixel inside.
        QCOMPARE(control<QPushButton>(w, c.buttons.last().toLatin1().constData())->geometry().right(),
            16 + 118 * (static_cast<int>(c.buttons.size()) - 1) + 110 - 1);
        // Hints over the titles only, and only in the J1939 tables.
        const QStringList hints = header_texts(grid, Qt::ToolTipRole);
        // The number column has no hint, so the first data column is entry 1.
        QCOMPARE(hints.first(), QString());
        QCOMPARE(hints[1], c.first_hint);
        QCOMPARE(hints.last(), c.last_hint);
        QVERIFY(!grid->model()->index(0, 1).data(Qt::ToolTipRole).isValid());
        w->hide();
    }
    auto* tx = f.open(kTransmitJ1939);
    QCOMPARE(control<QPushButton>(tx, "Btn_OK")->toolTip(), QStringLiteral("Confirm and save the PDO List"));
    QCOMPARE(control<QPushButton>(tx, "Btn_PasteRow")->toolTip(),
        QStringLiteral("Paste the Copied Fields in the Selected Row"));
    QCOMPARE(control<QPushButton>(tx, "Btn_CopyRow")->text(), QStringLiteral("Copy Row"));
    // A button without a hint text of its own is explained by its caption.
    QCOMPARE(control<QPushButton>(f.open(kReceiveNmea), "Btn_OK")->toolTip(), QStringLiteral("OK"));

    // Another language: all four follow it, whether built already or not.
    FamilyProject g;
    // Two windows are built before the language changes and the other two only after it, so both
    // paths are covered.
    g.open(kReceiveNmea)->hide();
    g.open(kTransmitJ1939)->hide();
    // Holds just the texts checked below. The file begins with a UTF-8 byte order mark and has
    // CRLF line ends, neither of which may spoil the first key or the values.
    g.home.write("LANGUAGE/Test.lng",
        "\xEF\xBB\xBFSTR700 = Ricezione NMEA\r\nSTR707 = PGN ricevuto\r\nSTR723 = Riga NMEA ricevuta n.\r\n"
        "STR800 = Trasmissione NMEA\r\nSTR825 = Riga NMEA trasmessa n.\r\n"
        "STR1500 = Ricezione J1939\r\nSTR1522 = Riga J1939 ricevuta n.\r\nSTR1533 = Copia la riga\r\n"
        "STR1600 = Trasmissione J1939\r\nSTR1624 = Riga J1939 trasmessa n.\r\nSTR1627 = Incolla\r\n"
        "STR1634 = La priorita\r\n");
    QCOMPARE(g.app.preview_language("Test"), std::string("Test"));
    g.main->Change_Language();
    const std::vector<std::pair<const char*, const char*>> titles = {{kReceiveNmea, "Ricezione NMEA"},
        {kTransmitNmea, "Trasmissione NMEA"}, {kReceiveJ1939, "Ricezione J1939"},
        {kTransmitJ1939, "Trasmissione J1939"}};
    std::vector<std::string> asked;
    for (const auto& [window, title] : titles) {
        auto* w = g.open(window);
        QCOMPARE(w->windowTitle(), QString::fromUtf8(title));
        // Each window asks its own question, with the row number.
        sga(w)->go_to(2);
        // The answer No keeps the row, so only the wording of the question is tested. Row 2 is
        // current, which the question must call 3.
        g.prompt.answers = {false};
        press(w, "Btn_DelRow");
        for (const auto& s : texts(g.prompt))
            asked.push_back(s);
        w->hide();
    }
    // The prefix tells the kind of message: q is a question, e an error. One question per window
    // is expected, in the order of the list above.
    QCOMPARE(asked,
        (std::vector<std::string>{"q: Riga NMEA ricevuta n.3", "q: Riga NMEA trasmessa n.3",
            "q: Riga J1939 ricevuta n.3", "q: Riga J1939 trasmessa n.3"}));
    // editor() hands back the window without opening it again, so these are the texts it already
    // carries.
    QCOMPARE(sga(g.editor(kReceiveNmea))->model()->headerData(1, Qt::Horizontal).toString(),
        QStringLiteral("PGN ricevuto"));
    tx = g.editor(kTransmitJ1939);
    QCOMPARE(sga(tx)->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
        QStringLiteral("La priorita"));
    QCOMPARE(control<QPushButton>(tx, "Btn_PasteRow")->text(), QStringLiteral("Incolla"));
    QCOMPARE(control<QPushButton>(g.editor(kReceiveJ1939), "Btn_CopyRow")->toolTip(), QStringLiteral("Copia la riga"));
}

void TestFrameTables::transmitNmeaEditsThroughTheDelegateAndSavesTheExactDocument()
{
    FamilyProject f;
    auto* w = f.open(kTransmitNmea);
    auto* grid = sga(w);
    type(grid, 0, "Priority", "3");
    type(grid, 0, "PGN", "126208");
    type(grid, 0, "SA", "239");
    click(grid, 0, "FP");
    type(grid, 0, "TP_NByte", "20");
    // choose() also returns the entries on offer, so this checks the whole list and makes the
    // choice in one step.
    QCOMPARE(choose(grid, 0, "T_Type", "On Timer"), (QStringList{"On Data Change", "On Timer"}));
    // One below the allowed range of 1 to 65535; a row sent on a timer must be refused with it.
    type(grid, 0, "SendTimer", "0");
    type(grid, 0, "Mnemonic", "Group <1> & \"2\"");
    QCOMPARE(cell(w, 0, 0, "FP"), QStringLiteral("Y"));

    // A timer of 0 ms is refused; nothing is written and the window stays.
    grid->go_to(7);
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: Error in row 1!! Send Timer must be between 1 and 65535 ms"}));
    QVERIFY(w->isVisible());
    // Row 7 was current when OK was pressed, so 0 shows that the failure moved the selection to
    // the row at fault.
    QCOMPARE(grid->current_row(), 0);
    QVERIFY(!f.exists("Transmit_NMEA.xml"));

    // The type as a document or an import may hold it, in another case and with blanks.
    type(grid, 0, "SendTimer", "1000");
    // This row has no send timer and must still pass: its type has to be recognised as On Data
    // Change despite case and blanks.
    fill(grid, 1, {{"Priority", "7"}, {"PGN", "59904"}, {"SA", "0"}, {"T_Type", " on data change "}});
    f.prompt.shown.clear();
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Accepted));
    // The second type is written just as it was entered, blanks included. In attribute values the
    // less-than sign, ampersand and quote are escaped, while the greater-than sign stays. A box
    // that was never ticked is saved empty here, not as N.
    QCOMPARE(f.read("Transmit_NMEA.xml"),
        QString(R"(<Transmit_NMEA_2000><row Priority="3" PGN="126208" SA="239" TP="" FP="Y" TP_NByte="20" )"
                R"(T_Type="On Timer" SendTimer="1000" Mnemonic="Group &lt;1> &amp; &quot;2&quot;"/>)"
                R"(<row Priority="7" PGN="59904" SA="0" TP="" FP="" TP_NByte="" T_Type=" on data change " )"
                R"(SendTimer="" Mnemonic=""/></Transmit_NMEA_2000>)"));

    // Opened again, the grid shows what was saved.
    w = f.open(kTransmitNmea);
    QCOMPARE(cell(w, 0, 0, "T_Type"), QStringLiteral("On Timer"));
    // The saved Y has to come back as a ticked box, not merely as text.
    QCOMPARE(sga(w)->model()->data(index_of(sga(w), 0, "FP"), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(cell(w, 0, 1, "Priority"), QStringLiteral("7"));
}

void TestFrameTables::okHoldsEveryRowToTheBudgetOfTheCommunicationDocument()
{
    // One press of OK: rows 0 to rows - 1 are filled with row, then last is laid over the final
    // one. An empty said means the table is saved; otherwise the text has to match exactly.
    struct Case
    {
        const char* what;
        const char* window;
        std::string pargen; // empty: no communication document
        int rows;
        CellList row;     // every row
        CellList last;    // over the last row
        std::string said; // empty: saved
        int shown_row;    // the row selected after a failure, from 0
    };
    // The other direction's key is set too, so a key read crosswise would show.
    const auto pargen = [](const char* key, int in, const char* other, int out) {
        return "<Par_Gen><" + std::string(key) + ">" + std::to_string(in) + "</" + key + "><" + other + ">"
            + std::to_string(out) + "</" + other + "></Par_Gen>";
    };
    // Transport Protocol is not ticked, so the start byte 7 and the 99 bytes must not count: the
    // row takes 8 bytes, and 62 rows take 496.
    const CellList nmea_rx = {{"PGN", "59904"}, {"SA", "0"}, {"TP_Start", "7"}, {"TP_NByte", "99"}};
    const CellList nmea_tx = {{"Priority", "6"}, {"PGN", "130306"}, {"SA", "1"}, {"T_Type", "On Data Change"}};
    const CellList j1939_rx = {{"DataPage", "0"}, {"PGN", "61444"}, {"SA", "0"}};
    // Eight bytes per row: against a budget of 20, two rows make 16 and the third makes 24, so row
    // 3 is reported.
    const CellList j1939_tx = {{"Priority", "6"}, {"DataPage", "0"}, {"PGN", "65265"}, {"SA", "0"},
        {"TP_NumByte", "8"}};
    // The limit itself is allowed. With 400 bytes, 50 rows of 8 fit exactly and row 51, index 50,
    // is the first too many; with 16, two rows fit and the third fails. Where the J1939 key is
    // absent, the EtherNetIP value of 8 must not be used in its place, or the 62 rows would fail.
    // For a single frame, start byte 3 plus 6 bytes is 9, which is just over.
    const std::vector<Case> cases = {
        {"62 plain rows count 496 bytes", kReceiveNmea, pargen("EtherNetIP_NB_Input", 500, "EtherNetIP_NB_Output", 8),
            62, nmea_rx, {}, "", 0},
        {"and cross 400 at row 51", kReceiveNmea, pargen("EtherNetIP_NB_Input", 400, "EtherNetIP_NB_Output", 999), 62,
            nmea_rx, {}, "e: Error!! Too many bytes of data, the max number is 400", 50},
        {"500 without a communication document", kReceiveNmea, "", 62, nmea_rx, {}, "", 0},
        {"a row's own failure", kReceiveNmea, "", 3, nmea_rx, {{"SA", "256"}},
            "e: Error in row 3!! Source Address must be between 0 and 255", 2},
        {"the output bytes", kTransmitNmea, pargen("EtherNetIP_NB_Output", 20, "EtherNetIP_NB_Input", 999), 3, nmea_tx,
            {}, "e: Error!! Too many bytes of data, the max number is 20", 2},
        {"a timer row", kTransmitNmea, "", 2, nmea_tx, {{"T_Type", " on timer "}, {"SendTimer", "0"}},
            "e: Error in row 2!! Send Timer must be between 1 and 65535 ms", 1},
        {"496 without the key", kReceiveJ1939, pargen("EtherNetIP_NB_Input", 8, "EtherNetIP_NB_Output", 8), 62,
            j1939_rx, {}, "", 0},
        {"the J1939 input bytes", kReceiveJ1939, pargen("Eth_NumByte_IN", 16, "Eth_NumByte_OUT", 999), 3, j1939_rx, {},
            "e: Error!! Too many bytes of data, the max number is 16", 2},
        {"a single frame's bytes", kReceiveJ1939, "", 2, j1939_rx, {{"TP_Start", "3"}, {"TP_NByte", "6"}},
            "e: Error in row 2!! The Number Bytes plus Start Byte must be minor of 9", 1},
        {"the J1939 output bytes", kTransmitJ1939, pargen("Eth_NumByte_OUT", 20, "Eth_NumByte_IN", 999), 3, j1939_tx,
            {}, "e: Error!! Too many bytes of data, the max number is 20", 2},
        {"a row over the budget alone", kTransmitJ1939, pargen("Eth_NumByte_OUT", 20, "Eth_NumByte_IN", 999), 1,
            j1939_tx, {{"TP_NumByte", "21"}}, "e: Error in row 1!! Num Byte must be between 1 and20", 0},
    };
    for (const auto& c : cases) {
        FamilyProject f;
        // The document must be there before the window opens, and an empty text means that none is
        // written.
        if (!c.pargen.empty())
            f.write("ParGen.xml", c.pargen);
        auto* w = f.open(c.window);
        QVERIFY2(f.prompt.shown.empty(), c.what);
        auto* grid = sga(w);
        for (int r = 0; r < c.rows; ++r)
            fill(grid, r, c.row);
        // Replaces only the columns named in last; the others keep the values from row.
        fill(grid, c.rows - 1, c.last);
        // Starts from a row other than the one expected after a failure, so a selection that did
        // not move is noticed.
        grid->go_to(c.rows < 62 ? 61 : 0);
        press(w, "Btn_OK");
        const auto file = w->kind().file_name;
        if (c.said.empty()) {
            QVERIFY2(f.prompt.shown.empty(), c.what);
            QVERIFY2(!w->isVisible(), c.what);
            // The count shows that saving lost no row and added none for the blank rest of the
            // grid.
            QCOMPARE(rows_in(f.read(std::string(file)).toStdString()), c.rows);
        } else {
            QCOMPARE(texts(f.prompt), std::vector<std::string>{c.said});
            QVERIFY2(w->isVisible(), c.what);
            QCOMPARE(grid->current_row(), c.shown_row);
            // A refused table must leave no document behind, not even one with the good rows.
            QVERIFY2(!f.exists(std::string(file)), c.what);
        }
    }
}

void TestFrameTables::loadingFillsMissingAttributesAndReportsRowsBeyondTheGrid()
{
    FamilyProject f;
    // Num Byte missing or empty loads as 8, a box missing as cleared; rows the document does
    // not hold stay blank.
    f.write("Transmit_J1939.xml",
        R"(<Receive_J1939><row Priority="6" DataPage="0" PGN="65265" SA="0" Mnemonic="a"/>)"
        R"(<row Priority="6" DataPage="0" PGN="65266" SA="0" TP_NumByte="" On_Timer="Y" Send_Timer="50"/>)"
        R"(<row Priority="7" DataPage="1" PGN="65267" SA="1" TP_NumByte="3"/></Receive_J1939>)");
    // The three rows cover a missing Num Byte, an empty one and a given 3, so the default must
    // fill only the first two.
    auto* w = f.open(kTransmitJ1939);
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    QCOMPARE(cell(w, 0, 0, "TP_NumByte"), QStringLiteral("8"));
    QCOMPARE(cell(w, 0, 0, "On_Timer"), QStringLiteral("N"));
    QCOMPARE(cell(w, 0, 0, "Send_Timer"), QString());
    QCOMPARE(cell(w, 0, 1, "TP_NumByte"), QStringLiteral("8"));
    QCOMPARE(cell(w, 0, 2, "TP_NumByte"), QStringLiteral("3"));
    // The default belongs to rows that were loaded: the first row after them has neither the 8 nor
    // an N.
    QCOMPARE(cell(w, 0, 3, "TP_NumByte"), QString());
    QCOMPARE(cell(w, 0, 3, "On_Timer"), QString());
    // Saves without any edit, so the document below shows exactly what loading filled in.
    press(w, "Btn_OK");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    // The transmit table's document keeps the receive table's root.
    QCOMPARE(f.read("Transmit_J1939.xml"),
        QString(R"(<Receive_J1939><row Priority="6" DataPage="0" PGN="65265" SA="0" TP_NumByte="8" )"
                R"(On_Request="N" On_Data_Change="N" On_Timer="N" Send_Timer="" Mnemonic="a"/>)"
                R"(<row Priority="6" DataPage="0" PGN="65266" SA="0" TP_NumByte="8" On_Request="N" )"
                R"(On_Data_Change="N" On_Timer="Y" Send_Timer="50" Mnemonic=""/>)"
                R"(<row Priority="7" DataPage="1" PGN="65267" SA="1" TP_NumByte="3" On_Request="N" )"
                R"(On_Data_Change="N" On_Timer="N" Send_Timer="" Mnemonic=""/></Receive_J1939>)"));

    // More rows than the grid: the window says what the next save drops.
    std::string rows;
    // PGN and mnemonic both carry the row's number: row 1 is 59905, row 62 is 59966. Any row can
    // thus be recognised after it has moved.
    for (int i = 1; i <= 64; ++i)
        rows += R"(<row PGN=")" + std::to_string(59904 + i) + R"(" SA="0" Mnemonic=")" + std::to_string(i) + R"("/>)";
    f.write("Receive_NMEA.xml", "<Receive_NMEA_2000>" + rows + "</Receive_NMEA_2000>");
    w = f.open(kReceiveNmea);
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"e: Receive_NMEA_2000 holds 64 rows, but the table takes only 62: "
                                  "the rows after row 62 were not loaded and will be dropped at the "
                                  "next save."}));
    // The last grid row holds document row 62; rows 63 and 64 are the ones the message speaks of.
    QCOMPARE(cell(w, 0, 61, "Mnemonic"), QStringLiteral("62"));
    // A missing box loads as N, but the missing start byte stays empty: this table has no default
    // for it.
    QCOMPARE(cell(w, 0, 0, "TP"), QStringLiteral("N"));
    QCOMPARE(cell(w, 0, 0, "TP_Start"), QString());
    // Inserting into the full table pushes row 62 out.
    sga(w)->go_to(2);
    press(w, "Btn_InsRow");
    // The blank row takes the place of row 3, and the rows from there on move down by one, so the
    // last one now shows 61.
    QCOMPARE(cell(w, 0, 2, "PGN"), QString());
    QCOMPARE(cell(w, 0, 61, "Mnemonic"), QStringLiteral("61"));
    // The table now ends at row 3: only the first two rows are saved, once the user agrees.
    f.prompt.shown.clear();
    // Answers the question that OK is about to ask; it has to be set before the press.
    f.prompt.answers = {true};
    press(w, "Btn_OK");
    // Asked because rows still in use follow the blank one. Without the question they would vanish
    // from the document unnoticed.
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row 3 has no PGN, so the table ends there: rows 4 to 62 will not "
                                  "be saved. Save anyway?"}));
    QCOMPARE(f.read("Receive_NMEA.xml"),
        QString(R"(<Receive_NMEA_2000><row PGN="59905" SA="0" TP="N" FP="N" TP_Start="" TP_NByte="" )"
                R"(Delete="N" Mnemonic="1"/><row PGN="59906" SA="0" TP="N" FP="N" TP_Start="" TP_NByte="" )"
                R"(Delete="N" Mnemonic="2"/></Receive_NMEA_2000>)"));
}

void TestFrameTables::j1939CopyAndPasteNeedACopyInTheSameOpening()
{
    FamilyProject f;
    f.write("Transmit_J1939.xml",
        R"(<Receive_J1939><row Priority="6" DataPage="0" PGN="65265" SA="0" TP_NumByte="8" On_Request="N" )"
        R"(On_Data_Change="Y" On_Timer="N" Send_Timer="" Mnemonic="speed"/><row Priority="3" DataPage="1" )"
        R"(PGN="256" SA="3" TP_NumByte="4" On_Request="Y" On_Data_Change="N" On_Timer="Y" Send_Timer="100" )"
        R"(Mnemonic="tsc"/></Receive_J1939>)");
    // A row copied in the receive table is no row to paste in the transmit table.
    auto* rx = f.open(kReceiveJ1939);
    // Two filled cells are enough to make a row that can be copied.
    fill(sga(rx), 0, {{"DataPage", "1"}, {"PGN", "61444"}});
    sga(rx)->go_to(0);
    press(rx, "Btn_CopyRow");
    // Eight texts are the receive table's data columns without the number column. The transmit
    // table has ten, so such a row would not fit it.
    QCOMPARE(TFRuleTableEditor::Copy_Row_List().texts().size(), size_t(8));
    rx->hide();

    auto* w = f.open(kTransmitJ1939);
    auto* grid = sga(w);
    grid->go_to(4);
    press(w, "Btn_PasteRow");
    // The copy from the other table counts as none: an error is shown and the target row stays
    // blank.
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"e: Error!!! Copy a valid row before Paste it"}));
    QCOMPARE(cell(w, 0, 4, "PGN"), QString());

    grid->go_to(0);
    press(w, "Btn_CopyRow");
    f.prompt.shown.clear();
    // Into a blank row, and into one holding only a ticked box: no question.
    grid->go_to(4);
    press(w, "Btn_PasteRow");
    // The tick alone puts a Y in the row, which must not make it count as used.
    click(grid, 5, "On_Timer");
    grid->go_to(5);
    press(w, "Btn_PasteRow");
    QCOMPARE(texts(f.prompt), std::vector<std::string>{});
    // Compares the complete rows, so a box left over from before the paste would show as well.
    QCOMPARE(w->tables()[0].row_texts(4), w->tables()[0].row_texts(0));
    QCOMPARE(w->tables()[0].row_texts(5), w->tables()[0].row_texts(0));
    // Into a row in use: asked, and only Yes overwrites.
    grid->go_to(1);
    // The answers are used up in order: the first paste is declined and leaves tsc, the second is
    // accepted and brings speed.
    f.prompt.answers = {false, true};
    press(w, "Btn_PasteRow");
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QStringLiteral("tsc"));
    press(w, "Btn_PasteRow");
    QCOMPARE(cell(w, 0, 1, "Mnemonic"), QStringLiteral("speed"));
    QCOMPARE(texts(f.prompt),
        (std::vector<std::string>{"q: Row Already used. Do you want to overwrite the values?",
            "q: Row Already used. Do you want to overwrite the values?"}));

    // The next opening needs a copy of its own.
    w->hide();
    // The row copied before was valid for this very table, so the refusal below can only come from
    // the new opening.
    w = f.open(kTransmitJ1939);
    sga(w)->go_to(6);
    press(w, "Btn_PasteRow");
    QCOMPARE(texts(f.prompt), (std::vector<std::string>{"e: Error!!! Copy a valid row before Paste it"}));
}

void TestFrameTables::onlyTheJ1939TablesHaveTheConveniences()
{
    FamilyProject f;
    // Both settings are on for all four windows, so a difference between them comes from the
    // table, not from the settings.
    f.app.settings.Enable_Jump_Field_Tables = true;
    f.app.settings.Double_Click_Auto_Size = true;
    for (const auto& [window, offered] : std::vector<std::pair<const char*, bool>>{{kReceiveNmea, false},
             {kTransmitNmea, false}, {kReceiveJ1939, true}, {kTransmitJ1939, true}}) {
        auto* w = f.open(window);
        auto* grid = sga(w);
        const int last = grid->model()->columnCount() - 1;
        // The last cell of the last row is the one place where a jump to the next field has to
        // wrap around.
        const QModelIndex end = grid->model()->index(61, last);
        grid->setCurrentIndex(end);
        QTest::keyClick(grid, Qt::Key_Return);
        // With the jump the cursor goes to the first data cell, column 1, since column 0 is the
        // row number. Without it, it stays where it is.
        QCOMPARE(grid->currentIndex(), offered ? grid->model()->index(0, 1) : end);
        // Return must not reach a button of the dialog and close it.
        QVERIFY(w->isVisible());

        // The text has to be wider than the column, or fitting the width would not make it grow.
        fill(grid, 0, {{"Mnemonic", "A description far wider than the Mnemonic column of any of these tables"}});
        const int before = grid->columnWidth(last);
        QHeaderView* header = grid->horizontalHeader();
        // The last column may lie outside the visible part; a double click there would miss the
        // header section.
        grid->scrollTo(grid->model()->index(0, last));
        // Aims at the middle of the section, away from its edges, where a header handles resizing
        // instead.
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(last) + header->sectionSize(last) / 2, header->height() / 2));
        // The width must grow where the convenience is offered and must not grow where it is not,
        // so both results are checked.
        QCOMPARE(grid->columnWidth(last) > before, offered);
        w->hide();
    }
}

void TestFrameTables::theFamilysButtonsOpenTheFourWindows()
{
    FamilyProject f;
    for (const auto& [button, window] : std::vector<std::pair<const char*, const char*>>{
             {"Btn_Receive_NMEA", kReceiveNmea}, {"Btn_Transmit_NMEA", kTransmitNmea},
             {"Btn_J1939_Rec_Frame", kReceiveJ1939}, {"Btn_J1939_Send_Frame", kTransmitJ1939}}) {
        auto* b = f.main->findChild<QPushButton*>(button);
        QVERIFY2(b && b->isEnabled(), button);
        QWidget* opened = nullptr;
        // Queued before the call below, which opens a modal window and returns only after it
        // closes. The timer fires inside that window's event loop, notes the window and closes it.
        // The captured locals are still alive then, as the call has not returned.
        QTimer::singleShot(0, [&] {
            opened = QApplication::activeModalWidget();
            if (opened)
                static_cast<QDialog*>(opened)->reject();
        });
        // Calls the handler directly with the button as its argument; the check above has already
        // made sure that the button is enabled.
        f.main->Btn_Click(b);
        // Compares pointers, so it has to be the family's own editor and not another window of the
        // same kind. If nothing opened, opened is still null and the check fails.
        QCOMPARE(opened, static_cast<QWidget*>(f.editor(window)));
    }
}

QTEST_MAIN(TestFrameTables)
#include "tst_frame_tables.moc"
