/*
 * Keeps a record of each send inside the project: copies of what was sent, the end of the
 * updater's log and a JSON description. record_send first reads every source into memory, then
 * writes a hidden temporary folder and renames it to its final name, so a complete entry appears
 * in one step. read_history lists the entries, skipping whatever does not have the expected form,
 * and the text functions word them for display. Folder names and outcome words are written by one
 * half and parsed by the other, so both have to change together.
 */
#include "core/history/send_history.h"

#include "core/archive/project_archive.h"
#include "core/app/atomic_file.h"
#include "core/app/ipv4_address.h"
#include "core/app/plain_file.h"
#include "core/app/product.h"
#include "core/app/workspace.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/ports/wall_clock.h"
#include "core/update/bank_image.h"
#include "core/update/job_file.h"
#include "core/update/update_device.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

namespace trelmar {

namespace fs = std::filesystem;

namespace {

// Bounds what read_history loads for one entry's description.
constexpr std::size_t kEntryFileMax = 64 * 1024;

// The last max bytes of a plain file; a link, pipe or device is refused unread.
bool read_tail(const fs::path& file, std::size_t max, std::string& data, std::string& error)
{
    // A missing file is no error: data stays empty, and the caller then stores no log.
    data.clear();
    if (error = not_a_plain_file(file); !error.empty())
        return false;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec)))
        return true;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + " cannot be read";
        return false;
    }
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    // A file of 150 bytes with max 100 is read from offset 50; a smaller one is read from its
    // start.
    const std::size_t start = size > max ? size - max : 0;
    in.seekg(static_cast<std::streamoff>(start));
    data.resize(size - start);
    in.read(data.data(), static_cast<std::streamsize>(data.size()));
    // The file may shrink between measuring and reading, so data is cut to the bytes that really
    // arrived.
    data.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return true;
}

// A file waiting in memory until every source has been read.
struct Copy
{
    fs::path to; // relative to the entry
    std::string data;
};

// Splits an entry's name into its time and number; false for a folder that is no entry.
bool split_name(const std::string& name, std::string& time, long& number)
{
    // The last dash separates the number. At most eight digits may follow it, so number stays
    // below 100,000,000 and fits a long of 32 bits. The part before the dash is not checked for
    // being a time.
    const auto dash = name.rfind('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 >= name.size() || name.size() - dash > 9)
        return false;
    number = 0;
    for (size_t i = dash + 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        number = number * 10 + (name[i] - '0');
    }
    time = name.substr(0, dash);
    return true;
}

} // namespace

// These words are stored in the entry and compared again by read_history; renaming one would make
// older entries read as not started.
std::string outcome_name(HistoryEntry::Outcome outcome)
{
    switch (outcome) {
    case HistoryEntry::Outcome::Finished:
        return "finished";
    case HistoryEntry::Outcome::StillRunning:
        return "still-running";
    case HistoryEntry::Outcome::NotStarted:
        break;
    }
    return "not-started";
}

fs::path history_folder(const fs::path& project_dir)
{
    return project_dir / kHistoryFolder;
}

