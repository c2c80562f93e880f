// The process-wide state every window and command reads: settings, workspace, texts.
#pragma once

#include "core/app/settings.h"
#include "core/app/workspace.h"
#include "core/lang/lang_table.h"

#include <filesystem>

namespace trelmar {

struct AppContext
{
    Settings settings;
    Workspace ws;
    LangTable lang;
    // The settings as this run found them at start or last saved them: an item that differs
    // from them is one this run changed, and only such items are written over the file.
    Settings settings_base;
    // Why Trelmar.xml could not be read at start (its defaults are in use); empty when it was
    // read or is missing.
    std::string settings_error;
    // What both front ends tell the user at start when settings_error is set (text 62); empty
    // otherwise.
    std::string settings_warning() const;

    // The start-up sequence without windows: folders, settings, language, remembered project.
    void start(const std::filesystem::path& exe_dir);
    std::filesystem::path settings_file() const;
    // Save_Setting as a read-modify-write under the settings lock: the items this run changed
    // replace those in the file as it is now, so a change another program made meanwhile stays.
    // A command passes changed_only, so that it writes nothing when it changed nothing.
    bool save_settings(std::string* error = nullptr, SettingsWrite mode = SettingsWrite::always);

    // Loads a language's texts over the table and leaves the setting alone (the Options window
    // previews a choice until OK); returns the language actually loaded, "English" when the
    // file is gone.
    std::string preview_language(const std::string& name);
    // Loads a language and makes the one actually loaded the setting.
    void use_language(const std::string& name);

    const std::string& text(int index) const { return lang[index]; }
};

} // namespace trelmar
