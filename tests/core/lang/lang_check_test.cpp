// The translator's check: lines the reader does not take, missing entries, and entries whose
// placeholders or accelerator keys are not English's.
#include "core/lang/lang_check.h"
#include "core/lang/lang_table.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace trelmar {
namespace {

using testing::TempHome;

// Every text English has, as a file entry; the cases change or add lines to it.
std::string complete_file()
{
    const LangTable english;
    std::string file = "\xEF\xBB\xBF; header\r\n";
    for (int i = 0; i < LangTable::Capacity; ++i)
        if (english[i] != " ")
            file += "STR" + std::to_string(i) + " = \xC2\xB6" + english[i] + "\xC2\xB6\r\n";
    return file;
}

LangCheckReport check(const TempHome& home, const std::string& bytes)
{
    home.write("L.lng", bytes);
    return check_lang_file(home / "L.lng");
}

TEST(LangCheck, ACompleteFileIsClean)
{
    TempHome home;
    const auto report = check(home, complete_file());
    EXPECT_TRUE(report.read) << report.error;
    EXPECT_TRUE(report.clean());
    EXPECT_TRUE(describe_lang_check(report).empty());
}

TEST(LangCheck, LinesTheReaderDoesNotTakeAreNamedWithTheirNumber)
{
    TempHome home;
    using F = LangLineFault;
    const struct
    {
        std::string line;
        LangLineProblem expected; // line 2: the header is line 1
        const char* says;
    } cases[] = {
        {"STR18 Fehler", {2, F::NoEquals, std::nullopt}, "no \"=\""},
        {"STRx = Fehler", {2, F::NoIndex, std::nullopt}, "no index number"},
        {"STR = Fehler", {2, F::NoIndex, std::nullopt}, "no index number"},
        {"STR2500 = Fehler", {2, F::OutOfRange, 2500}, "index 2500 is outside 0 to 2499"},
        {"STR18 =", {2, F::NoText, 18}, "no text"},
        {"STR18 = /#/ a remark", {2, F::NoText, 18}, "no text"},
        {"STR18= Fehler", {2, F::LostDigit, 1}, "goes to index 1"},
        {"str18 = Fehler", {2, F::LowerCase, std::nullopt}, "small letters"},
        {"LOCALE = Deutsch", {2, F::BadLocale, std::nullopt}, "does not name a locale"},
        {"STR18 = Fehler \xFF", {2, F::Undecodable, std::nullopt}, "not valid UTF-8"},
        {"STR18 = " + std::string(kLangLineLimit, 'x'), {2, F::TooLong, std::nullopt}, "longer than 65536"},
    };
    const std::string file = complete_file();
    const auto after_header = file.find("\r\n") + 2;
    for (const auto& c : cases) {
        const auto report = check(home, file.substr(0, after_header) + c.line + "\r\n" + file.substr(after_header));
        ASSERT_EQ(report.lines.size(), 1u) << c.line.substr(0, 40);
        EXPECT_EQ(report.lines[0], c.expected) << c.line.substr(0, 40);
        EXPECT_TRUE(report.missing.empty());
        const auto text = describe_lang_check(report);
        ASSERT_EQ(text.size(), 1u);
        EXPECT_TRUE(text[0].starts_with("line 2: ")) << text[0];
        EXPECT_NE(text[0].find(c.says), std::string::npos) << text[0];
        EXPECT_FALSE(report.clean());
    }
    // Remarks, blank lines and lines of other words are the format's own, not faults.
    const auto others = check(home,
        file.substr(0, after_header) + "; remark\r\n\r\nStraße 1\r\n" + file.substr(after_header));
    EXPECT_TRUE(others.clean()) << describe_lang_check(others).front();
}

TEST(LangCheck, EntriesMissingWhereEnglishHasAText)
{
    TempHome home;
    // Dropping the lines of 18 and 306, which is blanks between pilcrows.
    std::string file = complete_file();
    for (const std::string drop : {"STR18 = ", "STR306 = "}) {
        const auto at = file.find("\r\n" + drop) + 2;
        file.erase(at, file.find("\r\n", at) + 2 - at);
    }
    auto report = check(home, file);
    EXPECT_EQ(report.missing, (std::vector<int>{18, 306}));
    const auto text = describe_lang_check(report);
    EXPECT_NE(std::find(text.begin(), text.end(), "STR18: no entry; English: \"Error! Project not Valid\""),
        text.end());
    EXPECT_NE(std::find(text.begin(), text.end(), "STR306: no entry; English: \" / \""), text.end());

    // A line that loses its last digit fills the slot it lands on, not the one meant.
    report = check(home, file + "STR18= x\r\n");
    EXPECT_EQ(report.missing, (std::vector<int>{18, 306}));
    EXPECT_EQ(report.lines.size(), 1u);

    // An entry only for a slot English leaves blank is no translation of anything.
    report = check(home, "STR2499 = x\r\n");
    const LangTable english;
    std::vector<int> every;
    for (int i = 0; i < LangTable::Capacity; ++i)
        if (english[i] != " ")
            every.push_back(i);
    EXPECT_EQ(report.missing, every);
}

TEST(LangCheck, PlaceholdersAndAcceleratorKeysMustBeEnglishs)
{
    TempHome home;
    // 61 is "Running %1 … %2 s", 68 "&Yes", 18 has neither.
    const struct
    {
        std::string line;
        std::vector<LangTextProblem> placeholders;
        std::vector<LangTextProblem> accelerators;
    } cases[] = {
        {"STR61 = %2 s: %1 läuft", {}, {}},
        {"STR61 = %1 läuft", {{61, {"%1", "%2"}, {"%1"}}}, {}},
        {"STR61 = %1 läuft %1 s", {{61, {"%1", "%2"}, {"%1", "%1"}}}, {}},
        {"STR61 = %1 läuft %3 s", {{61, {"%1", "%2"}, {"%1", "%3"}}}, {}},
        {"STR18 = Fehler %1", {{18, {}, {"%1"}}}, {}},
        {"STR68 = &Ja", {}, {}},
        {"STR68 = Ja", {}, {{68, {"&Y"}, {}}}},
        {"STR68 = J&a && N&ein", {}, {{68, {"&Y"}, {"&a", "&e"}}}},
        {"STR68 = Ja && Amen", {}, {{68, {"&Y"}, {}}}},
        // A key that is a letter of more than one byte is named whole.
        {"STR68 = &Ülk && &Öz", {}, {{68, {"&Y"}, {"&Ü", "&Ö"}}}},
    };
    for (const auto& c : cases) {
        const auto report = check(home, complete_file() + c.line + "\r\n");
        EXPECT_TRUE(report.lines.empty()) << c.line;
        EXPECT_EQ(report.placeholders, c.placeholders) << c.line;
        EXPECT_EQ(report.accelerators, c.accelerators) << c.line;
        EXPECT_EQ(report.clean(), c.placeholders.empty() && c.accelerators.empty()) << c.line;
    }
    const auto text = describe_lang_check(check(home, complete_file() + "STR61 = %1 läuft\r\nSTR68 = Ja\r\n"));
    EXPECT_EQ(text,
        (std::vector<std::string>{"STR61: placeholders %1, English has %1 %2",
            "STR68: accelerator keys none, English has &Y"}));
}

TEST(LangCheck, OnlyAPlainFileIsRead)
{
    TempHome home;
    home.write("real.lng", complete_file());
    std::filesystem::create_symlink(home / "real.lng", home / "link.lng");
    std::filesystem::create_directories(home / "folder.lng");
    for (const char* name : {"link.lng", "folder.lng", "missing.lng"}) {
        const auto report = check_lang_file(home / name);
        EXPECT_FALSE(report.read) << name;
        EXPECT_FALSE(report.clean()) << name;
        EXPECT_NE(report.error.find(name), std::string::npos) << report.error;
        EXPECT_EQ(describe_lang_check(report), std::vector<std::string>{report.error});
    }
}

} // namespace
} // namespace trelmar
