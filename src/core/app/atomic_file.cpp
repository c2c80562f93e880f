#include "core/app/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace trelmar {

namespace {

std::string temp_name_for(const std::filesystem::path& target)
{
    static thread_local std::mt19937 rng{std::random_device{}()};
    return "." + target.filename().string() + ".tmp" + std::to_string(rng() % 1000000);
}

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

} // namespace

void set_before_rename_hook(BeforeRenameHook hook)
{
    before_rename_hook() = std::move(hook);
}

bool write_file_atomic(const std::filesystem::path& target, std::string_view data, std::string* error)
{
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) {
        set_error(error, target, "is a folder, not a file");
        return false;
    }
    const auto dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const auto temp = dir / temp_name_for(target);

    std::FILE* f = std::fopen(temp.string().c_str(), "wb");
    if (!f) {
        set_error(error, target, std::strerror(errno));
        return false;
    }
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    int saved_errno = ok ? 0 : errno;
    if (ok && std::fflush(f) != 0) {
        ok = false;
        saved_errno = errno;
    }
#ifndef _WIN32
    if (ok && ::fsync(::fileno(f)) != 0) {
        ok = false;
        saved_errno = errno;
    }
#endif
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        saved_errno = errno;
    }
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
