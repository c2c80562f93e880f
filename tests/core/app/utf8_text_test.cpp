#include "core/app/utf8_text.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

TEST(Utf8Text, ValidUtf8)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true}, {"Plant1", true}, {"Caf\u00e9 \u6728 \U0001F600", true},
        {"\xed\x9f\xbf", true},           // U+D7FF, just below the surrogates
        {"\xf4\x8f\xbf\xbf", true},       // U+10FFFF
        {"\xff", false}, {"\x80", false}, // continuation without a lead
        {"caf\xc3", false},               // cut off
        {"\xc3(", false},                 // lead without its continuation
        {"\xc0\xaf", false},              // overlong '/'
        {"\xe0\x80\xaf", false},          // overlong '/' in three bytes
        {"\xed\xa0\x80", false},          // a surrogate
        {"\xf4\x90\x80\x80", false},      // above U+10FFFF
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(is_valid_utf8(text), valid) << ::testing::PrintToString(text);
}

// The listing escapes everything; a message keeps backslashes (paths), the terminal's text also
// its line breaks and tabs (a CSV holds them).
TEST(Utf8Text, EscapesWhatCouldBreakALineOrReachTheTerminal)
{
    struct Case
    {
        std::string text, listing, message, terminal;
    } cases[] = {
        {"Plant1", "Plant1", "Plant1", "Plant1"},
        {"Caf\u00e9 \u6728", "Caf\u00e9 \u6728", "Caf\u00e9 \u6728", "Caf\u00e9 \u6728"},
        {"two\nlines", "two\\nlines", "two\\nlines", "two\nlines"},
        {"cr\r", "cr\\r", "cr\\r", "cr\\r"},
        {"tab\t", "tab\\t", "tab\\t", "tab\t"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07", "\\x1b[2J\\x1b]0;title\\x07",
            "\\x1b[2J\\x1b]0;title\\x07"},
        {std::string("nul\0x", 5), "nul\\x00x", "nul\\x00x", "nul\\x00x"},
        {"del\x7f", "del\\x7f", "del\\x7f", "del\\x7f"},
        {"csi\xc2\x9b"
         "2J",
            "csi\\u009b2J", "csi\\u009b2J", "csi\\u009b2J"},
        {"nel\xc2\x85", "nel\\u0085", "nel\\u0085", "nel\\u0085"},
        {"C:\\Trelmar\\x.csv", "C:\\\\Trelmar\\\\x.csv", "C:\\Trelmar\\x.csv", "C:\\Trelmar\\x.csv"},
        {"bad\xff", "bad\\xff", "bad\\xff", "bad\\xff"},
        {"cut\xc3", "cut\\xc3", "cut\\xc3", "cut\\xc3"},
        {"lone \xed\xa0\x80", "lone \\xed\\xa0\\x80", "lone \\xed\\xa0\\x80", "lone \\xed\\xa0\\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        EXPECT_EQ(escape_for_listing(c.text), c.listing);
        EXPECT_EQ(escape_for_message(c.text), c.message);
        EXPECT_EQ(escape_for_terminal(c.text), c.terminal);
    }
}

} // namespace
} // namespace trelmar
