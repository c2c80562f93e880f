// A project carried as one zip archive: its documents, its image and a manifest that lists
// every file with its SHA-256, so that a damaged or tampered archive is refused whole.
#pragma once

#include "core/ports/zip_codec.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace trelmar {

class LangTable;
struct LocalDateTime;
struct Workspace;

// The documents a project folder holds, by file name: ParGen.xml, then every table kind's.
const std::vector<std::string>& project_document_names();

inline constexpr const char* kArchiveManifest = "manifest.json";
inline constexpr const char* kArchiveBankEntry = "bin/bank.bin";
inline constexpr std::size_t kArchiveEntriesMax = 1000;
inline constexpr std::uint64_t kArchiveUnpackedMax = 16 * 1024 * 1024;

struct ArchiveResult
{
    bool ok = false;
    // What to tell the user, success or not.
    std::string message;
    // The project written or created.
    std::string project;
};

// Writes the documents of the project folder named project (those present) and bin/bank.bin
// with the manifest into archive, replacing it whole; the manifest is dated utc. A document that
// is not a plain file, or larger than a document can be, is refused and nothing is written.
// The codec: the configurator's own port; the others link libarchive's.
ArchiveResult export_project(const Workspace& ws, const std::string& project, const std::filesystem::path& archive,
    const LocalDateTime& utc, const LangTable& lang, const ZipCodec& zip = libarchive_zip_codec());

// The project name an archive's manifest gives; empty when there is none to be read.
std::string archived_project_name(const std::filesystem::path& archive, const ZipCodec& zip = libarchive_zip_codec());

// Creates a project from archive under as_name, or the manifest's name when as_name is empty.
// The archive is checked whole before anything is written: an entry outside the project
// folder, a link, folder or device, a name no project file has, more than kArchiveEntriesMax
// entries or kArchiveUnpackedMax bytes, and any disagreement with the manifest refuse it. The
// files are then written into a hidden folder inside PROJECTS and become the project in one
// rename, so that a failure leaves no project behind.
ArchiveResult import_project(const Workspace& ws, const std::filesystem::path& archive, const std::string& as_name,
    const LangTable& lang, const ZipCodec& zip = libarchive_zip_codec());

} // namespace trelmar
