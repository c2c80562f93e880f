// Project names that differ only in Unicode normalisation are one name.
#include "platform/qt_text_normalizer.h"
#include "support/temp_home.h"

#include "core/app/workspace.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::TempHome;

// The same visible name in two encodings: é as one code point, or e followed by the combining
// accent U+0301. In UTF-8 that makes 5 and 6 bytes, so a plain comparison sees two names.
const std::string kComposed = "Caf\u00e9";
const std::string kDecomposed = "Cafe\u0301";

TEST(TextNormalizer, ComposesDecomposedText)
{
    const QtTextNormalizer n;
    EXPECT_EQ(n.composed(kDecomposed), kComposed);
    EXPECT_EQ(n.composed(kComposed), kComposed);
    EXPECT_EQ(n.composed("Plant1"), "Plant1");
}

TEST(TextNormalizer, ComposedAndDecomposedNamesAreOneProject)
{
    const QtTextNormalizer n;
    // Both orders are tried, each in a fresh home so that the first creation meets no earlier
    // project.
    for (const auto& [first, second] : {std::pair{kComposed, kDecomposed}, std::pair{kDecomposed, kComposed}}) {
        TempHome home;
        Workspace ws;
        ws.set_exe_dir(home.path());
        ws.create_folders();
        ws.normalizer = &n;
        ASSERT_EQ(Create_New_Project(ws, first), 0);
        // 106 is the result for a name that is already taken.
        EXPECT_EQ(Create_New_Project(ws, second), 106);
        // Letter case aside too, ASCII letters only as always.
        EXPECT_EQ(Create_New_Project(ws, "cafe\u0301"), 106);
        // The project keeps the spelling it was created with, and a search with the other spelling
        // returns that stored one.
        EXPECT_EQ(Load_Existing_Configuration(ws.Projects_Dir), std::vector<std::string>{first});
        EXPECT_EQ(find_project(ws.Projects_Dir, second, &n), first);
    }
}

} // namespace
} // namespace trelmar
