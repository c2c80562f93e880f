/*
 * Checks the maps that give each CAN frame the byte positions of its B1 to B8. The frames stand in
 * a document of their own in the same folder, and a map takes its Cob_Id and Dimension columns
 * from there, so a test writes the frame file before it loads the map. The rows then go through
 * CSV import, the check of the whole table against the byte count from ParGen.xml, and the save.
 * Receive and send share that path but differ in one rule: a position used twice fails on receive
 * and passes on send.
 */
#include "core/comm/pargen_reader.h"
#include "core/lang/lang_table.h"
#include "core/tables/can_info.h"
#include "core/tables/csv_import.h"
#include "core/tables/table_bounds.h"
#include "core/tables/table_document.h"
#include "core/tables/table_kind.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(CanInfo, EachMapFollowsTheFrameDocumentOfItsDirection)
{
    for (const auto& [map, frames] : {std::pair{"can-rx-info", "can-rx"}, std::pair{"can-tx-info", "can-tx"}}) {
        const TableDesc& t = find_table_kind(map)->document->tables.at(0);
        EXPECT_EQ(followed_kind(t), find_table_kind(frames)) << map;
        // Row n of a map belongs to row n of its frame document, since the saved map holds no key,
        // so a smaller capacity would leave frames without a row.
        EXPECT_EQ(t.capacity, find_table_kind(frames)->document->tables.at(0).capacity) << map;
    }
}

