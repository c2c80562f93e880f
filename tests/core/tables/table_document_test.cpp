/*
 * Checks the loader and the writer that turn XML documents into tables and back, for any document
 * description. Most load tests write a text to doc.xml in a temporary home and compare three
 * results: the cells, the issues, which are numbered messages about a document that could be
 * parsed, and the error, a text about one that could not. The save tests compare exact bytes, load
 * saved files again and try cells that XML cannot hold. Three descriptions are used: one with two
 * sections, one without sections, and a local one with defaults and blanks of its own.
 */
#include "core/tables/receive_nmea.h"
#include "core/tables/set_access.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::set_row;
using testing::TempHome;

const DocumentDesc& modbus()
{
    return set_access::document();
}

// These also index the held and read counts of a load, which have one entry for each table in the
// same order.
constexpr int R = set_access::Read;
constexpr int W = set_access::Write;

// The extra text goes between Bit and Mnemonic. By default it sets Swap; passing an empty text
// leaves Swap out, which shows its default.
std::string read_row(const std::string& slave, const std::string& extra = R"( Swap="Y")")
{
    return R"(<row Slave_ID=")" + slave
        + R"(" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0")" + extra
        + R"( Mnemonic="m"/>)";
}

// Two optional attributes between Bit and Mnemonic are left out on purpose; a load has to fill
// both with N.
std::string write_row(const std::string& slave)
{
    return R"(<row Slave_ID=")" + slave
        + R"(" Type="Holding Register" Address="1" NPoint="2" PollTime="0" OnChange="Y" MaxError="0" Position="4" Bit="0" Mnemonic=""/>)";
}

// Each call overwrites doc.xml, so a test can load many texts from one home. Error texts begin
// with this file's path, which the tests below rely on.
TableLoad load(const TempHome& home, const std::string& xml, const DocumentDesc& desc = modbus(), RowRules rules = {})
{
    home.write("doc.xml", xml);
    return load_table_document(home / "doc.xml", desc, rules);
}

// A document without sections, its rows named Row, with a version comment: the shape of the
// family's simplest editors.
const DocumentDesc& flat()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid in every test.
    static const DocumentDesc desc = [] {
        DocumentDesc d;
        d.root = "DMX_Default_Values";
        d.comment = "SW_VERSION = 1.101";
        d.row_element = "Row";
        TableDesc t;
        t.capacity = 4;
        t.key_column = -1;
        t.columns = {Optional(text_column(0, 10, "Default_Value"), "0"), Optional(text_column(0, 10, "Mnemonic"), ""),
            text_column(0, 10, "NumByte")};
        // A column's blank is what an unfilled grid cell holds, while the default given to
        // Optional is what a missing attribute loads as. Default_Value has "0" for both. NumByte
        // differs: its cell in a new grid is empty, but a row loaded without the attribute gets 8.
        t.columns[0].blank = "0";
        t.columns[2] = Optional(t.columns[2], "8");
        // With this presence an attribute that is there but empty takes the default as well, so
        // NumByte="" loads as 8.
        t.columns[2].presence = Presence::optional_nonempty;
        d.tables = {t};
        return d;
    }();
    return desc;
}

TEST(LoadTableDocument, OptionalAttributesTakeTheirDefaultsAndValuesStayVerbatim)
{
    TempHome home;
    // The first key is " 7 ". It counts as a key, as it is more than blanks, and the cell keeps
    // the blanks around it.
    const auto l = load(home,
        "<EtherNetIP_to_Modbus><Modbus_Read>" + read_row(" 7 ", "") + read_row("8") + "</Modbus_Read><Modbus_Write>"
            + write_row("9") + "</Modbus_Write></EtherNetIP_to_Modbus>");
    ASSERT_TRUE(l.complete()) << l.error;
    const auto& read = l.tables[R];
    EXPECT_EQ(read.used_rows(), 2);
    EXPECT_EQ(read.cell(0, 0), " 7 ");
    EXPECT_EQ(read.cell(0, read.desc().column_of("Swap")), "N");
    EXPECT_EQ(read.cell(1, read.desc().column_of("Swap")), "Y");
    const auto& write = l.tables[W];
    EXPECT_EQ(write.row_texts(0),
        (std::vector<std::string>{"9", "Holding Register", "1", "2", "0", "Y", "0", "4", "0", "N", "N", ""}));
}

