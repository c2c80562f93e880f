/*
 * Follows CSV text from its characters to a table and back. parse_csv splits a text into records
 * that remember their line, or stops with one error; csv_line and the formula guard do the
 * reverse, field by field. On top of them export_csv writes one table and import_csv matches a
 * header to the columns of the chosen table, then returns either the tables with that one replaced
 * or the tables as given together with the problems. The last test renders such problems through
 * the language table, since they are carried as text numbers with arguments.
 */
#include "core/lang/lang_table.h"
#include "core/tables/csv.h"
#include "core/tables/csv_import.h"
#include "core/tables/set_access.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::set_row;
using Fields = std::vector<std::string>;

struct ParseCase
{
    const char* what;
    std::string text;
    std::vector<std::pair<int, Fields>> records; // line, fields
    // When set, the records are not compared.
    std::optional<TextMessage> error = std::nullopt;
};

TEST(Csv, Parse)
{
    const ParseCase cases[] = {
        {"CR LF", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"LF, no final line end", "a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"CR alone", "a\rb\r", {{1, {"a"}}, {2, {"b"}}}},
        {"byte-order mark",
            "\xEF\xBB\xBF"
            "a,b\n",
            {{1, {"a", "b"}}}},
        {"quoted commas and quotes", "\"x,y\",\"say \"\"hi\"\"\"\n", {{1, {"x,y", "say \"hi\""}}}},
        {"line breaks inside quotes", "\"two\nlines\",\"crlf\r\nkept\"\nnext\n",
            {{1, {"two\nlines", "crlf\r\nkept"}}, {4, {"next"}}}},
        {"empty fields", "a,,\n,\n", {{1, {"a", "", ""}}, {2, {"", ""}}}},
        {"trailing comma at the end of the text", "a,b,", {{1, {"a", "b", ""}}}},
        {"blanks are data", " a , b \n", {{1, {" a ", " b "}}}},
        {"empty lines are no records", "\n\r\n\na\n\n", {{4, {"a"}}}},
        {"a quoted empty field is a record", "\"\"\n", {{1, {""}}}},
        {"nothing", "", {}},
        {"an open quote", "a\n\"open,\nmore", {}, TextMessage{1806, {"2"}}},
        {"a quote inside a field", "a\nb\"c\n", {}, TextMessage{1807, {"2"}}},
        {"text after the closing quote", "\"a\nb\"c\n", {}, TextMessage{1807, {"2"}}},
        {"a blank after the closing quote", "\"a\" ,b\n", {}, TextMessage{1807, {"1"}}},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_csv(c.text);
        EXPECT_EQ(parsed.error, c.error) << c.what;
        if (c.error)
            continue;
        std::vector<std::pair<int, Fields>> records;
        for (const auto& r : parsed.records)
            records.emplace_back(r.line, r.fields);
        EXPECT_EQ(records, c.records) << c.what;
    }
}

TEST(Csv, FieldsAreQuotedWhereAReaderCouldMistakeThem)
{
    // Blanks or tabs at either end are quoted because a reader might trim them; an empty field
    // among others and plain UTF-8 text need no quotes.
    EXPECT_EQ(csv_line({"plain", "with,comma", "say \"hi\"", "two\nlines", " lead", "trail\t", "", "é"}),
        "plain,\"with,comma\",\"say \"\"hi\"\"\",\"two\nlines\",\" lead\",\"trail\t\",,é\r\n");
    // Alone on its line an empty field has to be quoted, as an empty line is no record and the row
    // would vanish. With a second field the comma is enough.
    EXPECT_EQ(csv_line({""}), "\"\"\r\n");
    // A field beginning with the byte-order mark's character stays a field at the top of a file.
    const std::string bom = "\xEF\xBB\xBF";
    EXPECT_EQ(csv_line({bom + "x"}), "\"" + bom + "x\"\r\n");
    // Only the mark at the very start of the text is dropped; the one inside the quoted field
    // belongs to the data.
    EXPECT_EQ(parse_csv(bom + csv_line({bom + "x", "y"})).records.at(0).fields, (Fields{bom + "x", "y"}));
    EXPECT_EQ(csv_line({"a", ""}), "a,\r\n");
}

const DocumentDesc& doc()
{
    return set_access::document();
}

// Positions of the read and the write table in the document's list of tables.
constexpr int R = set_access::Read;
constexpr int W = set_access::Write;

// Both tables hold a row, so a test can see that an import replaces the one it names and leaves
// the other alone.
std::vector<RuleTable> sample_tables()
{
    auto tables = blank_tables(doc());
    set_row(tables[R], 0, {{"Slave_ID", "1"}, {"Type", "Coil Status"}, {"Mnemonic", "old read"}});
    set_row(tables[W], 0, {{"Slave_ID", "2"}, {"Type", "Holding Register"}, {"Mnemonic", "old write"}});
    return tables;
}

// What a spreadsheet would run as a formula goes out behind a quote; a field read back loses one
// quote only where the export added it.
TEST(Csv, FormulasAreGuarded)
{
    // The cell, then its exported form. Signed numbers such as -5 and -1e-3 stay bare, while -1e
    // is no complete number and gets a quote. '=1 gets a second quote, because reading back takes
    // one away; '-5 gets none, since there is nothing after its quote that export would have
    // guarded.
    const std::pair<std::string, std::string> cases[] = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"+1+1", "'+1+1"},
        {"-2-3", "'-2-3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "'\r=1"},
        {"-", "'-"},
        {"'=1", "''=1"},
        {"''+x", "'''+x"},
        {"-5", "-5"},
        {"+3.25", "+3.25"},
        {"-.5", "-.5"},
        {"-1e-3", "-1e-3"},
        {"-1e", "'-1e"},
        {"-0x10", "'-0x10"},
        {"a=b", "a=b"},
        {" =1", " =1"},
        {"'", "'"},
        {"'quoted", "'quoted"},
        {"'-5", "'-5"},
        {"", ""},
    };
    for (const auto& [cell, exported] : cases) {
        // Prints the cell with its control characters escaped, so a failure on a tab or CR case
        // can be read.
        SCOPED_TRACE(::testing::PrintToString(cell));
        EXPECT_EQ(guard_formula(cell), exported);
        EXPECT_EQ(unguard_formula(exported), cell);
    }
    // A spreadsheet saves a cell typed as '=1 without its quote: it comes in as it stands.
    EXPECT_EQ(unguard_formula("=1"), "=1");
}

