/*
 * Checks the file that remembers window sizes by window name, and the fitting of a size into the
 * room available. remember_size adds or updates one entry and leaves the others, and
 * remembered_size gives nothing when the file or a usable entry is missing. Damage is met at two
 * levels: a bad entry counts as no size, while a file that cannot be used as a whole is replaced
 * at the next save.
 */
#include "core/app/window_sizes.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(WindowSizes, EachWindowKeepsItsOwnAndAnUnchangedSizeWritesNothing)
{
    TempHome home;
    const auto file = home / "Trelmar_windows.xml";
    EXPECT_FALSE(remembered_size(file, "FSetAccess"));
    ASSERT_TRUE(remember_size(file, "FSetAccess", {1000, 500}));
    ASSERT_TRUE(remember_size(file, "FDMXDefVal", {475, 600}));
    // The second size for the same window updates its entry in place: it stays first in the file,
    // and the other window's entry is kept.
    ASSERT_TRUE(remember_size(file, "FSetAccess", {800, 400}));
    EXPECT_EQ(home.read("Trelmar_windows.xml"),
        "<Window_Sizes>\n"
        "  <window name=\"FSetAccess\" width=\"800\" height=\"400\" />\n"
        "  <window name=\"FDMXDefVal\" width=\"475\" height=\"600\" />\n"
        "</Window_Sizes>\n");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(remembered_size(file, "FSetAccess"), (WindowSize{800, 400}));
    EXPECT_EQ(remembered_size(file, "FDMXDefVal"), (WindowSize{475, 600}));

    const auto before = std::filesystem::last_write_time(file);
    // Sets the file's time back an hour, so that a rewrite would show even where the clock ticks
    // too coarsely to separate two quick writes.
    std::filesystem::last_write_time(file, before - std::chrono::hours(1));
    ASSERT_TRUE(remember_size(file, "FDMXDefVal", {475, 600}));
    EXPECT_EQ(std::filesystem::last_write_time(file), before - std::chrono::hours(1));
}

TEST(WindowSizes, ADamagedEntryIsNoSizeAndADamagedFileIsReplaced)
{
    const struct
    {
        const char* content;
        // True where the file as a whole is unusable, through a wrong root name or broken XML;
        // false where just the window's entry is bad.
        bool damaged_file;
    } cases[] = {
        {"<Window_Sizes><window name=\"FSetAccess\" width=\"0\" height=\"300\"/></Window_Sizes>", false},
        {"<Window_Sizes><window name=\"FSetAccess\" width=\"-5\" height=\"300\"/></Window_Sizes>", false},
        {"<Window_Sizes><window name=\"FSetAccess\" width=\"wide\" height=\"300\"/></Window_Sizes>", false},
        {"<Window_Sizes><window name=\"FSetAccess\" height=\"300\"/></Window_Sizes>", false},
        {"<Window_Sizes><window name=\"FSetAccess\" width=\"9999999\" height=\"300\"/></Window_Sizes>", false},
        {"<Other><window name=\"FSetAccess\" width=\"800\" height=\"300\"/></Other>", true},
        {"<Window_Sizes><window name=", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        TempHome home;
        const auto file = home / "Trelmar_windows.xml";
        home.write("Trelmar_windows.xml", c.content);
        // A zero, negative, non-numeric, missing or far too large width all count as no size, and
        // the valid height beside it is not used alone.
        EXPECT_FALSE(remembered_size(file, "FSetAccess"));
        // Saving must work on top of any of this damage, and the new size must then be readable.
        ASSERT_TRUE(remember_size(file, "FSetAccess", {640, 300}));
        EXPECT_EQ(remembered_size(file, "FSetAccess"), (WindowSize{640, 300}));
        if (c.damaged_file) {
            // Nothing of the old content may be left, so the whole file is compared and not just
            // the one size.
            EXPECT_EQ(home.read("Trelmar_windows.xml"),
                "<Window_Sizes>\n  <window name=\"FSetAccess\" width=\"640\" height=\"300\" />\n</Window_Sizes>\n");
        }
    }
}

TEST(WindowSizes, FittedSizeShrinksEachWayAlone)
{
    // Each side is the smaller of size and room, without keeping the proportions: 1100 x 337 in
    // 1024 x 740 becomes 1024 x 337. A size that fits is not enlarged.
    const struct
    {
        WindowSize size, room, fitted;
    } cases[] = {
        {{1100, 337}, {1024, 740}, {1024, 337}},
        {{900, 900}, {1024, 740}, {900, 740}},
        {{640, 300}, {1024, 740}, {640, 300}},
        {{2000, 2000}, {800, 600}, {800, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitted_size(c.size, c.room), c.fitted);
}

} // namespace
} // namespace trelmar