// The third of four read rows has no Address, which is required, and no Swap, which is optional.
// The good row after it and the good write row show how far a load gets.
const std::string kRowWithoutAddress = "<EtherNetIP_to_Modbus><Modbus_Read>" + read_row("1") + read_row("2")
    + R"(<row Slave_ID="3" Type="Coil Status" NPoint="8" PollTime="100" MaxError="3" Position="0" Bit="0" Mnemonic=""/>)"
    + read_row("4") + "</Modbus_Read><Modbus_Write>" + write_row("9") + "</Modbus_Write></EtherNetIP_to_Modbus>";

TEST(LoadTableDocument, AttributesAreFoundByNameInAnyOrder)
{
    TempHome home;
    // The cells in column order. Every case below must give this same row, however its attributes
    // are arranged.
    const std::vector<std::string> loaded{"5", "Coil Status", "0", "8", "100", "3", "0", "0", "Y", "m"};
    // Names are compared whole: Slave_IDs begins like Slave_ID but must not supply its value.
    // Where a name occurs twice the second value differs from the first, so taking the wrong one
    // would show.
    struct Case
    {
        const char* what;
        std::string row;
        std::vector<std::string> cells;
    } cases[] = {
        {"the columns' order", read_row("5"), loaded},
        {"the order reversed",
            R"(<row Mnemonic="m" Swap="Y" Bit="0" Position="0" MaxError="3" PollTime="100" NPoint="8" Address="0" )"
            R"(Type="Coil Status" Slave_ID="5"/>)",
            loaded},
        {"names of no column among them",
            R"(<row Extra="x" Slave_ID="5" Type="Coil Status" Note="" Address="0" NPoint="8" PollTime="100" )"
            R"(MaxError="3" Position="0" Bit="0" Swap="Y" Mnemonic="m" Slave_IDs="6"/>)",
            loaded},
        {"a name twice: the first counts",
            R"(<row Slave_ID="5" Type="Coil Status" Address="0" NPoint="8" PollTime="100" MaxError="3" Position="0" )"
            R"(Bit="0" Swap="Y" Mnemonic="m" Slave_ID="6" Swap="N"/>)",
            loaded},
        {"a name twice, the second where the next column is looked for",
            R"(<row Type="Coil Status" Slave_ID="5" Type="Input Status" Address="0" NPoint="8" PollTime="100" )"
            R"(MaxError="3" Position="0" Bit="0" Swap="Y" Mnemonic="m"/>)",
            loaded},
    };
    for (const auto& c : cases) {
        // There is no write section here, and the load is still complete.
        const auto l = load(home, "<R><Modbus_Read>" + c.row + "</Modbus_Read></R>");
        EXPECT_TRUE(l.complete()) << c.what << ": " << l.error;
        EXPECT_EQ(l.tables[R].row_texts(0), c.cells) << c.what;
    }
}

TEST(LoadTableDocument, ARowWithoutARequiredAttributeStopsTheLoad)
{
    TempHome home;
    const auto l = load(home, kRowWithoutAddress);
    EXPECT_FALSE(l.complete());
    // held counts the rows found in the document, read those taken into the grid. The stop at row
    // 3 leaves 2 of 4 read rows and none of the write rows, but all are still counted.
    EXPECT_EQ(l.held, (std::vector<int>{4, 1}));
    EXPECT_EQ(l.read, (std::vector<int>{2, 0}));
    ASSERT_EQ(l.issues.size(), 1u);
    // The message's parts are the row counted from 1, the section and the missing attribute.
    EXPECT_EQ(l.issues[0], (TextMessage{1803, {"3", "Modbus_Read", "Address"}}));
    EXPECT_EQ(l.tables[R].used_rows(), 2);
    // Comparing the whole table also proves that row index 2 is blank, which the used rows alone
    // would not: a row with cells but no key would not count there.
    EXPECT_EQ(l.tables[R], [] {
        RuleTable t(set_access::document().tables[R]);
        for (int r = 0; r < 2; ++r)
            set_row(t, r,
                {{"Slave_ID", std::to_string(r + 1)}, {"Type", "Coil Status"}, {"Address", "0"}, {"NPoint", "8"},
                    {"PollTime", "100"}, {"MaxError", "3"}, {"Position", "0"}, {"Bit", "0"}, {"Swap", "Y"},
                    {"Mnemonic", "m"}});
        return t;
    }()) << "the rows before it stay, the failing one is not half loaded";
    EXPECT_EQ(l.tables[W].used_rows(), 0) << "nothing after the stop is loaded";
}