TEST(CsvImport, AwkwardTextsTravelThroughASpreadsheetAndTheDocument)
{
    const std::vector<std::string> texts = {"comma, here", "quote \" inside", "\"quoted\"", "two\nlines",
        "crlf\r\nline", "  leading blanks", "trailing  ", "Größe °C", "温度 😀", "tab\there", "", "'apostrophe",
        "=cmd|' /C calc'!A0", "'=HYPERLINK(\"x\")", "''@SUM(A1)", "-5", "\r=1"};
    auto tables = sample_tables();
    // The offset of 3 puts every text into Address as well as Mnemonic, in the middle of a line
    // and at its end, each time beside another text; row 14 takes texts[0]. Slave_ID is filled
    // because the import refuses an empty key.
    for (size_t i = 0; i < texts.size(); ++i)
        set_row(tables[W], static_cast<int>(i),
            {{"Slave_ID", std::to_string(i + 1)}, {"Mnemonic", texts[i]}, {"Address", texts[(i + 3) % texts.size()]}});
    const std::string csv = export_csv(tables[W]);
    EXPECT_TRUE(csv.starts_with("Slave_ID,Type,Address,NPoint,PollTime,OnChange,MaxError,Position,Bit,Swap,"
                                "Force_F16,Mnemonic\r\n"));

    // Starts from fresh sample tables, so whatever equals the original can only have come through
    // the CSV.
    const auto imported = import_csv(doc(), sample_tables(), W, csv);
    ASSERT_TRUE(imported.ok()) << imported.problems.size();
    EXPECT_EQ(imported.tables[W], tables[W]);
    EXPECT_EQ(imported.tables[R], sample_tables()[R]) << "the other table stays";

    // The same texts then go through the XML file. An XML reader may turn a raw line break in an
    // attribute into a blank, so an equal second export shows that the document keeps them.
    testing::TempHome home;
    ASSERT_TRUE(save_table_document(home / "d.xml", doc(), imported.tables));
    const auto loaded = load_table_document(home / "d.xml", doc());
    ASSERT_TRUE(loaded.complete());
    EXPECT_EQ(export_csv(loaded.tables[W]), csv);
}

TEST(CsvImport, ColumnsInAnyOrderOptionalOnesTakeTheirDefaults)
{
    // Columns are found by name, here in reverse order. Swap is missing from the header and takes
    // its default, N.
    const auto imported = import_csv(doc(), sample_tables(), R,
        "Mnemonic,Bit,Position,MaxError,PollTime,NPoint,Address,Type,Slave_ID\n"
        "pump,0,4,3,100,2,40001,Holding Register,7\n");
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported.tables[R].used_rows(), 1);
    EXPECT_EQ(imported.tables[R].row_texts(0),
        (Fields{"7", "Holding Register", "40001", "2", "100", "3", "4", "0", "N", "pump"}));

    // A header alone empties the table.
    const auto emptied = import_csv(doc(), sample_tables(), R, export_csv(RuleTable(doc().tables[R])));
    ASSERT_TRUE(emptied.ok());
    EXPECT_EQ(emptied.tables[R].used_rows(), 0);
}

