// Where Exe_Dir is: beside the program for a portable copy, per user for an installed one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace trelmar {

struct HomeChoice
{
    std::filesystem::path exe_dir;
    bool per_user = false;
};

// Where an installed copy keeps its shipped language files: share/trelmar/LANGUAGE beside bin.
std::filesystem::path shipped_language_dir(const std::filesystem::path& program_dir);

// Where a per-user folder takes its first language files from: an installed copy's shipped
// ones, else the LANGUAGE folder beside the program (a portable copy on a read-only medium).
std::filesystem::path language_source_dir(const std::filesystem::path& program_dir);

// The folder given with --home, refused when empty: an unset variable in a script would
// otherwise make the current folder the program folder. nullopt with error set then.
std::optional<std::filesystem::path> home_option(const std::string& dir, std::string* error);

// --home wins; else the program's folder when it is writable and not an installed copy's bin
// folder; else user_data_dir.
HomeChoice choose_exe_dir(const std::optional<std::filesystem::path>& home_override,
    const std::filesystem::path& program_dir, const std::filesystem::path& user_data_dir);

// Where the chosen program folder takes its missing language files from: the per-user folder
// as language_source_dir says, a --home folder of an installed copy its shipped ones; empty
// for the program's own folder and a portable copy's --home, whose languages are the user's.
std::filesystem::path language_seed_dir(const HomeChoice& choice, const std::filesystem::path& program_dir);

// Copies the shipped language files that the user's LANGUAGE folder lacks; never overwrites.
void seed_language_files(const std::filesystem::path& shipped_dir, const std::filesystem::path& language_dir);

// True when a file can be created in dir (checked by creating and removing one).
bool folder_is_writable(const std::filesystem::path& dir);

} // namespace trelmar
