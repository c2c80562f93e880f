// The help against the parsers: every form --help lists is taken as it stands, and nothing it
// does not list is taken. The forms are read from the help as the manual page and the
// completion read them, so all three stay true to the parsers.
#include "support/cli_ports.h"
#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace trelmar {
namespace {

using testing::CliPorts;
using testing::run_cli;
using testing::TempHome;

// NAME, A.B.C.D, KEY=VALUE...: what stands for a value the user gives.
bool is_placeholder(const std::string& w)
{
    return !w.starts_with("-") && std::none_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// One piece of a form: a word, an option with its value, or a bracketed (optional) group.
struct Part
{
    std::vector<std::string> words;
    bool optional = false;
};

struct Form
{
    std::string text;
    std::vector<Part> parts; // the command's name first
    std::string command() const { return parts[0].words[0]; }
    // The sub-command, when the form has one ("show" in "comm show"), else empty.
    std::string sub() const
    {
        if (parts.size() < 2 || parts[1].optional)
            return {};
        const std::string& w = parts[1].words[0];
        return w.starts_with("-") || is_placeholder(w) ? std::string() : w;
    }
    std::map<std::string, std::string> options() const // option → its value's placeholder
    {
        std::map<std::string, std::string> found;
        for (const auto& p : parts)
            if (p.words[0].starts_with("--"))
                found[p.words[0]] = p.words.size() > 1 ? p.words[1] : "";
        return found;
    }
};

std::vector<Part> parts_of(const std::string& text)
{
    std::vector<Part> parts;
    std::istringstream in(text);
    bool inside = false;
    for (std::string w; in >> w;) {
        const bool opens = w.starts_with("[");
        const bool closes = w.ends_with("]");
        const std::string bare = w.substr(opens ? 1 : 0, w.size() - (opens ? 1 : 0) - (closes ? 1 : 0));
        if (inside)
            parts.back().words.push_back(bare);
        else if (!parts.empty() && is_placeholder(bare) && !opens && parts.back().words[0].starts_with("--")
            && parts.back().words.size() == 1 && !parts.back().optional)
            parts.back().words.push_back(bare); // the value of "--ip A.B.C.D"
        else
            parts.push_back({{bare}, opens});
        inside = (inside || opens) && !closes;
    }
    return parts;
}

// Every form of the help: its two-space lines, a deeper-indented line joined to the one above,
// each alternative ("new NAME | list") a form of its own with the command's name in front.
std::vector<Form> listed_forms(const std::string& help)
{
    std::vector<std::string> lines;
    std::istringstream in(help);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("   ") && !lines.empty())
            lines.back() += " " + line.substr(line.find_first_not_of(' '));
        else if (line.starts_with("  ") && line != "  --help")
            lines.push_back(line.substr(2));
    }
    std::vector<Form> forms;
    for (const auto& line : lines) {
        const std::string name = line.substr(0, line.find(' '));
        std::string rest = line;
        for (size_t bar; (bar = rest.find(" | ")) != std::string::npos;) {
            forms.push_back({rest.substr(0, bar), parts_of(rest.substr(0, bar))});
            rest = name + " " + rest.substr(bar + 3);
        }
        forms.push_back({rest, parts_of(rest)});
    }
    return forms;
}

