// The files `cmake --install` puts in a prefix, installed once per test program, and shell runs.
#pragma once

#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace trelmar::testing {

struct ShellResult
{
    int status = -1;
    std::string out;
};

// Runs a command line with sh; its standard output, and the exit status.
inline ShellResult shell(const std::string& command)
{
    ShellResult r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline bool have_program(const std::string& name)
{
    return shell("command -v " + name + " >/dev/null 2>&1").status == 0;
}

// The prefix the build was installed into; empty when the install failed.
inline const std::filesystem::path& installed_prefix()
{
    static TempHome prefix;
    static const bool installed = shell(shell_quote(TRELMAR_CMAKE) + " --install " + shell_quote(TRELMAR_BINARY_DIR)
                                        + " --prefix " + shell_quote(prefix.path().string()) + " >/dev/null 2>&1")
                                      .status
        == 0;
    static const std::filesystem::path none;
    return installed ? prefix.path() : none;
}

// The text of a gzip-compressed file.
inline std::string gunzip(const std::filesystem::path& file)
{
    return shell("gzip -dc " + shell_quote(file.string()) + " 2>/dev/null").out;
}

} // namespace trelmar::testing
