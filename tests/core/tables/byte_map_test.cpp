/*
 * Checks the map that gives each data byte of a CAN frame a position in a data area, by writing
 * small XML documents into a temporary folder, loading them and comparing values, messages and
 * saved text. MapFixture writes the frame and info documents when it is built, and its load()
 * reads the folder as it then stands, so what a test writes in between is what the map sees. One
 * flag chooses the direction for documents and map alike. The history tests go on from a loaded
 * map: a change is recorded as a step with its old and new value, and undo and redo then act on
 * the map they are given.
 */
#include "core/comm/pargen_reader.h"
#include "core/lang/lang_table.h"
#include "core/tables/byte_map.h"
#include "core/tables/cell_block.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

// Both fields are text, not numbers, so that a test can write a Dimension such as "three" or a
// Cob-ID in the $ form just as a document would hold it.
struct Frame
{
    std::string cob_id;
    std::string dimension;
};

// A project folder with the frame document of one direction and, when given, its info rows.
struct MapFixture
{
    TempHome home;
    // Chooses the file and element names, and is handed to ByteMap as its direction, so the
    // documents and the map cannot disagree.
    bool receive;

    // With info rows the info document is written in any case; with_info is for writing one that
    // has no rows. That differs from having no info document at all: an empty one beside existing
    // frames is reported as a mismatch, a missing one is not.
    explicit MapFixture(bool rx, const std::vector<Frame>& frames, const std::vector<std::string>& info_rows = {},
        bool with_info = false)
        : receive(rx)
    {
        // The texts go into the XML without escaping, so a Cob-ID or Dimension given here must
        // already be valid inside a quoted attribute.
        std::string xml = rx ? "<PROFINET_to_Receive_CAN><Receive_Frames>" : "<PROFINET_to_Send_CAN><Send_Frames>";
        for (const auto& f : frames)
            xml += "<row Cob_Id=\"" + f.cob_id + "\" Type=\"2.0A (11 bits)\" Dimension=\"" + f.dimension
                + "\" TimeOut=\"0\" Mnemonic=\"\"/>";
        xml += rx ? "</Receive_Frames></PROFINET_to_Receive_CAN>" : "</Send_Frames></PROFINET_to_Send_CAN>";
        home.write(rx ? "Receive_Frame.xml" : "Send_Frame.xml", xml);
        if (with_info || !info_rows.empty()) {
            std::string info = rx ? "<Receive_Frames_Info>" : "<Send_Frames_Info>";
            // Each entry is the whole attribute text of one row, which lets a test leave bytes out
            // or give them values that are not numbers.
            for (const auto& r : info_rows)
                info += "<row " + r + "/>";
            info += rx ? "</Receive_Frames_Info>" : "</Send_Frames_Info>";
            home.write(info_name(), info);
        }
    }
    std::string info_name() const { return receive ? "Receive_Info.xml" : "Send_Info.xml"; }
    std::filesystem::path info_file() const { return home / info_name(); }

    // Without an argument no ParGen.xml is written, and in a fresh folder the map falls back to
    // its default size. A file written by an earlier call stays in the folder, so a later call
    // without an argument reads it again.
    ByteMap load(const std::string& pargen = "") const
    {
        if (!pargen.empty())
            home.write("ParGen.xml", "<Par_Gen>" + pargen + "</Par_Gen>");
        ByteMap map(receive);
        // Only the path of the info document is passed on; the frame document of the same
        // direction is expected beside it in the folder.
        map.load(info_file(), ParGenReader(home / "ParGen.xml"));
        return map;
    }
};

// Numbers the attributes from 1: {3, 4} gives B1="3" B2="4". A list of fewer than eight leaves the
// later attributes out, and the map takes a missing one as none.
std::string positions(const std::vector<int>& p)
{
    std::string attrs;
    for (size_t k = 0; k < p.size(); ++k)
        attrs += (k ? " B" : "B") + std::to_string(k + 1) + "=\"" + std::to_string(p[k]) + "\"";
    return attrs;
}

