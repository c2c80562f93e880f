// The readers under test take a path: each input is written to one scratch file per process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace trelmar::fuzz {

// Memory-backed when /dev/shm exists, so the disk does not bound the execution rate.
struct ScratchDir
{
    ScratchDir()
    {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        path = base / ("trelmar_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~ScratchDir()
    {
        std::error_code ignore;
        std::filesystem::remove_all(path, ignore);
    }
    std::filesystem::path path;
};

inline const std::filesystem::path& scratch_dir()
{
    static const ScratchDir dir;
    return dir.path;
}

inline std::filesystem::path write_input(const char* name, const std::uint8_t* data, std::size_t size)
{
    const auto file = scratch_dir() / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write the scratch file %s\n", file.c_str());
        std::abort();
    }
    return file;
}

// A failed property: abort so that libFuzzer keeps the input as a crash.
inline void require(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

} // namespace trelmar::fuzz
