// Language files: the reader's rules in every encoding.
#include "core/lang/lang_file.h"
#include "core/lang/lang_table.h"
#include "support/lang_changes.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace trelmar {
namespace {

using testing::changed_texts;
using testing::TempHome;

// encode() can write a text in each of these forms. A Bom variant differs from its plain form by
// the leading mark alone, and the tests below expect a file without one to be read as
// Windows-1252.
enum class Enc { Ansi, Utf8, Utf8Bom, Utf16LE, Utf16LEBom, Utf16BE, Utf16BEBom };

// Decodes without checking, so the text must be well-formed UTF-8: a sequence cut short at the end
// could index past the string. The malformed inputs further down are therefore written as raw
// bytes and do not pass through here.
std::u32string to_u32(const std::string& utf8)
{
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells how many continuation bytes follow, and the shifted mask keeps its
        // payload bits. For the euro sign, E2 82 AC, extra is 2 and E2 & 0F gives 2; adding six
        // bits at a time gives 0x82 and then 0x20AC.
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out += c;
        i += 1 + extra;
    }
    return out;
}

std::string cp1252_byte(char32_t c)
{
    static const std::map<char32_t, unsigned char> high = {{0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83},
        {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94},
        {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
        {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F}};
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return std::string(1, static_cast<char>(c));
    return std::string(1, static_cast<char>(high.at(c)));
}

// The same text as a file in the given encoding.
std::string encode(const std::string& utf8, Enc enc)
{
    std::string out;
    switch (enc) {
    case Enc::Ansi:
        for (char32_t c : to_u32(utf8))
            out += cp1252_byte(c);
        return out;
    case Enc::Utf8Bom:
        out = "\xEF\xBB\xBF";
        // The mark is already in out, and the UTF-8 case appends the text to it; for plain UTF-8
        // out is still empty there.
        [[fallthrough]];
    case Enc::Utf8:
        return out + utf8;
    case Enc::Utf16LEBom:
    case Enc::Utf16LE:
    case Enc::Utf16BEBom:
    case Enc::Utf16BE: {
        const bool le = enc == Enc::Utf16LE || enc == Enc::Utf16LEBom;
        auto put = [&](char16_t u) {
            const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            out += le ? lo : hi;
            out += le ? hi : lo;
        };
        // The mark goes through put() like any other code unit, so it comes out as FF FE in little
        // endian and as FE FF in big endian.
        if (enc == Enc::Utf16LEBom || enc == Enc::Utf16BEBom)
            put(0xFEFF);
        for (char32_t c : to_u32(utf8)) {
            // Characters above FFFF take two code units, ten bits in each. U+1F600 less 0x10000 is
            // 0xF600, which gives D800 + 3D = D83D and DC00 + 200 = DE00.
            if (c >= 0x10000) {
                put(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                put(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                put(static_cast<char16_t>(c));
            }
        }
        return out;
    }
    }
    return out;
}

const char* enc_name(Enc e)
{
    switch (e) {
    case Enc::Ansi:
        return "ANSI";
    case Enc::Utf8:
        return "UTF-8";
    case Enc::Utf8Bom:
        return "UTF-8+BOM";
    case Enc::Utf16LE:
        return "UTF-16LE";
    case Enc::Utf16LEBom:
        return "UTF-16LE+BOM";
    case Enc::Utf16BE:
        return "UTF-16BE";
    case Enc::Utf16BEBom:
        return "UTF-16BE+BOM";
    }
    return "?";
}

struct Trap
{
    const char* what;
    std::string file;                    // UTF-8 text, lines joined by "\n"
    std::map<int, std::string> expected; // exactly the slots that must change
};

const std::vector<Trap>& traps()
{
    static const std::vector<Trap> cases = {
        {"plain entry", "STR18 = Fehler", {{18, "Fehler"}}},
        {"last index applied", "STR2499 = last", {{2499, "last"}}},
        {"index at the bound ignored", "STR2500 = beyond", {}},
        {"negative index ignored", "STR-1 = neg", {}},
        {"huge index ignored", "STR99999999999999999999 = big", {}},
        {"digit against = is lost", "STR12= x", {{1, "x"}}},
        {"one digit against = is no index", "STR5=x", {}},
        {"separator dropped whatever it is", "STR18x= sep", {{18, "sep"}}},
        {"non-ASCII separator is one character", "STR18\u00e9= sep", {{18, "sep"}}},
        {"leading zeros and blanks", "STR 0018  = zeros", {{18, "zeros"}}},
        {"blank inside the index", "STR1 8 = x", {}},
        {"signed index is no decimal number", "STR+18 = plus", {}},
        {"index not a number", "STRx18 = word", {}},
        {"no equals sign", "STR18 text", {}},
        {"empty text keeps the entry", "STR18 =    ", {}},
        {"remark only keeps the entry", "STR18 =  /#/ just a remark", {}},
        {"remark and blanks before it removed", "STR18 = Text   /#/ remark", {{18, "Text"}}},
        {"further = belong to the text", "STR18 = a = b", {{18, "a = b"}}},
        {"line trimmed of blanks and controls", " \t STR18 = trimmed \t ", {{18, "trimmed"}}},
        {"between pilcrows spaces survive", "STR305 = \u00b6 / \u00b6", {{305, " / "}}},
        {"text ends before the second pilcrow", "STR9 = \u00b6Keine Konfiguration \u00b6 ignored",
            {{9, "Keine Konfiguration "}}},
        {"one pilcrow cuts the text", "STR18 = abc\u00b6def", {{18, "abc"}}},
        {"pilcrow after the remark cut", "STR18 = \u00b6 x /#/ y\u00b6", {{18, " x"}}},
        {"lower-case prefix ignored", "str18 = lower", {}},
        {"header, blank and remark lines ignored", "[Deutsch]\n\n/#/ STR18 = no\n; STR18 = no", {}},
        {"later line wins", "STR18 = first\nSTR18 = second", {{18, "second"}}},
        {"non-ASCII text", "STR18 = Gr\u00f6\u00dfe \u201a\u00e0\u2018 \u20ac \u0178",
            {{18, "Gr\u00f6\u00dfe \u201a\u00e0\u2018 \u20ac \u0178"}}},
    };
    return cases;
}

TEST(LoadLangFile, TrapsInEveryEncodingWithABom)
{
    TempHome home;
    // Ansi stands among the marked encodings because it is the form the reader assumes when there
    // is no mark.
    for (const Enc enc : {Enc::Ansi, Enc::Utf8Bom, Enc::Utf16LEBom, Enc::Utf16BEBom}) {
        for (const auto& trap : traps()) {
            for (const char* eol : {"\n", "\r", "\r\n"}) {
                std::string text;
                // Line ends are replaced before encoding, so that in UTF-16 they become two-byte
                // units like the rest of the text.
                for (char c : trap.file)
                    text += c == '\n' ? std::string(eol) : std::string(1, c);
                home.write("L.lng", encode(text + eol, enc));
                // A new table for each file keeps a change made by one case from showing up in the
                // next.
                LangTable t;
                ASSERT_TRUE(Load_Lang_File(t, home / "L.lng"));
                EXPECT_EQ(t.size(), 2500);
                // Comparing the whole map also catches a slot that changed though the case does
                // not name it.
                EXPECT_EQ(changed_texts(t), trap.expected) << enc_name(enc) << ": " << trap.what;
            }
        }
    }
}

TEST(LoadLangFile, WithoutABomTheFileIsWindows1252)
{
    TempHome home;
    // The two special characters show which decoding was used: in UTF-8 the sharp s is C3 9F,
    // which the code page reads as the two characters U+00C3 and U+0178, and the three bytes of
    // the euro sign become three characters.
    const std::string line = "STR18 = Stra\u00dfe \u20ac\r\nSTR19 = plain";
    const struct
    {
        Enc enc;
        // nullopt stands for a slot that must keep its built-in text; value_or() below puts that
        // text in.
        std::optional<std::string> t18, t19;
    } cases[] = {
        {Enc::Ansi, "Stra\u00dfe \u20ac", "plain"},
        // UTF-8 bytes read one by one through the code page.
        {Enc::Utf8, "Stra\u00c3\u0178e \u00e2\u201a\u00ac", "plain"},
        // Every other byte is a NUL: no line begins with the prefix.
        {Enc::Utf16LE, std::nullopt, std::nullopt},
        {Enc::Utf16BE, std::nullopt, std::nullopt},
    };
    const LangTable builtin;
    for (const auto& c : cases) {
        home.write("L.lng", encode(line, c.enc));
        LangTable t;
        Load_Lang_File(t, home / "L.lng");
        EXPECT_EQ(t.size(), 2500);
        EXPECT_EQ(t[18], c.t18.value_or(builtin[18])) << enc_name(c.enc);
        EXPECT_EQ(t[19], c.t19.value_or(builtin[19])) << enc_name(c.enc);
    }
}

TEST(LoadLangFile, BadLinesAreSkippedAndTheRestApplied)
{
    TempHome home;
    const std::string le_bom = "\xFF\xFE";
    // The eight characters of "STR20 = " come on top of kLangLineLimit, so the line is over the
    // limit whatever value the constant has.
    const std::string long_line = "STR20 = " + std::string(kLangLineLimit, 'x');
    // Each case spoils the line for slot 19 and keeps good lines for 18 and 20, so the checks show
    // that one line is lost and reading goes on after it. The lone surrogate is built with an
    // explicit length because its first byte is NUL, which would end a plain literal.
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"invalid UTF-8 byte", "\xEF\xBB\xBFSTR18 = ok\nSTR19 = bad \xFF\nSTR20 = ok"},
        {"overlong UTF-8 form", "\xEF\xBB\xBFSTR18 = ok\nSTR19 = \xC0\xAF\nSTR20 = ok"},
        {"UTF-8 surrogate", "\xEF\xBB\xBFSTR18 = ok\nSTR19 = \xED\xA0\x80\nSTR20 = ok"},
        {"truncated UTF-8 sequence", "\xEF\xBB\xBFSTR18 = ok\nSTR19 = \xE2\x82\nSTR20 = ok"},
        {"undefined code page byte", "STR18 = ok\nSTR19 = \x81\nSTR20 = ok"},
        {"lone UTF-16 surrogate",
            le_bom + encode("STR18 = ok\nSTR19 = ", Enc::Utf16LE) + std::string("\x00\xD8", 2)
                + encode("\nSTR20 = ok", Enc::Utf16LE)},
        {"absurdly long line", "STR18 = ok\n" + long_line + "\nSTR19 = " + long_line + "\r\nSTR20 = ok"},
        {"odd last byte of UTF-16", le_bom + encode("STR18 = ok\nSTR20 = ok\nSTR19 = bad", Enc::Utf16LE) + "X"},
    };
    const LangTable builtin;
    for (const auto& c : cases) {
        home.write("L.lng", c.bytes);
        LangTable t;
        // A bad line does not make the load fail; the result stays true although slot 19 was not
        // set.
        EXPECT_TRUE(Load_Lang_File(t, home / "L.lng")) << c.what;
        EXPECT_EQ(t.size(), 2500) << c.what;
        EXPECT_EQ(t[18], "ok") << c.what;
        EXPECT_EQ(t[19], builtin[19]) << c.what;
        EXPECT_EQ(t[20], "ok") << c.what;
    }
}

TEST(LoadLangFile, TheLocaleLineNamesTheToolkitsLanguage)
{
    TempHome home;
    const struct
    {
        const char* lines;
        const char* locale;
    } cases[] = {
        {"; remark\nLOCALE = it\n", "it"},
        {"  LOCALE=de_CH  \r\n", "de_CH"},
        {"LOCALE = fil", "fil"},
        {"LOCALE = it\nLOCALE = de", "de"},
        {"LOCALE = it\nLOCALE = German", "it"},
        {"LOCALE = de-CH", ""},
        {"LOCALE = de_ch", ""},
        {"LOCALE = ../../etc/x", ""},
        {"LOCALE =", ""},
        {"locale = it", ""},
        {"; LOCALE = it", ""},
        {"LOCALE it", ""},
    };
    for (const auto& c : cases) {
        home.write("L.lng", c.lines);
        LangTable t;
        t.set_locale("xx");
        t.Init_Lang_Table();
        Load_Lang_File(t, home / "L.lng");
        EXPECT_EQ(t.locale(), c.locale) << c.lines;
        // It names a language; no text changes with it.
        EXPECT_TRUE(changed_texts(t).empty()) << c.lines;
    }
}

TEST(LoadLangFile, EmptyOrMissingFilesChangeNothing)
{
    TempHome home;
    // Nothing at all, a mark with no text after it, half a UTF-16 mark and bare line ends: each
    // counts as a file that loads but holds no entry.
    for (const std::string& bytes : {std::string(), std::string("\xEF\xBB\xBF"), std::string("\xFF\xFE"),
             std::string("\xFE"), std::string("\n\r\n\r")}) {
        home.write("L.lng", bytes);
        LangTable t;
        EXPECT_TRUE(Load_Lang_File(t, home / "L.lng"));
        EXPECT_TRUE(changed_texts(t).empty());
    }
    LangTable t;
    EXPECT_FALSE(Load_Lang_File(t, home / "missing.lng"));
    // What loading a folder returns is left open here; the table just has to stay unchanged.
    Load_Lang_File(t, home.path());
    EXPECT_TRUE(changed_texts(t).empty());
}

} // namespace
} // namespace trelmar
