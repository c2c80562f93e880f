#include "core/tables/table_project.h"

#include "core/app/file_lock.h"
#include "core/app/workspace.h"
#include "core/lang/lang_table.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace trelmar {
namespace {

namespace fs = std::filesystem;
using testing::TempHome;
using Result = TableFileImport::Result;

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
    fs::path file(const char* name) const { return ws.Proj_Path / name; }
    std::string read(const char* name) const { return home.read("PROJECTS/Plant/" + std::string(name)); }
    void write(const char* name, const std::string& data) const
    {
        home.write("PROJECTS/Plant/" + std::string(name), data);
    }
};

// Dereferences the lookup unchecked, so the kind has to be in the list.
const TableKind& tcp()
{
    return *find_table_kind("modbus-tcp");
}

TEST(TableProject, DocumentFileBoundsAndWhatLoadingReports)
{
    Project p;
    EXPECT_EQ(table_document_file(p.ws, tcp()), p.file("MB_TCP_Master.xml"));
    Workspace none;
    EXPECT_EQ(table_document_file(none, tcp()), fs::path());

    // The TCP master's tables are bounded crosswise; a missing document gives 500 and 500.
    auto b = project_bounds(p.ws, *tcp().document);
    EXPECT_EQ(b.bounds, (std::vector<int>{500, 500}));
    EXPECT_FALSE(b.issue);
    p.write("ParGen.xml",
        "<Par_Gen><EtherNetIP_NB_Input>496</EtherNetIP_NB_Input>"
        "<EtherNetIP_NB_Output>100</EtherNetIP_NB_Output></Par_Gen>");
    b = project_bounds(p.ws, *tcp().document);
    EXPECT_EQ(b.bounds, (std::vector<int>{100, 496}));
    EXPECT_FALSE(b.issue);
    // A damaged one gives the fallbacks too, and says so.
    p.write("ParGen.xml", "<Par_Gen><EtherNetIP_NB_Input>4");
    b = project_bounds(p.ws, *tcp().document);
    EXPECT_EQ(b.bounds, (std::vector<int>{500, 500}));
    ASSERT_TRUE(b.issue);
    const LangTable lang;
    const std::string said = render_message(lang, *b.issue);
    EXPECT_TRUE(said.starts_with("The communication settings cannot be read (")) << said;
    EXPECT_TRUE(said.ends_with("): the positions are limited by the default byte counts.")) << said;
    EXPECT_NE(said.find("ParGen.xml"), std::string::npos) << said;

    p.write("MB_TCP_Master.xml", "<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read>");
    auto texts = load_issue_texts(lang, load_table_document(p.file("MB_TCP_Master.xml"), *tcp().document));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with("The document cannot be read (")) << texts[0];
    EXPECT_TRUE(texts[0].ends_with("): nothing was loaded, and the next save will replace it.")) << texts[0];
    p.write("MB_TCP_Master.xml", "<!-- x --><EtherNetIP_to_Modbus_TCP_Master/>");
    texts = load_issue_texts(lang, load_table_document(p.file("MB_TCP_Master.xml"), *tcp().document));
    EXPECT_EQ(texts,
        (std::vector<std::string>{"The document does not begin with its root element: nothing was "
                                  "loaded, and the next save will replace it."}));
}

const char* const kHeader = "IP_Address,Port,Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Mnemonic\n";
const char* const kGoodRow = "10.0.0.2,502,1,Holding Register,0,2,100,0,0,0,pump\n";
// What the header and the good row must produce. The CSV has no Swap or Swap_Word column, so both
// are written as "N", and the empty write section still gets its element.
const char* const kSaved = R"(<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read><row IP_Address="10.0.0.2" Port="502" )"
                           R"(Slave_ID="1" Type="Holding Register" Address="0" NPoint="2" PollTime="100" )"
                           R"(MaxError="0" Position="0" Bit="0" Swap="N" Swap_Word="N" Mnemonic="pump"/>)"
                           R"(</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus_TCP_Master>)";

