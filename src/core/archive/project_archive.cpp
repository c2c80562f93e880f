/*
 * Packs a project's documents into a zip with a manifest of SHA-256 checksums, and turns such a
 * zip back into a new project. Export reads the documents into memory, hashes those same bytes,
 * puts the manifest in front and writes the finished archive to disk last. Import also collects
 * everything in memory and compares it with the manifest in both directions before it creates
 * anything. It then fills a hidden folder beside the projects and renames it to the project's name
 * as the final step. One list of document names decides both what is exported and what an import
 * accepts.
 */
#include "core/archive/project_archive.h"

#include "core/app/atomic_file.h"
#include "core/app/plain_file.h"
#include "core/app/product.h"
#include "core/app/workspace.h"
#include "core/lang/lang_builtin.h"
#include "core/lang/lang_table.h"
#include "core/ports/wall_clock.h"
#include "core/tables/table_kind.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <random>
#include <set>

namespace trelmar {

namespace fs = std::filesystem;

namespace {

// The closing Z declares UTC, but nothing is converted here: the caller must pass UTC.
std::string iso_time(const LocalDateTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day, t.hour, t.minute,
        t.second);
    return text;
}

// Reads the fields as UTC; mktime would shift them by the local time zone. tm counts years from
// 1900 and months from 0, so March 2024 becomes 124 and 2.
std::time_t to_time_t(const LocalDateTime& t)
{
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
#ifdef _WIN32
    return _mkgmtime(&tm);
#else
    return timegm(&tm);
#endif
}

// Names must match exactly, letter case included. The manifest is not among them; read_entries
// admits it separately.
bool is_project_file(const std::string& name)
{
    const auto& names = project_document_names();
    return name == kArchiveBankEntry || std::find(names.begin(), names.end(), name) != names.end();
}

// Whether name could reach outside the folder it is unpacked into, on any system.
bool points_outside(const std::string& name)
{
    // Backslash and colon count on every system, so that a name like C:\x is judged the same
    // wherever the archive is opened.
    if (name.empty() || name[0] == '/' || name[0] == '\\' || name.find(':') != std::string::npos)
        return true;
    // Tests each part between slashes of either kind: "bin/../x" is caught at its second part,
    // while "a..b" is a single part and passes. A trailing slash gives an empty last part, which
    // ends the loop.
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = name.find_first_of("/\\", start);
        const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..")
            return true;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return false;
}

struct Unpacked
{
    std::map<std::string, std::string> files; // by entry name, the manifest among them
};

// Reads and checks every entry; empty when all is well, else the reason (one of 116-125).
std::string read_entries(const ZipCodec& zip, const fs::path& file, const LangTable& lang, Unpacked& out)
{
    using Verdict = ZipCodec::Verdict;
    using Kind = ZipCodec::Entry::Kind;
    // Counts every entry shown to check, the skipped bin folder included.
    std::size_t count = 0;
    const auto refuse = [](std::string why) { return Verdict{Verdict::Action::refuse, std::move(why)}; };
    const auto read = zip.read(
        file, kArchiveUnpackedMax,
        [&](const ZipCodec::Entry& entry) {
            if (++count > kArchiveEntriesMax)
                return refuse(fill_in(lang[kTextArchiveTooMany], {std::to_string(kArchiveEntriesMax)}));
            const std::string& name = entry.name;
            // Comes before the tests of kind, so a folder or link with such a name gets this
            // message too.
            if (points_outside(name))
                return refuse(fill_in(lang[kTextArchiveOutside], {name}));
            // Other tools write the folder of the image as an entry of its own.
            if (entry.kind == Kind::folder && (name == "bin" || name == "bin/") && !entry.link)
                return Verdict{Verdict::Action::skip, {}};
            if (entry.kind != Kind::file || entry.link)
                return refuse(fill_in(lang[kTextArchiveNotPlain], {name}));
            // Only names known in advance get through, so import_project later writes to no path
            // that the archive chose.
            if (name != kArchiveManifest && !is_project_file(name))
                return refuse(fill_in(lang[kTextArchiveNotProject], {name}));
            // The codec hands over each entry before it asks about the next, so an earlier one of
            // the same name is already in the map. Without this test emplace would keep the first
            // and drop the second silently.
            if (out.files.count(name))
                return refuse(fill_in(lang[kTextArchiveTwice], {name}));
            return Verdict{};
        },
        [&](const std::string& name, std::string data) { out.files.emplace(name, std::move(data)); });
    using Failure = ZipCodec::ReadResult::Failure;
    switch (read.failure) {
    case Failure::none:
        return {};
    case Failure::unreadable:
        return fill_in(lang[kTextArchiveUnreadable], {read.why});
    case Failure::refused:
        // Already the finished text from the check above, so it is not wrapped again.
        return read.why;
    case Failure::too_large:
        // The limit is kept in bytes and shown in units of 1024 * 1024.
        return fill_in(lang[kTextArchiveTooLarge], {std::to_string(kArchiveUnpackedMax / (1024 * 1024))});
    }
    return {};
}

// The manifest's files by name with their checksums; empty with why set when it is unusable.
std::map<std::string, std::string> manifest_files(const std::string& text, std::string& project, std::string& why)
{
    std::map<std::string, std::string> files;
    // With exceptions switched off, a syntax error gives a discarded value instead of a throw.
    const auto manifest = nlohmann::json::parse(text, nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        why = "not a JSON object";
        return {};
    }
    const auto list = manifest.find("files");
    if (list == manifest.end() || !list->is_array()) {
        why = "no list of files";
        return {};
    }
    for (const auto& item : *list) {
        const auto name = item.is_object() ? item.find("name") : item.end();
        const auto sum = item.is_object() ? item.find("sha256") : item.end();
        // The object test stands first because both iterators mean something only for an object;
        // the short circuit keeps the rest from being evaluated otherwise.
        if (!item.is_object() || name == item.end() || sum == item.end() || !name->is_string() || !sum->is_string()) {
            why = "a file without its name or checksum";
            return {};
        }
        // A second mention is refused, as it could carry another checksum and emplace would keep
        // only the first.
        if (!files.emplace(name->get<std::string>(), sum->get<std::string>()).second) {
            why = "a file listed twice: " + name->get<std::string>();
            return {};
        }
    }
    // The name is optional: when it is missing or not a string, project stays as the caller left
    // it. It is set only once the whole list has proved usable.
    if (const auto p = manifest.find("project"); p != manifest.end() && p->is_string())
        project = p->get<std::string>();
    return files;
}

// Returns an empty text when archive and manifest agree, else the reason. project is filled as
// soon as the manifest itself is usable, even when a file then fails its check;
// archived_project_name relies on that.
std::string check_manifest(const ZipCodec& zip, const Unpacked& unpacked, const LangTable& lang, std::string& project)
{
    const auto found = unpacked.files.find(kArchiveManifest);
    if (found == unpacked.files.end())
        return fill_in(lang[kTextArchiveManifest], {std::string(kArchiveManifest) + " not found"});
    std::string why;
    const auto listed = manifest_files(found->second, project, why);
    if (!why.empty())
        return fill_in(lang[kTextArchiveManifest], {why});
    // First direction: each unpacked file must be listed with its checksum. The manifest is left
    // out, as it cannot hold its own checksum.
    for (const auto& [name, data] : unpacked.files) {
        if (name == kArchiveManifest)
            continue;
        const auto it = listed.find(name);
        if (it == listed.end())
            return fill_in(lang[kTextArchiveUnlisted], {name});
        std::string error;
        const std::string sum = zip.sha256_hex(data, error);
        // An empty checksum means that the codec could not compute one; error says why.
        if (sum.empty())
            return fill_in(lang[kTextArchiveUnreadable], {error});
        if (it->second != sum)
            return fill_in(lang[kTextArchiveChecksum], {name});
    }
    // Second direction: a file that is listed but absent from the archive would go unnoticed in
    // the loop above.
    for (const auto& [name, sum] : listed)
        if (!unpacked.files.count(name))
            return fill_in(lang[kTextArchiveUnlisted], {name});
    return {};
}

// Creates a folder of a random name in parent; returns an empty path with ec set on failure. The
// leading dot keeps it out of the project list, and the shared parent lets import_project move it
// into place by a plain rename.
fs::path make_hidden_folder(const fs::path& parent, std::error_code& ec)
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Room for 16 hexadecimal digits and the closing zero.
        char suffix[20];
        std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(random()));
        const fs::path folder = parent / (".import-" + std::string(suffix));
        // False without an error means that the name is taken, so another is tried; a real error
        // ends the attempts.
        if (fs::create_directory(folder, ec))
            return folder;
        if (ec)
            return {};
    }
    // No call failed when every attempt met an existing folder, so the error for the caller has to
    // be made here.
    ec = std::make_error_code(std::errc::file_exists);
    return {};
}

} // namespace

