// The zip codec over libarchive, and SHA-256 over nettle (which libarchive brings along).
#include "core/archive/sha256.h"
#include "core/ports/zip_codec.h"

#include <archive.h>
#include <archive_entry.h>
#include <nettle/sha2.h>

#include <array>
#include <memory>

namespace trelmar {

namespace {

// Lets a unique_ptr release the handle on each early return. archive_free serves reading and
// writing handles alike and closes one that is still open.
struct ArchiveFree
{
    void operator()(archive* a) const { archive_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

// Separate from ArchiveFree because an entry made by archive_entry_new belongs to the caller, not
// to the archive handle.
struct EntryFree
{
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// Write callback: data is the string that write() passes to archive_write_open. Returning the full
// length tells libarchive that the whole block was taken.
la_ssize_t append_to_string(archive*, void* data, const void* buffer, size_t length)
{
    static_cast<std::string*>(data)->append(static_cast<const char*>(buffer), length);
    return static_cast<la_ssize_t>(length);
}

// The text belongs to the handle, so it is copied before the handle is freed. libarchive gives
// null when it has recorded no error, and a std::string must not be built from null.
std::string reason(archive* a)
{
    const char* why = archive_error_string(a);
    return why ? why : "";
}

class LibarchiveZipCodec : public ZipCodec
{
public:
    // Streams the archive once, front to back: each entry is shown to check before its data is
    // unpacked, and take gets it only when complete. Entries already taken stay with the caller
    // when a later one fails.
    ReadResult read(const std::filesystem::path& file, std::uint64_t unpacked_max, const Check& check,
        const Take& take) const override
    {
        using Failure = ReadResult::Failure;
        ArchivePtr a(archive_read_new());
        archive_read_support_format_zip(a.get());
        if (archive_read_open_filename(a.get(), file.string().c_str(), 64 * 1024) != ARCHIVE_OK)
            return {Failure::unreadable, reason(a.get())};
        std::uint64_t unpacked = 0;
        for (;;) {
            archive_entry* entry = nullptr;
            const int status = archive_read_next_header(a.get(), &entry);
            if (status == ARCHIVE_EOF)
                return {};
            // Status codes fall as trouble grows: a warning (-20) still gives a usable entry,
            // while failed (-25) and fatal (-30) end the reading.
            if (status < ARCHIVE_WARN)
                return {Failure::unreadable, reason(a.get())};
            // The name can be null; it becomes an empty name, left to check to judge.
            const char* raw = archive_entry_pathname(entry);
            Entry info;
            info.name = raw ? raw : "";
            const auto type = archive_entry_filetype(entry);
            info.kind = type == AE_IFREG ? Entry::Kind::file
                : type == AE_IFDIR       ? Entry::Kind::folder
                                         : Entry::Kind::other;
            // A hard link can carry the type of a regular file, so kind alone would not reveal it.
            info.link = archive_entry_hardlink(entry) || archive_entry_symlink(entry);
            const auto verdict = check(info);
            if (verdict.action == Verdict::Action::refuse)
                return {Failure::refused, verdict.why};
            // The next call for a header passes over the data left unread here.
            if (verdict.action == Verdict::Action::skip)
                continue;
            std::string data;
            char buffer[64 * 1024];
            for (;;) {
                const la_ssize_t n = archive_read_data(a.get(), buffer, sizeof buffer);
                if (n < 0)
                    return {Failure::unreadable, reason(a.get())};
                if (n == 0)
                    break;
                // Counts bytes really unpacked, over all entries together, and tests before
                // storing them. With a limit of 100, entries of 60 and 50 bytes fail during the
                // second.
                unpacked += static_cast<std::uint64_t>(n);
                if (unpacked > unpacked_max)
                    return {Failure::too_large, {}};
                data.append(buffer, static_cast<size_t>(n));
            }
            take(info.name, std::move(data));
        }
    }

    bool write(const Files& files, std::time_t mtime, std::string& bytes, std::string& error) const override
    {
        bytes.clear();
        ArchivePtr a(archive_write_new());
        std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
        // No padding after the end: the archive is exactly its zip content.
        bool written = archive_write_set_format_zip(a.get()) == ARCHIVE_OK
            && archive_write_set_bytes_in_last_block(a.get(), 1) == ARCHIVE_OK
            && archive_write_open(a.get(), &bytes, nullptr, append_to_string, nullptr) == ARCHIVE_OK;
        // The first failure ends the loop, so its error text is still on the handle for reason()
        // below.
        for (size_t i = 0; written && i < files.size(); ++i) {
            const auto& [name, data] = files[i];
            // One entry object serves all files; clearing it keeps fields of the previous file
            // from carrying over.
            archive_entry_clear(entry.get());
            archive_entry_set_pathname(entry.get(), name.c_str());
            archive_entry_set_filetype(entry.get(), AE_IFREG);
            archive_entry_set_perm(entry.get(), 0644);
            archive_entry_set_size(entry.get(), static_cast<la_int64_t>(data.size()));
            archive_entry_set_mtime(entry.get(), mtime, 0);
            // An empty file is complete with its header alone. For others a short write counts as
            // failure.
            written = archive_write_header(a.get(), entry.get()) == ARCHIVE_OK
                && (data.empty()
                    || archive_write_data(a.get(), data.data(), data.size()) == static_cast<la_ssize_t>(data.size()));
        }
        // Closing writes the zip's central directory, so bytes is a usable archive only after this
        // succeeds; on failure it may hold a part.
        written = written && archive_write_close(a.get()) == ARCHIVE_OK;
        if (!written) {
            error = reason(a.get());
            if (error.empty())
                error = "the archive could not be built";
        }
        return written;
    }

    // Hashing in memory cannot fail here, so the error text stays untouched and the result is
    // never empty, which callers would take as failure.
    std::string sha256_hex(std::string_view data, std::string&) const override { return trelmar::sha256_hex(data); }
};

} // namespace

// Gives 64 lowercase digits for the 32-byte digest, also for empty data. The case matters where
// checksums are compared as text.
std::string sha256_hex(std::string_view data)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, data.size(), reinterpret_cast<const std::uint8_t*>(data.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest) {
        // High half first: 0xa7 gives 10 and 7, hence "a7".
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0x0f];
    }
    return hex;
}

// The codec holds no state, so one instance, built on the first call, serves every caller.
const ZipCodec& libarchive_zip_codec()
{
    static const LibarchiveZipCodec codec;
    return codec;
}

} // namespace trelmar
