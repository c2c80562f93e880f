#include "core/lang/lang_table.h"
#include "core/lang/lang_builtin.h"
#include "support/lang_changes.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

using testing::changed_texts;
using testing::TempHome;

TEST(LangTable, BuiltInTextsFillEveryIndexedSlotAndBlanksTheRest)
{
    LangTable t;
    ASSERT_EQ(t.size(), 2500);
    EXPECT_EQ(t.Lang_Table_Size(), 2500);
    EXPECT_EQ(t[18], "Error! Project not Valid");
    EXPECT_EQ(t[2450], " ");
    EXPECT_EQ(t[11], "Opened Configuration of the Converter : ");
    EXPECT_EQ(t[823], "!! Transmition Type must be \"On Data Change\" or \"On Timer\"");
    EXPECT_EQ(t[1008], "N\u00b0");
    EXPECT_EQ(t[2408], "Mnemonic");
    EXPECT_EQ(t[2499], " ");
    int with_text = 0;
    for (int i = 0; i < t.size(); ++i) {
        ASSERT_FALSE(t[i].empty()) << i;
        with_text += t[i] != " ";
    }
    // The 851 built-in texts and every added one, each in a slot of its own.
    EXPECT_EQ(with_text, 851 + static_cast<int>(added_texts().size()));
    EXPECT_EQ(t[1718], "The updater %1 could not be started: %2");
    EXPECT_EQ(t[-1], " ");
    EXPECT_EQ(t[2500], " ");
}

TEST(LangTable, IsBuiltinUntilTheLanguageGivesAWordOfItsOwn)
{
    TempHome home;
    home.write("A.lng", "STR68 = &Oui\nSTR69 = &No\n");
    LangTable t;
    ASSERT_EQ(Load_Language(t, home.path(), "A"), "A");
    EXPECT_FALSE(t.is_builtin(68));
    // The same word as the built-in one is no word of its own.
    EXPECT_TRUE(t.is_builtin(69));
    EXPECT_TRUE(t.is_builtin(18));
    EXPECT_TRUE(t.is_builtin(2499));
    t.Init_Lang_Table();
    EXPECT_TRUE(t.is_builtin(68));
}

TEST(LoadLanguage, MissingFileFallsBackToEnglish)
{
    TempHome home;
    LangTable t;
    EXPECT_EQ(Load_Language(t, home.path(), "Klingon"), "English");
    EXPECT_EQ(t[18], "Error! Project not Valid");
}

TEST(LoadLanguage, LanguageAThenBLeavesNothingOfA)
{
    TempHome home;
    home.write("A.lng", "STR18 = A18\nSTR300 = A300\nSTR2499 = A2499\n");
    home.write("B.lng", "STR300 = B300\n");
    LangTable t;
    EXPECT_EQ(Load_Language(t, home.path(), "A"), "A");
    EXPECT_EQ(t[18], "A18");
    EXPECT_EQ(Load_Language(t, home.path(), "B"), "B");
    EXPECT_EQ(changed_texts(t), (std::map<int, std::string>{{300, "B300"}}));

    // A missing language falls back to English.lng when there is one.
    home.write("English.lng", "STR18 = From English.lng\n");
    EXPECT_EQ(Load_Language(t, home.path(), "Gone"), "English");
    EXPECT_EQ(changed_texts(t), (std::map<int, std::string>{{18, "From English.lng"}}));
}

// The name in Trelmar.xml is only ever a name the language list offers; a path, even to a good
// language file, falls back to English as a missing language does.
TEST(LoadLanguage, OnlyANameTheListOffersIsLoaded)
{
    TempHome home;
    const auto dir = home / "LANGUAGE";
    home.write("LANGUAGE/English.lng", "STR18 = From English.lng\n");
    home.write("LANGUAGE/Deutsch.lng", "STR18 = Fehler\n");
    home.write("outside/Evil.lng", "STR18 = Evil\n");
    home.write("LANGUAGE/sub/Evil.lng", "STR18 = Evil\n");
    std::filesystem::create_symlink(home / "outside/Evil.lng", dir / "Linked.lng");
    const std::string refused[] = {"../outside/Evil", (home / "outside/Evil").string(), "sub/Evil", "sub\\Evil",
        "Linked", "", "Klingon"};
    for (const auto& bad : refused) {
        LangTable t;
        EXPECT_EQ(Load_Language(t, dir, bad), "English") << bad;
        EXPECT_EQ(t[18], "From English.lng") << bad;
    }
    LangTable t;
    EXPECT_EQ(Load_Language(t, dir, "Deutsch"), "Deutsch");
    EXPECT_EQ(t[18], "Fehler");
}

} // namespace
} // namespace trelmar