// Puts the text of a byte that is not in use in parentheses, so one comparison covers both text
// and use: "none" is a byte in use without a position, "(none)" a byte beyond the Dimension.
// Frames count from 0 here, bytes from 1.
std::vector<std::string> shown(const ByteMap& map, int f)
{
    std::vector<std::string> texts;
    for (int k = 1; k <= 8; ++k)
        texts.push_back(map.in_use(f, k) ? map.shown(f, k) : "(" + map.shown(f, k) + ")");
    return texts;
}

TEST(ByteMap, FramesByCobIdAndPanelsBeyondTheDimensionNotInUse)
{
    // The first row holds eight positions for a frame of Dimension 3, and the third frame has no
    // row at all. The five surplus positions are dropped while loading, not just hidden, so
    // position(0, 4) gives 65535, the number that stands for none.
    MapFixture fx(true, {{"0x181", "3"}, {"$2A0", "8"}, {"0x7FF", "0"}},
        {positions({0, 1, 2, 3, 4, 5, 6, 7}), positions({8, 9, 10, 11, 12, 13, 14, 15})});
    const ByteMap map = fx.load();
    // Message 2030 carries the info file with its row count, then the frame file with its frame
    // count: 2 rows against 3 frames.
    EXPECT_EQ(map.issues(), (std::vector<TextMessage>{{2030, {"Receive_Info.xml", "2", "Receive_Frame.xml", "3"}}}));
    ASSERT_EQ(map.frames(), 3);
    EXPECT_EQ(map.Cob_Id(0), "0x181");
    EXPECT_EQ(map.Cob_Id(1), "$2A0");
    EXPECT_EQ(map.Dim(0), 3);
    EXPECT_EQ(shown(map, 0),
        (std::vector<std::string>{"0", "1", "2", "(none)", "(none)", "(none)", "(none)", "(none)"}));
    EXPECT_EQ(shown(map, 1), (std::vector<std::string>{"8", "9", "10", "11", "12", "13", "14", "15"}));
    EXPECT_EQ(shown(map, 2), std::vector<std::string>(8, "(none)")) << "a frame without an info row";
    EXPECT_EQ(map.position(0, 4), 65535);

    // Saving writes one row of eight attributes per frame, including the frame that had none. A
    // reload therefore finds 3 rows for 3 frames, and the mismatch is gone.
    ASSERT_TRUE(map.save(fx.info_file()));
    EXPECT_EQ(fx.home.read("Receive_Info.xml"),
        "<Receive_Frames_Info>"
        "<row B1=\"0\" B2=\"1\" B3=\"2\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "<row B1=\"8\" B2=\"9\" B3=\"10\" B4=\"11\" B5=\"12\" B6=\"13\" B7=\"14\" B8=\"15\"/>"
        "<row B1=\"65535\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" "
        "B8=\"65535\"/>"
        "</Receive_Frames_Info><!--SW_VERSION = 1.100-->");
    EXPECT_TRUE(fx.load().issues().empty()) << "saved, the map and the frames agree";
}

