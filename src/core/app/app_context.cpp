#include "core/app/app_context.h"

#include "core/app/product.h"
#include "core/lang/lang_builtin.h"

namespace trelmar {

void AppContext::start(const std::filesystem::path& exe_dir)
{
    // Load_Language starts from the built-in texts itself.
    ws.set_exe_dir(exe_dir);
    ws.create_folders();
    settings = read_settings(settings_file(), &settings_error);
    use_language(settings.Lang_Name);
    ws.restore_project(settings.Proj_Name);
    ws.Set_Files();
    // What start-up itself settles (English for a missing language) is not a change of this run.
    settings_base = settings;
}

std::string AppContext::settings_warning() const
{
    return settings_error.empty() ? std::string() : fill_in(text(kTextSettingsUnreadable), {settings_error});
}

std::filesystem::path AppContext::settings_file() const
{
    return ws.Exe_Dir / product::kSettingsFile;
}

std::string AppContext::preview_language(const std::string& name)
{
    return Load_Language(lang, ws.Language_Dir, name);
}

void AppContext::use_language(const std::string& name)
{
    settings.Lang_Name = preview_language(name);
}

bool AppContext::save_settings(std::string* error, SettingsWrite mode)
{
    // A remembered project whose folder vanished keeps its name in ws.Proj_Name.
    settings.Proj_Name = ws.Proj_Name;
    if (!update_settings(settings_file(), settings, changed_items(settings_base, settings), mode, error))
        return false;
    settings_base = settings;
    return true;
}

} // namespace trelmar