TEST(TableProject, ImportWritesOnlyADocumentThatPassesAndChanges)
{
    Project p;
    const LangTable lang;
    const std::vector<int> bounds{100, 496};
    const auto file = p.file("MB_TCP_Master.xml");
    // Table 0 is the read section, whose bound is 100 here.
    const auto import = [&](const std::string& csv, int t = 0) {
        return import_table_file(file, tcp(), t, csv, bounds, lang);
    };

    // The same rows as a missing document: nothing to write.
    auto r = import(kHeader);
    EXPECT_EQ(r.result, Result::unchanged);
    EXPECT_FALSE(fs::exists(file));

    r = import(std::string(kHeader) + kGoodRow);
    EXPECT_EQ(r.result, Result::written);
    EXPECT_TRUE(r.messages.empty());
    EXPECT_EQ(p.read("MB_TCP_Master.xml"), kSaved);

    // Imported again: the document is not rewritten (a file in its place would show it).
    const auto written_at = fs::last_write_time(file);
    // Leaves time for a rewrite to get a different timestamp; without the pause an unwanted write
    // could go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    r = import(std::string(kHeader) + kGoodRow);
    EXPECT_EQ(r.result, Result::unchanged);
    EXPECT_EQ(fs::last_write_time(file), written_at);

    struct Refusal
    {
        const char* what;
        std::string csv;
        std::vector<std::string> messages;
    } refusals[] = {
        {"a column the section lacks", "Force_F16," + std::string(kHeader),
            {"Line 1: Force_F16 is not a column of Modbus_Read."}},
        {"malformed CSV", std::string(kHeader) + "\"10.0.0.2,502\n", {"Line 2: a quoted field is not closed."}},
        {"the whole check, every failing row",
            std::string(kHeader) + kGoodRow + "10.0.0.3,502,1,Holding Register,0,6,100,0,90,0,past 100\n"
                + "10.0.0.256,502,1,Coil Status,0,1,100,0,0,0,bad\n",
            {"Error row 2!! [Modbus Read] Too many bytes to save starting from the Position indicate",
                "Error row 3!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"}},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.what);
        r = import(c.csv);
        EXPECT_EQ(r.result, Result::refused);
        EXPECT_EQ(r.messages, c.messages);
        // Each refusal starts from the document saved above and must leave it byte for byte.
        EXPECT_EQ(p.read("MB_TCP_Master.xml"), kSaved);
    }
}

TEST(TableProject, ImportKeepsWhatADocumentReadInPartWouldLose)
{
    Project p;
    const LangTable lang;
    const std::vector<int> bounds{496, 496};
    // The read section stops at its second row, so the write section is never read.
    const std::string damaged =
        R"(<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read><row IP_Address="10.0.0.2" Port="502" )"
        R"(Slave_ID="1" Type="Coil Status" Address="0" NPoint="1" PollTime="1" MaxError="0" )"
        R"(Position="0" Bit="0" Mnemonic=""/><row IP_Address="10.0.0.3"/></Modbus_Read>)"
        R"(<Modbus_Write><row IP_Address="10.0.0.9"/></Modbus_Write></EtherNetIP_to_Modbus_TCP_Master>)";
    p.write("MB_TCP_Master.xml", damaged);
    const auto r = import_table_file(p.file("MB_TCP_Master.xml"), tcp(), 0, std::string(kHeader) + kGoodRow, bounds,
        lang);
    EXPECT_EQ(r.result, Result::refused);
    EXPECT_EQ(r.messages,
        (std::vector<std::string>{"Loading stopped at row 2 of Modbus_Read: the attribute Port is missing. The rows "
                                  "from there on were not loaded and will be dropped at the next save.",
            "Nothing was imported: the document could not be read whole, and replacing one of its sections would "
            "drop what was not read."}));
    EXPECT_EQ(p.read("MB_TCP_Master.xml"), damaged);

    // Unreadable at all: the same refusal.
    p.write("MB_TCP_Master.xml", "<EtherNetIP_to_Modbus_TCP_Master>");
    EXPECT_EQ(import_table_file(p.file("MB_TCP_Master.xml"), tcp(), 0, kHeader, bounds, lang).result, Result::refused);
    EXPECT_EQ(p.read("MB_TCP_Master.xml"), "<EtherNetIP_to_Modbus_TCP_Master>");
}

// Holds the document's lock in the test while a second thread releases it after a delay, so the
// save has to wait.
TEST(TableProject, SavesAndImportsWaitForTheDocumentsLock)
{
    Project p;
    const auto file = p.file("MB_TCP_Master.xml");
    auto held = FileLock::acquire(file);
    // Has to stop the test before the thread starts: returning with an unjoined std::thread would
    // end the program.
    ASSERT_TRUE(held);
    // Another program's read-modify-write is under way: a save waits for it, then goes ahead.
    std::atomic<bool> released = false;
    std::thread release([&held, &released] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Set before the lock is let go, so a save that really waited is certain to find it true.
        released = true;
        held.reset();
    });
    const auto tables = blank_tables(*tcp().document);
    std::string error;
    EXPECT_TRUE(save_table_file(file, *tcp().document, tables, &error)) << error;
    EXPECT_TRUE(released);
    release.join();
    // Blank tables are saved as two empty sections, not as an empty root.
    EXPECT_EQ(p.read("MB_TCP_Master.xml"),
        "<EtherNetIP_to_Modbus_TCP_Master><Modbus_Read/><Modbus_Write/></EtherNetIP_to_Modbus_TCP_Master>");
}

} // namespace
} // namespace trelmar
