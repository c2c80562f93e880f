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
    // The window's block, and the design's last text in it.
    const struct
    {
        int index;
        int block_first, block_last;
        int last_design_text;
    } cases[] = {
        {61, 0, 99, 60},            // main window
        {62, 0, 99, 60},            // main window: the GSD file
        {63, 0, 99, 60},            // main window: the EDS file
        {64, 0, 99, 60},
        {65, 0, 99, 60},
        {66, 0, 99, 60},
        {67, 0, 99, 60},            // main window: the settings cannot be read
        {68, 0, 99, 60},            // every question box
        {69, 0, 99, 60},
        {70, 0, 99, 60},            // main window, the family layout
        {71, 0, 99, 60},
        {324, 300, 399, 323},       // Options, the family layout
        {550, 400, 599, 549},       // Set Communication, two blocks
        {1251, 1200, 1299, 1250},   // Advanced Functions; trelmar-cli service
        {1252, 1200, 1299, 1250},
        {1253, 1200, 1299, 1250},
        {1254, 1200, 1299, 1250},
        {1255, 1200, 1299, 1250},
        {1256, 1200, 1299, 1250},
        {1257, 1200, 1299, 1250},
        {1716, 1700, 1799, 1715},   // Update Device
        {1717, 1700, 1799, 1715},
        {1718, 1700, 1799, 1715},
        {1719, 1700, 1799, 1715},
        {1720, 1700, 1799, 1715},
        // Rule tables, after the row clipboard's texts; 1803-1805 and 1817-1819 loading, 1806-1816
        // CSV import, 1820 its refusal of a document not read whole.
        {1803, 1800, 1899, 1802},
        {1804, 1800, 1899, 1802},
        {1805, 1800, 1899, 1802},
        {1806, 1800, 1899, 1802},
        {1807, 1800, 1899, 1802},
        {1808, 1800, 1899, 1802},
        {1809, 1800, 1899, 1802},
        {1810, 1800, 1899, 1802},
        {1811, 1800, 1899, 1802},
        {1812, 1800, 1899, 1802},
        {1813, 1800, 1899, 1802},
        {1814, 1800, 1899, 1802},
        {1815, 1800, 1899, 1802},
        {1816, 1800, 1899, 1802},
        {1817, 1800, 1899, 1802},
        {1818, 1800, 1899, 1802},
        {1819, 1800, 1899, 1802},
        {1820, 1800, 1899, 1802},
        // CAN byte maps, loading: receive, then send.
        {2030, 2000, 2099, 2029},
        {2031, 2000, 2099, 2029},
        {2032, 2000, 2099, 2029},
        {2033, 2000, 2099, 2029},
        {2225, 2200, 2299, 2224},
        {2226, 2200, 2299, 2224},
        {2227, 2200, 2299, 2224},
        {2228, 2200, 2299, 2224},
    };
    const LangTable t;
    ASSERT_EQ(added_texts().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(added_texts()[i].index, c.index);
        EXPECT_EQ(t[c.index], added_texts()[i].text);
        int last_design = -1;
        for (const auto& design : builtin_texts())
            if (design.index >= c.block_first && design.index <= c.block_last)
                last_design = design.index;
        EXPECT_EQ(last_design, c.last_design_text) << c.index;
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
    const std::set<std::pair<std::string, int>> same_word = {{"Italiano", kTextNo}};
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
