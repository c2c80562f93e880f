// The files `cmake --install` puts in a prefix, installed once per test program, and shell runs.
#pragma once

#include "support/cli_run.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace trelmar::testing {

inline bool have_program(const std::string& name)
{
    return run_shell("command -v " + name + " >/dev/null 2>&1").status == 0;
}

// The prefix the build was installed into; empty when the install failed.
inline const std::filesystem::path& installed_prefix()
{
    static TempHome prefix;
    static const bool installed = run_shell(shell_quote(TRELMAR_CMAKE) + " --install " + shell_quote(TRELMAR_BINARY_DIR)
                                      + " --prefix " + shell_quote(prefix.path().string()) + " >/dev/null 2>&1")
                                      .status
        == 0;
    static const std::filesystem::path none;
    return installed ? prefix.path() : none;
}

// The text of a gzip-compressed file.
inline std::string gunzip(const std::filesystem::path& file)
{
    return run_shell("gzip -dc " + shell_quote(file.string()) + " 2>/dev/null").out;
}

} // namespace trelmar::testing