// The service functions' rule: the row is read on, its missing attribute an empty cell.
TEST(LoadTableDocument, RulesThatDoNotStopReadARowWithoutARequiredAttribute)
{
    TempHome home;
    // The same document as in the test before; the one difference is the rule passed in. The load
    // now counts as complete, and no issue tells of the empty Address.
    const auto l = load(home, kRowWithoutAddress, modbus(), {.stop_at_missing = false});
    EXPECT_TRUE(l.complete()) << (l.issues.empty() ? l.error : std::to_string(l.issues[0].text));
    EXPECT_EQ(l.held, (std::vector<int>{4, 1}));
    EXPECT_EQ(l.read, (std::vector<int>{4, 1}));
    const RuleTable& read = l.tables[R];
    EXPECT_EQ(read.row_texts(2), (std::vector<std::string>{"3", "Coil Status", "", "8", "100", "3", "0", "0", "N", ""}))
        << "the missing Address empty, the missing Swap its default";
    EXPECT_EQ(read.cell(3, 0), "4");
    EXPECT_EQ(l.tables[W].cell(0, 0), "9");
}

TEST(LoadTableDocument, RowsBeyondTheGridAreReportedNotDroppedSilently)
{
    TempHome home;
    // The keys run from 1 to 600, so the key in the last grid row, index 511, must be 512 if the
    // surplus is cut from the end.
    std::string rows;
    for (int i = 1; i <= 600; ++i)
        rows += write_row(std::to_string(i));
    const auto l = load(home,
        "<EtherNetIP_to_Modbus><Modbus_Read>" + read_row("1") + "</Modbus_Read><Modbus_Write>" + rows
            + "</Modbus_Write></EtherNetIP_to_Modbus>");
    // One message covers all 88 surplus rows. It names the section, the rows held and the rows the
    // grid has.
    ASSERT_EQ(l.issues.size(), 1u);
    EXPECT_EQ(l.issues[0], (TextMessage{1804, {"Modbus_Write", "600", "512"}}));
    EXPECT_EQ(l.held, (std::vector<int>{1, 600}));
    EXPECT_EQ(l.read, (std::vector<int>{1, 512}));
    EXPECT_EQ(l.tables[W].used_rows(), 512);
    EXPECT_EQ(l.tables[W].cell(511, 0), "512");
    EXPECT_EQ(l.tables[R].used_rows(), 1);
}

// A row whose key is empty ends the table: what a document holds after it is loaded into the
// grid but would be lost at the next save, so the load says so.
TEST(LoadTableDocument, RowsAfterAnEmptyKeyAreReported)
{
    TempHome home;
    const DocumentDesc& nmea = receive_nmea::document();
    struct Case
    {
        const char* what;
        std::string xml;
        const DocumentDesc* desc;
        std::vector<TextMessage> issues;
    };
    // The row named is the keyless one, counted from 1, and not the rows behind it. It may itself
    // hold the entry that would be lost, as with the Mnemonic in the second case. Check boxes are
    // no entries, so TP and FP alone bring no message. In the last case 1 + 62 = 63 rows meet a
    // grid of 62, and the missing key is reported before the surplus.
    const Case cases[] = {
        {"a row without its PGN between two",
            R"(<Receive_NMEA_2000><row PGN="1"/><row SA="4" TP="Y"/><row PGN="3"/></Receive_NMEA_2000>)", &nmea,
            {{1817, {"2", "Receive_NMEA_2000", "PGN"}}}},
        {"an empty PGN on the last row that holds a Mnemonic",
            R"(<Receive_NMEA_2000><row PGN="1"/><row PGN="" Mnemonic="kept?"/></Receive_NMEA_2000>)", &nmea,
            {{1817, {"2", "Receive_NMEA_2000", "PGN"}}}},
        {"a last row of nothing but unticked boxes loses nothing",
            R"(<Receive_NMEA_2000><row PGN="1"/><row TP="N" FP="Y"/><row/></Receive_NMEA_2000>)", &nmea, {}},
        {"a blank Slave ID in a section, the rows after it cut off as well",
            "<R><Modbus_Read>" + read_row("1") + read_row(" ") + read_row("3") + "</Modbus_Read></R>", &modbus(),
            {{1817, {"2", "Modbus_Read", "Slave_ID"}}}},
        {"with more rows than the grid",
            R"(<Receive_NMEA_2000><row SA="1"/>)" +
                [] {
                    std::string rows;
                    for (int i = 0; i < 62; ++i)
                        rows += R"(<row PGN="1"/>)";
                    return rows;
                }()
                + "</Receive_NMEA_2000>",
            &nmea, {{1817, {"1", "Receive_NMEA_2000", "PGN"}}, {1804, {"Receive_NMEA_2000", "63", "62"}}}},
    };
    for (const auto& c : cases) {
        const auto l = load(home, c.xml, *c.desc);
        // The error alone is tested for being empty: these documents parse well, and what there is
        // to say about them is in the issues.
        EXPECT_TRUE(l.error.empty()) << c.what << ": " << l.error;
        EXPECT_EQ(l.issues, c.issues) << c.what;
    }
}