// Returns an empty text on success, else the reason. Up to the creation of the history folder
// nothing is written, so a source that is refused leaves no trace on disk.
std::string record_send(const Workspace& ws, const LocalDateTime& utc, const JobOptions& options, const UpdaterRun& run,
    const ZipCodec& zip)
{
    if (!ws.project_open())
        return "no project is open";
    std::vector<Copy> copies;
    std::string data, error;
    for (const auto& name : project_document_names()) {
        switch (read_plain_file(ws.Proj_Path / name, kDocumentSizeMax, data, error)) {
        // A document the project does not have is simply left out, while one that exists but is
        // refused stops the record, so that no entry looks complete without it.
        case PlainFileRead::Missing:
            break;
        case PlainFileRead::Refused:
            return error;
        case PlainFileRead::Read:
            copies.push_back({fs::path(kHistoryProjectFolder) / name, data});
            break;
        }
    }
    std::string checksum, image_sha256;
    switch (read_plain_file(bank_file_path(ws.Proj_Path), kDocumentSizeMax, data, error)) {
    case PlainFileRead::Missing:
        break;
    case PlainFileRead::Refused:
        return error;
    case PlainFileRead::Read:
        // The checksum is taken through a span of fixed size, so data must hold exactly kBankSize
        // bytes. For any other size checksum stays empty, but the hash and the copy are still
        // made.
        if (data.size() == kBankSize)
            checksum = std::to_string(stored_checksum(std::span<const std::uint8_t, kBankSize>(
                reinterpret_cast<const std::uint8_t*>(data.data()), kBankSize)));
        image_sha256 = zip.sha256_hex(data, error);
        if (image_sha256.empty())
            return error;
        copies.push_back({fs::path(kHistoryProjectFolder) / "bin" / "bank.bin", data});
        break;
    }
    switch (read_plain_file(job_file_path(ws), kDocumentSizeMax, data, error)) {
    case PlainFileRead::Missing:
        break;
    case PlainFileRead::Refused:
        return error;
    case PlainFileRead::Read:
        copies.push_back({product::kJobFile, data});
        break;
    }
    if (!read_tail(updater_log_path(ws), kHistoryLogMax, data, error))
        return error;
    if (!data.empty())
        copies.push_back({product::kUpdaterLogFile, data});

    char stamp[32];
    // The fields have fixed widths from year to second, so comparing names as text compares times.
    // The second form, with colons, goes into the JSON only, since Windows does not allow colons
    // in file names.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02dT%02d%02d%02dZ", utc.year, utc.month, utc.day, utc.hour, utc.minute,
        utc.second);
    char iso[32];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.year, utc.month, utc.day, utc.hour, utc.minute,
        utc.second);
    nlohmann::json operations = nlohmann::json::array();
    for (const auto& [ticked, name] :
        {std::pair{options.firmware, "firmware"}, {options.read_firmware, "read-firmware"}, {options.config, "config"},
            {options.read_config, "read-config"}})
        if (ticked)
            operations.push_back(name);
    const auto outcome = run.outcome == UpdaterRun::Outcome::Finished ? HistoryEntry::Outcome::Finished
        : run.outcome == UpdaterRun::Outcome::StillRunning            ? HistoryEntry::Outcome::StillRunning
                                                                      : HistoryEntry::Outcome::NotStarted;
    nlohmann::json entry = {
        {"time", iso},
        {"address", join_ip(options.ip)},
        {"operations", operations},
        {"image_checksum", checksum},
        {"image_sha256", image_sha256},
        {"outcome", outcome_name(outcome)},
        {"program", std::string(product::kProgramName) + " " + product::SW_Version},
    };
    // Only a finished run has an exit code to keep; read_history in turn drops a finished entry
    // without one.
    if (outcome == HistoryEntry::Outcome::Finished)
        entry["exit_code"] = run.exit_code;
    copies.push_back({kHistoryEntryFile, entry.dump(2) + "\n"});

    std::error_code ec;
    const fs::path history = history_folder(ws.Proj_Path);
    fs::create_directories(history, ec);
    if (ec)
        return history.string() + ": " + ec.message();
    std::random_device seed;
    std::mt19937_64 random(seed());
    char suffix[20];
    std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
    // The leading dot makes read_history pass over a folder that is still being filled or was left
    // behind. It lies next to the final name, so the rename stays within one folder.
    const fs::path temp = history / (".entry-" + std::string(suffix));
    // False without an error code means that the name was already there. Going on only with a
    // folder created here keeps discard from deleting somebody else's.
    if (!fs::create_directory(temp, ec))
        return temp.string() + ": " + (ec ? ec.message() : "already exists");
    // Removes the unfinished folder and hands back the reason; a failure while removing does not
    // replace it.
    auto discard = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove_all(temp, ignored);
        return why;
    };
    for (const auto& copy : copies) {
        // Some copies lie in subfolders, such as bin for the bank image, which have to exist
        // before the file is written.
        fs::create_directories((temp / copy.to).parent_path(), ec);
        if (ec)
            return discard(ec.message());
        if (!write_file_atomic(temp / copy.to, copy.data, &error))
            return discard(error);
    }
    for (int n = 1; n < 1000; ++n) {
        const fs::path target = history / (std::string(stamp) + "-" + std::to_string(n));
        // The link itself is examined, so even one that leads nowhere counts as taken. A third
        // send in the same second ends in "-3"; after 999 the record is given up.
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;
        fs::rename(temp, target, ec);
        if (ec)
            return discard(target.string() + ": " + ec.message());
        return {};
    }
    return discard("too many entries in the same second");
}

