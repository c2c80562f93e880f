// The PROFIBUS GSD file of the family's EtherNet/IP / PROFIBUS slave converter: fixed text
// around DP modules of up to 64 bytes sized from the project's EtherNet/IP data.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace trelmar {

class LangTable;

// Build_GSD_File's message without a communication document and the save dialog's filter:
// fixed English, not language texts (the question before replacing a file is text 90).
inline constexpr const char* kGsdNoParGen =
    "Error! Please set the Set Communication Parameter before to create the GSD file";
inline constexpr const char* kGsdFilter = "Generic Station Description (*.gsd)|*.gsd";

inline constexpr const char* kGsdVendorName = "Vantrel";
inline constexpr const char* kGsdModelCode = "GX48253";
inline constexpr int kGsdModuleBytes = 64;
// A module's slot is written as one byte, so no more can be numbered.
inline constexpr int kGsdMaxModules = 255;

struct GsdSizes
{
    int GSD_Input_Len = 0;
    int GSD_Output_Len = 0;
};

// Modules of up to 64 bytes for length bytes; none for 0 or less.
long long gsd_module_count(int length);

// Steps 1 and 2 of Build_GSD_File: EtherNetIP_NB_Input and EtherNetIP_NB_Output of the
// project's communication document (decimal or hexadecimal; 0 when missing or below 0).
// Nothing, with message set, when the document is missing (kGsdNoParGen), cannot be read (the
// parser's message), holds a byte count that is not an integer (a trailing blank, an empty
// text and values beyond 32 bits included; the key named) or asks for more modules than a GSD file can
// number.
std::optional<GsdSizes> read_gsd_sizes(const std::filesystem::path& pargen_file, const LangTable& lang,
    std::string* message);

// Step 4: the chosen name, with ".gsd" appended unless it already ends so in any letter case.
std::string gsd_file_name(std::string chosen);

// The whole file, every line ended by CR LF, no byte-order mark.
std::string gsd_text(const GsdSizes& sizes);

// Replaces path whole with gsd_text, or leaves it untouched and says why (more modules than a
// GSD file can number, the disk's refusal).
bool Write_GSD_File(const std::filesystem::path& path, const GsdSizes& sizes, std::string* error = nullptr);

} // namespace trelmar
