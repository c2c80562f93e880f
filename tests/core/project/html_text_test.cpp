/*
 * Pins two escapers against tables of exact output: escape_html for text and attribute values,
 * css_string for whole quoted strings that go inside a style element.
 */
#include "core/project/html_text.h"

#include <gtest/gtest.h>

namespace trelmar {
namespace {

TEST(HtmlText, EscapesWhatCouldEndTextOrAnAttribute)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"Plant 1", "Plant 1"}, {"a<b>c", "a&lt;b&gt;c"}, {"R&D", "R&amp;D"}, {"&amp;", "&amp;amp;"},
        {"say \"hi\"", "say &quot;hi&quot;"}, {"it's", "it&#39;s"},
        {"</table><script>", "&lt;/table&gt;&lt;script&gt;"},
        {"Ger\u00e4t \u00b0C", "Ger\u00e4t \u00b0C"}, // UTF-8 passes unchanged
    };
    for (const auto& [text, html] : cases)
        EXPECT_EQ(escape_html(text), html) << text;
}

// A CSS hex escape runs on through hex digits, so the space after \22 ends it; without that space
// the b of a"b would be read as part of the code.
TEST(HtmlText, CssStringsKeepQuotesBackslashesAndTheStyleElementClosed)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"Page ", "\"Page \""},
        {"a\"b", "\"a\\22 b\""},
        {"back\\slash", "\"back\\5C slash\""},
        {"</style>", "\"\\3C /style>\""},
        {"two\nlines", "\"two\\A lines\""},
        {"Seite \u00fc", "\"Seite \u00fc\""},
    };
    for (const auto& [text, css] : cases)
        EXPECT_EQ(css_string(text), css) << text;
}

} // namespace
} // namespace trelmar
