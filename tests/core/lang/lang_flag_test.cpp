/*
 * Checks which picture files are offered for a language: its own bitmap first, then
 * DefaultFlag.bmp, and an empty list when neither exists.
 */
#include "core/lang/lang_flag.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

TEST(LangFlag, OwnPictureThenTheDefaultThenNone)
{
    TempHome home;
    const auto dir = home / "LANGUAGE";
    // This creates LANGUAGE as well, so the next check runs on an existing folder without
    // pictures, not on a missing one.
    std::filesystem::create_directories(dir / "Folder.bmp");
    EXPECT_TRUE(flag_picture_files(dir, "Deutsch").empty());
    // A folder of that name is no picture.
    EXPECT_TRUE(flag_picture_files(dir, "Folder").empty());

    home.write("LANGUAGE/DefaultFlag.bmp", "d");
    EXPECT_EQ(flag_picture_files(dir, "Deutsch"), std::vector<std::filesystem::path>{dir / "DefaultFlag.bmp"});

    home.write("LANGUAGE/Deutsch.bmp", "x");
    EXPECT_EQ(flag_picture_files(dir, "Deutsch"),
        (std::vector<std::filesystem::path>{dir / "Deutsch.bmp", dir / "DefaultFlag.bmp"}));
    EXPECT_TRUE(flag_picture_files(home / "missing", "Deutsch").empty());
}

} // namespace
} // namespace trelmar
