// What changed between two project folders: the communication settings key by key, each table
// document row by row, read as the editors read them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;

struct ProjectDiff
{
    // A document's name (and, for a document of two tables, its section in brackets), then its
    // changes indented by two blanks: "KEY: old -> new", rows added, removed and changed.
    std::vector<std::string> lines;

    bool differs() const { return !lines.empty(); }
};

// A missing document counts as an empty one: the defaults, or no rows. Rows compare by
// position, as the editors number them; texts 1752-1754.
ProjectDiff diff_projects(const std::filesystem::path& old_dir, const std::filesystem::path& new_dir,
    const LangTable& lang);

} // namespace trelmar
