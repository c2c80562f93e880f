// Zip archives of any content, hostile ones included, for the import's tests.
#pragma once

#include "core/archive/sha256.h"

#include <archive.h>
#include <archive_entry.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace trelmar::testing {

struct ZipEntry
{
    std::string name = {};
    std::string data = {};
    unsigned type = AE_IFREG;
    std::string link = {}; // a symbolic link's target
};

// Writes the entries in order; false when the library refuses one.
inline bool write_zip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries)
{
    archive* a = archive_write_new();
    bool ok = archive_write_set_format_zip(a) == ARCHIVE_OK
        && archive_write_open_filename(a, file.c_str()) == ARCHIVE_OK;
    for (const auto& e : entries) {
        if (!ok)
            break;
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_filetype(entry, e.type);
        archive_entry_set_perm(entry, 0644);
        if (!e.link.empty())
            archive_entry_set_symlink(entry, e.link.c_str());
        archive_entry_set_size(entry, e.type == AE_IFREG ? static_cast<la_int64_t>(e.data.size()) : 0);
        ok = archive_write_header(a, entry) == ARCHIVE_OK
            && (e.data.empty() || archive_write_data(a, e.data.data(), e.data.size()) >= 0);
        archive_entry_free(entry);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

// Gives the entry-th entry of the central directory the Unix file mode mode, as a tool that
// stores devices would; the library writes no such entry itself. False when there is none.
inline bool set_unix_mode(const std::filesystem::path& file, int entry, unsigned mode)
{
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t at = 0;
    for (int i = 0; i <= entry; ++i) {
        at = bytes.find(std::string("PK\x01\x02", 4), i == 0 ? 0 : at + 4);
        if (at == std::string::npos)
            return false;
    }
    bytes[at + 5] = 3; // made by Unix
    bytes[at + 40] = static_cast<char>(mode & 0xff);
    bytes[at + 41] = static_cast<char>(mode >> 8 & 0xff);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    return true;
}

// The manifest that lists files (name, content) with their true checksums.
inline ZipEntry manifest_of(const std::vector<ZipEntry>& files, const std::string& project = "Plant")
{
    nlohmann::json list = nlohmann::json::array();
    for (const auto& f : files)
        list.push_back({{"name", f.name}, {"size", f.data.size()}, {"sha256", sha256_hex(f.data)}});
    return {"manifest.json", nlohmann::json{{"project", project}, {"files", list}}.dump()};
}

} // namespace trelmar::testing