TEST(LoadTableDocument, TheReadingRuleOfEveryDocument)
{
    TempHome home;
    struct Case
    {
        const char* what;
        std::string xml;
        int read_rows;
        std::vector<TextMessage> issues;
    };
    // "<row " is five characters long, so substr(5) leaves the attributes and the row can be given
    // another element name. The last two cases show that the root must be the very first node: a
    // declaration or a comment ahead of it leaves the tables empty and gives message 1805, which
    // has no parts to fill in.
    const Case cases[] = {
        {"root and row names are not compared",
            "<Other><Modbus_Read><Row " + read_row("1").substr(5) + "<item " + read_row("2").substr(5)
                + "</Modbus_Read></Other>",
            2, {}},
        {"the section is found among other nodes; the first of its name counts",
            "<R><!--c--><?Modbus_Read x?><Note/><Modbus_Read>" + read_row("1") + read_row("2")
                + "</Modbus_Read><Modbus_Read>" + read_row("3") + "</Modbus_Read></R>",
            2, {}},
        {"comments and text between rows are not rows",
            "<R><Modbus_Read>\n  <!-- first -->\n  " + read_row("1") + "\n  text\n</Modbus_Read></R>", 1, {}},
        {"a missing section is an empty table", "<R><Modbus_Write/></R>", 0, {}},
        {"a declaration first: nothing is read, and it is said",
            "<?xml version=\"1.0\"?><EtherNetIP_to_Modbus><Modbus_Read>" + read_row("1")
                + "</Modbus_Read></EtherNetIP_to_Modbus>",
            0, {{1805, {}}}},
        {"a comment first", "<!--x--><R><Modbus_Read>" + read_row("1") + "</Modbus_Read></R>", 0, {{1805, {}}}},
    };
    for (const auto& c : cases) {
        const auto l = load(home, c.xml);
        EXPECT_TRUE(l.error.empty()) << c.what << ": " << l.error;
        EXPECT_EQ(l.tables[R].used_rows(), c.read_rows) << c.what;
        EXPECT_EQ(l.issues, c.issues) << c.what;
    }
}

TEST(LoadTableDocument, MissingOrUnreadableFiles)
{
    TempHome home;
    // A file that is not there counts as a complete load with blank tables; exists is what tells
    // it from an empty document.
    const auto missing = load_table_document(home / "none.xml", modbus());
    EXPECT_FALSE(missing.exists);
    EXPECT_TRUE(missing.complete());
    EXPECT_EQ(missing.tables[R].used_rows(), 0);

    // The closing tag does not match the opening one. The row before it was well-formed, yet it
    // must not reach the table.
    const auto broken = load(home, "<EtherNetIP_to_Modbus><Modbus_Read>" + read_row("1") + "</Modbus_Rea>");
    EXPECT_TRUE(broken.exists);
    EXPECT_FALSE(broken.complete());
    EXPECT_NE(broken.error.find("doc.xml: line 1, column"), std::string::npos) << broken.error;
    EXPECT_EQ(broken.tables[R].used_rows(), 0);
}

