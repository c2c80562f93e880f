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

    // The start-up sequence without windows: folders, settings, language, remembered project.
    void start(const std::filesystem::path& exe_dir);
    std::filesystem::path settings_file() const;
    bool save_settings(std::string* error = nullptr);

    // Loads a language's texts over the table and leaves the setting alone (the Options window
    // previews a choice until OK); returns the language actually loaded, "English" when the
    // file is gone.
    std::string preview_language(const std::string& name);
    // Loads a language and makes the one actually loaded the setting.
    void use_language(const std::string& name);

    const std::string& text(int index) const { return lang[index]; }
};

} // namespace trelmar