TEST(ByteMap, TypedPositionsNoneFormsAndTheRangeOfTheData)
{
    const LangTable lang;
    for (const bool rx : {true, false}) {
        SCOPED_TRACE(rx ? "receive" : "send");
        MapFixture fx(rx, {{"0x100", "8"}});
        ByteMap map = fx.load();
        EXPECT_EQ(map.Num_Byte_Max(), rx ? 496 : 500) << "without the family's keys";
        // On the receive side the second key holds 20 and must not bring the size down from 496.
        // On the send side 496 differs from the default of 500, which proves that the key was
        // read.
        map = fx.load(rx ? "<Eth_NumByte_IN>496</Eth_NumByte_IN><EtherNetIP_NB_Input>20</EtherNetIP_NB_Input>"
                         : "<Eth_NumByte_OUT>496</Eth_NumByte_OUT>");
        ASSERT_EQ(map.Num_Byte_Max(), 496);

        const int byte_error = rx ? 2016 : 2216;
        // With 496 positions, 495 is the last one and 496 is refused. 65535 is refused as typed
        // text although it is the number stored for none: a user has to write none or leave the
        // box blank. Blanks around a value and letter case do not matter, but "1 2" is not a
        // number.
        const struct
        {
            const char* typed;
            int stored; // -1: refused
        } cases[] = {
            {"495", 495},
            {"0", 0},
            {" 17 ", 17},
            {"0x1F", 31},
            {"none", 65535},
            {"NONE", 65535},
            {" None ", 65535},
            {"", 65535},
            {"   ", 65535},
            {"496", -1},
            {"-1", -1},
            {"65535", -1},
            {"nothing", -1},
            {"1 2", -1},
        };
        for (const auto& c : cases) {
            // Byte 3 is set back to 7 before each case, so that a refused text can be told from
            // one that stored something. store() returns the failure, which makes an empty result
            // the sign of success.
            ASSERT_FALSE(map.store(0, 3, "7"));
            const auto failure = map.store(0, 3, c.typed);
            if (c.stored >= 0) {
                EXPECT_EQ(failure, std::nullopt) << c.typed;
                EXPECT_EQ(map.position(0, 3), c.stored) << c.typed;
            } else {
                ASSERT_TRUE(failure) << c.typed;
                // Byte 3 is refused with 2018 on the receive side and 2218 on the send side.
                EXPECT_EQ(failure->message, byte_error + 2);
                EXPECT_EQ(render_failure(lang, *failure), "Error Byte 3!! Value have to be between 0 to 495 or none");
                EXPECT_EQ(map.position(0, 3), 7) << c.typed << " stored nothing";
            }
        }
        ASSERT_FALSE(map.store(0, 8, "none"));
        EXPECT_EQ(map.shown(0, 8), "none");
        EXPECT_EQ(render_failure(lang, *map.store(0, 1, "1000")),
            "Error Byte 1!! Value have to be between 0 to 495 or none");
    }
}

TEST(ByteMap, TheReceiveMapFillsEachInputByteOnceTheSendMapMayReuse)
{
    const LangTable lang;
    for (const bool rx : {true, false}) {
        MapFixture fx(rx, {{"0x181", "8"}, {"0x281", "4"}, {"0x381", "8"}},
            {positions({10, 11, 65535, 65535, 65535, 65535, 65535, 65535}),
                positions({20, 21, 10, 22, 65535, 65535, 65535, 65535}),
                positions({30, 31, 11, 65535, 65535, 65535, 65535, 65535})});
        const ByteMap map = fx.load();
        ASSERT_TRUE(map.issues().empty());
        // Two positions are shared: 10 by frames 1 and 2, and 11 by frames 1 and 3. The check goes
        // through the frames in order and stops at the first collision, so it names 10 in frame 2,
        // byte 3, together with the earlier use in frame 1, byte 1. The repeated 65535 never
        // collide, since none is not a position.
        const auto failure = map.Controlla_dati();
        if (rx) {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->row, 2) << "the frame the window selects";
            EXPECT_EQ(render_failure(lang, *failure),
                "Error!! The Byte 10 is used in COB ID 0x281 in Byte 3 and in COB ID 0x181 in Byte 1");
        } else {
            EXPECT_EQ(failure, std::nullopt);
            ASSERT_TRUE(map.save(fx.info_file()));
        }
    }

    // Positions beyond a frame's Dimension are not in use and never collide.
    MapFixture fx(true, {{"1", "2"}, {"2", "8"}},
        {positions({5, 6, 7, 8, 9, 10, 11, 12}), positions({7, 8, 9, 10, 11, 12, 13, 14})});
    // The first frame has Dimension 2 and keeps only 5 and 6. Its 7 to 12 do not count, so the
    // second frame is free to use 7 to 14.
    EXPECT_EQ(fx.load().Controlla_dati(), std::nullopt);
}