// Built once, on the first call. Several table kinds may share one file, which is listed once, at
// its first appearance. The order is also that of the documents in an exported archive.
const std::vector<std::string>& project_document_names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list{product::kParGenFile};
        for (const auto& kind : table_kinds())
            if (std::find(list.begin(), list.end(), kind.file_name) == list.end())
                list.push_back(kind.file_name);
        return list;
    }();
    return names;
}

// Exports the documents as they are on disk; files in the folder that are not on the list are left
// out. Any failure returns through refuse with ok unset and the reason in the message.
ArchiveResult export_project(const Workspace& ws, const std::string& project, const fs::path& archive_file,
    const LocalDateTime& utc, const LangTable& lang, const ZipCodec& zip)
{
    ArchiveResult result;
    result.project = project;
    auto refuse = [&](const std::string& why) {
        result.message = fill_in(lang[kTextExportFailed], {project, why});
        return result;
    };
    const fs::path folder = ws.Projects_Dir / project;
    // An archive written over one of the files it holds would lose that file.
    std::error_code ec;
    // Resolves links and ".." as far as the path exists, so the archive itself need not exist yet.
    const fs::path target = fs::weakly_canonical(fs::absolute(archive_file, ec), ec);
    const fs::path inside = fs::weakly_canonical(folder, ec);
    // For the folder P/A, the target P/A/x.zip gives "x.zip" and is refused, while P/x.zip gives
    // "../x.zip" and is allowed. The result is empty when the paths share no root, such as two
    // drives.
    const auto rel = target.lexically_relative(inside);
    if (!rel.empty() && *rel.begin() != "..")
        return refuse("the archive cannot be written inside the project folder " + folder.string());

    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> names = project_document_names();
    names.push_back(kArchiveBankEntry);
    for (const auto& name : names) {
        std::string data, error;
        // A project need not have every document, so a missing one is passed over. One that exists
        // but cannot be read stops the export, rather than leaving a gap that nobody notices.
        switch (read_plain_file(folder / name, kDocumentSizeMax, data, error)) {
        case PlainFileRead::Missing:
            continue;
        case PlainFileRead::Refused:
            return refuse(error);
        case PlainFileRead::Read:
            files.emplace_back(name, std::move(data));
            break;
        }
    }

    // The checksums are taken from the bytes in memory that go into the archive, so a file changed
    // on disk meanwhile cannot make them disagree.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, data] : files) {
        std::string error;
        const std::string sum = zip.sha256_hex(data, error);
        if (sum.empty())
            return refuse(error);
        list.push_back({{"name", name}, {"size", data.size()}, {"sha256", sum}});
    }
    const nlohmann::json manifest = {
        {"program", std::string(product::kProgramName) + " " + product::SW_Version},
        {"created", iso_time(utc)},
        {"project", project},
        {"files", list},
    };
    // Added after the list is complete, so the manifest does not list itself, and placed first in
    // the archive.
    files.insert(files.begin(), {kArchiveManifest, manifest.dump(2) + "\n"});

    std::string bytes, error;
    // The archive is complete in memory before the target file is touched. Its entries carry the
    // same time as the manifest's "created".
    if (!zip.write(files, to_time_t(utc), bytes, error))
        return refuse(error);
    if (!write_file_atomic(archive_file, bytes, &error))
        return refuse(error);
    result.ok = true;
    result.message = fill_in(lang[kTextExported], {project, fs::path(archive_file).make_preferred().string()});
    return result;
}

