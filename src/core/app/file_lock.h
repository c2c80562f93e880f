// An exclusive lock beside a document, held for the whole of a read-modify-write, so that two
// programs changing different items of one document both keep their change.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace trelmar {

class FileLock
{
public:
    // Holders keep the lock for one read and one save; a longer wait means something is stuck.
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    // Takes the lock of document: an exclusive lock on "<document>.lock" beside it, created when
    // missing and never removed. Waits up to wait for another holder; empty with error set when
    // the lock cannot be had.
    static std::optional<FileLock> acquire(const std::filesystem::path& document, std::string* error = nullptr,
        std::chrono::milliseconds wait = kDefaultWait);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // Releases the lock.
    ~FileLock();

private:
    explicit FileLock(int fd);

    int m_fd = -1;
};

std::filesystem::path lock_file_for(const std::filesystem::path& document);

} // namespace trelmar
