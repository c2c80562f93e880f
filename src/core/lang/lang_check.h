// A translator's check of one language file against the built-in English texts.
#pragma once

#include "core/lang/lang_file.h"

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

// Far above any real language file; a larger one is refused before it is read.
inline constexpr std::size_t kLangFileSizeMax = 16 * 1024 * 1024;

struct LangLineProblem
{
    std::size_t line = 0;
    LangLineFault fault = LangLineFault::NoText;
    std::optional<int> index;
    friend bool operator==(const LangLineProblem&, const LangLineProblem&) = default;
};

// An entry whose placeholders or accelerator keys are not English's: both sides, as listed by
// placeholders_of or accelerators_of.
struct LangTextProblem
{
    int index = 0;
    std::vector<std::string> english;
    std::vector<std::string> here;
    friend bool operator==(const LangTextProblem&, const LangTextProblem&) = default;
};

struct LangCheckReport
{
    bool read = false;
    std::string error; // why the file was not read
    LangEncoding encoding = LangEncoding::Ansi;
    std::vector<LangLineProblem> lines;        // in file order
    std::vector<int> missing;                  // English has a text, the file no entry
    std::vector<LangTextProblem> placeholders; // "%1" … "%9" not the same as English's
    std::vector<LangTextProblem> accelerators; // not as many "&" keys as English
    bool clean() const
    {
        return read && lines.empty() && missing.empty() && placeholders.empty() && accelerators.empty();
    }
};

// Reads only a plain file of at most kLangFileSizeMax bytes (never a link, folder or pipe).
LangCheckReport check_lang_file(const std::filesystem::path& file);

// The report as lines a translator reads, one finding each.
std::vector<std::string> describe_lang_check(const LangCheckReport& report);

// The placeholders of a text in order of their number ("%1", "%1", "%2"), and its accelerator
// keys ("&Y"; "&&" is a plain ampersand).
std::vector<std::string> placeholders_of(std::string_view text);
std::vector<std::string> accelerators_of(std::string_view text);

} // namespace trelmar
