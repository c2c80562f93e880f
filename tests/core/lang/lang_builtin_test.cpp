#include "core/lang/lang_builtin.h"
#include "core/lang/lang_file.h"
#include "core/lang/lang_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace trelmar {
namespace {

const std::filesystem::path kShipped = std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE";

// The %1 … %9 a text carries; a translation that drops one loses what it stood for.
std::multiset<std::string> placeholders(const std::string& text)
{
    std::multiset<std::string> found;
    for (size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '%' && text[i + 1] >= '1' && text[i + 1] <= '9')
            found.insert(text.substr(i, 2));
    return found;
}

TEST(LangBuiltin, AddedTextsSitAfterTheirBlocksBuiltInTexts)
{
    // A window's block of 100 holds its built-in texts first; an added text takes a free slot
    // after the last of them, so that a later built-in text can never land on it.
    const LangTable t;
    std::set<int> taken;
    for (const auto& added : added_texts()) {
        EXPECT_TRUE(taken.insert(added.index).second) << added.index << " is added twice";
        EXPECT_EQ(t[added.index], added.text) << added.index;
        for (const auto& builtin : builtin_texts()) {
            if (builtin.index / 100 == added.index / 100) {
                EXPECT_LT(builtin.index, added.index) << added.index << " lies among its block's built-in texts";
            }
        }
    }
}

// Editors on Windows keep the files as they are only in this form.
TEST(LangBuiltin, ShippedLanguagesAreUtf8WithAByteOrderMarkAndCrLfLines)
{
    for (const char* language : {"English", "Italiano", "Deutsch"}) {
        std::ifstream in(kShipped / (std::string(language) + ".lng"), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF")) << language;
        size_t bare = 0;
        for (size_t i = 0; i < bytes.size(); ++i)
            bare += bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r');
        EXPECT_EQ(bare, 0u) << language << ": lines ending in LF alone";
    }
}

TEST(LangBuiltin, ShippedLanguagesTranslateTheAddedTextsAndKeepTheirPlaceholders)
{
    const LangTable english;
    // The language's own word is the English one.
    const std::set<std::pair<std::string, int>> same_word = {{"Italiano", kTextNo},
        {"Italiano", kTextServiceRefreshUnit}, {"Deutsch", kTextServiceRefreshUnit}};
    for (const char* language : {"English", "Italiano", "Deutsch"}) {
        SCOPED_TRACE(language);
        LangTable t;
        ASSERT_TRUE(Load_Lang_File(t, kShipped / (std::string(language) + ".lng")));
        for (const auto& added : added_texts()) {
            if (std::string(language) == "English")
                EXPECT_EQ(t[added.index], added.text) << added.index;
            else if (same_word.count({language, added.index}))
                EXPECT_EQ(t[added.index], english[added.index]) << added.index;
            else
                EXPECT_NE(t[added.index], english[added.index]) << added.index << " is not translated";
        }
        for (int i = 0; i < t.size(); ++i)
            EXPECT_EQ(placeholders(t[i]), placeholders(english[i])) << "text " << i << ": " << t[i];
    }
}

TEST(LangBuiltin, FillInReplacesNumberedPlaceholdersOnly)
{
    EXPECT_EQ(fill_in("Updater %1 not found; it is expected in %2", {"Ethernet_Update", "/opt/x"}),
        "Updater Ethernet_Update not found; it is expected in /opt/x");
    EXPECT_EQ(fill_in("%2 before %1, %1 twice", {"a", "b"}), "b before a, a twice");
    // Without a value, or not a placeholder: left as it stands.
    EXPECT_EQ(fill_in("100% of %3 and %", {"a"}), "100% of %3 and %");
    EXPECT_EQ(fill_in("%1", {"%2"}), "%2");
}

} // namespace
} // namespace trelmar
