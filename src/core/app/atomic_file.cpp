#include "core/app/atomic_file.h"

#include "core/app/plain_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

#include <dirent.h>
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

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kSuffixLength = 12;

std::string temp_prefix(const std::filesystem::path& target)
{
    return "." + target.filename().string() + ".tmp";
}

// Twelve letters or digits nobody can guess, from the system's own random source.
std::string random_suffix()
{
    std::random_device source;
    std::string s;
    for (std::size_t i = 0; i < kSuffixLength; ++i)
        s += kAlphabet[source() % (sizeof kAlphabet - 1)];
    return s;
}

bool is_temp_name(std::string_view name, const std::string& prefix)
{
    if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string_view alphabet(kAlphabet, sizeof kAlphabet - 1);
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (alphabet.find(name[i]) == std::string_view::npos)
            return false;
    return true;
}

// Creates a new temporary file beside target, never opening anything that already exists
// there (a planted link included). Returns the descriptor, or -1 with errno set.
int create_temp(const std::filesystem::path& target, mode_t mode, std::filesystem::path& temp)
{
    const auto dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = dir / (temp_prefix(target) + random_suffix());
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

int remove_stale_temp_files(const std::filesystem::path& target, std::filesystem::file_time_type now)
{
    const auto dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string prefix = temp_prefix(target);
    int removed = 0;
    // readdir, not a directory_iterator: a folder of many other names (links planted at
    // temporary names among them) is passed by comparing names alone, with no path built.
    DIR* folder = ::opendir(dir.c_str());
    if (!folder)
        return 0;
    while (const dirent* entry = ::readdir(folder)) {
        if (!is_temp_name(entry->d_name, prefix))
            continue;
        const auto path = dir / entry->d_name;
        // Looked at without following a link; a link planted under the name stays, and unlink
        // would only ever remove the name itself.
        struct stat st = {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        std::error_code time_ec;
        const auto written = std::filesystem::last_write_time(path, time_ec);
        if (time_ec || now - written < kStaleTempAge)
            continue;
        removed += ::unlink(path.c_str()) == 0;
    }
    ::closedir(folder);
    return removed;
}

bool write_file_if_changed(const std::filesystem::path& target, std::string_view data, std::string* error)
{
    std::string old, why;
    if (read_plain_file(target, kDocumentSizeMax, old, why) == PlainFileRead::Read && old == data)
        return true;
    return write_file_atomic(target, data, error);
}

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
    struct stat old = {};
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
    // A save killed before its rename leaves its temporary file; nothing else ever removes it.
    remove_stale_temp_files(target, std::filesystem::file_time_type::clock::now());
    return true;
}

} // namespace trelmar