// What the parser alone reads only in part is refused whole, at the place it goes wrong, so that
// a save never drops what was not read.
TEST(LoadTableDocument, MalformedDocumentsAreNotReadInPart)
{
    TempHome home;
    // A good row stands in most of the broken documents, so the checks for empty tables would
    // catch a load that kept what came before the fault.
    const std::string read = "<Modbus_Read>" + read_row("1") + "</Modbus_Read>";
    // Lines and columns count from 1 and point at where the fault begins. In the NUL case
    // "<Modbus_Read>" takes 13 columns, the text up to the opening quote 15 and the digit 1 one
    // more, so the reference starts at column 30. With no element at all the place is the end of
    // the text, one past its 13 characters. References such as &#10; and &#1000; hold zeros but
    // name other characters, so they must pass.
    const struct
    {
        const char* what;
        std::string xml;
        std::string error; // after "<file>: "; empty: well-formed
    } cases[] = {
        {"a second top-level element",
            "<R>" + read + "</R>\n<R><Modbus_Write>" + write_row("2") + "</Modbus_Write></R>",
            "line 2, column 1: a second top-level element, <R>, after the root element"},
        {"text after the root", "<R>" + read + "</R>\n\n  trailing words\n",
            "line 3, column 3: text outside the root element"},
        {"text before the root", "words <R>" + read + "</R>", "line 1, column 1: text outside the root element"},
        {"a reference to NUL in a value", "<R>\n<Modbus_Read><row Slave_ID=\"1&#0;2\"/></Modbus_Read></R>",
            "line 2, column 30: a character reference to NUL, which no document may hold"},
        {"a hexadecimal one, zeros padded", "<R><Modbus_Read>&#x000;</Modbus_Read></R>",
            "line 1, column 17: a character reference to NUL, which no document may hold"},
        {"no element at all", "<!-- only -->", "line 1, column 14: No document element found"},
        {"blanks and comments around the root", "<!--a--><R>" + read + "</R>  \n<!-- &#0; -->\n", ""},
        {"NUL spelled out where no reference is read", "<R><![CDATA[&#0;]]>" + read + "<?pi &#0;?></R>", ""},
        {"other references", "<R><Modbus_Read>&#10;&#x30;&#1000;" + read_row("1") + "</Modbus_Read></R>", ""},
    };
    for (const auto& c : cases) {
        const auto l = load(home, c.xml);
        // Nothing is asked about issues here: one well-formed case has a comment before its root,
        // which parses but still draws the message about the first node.
        if (c.error.empty()) {
            EXPECT_TRUE(l.error.empty()) << c.what << ": " << l.error;
            continue;
        }
        EXPECT_EQ(l.error, (home / "doc.xml").string() + ": " + c.error) << c.what;
        EXPECT_FALSE(l.complete()) << c.what;
        EXPECT_EQ(l.tables[R].used_rows(), 0) << c.what;
        EXPECT_EQ(l.tables[W].used_rows(), 0) << c.what;
    }
}

TEST(LoadTableDocument, ADocumentWithoutSections)
{
    TempHome home;
    // Six rows meet a capacity of four. With no section to name, the message gives the root
    // element instead. The fourth row has no attributes and shows all three defaults together.
    const auto l = load(home,
        R"(<DMX_Default_Values><Row Default_Value="5" Mnemonic="a" NumByte="3"/><Row Mnemonic="b" NumByte=""/><Row/>)"
        R"(<Row/><Row/><Row/></DMX_Default_Values><!--SW_VERSION = 1.101-->)",
        flat());
    ASSERT_EQ(l.issues, (std::vector<TextMessage>{{1804, {"DMX_Default_Values", "6", "4"}}}));
    const auto& t = l.tables[0];
    EXPECT_EQ(t.row_texts(0), (std::vector<std::string>{"5", "a", "3"}));
    EXPECT_EQ(t.row_texts(1), (std::vector<std::string>{"0", "b", "8"})) << "an empty NumByte takes its default too";
    EXPECT_EQ(t.row_texts(3), (std::vector<std::string>{"0", "", "8"}));
}

