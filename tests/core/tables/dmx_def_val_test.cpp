/*
 * Checks the document of DMX default values, one table of 512 channels that is full from the
 * start: all rows count as used, whether or not the file supplies them. The tests take it through
 * loading and saving, with files that are absent, short, too long or lacking attributes, and then
 * through the check, which wants a number from 0 to 255 in each channel. Rows are indexed from 0
 * in the table but counted from 1 in failures, so index 299 is reported as row 300.
 */
#include "core/lang/lang_table.h"
#include "core/tables/dmx_def_val.h"
#include "core/tables/table_document.h"

#include "support/table_rows.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

const DocumentDesc& dmx()
{
    return dmx_def_val::document();
}

// Makes n elements whose texts tell their number. Values wrap at 256 to stay within the range of a
// channel, so element 300 has the value 44 and the name ch300. The extra attributes, if given, go
// into every element.
std::string rows(int n, const std::string& attributes = "")
{
    std::string xml;
    for (int i = 1; i <= n; ++i)
        xml += "<Row Default_Value=\"" + std::to_string(i % 256) + "\" Mnemonic=\"ch" + std::to_string(i) + "\""
            + attributes + "/>";
    return xml;
}

TEST(DmxDocument, ANewTableIsAllChannelsAtZero)
{
    TempHome home;
    const auto fresh = load_table_document(home / "DMX.xml", dmx());
    EXPECT_FALSE(fresh.exists);
    ASSERT_EQ(fresh.tables[0].rows(), 512);
    // Untouched channels are used rows too, which is why the save below writes all 512 of them.
    EXPECT_EQ(fresh.tables[0].used_rows(), 512);
    EXPECT_EQ(fresh.tables[0].row_texts(299), (std::vector<std::string>{"0", ""}));
    EXPECT_EQ(first_failure(&dmx_def_val::check_walk, fresh.tables, {0}), std::nullopt);

    ASSERT_TRUE(save_table_document(home / "DMX.xml", dmx(), fresh.tables));
    std::string expected = "<DMX_Default_Values>";
    for (int i = 0; i < 512; ++i)
        expected += "<Row Default_Value=\"0\" Mnemonic=\"\"/>";
    expected += "</DMX_Default_Values><!--SW_VERSION = 1.101-->";
    EXPECT_EQ(home.read("DMX.xml"), expected);
}

TEST(DmxDocument, LoadsTheFirst512ElementsAndSaysWhenThereAreMore)
{
    TempHome home;
    const struct
    {
        const char* what;
        std::string xml;
        // The number of rows expected from the file; those after it keep 0 and an empty name.
        int filled;
        std::vector<TextMessage> issues;
    } cases[] = {
        {"10 rows", "<DMX_Default_Values>" + rows(10) + "</DMX_Default_Values><!--SW_VERSION = 1.101-->", 10, {}},
        {"600 rows", "<DMX_Default_Values>" + rows(600) + "</DMX_Default_Values>", 512,
            {{1804, {"DMX_Default_Values", "600", "512"}}}},
        {"every child element counts, whatever its name",
            "<Other><row Default_Value=\"1\" Mnemonic=\"ch1\"/>"
            "<X Default_Value=\"2\" Mnemonic=\"ch2\"/></Other>",
            2, {}},
    };
    for (const auto& c : cases) {
        home.write("DMX.xml", c.xml);
        const auto l = load_table_document(home / "DMX.xml", dmx());
        EXPECT_TRUE(l.error.empty()) << c.what;
        EXPECT_EQ(l.issues, c.issues) << c.what;
        const RuleTable& t = l.tables[0];
        EXPECT_EQ(t.used_rows(), 512) << c.what;
        // The last row taken from the file shows where loading stopped. For 600 elements that is
        // row 512, with value 512 % 256 = 0 and the name ch512.
        EXPECT_EQ(t.row_texts(c.filled - 1),
            (std::vector<std::string>{std::to_string(c.filled % 256), "ch" + std::to_string(c.filled)}))
            << c.what;
        // With a full table, row index 512 would lie past the end.
        if (c.filled < 512) {
            EXPECT_EQ(t.row_texts(c.filled), (std::vector<std::string>{"0", ""})) << c.what;
            EXPECT_EQ(t.row_texts(511), (std::vector<std::string>{"0", ""})) << c.what;
        }
    }

    // A Row without Default_Value shows 0; one without Mnemonic an empty text.
    home.write("DMX.xml",
        "<DMX_Default_Values><Row Mnemonic=\"dimmer\"/><Row Default_Value=\"7\"/></DMX_Default_Values>");
    const auto l = load_table_document(home / "DMX.xml", dmx());
    // Missing attributes take their defaults here and do not make the load incomplete.
    EXPECT_TRUE(l.complete());
    EXPECT_EQ(l.tables[0].row_texts(0), (std::vector<std::string>{"0", "dimmer"}));
    EXPECT_EQ(l.tables[0].row_texts(1), (std::vector<std::string>{"7", ""}));
}

TEST(DmxCheck, EveryChannelFrom0To255)
{
    const LangTable lang;
    // Hexadecimal is accepted with 0x or $, so 0xFF is the upper limit itself. A blank before the
    // number is accepted, one after it is not, and an empty text is no 0.
    const struct
    {
        const char* value;
        bool passes;
    } cases[] = {
        {"0", true},
        {"255", true},
        {"0xFF", true},
        {"$10", true},
        {" 12", true},
        {"256", false},
        {"-1", false},
        {"", false},
        {"  ", false},
        {"12 ", false},
        {"ten", false},
    };
    for (const auto& c : cases) {
        auto tables = blank_tables(dmx());
        tables[0].set_cell(299, 0, c.value);
        // The single bound passed is 0, and 255 passes with it, so the limit does not come from
        // the bounds.
        const auto failure = first_failure(&dmx_def_val::check_walk, tables, {0});
        if (c.passes) {
            EXPECT_EQ(failure, std::nullopt) << c.value;
        } else {
            ASSERT_EQ(failure, (CheckFailure{0, 300, 1407, 1408, std::nullopt})) << c.value;
            EXPECT_EQ(render_failure(lang, *failure), "Error row 300!! Default Value must be between 0 and 255");
        }
    }

    // Channel 512 is checked like the others, and the first failing channel is the one shown.
    auto tables = blank_tables(dmx());
    // The later channel is made wrong first. Once channel 10 is wrong too, it is the one reported
    // although 512 still fails, so the walk goes by row.
    tables[0].set_cell(511, 0, "300");
    EXPECT_EQ(first_failure(&dmx_def_val::check_walk, tables, {0}), (CheckFailure{0, 512, 1407, 1408, std::nullopt}));
    tables[0].set_cell(9, 0, "x");
    EXPECT_EQ(first_failure(&dmx_def_val::check_walk, tables, {0}), (CheckFailure{0, 10, 1407, 1408, std::nullopt}));
}

} // namespace
} // namespace trelmar
