// The settings remembered between runs in Trelmar.xml.
#pragma once

#include <filesystem>
#include <string>

namespace trelmar {

struct Settings
{
    std::string Proj_Name;
    std::string Last_IP = "192.168.2.205";
    std::string Lang_Name = "English";
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field_Tables = false;
    bool Double_Click_Auto_Size = false;

    // The version check runs only while both switches are on.
    bool update_timer_enabled() const { return Enable_Internet && Enable_Update; }

    bool operator==(const Settings&) const = default;
};

// One bit per item, to name the items a run changed.
namespace settings_item {
inline constexpr unsigned Proj_Name = 1u << 0;
inline constexpr unsigned Last_IP = 1u << 1;
inline constexpr unsigned Lang_Name = 1u << 2;
inline constexpr unsigned Enable_Internet = 1u << 3;
inline constexpr unsigned Enable_Update = 1u << 4;
inline constexpr unsigned Enable_Jump_Field_Tables = 1u << 5;
inline constexpr unsigned Double_Click_Auto_Size = 1u << 6;
} // namespace settings_item

// The items whose values differ between before and after.
unsigned changed_items(const Settings& before, const Settings& after);

// base with the items named in which taken from ours.
Settings merge_settings(Settings base, const Settings& ours, unsigned which);

enum class SettingsWrite {
    changed_only, // a command: nothing changed, nothing written
    always,       // the configurator's close: the file is written even when nothing changed
};

// Each item falls back to its default by itself; a missing or malformed file gives all defaults.
// error (when given) says why a file that is there could not be read; empty otherwise.
Settings read_settings(const std::filesystem::path& file, std::string* error = nullptr);

std::string settings_to_xml(const Settings& s);

// Save_Setting: the whole document is rebuilt from the values and replaces the file.
bool Save_Setting(const std::filesystem::path& file, const Settings& s, std::string* error = nullptr);

// The settings' read-modify-write, under the lock beside file: re-reads the file, replaces only
// the items named in which by ours, and saves the result when it differs from what the file
// holds (or the file is missing or unreadable and something is to be written). A change another
// program made meanwhile to any other item is kept. changed_only with no item touches nothing.
bool update_settings(const std::filesystem::path& file, const Settings& ours, unsigned which, SettingsWrite mode,
    std::string* error = nullptr);

} // namespace trelmar
