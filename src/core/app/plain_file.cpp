/*
 * Loads a document into memory only when its path holds a regular file of at most max bytes. The
 * path is judged by lstat first, then opened, and the descriptor is judged again by fstat before
 * the read loop starts. Both looks go through kind_reason, whose empty result means a regular
 * file. A refusal leaves data empty and puts the path and the reason in error; Missing leaves both
 * empty.
 */
#include "core/app/plain_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trelmar {

namespace {

std::string kind_reason(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return "is a folder, not a file";
    if (S_ISLNK(mode))
        return "is a link, not a file";
    if (S_ISFIFO(mode))
        return "is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "is a device, not a file";
    return "is not a plain file";
}

std::string too_large(std::size_t max)
{
    return "is too large for a document (more than " + std::to_string(max) + " bytes)";
}

} // namespace

std::string not_a_plain_file(const std::filesystem::path& path)
{
    struct stat st = {};
    // A failed lstat of whatever cause gives an empty answer too, so empty does not promise that
    // the file can be read.
    if (::lstat(path.c_str(), &st) != 0)
        return {};
    return kind_reason(st.st_mode);
}

PlainFileRead read_plain_file(const std::filesystem::path& file, std::size_t max, std::string& data, std::string& error)
{
    data.clear();
    error.clear();
    auto refuse = [&](const std::string& why) {
        error = file.string() + ": " + why;
        data.clear();
        return PlainFileRead::Refused;
    };

    struct stat st = {};
    if (::lstat(file.c_str(), &st) != 0) {
        // ENOTDIR means that a parent in the path is itself no folder, so nothing can stand there:
        // Missing, as with ENOENT.
        if (errno == ENOENT || errno == ENOTDIR)
            return PlainFileRead::Missing;
        return refuse(std::strerror(errno));
    }
    if (auto why = kind_reason(st.st_mode); !why.empty())
        return refuse(why);
    if (static_cast<std::size_t>(st.st_size) > max)
        return refuse(too_large(max));

    // Something else may be swapped in after the look above: the open refuses a link, does
    // not wait on a pipe, and what was opened is checked again.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(errno == ELOOP ? "is a link, not a file" : std::strerror(errno));
    // Closes fd on every return below. It runs after refuse has built its text, so close cannot
    // disturb the errno reported.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) != 0)
        return refuse(std::strerror(errno));
    if (auto why = kind_reason(st.st_mode); !why.empty())
        return refuse(why);

    // The file may still grow while it is read: one byte beyond max tells.
    data.resize(std::min(static_cast<std::size_t>(st.st_size), max) + 1);
    std::size_t got = 0;
    for (;;) {
        // A full buffer either holds max + 1 bytes, which proves the file too large, or grows by
        // at least one byte, so read is never asked for zero bytes and its 0 means the end. With
        // max 1000 and a file first seen at 100 bytes, the sizes run 101, 202, 404, 808, 1001.
        if (got == data.size()) {
            if (got > max)
                return refuse(too_large(max));
            data.resize(std::min(data.size() * 2, max + 1));
        }
        const auto n = ::read(fd, data.data() + got, data.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(std::strerror(errno));
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    data.resize(got);
    return PlainFileRead::Read;
}

} // namespace trelmar
