#include "core/comm/pargen_reader.h"
#include "core/lang/lang_table.h"
#include "core/tables/csv_import.h"
#include "core/tables/table_bounds.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <set>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(TableKinds, EachKindIsComplete)
{
    EXPECT_EQ(find_table_kind("modbus"), &table_kinds().front());
    EXPECT_EQ(find_table_kind("Modbus"), nullptr);

    // Every text a window would show for the kind is one of the built-in texts.
    const LangTable lang;
    std::set<std::string> names, files;
    for (const auto& kind : table_kinds()) {
        EXPECT_TRUE(names.insert(kind.name).second) << kind.name;
        EXPECT_TRUE(files.insert(kind.file_name).second) << kind.name;
        EXPECT_NE(kind.global, nullptr) << kind.name;
        ASSERT_NE(kind.document, nullptr);
        ASSERT_NE(kind.check, nullptr);
        for (const auto& table : kind.document->tables) {
            std::set<std::string> attributes;
            EXPECT_NE(lang[table.number_title], " ") << kind.name;
            EXPECT_TRUE(table.key_column < table.column_count());
            for (const auto& col : table.columns) {
                EXPECT_NE(lang[col.title], " ") << kind.name << ' ' << col.attribute;
                EXPECT_TRUE(col.hint == -1 || lang[col.hint] != " ") << kind.name << ' ' << col.attribute;
                EXPECT_TRUE(attributes.insert(col.attribute).second) << kind.name << ' ' << col.attribute;
                EXPECT_EQ(col.editor == CellEditor::list, col.fill_from_bound || !col.items.empty()) << col.attribute;
            }
            EXPECT_TRUE(kind.document->table_count() == 1 || lang[table.tab_text] != " ") << kind.name;
        }
    }
}

TEST(TableKinds, FrameTablesTakeTheirBudgetsFromTheirOwnKeys)
{
    TempHome home;
    const auto pargen = home / "ParGen.xml";
    struct Case
    {
        const char* xml;          // nullptr: no document
        std::vector<int> budgets; // nmea-rx, nmea-tx, j1939-rx, j1939-tx
    };
    const Case cases[] = {
        {nullptr, {500, 500, 496, 496}},
        {"<Par_Gen><EtherNetIP_NB_Input>300</EtherNetIP_NB_Input><EtherNetIP_NB_Output>200</EtherNetIP_NB_Output>"
         "</Par_Gen>",
            {300, 200, 496, 496}},
        {"<Par_Gen><Eth_NumByte_IN>100</Eth_NumByte_IN><Eth_NumByte_OUT>50</Eth_NumByte_OUT></Par_Gen>",
            {500, 500, 100, 50}},
        {"<Par_Gen><EtherNetIP_NB_Input>4 96</EtherNetIP_NB_Input><Eth_NumByte_OUT>x</Eth_NumByte_OUT></Par_Gen>",
            {500, 500, 496, 496}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(pargen);
        if (c.xml)
            home.write("ParGen.xml", c.xml);
        const ParGenReader reader(pargen);
        std::vector<int> budgets;
        for (const char* name : {"nmea-rx", "nmea-tx", "j1939-rx", "j1939-tx"})
            budgets.push_back(read_bounds(*find_table_kind(name)->document, reader).at(0));
        EXPECT_EQ(budgets, c.budgets) << (c.xml ? c.xml : "none");
    }
}

// A byte map belongs to its frame table, which opens from the map; nothing else follows a table.
TEST(TableKinds, TheByteMapsFollowTheirFrameTables)
{
    const std::pair<const char*, const char*> cases[] = {
        {"can-rx-info", "Receive_Frame.xml"},
        {"can-tx-info", "Send_Frame.xml"},
    };
    for (const auto& [name, frames_file] : cases) {
        const TableKind* frames = followed_kind(*find_table_kind(name));
        ASSERT_NE(frames, nullptr) << name;
        EXPECT_EQ(frames->file_name, frames_file);
    }
    for (const auto& kind : table_kinds()) {
        const bool map = kind.name == "can-rx-info" || kind.name == "can-tx-info";
        EXPECT_EQ(followed_kind(kind) != nullptr, map) << kind.name;
    }
}

// Which byte count bounds which table, with input 100 and output 496.
TEST(TableKinds, BoundsFromTheCommunicationDocument)
{
    TempHome home;
    home.write("ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>100</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>496</EtherNetIP_NB_Output></Par_Gen>");
    const ParGenReader pargen(home / "ParGen.xml");
    const ParGenReader missing(home / "none.xml");
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"modbus", {100, 496}},
        {"modbus-tcp", {496, 100}},
        {"sdo-server", {496, 100}}, // crosswise: what the master reads leaves towards EtherNet/IP
        {"sdo-client", {100, 496}},
        {"pdo", {100, 496}},
        {"node-guard", {0}},
        {"restart", {0}},
    };
    for (const auto& [name, bounds] : cases) {
        const auto& doc = *find_table_kind(name)->document;
        EXPECT_EQ(read_bounds(doc, pargen), bounds) << name;
        for (size_t t = 0; t < bounds.size(); ++t)
            EXPECT_EQ(read_bounds(doc, missing)[t], bounds[t] ? 500 : 0) << name;
    }
}

// What the command line's import does: the document as it stands, one table replaced from the
// CSV, the window's whole check on the result, a save only when everything passes.
TEST(TableKinds, ImportThenTheWholeCheck)
{
    TempHome home;
    const TableKind& kind = *find_table_kind("modbus-tcp");
    const DocumentDesc& doc = *kind.document;
    home.write("ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>100</EtherNetIP_NB_Output></Par_Gen>");
    const auto bounds = read_bounds(doc, ParGenReader(home / "ParGen.xml"));

    auto current = blank_tables(doc);
    testing::set_row(current[1], 0,
        {{"IP_Address", "10.0.0.1"}, {"Port", "502"}, {"Slave_ID", "999"}, {"Type", "Coil Status"}, {"Address", "0"},
            {"NPoint", "1"}, {"PollTime", "0"}, {"OnChange", "N"}, {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"},
            {"Mnemonic", ""}});
    const std::string csv = "IP_Address,Port,Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic\n"
                            "10.0.0.2,502,1,Holding Register,0,2,100,0,0,0,ok\n"
                            "10.0.0.3,502,1,Holding Register,0,6,100,0,90,0,past output 100\n"
                            "10.0.0.256,502,1,Holding Register,0,1,100,0,0,0,bad address\n";
    const auto imported = import_csv(doc, current, 0, csv);
    ASSERT_TRUE(imported.ok());
    const LangTable lang;
    std::vector<std::string> shown;
    for (const auto& f : all_failures(kind.check, imported.tables, bounds))
        shown.push_back(render_failure(lang, f));
    EXPECT_EQ(shown,
        (std::vector<std::string>{
            "Error row 2!! [Modbus Read] Too many bytes to save starting from the Position indicate",
            "Error row 3!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)",
            "Error row 1!! [Modbus Write] Slave ID must be between 0 and 255",
        }));
}

} // namespace
} // namespace trelmar
