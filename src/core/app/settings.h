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
};

// Each item falls back to its default by itself; a missing or malformed file gives all defaults.
// error (when given) says why a file that is there could not be read; empty otherwise.
Settings read_settings(const std::filesystem::path& file, std::string* error = nullptr);

std::string settings_to_xml(const Settings& s);

// Save_Setting: the whole document is rebuilt from the values and replaces the file.
bool Save_Setting(const std::filesystem::path& file, const Settings& s, std::string* error = nullptr);

} // namespace trelmar
