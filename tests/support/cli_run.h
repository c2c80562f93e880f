// Runs trelmar-cli as a script would and captures what it printed.
#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace trelmar::testing {

// Builds one quoted command line, runs it through the shell with popen and gathers what comes of
// it in a CliResult. Standard output comes over the popen pipe, standard error by way of a
// temporary file that is read and removed once the process has ended.
struct CliResult
{
    int status = -1;
    std::string out;
    std::string err;
};

// Within single quotes the shell takes every character as it is but the quote itself, so that one
// closes the string, adds \' and opens it again: it's becomes 'it'\''s'.
inline std::string shell_quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// Runs TRELMAR_CLI --home home args...; standard input is empty.
inline CliResult run_cli(const std::filesystem::path& home, const std::vector<std::string>& args)
{
    std::random_device rd;
    const auto err_file = std::filesystem::temp_directory_path() / ("trelmar-cli-err-" + std::to_string(rd()));
    std::string cmd = shell_quote(TRELMAR_CLI) + " --home " + shell_quote(home.string());
    for (const auto& a : args)
        cmd += " " + shell_quote(a);
    cmd += " </dev/null 2>" + shell_quote(err_file.string());
    CliResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int raw = pclose(p);
    // Only a normal exit has a status to take; other endings give -1, as a failed popen does.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(err_file, std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::error_code ec;
    std::filesystem::remove(err_file, ec);
    return r;
}

inline CliResult run_cli(const std::filesystem::path& home, std::initializer_list<std::string> args)
{
    return run_cli(home, std::vector<std::string>(args));
}

} // namespace trelmar::testing