struct Outcome
{
    int status = -1;
    std::string out, err;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << "status " << o.status << ", out \"" << o.out << "\", err \"" << o.err << '"';
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The arguments in a program folder of their own holding the project Plant and English: "HOME"
// in them stands for the folder, and the folder for "HOME" in what was printed.
Outcome run(const std::vector<std::string>& args)
{
    TempHome home;
    CliPorts cli;
    cli.pinger.fallback = Pinger::Reply::Answered;
    if (cli.run(home.path(), {"project", "new", "Plant"}) != 0)
        ADD_FAILURE() << "no project: " << cli.err.str();
    std::filesystem::copy_file(std::filesystem::path(TRELMAR_SOURCE_DIR) / "LANGUAGE/English.lng",
        home / "LANGUAGE/English.lng");
    std::vector<std::string> in_home;
    for (const auto& a : args)
        in_home.push_back(replaced(a, "HOME", home.path().string()));
    Outcome o;
    o.status = cli.run(home.path(), in_home);
    o.out = replaced(cli.out.str(), home.path().string(), "HOME");
    o.err = replaced(cli.err.str(), home.path().string(), "HOME");
    return o;
}

// A value of the kind the placeholder names, one the command can act on; after prev.
std::string sample(const std::string& placeholder, const std::string& prev)
{
    if (placeholder == "NAME")
        return prev == "new"                   ? "Fresh"
            : prev == "use" || prev == "check" ? "English"
            : prev == "--section"              ? "Modbus_Read"
                                               : "Plant";
    static const std::map<std::string, std::string> values = {{"N", "1"}, {"ID", "1"}, {"KIND", "modbus"},
        {"FILE", "HOME/rows.csv"}, {"A.B.C.D", "10.0.0.5"}, {"ADDRESS", "10.0.0.5"}, {"SECONDS", "1"},
        {"LIST", "1,5-9"}, {"URL", "http://127.0.0.1:9/version"}, {"KEY=VALUE...", "EtherNetIP_IP4=21"},
        {"DIR", "HOME"}, {"1|2", "2"}, {"ENTRY", "20270104T000000Z-1"}, {"ADDR", "10.0.0.255"},
        {"PATH", "HOME/ttyUSB9"}};
    const auto it = values.find(placeholder);
    if (it == values.end()) {
        ADD_FAILURE() << "no sample value for " << placeholder;
        return placeholder;
    }
    return it->second;
}

std::vector<std::string> invocation(const Form& form, bool with_optional)
{
    std::vector<std::string> args;
    for (const auto& part : form.parts) {
        if (part.optional && !with_optional)
            continue;
        for (const auto& w : part.words) {
            const std::string prev = args.empty() ? "" : args.back();
            args.push_back(is_placeholder(w) ? sample(w, prev) : w.substr(0, w.find('|')));
        }
    }
    return args;
}

// Every refusal of a command line shows the usage; exit 2 alone may be a command's own answer
// (project diff: nothing to compare with).
bool refused_with_usage(const Outcome& o)
{
    return o.err.find("usage: trelmar-cli") != std::string::npos;
}

struct Help
{
    std::string text;
    std::vector<Form> forms;
    std::set<std::string> commands;
    std::map<std::string, std::string> options; // every option the help lists, with its value
    std::map<std::string, std::string> usage;   // each command's usage line, as it prints it
    std::map<std::string, int> usage_status;    // and the exit status it gives with it
};

const Help& help()
{
    static const Help h = [] {
        Help h;
        const auto r = run({"--help"});
        EXPECT_EQ(r.status, 0);
        h.text = r.out;
        h.forms = listed_forms(r.out);
        for (auto& form : h.forms) {
            h.commands.insert(form.command());
            for (const auto& [option, value] : form.options())
                h.options[option] = value;
        }
        for (const auto& name : h.commands) {
            const auto bare = run({name});
            h.usage[name] = bare.err;
            h.usage_status[name] = bare.status;
        }
        // Words the usage line gives once for all of a command's forms ("service COMMAND
        // --ip ADDRESS [--timeout SECONDS]") belong to each of them.
        for (auto& form : h.forms) {
            const std::string head = "usage: trelmar-cli " + form.command() + " COMMAND ";
            const std::string& usage = h.usage[form.command()];
            if (!usage.starts_with(head))
                continue;
            const auto own = form.options();
            for (auto& part : parts_of(usage.substr(head.size(), usage.find('\n') - head.size())))
                if (!own.count(part.words[0]))
                    form.parts.push_back(part);
        }
        return h;
    }();
    return h;
}

TEST(CliUsage, EveryFormTheHelpListsIsTaken)
{
    ASSERT_GT(help().forms.size(), 20u);
    for (const auto& form : help().forms)
        for (const bool with_optional : {false, true}) {
            const auto o = run(invocation(form, with_optional));
            EXPECT_FALSE(refused_with_usage(o)) << form.text << (with_optional ? " (all options)" : "") << ":\n"
                                                << o.err;
        }
}

// The help's words that are no placeholder, and a few it may one day list.
std::set<std::string> candidate_words(const Help& h)
{
    std::set<std::string> words = {"help", "run", "status", "delete", "add", "remove", "test"};
    for (const auto& form : h.forms)
        for (const auto& part : form.parts)
            for (const auto& w : part.words)
                if (!is_placeholder(w))
                    words.insert(w);
    return words;
}

TEST(CliUsage, NoCommandTheHelpDoesNotListIsTaken)
{
    const Help& h = help();
    for (const auto& w : candidate_words(h)) {
        const auto o = run({w});
        if (h.commands.count(w)) {
            EXPECT_EQ(o.err.find("unknown command"), std::string::npos) << w;
        } else if (w != "--help") {
            EXPECT_EQ(o, (Outcome{2, "", "unknown command: " + w + "\n" + h.text})) << w;
        }
    }
}

TEST(CliUsage, NoSubCommandTheHelpDoesNotListIsTaken)
{
    const Help& h = help();
    for (const auto& name : h.commands) {
        std::set<std::string> subs;
        for (const auto& form : h.forms)
            if (form.command() == name)
                subs.insert(form.sub());
        if (subs.count(""))
            continue; // its arguments follow its name
        for (const auto& w : candidate_words(h)) {
            if (subs.count(w))
                continue;
            EXPECT_EQ(run({name, w}), (Outcome{h.usage_status.at(name), "", h.usage.at(name)})) << name << " " << w;
        }
        // Another command's sub-command with the arguments it takes there.
        for (const auto& other : h.forms) {
            if (other.sub().empty() || subs.count(other.sub()))
                continue;
            for (const bool with_optional : {false, true}) {
                auto args = invocation(other, with_optional);
                args[0] = name;
                const auto o = run(args);
                EXPECT_EQ(o.status, h.usage_status.at(name)) << name << " " << other.text;
                EXPECT_TRUE(o.err.ends_with(h.usage.at(name))) << name << " " << other.text << ":\n" << o.err;
            }
        }
    }
}

TEST(CliUsage, NoOptionTheHelpDoesNotListForAFormIsTaken)
{
    const Help& h = help();
    for (const auto& form : h.forms) {
        const auto args = invocation(form, true);
        const Outcome plain = run(args);
        const auto own = form.options();
        for (const auto& [option, value] : h.options) {
            if (own.count(option))
                continue;
            auto more = args;
            more.push_back(option);
            if (!value.empty())
                more.push_back(sample(value, option));
            EXPECT_NE(run(more), plain) << form.text << " takes " << option << ", which its form does not list";
        }
    }
}

TEST(CliUsage, NoOrUnknownCommandIsStatusTwoWithTheUsage)
{
    TempHome home;
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"frobnicate"}}) {
        const auto r = run_cli(home.path(), args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("usage: trelmar-cli [--home DIR] COMMAND\n"), std::string::npos);
    }
}

} // namespace
} // namespace trelmar