TEST(ByteMap, APositionOutsideTheDataBlocksOk)
{
    // A document may hold what the edit box refuses; OK says so instead of saving it unseen.
    const LangTable lang;
    // With no ParGen.xml the send data has 500 positions. 499 in byte 5 is the last that fits, 500
    // in byte 6 is the one refused, and the two 65535 behind it are none and pass.
    MapFixture fx(false, {{"0x100", "8"}}, {positions({0, 1, 2, 3, 499, 500, 65535, 65535})});
    const ByteMap map = fx.load();
    const auto failure = map.Controlla_dati();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->row, 1);
    EXPECT_EQ(render_failure(lang, *failure), "Error Byte 6!! Value have to be between 0 to 499 or none");
}

TEST(ByteMap, WhatTheDocumentsHoldThatIsNotANumber)
{
    MapFixture fx(true, {{"0x181", "three"}, {"0x182", "12"}, {"0x183", "2"}},
        {positions({0, 1, 2, 3, 4, 5, 6, 7}), R"(B1="x" B2="" B3="none" B4="70000" B5="-2" B6="0x10" B7="7" B8="8")",
            R"(B1="$20" B3="junk")"});
    const ByteMap map = fx.load();
    // Message 2032 names the frame, its Cob-ID and the Dimension text; 2033 adds the byte before
    // the text. Frame 2 is reported for bytes 1, 4 and 5 only, because an empty text and the word
    // none are proper ways to say none. Its 0x10 is read as 16, and the $20 of frame 3 as 32.
    EXPECT_EQ(map.issues(),
        (std::vector<TextMessage>{
            {2032, {"1", "0x181", "three"}},
            {2032, {"2", "0x182", "12"}},
            {2033, {"2", "0x182", "1", "x"}},
            {2033, {"2", "0x182", "4", "70000"}},
            {2033, {"2", "0x182", "5", "-2"}},
        }));
    // Taking a bad Dimension as 8 keeps all the positions of the row; a smaller guess would drop
    // some of them, and the next save would write none in their place.
    EXPECT_EQ(map.Dim(0), 8);
    EXPECT_EQ(shown(map, 0), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(shown(map, 1), (std::vector<std::string>{"none", "none", "none", "none", "none", "16", "7", "8"}));
    EXPECT_EQ(shown(map, 2),
        (std::vector<std::string>{"32", "none", "(none)", "(none)", "(none)", "(none)", "(none)", "(none)"}))
        << "byte 3 is not in use, so its text is of no concern";

    const LangTable lang;
    EXPECT_EQ(render_message(lang, map.issues()[0]),
        "Frame 1 (COB ID 0x181): the Dimension three is not a number from 0 to 8; it is taken as 8, so all eight "
        "bytes are shown.");
    EXPECT_EQ(render_message(lang, map.issues()[2]),
        "Frame 2 (COB ID 0x182), byte 1: the position x is not a byte position; it is taken as none.");
}

TEST(ByteMap, RowsPairedByPositionAndEveryDisagreementSaid)
{
    const LangTable lang;
    // More info rows than frames: the extra rows are not paired, and a save drops them.
    MapFixture more(false, {{"0x100", "2"}}, {positions({1, 2}), positions({3, 4})});
    ByteMap map = more.load();
    ASSERT_EQ(map.issues().size(), 1u);
    EXPECT_EQ(render_message(lang, map.issues()[0]),
        "Send_Info.xml holds 2 rows, but Send_Frame.xml holds 1 frames. The rows belong to the frames by position: "
        "check every frame's bytes before saving. Frames without a row start with no positions, and rows after the "
        "last frame will be dropped at the next save.");
    EXPECT_EQ(map.frames(), 1);
    ASSERT_TRUE(map.save(more.info_file()));
    EXPECT_EQ(more.home.read("Send_Info.xml"),
        "<Send_Frames_Info><row B1=\"1\" B2=\"2\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" "
        "B8=\"65535\"/></Send_Frames_Info><!--SW_VERSION = 1.100-->");

    // No info document yet: nothing to pair, nothing said. An empty one with frames: said.
    EXPECT_TRUE(MapFixture(true, {{"1", "8"}}).load().issues().empty());
    EXPECT_EQ(MapFixture(true, {{"1", "8"}}, {}, true).load().issues(),
        (std::vector<TextMessage>{{2030, {"Receive_Info.xml", "0", "Receive_Frame.xml", "1"}}}));

    // No frames: an empty list, whatever the info document holds.
    MapFixture none(true, {}, {positions({1})});
    map = none.load();
    EXPECT_EQ(map.frames(), 0);
    EXPECT_EQ(map.issues(), (std::vector<TextMessage>{{2030, {"Receive_Info.xml", "1", "Receive_Frame.xml", "0"}}}));
    // In a map without frames even index 0 is past the end, so the answer must be false, and the
    // check below has nothing to fail on.
    EXPECT_FALSE(map.in_use(0, 1));
    EXPECT_EQ(map.Controlla_dati(), std::nullopt);
}

// The list names each frame by its Cob-ID and Mnemonic, in both directions; a frame without
// one, or a map without frames, has none to show.
TEST(ByteMap, EachFrameCarriesItsMnemonic)
{
    for (const bool rx : {true, false}) {
        MapFixture fx(rx, {});
        const std::string rows =
            R"(<row Cob_Id="0x181" Dimension="2" Mnemonic="Motor &lt;A&gt;"/>)"
            R"(<row Cob_Id="0x182" Dimension="2"/><row Cob_Id="0x183" Dimension="2" Mnemonic="Valve"/>)";
        // Replaces the frame document written by the fixture, whose rows have an empty Mnemonic.
        // The second row has no Mnemonic attribute at all, which must read as empty text and not
        // shift the third frame's name up.
        fx.home.write(rx ? "Receive_Frame.xml" : "Send_Frame.xml",
            rx ? "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows + "</Receive_Frames></PROFINET_to_Receive_CAN>"
               : "<PROFINET_to_Send_CAN><Send_Frames>" + rows + "</Send_Frames></PROFINET_to_Send_CAN>");
        ByteMap map = fx.load();
        ASSERT_EQ(map.frames(), 3) << rx;
        EXPECT_EQ(map.Cob_Id(2), "0x183");
        EXPECT_EQ(map.Mnemonic(0), "Motor <A>") << rx;
        EXPECT_EQ(map.Mnemonic(1), "") << rx;
        EXPECT_EQ(map.Mnemonic(2), "Valve") << rx;
        EXPECT_EQ(map.Mnemonic(3), "") << "past the last frame";
        EXPECT_EQ(map.Mnemonic(-1), "");

        // Read again, the map forgets what the frames it no longer has were called.
        fx.home.write(rx ? "Receive_Frame.xml" : "Send_Frame.xml", "<R/>");
        // Loads into the same object again, so names left from the first load would still show if
        // load() only added to what it holds.
        map.load(fx.info_file(), ParGenReader(fx.home / "ParGen.xml"));
        EXPECT_EQ(map.frames(), 0);
        EXPECT_EQ(map.Mnemonic(0), "") << rx;
    }
}

TEST(ByteMap, AFrameDocumentThatCannotBeReadIsSaid)
{
    const LangTable lang;
    // The first text ends with its elements still open; the second is well formed but has a
    // comment before an empty root. Both must give 2031 and not the row count message 2030,
    // although the info document has a row and no frame is known.
    for (const char* frames : {"<PROFINET_to_Receive_CAN><Receive_Frames>", "<!--x--><PROFINET_to_Receive_CAN/>"}) {
        MapFixture fx(true, {}, {positions({1, 2})});
        fx.home.write("Receive_Frame.xml", frames);
        const ByteMap map = fx.load();
        EXPECT_EQ(map.frames(), 0);
        ASSERT_EQ(map.issues(), (std::vector<TextMessage>{{2031, {"Receive_Frame.xml", "Receive_Info.xml"}}}))
            << frames;
        EXPECT_EQ(render_message(lang, map.issues()[0]),
            "Receive_Frame.xml cannot be read, so no frame is known and the map shows none. Saving now would replace "
            "Receive_Info.xml with an empty map.");
    }
}

TEST(ByteMapHistory, EachStoredPositionIsOneStepUndoneAndRedone)
{
    // A document's position beyond the data comes back by undo although typing it is refused.
    MapFixture fx(true, {{"0x100", "3"}, {"0x200", "2"}}, {positions({0, 600, 65535}), positions({3, 4})});
    ByteMap map = fx.load("<Eth_NumByte_IN>496</Eth_NumByte_IN>");
    const auto loaded = map.positions();
    // positions() gives eight entries for each frame whether they are in use or not, so two frames
    // make 16. That lets one comparison show that undo has restored the whole map.
    ASSERT_EQ(loaded.size(), 16u);
    ByteMapHistory history;

    struct Entry
    {
        int frame, byte;
        std::string typed;
    };
    for (const Entry& e : std::vector<Entry>{{0, 2, "7"}, {1, 1, "none"}, {0, 2, "0x10"}}) {
        // The old position has to be read before store() overwrites it, or the step would have
        // nothing to go back to.
        const auto before = map.position(e.frame, e.byte);
        ASSERT_FALSE(map.store(e.frame, e.byte, e.typed));
        history.record({e.frame, e.byte, before, map.position(e.frame, e.byte)});
    }
    // Nothing changed: no step.
    history.record({0, 1, 0, 0});
    EXPECT_EQ(history.steps(), 3u);
    EXPECT_EQ(shown(map, 0),
        (std::vector<std::string>{"0", "16", "none", "(none)", "(none)", "(none)", "(none)", "(none)"}));

    using Step = ByteMapHistory::Step;
    // Undo runs from the newest step to the oldest: 16 back to 7, none back to 3, then 7 back to
    // 600. The step returned keeps its before and after as they were recorded, for undo and redo
    // alike.
    EXPECT_EQ(history.undo(map), (Step{0, 2, 7, 16}));
    EXPECT_EQ(history.undo(map), (Step{1, 1, 3, ByteMap::kNone}));
    EXPECT_EQ(history.undo(map), (Step{0, 2, 600, 7}));
    EXPECT_FALSE(history.undo(map));
    EXPECT_EQ(map.positions(), loaded);
    EXPECT_EQ(history.redo(map), (Step{0, 2, 600, 7}));
    EXPECT_EQ(map.position(0, 2), 7);

    // A new entry after an undo: what was undone can no longer be redone.
    ASSERT_FALSE(map.store(1, 2, "9"));
    // After three undos and one redo, one step is done and two wait to be redone. Recording drops
    // those two and adds this one, which leaves 2 steps.
    history.record({1, 2, 4, 9});
    EXPECT_FALSE(history.can_redo());
    EXPECT_FALSE(history.redo(map));
    EXPECT_EQ(history.steps(), 2u);

    // A byte not in use takes nothing, as store() does.
    map.put(1, 5, 12);
    EXPECT_EQ(map.position(1, 5), ByteMap::kNone);
}

TEST(ByteMapHistory, AnImportIsOneStepOfEveryByteItChanged)
{
    MapFixture fx(true, {{"0x100", "3"}, {"0x200", "2"}}, {positions({0, 1, 2}), positions({3, 4})});
    ByteMap map = fx.load("<Eth_NumByte_IN>496</Eth_NumByte_IN>");
    const auto loaded = map.positions();
    const std::string csv = map.export_csv();

    // The CSV's own rows, one cell each changed and one left as it was.
    std::string changed = csv;
    // The commas on both sides keep 1 and 4 from matching inside a longer number. The first pair
    // turns byte 2 of frame 1 from 1 to 9, the second byte 2 of frame 2 from 4 to 8.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{{",1,", ",9,"}, {",4,", ",8,"}}) {
        const auto at = changed.find(from);
        ASSERT_NE(at, std::string::npos) << csv;
        changed.replace(at, from.size(), to);
    }
    auto imported = map.import_csv(changed);
    ASSERT_TRUE(imported.csv.ok());
    using Step = ByteMapHistory::Step;
    EXPECT_EQ(imported.changes, (std::vector<Step>{{0, 2, 1, 9}, {1, 2, 4, 8}}));
    ByteMapHistory history;
    history.record(imported.changes);
    EXPECT_EQ(history.steps(), 1u);
    // One undo takes back both changes of the import, but returns only the first of them; redo
    // does the same.
    EXPECT_EQ(history.undo(map), (Step{0, 2, 1, 9}));
    EXPECT_EQ(map.positions(), loaded);
    EXPECT_EQ(history.redo(map), (Step{0, 2, 1, 9}));
    EXPECT_EQ(map.position(1, 2), 8);

    // The same CSV again changes nothing and is no step; a refused one leaves the map.
    EXPECT_TRUE(map.import_csv(map.export_csv()).changes.empty());
    const auto now = map.positions();
    // The heading Nowhere makes the whole CSV refused, so the value under B1 is not taken either.
    EXPECT_FALSE(map.import_csv("B1,Nowhere\n1,2\n").csv.ok());
    EXPECT_EQ(map.positions(), now);
    // An import that changed nothing hands over an empty list. As a step it would be an undo with
    // no effect, so it is not counted.
    history.record(std::vector<Step>{});
    EXPECT_EQ(history.steps(), 1u);
}

