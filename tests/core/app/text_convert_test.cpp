/*
 * Checks the conversions from text to numbers and the trimming of blanks. Three parsers of
 * different strictness are covered: plain decimal, decimal or hex with prefixes, and bare digits
 * in a given base with a limit. Refused text gives an empty optional, and the variants ending in
 * _or give the caller's fallback in its place.
 */
#include "core/app/text_convert.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace trelmar {
namespace {

// An empty value means the text must be refused. Shared by the two signed parsers; the test of
// bare digits needs a base and a wider type, so it has its own table.
struct Case
{
    std::string text;
    std::optional<int> value;
};

TEST(TextConvert, TrimTakesBlanksAndControlCharactersOffBothEnds)
{
    EXPECT_EQ(trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(trim(std::string("\x01x\x1f", 3)), "x");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim(""), "");
    // Where char is signed, 0xC2 is negative and would compare as less than a space, so a careless
    // comparison would cut this character apart.
    EXPECT_EQ(trim("\xc2\xb6x"), "\xc2\xb6x"); // bytes above the space stay
}

TEST(TextConvert, DecimalIsStrict)
{
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus is applied. One step beyond either end is refused, not clamped.
    const Case cases[] = {
        {"0", 0},
        {"7", 7},
        {"007", 7},
        {"-1", -1},
        {"255", 255},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", {}},
        {"-2147483649", {}},
        {"", {}},
        {"-", {}},
        {"+7", {}},
        {" 7", {}},
        {"7 ", {}},
        {"7a", {}},
        {"0x10", {}},
        {"$10", {}},
        {"1.5", {}},
        {"--1", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_decimal(c.text), c.value) << '"' << c.text << '"';
        // No case has -99 as its value, so getting it back can only mean the fallback.
        EXPECT_EQ(decimal_or(c.text, -99), c.value.value_or(-99)) << '"' << c.text << '"';
    }
}

TEST(TextConvert, DecimalOrHexTakesThePrefixesLeadingBlanksAndSign)
{
    // The sign comes before the prefix: -$10 is -16 and $-10 is refused. Leading zeros do not mean
    // octal, blanks are accepted only in front, and 0x80000000 is refused instead of turning
    // negative.
    const Case cases[] = {
        {"8192", 8192},
        {"0x2000", 0x2000},
        {"0X2000", 0x2000},
        {"x2000", 0x2000},
        {"X2000", 0x2000},
        {"$2000", 0x2000},
        {"$ff", 255},
        {"0x1FFFFFFF", 0x1FFFFFFF},
        {" -1", -1},
        {"  +5", 5},
        {"\t12", 12},
        {"-$10", -16},
        {"0010", 10},
        {"0", 0},
        {"0x7FFFFFFF", 0x7FFFFFFF},
        {"0x80000000", {}},
        {"0x", {}},
        {"$", {}},
        {"5 ", {}},
        {"", {}},
        {"  ", {}},
        {"0x2000h", {}},
        {"$-10", {}},
        {"1e3", {}},
        {"+-1", {}},
        {"0b101", {}},
        {"none", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_decimal_or_hex(c.text), c.value) << '"' << c.text << '"';
        // The fallback -1 is also the real value of one case; the line above tells the two apart.
        EXPECT_EQ(decimal_or_hex_or(c.text, -1), c.value.value_or(-1)) << '"' << c.text << '"';
    }
}

// Digits alone, capped: a number too long for any type says "too large", never wraps round.
TEST(TextConvert, DigitsAreReadUpToTheirLimit)
{
    // Held in 64 bits so that kLimit + 1, the answer for every number above the limit, is
    // 4294967296 and does not wrap to 0.
    constexpr std::uint64_t kLimit = 0xFFFFFFFF;
    const struct
    {
        const char* text;
        int base;
        std::optional<std::uint64_t> value;
    } cases[] = {
        {"0", 10, 0},
        {"4294967295", 10, kLimit},
        {"4294967296", 10, kLimit + 1},
        {"99999999999999999999999999", 10, kLimit + 1},
        {"80000201", 16, 0x80000201},
        {"FFffFFff", 16, kLimit},
        {"100000000", 16, kLimit + 1},
        {"1f", 10, {}},
        {"", 16, {}},
        {" 1", 10, {}},
        {"-1", 10, {}},
        {"12x", 16, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse_digits(c.text, c.base, kLimit), c.value) << '"' << c.text << "\" base " << c.base;
}

} // namespace
} // namespace trelmar
