#include "core/app/atomic_file.h"

#include "core/app/plain_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trelmar {

namespace {

BeforeRenameHook& before_rename_hook()
{
    static BeforeRenameHook hook;
    return hook;
}

void set_error(std::string* error, const std::filesystem::path& target, const std::string& what)
{
    if (error)
        *error = target.string() + ": " + what;
}

// Twelve letters or digits nobody can guess, from the system's own random source.
std::string random_suffix()
{
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::string s;
    for (int i = 0; i < 12; ++i)
        s += kAlphabet[source() % (sizeof kAlphabet - 1)];
    return s;
}

// Creates a new temporary file beside target, never opening anything that already exists
// there (a planted link included). Returns the descriptor, or -1 with errno set.
int create_temp(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temp)
{
    const auto dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir / ("." + target.filename().string() + ".tmp" + random_suffix());
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool write_all(int fd, std::string_view data)
{
    while (!data.empty()) {
        const auto n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

void set_before_rename_hook(BeforeRenameHook hook)
{
    before_rename_hook() = std::move(hook);
}

bool write_file_atomic(const std::filesystem::path& target, std::string_view data, std::string* error)
{
    // Only a plain file is ever replaced: a link, pipe or device standing there is most likely
    // not the user's document, and renaming over it would silently drop it.
    if (auto why = not_a_plain_file(target); !why.empty()) {
        set_error(error, target, why);
        return false;
    }
    struct stat old{};
    const bool replacing = ::stat(target.c_str(), &old) == 0;

    // A new document gets the usual permissions (0666 less the umask); a replaced one keeps its
    // own, set before any content is written.
    std::filesystem::path temp;
    const int fd = create_temp(target, replacing ? 0600 : 0666, temp);
    if (fd < 0) {
        set_error(error, target, std::strerror(errno));
        return false;
    }
    bool ok = !replacing || ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ok && write_all(fd, data) && ::fsync(fd) == 0;
    int saved_errno = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved_errno = errno;
    }
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(temp, ec);
        set_error(error, target, saved_errno ? std::strerror(saved_errno) : "write failed");
        return false;
    }
    if (const auto& hook = before_rename_hook()) {
        if (auto failure = hook(temp, target); !failure.empty()) {
            std::filesystem::remove(temp, ec);
            set_error(error, target, failure);
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::error_code ignore;
        std::filesystem::remove(temp, ignore);
        set_error(error, target, ec.message());
        return false;
    }
    return true;
}

} // namespace trelmar
