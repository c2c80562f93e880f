#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <sstream>

namespace trelmar {
namespace {

using testing::run_cli;
using testing::TempHome;

// The usage line of a command, from --help.
std::string usage_line(const std::string& help, const std::string& command)
{
    std::istringstream in(help);
    std::string line, found;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "  " + command || line.rfind("  " + command + " ", 0) == 0) {
            found = line;
            inside = true;
        } else if (inside && line.rfind("         ", 0) == 0) {
            found += line; // a continued line
        } else {
            inside = false;
        }
    }
    return found;
}

TEST(CliUsage, HelpNamesEveryOptionOfEveryCommand)
{
    TempHome home;
    const auto r = run_cli(home.path(), {"--help"});
    ASSERT_EQ(r.status, 0);
    const std::vector<std::pair<std::string, std::vector<std::string>>> commands = {
        {"project", {"new NAME", "list", "open NAME", "show"}},
        {"lang", {"show N", "list", "use NAME", "check NAME"}},
        {"settings", {"show"}},
        {"comm show", {"--project NAME"}},
        {"comm set", {"--project NAME", "KEY=VALUE..."}},
        {"image", {"build", "--project NAME"}},
        {"job", {"write", "--ip A.B.C.D", "--firmware", "--read-firmware", "--config", "--read-config",
                    "--project NAME"}},
        {"ping", {"ADDRESS"}},
        {"update", {"--ip A.B.C.D", "--firmware", "--read-firmware", "--config", "--read-config", "--project NAME",
                       "--limit SECONDS"}},
        {"version", {"check", "--url URL"}},
        {"service read-status", {"--ip ADDRESS", "--timeout SECONDS"}},
        {"service write-status", {"--ip ADDRESS", "--disable LIST"}},
        {"service read-errors", {"--ip ADDRESS", "--timeout SECONDS"}},
        {"service read-mode", {"--ip ADDRESS", "--timeout SECONDS"}},
        {"service write-mode", {"on|off", "--ip ADDRESS"}},
        {"service slave", {"ID enable|disable", "--ip ADDRESS"}},
        {"service poll", {"N enable|disable", "--ip ADDRESS"}},
        {"table kinds", {}},
        {"table show", {"KIND", "--project NAME", "--section NAME"}},
        {"table check", {"KIND", "--project NAME"}},
        {"table export", {"KIND", "--project NAME", "--section NAME", "--csv FILE"}},
        {"table import", {"KIND FILE", "--project NAME", "--section NAME"}},
        {"eds", {"write", "FILE", "--project NAME"}},
        {"gsd", {"write FILE", "--project NAME"}},
        {"check", {"--project NAME", "--json"}},
        {"report", {"--project NAME", "--html FILE", "--pdf FILE"}},
    };
    for (const auto& [command, options] : commands) {
        const std::string line = usage_line(r.out, command);
        ASSERT_FALSE(line.empty()) << command << " missing from:\n" << r.out;
        for (const auto& option : options)
            EXPECT_NE(line.find(option), std::string::npos) << command << ": " << option << " in " << line;
    }
    EXPECT_NE(r.out.find("--home DIR"), std::string::npos);
}

TEST(CliUsage, NoOrUnknownCommandIsStatusTwoWithTheUsage)
{
    TempHome home;
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"frobnicate"}}) {
        const auto r = run_cli(home.path(), args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("usage: trelmar-cli"), std::string::npos);
    }
}

} // namespace
} // namespace trelmar
