// The process-wide state every window and command reads: settings, workspace, texts.
#pragma once

#include "core/app/settings.h"
#include "core/app/workspace.h"
#include "core/lang/lang_table.h"
#include "core/tables/row_clipboard.h"

#include <filesystem>

namespace trelmar {

struct AppContext
{
    Settings settings;
    Workspace ws;
    LangTable lang;
    // The row clipboard all table editors share.
    RowClipboard Copy_Row_List;

    // The start-up sequence without windows: folders, settings, language, remembered project.
    void start(const std::filesystem::path& exe_dir);
    std::filesystem::path settings_file() const;
    bool save_settings(std::string* error = nullptr);

    const std::string& text(int index) const { return lang[index]; }
};

} // namespace trelmar