TEST(SaveTableDocument, TheBytesOfASavedDocument)
{
    TempHome home;
    // The values try what a writer could alter: a leading blank in Address, which must stay, and
    // the characters in Mnemonic that have to be escaped inside an attribute. Row index 1 has no
    // key, so the row after it is left out.
    auto tables = blank_tables(modbus());
    set_row(tables[R], 0,
        {{"Slave_ID", "1"}, {"Type", "Coil Status"}, {"Address", " 0"}, {"NPoint", "8"}, {"PollTime", "100"},
            {"MaxError", "3"}, {"Position", "0"}, {"Bit", "0"}, {"Swap", "N"}, {"Mnemonic", "a<b & \"c\""}});
    set_row(tables[R], 2, {{"Slave_ID", "3"}}); // after the first empty key: neither checked nor saved
    ASSERT_TRUE(save_table_document(home / "Set_Access.xml", modbus(), tables));
    EXPECT_EQ(home.read("Set_Access.xml"),
        R"(<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID="1" Type="Coil Status" Address=" 0" NPoint="8" )"
        R"(PollTime="100" MaxError="3" Position="0" Bit="0" Swap="N" Mnemonic="a&lt;b &amp; &quot;c&quot;"/>)"
        R"(</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>)");

    // Without a key column all four rows are saved, touched or not. NumByte is written as the
    // empty text its cell holds; the default of 8 belongs to loading and plays no part here.
    auto flat_tables = blank_tables(flat());
    flat_tables[0].set_cell(1, 1, "x");
    EXPECT_EQ(table_document_xml(flat(), flat_tables),
        R"(<DMX_Default_Values><Row Default_Value="0" Mnemonic="" NumByte=""/>)"
        R"(<Row Default_Value="0" Mnemonic="x" NumByte=""/><Row Default_Value="0" Mnemonic="" NumByte=""/>)"
        R"(<Row Default_Value="0" Mnemonic="" NumByte=""/></DMX_Default_Values><!--SW_VERSION = 1.101-->)");
}

TEST(SaveTableDocument, AwkwardTextsReadBackUnchanged)
{
    TempHome home;
    // XML readers turn raw tabs and line breaks inside an attribute into blanks, so these texts
    // come back unchanged only if the writer escapes them.
    const std::vector<std::string> texts = {"comma, here", "quote \" and 'apostrophe'", "two\nlines", "crlf\r\nline",
        "\ttab", "  leading and trailing  ", "Größe °C", "温度", "<tag>&amp;", ""};
    auto tables = blank_tables(modbus());
    // Type takes the next text in the list, and the last row wraps round to the first, so each
    // text is tried in two columns. Every row has a key; without one the table would end there and
    // the rest would not be saved.
    for (size_t i = 0; i < texts.size(); ++i)
        set_row(tables[W], static_cast<int>(i),
            {{"Slave_ID", std::to_string(i + 1)}, {"Mnemonic", texts[i]}, {"Type", texts[(i + 1) % texts.size()]}});
    ASSERT_TRUE(save_table_document(home / "d.xml", modbus(), tables));
    const auto l = load_table_document(home / "d.xml", modbus());
    ASSERT_TRUE(l.complete()) << l.error;
    EXPECT_EQ(l.tables[W], tables[W]);
}

TEST(SaveTableDocument, ACellXmlCannotHoldLeavesTheFileUntouched)
{
    struct Case
    {
        std::string text;
        bool storable;
    };
    // The length 4 is given because a string built from the bare literal would end at the NUL.
    // Among the byte sequences, F4 90 80 80 would be 0x110000, one past the last Unicode
    // character, EF BF BF is U+FFFF, which XML does not allow, and 80 is a continuation byte with
    // nothing before it.
    const Case cases[] = {
        {"plain", true},
        {"tab\tlf\ncr\r", true},
        {"é ü 温 😀", true},
        {"", true},
        {std::string("nul\0", 4), false},
        {"bell\a", false},
        {"esc\x1b", false},
        {"\xC3", false},         // cut short
        {"\xC0\xAF", false},     // overlong
        {"\xED\xA0\x80", false}, // surrogate
        {"\xF4\x90\x80\x80", false},
        {"\xEF\xBF\xBF", false},
        {"\x80", false},
    };
    TempHome home;
    for (const auto& c : cases) {
        // Written anew for each case, because a storable text replaces the file and the next case
        // needs the old content to compare with.
        home.write("d.xml", "old");
        EXPECT_EQ(xml_can_store(c.text), c.storable) << c.text;
        auto tables = blank_tables(modbus());
        set_row(tables[W], 0, {{"Slave_ID", "1"}});
        // The text under test is in the second row, so the error has to name row 2 and the column,
        // not just the table.
        set_row(tables[W], 1, {{"Slave_ID", "2"}, {"Mnemonic", c.text}});
        std::string error;
        EXPECT_EQ(save_table_document(home / "d.xml", modbus(), tables, &error), c.storable) << c.text;
        if (c.storable)
            continue;
        // The refusal has to come before the file is opened for writing, or the old content would
        // already be lost.
        EXPECT_EQ(home.read("d.xml"), "old");
        EXPECT_NE(error.find("Modbus_Write row 2, Mnemonic"), std::string::npos) << error;
    }
}

} // namespace
} // namespace trelmar