// Looks up the name an archive suggests, without importing it. Empty when the archive cannot be
// read or names no project; a name is still given when only the files fail their checks, as
// import_project judges those itself.
std::string archived_project_name(const fs::path& archive_file, const ZipCodec& zip)
{
    if (!not_a_plain_file(archive_file).empty())
        return {};
    Unpacked unpacked;
    // The texts are not shown to anyone here, so the caller need not supply a language.
    const LangTable lang;
    std::string project;
    if (read_entries(zip, archive_file, lang, unpacked).empty())
        check_manifest(zip, unpacked, lang, project);
    return project;
}

// Works in three stages: check the archive, settle the name, then build the folder. Nothing is
// written before the first two have passed, and the workspace is not changed: the new project is
// not opened.
ArchiveResult import_project(const Workspace& ws, const fs::path& archive_file, const std::string& as_name,
    const LangTable& lang, const ZipCodec& zip)
{
    ArchiveResult result;
    const std::string shown = fs::path(archive_file).make_preferred().string();
    auto refuse = [&](const std::string& why) {
        result.message = fill_in(lang[kTextImportRefused], {shown, why});
        return result;
    };
    std::error_code ec;
    if (const auto why = not_a_plain_file(archive_file); !why.empty())
        return refuse(fill_in(lang[kTextArchiveUnreadable], {why}));
    // symlink_status looks at the path itself and does not follow a link.
    if (!fs::exists(fs::symlink_status(archive_file, ec)))
        return refuse(fill_in(lang[kTextArchiveUnreadable], {"not found"}));

    Unpacked unpacked;
    if (const auto why = read_entries(zip, archive_file, lang, unpacked); !why.empty())
        return refuse(why);
    std::string manifest_name;
    if (const auto why = check_manifest(zip, unpacked, lang, manifest_name); !why.empty())
        return refuse(why);

    // A name given by the caller wins, then the manifest's, then the archive's file name without
    // its extension: Plant.zip gives "Plant".
    const std::string name = !as_name.empty() ? as_name
        : !manifest_name.empty()              ? manifest_name
                                              : fs::path(archive_file).stem().string();
    result.project = name;
    // From here on the archive is accepted, so messages name the project that could not be created
    // instead of the archive.
    auto not_created = [&](const std::string& why) {
        result.message = fill_in(lang[kTextImportNotCreated], {name, why});
        return result;
    };
    // A name from the manifest or the file passes the same judgement as one typed by the user. The
    // number returned is that of the language text to show.
    if (const int refused = check_new_project_name(ws, name))
        return not_created(lang[refused]);

    const fs::path temp = make_hidden_folder(ws.Projects_Dir, ec);
    if (temp.empty())
        return not_created(ec.message());
    // Every failure after the hidden folder exists must return through here, or the folder would
    // be left behind. An error in removing it is ignored, so that the first reason is the one
    // reported.
    auto discard = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove_all(temp, ignored);
        return not_created(why);
    };
    // Made before the files, since writing an entry below it needs the folder, and made even when
    // no entry goes there, as Create_New_Project does.
    if (!fs::create_directory(temp / "bin", ec))
        return discard(ec.message());
    for (const auto& [entry, data] : unpacked.files) {
        // The manifest describes the archive and is not a document of the project.
        if (entry == kArchiveManifest)
            continue;
        std::string error;
        if (!write_file_atomic(temp / entry, data, &error))
            return discard(error);
    }
    // Asked again at the last moment: another program may have taken the name meanwhile.
    if (const int refused = check_new_project_name(ws, name))
        return discard(lang[refused]);
    // The project appears under its name in one step, with all its files; until then only the
    // hidden folder exists.
    fs::rename(temp, ws.Projects_Dir / name, ec);
    if (ec)
        return discard(ec.message());
    result.ok = true;
    result.message = fill_in(lang[kTextImported], {name, shown});
    return result;
}

} // namespace trelmar
