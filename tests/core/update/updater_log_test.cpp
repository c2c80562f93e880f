/*
 * Runs read_log_tail on real files in a temporary home, checking both the lines it hands back and
 * the paths it turns down. The first test walks a table that pairs a log's bytes with the lines
 * expected from a tail of ten. The second uses one path throughout: first with nothing there, then
 * with a link, a pipe and a folder in turn, clearing the path between them, and compares result
 * code and error text.
 */
#include "core/update/updater_log.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace trelmar {
namespace {

using Lines = std::vector<std::string>;

std::string numbered_lines(int from, int to)
{
    std::string s;
    for (int i = from; i <= to; ++i)
        s += "step " + std::to_string(i) + "\n";
    return s;
}

// Gives the steps of numbered_lines already split and without line ends, so a range can stand for
// the expected tail: of numbered_lines(1, 25), ten lines leave numbered(16, 25).
Lines numbered(int from, int to)
{
    Lines lines;
    for (int i = from; i <= to; ++i)
        lines.push_back("step " + std::to_string(i));
    return lines;
}

std::string repeat(const std::string& s, int times)
{
    std::string r;
    for (int i = 0; i < times; ++i)
        r += s;
    return r;
}

struct TailCase
{
    const char* name;
    std::string log;
    Lines shown;
};

TEST(UpdaterLogTail, ShowsTheLastLinesAsTheyCanBeShown)
{
    const TailCase cases[] = {
        {"a few lines", "erasing\nwriting\n", {"erasing", "writing"}},
        {"no line end at the end", "erasing\nwriting", {"erasing", "writing"}},
        {"only the last ten", numbered_lines(1, 25), numbered(16, 25)},
        {"blank and white lines left out", "a\n\n   \n\t\nb\n\n\n", {"a", "b"}},
        {"line ends of either kind", "a\r\nb\r\n", {"a", "b"}},
        {"a progress line shows its last state", "writing 10%\rwriting 55%\rwriting 100%\r\ndone\n",
            {"writing 100%", "done"}},
        {"not UTF-8", "caf\xe9 \xff\xfe ok\n", {"caf\uFFFD \uFFFD\uFFFD ok"}},
        {"UTF-8 kept", "Gerät gefunden – 100 %\n", {"Gerät gefunden – 100 %"}},
        {"colours and controls dropped, tabs become blanks",
            "\x1b[31merror\x1b[0m:\tdevice \x07refused\x1b\n\x08\x7f\xc2\x85x\n", {"error: device refused", "x"}},
        {"trailing blanks trimmed", "done   \n", {"done"}},
        {"a long line is cut", repeat("ab", 150) + "\n", {repeat("ab", 100) + "\u2026"}},
        {"exactly as long as shown", repeat("a", 200) + "\n", {repeat("a", 200)}},
        // 1.2 MB: only its end is read, and the line the read began in is left out.
        {"a huge log", numbered_lines(1, 100000), numbered(99991, 100000)},
        {"a huge log of one line, cut inside a character", repeat("\u20ac", 10000), {repeat("\u20ac", 200) + "\u2026"}},
        {"empty", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempHome home;
        home.write("Ethernet_Update.log", c.log);
        // Both outputs start with leftovers, so a call that appends to the list, or leaves the old
        // error standing after a good read, fails here. The empty log relies on this too: its list
        // must end up empty.
        Lines lines{"stale"};
        std::string error = "stale";
        EXPECT_EQ(read_log_tail(home / "Ethernet_Update.log", 10, lines, error), LogTailRead::Read);
        EXPECT_EQ(lines, c.shown);
        EXPECT_EQ(error, "");
    }
}

TEST(UpdaterLogTail, RefusesWhatIsNoPlainFileWithoutReadingIt)
{
    testing::TempHome home;
    home.write("elsewhere.txt", "secret\n");
    const auto log = home / "Ethernet_Update.log";
    Lines lines;
    std::string error;
    EXPECT_EQ(read_log_tail(log, 10, lines, error), LogTailRead::Missing);

    // The target exists and holds a line, so following the link would give Read and one line.
    // Refused with an empty list shows that the link itself was judged.
    std::filesystem::create_symlink(home / "elsewhere.txt", log);
    EXPECT_EQ(read_log_tail(log, 10, lines, error), LogTailRead::Refused);
    EXPECT_EQ(error, log.string() + ": is a link, not a file");
    EXPECT_TRUE(lines.empty());
    std::filesystem::remove(log);

    // Nobody writes into it: a read would wait for ever.
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    EXPECT_EQ(read_log_tail(log, 10, lines, error), LogTailRead::Refused);
    EXPECT_EQ(error, log.string() + ": is a pipe, not a file");
    std::filesystem::remove(log);

    std::filesystem::create_directory(log);
    EXPECT_EQ(read_log_tail(log, 10, lines, error), LogTailRead::Refused);
    EXPECT_EQ(error, log.string() + ": is a folder, not a file");
}

} // namespace
} // namespace trelmar