TEST(CsvImport, RefusedWithTheLineItConcerns)
{
    // The nine columns that the read table requires; Swap is optional and left out.
    const std::string header = "Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic\r\n";
    const std::string row = "1,Coil Status,0,1,100,0,0,0,x\r\n";
    std::string too_many = header;
    for (int i = 0; i < 513; ++i)
        too_many += row;
    struct Case
    {
        const char* what;
        std::string csv;
        // In the order found, with the line as first argument where there is one.
        std::vector<TextMessage> problems;
    };
    const Case cases[] = {
        {"empty", "", {{1810, {}}}},
        {"blank lines only", "\r\n\r\n", {{1810, {}}}},
        {"unknown and repeated columns", "Slave_ID,Type,Colour,Type\n",
            {{1811, {"1", "Colour", "Modbus_Read"}}, {1812, {"1", "Type"}}, {1813, {"1", "Address"}},
                {1813, {"1", "NPoint"}}, {1813, {"1", "PollTime"}}, {1813, {"1", "MaxError"}},
                {1813, {"1", "Position"}}, {1813, {"1", "Bit"}}, {1813, {"1", "Mnemonic"}}}},
        {"a write column in the read table", header.substr(0, header.size() - 2) + ",Force_F16\n",
            {{1811, {"1", "Force_F16", "Modbus_Read"}}}},
        {"names are compared exactly", "slave_id" + header.substr(8),
            {{1811, {"1", "slave_id", "Modbus_Read"}}, {1813, {"1", "Slave_ID"}}}},
        {"a record of another width", header + row + "2,Coil Status\r\n" + row + "3,a,b,c,d,e,f,g,h,i\r\n",
            {{1814, {"3", "2", "9"}}, {1814, {"5", "10", "9"}}}},
        {"lines count inside quoted fields", header + "1,Coil Status,0,1,100,0,0,0,\"a\nb\nc\"\r\n2,x\r\n",
            {{1814, {"5", "2", "9"}}}},
        {"more rows than the table", too_many, {{1815, {"514", "512"}}}},
        {"malformed", header + row + "\"1,Coil\r\n", {{1806, {"3"}}}},
        {"stray quote", header + "1,Coil \"Status\",0,1,100,0,0,0,x\r\n", {{1807, {"2"}}}},
        {"a control character", header + "1,Coil Status,0,1,100,0,0,0,a\x01z\r\n", {{1809, {"2", "Mnemonic"}}}},
        {"not UTF-8", header + "1,Coil Status,0,1,100,0,0,0,caf\xE9\r\n", {{1808, {"2", "Mnemonic"}}}},
        {"an empty key would end the table", header + row + " ,Coil Status,0,1,100,0,0,0,x\r\n" + row,
            {{1816, {"3", "Slave_ID"}}}},
        {"an empty key on the last row", header + row + ",,,,,,,,\r\n", {{1816, {"3", "Slave_ID"}}}},
    };
    for (const auto& c : cases) {
        const auto imported = import_csv(doc(), sample_tables(), R, c.csv);
        EXPECT_EQ(imported.problems, c.problems) << c.what;
        // A refused import still returns tables, equal to those passed in, even where good rows
        // came before the bad one.
        EXPECT_EQ(imported.tables[R], sample_tables()[R]) << c.what << ": nothing replaced";
    }
}

TEST(CsvImport, ProblemsReadAsTheUserSeesThem)
{
    // A language table with nothing set renders the built-in English texts.
    const LangTable lang;
    EXPECT_EQ(render_message(lang, {1811, {"1", "Colour", "Modbus_Read"}}),
        "Line 1: Colour is not a column of Modbus_Read.");
    EXPECT_EQ(render_message(lang, {1815, {"514", "512"}}), "Line 514: more rows than the table holds (512).");
    EXPECT_EQ(render_message(lang, {1803, {"3", "Modbus_Read", "Address"}}),
        "Loading stopped at row 3 of Modbus_Read: the attribute Address is missing. The rows from there on were not "
        "loaded and will be dropped at the next save.");
    // An argument that the text has no place for is ignored.
    EXPECT_EQ(render_message(lang, {1810, {"unused"}}), "The CSV file is empty: its first line must name the columns.");

    // A translation may put the arguments in its own order.
    LangTable translated;
    // Arguments are placed by number, not by their order in the text: %3 comes first here and
    // still shows the third one, 512.
    translated.set(1804, "%3 Zeilen fasst die Tabelle; %1 hat %2");
    EXPECT_EQ(render_message(translated, {1804, {"Modbus_Write", "600", "512"}}),
        "512 Zeilen fasst die Tabelle; Modbus_Write hat 600");
}

} // namespace
} // namespace trelmar