std::vector<HistoryEntry> read_history(const fs::path& project_dir)
{
    std::vector<HistoryEntry> entries;
    std::error_code ec;
    const fs::path history = history_folder(project_dir);
    // A missing history gives an empty list, and so does a link in its place, because the link is
    // not followed.
    if (!fs::is_directory(fs::symlink_status(history, ec)))
        return entries;
    std::vector<std::pair<std::pair<std::string, long>, HistoryEntry>> found;
    // An error while listing ends the loop without a message; the entries found so far are still
    // returned.
    for (fs::directory_iterator it(history, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::string time;
        long number = 0;
        if (name.empty() || name[0] == '.' || !split_name(name, time, number)
            || !fs::is_directory(it->symlink_status(ec)))
            continue;
        std::string text, error;
        if (read_plain_file(it->path() / kHistoryEntryFile, kEntryFileMax, text, error) != PlainFileRead::Read)
            continue;
        // Parsing without exceptions: broken text gives a discarded value, and only that entry is
        // skipped.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded() || !json.is_object())
            continue;
        HistoryEntry entry;
        entry.name = name;
        entry.folder = it->path();
        // A key that is missing or holds another type reads as empty text, so one odd field does
        // not cost the whole entry.
        const auto string_of = [&json](const char* key) {
            const auto v = json.find(key);
            return v != json.end() && v->is_string() ? v->get<std::string>() : std::string();
        };
        entry.time = string_of("time");
        entry.address = string_of("address");
        entry.image_checksum = string_of("image_checksum");
        entry.image_sha256 = string_of("image_sha256");
        if (const auto ops = json.find("operations"); ops != json.end() && ops->is_array())
            for (const auto& op : *ops)
                if (op.is_string())
                    entry.operations.push_back(op.get<std::string>());
        const std::string outcome = string_of("outcome");
        // An unknown or missing word counts as not started.
        entry.outcome = outcome == "finished" ? HistoryEntry::Outcome::Finished
            : outcome == "still-running"      ? HistoryEntry::Outcome::StillRunning
                                              : HistoryEntry::Outcome::NotStarted;
        if (const auto code = json.find("exit_code"); code != json.end() && code->is_number_integer())
            entry.exit_code = code->get<int>();
        else if (entry.outcome == HistoryEntry::Outcome::Finished)
            continue;
        found.push_back({{time, number}, std::move(entry)});
    }
    // Newest first. Within one second the numbers compare as numbers, so "-10" stands before "-9",
    // which comparing the names as text would reverse.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [key, entry] : found)
        entries.push_back(std::move(entry));
    return entries;
}

std::string operations_text(const HistoryEntry& entry)
{
    std::string text;
    for (const auto& op : entry.operations)
        text += (text.empty() ? "" : ", ") + op;
    return text.empty() ? "-" : text;
}

// The exit code is shown for a finished run only; the other two outcomes have fixed texts.
std::string outcome_text(const HistoryEntry& entry, const LangTable& lang)
{
    switch (entry.outcome) {
    case HistoryEntry::Outcome::Finished:
        return fill_in(lang[kTextHistoryExitCode], {std::to_string(entry.exit_code)});
    case HistoryEntry::Outcome::StillRunning:
        return lang[kTextHistoryStillRunning];
    case HistoryEntry::Outcome::NotStarted:
        break;
    }
    return lang[kTextHistoryNotStarted];
}

} // namespace trelmar