TEST(ByteMapClipboard, CopiedFramesPasteBackAsTheirBoxesTakeThem)
{
    MapFixture fx(true, {{"0x100", "3"}, {"0x200", "2"}, {"0x300", "8"}}, {positions({0, 1, 2}), positions({3, 4})});
    ByteMap map = fx.load("<Eth_NumByte_IN>20</Eth_NumByte_IN>");

    // Each frame's row ends with its last byte in use; none as the box shows it.
    EXPECT_EQ(format_block(map.copy_block(0, 2)),
        "0\t1\t2\r\n3\t4\r\nnone\tnone\tnone\tnone\tnone\tnone\tnone\tnone\r\n");
    // The arguments are the first and last frame, then the first and last byte. Bytes 2 to 8 of
    // the second frame give just 4, because its Dimension is 2.
    EXPECT_EQ(format_block(map.copy_block(1, 1, 2, 8)), "4\r\n");

    using Change = ByteMap::Change;
    struct Case
    {
        const char* name;
        std::string block;
        // Where the first cell of the block lands, with frames counted from 0 and bytes from 1.
        int frame, byte;
        // Each change is frame, byte, old position, new position. A cell equal to what the byte
        // already holds gives no change, and a block with any problem gives none at all.
        std::vector<Change> changes;
        std::vector<TextMessage> problems;
    };
    // Positions run from 0 to 19 here. In the refused block 21 and x fail on frame 1, and the
    // second line puts 2 and 3 on bytes 3 and 4 of frame 2, whose Dimension is 2. Message 2049
    // carries the lines and columns of the block, the frame and byte it starts at, and the number
    // of frames: two lines starting at frame 3 of 3 do not fit.
    const std::vector<Case> cases{
        {"a copied frame onto another", "0\t1\t2\r\n", 2, 1, {{2, 1, 65535, 0}, {2, 2, 65535, 1}, {2, 3, 65535, 2}},
            {}},
        {"a spreadsheet's column at byte 3: the same number, none where not in use, hex in blanks", "2\nNone\n 0x5 \n",
            0, 3, {{2, 3, 65535, 5}}, {}},
        {"an empty field is none, a short row leaves the bytes after it", "\t9\r\n7\r\n", 0, 1,
            {{0, 1, 0, 65535}, {0, 2, 1, 9}, {1, 1, 3, 7}}, {}},
        {"an empty cell on a byte not in use is nothing to place", "5\t\tnone", 1, 2, {{1, 2, 4, 5}}, {}},
        {"every refused cell named, nothing taken", "21\tx\r\n1\t2\t3", 0, 2, {},
            {{2050, {"1", "0x100", "2", "21", "19"}}, {2050, {"1", "0x100", "3", "x", "19"}},
                {2051, {"2", "0x200", "3", "2", "2"}}, {2051, {"2", "0x200", "4", "3", "2"}}}},
        {"past the last frame", "1\n2", 2, 1, {}, {{2049, {"2", "1", "3", "1", "3"}}}},
        {"past byte 8", "1\t2", 2, 8, {}, {{2049, {"1", "2", "3", "8", "3"}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // take_block() only works out changes and problems and leaves the map alone until apply(),
        // so all the cases start from the same loaded positions.
        const ByteMap::Paste paste = map.take_block(parse_block(c.block), c.frame, c.byte);
        EXPECT_EQ(paste.changes, c.changes);
        EXPECT_EQ(paste.problems, c.problems);
    }

    // Taken, the paste is what the map then holds; a cut sets every byte in use of its frames
    // to none, and gives the changes to undo.
    map.apply(map.take_block(parse_block("0\t1\r\n3\t4\t5\r\n"), 1, 1).changes);
    EXPECT_EQ(format_block(map.copy_block(1, 2, 1, 3)), "0\t1\r\n3\t4\t5\r\n");
    // Unlike take_block(), this changes the map at once. Frame 1 still holds its loaded 0, 1, 2
    // and frame 2 the pasted 0, 1, which makes five changes; bytes not in use give none.
    const auto cut = map.clear_frames(0, 1);
    EXPECT_EQ(cut,
        (std::vector<Change>{{0, 1, 0, 65535}, {0, 2, 1, 65535}, {0, 3, 2, 65535}, {1, 1, 0, 65535},
            {1, 2, 1, 65535}}));
    EXPECT_EQ(format_block(map.copy_block(0, 1)), "none\tnone\tnone\r\nnone\tnone\r\n");
}

TEST(ByteMapHistory, TheOldestStepsGoFirst)
{
    MapFixture fx(false, {{"0x100", "1"}});
    ByteMap map = fx.load();
    ByteMapHistory history;
    // Five steps more than the history keeps, so the steps with i from 0 to 4 must fall out.
    const int entries = static_cast<int>(ByteMapHistory::kMaxSteps) + 5;
    for (int i = 0; i < entries; ++i)
        history.record({0, 1, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 1)});
    EXPECT_EQ(history.steps(), ByteMapHistory::kMaxSteps);
    int undone = 0;
    std::optional<ByteMapHistory::Step> last;
    // undo() returns nothing once no step is left, which ends the loop. The steps were recorded
    // without being stored in the map, so undo has to write the old value whatever the map holds
    // at the time.
    while (const auto step = history.undo(map)) {
        last = step;
        ++undone;
    }
    EXPECT_EQ(undone, static_cast<int>(ByteMapHistory::kMaxSteps));
    ASSERT_TRUE(last);
    // Step i goes from i to i + 1, and the oldest one kept is i = 5, so the last undo leaves
    // position 5 in the map.
    EXPECT_EQ(last->before, entries - static_cast<int>(ByteMapHistory::kMaxSteps));
    EXPECT_EQ(map.position(0, 1), last->before);
}

} // namespace
} // namespace trelmar
