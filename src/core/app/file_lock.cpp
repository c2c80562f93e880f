#include "core/app/file_lock.h"

#include <cerrno>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trelmar {

namespace {

// Creates the lock file when it can; an existing one in a folder that refuses writes can still
// be locked for reading. A link or anything but a plain file is refused: -1 and why.
int open_lock_file(const std::filesystem::path& lock, std::string& why)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | kFlags, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int refused = errno;
        fd = ::open(lock.c_str(), O_RDONLY | kFlags);
        // No lock file to fall back on: why it could not be made is the news.
        if (fd < 0 && errno == ENOENT)
            errno = refused;
    }
    if (fd < 0) {
        why = errno == ELOOP ? "it is a link" : std::strerror(errno);
        return -1;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "it is not a plain file";
        return -1;
    }
    return fd;
}

} // namespace

std::filesystem::path lock_file_for(const std::filesystem::path& document)
{
    auto lock = document;
    lock += ".lock";
    return lock;
}

std::optional<FileLock> FileLock::acquire(const std::filesystem::path& document, std::string* error,
    std::chrono::milliseconds wait)
{
    const auto lock = lock_file_for(document);
    std::string why;
    const int fd = open_lock_file(lock, why);
    if (fd < 0) {
        if (error)
            *error = document.string() + ": cannot take its lock " + lock.string() + ": " + why;
        return std::nullopt;
    }
    FileLock held(fd);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return held;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK) {
            if (error)
                *error = document.string() + ": cannot take its lock " + lock.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            if (error)
                *error = document.string() + ": another program is still changing it (its lock " + lock.string()
                    + " was still held after " + std::to_string(wait.count()) + " ms)";
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

FileLock::FileLock(int fd)
    : m_fd(fd)
{
}

FileLock::FileLock(FileLock&& other) noexcept
    : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

FileLock::~FileLock()
{
    // Closing the last descriptor of the open file releases its lock.
    if (m_fd >= 0)
        ::close(m_fd);
}

} // namespace trelmar
