// Zip archives and SHA-256 digests, for the project archive and the history.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trelmar {

class ZipCodec
{
public:
    struct Entry
    {
        enum class Kind { file, folder, other };
        std::string name;
        Kind kind = Kind::other;
        bool link = false; // a hard or symbolic link, whatever its kind
    };
    // Asked before an entry's data is read.
    struct Verdict
    {
        enum class Action { read, skip, refuse };
        Action action = Action::read;
        std::string why; // for refuse
    };
    using Check = std::function<Verdict(const Entry&)>;
    using Take = std::function<void(const std::string& name, std::string data)>;
    struct ReadResult
    {
        enum class Failure { none, unreadable, refused, too_large };
        Failure failure = Failure::none;
        std::string why; // the library's reason, or the refusing verdict's
    };
    using Files = std::vector<std::pair<std::string, std::string>>; // name, data

    virtual ~ZipCodec() = default;
    // Every entry of the zip archive file in order: check decides, take receives the data of each
    // entry read. Stops at the first failure; too_large once more than unpacked_max bytes in all
    // have been unpacked, before they are handed over.
    virtual ReadResult read(const std::filesystem::path& file, std::uint64_t unpacked_max, const Check& check,
        const Take& take) const = 0;
    // A zip archive of plain files (mode 0644, modified at mtime), exactly its content, into bytes.
    virtual bool write(const Files& files, std::time_t mtime, std::string& bytes, std::string& error) const = 0;
    // Lowercase hex digits; empty with error set when the digest cannot be made.
    virtual std::string sha256_hex(std::string_view data, std::string& error) const = 0;
};

// libarchive and nettle, linked directly: every program but the configurator, which loads it
// with its port module.
const ZipCodec& libarchive_zip_codec();

} // namespace trelmar