TEST(CanInfo, PositionAndDimensionTexts)
{
    const struct
    {
        const char* text;
        // Empty when the text is no position at all; 65535 is what an empty text and "none" both
        // give.
        std::optional<int> position;
        // -1 for whatever is not 0 to 8, so "9" is a usable position and yet no dimension.
        int dimension;
    } cases[] = {
        {"", 65535, -1},
        {"none", 65535, -1},
        {" NoNe ", 65535, -1},
        {"65535", 65535, -1},
        {"0", 0, 0},
        {"8", 8, 8},
        {"9", 9, -1},
        {"$10", 16, -1},
        {"0x3", 3, 3},
        {"65534", 65534, -1},
        {"65536", std::nullopt, -1},
        {"-1", std::nullopt, -1},
        {"x", std::nullopt, -1},
        {"1.5", std::nullopt, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(can_info::position_value(c.text), c.position) << c.text;
        EXPECT_EQ(can_info::frame_dimension(c.text), c.dimension) << c.text;
    }
}

// What the command line does with a map: the frames come with it, a CSV gives the positions
// only, the whole check runs, the document is written in its own form.
TEST(CanInfo, ThroughTheTableCommandsLikeEveryOtherDocument)
{
    TempHome home;
    // With Dimension 2 the first frame has no third byte, while the second, with 8, uses all of
    // them; the imports below put a value in B3 of both.
    home.write("Receive_Frame.xml",
        "<PROFINET_to_Receive_CAN><Receive_Frames>"
        "<row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"2\" TimeOut=\"0\"/>"
        "<row Cob_Id=\"0x281\" Type=\"2.0A (11 bits)\" Dimension=\"8\" TimeOut=\"0\"/>"
        "</Receive_Frames></PROFINET_to_Receive_CAN>");
    // 100 bytes are numbered 0 to 99, so the bound is one past the last position allowed.
    home.write("ParGen.xml", "<Par_Gen><Eth_NumByte_IN>100</Eth_NumByte_IN></Par_Gen>");
    const TableKind& kind = *find_table_kind("can-rx-info");
    const DocumentDesc& doc = *kind.document;
    const auto bounds = read_bounds(doc, ParGenReader(home / "ParGen.xml"));
    EXPECT_EQ(bounds, std::vector<int>{100});

    // The map's own file is not there yet. Its rows still come from the frame file, with every
    // position at 65535, and that counts as no issue.
    const auto before = load_table_document(home / kind.file_name, doc);
    EXPECT_FALSE(before.exists);
    EXPECT_TRUE(before.issues.empty());
    EXPECT_EQ(export_csv(before.tables[0]),
        "Cob_Id,Dimension,B1,B2,B3,B4,B5,B6,B7,B8\r\n"
        "0x181,2,65535,65535,65535,65535,65535,65535,65535,65535\r\n"
        "0x281,8,65535,65535,65535,65535,65535,65535,65535,65535\r\n");

    const LangTable lang;
    const auto rendered = [&](const std::vector<RuleTable>& tables) {
        std::vector<std::string> shown;
        for (const auto& f : all_failures(kind.check, tables, bounds))
            shown.push_back(render_failure(lang, f));
        return shown;
    };

    // The CSV's Cob_Id and Dimension are read past: the frame document decides them.
    auto imported = import_csv(doc, before.tables, 0,
        "Cob_Id,Dimension,B1,B2,B3\n"
        "9,1,none,,40\n"
        "9,1,5,100,0x28\n");
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(imported.tables[0].cell(0, can_info::kCobIdColumn), "0x181");
    // Only the 100 of the second frame fails, being past 99. The first frame's 40 equals the
    // second's 0x28, but it lies beyond Dimension 2 and so does not count as a use of byte 40.
    EXPECT_EQ(rendered(imported.tables),
        (std::vector<std::string>{"Error Byte 2!! Value have to be between 0 to 99 or none"}))
        << "byte 3 of the first frame is beyond its Dimension";

    // Without key columns the records are matched to the frames by order. 40 and 0x28 now meet
    // inside the second frame, and the clash is found on the number, not the notation.
    imported = import_csv(doc, before.tables, 0, "B1,B2,B3\nnone,,40\n5,40,0x28\n");
    ASSERT_TRUE(imported.ok());
    EXPECT_EQ(rendered(imported.tables),
        (std::vector<std::string>{
            "Error!! The Byte 40 is used in COB ID 0x281 in Byte 3 and in COB ID 0x281 in Byte 2"}));

    imported = import_csv(doc, before.tables, 0, "B1,B2,B3\nnone,,40\n5,41,0x28\n");
    ASSERT_TRUE(imported.ok());
    EXPECT_TRUE(rendered(imported.tables).empty());
    ASSERT_TRUE(save_table_document(home / kind.file_name, doc, imported.tables));
    // Cob_Id and Dimension stay out of the file. Positions are written in decimal, so 0x28 becomes
    // 40, while none, the empty field and the 40 beyond the first frame's Dimension all end as
    // 65535.
    EXPECT_EQ(home.read(kind.file_name),
        "<Receive_Frames_Info>"
        "<row B1=\"65535\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "<row B1=\"5\" B2=\"41\" B3=\"40\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "</Receive_Frames_Info><!--SW_VERSION = 1.100-->");

    // A row for a frame that does not exist is refused by the import, as an empty key is.
    imported = import_csv(doc, before.tables, 0, "B1\n1\n2\n3\n");
    EXPECT_EQ(imported.problems, (std::vector<TextMessage>{{kTextCsvEmptyKey, {"4", "Cob_Id"}}}));
}

TEST(CanInfo, EveryFailingFrameOnceInFrameOrder)
{
    TempHome home;
    std::string frames;
    for (int f = 1; f <= 4; ++f)
        frames += "<row Cob_Id=\"" + std::to_string(f) + "\" Dimension=\"8\"/>";
    home.write("Send_Frame.xml",
        "<PROFINET_to_Send_CAN><Send_Frames>" + frames + "</Send_Frames></PROFINET_to_Send_CAN>");
    // Against a bound of 500, row 1 has two positions too high but is reported once, row 2 repeats
    // 1 and passes, row 3 sits on the last allowed position, 499, and row 4 is one past it.
    home.write("Send_Info.xml",
        "<Send_Frames_Info>"
        "<row B1=\"1\" B2=\"500\" B3=\"600\"/>"
        "<row B1=\"1\" B2=\"1\" B3=\"1\"/>"
        "<row B8=\"499\"/>"
        "<row B7=\"500\"/>"
        "</Send_Frames_Info>");
    const auto l = load_table_document(home / "Send_Info.xml", sen_info::document());
    // The B attributes left out above do not make the load incomplete.
    ASSERT_TRUE(l.complete());
    EXPECT_EQ(all_failures(&sen_info::check_walk, l.tables, {500}),
        (std::vector<CheckFailure>{{0, 1, -1, 2217, 499, {{2224, ""}}}, {0, 4, -1, 2222, 499, {{2224, ""}}}}));
    // With more output data than a position can name, 65534 is the last one.
    EXPECT_EQ(all_failures(&sen_info::check_walk, l.tables, {100000}), std::vector<CheckFailure>{});
}

} // namespace
} // namespace trelmar
