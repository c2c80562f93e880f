/*
 * Looks for the firmware in Master_Dir and the updater in Exe_Dir, and words what is wrong with
 * either. The look before a run and the message after a failed start build the updater's entry
 * through the same helper, so both name the same file and folder.
 */
#include "core/update/update_files.h"

#include "core/app/product.h"
#include "core/app/workspace.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/update/job_file.h"

#include <system_error>

namespace trelmar {

namespace {

bool is_file(const std::filesystem::path& p)
{
    // With an error code a failed look does not throw but counts as no file; so does a folder of
    // that name.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

std::string native(const std::filesystem::path& p)
{
    // make_preferred changes the path in place, hence the copy.
    return std::filesystem::path(p).make_preferred().string();
}

MissingFile missing_updater(const Workspace& ws)
{
    return {MissingFile::Kind::Updater, product::kUpdaterFile, ws.Exe_Dir};
}

} // namespace

std::filesystem::path firmware_path(const Workspace& ws)
{
    return ws.Master_Dir / product::kFirmwareFile;
}

std::vector<MissingFile> missing_update_files(const Workspace& ws, bool firmware_wanted)
{
    std::vector<MissingFile> missing;
    if (firmware_wanted && !is_file(firmware_path(ws)))
        missing.push_back({MissingFile::Kind::Firmware, product::kFirmwareFile, ws.Master_Dir});
    if (!is_file(updater_path(ws)))
        missing.push_back(missing_updater(ws));
    return missing;
}

std::string missing_file_message(const LangTable& lang, const MissingFile& file)
{
    const int text = file.kind == MissingFile::Kind::Firmware ? kTextFirmwareMissing : kTextUpdaterMissing;
    return fill_in(lang[text], {file.name, native(file.folder)});
}

std::string updater_not_started_message(const LangTable& lang, const Workspace& ws, const std::string& error)
{
    std::error_code ec;
    // Looked at again after the failed start, as the updater may have gone since
    // missing_update_files ran.
    if (!std::filesystem::exists(updater_path(ws), ec))
        return missing_file_message(lang, missing_updater(ws));
    return fill_in(lang[kTextUpdaterNotStarted], {native(updater_path(ws)), error});
}

} // namespace trelmar
