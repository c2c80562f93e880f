#include "core/tables/table_session.h"

#include "core/app/workspace.h"
#include "core/lang/lang_table.h"
#include "core/tables/table_project.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;

struct Project
{
    TempHome home;
    Workspace ws;
    Project()
    {
        ws.set_exe_dir(home.path());
        ws.create_folders();
        EXPECT_EQ(Create_New_Project(ws, "Plant"), 0);
    }
    void write(const char* name, const std::string& data) const
    {
        home.write("PROJECTS/Plant/" + std::string(name), data);
    }
};

const TableKind& modbus()
{
    return *find_table_kind("modbus");
}

const char* const kRow =
    R"(Type="Holding Register" Address="0" NPoint="1" PollTime="100" MaxError="0" Position="0" Bit="0" Mnemonic="pump")";

TEST(TableSession, WithoutAProjectTheTablesAreBlankAndNothingIsSaid)
{
    const Workspace none;
    const LangTable lang;
    const OpenTable opened = open_table(none, modbus(), lang);
    EXPECT_EQ(opened.kind, &modbus());
    EXPECT_EQ(opened.file, fs::path());
    EXPECT_EQ(opened.tables(), blank_tables(*modbus().document));
    EXPECT_EQ(opened.bounds, (std::vector<int>{500, 500}));
    EXPECT_TRUE(opened.messages().empty());
    EXPECT_TRUE(opened.readable());
}

TEST(TableSession, OpeningSaysWhatTheBoundsAndTheLoadingFound)
{
    Project p;
    const LangTable lang;
    p.write("ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>96</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>40</EtherNetIP_NB_Output></Par_Gen>");
    p.write("Set_Access.xml",
        std::string("<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"7\" ") + kRow
            + "/><row Slave_ID=\"8\"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>");
    OpenTable opened = open_table(p.ws, modbus(), lang);
    EXPECT_EQ(opened.file, p.ws.Proj_Path / "Set_Access.xml");
    // The read table's positions are in the input data, the write table's in the output data.
    EXPECT_EQ(opened.bounds, (std::vector<int>{96, 40}));
    EXPECT_FALSE(opened.bounds_message);
    EXPECT_EQ(opened.tables()[0].used_rows(), 1);
    EXPECT_EQ(opened.tables()[0].cell(0, 0), "7");
    EXPECT_TRUE(opened.readable());
    EXPECT_EQ(opened.messages(),
        (std::vector<std::string>{
            "Loading stopped at row 2 of Modbus_Read: the attribute "
            "Type is missing. The rows from there on were not loaded and will be dropped at the next save."}));
    // The files are stamped as they stood before the reading.
    EXPECT_EQ(opened.loaded, loaded_table_files(opened.file, *modbus().document));

    // The bounds' message comes first; a document that is no XML is not readable.
    p.write("ParGen.xml", "<Par_Gen><EtherNetIP_NB_Input>4");
    p.write("Set_Access.xml", "<EtherNetIP_to_Modbus><Modbus_Read>");
    opened = open_table(p.ws, modbus(), lang);
    EXPECT_EQ(opened.bounds, (std::vector<int>{500, 500}));
    EXPECT_FALSE(opened.readable());
    const auto said = opened.messages();
    ASSERT_EQ(said.size(), 2u);
    ASSERT_TRUE(opened.bounds_message);
    EXPECT_EQ(said[0], *opened.bounds_message);
    EXPECT_TRUE(said[0].starts_with("The communication settings cannot be read (")) << said[0];
    EXPECT_TRUE(said[1].starts_with("The document cannot be read (")) << said[1];
    EXPECT_EQ(opened.tables(), blank_tables(*modbus().document));
}

TEST(TableSession, EveryFailingRowComesWithTheCellFoundWrong)
{
    auto tables = blank_tables(*modbus().document);
    const testing::Cells good{{"Slave_ID", "1"}, {"Type", "Holding Register"}, {"Address", "0"}, {"NPoint", "1"},
        {"PollTime", "100"}, {"MaxError", "0"}, {"Position", "0"}, {"Bit", "0"}};
    for (int r = 0; r < 4; ++r)
        testing::set_row(tables[0], r, good);
    testing::set_row(tables[0], 1, {{"Slave_ID", "248"}});
    testing::set_row(tables[0], 3, {{"Position", "40"}});
    testing::set_row(tables[1], 0, testing::with(good, {{"NPoint", "124"}}));
    const auto failures = table_failures(modbus(), tables, {40, 96});

    struct Expected
    {
        int table, row;
        const char* attribute;
        const char* text;
    } expected[] = {
        {0, 2, "Slave_ID", "Error row 2!! [Modbus Read] Slave ID must be between 1 and 247"},
        {0, 4, "Position", "Error row 4!! [Modbus Read] Position must be between 0 and 39"},
        {1, 1, "NPoint", "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
    };
    ASSERT_EQ(failures.size(), std::size(expected));
    const LangTable lang;
    for (size_t i = 0; i < failures.size(); ++i) {
        const auto& e = expected[i];
        SCOPED_TRACE(e.text);
        EXPECT_EQ(failures[i].table, e.table);
        EXPECT_EQ(failures[i].row, e.row);
        EXPECT_EQ(failure_column(failures[i], tables), tables[0].desc().column_of(e.attribute));
        EXPECT_EQ(render_failure(lang, failures[i]), e.text);
    }
}

CheckFailure failure_at(int table, int column)
{
    CheckFailure f{table, 3, 631, 641, std::nullopt};
    f.column = column;
    return f;
}

TEST(TableSession, AFailureNamingNoCellIsAboutTheRowsKey)
{
    const auto modbus_tables = blank_tables(*modbus().document);
    const auto restart_tables = blank_tables(*find_table_kind("restart")->document);
    struct Case
    {
        const char* what;
        const std::vector<RuleTable>& tables;
        CheckFailure failure;
        int column;
    } cases[] = {
        {"its own cell", modbus_tables, failure_at(1, 4), 4},
        {"the key", modbus_tables, failure_at(1, -1), 0},
        {"a table without a key", restart_tables, failure_at(0, -1), 0},
        {"a table the document lacks", modbus_tables, failure_at(5, -1), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure_column(c.failure, c.tables), c.column) << c.what;
}

} // namespace
} // namespace trelmar
